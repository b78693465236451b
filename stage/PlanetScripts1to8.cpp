// The scripts of planets 1 to 8. Times are seconds from the start of each entry's wave; one line per entry
// or run of identical entries, in script order.

#include "common/ZelkUtil.h"
#include "stage/StageManager.h"
#include "stage/StageScript.h"

namespace {

// Takes one number between a and b from the ZelkUtil singleton. It is called while a script is
// being built, so a stream that uses it keeps one interval for its whole window.
float draw(float a, float b) {
    return ZelkUtil::getInstance().randomFloat(a, b);
}

} // namespace

// Fills the list of PLANET_1 through s. A stream spawns window / interval times, cut to a whole
// number, starting at its from time: from 20, window 2 and interval 0.5 give four spawns, at 20,
// 20.5, 21 and 21.5.
void StageManager::initPlanet1() {
    StageScript s = StageScript::fresh(list(PLANET_1));
    // Wave 1: the three hints, the weapon item, the count-in, then a first rock field.
    s.manual(CALLBACK_TUTORIAL_MOVE, 1);
    s.manual(CALLBACK_TUTORIAL_LIFE, 5);
    s.manual(CALLBACK_TUTORIAL_SPECIAL, 9);
    // Shares second 13 with the item below, so the two times have to move together.
    s.manual(CALLBACK_CAPTION_WEAPON_ITEM, 13);
    // Window 1 with interval 1 gives 1 / 1 = 1 spawn, a single item.
    s.item({.group = ITEMGROUP_GREEN, .at = POS_TOP_CENTER, .path = MOVE_DOWN_ITEM},
           {.from = 13, .window = 1, .interval = 1});
    s.title(TEXT_READY, 17);
    s.title(TEXT_WAVE_ONE_OF_FIVE, 18);
    s.title(TEXT_GO, 19);
    s.manual(CALLBACK_MUSIC_GAME, 20);
    s.manual(CALLBACK_CAPTION_GENERAL, 20.5);
    s.item({.group = ITEMGROUP_GREEN, .at = POS_TOP_CENTER, .path = MOVE_DOWN_ITEM},
           {.from = 20, .window = 2, .interval = 0.5});
    // Six entries 0.3 s apart, each with 18 / 6 = 3 spawns, make bursts of six rocks at one
    // position: 24 to 25.5, 30 to 31.5 and 36 to 37.5.
    for (float from : {24.0f, 24.3f, 24.6f, 24.9f, 25.2f, 25.5f})
        s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_SIXTH_5, .path = MOVE_DOWN_10_14S},
                {.from = from, .window = 18, .interval = 6});
    // Starts 3 s after the loop above, half its interval, so the bursts change sides: 24, 27, 30,
    // 33, 36, 39.
    for (float from : {27.0f, 27.3f, 27.6f, 27.9f, 28.2f, 28.5f})
        s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_SIXTH_1, .path = MOVE_DOWN_10_14S},
                {.from = from, .window = 18, .interval = 6});
    for (float from : {26.0f, 26.3f, 26.6f, 26.9f, 26.2f, 26.5f})
        s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_THIRD_2, .path = MOVE_DOWN_10_14S},
                {.from = from, .window = 1, .interval = 1});
    for (float from : {35.0f, 35.3f, 35.6f, 35.9f, 36.2f, 36.5f})
        s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_THIRD_1, .path = MOVE_DOWN_10_14S},
                {.from = from, .window = 1, .interval = 1});
    // One burst from 37 to 38.5, over before the side burst that starts at 39.
    for (float from : {37.0f, 37.3f, 37.6f, 37.9f, 38.2f, 38.5f})
        s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_CENTER, .path = MOVE_DOWN_10_14S},
                {.from = from, .window = 1, .interval = 1});
    // The last rock is the third spawn of the 28.5 entry, at 28.5 + 12 = 40.5, so the wave ends
    // 2.5 s after it. Times below count from zero again: a longer stream here needs a later
    // marker, but no change to later waves.
    s.marker(43);
    // Wave 2: blue items, edge turrets and tris.
    s.title(TEXT_WAVE, " 2/5", 0.5);
    s.manual(CALLBACK_CAPTION_HOVER, 0.5);
    s.item({.group = ITEMGROUP_BLUE, .at = POS_TOP_CENTER, .path = MOVE_DOWN_ITEM},
           {.from = 0, .window = 2, .interval = 0.5});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 4, .window = 18, .interval = 2});
    // 19 / 0.5 = 38 tris, the last at 4 + 37 * 0.5 = 22.5, half a second before the marker.
    s.enemy({.kind = ENEMY_TRI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_8_11S},
            {.from = 4, .window = 19, .interval = 0.5});
    s.marker(23);
    // Wave 3: red items and three popcorn streams.
    s.title(TEXT_WAVE, " 3/5", 0.5);
    s.manual(CALLBACK_CAPTION_PASS_THROUGH, 0.5);
    s.item({.group = ITEMGROUP_RED, .at = POS_TOP_CENTER, .path = MOVE_DOWN_ITEM},
           {.from = 0, .window = 2, .interval = 0.5});
    // The three identical entries fall due together, so three popcorns come every 0.25 s: 3 * 72 =
    // 216.
    s.enemies(3, {.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 5.5, .window = 18, .interval = 0.25});
    s.marker(23);
    // Wave 4: white items and two slow rock streams.
    s.title(TEXT_WAVE, " 4/5", 0.5);
    s.manual(CALLBACK_CAPTION_EXPLOSION, 0.5);
    s.item({.group = ITEMGROUP_WHITE, .at = POS_TOP_CENTER, .path = MOVE_DOWN_ITEM},
           {.from = 0, .window = 2, .interval = 0.5});
    // Two entries of 17 / 0.2 = 85 spawns give 170 rocks, the last pair at 5 + 84 * 0.2 = 21.8,
    // just ahead of the marker.
    s.enemies(2, {.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_15S},
              {.from = 5, .window = 17, .interval = 0.2});
    s.marker(22);
    // Wave 5: one item of each colour, a dense rock stream and tris.
    s.title(TEXT_LAST_WAVE, 0.5);
    s.manual(CALLBACK_CAPTION_RAINBOW, 0.5);
    // Four single items 0.5 s apart; their from times alone set the order of the colours.
    s.item({.group = ITEMGROUP_WHITE, .at = POS_TOP_CENTER, .path = MOVE_DOWN_ITEM},
           {.from = 0, .window = 1, .interval = 1});
    s.item({.group = ITEMGROUP_BLUE, .at = POS_TOP_CENTER, .path = MOVE_DOWN_ITEM},
           {.from = 0.5, .window = 1, .interval = 1});
    s.item({.group = ITEMGROUP_GREEN, .at = POS_TOP_CENTER, .path = MOVE_DOWN_ITEM},
           {.from = 1, .window = 1, .interval = 1});
    s.item({.group = ITEMGROUP_RED, .at = POS_TOP_CENTER, .path = MOVE_DOWN_ITEM},
           {.from = 1.5, .window = 1, .interval = 1});
    // 15 / 0.12 = 125 rocks, more than 8 a second, the last at 5 + 124 * 0.12 = 19.88.
    s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_15S},
            {.from = 5, .window = 15, .interval = 0.12});
    s.enemy({.kind = ENEMY_TRI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_8_11S},
            {.from = 4, .window = 15.5, .interval = 0.5});
    s.marker(20);
}

