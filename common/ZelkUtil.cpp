/*
 * Turns draws of short-lived generators into integers, floats and chances, and point pairs into
 * angles. The float and chance helpers all rest on the parameterless randomFloat, so each uses up
 * one entropy value per call.
 */
#include "common/ZelkUtil.h"
#include "engine/base/PortableMath.h"

#include <cmath>

namespace {

// Each call draws from its own freshly seeded generator; only its first few draws are ever used.
FreshMt19937 freshGenerator() {
    return FreshMt19937(engine::Entropy::next());
}

} // namespace

ZelkUtil& ZelkUtil::getInstance() {
    static ZelkUtil instance;
    return instance;
}

float ZelkUtil::floatFromDraw(uint32_t draw) {
    return static_cast<float>(draw) * 0x1p-32f;
}

int ZelkUtil::randomInt(int a, int b) {
    FreshMt19937 generator = freshGenerator();
    return intFromGenerator(generator, a, b);
}

float ZelkUtil::randomFloat() {
    FreshMt19937 generator = freshGenerator();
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
    // The draw can be exactly 100, since randomFloat may return 1.0, so a strict comparison would
    // let a 100 % chance fail.
    return clamped >= randomFloat(0.0f, 100.0f);
}

float ZelkUtil::getAngle(const engine::Vec2& from, const engine::Vec2& to) {
    float degrees = engine::PortableMath::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
    // Zero fails this test and becomes 360; -45 becomes 315.
    if (degrees > 0.0f) return degrees;
    return static_cast<float>(static_cast<double>(degrees) + 360.0);
}
