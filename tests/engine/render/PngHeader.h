#pragma once
// Reads the size out of a PNG file's header, to check what a capture wrote.

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

/// Width and height of a PNG file; zero when the file is not a PNG.
struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;

    static PngHeader read(const std::string& path) {
        std::array<unsigned char, 24> bytes{};
        std::ifstream in(path, std::ios::binary);
        in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
        constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        PngHeader header;
        if (!in || !std::equal(signature.begin(), signature.end(), bytes.begin())) return header;
        auto be32 = [&](size_t at) {
            return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
                   uint32_t(bytes[at + 3]);
        };
        header.width = be32(16);
        header.height = be32(20);
        return header;
    }
};
