/*
 * Opens a path, checks through the open descriptor what it is and how large, then reads it into a
 * string, turning each failure into a phrase for the caller. isRegular and exists look at the path
 * alone and open nothing.
 */
#include "engine/base/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string openProblem(int error) {
    if (error == ELOOP) return "it is a symbolic link, which is not followed";
    return std::string("it cannot be opened (") + std::strerror(error) + ")";
}

// Reads at most `limit` bytes (the size the file had when checked): a file that grows meanwhile is
// cut there rather than read without end.
bool readUpTo(int fd, uint64_t limit, std::string& bytes) {
    bytes.resize(size_t(limit));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // The file shrank since it was checked: keep what was read and let the resize below trim
        // the unused bytes.
        if (n == 0) break;
        done += size_t(n);
    }
    bytes.resize(done);
    return true;
}

} // namespace

bool RegularFile::read(const std::string& path, std::string& contents, std::string& problem,
                       uint64_t maxBytes) {
    contents.clear();
    problem.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        problem = openProblem(errno);
        return false;
    }
    struct stat info {};
    // fstat asks about the descriptor, not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        problem = "it is not a regular file";
    else if (uint64_t(info.st_size) > maxBytes)
        problem = "it is too large (" + std::to_string(info.st_size) + " bytes, at most " +
                  std::to_string(maxBytes) + ")";
    else if (!readUpTo(fd, uint64_t(info.st_size), contents))
        problem = std::string("it cannot be read (") + std::strerror(errno) + ")";
    ::close(fd);
    // A read that fails midway leaves partly filled bytes in contents; an empty problem is what
    // marks success.
    if (!problem.empty()) contents.clear();
    return problem.empty();
}

bool RegularFile::isRegular(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool RegularFile::exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace engine
