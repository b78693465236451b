#pragma once
// The game's shared identifiers. Every value is fixed: stage scripts, tables and the settings store
// use the numbers, so an enumerator must never be renumbered.

/// Index of a stage's spawn list; the planet number shown to the player is the value + 1.
enum _planetid : int {
    PLANET_1 = 0,
    PLANET_2 = 1,
    PLANET_3 = 2,
    PLANET_4 = 3,
    PLANET_5 = 4,
    PLANET_6 = 5,
    PLANET_7 = 6,
    PLANET_8 = 7,
    PLANET_9 = 8,
    PLANET_10 = 9,
    PLANET_11 = 10,
    PLANET_12 = 11,
    PLANET_13 = 12,
    PLANET_14 = 13,
    PLANET_15 = 14,
    PLANET_16 = 15,
    PLANET_INFINITY = 16,
    // 17 is not used.
    PLANET_NONE = 18,
};

/// What a stage-script entry does when it comes due.
enum _spawntype : int {
    SPAWN_MANUAL = 0,
    SPAWN_ENEMY = 1,
    SPAWN_ITEM = 2,
    SPAWN_TEXT = 3,
};

/// Scripted events run by SPAWN_MANUAL entries; any other value does nothing.
enum _manualcallbackid : int {
    CALLBACK_WAVE_END = 0,
    CALLBACK_TUTORIAL_MOVE = 1,
    CALLBACK_TUTORIAL_LIFE = 2,
    CALLBACK_TUTORIAL_SPECIAL = 3,
    CALLBACK_CAPTION_WEAPON_ITEM = 4,
    CALLBACK_CAPTION_HOVER = 5,
    CALLBACK_CAPTION_GENERAL = 6,
    CALLBACK_CAPTION_PASS_THROUGH = 7,
    CALLBACK_CAPTION_EXPLOSION = 8,
    CALLBACK_CAPTION_RAINBOW = 9,
    CALLBACK_CAPTION_DONT_SHOOT = 10,
    CALLBACK_MUSIC_GAME = 11,
    CALLBACK_MUSIC_GAME2 = 12,
    CALLBACK_MUSIC_BOSS = 13,
    CALLBACK_TUTORIAL_WARP_REMINDER = 14,
    CALLBACK_ORB_ROW_14 = 15,
    CALLBACK_ORB_ROW_11 = 16,
    CALLBACK_WARNING_FLASH = 17,
};

/// Movement paths of spawned objects.
enum _moveid : int {
    MOVE_NONE = 0,
    MOVE_DOWN_7S = 1,
    MOVE_DOWN_5S = 2,
    MOVE_DOWN_2S = 3,
    MOVE_DOWN_9S = 4,
    MOVE_DOWN_30S = 5,
    MOVE_DOWN_15S = 6,
    MOVE_DOWN_10_14S = 7,
    MOVE_DOWN_6_8S = 8,
    MOVE_DOWN_RUSH = 9,
    MOVE_UP_26S = 10,
    MOVE_HOLD = 11,
    MOVE_DOWN_ITEM = 12,
    MOVE_ACROSS = 13,
    MOVE_DOWN_8_11S = 14,
    MOVE_RISE_HOLD_SINK = 15,
};

/// Spawn positions; any other value means the top centre.
enum _spawnid : int {
    POS_ITEM_SLOT = 0,
    POS_TOP_RANDOM = 1,
    POS_TOP_CENTER = 2,
    POS_TOP_LEFT_EDGE = 3,
    POS_TOP_RIGHT_EDGE = 4,
    POS_TOP_SIXTH_1 = 5,
    POS_TOP_SIXTH_5 = 6,
    POS_TOP_THIRD_1 = 7,
    POS_TOP_THIRD_2 = 8,
    POS_TOP_LEFT_RANDOM = 9,
    POS_TOP_RIGHT_RANDOM = 10,
    POS_SIDE_RANDOM = 11,
    POS_SCREEN_CENTER = 12,
    POS_BELOW_RANDOM = 13,
};

/// What an item entry may drop; any other value yields no item.
enum _itemgroup : int {
    ITEMGROUP_ANY_WEAPON = 0,
    ITEMGROUP_COIN = 1,
    ITEMGROUP_GREEN = 2,
    ITEMGROUP_RED = 3,
    ITEMGROUP_WHITE = 4,
    ITEMGROUP_BLUE = 5,
};

