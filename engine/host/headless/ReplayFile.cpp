/*
 * Turns a replay into text and back, and keeps it in files. The text is a magic line, a version
 * line, a line with the body's length and checksum, and then the body with one tagged record per
 * line. parse checks these from the outside in, so parseLine sees only a body whose length and
 * checksum agree with the header. save goes through a temporary file, and load reads a bounded
 * file and hands it to parse. Loading problems come back as a message in ReplayLoad.
 */
#include "engine/host/headless/ReplayFile.h"

#include "engine/base/RegularFile.h"

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr std::string_view MAGIC = "QFREPLAY\n";

std::string hex64(uint64_t value) {
    // Sixteen digits and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// Coordinates are stored as their raw bits, so they come back exactly, with no rounding through
// decimal text: 0.5 is written as 3f000000. Copying the bytes avoids reading a float through a
// pointer of another type.
uint32_t floatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float bitsFloat(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

/// Settings values may hold any text: backslash and newline are escaped.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

bool unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash at the very end, or before a character that escape never puts there, makes
        // the whole value invalid.
        if (++i >= text.size()) return false;
        if (text[i] == 'n')
            out += '\n';
        else if (text[i] == '\\')
            out += '\\';
        else
            return false;
    }
    return true;
}

// Accepts only text that is a number from end to end: "12x", " 5", "+5" and values too large for
// the type all fail, as does a minus sign for an unsigned type.
template <class T> bool number(std::string_view text, T& out, int base = 10) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return error == std::errc() && end == text.data() + text.size();
}

/// Splits off the next space-separated word of `rest`.
std::string_view word(std::string_view& rest) {
    // Without a space the whole text is the word and rest becomes empty. Exactly one space is
    // consumed, so further ones stay in rest, and two in a row give an empty word next.
    size_t space = rest.find(' ');
    std::string_view head = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return head;
}

std::string eventLine(const ReplayEvent& e) {
    // Large enough for the longest line, 71 characters with a 20-digit frame and two 11-character
    // ints.
    char text[96];
    std::snprintf(text, sizeof text, "event %" PRIu64 " %d %d %08x %08x %d\n", e.frame, int(e.kind),
                  int(e.finger), unsigned(floatBits(e.x)), unsigned(floatBits(e.y)), e.joined ? 1 : 0);
    return text;
}

bool parseEvent(std::string_view rest, ReplayEvent& e) {
    int kind = 0, joined = 0;
    uint32_t xBits = 0, yBits = 0;
    // The last field is read from all of rest, not through word, so anything extra on the line
    // makes it fail.
    if (!number(word(rest), e.frame) || !number(word(rest), kind) || !number(word(rest), e.finger) ||
        !number(word(rest), xBits, 16) || !number(word(rest), yBits, 16) || !number(rest, joined) ||
        joined > 1 || joined < 0)
        return false;
    e.joined = joined == 1;
    // Checked as an int before the cast, so an event never carries a kind outside the enum's touch
    // to cancel range.
    if (kind < int(ReplayEventKind::TouchBegan) || kind > int(ReplayEventKind::TouchCancelled)) return false;
    e.kind = ReplayEventKind(kind);
    e.x = bitsFloat(xBits);
    e.y = bitsFloat(yBits);
    return true;
}

// The key ends at the first space and the value is all that follows, spaces included: "s name A B"
// gives the type s, the key "name" and the value "A B".
bool parseSetting(std::string_view rest, ReplaySetting& s) {
    std::string_view type = word(rest);
    s.key = std::string(word(rest));
    if (type.size() != 1 || std::string_view("bifs").find(type[0]) == std::string_view::npos || s.key.empty())
        return false;
    s.type = type[0];
    return unescape(rest, s.value);
}

