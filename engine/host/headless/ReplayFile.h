#pragma once
// A recorded run: every input event with its frame, the seed, the settings the run started from and
// a game-state hash at regular frames, in a versioned file with a checksum over its body.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// What one recorded event did.
enum class ReplayEventKind : uint8_t {
    TouchBegan = 1,      ///< a finger went down
    TouchMoved = 2,      ///< a finger moved
    TouchEnded = 3,      ///< a finger lifted
    EnterBackground = 4, ///< the application went to the background
    EnterForeground = 5, ///< the application came back
    KeyReleased = 6,     ///< a key was released (finger holds the key code)
    TouchCancelled = 7,  ///< a finger was taken away without lifting (the host paused, focus left)
};

/// One input event, delivered before the frame it names runs.
struct ReplayEvent {
    uint64_t frame = 0; ///< number of frames already run when the event arrived
    ReplayEventKind kind = ReplayEventKind::TouchBegan;
    int32_t finger = 0;  ///< finger id (key code for KeyReleased)
    float x = 0.0f;      ///< scene units
    float y = 0.0f;      ///< scene units
    bool joined = false; ///< belongs to the previous event's all-at-once touch list
};

/// The game-state hash after a frame.
struct ReplayCheckpoint {
    uint64_t frame = 0;
    uint64_t hash = 0;
};

/// A stored setting of the start state: type 'b', 'i', 'f' or 's' and the value as text.
struct ReplaySetting {
    std::string key;
    char type = 'i';
    std::string value;
};

struct ReplayLoad;

/// The contents of a replay file, and its reading and writing. Files start with a magic line and
/// the format version, then the body's length and FNV-1a checksum; the body is line-oriented text
/// whose floats are stored as their exact bit patterns.
class ReplayFile {
  public:
    /// Version of the file layout written. Version 2 added the frame line; version 1 files are still
    /// read, as played in the default frame. Files of any other version are refused.
    static constexpr uint32_t FORMAT_VERSION = 2;
    static constexpr uint32_t OLDEST_FORMAT_VERSION = 1;
    /// The frame version 1 files were played in (the headless host's default), pixels.
    static constexpr int LEGACY_FRAME_WIDTH = 540;
    static constexpr int LEGACY_FRAME_HEIGHT = 960;
    /// Largest frame side a file may name, pixels.
    static constexpr int MAX_FRAME_SIDE = 16384;
    /// Longest run a file may hold: 20 minutes of 1/60 s frames, as a live run.
    static constexpr uint64_t MAX_FRAMES = 20 * 60 * 60;
    /// State hashes are taken every this many frames; a check off this grid is refused.
    static constexpr uint64_t CHECK_FRAMES = 300;
    /// Largest file read; its size is checked before reading.
    static constexpr uint64_t MAX_FILE_BYTES = uint64_t(64) << 20;

    std::string buildId;                   ///< the rules and determinism profile it was recorded under
    int frameWidth = LEGACY_FRAME_WIDTH;   ///< the frame the scene was laid out for, pixels; the layout
    int frameHeight = LEGACY_FRAME_HEIGHT; ///< (and so the run) depends on its shape
    uint32_t seed = 0;                     ///< the random seed of the run
    std::vector<std::string> arguments;    ///< program-level choices (planet, ship, …), "name=value"
    std::vector<ReplaySetting> settings;   ///< the settings store at the start of the run
    std::vector<ReplayEvent> events;       ///< in delivery order
    std::vector<ReplayCheckpoint> checkpoints;
    uint64_t frames = 0; ///< frames the recorded run lasted
    std::string summary; ///< the recorded run's final summary line

    /// The whole file as bytes.
    std::string serialize() const;
    /// Reads a file's bytes; refuses (with a message) a wrong version, a bad checksum, a truncated
    /// or malformed file, more than MAX_FRAMES frames (or events after them) and checks off the
    /// CHECK_FRAMES grid.
    static ReplayLoad parse(const std::string& bytes);
    /// Writes the file atomically (a temporary file beside it, synced, then renamed over it), so a
    /// crash leaves the old file or the new one; false with `error` set when it cannot be written.
    bool save(const std::string& path, std::string& error) const;
    /// Reads and parses a regular file of at most MAX_FILE_BYTES (checked before reading).
    static ReplayLoad load(const std::string& path);
    /// The value of argument `name` ("" when absent).
    std::string argument(const std::string& name) const;
    /// FNV-1a, 64 bits, over `bytes` starting from `basis`.
    static uint64_t fnv1a(const void* bytes, size_t size, uint64_t basis = 0xcbf29ce484222325ull);
};

/// The outcome of reading a replay: the file, or why it was refused.
struct ReplayLoad {
    bool ok = false;
    std::string error; ///< set when !ok
    ReplayFile file;
};

} // namespace engine
