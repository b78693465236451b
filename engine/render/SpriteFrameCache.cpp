/*
 * Turns plist atlases into named sprite frames and hands them out by name. Loading resolves and
 * parses the XML, settles which texture the atlas uses, gets it from TextureCache, then registers
 * a frame for each usable entry, all built on that one texture. The parsing helpers rely on the
 * plist layout, where a key element is followed by its value as the next sibling. Lookups read the
 * map that loading fills, so an atlas has to be loaded before its names resolve.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/render/TextureCache.h"

#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace engine {

namespace {

// Reads up to `count` numbers from a plist geometry string such as "{{1,2},{3,4}}" or "{5,-6}".
// Returns how many were found.
int parseNumbers(const char* text, float* out, int count) {
    int found = 0;
    const char* p = text;
    while (*p && found < count) {
        // Braces, commas and spaces are stepped over one at a time, so "{5,-6}" gives 5 and then
        // -6.
        if (std::strchr("-+.0123456789", *p) == nullptr) {
            ++p;
            continue;
        }
        char* end = nullptr;
        float value = std::strtof(p, &end);
        // A lone sign or dot passes the character test but is no number; without this step the
        // loop would stay on it forever.
        if (end == p) {
            ++p;
            continue;
        }
        out[found++] = value;
        p = end;
    }
    return found;
}

/// The value element that follows <key>name</key> in a plist dictionary, or an empty node.
pugi::xml_node dictValue(const pugi::xml_node& dict, const char* name) {
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // pugixml's default parsing drops whitespace-only text and comments, so the next sibling
        // is the value element itself.
        if (std::strcmp(key.child_value(), name) == 0) return key.next_sibling();
    }
    return {};
}

/// The first present key of several alternatives.
pugi::xml_node dictValue(const pugi::xml_node& dict, const char* name, const char* alternative) {
    pugi::xml_node value = dictValue(dict, name);
    return value ? value : dictValue(dict, alternative);
}

// "{{1,2},{3,4}}" becomes origin 1,2 and size 3,4. Fewer than four numbers or a negative size
// fails and leaves rect untouched; a zero size is accepted.
bool parseRect(const pugi::xml_node& value, Rect& rect) {
    float n[4];
    if (!value || parseNumbers(value.child_value(), n, 4) != 4 || n[2] < 0 || n[3] < 0) return false;
    rect = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

// Numbers that are missing stay 0, so an absent element gives the point 0,0 rather than an error.
Vec2 parsePoint(const pugi::xml_node& value) {
    float n[2] = {0, 0};
    if (value) parseNumbers(value.child_value(), n, 2);
    return {n[0], n[1]};
}

Size parseSize(const pugi::xml_node& value) {
    Vec2 p = parsePoint(value);
    return {p.x, p.y};
}

// Keeps the trailing slash so a file name can be appended directly: "ui/a.plist" gives "ui/", and
// a path without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

/// The atlas texture's file: named in the metadata, else the plist's name with ".png". "" when the
/// name would leave the atlas's folder (a path of its own, "..").
std::string textureFileFor(const pugi::xml_node& root, const std::string& plistPath) {
    pugi::xml_node metadata = dictValue(root, "metadata");
    pugi::xml_node name =
        metadata ? dictValue(metadata, "textureFileName", "realTextureFileName") : pugi::xml_node();
    std::string file = name ? name.child_value() : "";
    // Covers both a missing name and an empty element; "ui/a.plist" then gives "ui/a.png".
    if (file.empty()) {
        size_t dot = plistPath.find_last_of('.');
        std::string stem = dot == std::string::npos ? plistPath : plistPath.substr(0, dot);
        return stem + ".png";
    }
    // A bare ".." contains no separator, so it needs its own comparison.
    if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos || file == "." ||
        file == "..")
        return "";
    return directoryOf(plistPath) + file;
}

} // namespace

// Never destroyed, like the texture cache whose textures its frames hold.
SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return *instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile) {
    std::string path = Resources::fullPathFor(plistFile);
    std::string contents;
    if (path.empty() || !Resources::readFile(path, contents)) {
        Log::warn("[atlas] atlas not found: %s", plistFile.c_str());
        return false;
    }
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(contents.data(), contents.size());
    pugi::xml_node root = document.child("plist").child("dict");
    pugi::xml_node frames = root ? dictValue(root, "frames") : pugi::xml_node();
    // A malformed file can still leave a partial tree behind, so the parse status is checked as
    // well as the node.
    if (!parsed || !frames) {
        Log::warn("[atlas] %s is not a sprite atlas (%s)", plistFile.c_str(), parsed.description());
        return false;
    }
    std::string textureFile = textureFileFor(root, path);
    if (textureFile.empty()) {
        Log::print("[atlas] %s names a texture outside its folder; refused", plistFile.c_str());
        return false;
    }
    // Whatever can fail the whole atlas comes before the loop, so a false return leaves the
    // registered frames as they were.
    Texture* texture = TextureCache::getInstance().addImage(textureFile);
    if (!texture) {
        Log::warn("[atlas] texture of %s is missing", plistFile.c_str());
        return false;
    }
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node entry = key.next_sibling();
        Rect rect;
        // One bad entry costs only itself; the remaining frames still load and the result stays
        // true.
        if (!parseRect(dictValue(entry, "frame", "textureRect"), rect)) {
            Log::warn("[atlas] %s: frame %s has no rectangle; skipped", plistFile.c_str(), key.child_value());
            continue;
        }
        pugi::xml_node rotated = dictValue(entry, "rotated", "textureRotated");
        Vec2 offset = parsePoint(dictValue(entry, "offset", "spriteOffset"));
        Size original = parseSize(dictValue(entry, "sourceSize", "spriteSourceSize"));
        // A plist boolean is an element named true or false, not text, so the element's name is
        // compared. An absent key counts as not rotated.
        bool isRotated = rotated && std::strcmp(rotated.name(), "true") == 0;
        addSpriteFrame(SpriteFrame::create(texture, rect, isRotated, offset, original), key.child_value());
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // A null frame is ignored. A name already in use is rebound to the new frame, so a later atlas
    // wins over an earlier one.
    if (frame) frames_[name] = Ptr<SpriteFrame>(frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    // insert reports true only for a name not seen before, which keeps a lookup repeated every
    // frame from flooding the log.
    if (missesLogged_.insert(name).second) Log::warn("[atlas] sprite frame not found: %s", name.c_str());
    return nullptr;
}

// Unlike getSpriteFrameByName, this neither warns nor records a miss, so it suits probing for
// optional frames.
bool SpriteFrameCache::hasFrame(const std::string& name) const {
    return frames_.count(name) > 0;
}

// Forgetting the misses too lets a name that is still absent warn again. Textures stay in
// TextureCache.
void SpriteFrameCache::removeAll() {
    frames_.clear();
    missesLogged_.clear();
}

} // namespace engine
