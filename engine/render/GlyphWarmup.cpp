#include "engine/render/GlyphWarmup.h"

#include "engine/render/GlyphAtlas.h"

#include <chrono>
#include <cmath>
#include <deque>

namespace engine {

namespace {

/// One glyph waiting: its atlas (null when the font cannot be opened) and character.
struct Waiting {
    GlyphAtlas* atlas;
    uint32_t codepoint;
};

std::deque<Waiting>& queued() {
    static std::deque<Waiting> glyphs;
    return glyphs;
}

} // namespace

void GlyphWarmup::queue(const std::string& fontFile, float fontSize, const std::string& text) {
    GlyphAtlas* atlas = GlyphAtlas::get(fontFile, std::max(1, int(std::lround(fontSize))));
    if (!atlas) return;
    for (size_t i = 0; i < text.size();) {
        uint32_t codepoint = nextCodepoint(text, i);
        if (codepoint == 0xFFFFFFFFu || codepoint == '\n' || codepoint == '\r') continue;
        if (!atlas->has(codepoint)) queued().push_back({atlas, codepoint});
    }
}

size_t GlyphWarmup::rasteriseFor(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double, std::milli>(budgetMs));
    std::deque<Waiting>& glyphs = queued();
    // Making a page is a frame's worth of work of its own.
    if (!glyphs.empty() && GlyphAtlas::prepareNextPage()) return glyphs.size();
    while (!glyphs.empty()) {
        Waiting next = glyphs.front();
        glyphs.pop_front();
        // A glyph queued twice, or drawn by a label meanwhile, is already in its atlas.
        if (next.atlas->has(next.codepoint)) continue;
        next.atlas->glyph(next.codepoint);
        if (Clock::now() >= end) break;
    }
    return glyphs.size();
}

size_t GlyphWarmup::waiting() {
    return queued().size();
}

void GlyphWarmup::clear() {
    queued().clear();
}

} // namespace engine
