#include "platform/online/PlayerSecret.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kHexDigits = 64;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

/// Writes `secret` into a new owner-only file beside `path`, synced, and links it in as `path`;
/// false (errno kept) when that fails, EEXIST when another instance got there first.
bool publish(const std::string& path, const std::string& secret) {
    std::string temporary = path + ".new.XXXXXX";
    int fd = mkstemp(temporary.data()); // owner-only, and a name of its own for every writer
    if (fd < 0) return false;
    std::string line = secret + "\n";
    bool written = write(fd, line.data(), line.size()) == ssize_t(line.size()) && fsync(fd) == 0;
    int saved = errno;
    close(fd);
    // link() never replaces an existing file, so the first secret on disk wins every race.
    bool linked = written && link(temporary.c_str(), path.c_str()) == 0;
    if (written && !linked) saved = errno;
    unlink(temporary.c_str());
    errno = saved;
    return linked;
}

} // namespace

bool PlayerSecret::wellFormed(const std::string& text) {
    if (text.size() != kHexDigits) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string PlayerSecret::generate() {
    std::random_device device; // the kernel's random source on Linux
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    while (hex.size() < kHexDigits) {
        uint32_t bits = device();
        for (int i = 0; i < 8; ++i, bits >>= 4) hex += kDigits[bits & 0xF];
    }
    return hex;
}

std::string PlayerSecret::loadOrCreate(const std::string& path, std::string& error) {
    error.clear();
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        if (!publish(path, generate()) && errno != EEXIST) {
            error = "cannot keep the online secret in " + path + ": " + std::strerror(errno);
            return "";
        }
    }
    std::string secret = readAll(path);
    if (!wellFormed(secret)) {
        error = "the online secret in " + path + " is damaged; remove the file to start a new player";
        return "";
    }
    chmod(path.c_str(), 0600); // a copy made with other rights is narrowed again
    return secret;
}
