/*
 * Measures a run from the game's singletons and writes it as one JSON object, either without
 * timings or with them.
 */
#include "app/autopilot/RunSummary.h"

#include "combat/BulletManager.h"
#include "combat/Player.h"
#include "progress/BadgeManager.h"
#include "stage/StageManager.h"

#include <algorithm>
#include <cstdio>

namespace {

// Leaves the object without its closing brace so both callers can append to it.
std::string members(const RunSummary& s) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "{\"outcome\":\"%s\",\"frames\":%llu,\"game_time\":%.3f,\"kills\":%d,\"coins\":%d,"
                  "\"lives_left\":%d,\"shots\":%d,\"warps\":%d",
                  s.outcome.c_str(), (unsigned long long)s.frames, s.gameTime(), s.kills, s.coins,
                  s.livesLeft, s.shots, s.warps);
    return text;
}

} // namespace

// Carries no timings: a replay's end compares this text with the recorded summary, so changing a
// key, the order or a precision makes older recordings report a desync.
std::string RunSummary::toJson() const {
    return members(*this) + "}";
}

std::string RunSummary::toJsonWithWall() const {
    char worst[48] = "";
    // When unset, `worst` stays empty and the key is omitted.
    if (worstFrameMs) std::snprintf(worst, sizeof worst, ",\"worst_frame_ms\":%.3f", *worstFrameMs);
    char wall[48];
    std::snprintf(wall, sizeof wall, ",\"wall_seconds\":%.3f}", wallSeconds);
    return members(*this) + worst + wall;
}

// Leaves the outcome and timings at their defaults; the caller fills them in.
RunSummary RunSummary::measure(uint64_t frames, int warpsAtStart) {
    RunSummary summary;
    StageManager* stage = StageManager::getInstance();
    Player* ship = Player::getInstance();
    summary.frames = frames;
    summary.kills = stage->killCount;
    summary.coins = stage->coinCount;
    summary.livesLeft = ship ? std::max(0, ship->lives) : 0;
    summary.shots = BulletManager::getInstance().getShotCount();
    // Counts this run's warps only: 5 at the start and 7 now give 2.
    summary.warps = BadgeManager::getInstance().getWarpCount() - warpsAtStart;
    return summary;
}
