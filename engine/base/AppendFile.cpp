/*
 * Writes text straight to a file descriptor and keeps the first error as a message. append() needs
 * a successful open() first; the descriptor is -1 while no file is open.
 */
#include "engine/base/AppendFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

AppendFile::~AppendFile() {
    close();
}

bool AppendFile::open(const std::string& path) {
    close();
    path_ = path;
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) fail(errno == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(errno));
    return fd_ >= 0;
}

bool AppendFile::append(const std::string& text) {
    if (fd_ < 0) return false;
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        // An interrupted write stored nothing and is retried; a partial one resumes at `done`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(n < 0 ? std::strerror(errno) : "nothing was written");
            return false;
        }
        done += size_t(n);
    }
    return true;
}

void AppendFile::close() {
    if (fd_ >= 0 && ::close(fd_) != 0) fail(std::strerror(errno));
    // Cleared even when closing failed, so the same descriptor is not closed twice.
    fd_ = -1;
}

void AppendFile::fail(const char* what) {
    if (problem_.empty()) problem_ = "cannot write " + path_ + ": " + what;
}

} // namespace engine
