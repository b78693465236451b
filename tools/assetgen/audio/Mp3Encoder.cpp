#include "tools/assetgen/audio/Mp3Encoder.h"

#include "tools/assetgen/audio/WavFile.h"

#include <cstdio>
#include <cstdlib>

namespace assetgen {

namespace {

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

bool Mp3Encoder::available(const std::string& lamePath) {
    return std::system((quoted(lamePath) + " --version > /dev/null 2>&1").c_str()) == 0;
}

bool Mp3Encoder::encode(const std::string& lamePath, const std::vector<int16_t>& samples, int sampleRate,
                        const std::string& outPath) {
    const std::string wavPath = outPath + ".tmp.wav";
    if (!WavFile::write(wavPath, samples, sampleRate)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", wavPath.c_str());
        return false;
    }
    // Constant bit rate, mono, no ID3 tag and no encoder tag: the file is then the audio
    // frames alone, a function of the samples only.
    const std::string command = quoted(lamePath) + " --quiet --noreplaygain -t -m m -b 96 --cbr " +
                                quoted(wavPath) + " " + quoted(outPath);
    const int status = std::system(command.c_str());
    std::remove(wavPath.c_str());
    if (status != 0) {
        std::fprintf(stderr, "assetgen: lame failed (%d) on %s\n", status, outPath.c_str());
        return false;
    }
    return true;
}

} // namespace assetgen
