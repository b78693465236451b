/*
 * Keeps runs as files in one folder until they are removed or set aside as refused. The file name
 * is the handle: add() and pending() give it out, and read(), remove() and setAside() take it. The
 * waiting list is read from the folder each time, so runs left by an earlier start are found
 * again.
 */
#include "platform/online/RunOutbox.h"

#include "engine/host/headless/ReplayFile.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr char kExtension[] = ".qfr";

bool writeWhole(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only some of the bytes or be interrupted by a signal, so the loop goes
        // on from `done`.
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

std::string RunOutbox::add(const std::string& replay, std::string& error) {
    error.clear();
    std::error_code ec;
    fs::create_directories(folder_, ec);
    char name[32];
    // The name is the replay's hash as 16 hex digits plus the extension, so adding the same bytes
    // again finds the file already there.
    std::snprintf(name, sizeof name, "%016" PRIx64 "%s",
                  engine::ReplayFile::fnv1a(replay.data(), replay.size()), kExtension);
    const std::string path = folder_ + "/" + name;
    if (fs::exists(path, ec)) return name; // the same run, kept already
    // The temporary name starts with a dot, so pending() never lists a half-written run.
    std::string temporary = folder_ + "/." + name + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    // Synced before the rename, so the bytes are on disk before the final name appears.
    bool ok = fd >= 0 && writeWhole(fd, replay) && fsync(fd) == 0;
    // close() and unlink() can change errno, so the cause is saved for the message.
    int saved = errno;
    if (fd >= 0) close(fd);
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        error = "cannot keep the run in " + folder_ + ": " + std::strerror(saved);
        return "";
    }
    return name;
}

std::vector<std::string> RunOutbox::pending() const {
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code ec;
    // A folder that cannot be opened sets `ec` and gives an empty range, so nothing is listed.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ec)) {
        std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || !entry.is_regular_file(ec) || !name.ends_with(kExtension))
            continue;
        found.emplace_back(entry.last_write_time(ec), name);
    }
    // Oldest write time first; equal times are ordered by name.
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& [time, name] : found) names.push_back(std::move(name));
    return names;
}

std::string RunOutbox::read(const std::string& name) const {
    // A file that cannot be opened reads as "", the same as an empty one.
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void RunOutbox::remove(const std::string& name) {
    std::error_code ec;
    fs::remove(folder_ + "/" + name, ec);
}

void RunOutbox::setAside(const std::string& name, const std::string& reason) {
    const std::string refused = folder_ + "/" + kRefusedFolderName;
    std::error_code ec;
    fs::create_directories(refused, ec);
    std::ofstream(refused + "/" + name + ".reason.txt") << reason << "\n";
    fs::rename(folder_ + "/" + name, refused + "/" + name, ec);
    // If the move fails the run is deleted; left in place, pending() would list it again.
    if (ec) remove(name);
}
