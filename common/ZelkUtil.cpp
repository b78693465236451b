#include "common/ZelkUtil.h"

#include <cmath>

namespace {

std::mt19937 freshGenerator() {
    return std::mt19937(engine::Entropy::next());
}

} // namespace

ZelkUtil& ZelkUtil::getInstance() {
    static ZelkUtil instance;
    return instance;
}

int ZelkUtil::intFromGenerator(std::mt19937& generator, int a, int b) {
    // Unsigned arithmetic throughout: a range of 2^32 wraps to 0 and means "any draw".
    uint32_t range = static_cast<uint32_t>(b) - static_cast<uint32_t>(a) + 1u;
    uint32_t offset = static_cast<uint32_t>(a);
    if (range == 0) return static_cast<int>(static_cast<uint32_t>(generator()) + offset);
    uint32_t scale = 4294967295u / range;
    uint32_t limit = range * scale;
    uint32_t draw = 0;
    do {
        draw = static_cast<uint32_t>(generator());
    } while (draw >= limit);
    return static_cast<int>(draw / scale + offset);
}

float ZelkUtil::floatFromDraw(uint32_t draw) {
    return static_cast<float>(draw) * 0x1p-32f;
}

int ZelkUtil::randomInt(int a, int b) {
    std::mt19937 generator = freshGenerator();
    return intFromGenerator(generator, a, b);
}

float ZelkUtil::randomFloat() {
    std::mt19937 generator = freshGenerator();
    return floatFromDraw(static_cast<uint32_t>(generator()));
}

float ZelkUtil::randomFloat(float a, float b) {
    return a + randomFloat() * (b - a);
}

bool ZelkUtil::randomTrueFalse() {
    return randomFloat() < 0.5f;
}

bool ZelkUtil::yesWithPercent(float percent) {
    float clamped = std::clamp(percent, 0.0f, 100.0f);
    return clamped >= randomFloat(0.0f, 100.0f);
}

float ZelkUtil::getAngle(const engine::Vec2& from, const engine::Vec2& to) {
    float degrees = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
    if (degrees > 0.0f) return degrees;
    return static_cast<float>(static_cast<double>(degrees) + 360.0);
}
