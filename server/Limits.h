#pragma once
// Every limit the service applies, with its unit. docs/ONLINE.md lists them beside the API.

#include <cstdint>

namespace server::limits {

/// Largest request body, bytes: a replay of a whole 20-minute run is under 1 MiB.
inline constexpr uint64_t MAX_BODY_BYTES = uint64_t(4) << 20;
/// Longest run accepted, frames of 1/60 s: 20 minutes, as the game's own replays.
inline constexpr uint64_t MAX_RUN_FRAMES = 20 * 60 * 60;
/// Runs one player may submit, per minute (a burst of this many, refilled evenly).
inline constexpr int RUNS_PER_PLAYER_PER_MINUTE = 12;
/// Runs one address may submit, per minute (default; --address-runs-per-minute changes it).
inline constexpr int RUNS_PER_ADDRESS_PER_MINUTE = 120;
/// Requests of any kind one address may make, per minute (default; --address-requests-per-minute).
inline constexpr int REQUESTS_PER_ADDRESS_PER_MINUTE = 6000;
/// How long the server waits for a client to send the next part of a request, seconds (default;
/// --request-timeout changes it).
inline constexpr int REQUEST_TIMEOUT_SECONDS = 10;
/// Threads answering requests.
inline constexpr int REQUEST_THREADS = 32;
/// CPU time one verification may use, seconds.
inline constexpr int VERIFY_CPU_SECONDS = 120;
/// Wall time one verification may take, seconds.
inline constexpr int VERIFY_WALL_SECONDS = 180;
/// Resident memory one verification may use, MiB.
inline constexpr int VERIFY_MEMORY_MIB = 1024;
/// Times a job is tried when its verifier dies or runs out of time, before it is refused.
inline constexpr int VERIFY_ATTEMPTS = 3;
/// Extra seconds past the wall limit before another pool may take over a claimed job (default;
/// --lease-grace changes it).
inline constexpr int LEASE_GRACE_SECONDS = 30;
/// Entries a board lists.
inline constexpr int BOARD_ENTRIES = 10;
/// Shortest and longest call sign, in characters.
inline constexpr int NAME_MIN_CHARS = 3;
inline constexpr int NAME_MAX_CHARS = 20;
/// Most coins a start state may hold.
inline constexpr int64_t MAX_COINS_HELD = 10'000'000;

} // namespace server::limits
