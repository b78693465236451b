#pragma once
// Analytics kept on the desktop: one JSON object per line appended to a file.

#include <string>

/// Appends analytics records to a JSON-lines file; each line is one complete object.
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

  private:
    void append(const std::string& fields) const;
    std::string path_;
};
