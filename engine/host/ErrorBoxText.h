#pragma once
// The text of a message box laid out to fit the screen it is shown on.

#include <string>

namespace engine {

/// Lays a one-line message out for a message box that does not wrap by itself (SDL's, on X11): the
/// words are wrapped to at most `columns` characters a line, and a word longer than a line (a long
/// path) keeps its start and its end with "…" in their middle.
class ErrorBoxText {
  public:
    /// Narrowest and widest lines laid out, in characters.
    static constexpr int kMinColumns = 24;
    static constexpr int kMaxColumns = 72;
    /// Characters of a line that fit across `screenWidth` pixels, kept within the bounds above.
    static int columnsFor(int screenWidth);
    /// `message` wrapped to `columns` characters a line (UTF-8 characters, not bytes).
    static std::string layout(const std::string& message, int columns);
    /// `word` cut to at most `columns` characters by taking out its middle.
    static std::string shortenMiddle(const std::string& word, int columns);
};

} // namespace engine
