/*
 * Resolves resource names against an ordered list of folders, reads the files found, and supplies
 * the writable directory. One shared ResourceState holds the search paths, which fullPathFor walks
 * on behalf of readFile, and the writable path, whose default is chosen and whose directory is
 * created on demand by getWritablePath.
 */
#include "engine/base/Resources.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {

struct ResourceState {
    std::vector<std::string> searchPaths;
    std::string writablePath;
    std::string createdPath; ///< the writable path last made sure to exist
};

ResourceState& state() {
    static ResourceState instance;
    return instance;
}

bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Found files are named by absolute path, so paths derived from them (an atlas's texture beside its
// plist) resolve the same way whatever the search paths are.
std::string absolute(const std::string& path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    // Tidies the text only and resolves no links: with working directory /g, "data/../a.png"
    // becomes "/g/a.png".
    return ec ? path : full.lexically_normal().string();
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// An empty path would become "/", the root, so callers rule that out first.
std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

void Resources::setSearchPaths(const std::vector<std::string>& paths) {
    state().searchPaths = paths;
}

void Resources::addSearchPath(const std::string& path) {
    state().searchPaths.push_back(path);
}

// A reference to the live list, not a copy: later changes show through it, and addSearchPath may
// move its strings.
const std::vector<std::string>& Resources::getSearchPaths() {
    return state().searchPaths;
}

std::string Resources::fullPathFor(const std::string& fileName) {
    if (fileName.empty()) return "";
    if (fileName.front() == '/') return isFile(fileName) ? fileName : "";
    const std::vector<std::string>& paths = state().searchPaths;
    for (const std::string& folder : paths) {
        std::string candidate = join(folder, fileName);
        if (isFile(candidate)) return absolute(candidate);
    }
    // Without search paths, names are relative to the working directory.
    if (paths.empty() && isFile(fileName)) return absolute(fileName);
    return "";
}

// A name that is not found fails silently and leaves contents untouched; a file found but
// unreadable is logged and leaves contents empty.
bool Resources::readFile(const std::string& fileName, std::string& contents) {
    std::string path = fullPathFor(fileName);
    if (path.empty()) return false;
    std::string problem;
    if (RegularFile::read(path, contents, problem)) return true;
    Log::warn("[engine] cannot read %s: %s", path.c_str(), problem.c_str());
    return false;
}

std::string Resources::getWritablePath() {
    ResourceState& s = state();
    if (s.writablePath.empty()) s.writablePath = defaultDataPath();
    // Remembering the created path spares a disk call each time. A failure does not update it, so
    // the next call tries again; the path is returned either way.
    if (s.createdPath != s.writablePath) {
        std::error_code ec;
        std::filesystem::create_directories(s.writablePath, ec);
        if (ec) {
            Log::warn("[engine] cannot create %s: %s", s.writablePath.c_str(), ec.message().c_str());
        } else {
            s.createdPath = s.writablePath;
        }
    }
    return s.writablePath;
}

// Touches no disk; an empty path brings back the default at the next getWritablePath.
void Resources::setWritablePath(const std::string& path) {
    state().writablePath = path.empty() ? std::string() : withSlash(path);
}

std::string Resources::defaultDataPath() {
    std::string xdg = environment("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored in favour of HOME; "/d" gives "/d/quillfire/".
    if (!xdg.empty() && xdg.front() == '/') return withSlash(xdg) + "quillfire/";
    std::string home = environment("HOME");
    if (!home.empty()) return withSlash(home) + ".local/share/quillfire/";
    return "./quillfire-data/";
}

} // namespace engine