/// Reads one body line into the file; false when it is not a valid line.
bool parseLine(std::string_view line, ReplayFile& file, bool& ended) {
    // Tags that hold one value overwrite an earlier line of the same kind, while arg, setting,
    // event and check lines append. An unknown tag is refused.
    std::string_view rest = line;
    std::string_view tag = word(rest);
    if (tag == "build") {
        file.buildId = std::string(rest);
        return !rest.empty();
    }
    if (tag == "seed") return number(rest, file.seed);
    if (tag == "frame") {
        return number(word(rest), file.frameWidth) && number(rest, file.frameHeight) && file.frameWidth > 0 &&
               file.frameHeight > 0 && file.frameWidth <= ReplayFile::MAX_FRAME_SIDE &&
               file.frameHeight <= ReplayFile::MAX_FRAME_SIDE;
    }
    if (tag == "frames") return number(rest, file.frames) && file.frames <= ReplayFile::MAX_FRAMES;
    if (tag == "arg") {
        file.arguments.emplace_back(rest);
        // The "=" is required because argument() finds values by "name=".
        return rest.find('=') != std::string_view::npos;
    }
    if (tag == "setting") {
        ReplaySetting setting;
        if (!parseSetting(rest, setting)) return false;
        file.settings.push_back(std::move(setting));
        return true;
    }
    if (tag == "event") {
        ReplayEvent event;
        if (!parseEvent(rest, event)) return false;
        // Events must be in frame order; several in the same frame are fine.
        if (!file.events.empty() && event.frame < file.events.back().frame) return false;
        if (event.frame > ReplayFile::MAX_FRAMES) return false;
        file.events.push_back(event);
        return true;
    }
    if (tag == "check") {
        ReplayCheckpoint check;
        if (!number(word(rest), check.frame) || !number(rest, check.hash, 16)) return false;
        // Zero needs its own test, since it is a multiple of anything.
        if (check.frame == 0 || check.frame % ReplayFile::CHECK_FRAMES != 0 ||
            check.frame > ReplayFile::MAX_FRAMES)
            return false;
        file.checkpoints.push_back(check);
        return true;
    }
    if (tag == "summary") {
        file.summary = std::string(rest);
        return true;
    }
    if (tag == "end") {
        ended = rest.empty();
        return ended;
    }
    return false;
}

ReplayLoad refuse(std::string message) {
    ReplayLoad load;
    load.error = std::move(message);
    return load;
}

/// Reads "version N\n" and "body LENGTH CHECKSUM\n" after the magic line; "" when they are sound.
std::string readHeader(std::string_view& rest, uint32_t& version, uint64_t& length, uint64_t& checksum) {
    // Takes the next line off rest, without its newline; what is left after the second call is the
    // body.
    auto line = [&rest]() {
        size_t end = rest.find('\n');
        std::string_view head = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        return head;
    };
    std::string_view versionLine = line();
    if (word(versionLine) != "version" || !number(versionLine, version)) return "its header is damaged";
    // Tested before the body line is read, so a file of another format version is reported as such
    // and not as damaged.
    if (version < ReplayFile::OLDEST_FORMAT_VERSION || version > ReplayFile::FORMAT_VERSION)
        return "it has format version " + std::to_string(version) + ", this program reads versions " +
               std::to_string(ReplayFile::OLDEST_FORMAT_VERSION) + " to " +
               std::to_string(ReplayFile::FORMAT_VERSION);
    std::string_view bodyLine = line();
    if (word(bodyLine) != "body" || !number(word(bodyLine), length) || !number(bodyLine, checksum, 16))
        return "its header is damaged";
    return "";
}