// Weapon items come from endless streams here, and those stop when the next wave starts, so each
// of the five waves has to add its own.
void StageManager::initPlanet2() {
    StageScript s = StageScript::fresh(list(PLANET_2));
    // Wave 1: rocks.
    s.manual(CALLBACK_MUSIC_GAME2, 0.3);
    s.title(TEXT_WAVE, " 1/5", 0.5);
    // Two entries give a pair of items at 0, 5, 10 and 15 before the marker at 18. An endless
    // entry is scheduled over 18000 s, so its count is 18000 / 5 = 3600 and the next wave is what
    // ends it.
    s.itemsEndless(2, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                   {.from = 0, .every = 5});
    // The count is worked out in single precision, where 0.6 is stored slightly too large: 18 /
    // 0.6 comes out just under 30 and is cut to 29. The last rock is therefore at 28 * 0.6 = 16.8,
    // not 17.4.
    s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_10_14S},
            {.from = 0, .window = 18, .interval = 0.6});
    s.marker(18);
    // Wave 2: rocks and edge turrets, coins from here on.
    s.title(TEXT_WAVE, " 2/5", 0.2);
    s.item({.group = ITEMGROUP_COIN, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
           {.from = 1, .window = 18, .interval = 2});
    s.itemsEndless(2, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                   {.from = 0, .every = 5});
    s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_10_14S},
            {.from = 1, .window = 14, .interval = 0.6});
    // 18 / 6 = 3 turrets on each edge, the right edge 2 s behind the left: 1, 7, 13 against 3, 9,
    // 15.
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 1, .window = 18, .interval = 6});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 3, .window = 18, .interval = 6});
    s.marker(21);
    // Wave 3: popcorn swarms with a red stream.
    s.title(TEXT_WAVE, " 3/5", 0.2);
    s.item({.group = ITEMGROUP_COIN, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
           {.from = 1, .window = 14, .interval = 2});
    // This stream and the red one below stand where the other waves have two any-weapon streams,
    // so the pace stays at two items every 5 s.
    s.itemEndless({.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                  {.from = 0, .every = 5});
    s.itemEndless({.group = ITEMGROUP_RED, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                  {.from = 0, .every = 5});
    // 19 / 0.18 = 105.6 is cut to 105, so the two entries give 210 popcorns, the last pair at 1 +
    // 104 * 0.18 = 19.72.
    s.enemies(2, {.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 1, .window = 19, .interval = 0.18});
    s.marker(20);
    // Wave 4: tris and rocks.
    s.title(TEXT_WAVE, " 4/5", 0.2);
    s.item({.group = ITEMGROUP_COIN, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
           {.from = 1, .window = 14, .interval = 2});
    s.itemsEndless(2, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                   {.from = 0, .every = 5});
    s.enemy({.kind = ENEMY_TRI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_8_11S},
            {.from = 0.5, .window = 16, .interval = 1});
    // 15 / 0.8 = 18.75 is cut to 18. The last rock is at 1.5 + 17 * 0.8 = 15.1 and the last tri at
    // 15.5, both before the marker at 16.
    s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_10_14S},
            {.from = 1.5, .window = 15, .interval = 0.8});
    s.marker(16);
    // Wave 5: popcorns and four hovers.
    s.title(TEXT_LAST_WAVE, 0.2);
    s.item({.group = ITEMGROUP_COIN, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
           {.from = 0, .window = 20, .interval = 2});
    s.itemsEndless(2, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                   {.from = 0, .every = 5});
    // The three popcorn streams of this wave raise the rate in steps: 5 a second from 0.5, 7 from
    // 10.5 and 12 from 17.5. Their windows all close at 20.5, so a changed start needs a matching
    // window.
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 0.5, .window = 20, .interval = 0.2});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_15S},
            {.from = 0.5, .window = 20, .interval = 5});
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 10.5, .window = 10, .interval = 0.5});
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 17.5, .window = 3, .interval = 0.2});
    s.marker(20);
}