/// Enemy kinds, boss parts included.
enum _enemyid : int {
    ENEMY_ROCK = 0,
    ENEMY_POPCORN = 1,
    ENEMY_KAMI = 2,
    ENEMY_TRI = 3,
    ENEMY_DISK = 4,
    ENEMY_YELLOW = 5,
    ENEMY_BOSS1 = 6,
    ENEMY_BOSS1_LEFT = 7,
    ENEMY_BOSS1_RIGHT = 8,
    ENEMY_BOSS2 = 9,
    ENEMY_BOSS2_LASER = 10,
    ENEMY_BOSS2_GUN_LEFT = 11,
    ENEMY_BOSS2_GUN_RIGHT = 12,
    ENEMY_HOVER = 13,
    ENEMY_VERTICAL = 14,
    ENEMY_BACK = 15,
    ENEMY_ORB = 16,
    ENEMY_SPHEREPROBE = 17,
};

/// Bullet kinds. The laser kinds are 8-18 and 20; the enemy kinds are 19 and 20.
enum _bullettype : int {
    BULLET_PLASMA = 0,
    BULLET_PROTON = 1,
    BULLET_RED = 2,
    BULLET_BOMB_SMALL = 3,
    BULLET_BOMB_LARGE = 4,
    BULLET_YELLOW = 5,
    BULLET_GREEN = 6,
    BULLET_EMP_WAVE = 7,
    BULLET_HOVER_LASER = 8,
    BULLET_LASER_GREEN = 9,
    BULLET_LASER_GREEN_HEAVY = 10,
    BULLET_LASER_BLUE = 11,
    BULLET_LASER_RED = 12,
    BULLET_LASER_YELLOW = 13,
    BULLET_LASER_ORANGE = 14,
    BULLET_LASER_INDIGO = 15,
    BULLET_LASER_VIOLET = 16,
    BULLET_LASER_WHITE = 17,
    BULLET_LIGHTNING = 18,
    BULLET_ENEMY = 19,
    BULLET_ENEMY_LASER = 20,
};

/// Pick-up items.
enum _itemtype : int {
    ITEM_GREEN = 0,
    ITEM_BLUE = 1,
    ITEM_RED = 2,
    ITEM_WHITE = 3,
    ITEM_COIN = 4,
};

/// The ship's gun colours; each maps onto the item of the same value.
enum _normalfiretype : int {
    FIRE_GREEN = 0,
    FIRE_BLUE = 1,
    FIRE_RED = 2,
    FIRE_WHITE = 3,
};

/// The five ships.
enum _playershiptype : int {
    SHIP_K123 = 0,
    SHIP_LLE = 1,
    SHIP_M270 = 2,
    SHIP_BUMMY = 3,
    SHIP_ASG = 4,
};

/// Which way the ship banks.
enum _turndirection : int {
    TURN_LEFT = 0,
    TURN_RIGHT = 1,
};

/// The drones.
enum _buddytype : int {
    BUDDY_RED = 0,
    BUDDY_BLUE = 1,
    BUDDY_GREEN = 2,
    BUDDY_YELLOW = 3,
    BUDDY_PINK = 4,
};

/// Pre-game bonuses: the coin slot holds 0-5 or 12, the video slot 6-12.
enum _bonustype : int {
    BONUS_BUDDY_RED = 0,
    BONUS_BUDDY_BLUE = 1,
    BONUS_BUDDY_GREEN = 2,
    BONUS_BUDDY_YELLOW = 3,
    BONUS_BUDDY_PINK = 4,
    BONUS_LIFE = 5,
    BONUS_AD_BUDDY_RED = 6,
    BONUS_AD_BUDDY_BLUE = 7,
    BONUS_AD_BUDDY_GREEN = 8,
    BONUS_AD_BUDDY_YELLOW = 9,
    BONUS_AD_BUDDY_PINK = 10,
    BONUS_AD_LIFE = 11,
    BONUS_NONE = 12,
};

/// The ten badges.
enum _achievements : int {
    BADGE_BEGINNER = 0,
    BADGE_KILL_COUNT = 1,
    BADGE_WARP_MASTER = 2,
    BADGE_CLEAR_ALL_PLANET = 3,
    BADGE_SNS = 4,
    BADGE_I_AM_RICH = 5,
    BADGE_CLEAR_WITH_NO_BULLET = 6,
    BADGE_DEATH = 7,
    BADGE_RUN_IT = 8,
    BADGE_ENDLESS_TIME = 9,
};

