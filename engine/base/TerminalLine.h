#pragma once
// How a log line looks on a terminal, and whether the terminal shows it without --verbose.

#include <string>
#include <string_view>

namespace engine {

/// The log's colour markers (ESC "[fg" r "," g "," b ";" … ESC "[;") are kept verbatim in the log
/// file; on a terminal they become ANSI 24-bit colours, and elsewhere (a pipe, a file) they are
/// stripped. Any other control byte in a line is shown escaped, never sent to the terminal raw.
class TerminalLine {
  public:
    /// The line with its markers turned into ANSI colours (ansi) or removed.
    static std::string render(const std::string& line, bool ansi);
    /// `text` safe to show on a terminal: control bytes, C1 controls and bytes that are not valid UTF-8
    /// appear as "\x1b"-style escapes; printable text, Korean included, is kept as it is.
    /// Values from outside (option values, paths) go through this before they are echoed.
    static std::string escaped(std::string_view text);
    /// True for a coloured line that reports an error ("[ERROR]" after the marker).
    static bool isColouredError(const std::string& line);
};

} // namespace engine