bool writeAll(int fd, const std::string& bytes) {
    // write may take only part of the bytes, so the loop goes on from where it stopped. An
    // interrupted call is repeated; any other error, or no progress, is a failure.
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

// Passing an earlier result as the basis continues that hash, as if the two blocks had been one.
// An empty block returns the basis unchanged.
uint64_t ReplayFile::fnv1a(const void* bytes, size_t size, uint64_t basis) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    uint64_t hash = basis;
    for (size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string ReplayFile::serialize() const {
    // The body is built first because the header states its length and checksum. Only setting
    // values are escaped, so the other texts must hold no newline, and keys no space.
    std::string body = "build " + buildId + "\nseed " + std::to_string(seed) + "\nframe " +
                       std::to_string(frameWidth) + " " + std::to_string(frameHeight) + "\n";
    for (const std::string& argument : arguments) body += "arg " + argument + "\n";
    for (const ReplaySetting& s : settings)
        body += "setting " + std::string(1, s.type) + " " + s.key + " " + escape(s.value) + "\n";
    for (const ReplayEvent& event : events) body += eventLine(event);
    for (const ReplayCheckpoint& check : checkpoints)
        body += "check " + std::to_string(check.frame) + " " + hex64(check.hash) + "\n";
    body += "frames " + std::to_string(frames) + "\nsummary " + summary + "\nend\n";
    // Always the current format version, even for a replay that was loaded from an older one.
    return std::string(MAGIC) + "version " + std::to_string(FORMAT_VERSION) + "\nbody " +
           std::to_string(body.size()) + " " + hex64(fnv1a(body.data(), body.size())) + "\n" + body;
}

ReplayLoad ReplayFile::parse(const std::string& bytes) {
    std::string_view rest = bytes;
    if (rest.substr(0, MAGIC.size()) != MAGIC) return refuse("it is not a Quillfire replay");
    rest.remove_prefix(MAGIC.size());
    uint32_t version = 0;
    uint64_t length = 0, checksum = 0;
    std::string header = readHeader(rest, version, length, checksum);
    if (!header.empty()) return refuse(header);
    // The length is compared before the checksum, so a cut-off file gets the more telling message.
    // Past both size tests, rest is exactly the body.
    if (rest.size() < length)
        return refuse("it is truncated (" + std::to_string(rest.size()) + " of " + std::to_string(length) +
                      " body bytes)");
    if (rest.size() > length) return refuse("it has bytes after its end");
    if (fnv1a(rest.data(), rest.size()) != checksum) return refuse("its checksum does not match (damaged)");
    ReplayLoad load;
    bool ended = false;
    bool sawFrame = false;
    size_t lineNumber = 0;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        // Refuses a last line without its newline, and any line that follows "end".
        if (end == std::string_view::npos || ended) return refuse("its body is malformed at the end");
        ++lineNumber;
        std::string_view line = rest.substr(0, end);
        if (!parseLine(line, load.file, ended))
            return refuse("its body is malformed at line " + std::to_string(lineNumber));
        // The space matters: "frames 600" must not pass for the frame size.
        sawFrame = sawFrame || line.substr(0, 6) == "frame ";
        rest.remove_prefix(end + 1);
    }
    if (!ended || load.file.buildId.empty()) return refuse("its body is incomplete");
    // The frame size is mandatory from version 2 on and must not appear in version 1.
    if (version >= 2 && !sawFrame) return refuse("its body is incomplete (no frame size)");
    if (version < 2 && sawFrame) return refuse("its body is malformed (a frame size in a version 1 file)");
    load.ok = true;
    return load;
}

bool ReplayFile::save(const std::string& path, std::string& error) const {
    // In the same directory as the target, so that rename can replace it in one step and a reader
    // finds the old file or the new one, not half of one. mkstemp fills in the Xs in place.
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string bytes = serialize();
    // The data is flushed before the rename, so that after a crash the final name does not stand
    // for contents that never reached the disk.
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Taken now, because close may change errno.
    std::string reason = std::strerror(errno);
    // close stands first in the condition so that it runs even when writing failed.
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Everything was written, so it was rename that failed and its own errno is the reason.
        if (written) reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        error = "cannot write " + path + ": " + reason;
        return false;
    }
    return true;
}

ReplayLoad ReplayFile::load(const std::string& path) {
    std::string bytes, refusal;
    if (!RegularFile::read(path, bytes, refusal, MAX_FILE_BYTES)) return refuse(refusal);
    return parse(bytes);
}

std::string ReplayFile::argument(const std::string& name) const {
    for (const std::string& argument : arguments) {
        // Comparing the "=" as well keeps "map" from matching "mapsize=3". The first match wins,
        // and a missing argument looks the same as one with an empty value.
        if (argument.compare(0, name.size() + 1, name + "=") == 0) return argument.substr(name.size() + 1);
    }
    return "";
}

} // namespace engine
