#include "engine/host/ErrorBoxText.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace engine {

namespace {

/// Pixels a character of a message box's font takes, with the box's own margins allowed for.
constexpr int kPixelsPerColumn = 9;
constexpr const char* kEllipsis = "\xe2\x80\xa6"; // "…"

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

size_t characters(const std::string& text) {
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return !isContinuation(c); }));
}

// Byte offset where character `count` starts (the end when the text is shorter).
size_t offsetOf(const std::string& text, size_t count) {
    size_t at = 0;
    for (size_t seen = 0; at < text.size(); ++at) {
        if (isContinuation(text[at])) continue;
        if (seen++ == count) break;
    }
    return at;
}

} // namespace

int ErrorBoxText::columnsFor(int screenWidth) {
    if (screenWidth <= 0) return kMaxColumns; // the screen is not known
    return std::clamp(screenWidth * 3 / 4 / kPixelsPerColumn, kMinColumns, kMaxColumns);
}

std::string ErrorBoxText::shortenMiddle(const std::string& word, int columns) {
    size_t total = characters(word);
    size_t room = size_t(std::max(columns, 3));
    if (total <= room) return word;
    size_t head = (room - 1) / 2;
    size_t tail = room - 1 - head;
    return word.substr(0, offsetOf(word, head)) + kEllipsis + word.substr(offsetOf(word, total - tail));
}

std::string ErrorBoxText::layout(const std::string& message, int columns) {
    std::istringstream words(message);
    std::string out, line, word;
    while (words >> word) {
        word = shortenMiddle(word, columns);
        if (!line.empty() && characters(line) + 1 + characters(word) > size_t(columns)) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

} // namespace engine
