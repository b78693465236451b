#pragma once
// The start of one battle, as a replay that begins at the battle carries it: the planet, the ship,
// the bonuses, the values the game carries from run to run on purpose and the clock the battle reads.
// With the settings store's snapshot and the seed given to the draws at the battle's start, it is
// everything the battle's simulation reads that an earlier battle or the menus may have changed.

#include "battle/StartRun.h"
#include "engine/base/Types.h"
#include "engine/host/headless/ReplayFile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One battle's start state, read from this process or from a replay's arguments.
struct BattleStartState {
    /// The argument that marks a replay as starting at the battle.
    static constexpr const char* kStartArgument = "start=battle";

    RunStart run;
    /// The carried values, in the order of the table in BattleStartState.cpp (named there).
    std::vector<int> carried;
    engine::Vec2 lastTap; ///< the previous tap point, scene units
    uint64_t clockMicros = 0;

    /// One carried value's replay name and the range the game keeps it in.
    struct CarriedRange {
        std::string name;
        int min = 0;
        int max = 0;
    };
    /// Every carried value, in the order of `carried`.
    static std::vector<CarriedRange> carriedRanges();

    /// The state this process is in now, for a battle about to begin with `run`.
    static BattleStartState capture(const RunStart& run);
    /// Puts the carried values and the clock back (the settings store is the snapshot's business).
    void restore() const;
    /// As replay arguments: "start=battle", then planet, ship, coin, video, every carried value by
    /// name, last-tap (the point's float bits) and clock.
    std::vector<std::string> arguments() const;
    /// True when the replay starts at the battle.
    static bool startsAtBattle(const engine::ReplayFile& file);
    /// Reads the arguments of a replay that starts at the battle; nullopt with `problem` set when a
    /// value is missing, malformed or beyond what the game can reach.
    static std::optional<BattleStartState> read(const engine::ReplayFile& file, std::string& problem);
};
