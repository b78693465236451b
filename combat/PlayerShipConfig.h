#pragma once
// The five ships: frames, exhaust, lives, body and special-weapon cooldown.

#include "common/Enums.h"

/// One row of the ship table.
struct _playershipconfig {
    const char* name;          ///< ship name shown to the user
    const char* specialName;   ///< English name of the special weapon
    const char* frameLeft2;    ///< banked fully left
    const char* frameLeft1;    ///< banked half left
    const char* frameMiddle;   ///< level flight; the frame the ship is created from
    const char* frameRight1;   ///< banked half right
    const char* frameRight2;   ///< banked fully right
    const char* spButtonFrame; ///< HUD special-weapon button
    int exhaustStyle;          ///< exhaust animation (0 = none)
    int lives;                 ///< lives at the start of a run
    float bodyRadius;          ///< physics circle radius
    float specialCooldown;     ///< seconds before the special can fire again
};

/// The ship table in _playershiptype order.
inline constexpr _playershipconfig kPlayerShipConfigs[] = {
    {"K-123", "Lightning Laser", "player_f_left2.png", "player_f_left1.png", "player_f_middle.png",
     "player_f_right1.png", "player_f_right2.png", "sp_light.png", 1, 3, 30.0f, 5.0f},
    {"L-LE", "Final Flash", "player_a_left.png", "player_a_left.png", "player_a_middle.png",
     "player_a_right.png", "player_a_right.png", "sp_genki.png", 2, 3, 30.0f, 2.0f},
    {"M-270", "Steel Rain", "player_b_left.png", "player_b_left.png", "player_b_middle.png",
     "player_b_right.png", "player_b_right.png", "sp_rain.png", 3, 3, 30.0f, 10.0f},
    {"Bummy", "Ghost Ship", "player_d_left.png", "player_d_left.png", "player_d_middle.png",
     "player_d_right.png", "player_d_right.png", "sp_ghost.png", 5, 3, 30.0f, 8.0f},
    {"ASG", "EMP Bomb", "player_c_left.png", "player_c_left.png", "player_c_middle.png", "player_c_right.png",
     "player_c_right.png", "sp_emp.png", 0, 3, 30.0f, 3.0f},
};

/// Number of ships.
inline constexpr int kPlayerShipCount = sizeof(kPlayerShipConfigs) / sizeof(kPlayerShipConfigs[0]);

/// The row of a ship type, or null outside 0-4.
constexpr const _playershipconfig* findShipConfig(int type) {
    return type >= 0 && type < kPlayerShipCount ? &kPlayerShipConfigs[type] : nullptr;
}
