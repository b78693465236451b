#pragma once
// Writes 16-bit mono PCM WAV files.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

/// RIFF/WAVE output, 16-bit signed mono.
class WavFile {
  public:
    /// Writes samples at the given rate to path; false when the file cannot be written.
    static bool write(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);
};

} // namespace assetgen