// The one marker is at 120, so the titles only label stretches of a single wave and all times
// count from its start. To move a stretch, shift each time in it, the title's too.
void StageManager::initPlanet3() {
    StageScript s = StageScript::fresh(list(PLANET_3));
    // Single wave of 120 s: orbs and orb rows, popcorns, disks and tris, hovers and fast rocks.
    s.manual(CALLBACK_MUSIC_GAME2, 0.3);
    s.item({.group = ITEMGROUP_COIN, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
           {.from = 20, .window = 100, .interval = 5});
    // Starts at 0 like the three single items below, so four items come together, then one every 8
    // s.
    s.itemEndless({.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                  {.from = 0, .every = 8});
    s.itemsOnce(3, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM}, {.from = 0});
    s.title(TEXT_WAVE, " 1/5", 1.5);
    s.enemies(2, {.kind = ENEMY_ORB, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_15S},
              {.from = 3, .window = 8, .interval = 2});
    s.manual(CALLBACK_TUTORIAL_WARP_REMINDER, 13);
    s.manual(CALLBACK_ORB_ROW_14, 13);
    s.manual(CALLBACK_ORB_ROW_14, 17);
    s.manual(CALLBACK_ORB_ROW_14, 22);
    // Fills the time between the orb rows at 22 and 27: 4.5 / 0.5 = 9 turrets on each edge, both
    // edges in step, from 22.5 to 26.5.
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_15S},
            {.from = 22.5, .window = 4.5, .interval = 0.5});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_15S},
            {.from = 22.5, .window = 4.5, .interval = 0.5});
    s.manual(CALLBACK_ORB_ROW_14, 27);
    s.title(TEXT_WAVE, " 2/5", 39);
    // 20 / 0.15 = 133.3 is cut to 133 pairs, the last at 41 + 132 * 0.15 = 60.8, ahead of the
    // title at 62.
    s.enemies(2, {.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 41, .window = 20, .interval = 0.15});
    s.title(TEXT_WAVE, " 3/5", 62);
    s.enemy({.kind = ENEMY_DISK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_10_14S},
            {.from = 63, .window = 15, .interval = 2.5});
    s.enemy({.kind = ENEMY_TRI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_8_11S},
            {.from = 63, .window = 15, .interval = 1.5});
    s.title(TEXT_WAVE, " 4/5", 80);
    // 12 / 3.5 = 3.4 is cut to 3, so pairs of hovers come at 82, 85.5 and 89.
    s.enemies(2, {.kind = ENEMY_HOVER, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_9S},
              {.from = 82, .window = 12, .interval = 3.5});
    s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_6_8S},
            {.from = 84, .window = 10.5, .interval = 0.5});
    s.title(TEXT_LAST_WAVE, 95);
    // The last stretch layers four streams that join at 97, 99, 100 and 105: 7 hovers, 15 tris, 13
    // rocks and 30 popcorns. The final spawn is a popcorn at 119.5, half a second before the
    // marker.
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_9S},
            {.from = 97, .window = 20, .interval = 2.6});
    s.enemy({.kind = ENEMY_TRI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_8_11S},
            {.from = 99, .window = 15, .interval = 1});
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 105, .window = 15, .interval = 0.5});
    s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_6_8S},
            {.from = 100, .window = 20, .interval = 1.5});
    s.marker(120);
}