/// Node tags of the menu's page titles (104 is not used).
enum _menutag : int {
    MENU_TAG_PLANET_TITLE = 100,
    MENU_TAG_SHIP_TITLE = 101,
    MENU_TAG_OPTION_TITLE = 102,
    MENU_TAG_LANG_TITLE = 103,
    MENU_TAG_ACHIEVEMENT_TITLE = 105,
};

/// Rows of the settings page.
enum _menuoption : int {
    OPTION_SOUND_EFFECT = 0,
    OPTION_BACKGROUND_MUSIC = 1,
    OPTION_HIGH_SENSITIVITY = 2,
    OPTION_SCREEN_SHAKE = 3,
    OPTION_LANGUAGE = 4,
    OPTION_AUTO_FIRE = 5,
};

/// The two languages; the value is what "DataLanguage" stores.
enum _langoption : int {
    LANG_ENGLISH = 0,
    LANG_KOREAN = 1,
};

/// Text identifiers, dense from 0 to 111; TextManager holds the texts.
enum _enumText : int {
    TEXT_CONQUEST_MODE = 0,
    TEXT_HARDCORE_MODE = 1,
    TEXT_OK = 2,
    TEXT_CHOOSE_SHIP = 3,
    TEXT_CHOOSE_PLANET = 4,
    TEXT_SOUND_EFFECT = 5,
    TEXT_BACKGROUND_MUSIC = 6,
    TEXT_HIGH_SENSITIVITY = 7,
    TEXT_SCREEN_SHAKE = 8,
    TEXT_LANGUAGE = 9,
    TEXT_AUTO_FIRE = 10,
    TEXT_ENGLISH = 11,
    TEXT_KOREAN = 12,
    TEXT_SETTINGS = 13,
    TEXT_RANK = 14,
    TEXT_ACHIEVEMENTS = 15,
    TEXT_SETTINGS_LABEL = 16,
    TEXT_START = 17,
    TEXT_LIGHTNING_LASER = 18,
    TEXT_FINAL_FLASH = 19,
    TEXT_STEEL_RAIN = 20,
    TEXT_GHOST_SHIP = 21,
    TEXT_EMP = 22,
    TEXT_TUTORIAL_MOVE = 23,
    TEXT_TUTORIAL_LIFE = 24,
    TEXT_TUTORIAL_SPECIAL = 25,
    TEXT_TUTORIAL_WEAPON_ITEM = 26,
    TEXT_TUTORIAL_WARP_REMINDER = 27,
    TEXT_HOVER_TYPE = 28,
    TEXT_GENERAL_TYPE = 29,
    TEXT_PASS_THROUGH_TYPE = 30,
    TEXT_EXPLOSION_TYPE = 31,
    TEXT_RAINBOW_LASER = 32,
    TEXT_DONT_SHOOT = 33,
    TEXT_BADGE_DEATH_TITLE = 34,
    TEXT_BADGE_SNS_TITLE = 35,
    TEXT_BADGE_RICH_TITLE = 36,
    TEXT_BADGE_KILL_TITLE = 37,
    TEXT_BADGE_CONQUEROR_TITLE = 38,
    TEXT_BADGE_PEACE_TITLE = 39,
    TEXT_BADGE_BEGINNER_TITLE = 40,
    TEXT_BADGE_WARP_TITLE = 41,
    TEXT_BADGE_RUN_TITLE = 42,
    TEXT_BADGE_ENDLESS_TITLE = 43,
    TEXT_BADGE_DEATH_STAT = 44,
    TEXT_BADGE_SNS_STAT = 45,
    TEXT_BADGE_RICH_STAT = 46,
    TEXT_BADGE_KILL_STAT = 47,
    TEXT_BADGE_CONQUEROR_STAT = 48,
    TEXT_BADGE_PEACE_STAT = 49,
    TEXT_BADGE_BEGINNER_STAT = 50,
    TEXT_BADGE_WARP_STAT = 51,
    TEXT_BADGE_RUN_STAT = 52,
    TEXT_BADGE_ENDLESS_STAT = 53,
    TEXT_TIP_HEADER = 54,
    // The n-th tip has the value 54 + n.
    TEXT_TIP_1 = 55,
    TEXT_TIP_2 = 56,
    TEXT_TIP_3 = 57,
    TEXT_TIP_4 = 58,
    TEXT_TIP_5 = 59,
    TEXT_TIP_6 = 60,
    TEXT_TIP_7 = 61,
    TEXT_TIP_8 = 62,
    TEXT_TIP_9 = 63,
    TEXT_TIP_10 = 64,
    TEXT_TIP_11 = 65,
    TEXT_TIP_12 = 66,
    TEXT_TIP_13 = 67,
    TEXT_TIP_14 = 68,
    TEXT_TIP_15 = 69,
    TEXT_TIP_16 = 70,
    TEXT_TIP_17 = 71,
    TEXT_TIP_18 = 72,
    TEXT_TIP_19 = 73,
    TEXT_TIP_20 = 74,
    TEXT_TIP_21 = 75,
    TEXT_TIP_22 = 76,
    TEXT_TIP_23 = 77,
    TEXT_TIP_24 = 78,
    TEXT_TIP_25 = 79,
    TEXT_TIP_26 = 80,
    TEXT_TIP_27 = 81,
    TEXT_TIP_28 = 82,
    TEXT_TIP_29 = 83,
    TEXT_TIP_30 = 84,
    TEXT_TIP_31 = 85,
    TEXT_TIP_32 = 86,
    TEXT_TIP_33 = 87,
    TEXT_TIP_34 = 88,
    TEXT_TIP_35 = 89,
    TEXT_TIP_36 = 90,
    TEXT_TIP_37 = 91,
    TEXT_TIP_38 = 92,
    TEXT_TIP_39 = 93,
    TEXT_TIP_40 = 94,
    TEXT_CONQUERED = 95,
    TEXT_COIN_ACQUIRED = 96,
    TEXT_MENU = 97,
    TEXT_SELECT_PLANET = 98,
    TEXT_FAILED = 99,
    TEXT_PLANET = 100,
    TEXT_TRY_AGAIN = 101,
    TEXT_INFINITY_MODE = 102,
    TEXT_SCORE = 103,
    TEXT_RATE_REQUEST = 104,
    TEXT_RATE_IT = 105,
    TEXT_NOPE = 106,
    TEXT_WAVE = 107,
    TEXT_LAST_WAVE = 108,
    TEXT_READY = 109,
    TEXT_WAVE_ONE_OF_FIVE = 110,
    TEXT_GO = 111,
};

