/*
 * Scans a log line from left to right, replacing complete colour markers with ANSI sequences or
 * dropping them, and copies all other bytes unchanged. The error check uses the same marker
 * parser, so both agree on what a marker is.
 */
#include "engine/base/TerminalLine.h"

#include <cctype>

namespace engine {

namespace {

constexpr const char* kOpen = "\x1b[fg";
constexpr const char* kClose = "\x1b[;";

/// Length of an opening marker at `at` ("\x1b[fg" digits "," digits "," digits ";"), 0 if none;
/// its colour goes to `ansi`.
size_t openingMarker(const std::string& line, size_t at, std::string& ansi) {
    if (line.compare(at, 4, kOpen) != 0) return 0;
    size_t i = at + 4;
    std::string channels[3];
    for (int c = 0; c < 3; ++c) {
        size_t start = i;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
        // A channel has one to three digits and must be followed by another character; this check
        // also keeps the read of line[i] below in range.
        if (i == start || i - start > 3 || i >= line.size()) return 0;
        channels[c] = line.substr(start, i - start);
        if (line[i] != (c < 2 ? ',' : ';')) return 0;
        ++i;
    }
    ansi = "\x1b[38;2;" + channels[0] + ";" + channels[1] + ";" + channels[2] + "m";
    return i - at;
}

} // namespace

std::string TerminalLine::render(const std::string& line, bool ansi) {
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size();) {
        std::string colour;
        if (size_t length = openingMarker(line, i, colour)) {
            if (ansi) out += colour;
            i += length;
        } else if (line.compare(i, 3, kClose) == 0) {
            if (ansi) out += "\x1b[0m";
            i += 3;
        } else {
            // A malformed marker lands here and is kept as plain text, one byte at a time.
            out += line[i++];
        }
    }
    return out;
}

bool TerminalLine::isColouredError(const std::string& line) {
    std::string colour;
    size_t length = openingMarker(line, 0, colour);
    return length > 0 && line.compare(length, 7, "[ERROR]") == 0;
}

} // namespace engine
