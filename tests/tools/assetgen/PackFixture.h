#pragma once
// Reads the generated resource pack: atlas property lists (frame rectangles and texture
// names) and PNG sizes, for the tests of the asset generator.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace packtest {

/// A rectangle in texture pixels.
struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// One parsed atlas: its texture file and every frame rectangle by name.
struct Atlas {
    std::string texture;
    int width = 0, height = 0; // the size the metadata declares
    std::map<std::string, FrameRect> frames;
};

/// Width and height from a PNG file's header, or nothing when it is not a PNG.
inline std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header)) return std::nullopt;
    auto be32 = [&](int at) {
        return static_cast<int>((uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) |
                                (uint32_t{header[at + 2]} << 8) | uint32_t{header[at + 3]});
    };
    return std::pair{be32(16), be32(20)};
}

/// The value node following <key>name</key> in a plist dict, or an empty node.
inline pugi::xml_node plistValue(pugi::xml_node dict, const char* name) {
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
        if (std::string(key.text().get()) == name) return key.next_sibling();
    return {};
}

/// Parses "{{x,y},{w,h}}" or "{w,h}" into integers; false on anything else.
inline bool parseBraces(const std::string& text, int* out, int count) {
    int n = 0, value = 0;
    bool inNumber = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            inNumber = true;
        } else if (c == ',' || c == '}') {
            if (inNumber) {
                if (n == count) return false;
                out[n++] = value;
            }
            value = 0;
            inNumber = false;
        } else if (c != '{' && c != ' ') {
            return false;
        }
    }
    return n == count;
}

/// Parses an atlas property list; nothing when the file is missing or malformed.
inline std::optional<Atlas> readAtlas(const std::filesystem::path& plist) {
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) return std::nullopt;
    const pugi::xml_node root = doc.child("plist").child("dict");
    const pugi::xml_node frames = plistValue(root, "frames");
    const pugi::xml_node metadata = plistValue(root, "metadata");
    if (!frames || !metadata) return std::nullopt;
    Atlas atlas;
    atlas.texture = plistValue(metadata, "textureFileName").text().get();
    int size[2];
    if (!parseBraces(plistValue(metadata, "size").text().get(), size, 2)) return std::nullopt;
    atlas.width = size[0];
    atlas.height = size[1];
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        int r[4];
        if (!parseBraces(plistValue(key.next_sibling(), "frame").text().get(), r, 4)) return std::nullopt;
        atlas.frames[key.text().get()] = {r[0], r[1], r[2], r[3]};
    }
    return atlas;
}

/// Runs the generator into dir; true when it succeeded.
inline bool runGenerator(const std::filesystem::path& dir) {
    const std::string command = std::string("'") + QF_ASSETGEN_EXE + "' '" + dir.string() + "' > /dev/null";
    return std::system(command.c_str()) == 0;
}

/// Every regular file under dir with its bytes, by relative name.
inline std::map<std::string, std::string> readTree(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[std::filesystem::relative(entry.path(), dir).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

} // namespace packtest
