/*
 * Parses one line of flat JSON by moving a cursor through the text: parse drives it, eat takes an
 * expected character, and string and integer read one token each. Integers come back as their
 * digits, not as numbers. An empty result from a token reader ends the parse with nullopt. Blanks
 * between tokens are not skipped, so they are refused.
 */
#pragma once
// A strict parser for the flat JSON objects of the analytics file (string and integer values only).

#include <cctype>
#include <map>
#include <optional>
#include <string>

/// Parses one line such as {"a":"x","b":12}; nullopt when it is not valid JSON of that shape.
class FlatJson {
  public:
    static std::optional<std::map<std::string, std::string>> parse(const std::string& text) {
        FlatJson p{text};
        std::map<std::string, std::string> fields;
        if (!p.eat('{')) return std::nullopt;
        // The body runs before the comma is looked for, so {} and a trailing comma are both
        // refused.
        do {
            std::optional<std::string> key = p.string();
            if (!key || !p.eat(':')) return std::nullopt;
            std::optional<std::string> value = p.peek() == '"' ? p.string() : p.integer();
            // A repeated key is refused instead of overwriting the first value.
            if (!value || fields.count(*key)) return std::nullopt;
            fields[*key] = *value;
        } while (p.eat(','));
        if (!p.eat('}') || p.pos != text.size()) return std::nullopt;
        return fields;
    }

  private:
    explicit FlatJson(const std::string& t) : text(t) {}
    // The end of the text reads as a null character, which matches nothing that parse expects.
    char peek() const { return pos < text.size() ? text[pos] : '\0'; }
    bool eat(char c) {
        if (peek() != c) return false;
        ++pos;
        return true;
    }
    std::optional<std::string> integer() {
        size_t start = pos;
        eat('-');
        while (std::isdigit(static_cast<unsigned char>(peek()))) ++pos;
        // Refuses a missing number and a lone minus sign.
        if (pos == start || text[pos - 1] == '-') return std::nullopt;
        return text.substr(start, pos - start);
    }
    std::optional<std::string> string() {
        if (!eat('"')) return std::nullopt;
        std::string out;
        while (pos < text.size()) {
            char c = text[pos++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt; // raw control characters are invalid
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos >= text.size()) return std::nullopt;
            char e = text[pos++];
            // The two strings run in parallel: n is at index 5 of the first, and index 5 of the
            // second is the newline.
            const std::string simple = "\"\\/bfnrt", decoded = "\"\\/\b\f\n\r\t";
            if (size_t i = simple.find(e); i != std::string::npos) {
                out += decoded[i];
            } else if (e == 'u' && pos + 4 <= text.size()) {
                int code = std::stoi(text.substr(pos, 4), nullptr, 16);
                pos += 4;
                if (code >= 0x80) return std::nullopt; // only ASCII escapes are written
                out += static_cast<char>(code);
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // A reference, so the parser must not outlive the caller's string.
    const std::string& text;
    size_t pos = 0;
};
