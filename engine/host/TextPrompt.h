#pragma once
// A line of text asked of the player (a call sign, say), typed the way the host types: the desktop
// window's text input (keyboards and input methods alike), the page's own prompt in the browser.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine {

/// One prompt at a time, on the game thread. The game asks; the host's backend starts the typing,
/// feeds it in (type, erase) and ends it (finish). A host without a backend answers "cancelled" at
/// once, so nothing waits for a prompt that can never come.
class TextPrompt {
  public:
    /// What to ask.
    struct Request {
        std::string title; ///< what the text is for, shown by the page's prompt
        std::string text;  ///< the text to start from
        size_t maxCharacters = 32;
        std::function<void(const std::string& text)> onEdit;                ///< after every change
        std::function<void(const std::optional<std::string>& text)> onDone; ///< the text, or nullopt
    };
    /// How a host types: `start` begins taking text for a request, `stop` ends it.
    struct Backend {
        std::function<void(const Request& request)> start;
        std::function<void()> stop;
    };

    /// Asks for a line of text; an open prompt is cancelled first.
    static void ask(Request request);
    /// Whether a prompt is taking text (the host then gives it the keys it would give the game).
    static bool active();
    /// The text typed so far.
    static const std::string& text();
    /// Appends typed text (UTF-8), up to the request's length.
    static void type(const std::string& typed);
    /// Removes the last character.
    static void erase();
    /// Ends the prompt: with the text typed when `accepted`, else cancelled.
    static void finish(bool accepted);
    /// Ends the prompt with `text` (a backend that asks all at once, as the page's prompt does).
    static void answer(const std::optional<std::string>& text);
    /// Installs the host's way of typing (null: none).
    static void setBackend(Backend backend);
};

} // namespace engine
