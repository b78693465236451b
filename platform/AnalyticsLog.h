#pragma once
// Analytics kept on the desktop: one JSON object per line appended to a file.

#include "engine/base/AppendFile.h"

#include <functional>
#include <string>

/// Appends analytics records to a JSON-lines file; each line is one complete object, written out and
/// checked at once. The file is not opened through a symbolic link; a failure is logged once.
class AnalyticsLog {
  public:
    /// Records go to `path` (created on first record).
    explicit AnalyticsLog(std::string path) : path_(std::move(path)) {}

    /// {"time":<ms since epoch>,"kind":"screen","name":...}
    void screen(const std::string& name) const;
    /// {"time":<ms since epoch>,"kind":"event","category":...,"action":...,"label":...,"value":<int>}
    void event(const std::string& category, const std::string& action, const std::string& label,
               int value) const;
    /// The file written to.
    const std::string& path() const { return path_; }

    /// `text` as a JSON string literal, quotes included: ", \ and control characters are escaped; other
    /// bytes (UTF-8) pass through.
    static std::string quote(const std::string& text);

    /// Also receives each record's line (without its newline) once it is written; empty = none.
    std::function<void(const std::string& line)> onRecord;

  private:
    void append(const std::string& fields) const;
    void reportOnce() const;
    std::string path_;
    // Recording analytics is const to the callers; the open file and the report are its own business.
    mutable engine::AppendFile file_;
    mutable bool reported_ = false;
};
