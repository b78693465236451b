#pragma once
// Every key of the settings store, exactly as stored. No other key exists; a missing key reads as
// false, 0 or 0.0 (the type is given with each).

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
/// bool badge flags, one per _achievements value.
inline constexpr char BadgeBeginner[] = "BadgeBeginner";
inline constexpr char BadgeKillCount[] = "BadgeKillCount";
inline constexpr char BadgeWarpMaster[] = "BadgeWarpMaster";
inline constexpr char BadgeClearAllPlanet[] = "BadgeClearAllPlanet";
inline constexpr char BadgeSns[] = "BadgeSns";
inline constexpr char BadgeIAmRich[] = "BadgeIAmRich";
inline constexpr char BadgeClearWithNoBullet[] = "BadgeClearWithNoBullet";
inline constexpr char BadgeDeath[] = "BadgeDeath";
inline constexpr char BadgeRunIt[] = "BadgeRunIt";
inline constexpr char BadgeEndlessTime[] = "BadgeEndlessTime";

} // namespace keys