// One wave with five titled stretches, as on planet 3, so the endless items from 30 on run until
// the wave is over.
void StageManager::initPlanet4() {
    StageScript s = StageScript::fresh(list(PLANET_4));
    // Single wave of 120 s: the probe and its warning, edge turrets, centre orbs, popcorn swarms.
    s.manual(CALLBACK_MUSIC_GAME2, 0.3);
    s.item({.group = ITEMGROUP_COIN, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
           {.from = 10, .window = 100, .interval = 4});
    s.title(TEXT_WAVE, " 1/5", 1.5);
    // Shares second 2 with the first probe, which comes alone; 12 / 4 = 3 more follow at 6, 10 and
    // 14.
    s.manual(CALLBACK_CAPTION_DONT_SHOOT, 2);
    s.enemyOnce({.kind = ENEMY_SPHEREPROBE, .at = POS_TOP_SIXTH_1, .path = MOVE_DOWN_15S}, {.from = 2});
    s.enemy({.kind = ENEMY_SPHEREPROBE, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_15S},
            {.from = 6, .window = 12, .interval = 4});
    s.itemOnce({.group = ITEMGROUP_GREEN, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM}, {.from = 5});
    s.itemOnce({.group = ITEMGROUP_RED, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM}, {.from = 13});
    s.title(TEXT_WAVE, " 2/5", 18);
    // One item of each colour at the same moment, 10 s before the endless stream takes over.
    s.itemOnce({.group = ITEMGROUP_GREEN, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM}, {.from = 20});
    s.itemOnce({.group = ITEMGROUP_WHITE, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM}, {.from = 20});
    s.itemOnce({.group = ITEMGROUP_BLUE, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM}, {.from = 20});
    s.itemOnce({.group = ITEMGROUP_RED, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM}, {.from = 20});
    // 35 / 3 = 11.7 is cut to 11 probes, from 18 to 48. The turrets below keep the same 3 s
    // interval from 25.5, so each pair comes 1.5 s after a probe: probe 27, turrets 28.5, probe
    // 30.
    s.enemy({.kind = ENEMY_SPHEREPROBE, .at = POS_TOP_CENTER, .path = MOVE_DOWN_15S},
            {.from = 18, .window = 35, .interval = 3});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_15S},
            {.from = 25.5, .window = 27, .interval = 3});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_15S},
            {.from = 25.5, .window = 27, .interval = 3});
    s.itemEndless({.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                  {.from = 30, .every = 7});
    s.title(TEXT_WAVE, " 3/5", 52);
    // 30 / 1.1 = 27.3 is cut to 27 orbs, the last at 52 + 26 * 1.1 = 80.6. They have 5 s to
    // themselves before the tris and hovers join at 57.
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_CENTER, .path = MOVE_DOWN_15S},
            {.from = 52, .window = 30, .interval = 1.1});
    s.enemy({.kind = ENEMY_TRI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_8_11S},
            {.from = 57, .window = 25, .interval = 1.7});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 57, .window = 25, .interval = 3});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 57, .window = 25, .interval = 3});
    s.title(TEXT_WAVE, " 4/5", 84);
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_CENTER, .path = MOVE_DOWN_15S},
            {.from = 84, .window = 23, .interval = 1});
    // Four swarms change halves at 86, 92, 98 and 104. Each window is 5 s and the starts are 6 s
    // apart, which leaves a pause of about a second. The first two have 2 * 33 = 66 popcorns, the
    // last two, at interval 0.12, 2 * 41 = 82.
    s.enemies(2, {.kind = ENEMY_POPCORN, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 86, .window = 5, .interval = 0.15});
    s.enemies(2, {.kind = ENEMY_POPCORN, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 92, .window = 5, .interval = 0.15});
    s.enemies(2, {.kind = ENEMY_POPCORN, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 98, .window = 5, .interval = 0.12});
    s.enemies(2, {.kind = ENEMY_POPCORN, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 104, .window = 5, .interval = 0.12});
    s.title(TEXT_LAST_WAVE, 109);
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_CENTER, .path = MOVE_DOWN_15S},
            {.from = 109.5, .window = 11, .interval = 1});
    // The three streams that start at 112 have windows reaching past the marker at 120; this one
    // is timed to 112 + 69 * 0.2 = 125.8.
    s.enemies(2, {.kind = ENEMY_POPCORN, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 112, .window = 14, .interval = 0.2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_15S},
            {.from = 112, .window = 11, .interval = 1});
    s.enemy({.kind = ENEMY_DISK, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_10_14S},
            {.from = 112, .window = 13, .interval = 1.8});
    s.marker(120);
}

