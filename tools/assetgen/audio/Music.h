#pragma once
// The four music tracks: composed from a chord progression, a drum groove and a seeded melody,
// played on a four-voice chiptune band and encoded to MP3.

#include <string>

namespace assetgen {

/// Composes, synthesises and encodes every music track of the inventory.
class Music {
  public:
    /// Sample rate of the rendered tracks, hertz.
    static constexpr int kSampleRate = 32000;
    /// Renders each track into dir (encoding with the lame program at lamePath); false with a message
    /// when a track has no score or encoding fails.
    static bool write(const std::string& dir, const std::string& lamePath);
};

} // namespace assetgen
