/*
 * Runs one text prompt at a time for the whole program, in a single shared state. ask opens a
 * request and starts the backend, type and erase edit the text and report it through onEdit, and
 * finish or answer closes the prompt and calls onDone. A request that is cancelled or cannot start
 * gets nullopt.
 */
#include "engine/host/TextPrompt.h"

#include <utility>

namespace engine {

namespace {

struct PromptState {
    TextPrompt::Backend backend;
    std::optional<TextPrompt::Request> open;
    std::string text;
};

PromptState& state() {
    static PromptState prompt;
    return prompt;
}

size_t characters(const std::string& text) {
    size_t count = 0;
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace

void TextPrompt::ask(Request request) {
    PromptState& prompt = state();
    // The earlier request is answered with nullopt before the new one takes its place.
    if (prompt.open) finish(false);
    if (!prompt.backend.start) {
        if (request.onDone) request.onDone(std::nullopt);
        return;
    }
    // Copied before the request is moved from on the next line.
    prompt.text = request.text;
    prompt.open = std::move(request);
    prompt.backend.start(*prompt.open);
}

bool TextPrompt::active() {
    return state().open.has_value();
}

const std::string& TextPrompt::text() {
    return state().text;
}

void TextPrompt::type(const std::string& typed) {
    PromptState& prompt = state();
    if (!prompt.open) return;
    for (size_t at = 0; at < typed.size();) {
        size_t next = at + 1;
        while (next < typed.size() && (static_cast<unsigned char>(typed[next]) & 0xC0) == 0x80) ++next;
        // Characters are added whole until the limit: with room for one, typing "é1" adds both
        // bytes of "é" and drops "1".
        if (characters(prompt.text) >= prompt.open->maxCharacters) break;
        prompt.text += typed.substr(at, next - at);
        at = next;
    }
    if (prompt.open->onEdit) prompt.open->onEdit(prompt.text);
}

void TextPrompt::erase() {
    PromptState& prompt = state();
    if (!prompt.open || prompt.text.empty()) return;
    // Steps back over continuation bytes to the lead byte, so "é" goes in one erase instead of
    // leaving half a character.
    size_t last = prompt.text.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(prompt.text[last]) & 0xC0) == 0x80) --last;
    prompt.text.erase(last);
    if (prompt.open->onEdit) prompt.open->onEdit(prompt.text);
}

void TextPrompt::finish(bool accepted) {
    answer(accepted ? std::optional<std::string>(state().text) : std::nullopt);
}

void TextPrompt::answer(const std::optional<std::string>& text) {
    PromptState& prompt = state();
    if (!prompt.open) return;
    // The request is moved out and the prompt closed before any callback runs, so stop or onDone
    // calling back in finds nothing open, and a new ask does not overwrite this request.
    Request request = std::move(*prompt.open);
    prompt.open.reset();
    if (prompt.backend.stop) prompt.backend.stop();
    if (request.onDone) request.onDone(text); // may ask again
}

void TextPrompt::setBackend(Backend backend) {
    state().backend = std::move(backend);
}

} // namespace engine
