/*
 * Checks player names, folds them for comparison and builds names from word lists. problem() walks
 * a name through decode() one character at a time, so its limits count characters, not bytes, and
 * allowed() decides which ones may appear. generate() is independent of them, but its word lists
 * must keep its results within the same rules.
 */
#include "server/CallSign.h"

#include "server/Limits.h"

#include <array>
#include <string_view>

namespace server {

namespace {

// The longest pair has 12 letters; with a space and four digits that makes 17 characters, inside
// the 20 allowed.
constexpr std::array<std::string_view, 16> kEnglishWords{
    "Swift",  "Silver", "Comet", "Nova",  "Falcon", "Orbit",  "Blaze", "Quasar",
    "Meteor", "Rocket", "Pulse", "Storm", "Zenith", "Photon", "Ember", "Vortex"};
constexpr std::array<std::string_view, 16> kKoreanWords{"별빛", "혜성", "번개",   "은하",  "매",   "유성",
                                                        "불꽃", "바람", "새벽",   "태양",  "달빛", "파도",
                                                        "하늘", "용",   "호랑이", "독수리"};

/// Decodes one UTF-8 character at `i`; false on a malformed or overlong sequence.
bool decode(const std::string& text, size_t& i, char32_t& out) {
    unsigned char lead = text[i];
    // The lead byte's high bits give the number of bytes that follow; -1 marks a stray
    // continuation byte or an invalid lead.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= text.size()) return false;
    // The mask keeps the lead's payload bits. For EB B3 84 it leaves 0xB, and the loop adds six
    // bits per byte: 0x2F3, then 0xBCC4, the syllable 별.
    char32_t value = extra == 0 ? lead : lead & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = text[i + k];
        if ((next >> 6) != 2) return false;
        value = (value << 6) | (next & 0x3f);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (C0 80 would decode to 0), values past Unicode's end and surrogates.
    // `i` and `out` change only on success.
    if (value < kSmallest[extra] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return false;
    i += size_t(extra) + 1;
    out = value;
    return true;
}

bool allowed(char32_t c) {
    bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Composed syllables, then the standalone compatibility letters. Spaces are left to problem().
    bool hangul = (c >= 0xac00 && c <= 0xd7a3) || (c >= 0x3131 && c <= 0x318e);
    return ascii || hangul;
}

} // namespace

std::string CallSign::problem(const std::string& name) {
    int characters = 0;
    // Starting as a space lets one test catch both a leading space and a double one.
    char32_t previous = ' ';
    for (size_t i = 0; i < name.size();) {
        char32_t c = 0;
        if (!decode(name, i, c)) return "the name is not valid UTF-8 text";
        if (c == ' ' && previous == ' ')
            return characters == 0 ? "the name cannot start with a space"
                                   : "the name cannot have two spaces in a row";
        if (c != ' ' && !allowed(c))
            return "the name may hold only letters, digits, Hangul and single spaces";
        previous = c;
        ++characters;
    }
    // An empty name skips this and gets the length message.
    if (previous == ' ' && characters > 0) return "the name cannot end with a space";
    if (characters < limits::NAME_MIN_CHARS || characters > limits::NAME_MAX_CHARS)
        return "the name must be " + std::to_string(limits::NAME_MIN_CHARS) + " to " +
               std::to_string(limits::NAME_MAX_CHARS) + " characters long";
    return "";
}

std::string CallSign::key(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string CallSign::generate(uint64_t draw) {
    // Each choice takes its share of `draw` and divides it away. For 5000: even, so English; 2500
    // % 16 = 4, Falcon; 156 % 15 = 6, so index 11, Storm; 10 remains, giving "FalconStorm 11".
    bool korean = draw & 1;
    draw >>= 1;
    const auto& words = korean ? kKoreanWords : kEnglishWords;
    size_t first = draw % words.size();
    draw /= words.size();
    // Two different words: the second is 1 to size-1 places after the first.
    size_t second = (first + 1 + draw % (words.size() - 1)) % words.size();
    draw /= words.size() - 1;
    return std::string(words[first]) + std::string(words[second]) + " " + std::to_string(1 + draw % 9999);
}

} // namespace server
