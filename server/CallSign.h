#pragma once
// Player names: the rules a name must follow, and a generated one for a player who gives none.

#include <cstdint>
#include <string>

namespace server {

/// Call signs: 3-20 characters of ASCII letters, digits and Hangul, single spaces between words, no
/// space at either end; unique without regard to case.
class CallSign {
  public:
    /// "" when `name` is a valid call sign, else why not, in words a player can act on.
    static std::string problem(const std::string& name);
    /// The form two names are compared in for uniqueness (ASCII letters lower-cased).
    static std::string key(const std::string& name);
    /// A call sign from the English and Korean word lists and a number, picked by `draw`.
    static std::string generate(uint64_t draw);
};

} // namespace server
