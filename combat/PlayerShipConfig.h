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
    {.name = "K-123",
     .specialName = "Lightning Laser",
     .frameLeft2 = "player_f_left2.png",
     .frameLeft1 = "player_f_left1.png",
     .frameMiddle = "player_f_middle.png",
     .frameRight1 = "player_f_right1.png",
     .frameRight2 = "player_f_right2.png",
     .spButtonFrame = "sp_light.png",
     .exhaustStyle = 1,
     .lives = 3,
     .bodyRadius = 30.0f,
     .specialCooldown = 5.0f},
    {.name = "L-LE",
     .specialName = "Final Flash",
     .frameLeft2 = "player_a_left.png",
     .frameLeft1 = "player_a_left.png",
     .frameMiddle = "player_a_middle.png",
     .frameRight1 = "player_a_right.png",
     .frameRight2 = "player_a_right.png",
     .spButtonFrame = "sp_genki.png",
     .exhaustStyle = 2,
     .lives = 3,
     .bodyRadius = 30.0f,
     .specialCooldown = 2.0f},
    {.name = "M-270",
     .specialName = "Steel Rain",
     .frameLeft2 = "player_b_left.png",
     .frameLeft1 = "player_b_left.png",
     .frameMiddle = "player_b_middle.png",
     .frameRight1 = "player_b_right.png",
     .frameRight2 = "player_b_right.png",
     .spButtonFrame = "sp_rain.png",
     .exhaustStyle = 3,
     .lives = 3,
     .bodyRadius = 30.0f,
     .specialCooldown = 10.0f},
    {.name = "Bummy",
     .specialName = "Ghost Ship",
     .frameLeft2 = "player_d_left.png",
     .frameLeft1 = "player_d_left.png",
     .frameMiddle = "player_d_middle.png",
     .frameRight1 = "player_d_right.png",
     .frameRight2 = "player_d_right.png",
     .spButtonFrame = "sp_ghost.png",
     .exhaustStyle = 5,
     .lives = 3,
     .bodyRadius = 30.0f,
     .specialCooldown = 8.0f},
    {.name = "ASG",
     .specialName = "EMP Bomb",
     .frameLeft2 = "player_c_left.png",
     .frameLeft1 = "player_c_left.png",
     .frameMiddle = "player_c_middle.png",
     .frameRight1 = "player_c_right.png",
     .frameRight2 = "player_c_right.png",
     .spButtonFrame = "sp_emp.png",
     .exhaustStyle = 0,
     .lives = 3,
     .bodyRadius = 30.0f,
     .specialCooldown = 3.0f},
};

/// Number of ships.
inline constexpr int kPlayerShipCount = sizeof(kPlayerShipConfigs) / sizeof(kPlayerShipConfigs[0]);

/// The row of a ship type, or null outside 0-4.
constexpr const _playershipconfig* findShipConfig(int type) {
    return type >= 0 && type < kPlayerShipCount ? &kPlayerShipConfigs[type] : nullptr;
}