// One wave again. The titles at 25, 50, 75 and 98 share their second with a new stream, so move a
// title and its streams together.
void StageManager::initPlanet5() {
    StageScript s = StageScript::fresh(list(PLANET_5));
    // Single wave of 118 s: popcorn swarms with tris, rushing rocks and yellows.
    s.manual(CALLBACK_MUSIC_GAME, 0);
    s.title(TEXT_WAVE, " 1/5", 1.5);
    s.itemsOnce(5, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM}, {.from = 1});
    // Two entries of 20 / 0.1 = 200 spawns make 20 popcorns a second, the last pair at 24.9, just
    // before the next title.
    s.enemies(2, {.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 5, .window = 20, .interval = 0.1});
    s.itemsEndless(2, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                   {.from = 8, .every = 7});
    s.title(TEXT_WAVE, " 2/5", 25);
    // Both halves use the same times, so tris come in pairs, one on each side: 25 / 1.5 = 16.7 is
    // cut to 16 pairs, the last at 47.5.
    s.enemy({.kind = ENEMY_TRI, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_8_11S},
            {.from = 25, .window = 25, .interval = 1.5});
    s.enemy({.kind = ENEMY_TRI, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_8_11S},
            {.from = 25, .window = 25, .interval = 1.5});
    s.enemies(2, {.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 30, .window = 20, .interval = 1.2});
    // Gives 24 popcorns, not 25: 15 divided by the single-precision 0.6 falls just under 25 and is
    // cut. The last is at 35 + 23 * 0.6 = 48.8.
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 35, .window = 15, .interval = 0.6});
    s.title(TEXT_WAVE, " 3/5", 50);
    // A third entry lifts the rate from 20 to 30 popcorns a second, 3 * 250 = 750 by 74.9.
    s.enemies(3, {.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 50, .window = 25, .interval = 0.1});
    s.enemies(2, {.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 50, .window = 25, .interval = 1.2});
    s.title(TEXT_WAVE, " 4/5", 75);
    s.enemy({.kind = ENEMY_YELLOW, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_15S},
            {.from = 75, .window = 23, .interval = 4});
    s.enemies(3, {.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 77, .window = 21, .interval = 0.1});
    s.title(TEXT_LAST_WAVE, 98);
    // A lull of three thin streams: 10 popcorns from 98, 8 from 103 and 3 from 105. The last comes
    // at 103 + 7 * 0.6 = 107.2, and then no enemy is due until 110.
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 98, .window = 10, .interval = 1});
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 103, .window = 5, .interval = 0.6});
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 105, .window = 3, .interval = 0.8});
    s.enemies(3, {.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 110, .window = 8, .interval = 0.2});
    // 4 / 0.012 = 333 popcorns, about 83 a second on top of the 15 from the stream above, ending
    // just before the marker. At 60 frames a second more than one falls due per frame.
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 114, .window = 4, .interval = 0.012});
    s.marker(118);
}

