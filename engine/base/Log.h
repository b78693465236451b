#pragma once
// The engine's log: stderr and a log file in the writable directory.

#include <cstdarg>
#include <string>

namespace engine {

/// Writes log lines to a file (once setLogFile is called; every line, markers verbatim) and to
/// stderr. Stderr shows warnings, errors and notices; the rest only when verbose. Colour markers
/// become ANSI colours when stderr is a terminal and are stripped otherwise.
class Log {
  public:
    /// printf-style detail line; a newline is appended. On stderr only when verbose.
    static void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    /// A warning or error: always on stderr.
    static void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
    /// A line the user asked for (a written screenshot, the run's outcome): always on stderr.
    static void notice(const char* format, ...) __attribute__((format(printf, 1, 2)));
    /// A line with the colour markers: ESC "[fg" r "," g "," b ";" text ESC "[;".
    static void colored(int r, int g, int b, const char* format, ...) __attribute__((format(printf, 4, 5)));
    /// Also append every line to this file (created if missing).
    static void setLogFile(const std::string& path);
    /// Silences stderr output (the file still gets every line); tests use it.
    static void setQuiet(bool quiet);
    static bool isQuiet();
    /// Shows every line on stderr, not just warnings, errors and notices.
    static void setVerbose(bool verbose);
    /// print() taking a va_list, for wrappers that forward their own arguments.
    static void vprint(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
    /// colored() taking a va_list, for wrappers that forward their own arguments.
    static void vcolored(int r, int g, int b, const char* format, va_list args)
        __attribute__((format(printf, 4, 0)));
};

} // namespace engine
