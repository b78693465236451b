#pragma once
// Every picture, sound and font name of the resource pack, with the size and place of each
// picture. The game asks these tables for names and the asset generator draws exactly these
// names, so the two can never disagree.

#include <cstddef>
#include <string_view>

namespace resources {

/// Where a picture lives: one of the three atlases (as a sprite frame) or its own PNG file.
enum class Store : int { Atlas0 = 0, Atlas1 = 1, Atlas2 = 2, File = 3 };

/// One picture: its name (frame name or file name), its size in pixels and where it lives.
struct Picture {
    const char* name;
    int width;
    int height;
    Store store;
};

/// One sound file; music tracks are MP3, effects 16-bit WAV.
struct Sound {
    const char* name;
    bool music;
};

/// One font of the pack, the licence file shipped beside it and its language.
struct Font {
    const char* name;
    const char* licence;
    const char* language;
};

/// Number of sprite atlases.
inline constexpr int kAtlasCount = 3;

/// Atlas property lists in the order the game loads them.
inline constexpr const char* kAtlasPlists[kAtlasCount] = {"atlas_0.plist", "atlas_1.plist", "atlas_2.plist"};

/// Texture file of each atlas, same order as kAtlasPlists.
inline constexpr const char* kAtlasTextures[kAtlasCount] = {"atlas_0.png", "atlas_1.png", "atlas_2.png"};

/// Largest side of an atlas texture, pixels.
inline constexpr int kMaxAtlasSide = 2048;

/// Empty pixels kept around every frame inside an atlas, so filtering never bleeds.
inline constexpr int kAtlasPadding = 2;

/// Every picture of the pack. Sizes are unscaled pixels; the game's sprite scales apply on top.
inline constexpr Picture kPictures[] = {
    // Player ships: banking frames, exhaust flames, drones.
    {"player_f_left2.png", 48, 48, Store::Atlas0},
    {"player_f_left1.png", 48, 48, Store::Atlas0},
    {"player_f_middle.png", 48, 48, Store::Atlas0},
    {"player_f_right1.png", 48, 48, Store::Atlas0},
    {"player_f_right2.png", 48, 48, Store::Atlas0},
    {"player_a_left.png", 48, 48, Store::Atlas0},
    {"player_a_middle.png", 48, 48, Store::Atlas0},
    {"player_a_right.png", 48, 48, Store::Atlas0},
    {"player_b_left.png", 48, 48, Store::Atlas0},
    {"player_b_middle.png", 48, 48, Store::Atlas0},
    {"player_b_right.png", 48, 48, Store::Atlas0},
    {"player_d_left.png", 48, 48, Store::Atlas0},
    {"player_d_middle.png", 48, 48, Store::Atlas0},
    {"player_d_right.png", 48, 48, Store::Atlas0},
    {"player_c_left.png", 48, 48, Store::Atlas0},
    {"player_c_middle.png", 48, 48, Store::Atlas0},
    {"player_c_right.png", 48, 48, Store::Atlas0},
    {"exhaust_1.png", 56, 24, Store::Atlas0},
    {"exhaust_2.png", 56, 24, Store::Atlas0},
    {"exhaust_3.png", 56, 24, Store::Atlas0},
    {"exhaust_4.png", 56, 24, Store::Atlas0},
    {"exhaust_5.png", 56, 24, Store::Atlas0},
    {"g_fire1.png", 48, 24, Store::Atlas0},
    {"g_fire2.png", 48, 24, Store::Atlas0},
    {"buddy_red.png", 16, 16, Store::Atlas0},
    {"buddy_blue.png", 16, 16, Store::Atlas0},
    {"buddy_green.png", 16, 16, Store::Atlas0},
    {"buddy_yellow.png", 16, 16, Store::Atlas0},
    {"buddy_pink.png", 16, 16, Store::Atlas0},
    // Enemies and boss parts.
    {"rock_red_1.png", 20, 20, Store::Atlas0},
    {"rock_red_2.png", 20, 20, Store::Atlas0},
    {"sprite_enemy_popcorn_0.png", 12, 12, Store::Atlas0},
    {"sprite_enemy_kami_0.png", 14, 14, Store::Atlas0},
    {"sprite_enemy_tri_0.png", 30, 26, Store::Atlas0},
    {"sprite_enemy_disk_0.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_yellow_0.png", 44, 40, Store::Atlas0},
    {"sprite_enemy_boss01_0.png", 80, 64, Store::Atlas0},
    {"sprite_enemy_boss01_left_0.png", 40, 48, Store::Atlas0},
    {"sprite_enemy_boss01_right_0.png", 40, 48, Store::Atlas0},
    {"sprite_enemy_boss02_0.png", 200, 80, Store::Atlas0},
    {"sprite_enemy_boss02_laser_0.png", 32, 40, Store::Atlas0},
    {"sprite_enemy_boss02_gun_left_0.png", 40, 40, Store::Atlas0},
    {"sprite_enemy_boss02_gun_right_0.png", 40, 40, Store::Atlas0},
    {"sprite_enemy_hover_0.png", 28, 20, Store::Atlas0},
    {"sprite_enemy_vertical_0.png", 28, 20, Store::Atlas0},
    {"sprite_enemy_back_0.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_orb_0.png", 32, 32, Store::Atlas0},
    {"sprite_enemy_orb_1.png", 32, 32, Store::Atlas0},
    {"sprite_enemy_orb_2.png", 32, 32, Store::Atlas0},
    {"sprite_enemy_orb_3.png", 32, 32, Store::Atlas0},
    {"sprite_enemy_sphereprobe_0.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_sphereprobe_1.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_sphereprobe_2.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_sphereprobe_3.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_sphereprobe_4.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_sphereprobe_5.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_sphereprobe_6.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_sphereprobe_7.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_sphereprobe_8.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_sphereprobe_9.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_sphereprobe_10.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_sphereprobe_11.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_sphereprobe_12.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_sphereprobe_13.png", 28, 28, Store::Atlas0},
    {"sprite_enemy_sphereprobe_14.png", 28, 28, Store::Atlas0},
    // Bullets, bombs, beams and the shock wave.
    {"plasma_1.png", 4, 8, Store::Atlas0},
    {"plasma_2.png", 4, 8, Store::Atlas0},
    {"proton_01.png", 8, 8, Store::Atlas0},
    {"proton_02.png", 8, 8, Store::Atlas0},
    {"proton_03.png", 8, 8, Store::Atlas0},
    {"red_bullet.png", 4, 10, Store::Atlas0},
    {"bomb_small.png", 8, 8, Store::Atlas0},
    {"bomb_large.png", 10, 10, Store::Atlas0},
    {"yellow_bullet.png", 24, 24, Store::Atlas0},
    {"green_bullet.png", 24, 24, Store::Atlas0},
    {"emp_wave.png", 48, 48, Store::Atlas0},
    {"hover_laser.png", 4, 32, Store::Atlas0},
    {"green_laser.png", 4, 32, Store::Atlas0},
    {"blue_laser.png", 4, 32, Store::Atlas0},
    {"red_laser.png", 4, 32, Store::Atlas0},
    {"yellow_laser.png", 4, 32, Store::Atlas0},
    {"orange_laser.png", 4, 32, Store::Atlas0},
    {"indigo_laser.png", 4, 32, Store::Atlas0},
    {"violet_laser.png", 4, 32, Store::Atlas0},
    {"green_laser_heavy.png", 6, 32, Store::Atlas0},
    {"white_laser.png", 16, 32, Store::Atlas0},
    {"enemy_bullet.png", 6, 6, Store::Atlas0},
    {"enemy_laser.png", 4, 32, Store::Atlas0},
    // Items, coins, stars and explosions.
    {"item_edge.png", 32, 32, Store::Atlas0},
    {"hud_item_green.png", 24, 24, Store::Atlas0},
    {"hud_item_blue.png", 24, 24, Store::Atlas0},
    {"hud_item_red.png", 24, 24, Store::Atlas0},
    {"hud_item_white.png", 24, 24, Store::Atlas0},
    {"coin1.png", 8, 8, Store::Atlas0},
    {"coin2.png", 8, 8, Store::Atlas0},
    {"coin3.png", 8, 8, Store::Atlas0},
    {"coin4.png", 8, 8, Store::Atlas0},
    {"star.png", 16, 16, Store::Atlas0},
    {"explosion_1_01.png", 40, 40, Store::Atlas0},
    {"explosion_1_02.png", 40, 40, Store::Atlas0},
    {"explosion_1_03.png", 40, 40, Store::Atlas0},
    {"explosion_1_04.png", 40, 40, Store::Atlas0},
    {"explosion_1_05.png", 40, 40, Store::Atlas0},
    {"explosion_1_06.png", 40, 40, Store::Atlas0},
    {"explosion_1_07.png", 40, 40, Store::Atlas0},
    {"explosion_1_08.png", 40, 40, Store::Atlas0},
    {"explosion_1_09.png", 40, 40, Store::Atlas0},
    {"explosion_1_10.png", 40, 40, Store::Atlas0},
    {"explosion_1_11.png", 40, 40, Store::Atlas0},
    {"explosion_2_01.png", 40, 40, Store::Atlas0},
    {"explosion_2_02.png", 40, 40, Store::Atlas0},
    {"explosion_2_03.png", 40, 40, Store::Atlas0},
    {"explosion_2_04.png", 40, 40, Store::Atlas0},
    {"explosion_2_05.png", 40, 40, Store::Atlas0},
    {"explosion_2_06.png", 40, 40, Store::Atlas0},
    {"explosion_2_07.png", 40, 40, Store::Atlas0},
    {"explosion_2_08.png", 40, 40, Store::Atlas0},
    {"explosion_2_09.png", 40, 40, Store::Atlas0},
    {"explosion_3_01.png", 40, 40, Store::Atlas0},
    {"explosion_3_02.png", 40, 40, Store::Atlas0},
    {"explosion_3_03.png", 40, 40, Store::Atlas0},
    {"explosion_3_04.png", 40, 40, Store::Atlas0},
    {"explosion_3_05.png", 40, 40, Store::Atlas0},
    {"explosion_3_06.png", 40, 40, Store::Atlas0},
    {"explosion_3_07.png", 40, 40, Store::Atlas0},
    {"explosion_3_08.png", 40, 40, Store::Atlas0},
    {"explosion_3_09.png", 40, 40, Store::Atlas0},
    // Battle HUD and menu frames.
    {"circle.png", 160, 160, Store::Atlas1},
    {"sp_light.png", 96, 96, Store::Atlas1},
    {"sp_genki.png", 96, 96, Store::Atlas1},
    {"sp_rain.png", 96, 96, Store::Atlas1},
    {"sp_ghost.png", 96, 96, Store::Atlas1},
    {"sp_emp.png", 96, 96, Store::Atlas1},
    {"hud_life_blue.png", 10, 10, Store::Atlas1},
    {"hud_life_red.png", 10, 10, Store::Atlas1},
    {"icon_rank.png", 48, 48, Store::Atlas1},
    {"icon_star.png", 48, 48, Store::Atlas1},
    {"icon_setting.png", 48, 48, Store::Atlas1},
    {"icon_prev.png", 48, 48, Store::Atlas1},
    {"icon_next.png", 32, 32, Store::Atlas1},
    {"item_background.png", 250, 32, Store::Atlas1},
    {"item_line.png", 125, 2, Store::Atlas1},
    {"item_checked.png", 16, 16, Store::Atlas1},
    {"item_unchecked.png", 16, 16, Store::Atlas1},
    {"option_more.png", 12, 16, Store::Atlas1},
    {"tv.png", 24, 20, Store::Atlas1},
    {"tw32.png", 32, 32, Store::Atlas1},
    // Planets, locks and badges.
    {"p1_120.png", 120, 120, Store::Atlas2},
    {"p2_120.png", 120, 120, Store::Atlas2},
    {"p3_120.png", 120, 120, Store::Atlas2},
    {"p4_120.png", 120, 120, Store::Atlas2},
    {"p5_120.png", 120, 120, Store::Atlas2},
    {"p6_120.png", 120, 120, Store::Atlas2},
    {"p7_120.png", 120, 120, Store::Atlas2},
    {"p8_120.png", 120, 120, Store::Atlas2},
    {"p9_120.png", 120, 120, Store::Atlas2},
    {"p10_120.png", 120, 120, Store::Atlas2},
    {"p11_120.png", 120, 120, Store::Atlas2},
    {"p12_120.png", 120, 120, Store::Atlas2},
    {"p13_120.png", 120, 120, Store::Atlas2},
    {"p14_120.png", 120, 120, Store::Atlas2},
    {"p15_120.png", 120, 120, Store::Atlas2},
    {"p16_120.png", 120, 120, Store::Atlas2},
    {"p1_220.png", 220, 220, Store::Atlas2},
    {"p2_220.png", 220, 220, Store::Atlas2},
    {"p3_220.png", 220, 220, Store::Atlas2},
    {"p4_220.png", 220, 220, Store::Atlas2},
    {"p5_220.png", 220, 220, Store::Atlas2},
    {"p6_220.png", 220, 220, Store::Atlas2},
    {"p7_220.png", 220, 220, Store::Atlas2},
    {"p8_220.png", 220, 220, Store::Atlas2},
    {"p9_220.png", 220, 220, Store::Atlas2},
    {"p10_220.png", 220, 220, Store::Atlas2},
    {"p11_220.png", 220, 220, Store::Atlas2},
    {"p12_220.png", 220, 220, Store::Atlas2},
    {"p13_220.png", 220, 220, Store::Atlas2},
    {"p14_220.png", 220, 220, Store::Atlas2},
    {"p15_220.png", 220, 220, Store::Atlas2},
    {"p16_220.png", 220, 220, Store::Atlas2},
    {"lock_120.png", 120, 120, Store::Atlas2},
    {"lock_220.png", 220, 220, Store::Atlas2},
    {"badge_1.png", 570, 300, Store::Atlas2},
    {"badge_2.png", 570, 300, Store::Atlas2},
    {"badge_3.png", 570, 300, Store::Atlas2},
    {"badge_4.png", 570, 300, Store::Atlas2},
    {"badge_5.png", 570, 300, Store::Atlas2},
    {"badge_6.png", 570, 300, Store::Atlas2},
    {"badge_7.png", 570, 300, Store::Atlas2},
    {"badge_8.png", 570, 300, Store::Atlas2},
    {"badge_9.png", 570, 300, Store::Atlas2},
    {"badge_10.png", 570, 300, Store::Atlas2},
    {"badge_kor_1.png", 570, 300, Store::Atlas1},
    {"badge_kor_2.png", 570, 300, Store::Atlas1},
    {"badge_kor_3.png", 570, 300, Store::Atlas1},
    {"badge_kor_4.png", 570, 300, Store::Atlas1},
    {"badge_kor_5.png", 570, 300, Store::Atlas1},
    {"badge_kor_6.png", 570, 300, Store::Atlas1},
    {"badge_kor_7.png", 570, 300, Store::Atlas1},
    {"badge_kor_8.png", 570, 300, Store::Atlas1},
    {"badge_kor_9.png", 570, 300, Store::Atlas1},
    {"badge_kor_10.png", 570, 300, Store::Atlas1},
    // Pictures loaded by file name.
    {"topbg_game.png", 275, 84, Store::File},
    {"onepixel.png", 1, 1, Store::File},
    {"itemTimeBar.png", 64, 8, Store::File},
    {"bg.png", 275, 275, Store::File},
    {"bg2.png", 275, 275, Store::File},
    {"bg3.png", 275, 275, Store::File},
    {"bg4.png", 275, 275, Store::File},
    {"bg5.png", 275, 275, Store::File},
    {"menu_line_bold.png", 200, 4, Store::File},
    {"btn_green.png", 320, 80, Store::File},
    {"menu_roundbutton_green.png", 240, 72, Store::File},
    {"menu_roundbutton_blue.png", 260, 80, Store::File},
    {"menu_roundbutton_red_small.png", 160, 60, Store::File},
    {"ui_gameover_top.png", 600, 136, Store::File},
    {"ui_gameover_title.png", 600, 72, Store::File},
    {"ui_gameover_info.png", 600, 60, Store::File},
    {"ui_gameover_btn_left.png", 300, 80, Store::File},
    {"ui_gameover_btn_right.png", 300, 80, Store::File},
    {"ui_stageclear_top.png", 600, 136, Store::File},
    {"ui_stageclear_title.png", 600, 72, Store::File},
    {"ui_stageclear_info.png", 600, 60, Store::File},
    {"ui_stageclear_btn_left.png", 300, 80, Store::File},
    {"ui_stageclear_btn_right.png", 300, 80, Store::File},
    {"ui_gameover_bg.png", 520, 360, Store::File},
};

/// Number of pictures in kPictures.
inline constexpr std::size_t kPictureCount = sizeof(kPictures) / sizeof(kPictures[0]);

/// Every sound file: four music tracks and thirteen effects.
inline constexpr Sound kSounds[] = {
    {"bgm_menu.mp3", true},  {"bgm_game.mp3", true},      {"bgm_game2.mp3", true},    {"bgm_boss.mp3", true},
    {"sp_ready.wav", false}, {"menu_back.wav", false},    {"menu_tap.wav", false},    {"emp.wav", false},
    {"laser.wav", false},    {"player_shoot.wav", false}, {"enemy_shoot.wav", false}, {"explode.wav", false},
    {"explode2.wav", false}, {"explode3.wav", false},     {"enemyHit.wav", false},    {"item.wav", false},
    {"warp.wav", false},
};

/// Font file for English texts and the HUD's digits.
inline constexpr const char* kEnglishFont = "04b.ttf";

/// Font file for Korean texts.
inline constexpr const char* kKoreanFont = "hanna.ttf";

/// Both fonts with their licence files.
inline constexpr Font kFonts[] = {
    {kEnglishFont, "04b.LICENSE.txt", "en"},
    {kKoreanFont, "hanna.LICENSE.txt", "ko"},
};

/// True when the pack has a picture of that name.
constexpr bool hasPicture(std::string_view name) {
    for (const Picture& picture : kPictures) {
        if (name == picture.name) return true;
    }
    return false;
}

/// The picture of that name, or nullptr when the pack has none.
constexpr const Picture* findPicture(std::string_view name) {
    for (const Picture& picture : kPictures) {
        if (name == picture.name) return &picture;
    }
    return nullptr;
}

namespace detail {

/// Entry i of a table, or "" when i is outside it.
template <std::size_t N> constexpr const char* pick(const char* const (&table)[N], int i) {
    return i >= 0 && static_cast<std::size_t>(i) < N ? table[i] : "";
}

// Sprite frame of each enemy kind, indexed by the `_enemyid` value.
inline constexpr const char* kEnemyFrames[] = {
    "rock_red_1.png",                      // 0 ENEMY_ROCK (the game picks rock_red_1 or _2)
    "sprite_enemy_popcorn_0.png",          // 1 ENEMY_POPCORN
    "sprite_enemy_kami_0.png",             // 2 ENEMY_KAMI
    "sprite_enemy_tri_0.png",              // 3 ENEMY_TRI
    "sprite_enemy_disk_0.png",             // 4 ENEMY_DISK
    "sprite_enemy_yellow_0.png",           // 5 ENEMY_YELLOW
    "sprite_enemy_boss01_0.png",           // 6 ENEMY_BOSS1
    "sprite_enemy_boss01_left_0.png",      // 7 ENEMY_BOSS1_LEFT
    "sprite_enemy_boss01_right_0.png",     // 8 ENEMY_BOSS1_RIGHT
    "sprite_enemy_boss02_0.png",           // 9 ENEMY_BOSS2
    "sprite_enemy_boss02_laser_0.png",     // 10 ENEMY_BOSS2_LASER
    "sprite_enemy_boss02_gun_left_0.png",  // 11 ENEMY_BOSS2_GUN_LEFT
    "sprite_enemy_boss02_gun_right_0.png", // 12 ENEMY_BOSS2_GUN_RIGHT
    "sprite_enemy_hover_0.png",            // 13 ENEMY_HOVER (faces +x at rotation 0)
    "sprite_enemy_vertical_0.png",         // 14 ENEMY_VERTICAL (faces +x at rotation 0)
    "sprite_enemy_back_0.png",             // 15 ENEMY_BACK
    "sprite_enemy_orb_0.png",              // 16 ENEMY_ORB (first frame of its loop)
    "sprite_enemy_sphereprobe_0.png",      // 17 ENEMY_SPHEREPROBE (asleep)
};

// Sprite frame of each bullet kind, indexed by the `_bullettype` value.
inline constexpr const char* kBulletFrames[] = {
    "plasma_1.png",          // 0 BULLET_PLASMA (first frame of its loop)
    "proton_01.png",         // 1 BULLET_PROTON (first frame of its loop)
    "red_bullet.png",        // 2 BULLET_RED
    "bomb_small.png",        // 3 BULLET_BOMB_SMALL
    "bomb_large.png",        // 4 BULLET_BOMB_LARGE
    "yellow_bullet.png",     // 5 BULLET_YELLOW
    "green_bullet.png",      // 6 BULLET_GREEN
    "emp_wave.png",          // 7 BULLET_EMP_WAVE
    "hover_laser.png",       // 8 BULLET_HOVER_LASER
    "green_laser.png",       // 9 BULLET_LASER_GREEN
    "green_laser_heavy.png", // 10 BULLET_LASER_GREEN_HEAVY
    "blue_laser.png",        // 11 BULLET_LASER_BLUE
    "red_laser.png",         // 12 BULLET_LASER_RED
    "yellow_laser.png",      // 13 BULLET_LASER_YELLOW
    "orange_laser.png",      // 14 BULLET_LASER_ORANGE
    "indigo_laser.png",      // 15 BULLET_LASER_INDIGO
    "violet_laser.png",      // 16 BULLET_LASER_VIOLET
    "white_laser.png",       // 17 BULLET_LASER_WHITE
    "red_laser.png",         // 18 BULLET_LIGHTNING (the game picks one of kLightningFrames)
    "enemy_bullet.png",      // 19 BULLET_ENEMY
    "enemy_laser.png",       // 20 BULLET_ENEMY_LASER
};

inline constexpr const char* kLightningFrames[] = {"red_laser.png", "orange_laser.png", "yellow_laser.png"};
inline constexpr const char* kRockFrames[] = {"rock_red_1.png", "rock_red_2.png"};
inline constexpr const char* kPlasmaFrames[] = {"plasma_1.png", "plasma_2.png"};
// The proton loop plays 01, 02, 03, 02, 01.
inline constexpr const char* kProtonFrames[] = {"proton_01.png", "proton_02.png", "proton_03.png",
                                                "proton_02.png", "proton_01.png"};
inline constexpr const char* kCoinFrames[] = {"coin1.png", "coin2.png", "coin3.png", "coin4.png"};
inline constexpr const char* kExhaustFrames[] = {"exhaust_1.png", "exhaust_2.png", "exhaust_3.png",
                                                 "exhaust_4.png", "exhaust_5.png"};
inline constexpr const char* kDroneExhaustFrames[] = {"g_fire1.png", "g_fire2.png"};
inline constexpr const char* kOrbFrames[] = {"sprite_enemy_orb_0.png", "sprite_enemy_orb_1.png",
                                             "sprite_enemy_orb_2.png", "sprite_enemy_orb_3.png"};
inline constexpr const char* kProbeFrames[] = {
    "sprite_enemy_sphereprobe_0.png",  "sprite_enemy_sphereprobe_1.png",  "sprite_enemy_sphereprobe_2.png",
    "sprite_enemy_sphereprobe_3.png",  "sprite_enemy_sphereprobe_4.png",  "sprite_enemy_sphereprobe_5.png",
    "sprite_enemy_sphereprobe_6.png",  "sprite_enemy_sphereprobe_7.png",  "sprite_enemy_sphereprobe_8.png",
    "sprite_enemy_sphereprobe_9.png",  "sprite_enemy_sphereprobe_10.png", "sprite_enemy_sphereprobe_11.png",
    "sprite_enemy_sphereprobe_12.png", "sprite_enemy_sphereprobe_13.png", "sprite_enemy_sphereprobe_14.png",
};
// Explosion frames per variant 1-3; variant 1 has 11 frames, the others 9 (then "").
inline constexpr const char* kExplosionFrames[3][11] = {
    {"explosion_1_01.png", "explosion_1_02.png", "explosion_1_03.png", "explosion_1_04.png",
     "explosion_1_05.png", "explosion_1_06.png", "explosion_1_07.png", "explosion_1_08.png",
     "explosion_1_09.png", "explosion_1_10.png", "explosion_1_11.png"},
    {"explosion_2_01.png", "explosion_2_02.png", "explosion_2_03.png", "explosion_2_04.png",
     "explosion_2_05.png", "explosion_2_06.png", "explosion_2_07.png", "explosion_2_08.png",
     "explosion_2_09.png", "", ""},
    {"explosion_3_01.png", "explosion_3_02.png", "explosion_3_03.png", "explosion_3_04.png",
     "explosion_3_05.png", "explosion_3_06.png", "explosion_3_07.png", "explosion_3_08.png",
     "explosion_3_09.png", "", ""},
};
inline constexpr int kExplosionFrameCounts[3] = {11, 9, 9};
inline constexpr const char* kPlanets120[] = {"p1_120.png",  "p2_120.png",  "p3_120.png",  "p4_120.png",
                                              "p5_120.png",  "p6_120.png",  "p7_120.png",  "p8_120.png",
                                              "p9_120.png",  "p10_120.png", "p11_120.png", "p12_120.png",
                                              "p13_120.png", "p14_120.png", "p15_120.png", "p16_120.png"};
inline constexpr const char* kPlanets220[] = {"p1_220.png",  "p2_220.png",  "p3_220.png",  "p4_220.png",
                                              "p5_220.png",  "p6_220.png",  "p7_220.png",  "p8_220.png",
                                              "p9_220.png",  "p10_220.png", "p11_220.png", "p12_220.png",
                                              "p13_220.png", "p14_220.png", "p15_220.png", "p16_220.png"};
inline constexpr const char* kBadges[] = {"badge_1.png", "badge_2.png", "badge_3.png", "badge_4.png",
                                          "badge_5.png", "badge_6.png", "badge_7.png", "badge_8.png",
                                          "badge_9.png", "badge_10.png"};
inline constexpr const char* kKoreanBadges[] = {
    "badge_kor_1.png", "badge_kor_2.png", "badge_kor_3.png", "badge_kor_4.png", "badge_kor_5.png",
    "badge_kor_6.png", "badge_kor_7.png", "badge_kor_8.png", "badge_kor_9.png", "badge_kor_10.png"};

} // namespace detail

/// Sprite frame of an enemy kind (`_enemyid` value 0-17); "" outside that range.
constexpr const char* enemyFrameName(int enemyId) {
    return detail::pick(detail::kEnemyFrames, enemyId);
}

/// Sprite frame of a bullet kind (`_bullettype` value 0-20); "" outside that range.
constexpr const char* bulletFrameName(int bulletType) {
    return detail::pick(detail::kBulletFrames, bulletType);
}

/// Lightning bolt frame 0-2 (red, orange, yellow); "" outside that range.
constexpr const char* lightningFrameName(int index) {
    return detail::pick(detail::kLightningFrames, index);
}

/// Rock frame of variant 1 or 2; "" otherwise.
constexpr const char* rockFrameName(int variant) {
    return detail::pick(detail::kRockFrames, variant - 1);
}

/// Plasma loop frame 0-1; "" outside that range.
constexpr const char* plasmaFrameName(int index) {
    return detail::pick(detail::kPlasmaFrames, index);
}

/// Proton loop frame 0-4 (01, 02, 03, 02, 01); "" outside that range.
constexpr const char* protonFrameName(int index) {
    return detail::pick(detail::kProtonFrames, index);
}

/// Coin frame 1-4; "" otherwise.
constexpr const char* coinFrameName(int n) {
    return detail::pick(detail::kCoinFrames, n - 1);
}

/// Ship exhaust frame 1-5; "" otherwise.
constexpr const char* exhaustFrameName(int n) {
    return detail::pick(detail::kExhaustFrames, n - 1);
}

/// Drone exhaust frame 1-2; "" otherwise.
constexpr const char* droneExhaustFrameName(int n) {
    return detail::pick(detail::kDroneExhaustFrames, n - 1);
}

/// Orb loop frame 0-3; "" outside that range.
constexpr const char* orbFrameName(int n) {
    return detail::pick(detail::kOrbFrames, n);
}

/// Sphere probe frame 0-14 (0 asleep, 1-14 the waking loop); "" outside that range.
constexpr const char* probeFrameName(int n) {
    return detail::pick(detail::kProbeFrames, n);
}

/// Number of explosion frames of variant 1-3; 0 otherwise.
constexpr int explosionFrameCount(int variant) {
    return variant >= 1 && variant <= 3 ? detail::kExplosionFrameCounts[variant - 1] : 0;
}

/// Explosion frame `index` (1-based) of variant 1-3; "" outside the range.
constexpr const char* explosionFrameName(int variant, int index) {
    if (index < 1 || index > explosionFrameCount(variant)) return "";
    return detail::kExplosionFrames[variant - 1][index - 1];
}

/// Planet picture of planet 1-16, 220 pixels when big, else 120; "" otherwise.
constexpr const char* planetFrameName(int planet, bool big) {
    return big ? detail::pick(detail::kPlanets220, planet - 1)
               : detail::pick(detail::kPlanets120, planet - 1);
}

/// Lock picture, 220 pixels when big, else 120.
constexpr const char* lockFrameName(bool big) {
    return big ? "lock_220.png" : "lock_120.png";
}

/// Badge picture of badge 1-10 (the `_achievements` value + 1), Korean set when korean; "" otherwise.
constexpr const char* badgeFrameName(int n, bool korean) {
    return korean ? detail::pick(detail::kKoreanBadges, n - 1) : detail::pick(detail::kBadges, n - 1);
}

namespace detail {

// Every helper table above names only pictures of kPictures.
template <std::size_t N> constexpr bool allListed(const char* const (&table)[N]) {
    for (const char* name : table) {
        if (*name != '\0' && !hasPicture(name)) return false;
    }
    return true;
}
static_assert(allListed(kEnemyFrames) && allListed(kBulletFrames) && allListed(kLightningFrames));
static_assert(allListed(kRockFrames) && allListed(kPlasmaFrames) && allListed(kProtonFrames));
static_assert(allListed(kCoinFrames) && allListed(kExhaustFrames) && allListed(kDroneExhaustFrames));
static_assert(allListed(kOrbFrames) && allListed(kProbeFrames) && allListed(kPlanets120));
static_assert(allListed(kPlanets220) && allListed(kBadges) && allListed(kKoreanBadges));
static_assert(allListed(kExplosionFrames[0]) && allListed(kExplosionFrames[1]) &&
              allListed(kExplosionFrames[2]));

} // namespace detail

} // namespace resources