// Each of the five waves ends with its own marker. Waves 4 and 5 draw intervals during the build,
// so their spawn counts can differ between builds.
void StageManager::initPlanet6() {
    StageScript s = StageScript::fresh(list(PLANET_6));
    // Wave 1: a probe barrage on 7 s paths with weapon items at the same pace.
    s.manual(CALLBACK_MUSIC_GAME, 0);
    s.title(TEXT_WAVE, " 1/5", 1.5);
    s.enemy({.kind = ENEMY_SPHEREPROBE, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_7S},
            {.from = 1, .window = 30, .interval = 1});
    s.enemy({.kind = ENEMY_SPHEREPROBE, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_7S},
            {.from = 1, .window = 30, .interval = 1});
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 14, .window = 12, .interval = 6});
    // 29 / 3 = 9.7 is cut to 9 groups of seven probes, from 2 to 26. The second set starts at 4
    // and the items at 3, so each 3 s cycle runs probes, items, probes: 2, 3, 4, then 5, 6, 7.
    s.enemies(7, {.kind = ENEMY_SPHEREPROBE, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_7S},
              {.from = 2, .window = 29, .interval = 3});
    s.enemies(7, {.kind = ENEMY_SPHEREPROBE, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_7S},
              {.from = 4, .window = 29, .interval = 3});
    s.items(4, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_7S},
            {.from = 3, .window = 29, .interval = 3});
    s.marker(32);
    // Wave 2: rushing orbs from both halves.
    s.title(TEXT_WAVE, " 2/5", 0.5);
    // Eight orbs come every 1.2 s, four in each half: 20 / 1.2 = 16.7 is cut to 16 groups, the
    // last at 1 + 15 * 1.2 = 19.
    s.enemies(4, {.kind = ENEMY_ORB, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 1, .window = 20, .interval = 1.2});
    s.enemies(4, {.kind = ENEMY_ORB, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 1, .window = 20, .interval = 1.2});
    s.marker(20);
    // Wave 3: two streams of yellows.
    s.title(TEXT_WAVE, " 3/5", 0.5);
    s.enemies(2, {.kind = ENEMY_YELLOW, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_15S},
              {.from = 1, .window = 25, .interval = 1.9});
    s.marker(26);
    // Wave 4: orbs at intervals drawn now, and a shower of coins.
    s.title(TEXT_WAVE, " 4/5", 0.5);
    // Each half draws its own interval, so the two streams need not keep step. Over 10 s an
    // interval of 0.3 gives 33 orbs and 0.55 gives 18.
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_2S},
            {.from = 1, .window = 10, .interval = draw(0.3, 0.55)});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_2S},
            {.from = 1, .window = 10, .interval = draw(0.3, 0.55)});
    s.items(2, {.group = ITEMGROUP_COIN, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_2S},
            {.from = 1, .window = 10, .interval = 0.2});
    s.marker(10);
    // Wave 5: orb columns, then probes at intervals drawn now.
    s.title(TEXT_LAST_WAVE, 0.5);
    // A 1 s window at interval 0.1 puts ten orbs one behind another at each position: three
    // columns, 30 orbs in 0.9 s.
    for (_spawnid at : {POS_TOP_LEFT_EDGE, POS_TOP_SIXTH_1, POS_TOP_THIRD_1})
        s.enemy({.kind = ENEMY_ORB, .at = at, .path = MOVE_DOWN_RUSH},
                {.from = 2, .window = 1, .interval = 0.1});
    // The mirror image of the first volley, 2 s later.
    for (_spawnid at : {POS_TOP_RIGHT_EDGE, POS_TOP_SIXTH_5, POS_TOP_THIRD_2})
        s.enemy({.kind = ENEMY_ORB, .at = at, .path = MOVE_DOWN_RUSH},
                {.from = 4, .window = 1, .interval = 0.1});
    // Four columns at once; the centre and the two sixth positions stay open.
    for (_spawnid at : {POS_TOP_LEFT_EDGE, POS_TOP_THIRD_1, POS_TOP_RIGHT_EDGE, POS_TOP_THIRD_2})
        s.enemy({.kind = ENEMY_ORB, .at = at, .path = MOVE_DOWN_RUSH},
                {.from = 6, .window = 1, .interval = 0.1});
    // Fills six of the seven fixed top positions this script uses and leaves POS_TOP_THIRD_2 open.
    // The list sets where the gap is, so adding that position would close the row.
    for (_spawnid at : {POS_TOP_LEFT_EDGE, POS_TOP_SIXTH_1, POS_TOP_THIRD_1, POS_TOP_CENTER,
                        POS_TOP_RIGHT_EDGE, POS_TOP_SIXTH_5})
        s.enemy({.kind = ENEMY_ORB, .at = at, .path = MOVE_DOWN_RUSH},
                {.from = 8, .window = 1, .interval = 0.1});
    // The gap moves to POS_TOP_CENTER, and this volley follows after 1.5 s where the earlier ones
    // were 2 s apart.
    for (_spawnid at : {POS_TOP_LEFT_EDGE, POS_TOP_SIXTH_1, POS_TOP_THIRD_1, POS_TOP_RIGHT_EDGE,
                        POS_TOP_SIXTH_5, POS_TOP_THIRD_2})
        s.enemy({.kind = ENEMY_ORB, .at = at, .path = MOVE_DOWN_RUSH},
                {.from = 9.5, .window = 1, .interval = 0.1});
    // The halves draw from different ranges: over 7 s the left gets 23 to 38 probes, the right 21
    // to 28.
    s.enemy({.kind = ENEMY_SPHEREPROBE, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 11, .window = 7, .interval = draw(0.18, 0.3)});
    s.enemy({.kind = ENEMY_SPHEREPROBE, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 11, .window = 7, .interval = draw(0.25, 0.32)});
    s.marker(18);
}

