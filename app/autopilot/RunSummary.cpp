/*
 * Formats a run's result as one flat JSON object; the reproducible members come first and are left
 * without a closing brace, so each public method can finish the object in its own way.
 */
#include "app/autopilot/RunSummary.h"

#include <cstdio>

namespace {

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

std::string RunSummary::toJson() const {
    return members(*this) + "}";
}

std::string RunSummary::toJsonWithWall() const {
    char worst[48] = "";
    // When no frame was timed, worst stays empty and the member is left out altogether instead of
    // being written as zero.
    if (worstFrameMs) std::snprintf(worst, sizeof worst, ",\"worst_frame_ms\":%.3f", *worstFrameMs);
    char wall[48];
    std::snprintf(wall, sizeof wall, ",\"wall_seconds\":%.3f}", wallSeconds);
    return members(*this) + worst + wall;
}
