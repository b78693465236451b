/*
 * Probes the environment by using it: the data folder is created, opened as a settings store and
 * written to, and the resource pack is loaded piece by piece. Each check stops at the first
 * failure and returns its reason as text.
 */
#include "app/LaunchChecks.h"

#include "common/ResourceInventory.h"
#include "engine/base/Resources.h"
#include "engine/core/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Settings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

using namespace engine;

namespace {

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

} // namespace

std::string LaunchChecks::dataFolderProblem(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "the data folder " + folder + " cannot be used: " + error.message();
    std::string problem = Settings::open(folder + "/settings.db")->problem();
    // The probe runs only when the store reports nothing, so the store's own reason takes
    // precedence.
    if (problem.empty()) problem = writeProblem(folder + "/.write-check");
    return problem.empty() ? "" : "the data folder " + folder + " cannot keep progress: " + problem;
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