void StageManager::initPlanet7() {
    StageScript s = StageScript::fresh(list(PLANET_7));
    // Single wave of 110 s: slow yellows and disks, edge-turret walls, a centre orb column, the finale.
    s.manual(CALLBACK_MUSIC_GAME2, 0.2);
    // The two endless streams below also start at 0, so the stage opens with three green items and
    // one any-weapon item, then brings one of each every 13 s.
    s.itemsOnce(2, {.group = ITEMGROUP_GREEN, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM}, {.from = 0});
    s.itemEndless({.group = ITEMGROUP_GREEN, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                  {.from = 0, .every = 13});
    s.itemEndless({.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                  {.from = 0, .every = 13});
    s.title(TEXT_WAVE, " 1/4", 1.5);
    // 24 / 2.8 = 8.6 is cut to 8 groups of five, the last at 3 + 7 * 2.8 = 22.6.
    s.enemies(5, {.kind = ENEMY_YELLOW, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_30S},
              {.from = 3, .window = 24, .interval = 2.8});
    s.title(TEXT_WAVE, " 2/4", 26);
    // 24 / 2.2 = 10.9 is cut to 10 groups of ten, 100 disks, the last at 45.8.
    s.enemies(10, {.kind = ENEMY_DISK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_30S},
              {.from = 26, .window = 24, .interval = 2.2});
    s.title(TEXT_WAVE, " 3/4", 50);
    // The right edge starts 0.25 s later, half the interval, so the turrets alternate sides: 51,
    // 51.25, 51.5, 51.75.
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_15S},
            {.from = 51, .window = 28, .interval = 0.5});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_15S},
            {.from = 51.25, .window = 28, .interval = 0.5});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_CENTER, .path = MOVE_DOWN_15S},
            {.from = 51, .window = 28, .interval = 3});
    s.title(TEXT_LAST_WAVE, 83);
    // The same column as before at a tenth of the interval, 0.3 against 3: 86 orbs, the last at 83
    // + 85 * 0.3 = 108.5.
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_CENTER, .path = MOVE_DOWN_15S},
            {.from = 83, .window = 26, .interval = 0.3});
    // This stream and the popcorns below are timed past the marker at 110: 60 hovers up to 114.5
    // and 3 * 270 popcorns up to 115.9.
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_15S},
            {.from = 85, .window = 30, .interval = 0.5});
    s.enemies(3, {.kind = ENEMY_POPCORN, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 89, .window = 27, .interval = 0.1});
    s.marker(110);
}

void StageManager::initPlanet8() {
    StageScript s = StageScript::fresh(list(PLANET_8));
    // Single wave: the first boss fight, two bosses standing at the top centre.
    s.manual(CALLBACK_MUSIC_BOSS, 0);
    // 1 / 0.1 = 10 items within the first second, ahead of the boss at 3; the endless pairs follow
    // from 5.
    s.item({.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
           {.from = 0, .window = 1, .interval = 0.1});
    s.itemsEndless(2, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                   {.from = 5, .every = 5});
    // Both bosses use the same position and MOVE_NONE. The second is due 7 s later by its own
    // time; nothing in its entry refers to the first.
    s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_CENTER, .path = MOVE_NONE}, {.from = 3});
    s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_CENTER, .path = MOVE_NONE}, {.from = 10});
    s.marker(10);
}
