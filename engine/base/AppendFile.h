#pragma once
// A file that text is appended to, never through a symbolic link, with every write checked.

#include <string>

namespace engine {

/// Appends text to one file. The file is opened with O_NOFOLLOW, so a link planted in its place is
/// refused rather than written through. Each append is written out at once (no buffer is left to
/// flush) and checked; problem() keeps the first failure so callers can report it once.
class AppendFile {
  public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    /// Opens (creating) `path` for appending, closing any file open before; false when it cannot be.
    bool open(const std::string& path);
    /// Writes all of `text`; false when the file is not open or the write fails.
    bool append(const std::string& text);
    /// Closes the file.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    /// Why the first open or write that failed did ("" while none has).
    const std::string& problem() const { return problem_; }

  private:
    void fail(const char* what);

    int fd_ = -1;
    std::string path_;
    std::string problem_;
};

} // namespace engine
