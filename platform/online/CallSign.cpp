/*
 * Makes and checks player names. One 64-bit value picks two words from lists of 16 and a two-digit
 * number, so the same value gives the same name. The check walks a name by UTF-8 code points,
 * counting characters rather than bytes, and returns the first broken rule as text.
 */
#include "platform/online/CallSign.h"

#include <array>
#include <string_view>

namespace {

// The longest words here, 7 and 6 letters, make exactly kMaxLength (16) with the space and two
// digits; a longer word could generate a name that problem() refuses.
constexpr std::array<std::string_view, 16> kEnglishFirst{
    "Swift", "Bold",  "Silent", "Bright", "Iron",  "Lucky",  "Crimson", "Golden",
    "Frost", "Solar", "Rapid",  "Brave",  "Lunar", "Stormy", "Quiet",   "Blazing",
};
constexpr std::array<std::string_view, 16> kEnglishSecond{
    "Falcon", "Comet",  "Arrow", "Nova",  "Quill",  "Spark", "Raven",  "Meteor",
    "Hawk",   "Pulsar", "Ember", "Orbit", "Lancer", "Wisp",  "Rocket", "Star",
};
constexpr std::array<std::string_view, 16> kKoreanFirst{
    "빠른", "용감한", "조용한", "밝은",   "붉은",   "푸른",   "하얀",   "검은",
    "작은", "큰",     "날쌘",   "빛나는", "차가운", "뜨거운", "행운의", "황금",
};
constexpr std::array<std::string_view, 16> kKoreanSecond{
    "매",   "별",   "혜성", "화살",   "불꽃", "바람", "달",     "해",
    "번개", "구름", "용",   "호랑이", "여우", "늑대", "독수리", "로켓",
};

/// Reads one UTF-8 code point at `at`, advancing it; -1 for a malformed sequence.
long nextCodePoint(const std::string& text, size_t& at) {
    unsigned char lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    // Tested before the loop reads on, so a sequence cut off by the end of the text is refused,
    // not read past.
    if (extra < 0 || at + size_t(extra) > text.size()) return -1;
    // The mask keeps the lead byte's payload bits. For 매 (EB A7 A4) `extra` is 2 and the mask
    // 0x0F, and the code grows from 0xB to 0x2E7 to 0xB9E4.
    long code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        unsigned char next = static_cast<unsigned char>(text[at++]);
        if ((next & 0xC0) != 0x80) return -1;
        code = (code << 6) | (next & 0x3F);
    }
    constexpr long kSmallest[] = {0, 0x80, 0x800, 0x10000};
    return code < kSmallest[extra] ? -1 : code; // overlong forms are refused
}

bool allowed(long code) {
    bool ascii = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9');
    return ascii || (code >= 0xAC00 && code <= 0xD7A3);
}

} // namespace

std::string CallSign::generate(uint64_t random, bool korean) {
    const auto& first = korean ? kKoreanFirst : kEnglishFirst;
    const auto& second = korean ? kKoreanSecond : kEnglishSecond;
    std::string name(first[random % first.size()]);
    // Dividing drops the part just used: 8192 picks word 0 twice, leaves 32 and gives "SwiftFalcon
    // 42".
    random /= first.size();
    name += second[random % second.size()];
    random /= second.size();
    return name + " " + std::to_string(10 + random % 90);
}

std::string CallSign::problem(const std::string& name) {
    int length = 0;
    int spaces = 0;
    bool lastWasSpace = false;
    for (size_t at = 0; at < name.size();) {
        long code = nextCodePoint(name, at);
        if (code < 0) return "the name is not valid UTF-8";
        ++length;
        lastWasSpace = code == ' ';
        if (lastWasSpace) {
            if (length == 1) return "a name cannot start with a space";
            if (++spaces > 1) return "a name may hold one space only";
        } else if (!allowed(code)) {
            return "a name may hold only letters, digits, Hangul and one space";
        }
    }
    if (lastWasSpace) return "a name cannot end with a space";
    // An empty name skips the loop and is refused here, with length 0.
    if (length < kMinLength) return "a name needs at least " + std::to_string(kMinLength) + " characters";
    if (length > kMaxLength) return "a name may have at most " + std::to_string(kMaxLength) + " characters";
    return "";
}
