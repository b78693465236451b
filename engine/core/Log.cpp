/*
 * Formats printf-style messages and writes each as a line to stderr and, if one is set, to a log
 * file. Messages pass through formatLine() and then writeLine(), whose mutex also guards changes
 * to the file and the quiet flag.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// A host may report from its own thread (see PlatformBridge::postAdWatched), so lines are serialised.
struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool quiet = false;
};

LogState& state() {
    // Built on first use, so logging also works during static initialisation.
    static LogState instance;
    return instance;
}

std::string formatLine(const char* format, va_list args) {
    va_list copy;
    // The measuring pass consumes its argument list, so it gets a copy and the writing pass still
    // has `args`.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return {};
    // One byte more for the terminator, which the resize drops again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

void writeLine(const std::string& line) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Quiet silences stderr only; the file still gets the line.
    if (!s.quiet) {
        std::fputs(line.c_str(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fputs(line.c_str(), s.file);
        std::fputc('\n', s.file);
        // Flushed per line so that a crash does not lose it.
        std::fflush(s.file);
    }
}

} // namespace

void Log::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprint(format, args);
    va_end(args);
}

void Log::colored(int r, int g, int b, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vcolored(r, g, b, format, args);
    va_end(args);
}

void Log::vprint(const char* format, va_list args) {
    writeLine(formatLine(format, args));
}

void Log::vcolored(int r, int g, int b, const char* format, va_list args) {
    std::string line =
        "\x1b[fg" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ";";
    line += formatLine(format, args);
    line += "\x1b[;";
    writeLine(line);
}

void Log::setLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // An empty path or a failed open leaves file logging off.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::setQuiet(bool quiet) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quiet = quiet;
}

} // namespace engine
