#pragma once
// Glyphs rasterised ahead of the labels that will draw them.

#include <cstddef>
#include <string>

namespace engine {

/// A queue of glyphs (font file, size, character) to rasterise before any label asks for them, so a
/// page that appears later draws cached glyphs instead of rasterising on the frame it appears. The
/// queue is worked through a little at a time (rasteriseFor) on frames that have time to spare; a
/// label that needs a glyph still waiting rasterises it at once, as without the queue.
class GlyphWarmup {
  public:
    /// Queues every character of UTF-8 `text` in `fontFile` at `fontSize` (rounded as labels round it).
    static void queue(const std::string& fontFile, float fontSize, const std::string& text);
    /// Rasterises queued glyphs until `budgetMs` of wall time has gone or none is left (at least one
    /// glyph per call); returns how many are still waiting.
    static size_t rasteriseFor(double budgetMs);
    /// Glyphs queued and not yet rasterised.
    static size_t waiting();
    /// Forgets every queued glyph.
    static void clear();
};

} // namespace engine
