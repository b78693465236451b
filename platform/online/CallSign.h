#pragma once
// The player's name on the online boards: generated from two word lists, or chosen and checked.

#include <cstdint>
#include <string>

/// Call signs: a word pair and a number, in English ("SwiftFalcon 42") or Korean ("빠른매 42"), and
/// the rule every name on the boards follows.
class CallSign {
  public:
    /// Fewest characters (code points) in a name.
    static constexpr int kMinLength = 3;
    /// Most characters (code points) in a name.
    static constexpr int kMaxLength = 16;

    /// A call sign drawn from `random` (any 64 random bits): Korean words when `korean`.
    static std::string generate(uint64_t random, bool korean);
    /// Why `name` cannot be used ("" when it can): UTF-8 of kMinLength to kMaxLength characters, each an
    /// ASCII letter, a digit or a Hangul syllable, with at most one space, never first or last.
    static std::string problem(const std::string& name);
};