/// Number of text identifiers.
inline constexpr int kTextCount = 112;

/// The battle scene's state; only GAME_STATE_RUNNING runs the per-frame battle work.
enum _gamestate : int {
    GAME_STATE_NONE = 0,
    GAME_STATE_RUNNING = 1,
    GAME_STATE_STAGE_CLEARING = 2,
    GAME_STATE_STAGE_CLEAR = 3,
    GAME_STATE_GAME_OVERING = 4,
    GAME_STATE_GAME_OVER = 5,
};

/// Physics category bits; every body carries exactly one.
enum _physicscategory : int {
    CATEGORY_PLAYER = 1,
    CATEGORY_PLAYER_BULLET = 2,
    CATEGORY_ENEMY = 4,
    CATEGORY_ENEMY_BULLET = 8,
    CATEGORY_EMP_WAVE = 16,
    CATEGORY_ORB = 32,
};

/// Contact-test masks: a contact is reported only when each body's category is in the other's mask.
enum _physicscontactmask : int {
    CONTACT_MASK_PLAYER = CATEGORY_ENEMY | CATEGORY_ENEMY_BULLET | CATEGORY_ORB,         // 44
    CONTACT_MASK_PLAYER_BULLET = CATEGORY_ENEMY | CATEGORY_ORB,                          // 36
    CONTACT_MASK_PLAYER_LASER = CATEGORY_ENEMY,                                          // 4
    CONTACT_MASK_ENEMY = CATEGORY_PLAYER | CATEGORY_PLAYER_BULLET,                       // 3
    CONTACT_MASK_ENEMY_BULLET = CATEGORY_PLAYER | CATEGORY_EMP_WAVE | CATEGORY_ORB,      // 49
    CONTACT_MASK_ENEMY_LASER = CATEGORY_PLAYER | CATEGORY_EMP_WAVE,                      // 17
    CONTACT_MASK_EMP_WAVE = CATEGORY_ENEMY_BULLET,                                       // 8
    CONTACT_MASK_ORB = CATEGORY_PLAYER | CATEGORY_PLAYER_BULLET | CATEGORY_ENEMY_BULLET, // 11
};
