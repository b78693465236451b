#pragma once
// Every key of the settings store, exactly as stored. No other key exists; a missing key reads as
// false, 0 or 0.0 (the type is given with each).

#include <array>

namespace keys {

/// bool: the first-start values have been written.
inline constexpr char UserDataEverSaved[] = "UserDataEverSaved";
/// int (_langoption): 0 English, 1 Korean.
inline constexpr char DataLanguage[] = "DataLanguage";
/// bool: sound effects on.
inline constexpr char DataSfxOn[] = "DataSfxOn";
/// bool: music on.
inline constexpr char DataBgmOn[] = "DataBgmOn";
/// bool: auto-fire on.
inline constexpr char DataAutoFireOn[] = "DataAutoFireOn";
/// bool: high steering sensitivity.
inline constexpr char DataHighSensitivity[] = "DataHighSensitivity";
/// bool: screen shake on.
inline constexpr char DataScreenShake[] = "DataScreenShake";
/// bool: the player answered the rate prompt by rating.
inline constexpr char DataAppRated[] = "DataAppRated";
/// int: id of the last menu tip shown.
inline constexpr char DataLastTipIndex[] = "DataLastTipIndex";
/// int: coins held.
inline constexpr char DataCoinCount[] = "DataCoinCount";
/// int: coins earned in total.
inline constexpr char DataTotalCoinCount[] = "DataTotalCoinCount";
/// int: enemies killed in total.
inline constexpr char DataKillCount[] = "DataKillCount";
/// int: game overs in total.
inline constexpr char DataDeathCount[] = "DataDeathCount";
/// int: screenshot shares in total.
inline constexpr char DataSnsCount[] = "DataSnsCount";
/// int: warps in total.
inline constexpr char DataWarpCount[] = "DataWarpCount";
/// int: game launches.
inline constexpr char DataRunCount[] = "DataRunCount";
/// int: planets conquered, which is also the _planetid of the next planet to conquer.
inline constexpr char DataCurrentPlanet[] = "DataCurrentPlanet";
/// float: best infinity-mode survival time, seconds.
inline constexpr char DataEndlessTime[] = "DataEndlessTime";
/// bool: PLANET_1 conquered without firing.
inline constexpr char DataPeaceMaker1[] = "DataPeaceMaker1";
/// bool: PLANET_2 conquered without firing.
inline constexpr char DataPeaceMaker2[] = "DataPeaceMaker2";
/// bool: PLANET_3 conquered without firing.
inline constexpr char DataPeaceMaker3[] = "DataPeaceMaker3";
/// bool: PLANET_4 conquered without firing.
inline constexpr char DataPeaceMaker4[] = "DataPeaceMaker4";
/// bool: PLANET_6 conquered without firing.
inline constexpr char DataPeaceMaker6[] = "DataPeaceMaker6";
/// bool: PLANET_11 conquered without firing.
inline constexpr char DataPeaceMaker11[] = "DataPeaceMaker11";
/// bool: BADGE_BEGINNER unlocked.
inline constexpr char BadgeBeginner[] = "BadgeBeginner";
/// bool: BADGE_KILL_COUNT unlocked.
inline constexpr char BadgeKillCount[] = "BadgeKillCount";
/// bool: BADGE_WARP_MASTER unlocked.
inline constexpr char BadgeWarpMaster[] = "BadgeWarpMaster";
/// bool: BADGE_CLEAR_ALL_PLANET unlocked.
inline constexpr char BadgeClearAllPlanet[] = "BadgeClearAllPlanet";
/// bool: BADGE_SNS unlocked.
inline constexpr char BadgeSns[] = "BadgeSns";
/// bool: BADGE_I_AM_RICH unlocked.
inline constexpr char BadgeIAmRich[] = "BadgeIAmRich";
/// bool: BADGE_CLEAR_WITH_NO_BULLET unlocked.
inline constexpr char BadgeClearWithNoBullet[] = "BadgeClearWithNoBullet";
/// bool: BADGE_DEATH unlocked.
inline constexpr char BadgeDeath[] = "BadgeDeath";
/// bool: BADGE_RUN_IT unlocked.
inline constexpr char BadgeRunIt[] = "BadgeRunIt";
/// bool: BADGE_ENDLESS_TIME unlocked.
inline constexpr char BadgeEndlessTime[] = "BadgeEndlessTime";

/// One catalogue entry: a key with its type, 'b' bool, 'i' int, 'f' float.
struct StoredKey {
    const char* key;
    char type;
};

/// Every key of the store with its type.
inline constexpr std::array<StoredKey, 34> kCatalogue{{
    {UserDataEverSaved, 'b'},
    {DataLanguage, 'i'},
    {DataSfxOn, 'b'},
    {DataBgmOn, 'b'},
    {DataAutoFireOn, 'b'},
    {DataHighSensitivity, 'b'},
    {DataScreenShake, 'b'},
    {DataAppRated, 'b'},
    {DataLastTipIndex, 'i'},
    {DataCoinCount, 'i'},
    {DataTotalCoinCount, 'i'},
    {DataKillCount, 'i'},
    {DataDeathCount, 'i'},
    {DataSnsCount, 'i'},
    {DataWarpCount, 'i'},
    {DataRunCount, 'i'},
    {DataCurrentPlanet, 'i'},
    {DataEndlessTime, 'f'},
    {DataPeaceMaker1, 'b'},
    {DataPeaceMaker2, 'b'},
    {DataPeaceMaker3, 'b'},
    {DataPeaceMaker4, 'b'},
    {DataPeaceMaker6, 'b'},
    {DataPeaceMaker11, 'b'},
    {BadgeBeginner, 'b'},
    {BadgeKillCount, 'b'},
    {BadgeWarpMaster, 'b'},
    {BadgeClearAllPlanet, 'b'},
    {BadgeSns, 'b'},
    {BadgeIAmRich, 'b'},
    {BadgeClearWithNoBullet, 'b'},
    {BadgeDeath, 'b'},
    {BadgeRunIt, 'b'},
    {BadgeEndlessTime, 'b'},
}};

} // namespace keys
