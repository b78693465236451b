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

// Length of the valid UTF-8 sequence of a printable character at `at` (0 when there is none): no
// overlong form, no surrogate, nothing above U+10FFFF, and no C1 control (U+0080-U+009F), which some
// terminals obey as they do ESC.
size_t printableSequence(std::string_view text, size_t at) {
    auto byte = [&text](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    unsigned lead = byte(at);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    size_t length = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || lead >= 0xf5) return 0;
    unsigned code = lead & (0x7fu >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(at + k) & 0x3f);
    }
    static constexpr unsigned kLeast[5] = {0, 0, 0xa0, 0x800, 0x10000};
    bool valid = code >= kLeast[length] && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    return valid ? length : 0;
}

bool isStrayControl(char c) {
    unsigned byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7f;
}

} // namespace

std::string TerminalLine::escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (size_t length = printableSequence(text, i)) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            unsigned byte = static_cast<unsigned char>(text[i++]);
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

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
        } else if (isStrayControl(line[i])) {
            // A control byte that came in with a value (a path, an option) must not reach the terminal.
            out += escaped(std::string_view(&line[i++], 1));
        } else {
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
