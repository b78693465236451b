#pragma once
// Plays a replay with the game's own headless replay, in a child process with CPU-time, memory
// and wall limits, and reads what the simulation says.

#include <cstdint>
#include <string>

namespace server {

/// How one verification came out.
struct Verdict {
    enum class Kind {
        Verified, ///< the replay played back as recorded; summary and path are the game's
        Refused,  ///< the game refused the replay or it desynced; reason says why
        Failed,   ///< the verifier itself failed (crashed, killed, out of time or memory): try again
    } kind = Kind::Failed;
    std::string reason;  ///< Refused and Failed: in words
    std::string summary; ///< Verified: the game's summary line, JSON
    std::string path;    ///< Verified: the ship's path, JSON
};

/// Limits of one verification.
struct VerifyLimits {
    int cpuSeconds = 0;
    int wallSeconds = 0;
    int memoryMib = 0;
};

class Verifier {
  public:
    /// `game`: the quillfire program; `workDir`: where the replay and path files of a run go.
    Verifier(std::string game, std::string workDir, VerifyLimits limits);

    /// Plays `replay` (the file's bytes) headless; one child process per call.
    Verdict verify(const std::string& replay) const;
    /// The id the game writes into its replays (quillfire --build-id); "" when it cannot be run.
    static std::string buildIdOf(const std::string& game);

  private:
    std::string game_;
    std::string workDir_;
    VerifyLimits limits_;
};

} // namespace server
