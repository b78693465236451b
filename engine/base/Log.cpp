/*
 * Formats printf-style calls into lines and hands each one to writeLine, which sends it to stderr
 * and, when one is open, to the log file. The flags, the file and the mutex sit in one shared
 * LogState, and a line is formatted before the lock is taken. Quiet and verbose decide what stderr
 * shows and never affect the file.
 */
#include "engine/base/Log.h"

#include "engine/base/AppendFile.h"
#include "engine/base/TerminalLine.h"

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace engine {

namespace {

// A host may report from its own thread (see PlatformBridge::postAdWatched), so lines are serialised.
struct LogState {
    std::mutex mutex;
    AppendFile file;
    bool reportedFailure = false;
    bool quiet = false;
    bool verbose = false;
    bool terminal = isatty(STDERR_FILENO) != 0;
};

LogState& state() {
    static LogState instance;
    return instance;
}

std::string formatLine(const char* format, va_list args) {
    // Measuring uses up a va_list, so the first pass reads a copy and leaves args for the second.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return {};
    // vsnprintf also writes a terminating NUL: "abc" measures 3, needs 4 bytes and is cut back to
    // 3 below.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

void writeLine(const std::string& line, bool important) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Quiet beats even an important line; a coloured [ERROR] line gets through without verbose.
    if (!s.quiet && (important || s.verbose || TerminalLine::isColouredError(line))) {
        std::fputs(TerminalLine::render(line, s.terminal).c_str(), stderr);
        std::fputc('\n', stderr);
    }
    // A log file that cannot take the line (a full disk, a refused link) is reported once on stderr.
    if (s.file.isOpen() && !s.file.append(line + "\n") && !s.reportedFailure) {
        s.reportedFailure = true;
        // Written straight to stderr because Log::warn would lock the mutex already held here.
        std::fprintf(stderr, "[log] %s; the log goes to stderr only\n", s.file.problem().c_str());
    }
}

} // namespace

void Log::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprint(format, args);
    va_end(args);
}

void Log::warn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(formatLine(format, args), true);
    va_end(args);
}

void Log::notice(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(formatLine(format, args), true);
    va_end(args);
}

void Log::colored(int r, int g, int b, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vcolored(r, g, b, format, args);
    va_end(args);
}

void Log::vprint(const char* format, va_list args) {
    writeLine(formatLine(format, args), false);
}

void Log::vcolored(int r, int g, int b, const char* format, va_list args) {
    // TerminalLine recognises a marker only if each channel has one to three digits; 255,0,0 gives
    // ESC[fg255,0,0; before the text.
    std::string line =
        "\x1b[fg" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ";";
    line += formatLine(format, args);
    line += "\x1b[;";
    writeLine(line, false);
}

// Replaces the current file and allows one new failure report; an empty path just stops file
// logging.
void Log::setLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.file.close();
    s.reportedFailure = false;
    if (path.empty() || s.file.open(path)) return;
    s.reportedFailure = true;
    std::fprintf(stderr, "[log] %s; the log goes to stderr only\n", s.file.problem().c_str());
}

void Log::setVerbose(bool verbose) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.verbose = verbose;
}

bool Log::isQuiet() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.quiet;
}

void Log::setQuiet(bool quiet) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quiet = quiet;
}

} // namespace engine
