#pragma once
// Reading a whole file named from outside (a command-line path, a file found in the data folder or
// the resource pack) without hanging on it or following a link planted in its place.

#include <cstdint>
#include <string>

namespace engine {

/// Reads a file only once it is known to be a plain file of a sane size. The file is opened with
/// O_NONBLOCK (a FIFO or a device cannot stall the open or the read) and O_NOFOLLOW (a symbolic link
/// in its place is refused, never read through), checked with fstat to be a regular file of at most
/// the given size, and only then read.
class RegularFile {
  public:
    /// Largest file read when the caller names no limit: 64 MiB, far above any file of the game.
    static constexpr uint64_t kDefaultMaxBytes = uint64_t(64) << 20;

    /// Reads all of `path` into `contents`. On failure returns false, leaves `contents` empty and
    /// sets `problem` to why, in words that follow the file's name ("it is not a regular file").
    static bool read(const std::string& path, std::string& contents, std::string& problem,
                     uint64_t maxBytes = kDefaultMaxBytes);
    /// True when `path` names a regular file itself (not a link to one); never blocks.
    static bool isRegular(const std::string& path);
    /// True when something exists at `path`, a dangling link included; never throws.
    static bool exists(const std::string& path);
};

} // namespace engine
