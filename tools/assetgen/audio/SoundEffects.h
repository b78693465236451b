#pragma once
// The thirteen sound effects, synthesised and written as WAV files.

#include <string>

namespace assetgen {

/// Writes every effect of the inventory.
class SoundEffects {
  public:
    /// Sample rate of the effect files, hertz.
    static constexpr int kSampleRate = 22050;
    /// Synthesises each effect into dir; false (with a message) on a missing recipe or write error.
    static bool write(const std::string& dir);
};

} // namespace assetgen
