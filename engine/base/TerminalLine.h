#pragma once
// How a log line looks on a terminal, and whether the terminal shows it without --verbose.

#include <string>

namespace engine {

/// The log's colour markers (ESC "[fg" r "," g "," b ";" … ESC "[;") are kept verbatim in the log
/// file; on a terminal they become ANSI 24-bit colours, and elsewhere (a pipe, a file) they are
/// stripped.
class TerminalLine {
  public:
    /// The line with its markers turned into ANSI colours (ansi) or removed.
    static std::string render(const std::string& line, bool ansi);
    /// True for a coloured line that reports an error ("[ERROR]" after the marker).
    static bool isColouredError(const std::string& line);
};

} // namespace engine
