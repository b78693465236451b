#pragma once
// MP3 encoding through Debian's lame program, with flags that make the output reproducible.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

/// Encodes PCM to MP3 with the lame command-line encoder.
class Mp3Encoder {
  public:
    /// True when the program at lamePath runs.
    static bool available(const std::string& lamePath);
    /// Encodes 16-bit mono samples to outPath; false with a message when lame fails.
    static bool encode(const std::string& lamePath, const std::vector<int16_t>& samples, int sampleRate,
                       const std::string& outPath);
};

} // namespace assetgen
