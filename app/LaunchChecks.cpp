#include "app/LaunchChecks.h"

#include "common/ResourceInventory.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/core/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

using namespace engine;

namespace {

/// The file the write probe makes and removes again.
constexpr const char* kProbeFile = ".write-check";

// Writes and syncs a small file, then removes it: a read-only folder or a full disk shows here.
std::string writeProblem(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
    const char bytes[4096] = {};
    // The sync matters because a write can succeed in memory and fail only on its way to the disk.
    bool written = ::write(fd, bytes, sizeof bytes) == ssize_t(sizeof bytes) && ::fsync(fd) == 0;
    // Built before close and unlink, since either may overwrite errno.
    std::string reason = written ? "" : "cannot write " + path + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(path.c_str());
    return reason;
}

// The probe's file is the game's own: a symbolic link in its place was planted, so the link itself is
// removed (unlink never touches what it points to) and the probe tried again.
std::string probeProblem(const std::string& folder) {
    std::string path = folder + "/" + kProbeFile;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (::unlink(path.c_str()) != 0)
            return path + " is a symbolic link the game did not make and cannot be removed (" +
                   std::strerror(errno) + "); remove that link";
        Log::warn("[launch] removed the symbolic link %s, which the game did not make", path.c_str());
    }
    return writeProblem(path);
}

// While the launch check opens the store, the store's own lines stay off the terminal: the check
// prints its one line itself (the log file is not open yet).
class QuietLog {
  public:
    QuietLog() : was_(Log::isQuiet()) { Log::setQuiet(true); }
    ~QuietLog() { Log::setQuiet(was_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    bool was_;
};

} // namespace

std::string LaunchChecks::dataFolderProblem(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "the data folder " + folder + " cannot be used: " + error.message();
    std::string problem = probeProblem(folder);
    if (problem.empty()) {
        QuietLog quiet;
        problem = Settings::open(folder + "/settings.db")->problem();
    }
    return problem.empty() ? "" : "the data folder " + folder + " cannot keep progress: " + problem;
}

std::string LaunchChecks::outputProblem(const std::string& option, const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return option + " " + path + " names a folder, not a file";
    // The file is written beside its name and renamed over it; the same temporary shows any problem.
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return option + " cannot write " + path + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(temporary.c_str());
    return "";
}

std::string LaunchChecks::resourcePackProblem(const HostOptions& options) {
    // This path only words the message; the loads below are not given it.
    std::string pack = options.assetsDir.empty() ? options.defaultAssetsDir : options.assetsDir;
    auto broken = [&pack](const std::string& file) {
        return "the resource pack " + pack + " is missing or has a damaged " + file;
    };
    for (const char* atlas : resources::kAtlasPlists)
        if (!SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas)) return broken(atlas);
    for (const resources::Picture& picture : resources::kPictures)
        if (picture.store == resources::Store::File && !TextureCache::getInstance().addImage(picture.name))
            return broken(picture.name);
    // A single letter serves as the test: a font that cannot supply it counts as broken.
    for (const resources::Font& font : resources::kFonts)
        if (Label::countMissingGlyphs(font.name, "A") > 0) return broken(font.name);
    return "";
}
