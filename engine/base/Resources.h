#pragma once
// Finding resource files and the writable directory.

#include <string>
#include <vector>

namespace engine {

/// Search paths for resources and the directory the game may write to.
class Resources {
  public:
    /// Resource directories, tried in order.
    static void setSearchPaths(const std::vector<std::string>& paths);
    static void addSearchPath(const std::string& path);
    static const std::vector<std::string>& getSearchPaths();
    /// Full path of a resource (an absolute path is returned if it exists); "" when not found.
    static std::string fullPathFor(const std::string& fileName);
    static bool exists(const std::string& fileName) { return !fullPathFor(fileName).empty(); }
    /// Whole file as bytes; false when missing.
    static bool readFile(const std::string& fileName, std::string& contents);
    /// The writable directory, with a trailing '/'; created if needed.
    static std::string getWritablePath();
    static void setWritablePath(const std::string& path);
    /// $XDG_DATA_HOME/quillfire/ or ~/.local/share/quillfire/.
    static std::string defaultDataPath();
};

} // namespace engine
