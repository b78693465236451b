// The scripts of planets 1 to 8. Times are seconds from the start of each entry's wave; one line per entry
// or run of identical entries, in script order.

#include "common/ZelkUtil.h"
#include "stage/StageManager.h"
#include "stage/StageScript.h"

namespace {

// Each call draws anew, so two streams built with the same bounds can get different intervals. The
// value is drawn while the script is built and then stays fixed for that stream.
float draw(float a, float b) {
    return ZelkUtil::getInstance().randomFloat(a, b);
}

} // namespace

// Adds five waves in order. Each marker closes a wave and the times after it count from 0 again,
// so moving an entry across a marker changes when it happens. A stream call ends with first spawn,
// window and interval; window divided by interval, truncated, is its number of spawns.
void StageManager::initPlanet1() {
    StageScript s = StageScript::fresh(list(PLANET_1));
    // Wave 1: the three hints, the weapon item, the count-in, then a first rock field.
    s.manual(CALLBACK_TUTORIAL_MOVE, 1);
    s.manual(CALLBACK_TUTORIAL_LIFE, 5);
    s.manual(CALLBACK_TUTORIAL_SPECIAL, 9);
    s.manual(CALLBACK_CAPTION_WEAPON_ITEM, 13);
    // Due together with the caption at 13, so that the item appears while the hint about it is
    // given. A window equal to the interval makes a single spawn.
    s.item(ITEMGROUP_GREEN, POS_TOP_CENTER, MOVE_DOWN_ITEM, 13, 1, 1);
    s.title(TEXT_READY, 17);
    s.title(TEXT_WAVE_ONE_OF_FIVE, 18);
    s.title(TEXT_GO, 19);
    // The game music starts one second after the last count-in title, and the next items fall at
    // the same moment.
    s.manual(CALLBACK_MUSIC_GAME, 20);
    s.manual(CALLBACK_CAPTION_GENERAL, 20.5);
    s.item(ITEMGROUP_GREEN, POS_TOP_CENTER, MOVE_DOWN_ITEM, 20, 2, 0.5);
    // Each entry spawns 18 / 6 = 3 rocks, so the six starts form a group of six rocks 0.3 s apart
    // that returns at 24, 30 and 36.
    for (float from : {24.0f, 24.3f, 24.6f, 24.9f, 25.2f, 25.5f})
        s.enemy(ENEMY_ROCK, POS_TOP_SIXTH_5, MOVE_DOWN_10_14S, from, 18, 6);
    // The same pattern on the other side, shifted by half of the 6 s interval: its groups start at
    // 27, 33 and 39, between those of the first lane.
    for (float from : {27.0f, 27.3f, 27.6f, 27.9f, 28.2f, 28.5f})
        s.enemy(ENEMY_ROCK, POS_TOP_SIXTH_1, MOVE_DOWN_10_14S, from, 18, 6);
    // Window 1 and interval 1 give one rock per entry, so this lane gets a single group of six.
    for (float from : {26.0f, 26.3f, 26.6f, 26.9f, 26.2f, 26.5f})
        s.enemy(ENEMY_ROCK, POS_TOP_THIRD_2, MOVE_DOWN_10_14S, from, 1, 1);
    for (float from : {35.0f, 35.3f, 35.6f, 35.9f, 36.2f, 36.5f})
        s.enemy(ENEMY_ROCK, POS_TOP_THIRD_1, MOVE_DOWN_10_14S, from, 1, 1);
    for (float from : {37.0f, 37.3f, 37.6f, 37.9f, 38.2f, 38.5f})
        s.enemy(ENEMY_ROCK, POS_TOP_CENTER, MOVE_DOWN_10_14S, from, 1, 1);
    // The last rock of the lanes above comes at 28.5 + 12 = 40.5, which leaves a short pause
    // before the wave ends.
    s.marker(43);
    // Wave 2: blue items, edge turrets and tris.
    s.title(TEXT_WAVE, " 2/5", 0.5);
    s.manual(CALLBACK_CAPTION_HOVER, 0.5);
    s.item(ITEMGROUP_BLUE, POS_TOP_CENTER, MOVE_DOWN_ITEM, 0, 2, 0.5);
    // 18 / 2 gives 9 turrets, the last at 20. Together with the tris, whose last of 38 comes at
    // 22.5, the wave is filled almost up to its marker at 23.
    s.enemy(ENEMY_VERTICAL, POS_TOP_LEFT_EDGE, MOVE_DOWN_9S, 4, 18, 2);
    s.enemy(ENEMY_TRI, POS_TOP_RANDOM, MOVE_DOWN_8_11S, 4, 19, 0.5);
    s.marker(23);
    // Wave 3: red items and three popcorn streams.
    s.title(TEXT_WAVE, " 3/5", 0.5);
    s.manual(CALLBACK_CAPTION_PASS_THROUGH, 0.5);
    s.item(ITEMGROUP_RED, POS_TOP_CENTER, MOVE_DOWN_ITEM, 0, 2, 0.5);
    // The leading count repeats the whole entry: three identical streams of 18 / 0.25 = 72 give
    // 216 popcorns, three at each step.
    s.enemies(3, ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 5.5, 18, 0.25);
    s.marker(23);
    // Wave 4: white items and two slow rock streams.
    s.title(TEXT_WAVE, " 4/5", 0.5);
    s.manual(CALLBACK_CAPTION_EXPLOSION, 0.5);
    s.item(ITEMGROUP_WHITE, POS_TOP_CENTER, MOVE_DOWN_ITEM, 0, 2, 0.5);
    // Two streams of 85 rocks each; the last pair comes at 5 + 84 x 0.2 = 21.8, just ahead of the
    // marker at 22.
    s.enemies(2, ENEMY_ROCK, POS_TOP_RANDOM, MOVE_DOWN_15S, 5, 17, 0.2);
    s.marker(22);
    // Wave 5: one item of each colour, a dense rock stream and tris.
    s.title(TEXT_LAST_WAVE, 0.5);
    s.manual(CALLBACK_CAPTION_RAINBOW, 0.5);
    // The four colours follow each other at half-second steps, one item each, and are all out by
    // 1.5, before the first enemies at 4.
    s.item(ITEMGROUP_WHITE, POS_TOP_CENTER, MOVE_DOWN_ITEM, 0, 1, 1);
    s.item(ITEMGROUP_BLUE, POS_TOP_CENTER, MOVE_DOWN_ITEM, 0.5, 1, 1);
    s.item(ITEMGROUP_GREEN, POS_TOP_CENTER, MOVE_DOWN_ITEM, 1, 1, 1);
    s.item(ITEMGROUP_RED, POS_TOP_CENTER, MOVE_DOWN_ITEM, 1.5, 1, 1);
    // 15 / 0.12 gives 125 rocks, the last at 19.88. Lengthening the window would push spawns past
    // the marker at 20.
    s.enemy(ENEMY_ROCK, POS_TOP_RANDOM, MOVE_DOWN_15S, 5, 15, 0.12);
    s.enemy(ENEMY_TRI, POS_TOP_RANDOM, MOVE_DOWN_8_11S, 4, 15.5, 0.5);
    s.marker(20);
}

void StageManager::initPlanet2() {
    StageScript s = StageScript::fresh(list(PLANET_2));
    // Wave 1: rocks.
    s.manual(CALLBACK_MUSIC_GAME2, 0.3);
    s.title(TEXT_WAVE, " 1/5", 0.5);
    // An endless entry repeats only until the next wave starts, so each wave of this planet has to
    // add its own weapon items again.
    s.itemsEndless(2, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 5);
    // Gives 29 rocks and not 30, because 18 / 0.6 falls just below 30 in single precision; the
    // last one comes at 16.8.
    s.enemy(ENEMY_ROCK, POS_TOP_RANDOM, MOVE_DOWN_10_14S, 0, 18, 0.6);
    s.marker(18);
    // Wave 2: rocks and edge turrets, coins from here on.
    s.title(TEXT_WAVE, " 2/5", 0.2);
    s.item(ITEMGROUP_COIN, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 1, 18, 2);
    s.itemsEndless(2, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 5);
    s.enemy(ENEMY_ROCK, POS_TOP_RANDOM, MOVE_DOWN_10_14S, 1, 14, 0.6);
    // Three turrets on each side. The left ones come at 1, 7 and 13, the right ones at 3, 9 and
    // 15, so the two edges never spawn together.
    s.enemy(ENEMY_VERTICAL, POS_TOP_LEFT_EDGE, MOVE_DOWN_9S, 1, 18, 6);
    s.enemy(ENEMY_VERTICAL, POS_TOP_RIGHT_EDGE, MOVE_DOWN_9S, 3, 18, 6);
    s.marker(21);
    // Wave 3: popcorn swarms with a red stream.
    s.title(TEXT_WAVE, " 3/5", 0.2);
    s.item(ITEMGROUP_COIN, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 1, 14, 2);
    s.itemEndless(ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 5);
    // Takes the place of one of the two mixed weapon streams that the other waves have, so the
    // item rate stays the same while half of the streams are red.
    s.itemEndless(ITEMGROUP_RED, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 5);
    // 19 / 0.18 truncates to 105 popcorns per stream; the last pair comes at 19.72, shortly before
    // the marker.
    s.enemies(2, ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 1, 19, 0.18);
    s.marker(20);
    // Wave 4: tris and rocks.
    s.title(TEXT_WAVE, " 4/5", 0.2);
    s.item(ITEMGROUP_COIN, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 1, 14, 2);
    s.itemsEndless(2, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 5);
    // Sixteen tris, one a second from 0.5 to 15.5, over 18 rocks that come every 0.8 s from 1.5
    // on.
    s.enemy(ENEMY_TRI, POS_TOP_RANDOM, MOVE_DOWN_8_11S, 0.5, 16, 1);
    s.enemy(ENEMY_ROCK, POS_TOP_RANDOM, MOVE_DOWN_10_14S, 1.5, 15, 0.8);
    s.marker(16);
    // Wave 5: popcorns and four hovers.
    s.title(TEXT_LAST_WAVE, 0.2);
    s.item(ITEMGROUP_COIN, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 20, 2);
    s.itemsEndless(2, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 5);
    s.enemy(ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 0.5, 20, 0.2);
    // The hovers come at 0.5, 5.5, 10.5 and 15.5; the third coincides with the start of the second
    // popcorn stream.
    s.enemy(ENEMY_HOVER, POS_TOP_RANDOM, MOVE_DOWN_15S, 0.5, 20, 5);
    s.enemy(ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 10.5, 10, 0.5);
    s.enemy(ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 17.5, 3, 0.2);
    s.marker(20);
}

// The titles from 1/5 to the last wave only divide up one long wave. No marker stands between
// them, so times run on from 0 to 120 and an endless entry lasts for the whole planet.
void StageManager::initPlanet3() {
    StageScript s = StageScript::fresh(list(PLANET_3));
    // Single wave of 120 s: orbs and orb rows, popcorns, disks and tris, hovers and fast rocks.
    s.manual(CALLBACK_MUSIC_GAME2, 0.3);
    s.item(ITEMGROUP_COIN, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 20, 100, 5);
    s.itemEndless(ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 8);
    // Three extra weapon items at the start, on top of the first one of the endless stream, which
    // then brings only one every 8 s.
    s.itemsOnce(3, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0);
    s.title(TEXT_WAVE, " 1/5", 1.5);
    s.enemies(2, ENEMY_ORB, POS_TOP_RANDOM, MOVE_DOWN_15S, 3, 8, 2);
    s.manual(CALLBACK_TUTORIAL_WARP_REMINDER, 13);
    s.manual(CALLBACK_ORB_ROW_14, 13);
    s.manual(CALLBACK_ORB_ROW_14, 17);
    s.manual(CALLBACK_ORB_ROW_14, 22);
    // Nine turrets on each edge, the last pair at 26.5, fill the gap between the orb rows at 22
    // and 27.
    s.enemy(ENEMY_VERTICAL, POS_TOP_LEFT_EDGE, MOVE_DOWN_15S, 22.5, 4.5, 0.5);
    s.enemy(ENEMY_VERTICAL, POS_TOP_RIGHT_EDGE, MOVE_DOWN_15S, 22.5, 4.5, 0.5);
    s.manual(CALLBACK_ORB_ROW_14, 27);
    s.title(TEXT_WAVE, " 2/5", 39);
    // 20 / 0.15 truncates to 133 per stream; the last pair comes at 60.8, ahead of the next title
    // at 62.
    s.enemies(2, ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 41, 20, 0.15);
    s.title(TEXT_WAVE, " 3/5", 62);
    s.enemy(ENEMY_DISK, POS_TOP_RANDOM, MOVE_DOWN_10_14S, 63, 15, 2.5);
    s.enemy(ENEMY_TRI, POS_TOP_RANDOM, MOVE_DOWN_8_11S, 63, 15, 1.5);
    s.title(TEXT_WAVE, " 4/5", 80);
    // 12 / 3.5 truncates to 3, so the hover pairs come at 82, 85.5 and 89 and the rocks carry the
    // section on to 94.
    s.enemies(2, ENEMY_HOVER, POS_TOP_RANDOM, MOVE_DOWN_9S, 82, 12, 3.5);
    s.enemy(ENEMY_ROCK, POS_TOP_RANDOM, MOVE_DOWN_6_8S, 84, 10.5, 0.5);
    s.title(TEXT_LAST_WAVE, 95);
    // The four streams of the finale start at 97, 99, 100 and 105, so the pressure builds in
    // steps; the last spawn is a popcorn at 119.5.
    s.enemy(ENEMY_HOVER, POS_TOP_RANDOM, MOVE_DOWN_9S, 97, 20, 2.6);
    s.enemy(ENEMY_TRI, POS_TOP_RANDOM, MOVE_DOWN_8_11S, 99, 15, 1);
    s.enemy(ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 105, 15, 0.5);
    s.enemy(ENEMY_ROCK, POS_TOP_RANDOM, MOVE_DOWN_6_8S, 100, 20, 1.5);
    s.marker(120);
}

void StageManager::initPlanet4() {
    StageScript s = StageScript::fresh(list(PLANET_4));
    // Single wave of 120 s: the probe and its warning, edge turrets, centre orbs, popcorn swarms.
    s.manual(CALLBACK_MUSIC_GAME2, 0.3);
    s.item(ITEMGROUP_COIN, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 10, 100, 4);
    s.title(TEXT_WAVE, " 1/5", 1.5);
    // Must coincide with the first probe at 2: the caption warns that the probe shoots back when
    // hit. The next probes follow only at 6, 10 and 14.
    s.manual(CALLBACK_CAPTION_DONT_SHOOT, 2);
    s.enemyOnce(ENEMY_SPHEREPROBE, POS_TOP_SIXTH_1, MOVE_DOWN_15S, 2);
    s.enemy(ENEMY_SPHEREPROBE, POS_TOP_RANDOM, MOVE_DOWN_15S, 6, 12, 4);
    s.itemOnce(ITEMGROUP_GREEN, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 5);
    s.itemOnce(ITEMGROUP_RED, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 13);
    s.title(TEXT_WAVE, " 2/5", 18);
    // One item of each colour at the same moment, for the section in which probes come down the
    // centre and turrets down both edges.
    s.itemOnce(ITEMGROUP_GREEN, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 20);
    s.itemOnce(ITEMGROUP_WHITE, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 20);
    s.itemOnce(ITEMGROUP_BLUE, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 20);
    s.itemOnce(ITEMGROUP_RED, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 20);
    // Eleven probes, the last at 48, and turrets until 49.5 leave a short break before the title
    // at 52.
    s.enemy(ENEMY_SPHEREPROBE, POS_TOP_CENTER, MOVE_DOWN_15S, 18, 35, 3);
    s.enemy(ENEMY_VERTICAL, POS_TOP_LEFT_EDGE, MOVE_DOWN_15S, 25.5, 27, 3);
    s.enemy(ENEMY_VERTICAL, POS_TOP_RIGHT_EDGE, MOVE_DOWN_15S, 25.5, 27, 3);
    s.itemEndless(ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 30, 7);
    s.title(TEXT_WAVE, " 3/5", 52);
    s.enemy(ENEMY_ORB, POS_TOP_CENTER, MOVE_DOWN_15S, 52, 30, 1.1);
    s.enemy(ENEMY_TRI, POS_TOP_RANDOM, MOVE_DOWN_8_11S, 57, 25, 1.7);
    s.enemy(ENEMY_HOVER, POS_TOP_LEFT_EDGE, MOVE_DOWN_9S, 57, 25, 3);
    s.enemy(ENEMY_HOVER, POS_TOP_RIGHT_EDGE, MOVE_DOWN_9S, 57, 25, 3);
    s.title(TEXT_WAVE, " 4/5", 84);
    s.enemy(ENEMY_ORB, POS_TOP_CENTER, MOVE_DOWN_15S, 84, 23, 1);
    // The swarms switch sides at 86, 92, 98 and 104. Each entry spawns for about 4.8 s, which
    // leaves a little over a second to change sides; the last two have 41 instead of 33 popcorns
    // per stream.
    s.enemies(2, ENEMY_POPCORN, POS_TOP_LEFT_RANDOM, MOVE_DOWN_RUSH, 86, 5, 0.15);
    s.enemies(2, ENEMY_POPCORN, POS_TOP_RIGHT_RANDOM, MOVE_DOWN_RUSH, 92, 5, 0.15);
    s.enemies(2, ENEMY_POPCORN, POS_TOP_LEFT_RANDOM, MOVE_DOWN_RUSH, 98, 5, 0.12);
    s.enemies(2, ENEMY_POPCORN, POS_TOP_RIGHT_RANDOM, MOVE_DOWN_RUSH, 104, 5, 0.12);
    s.title(TEXT_LAST_WAVE, 109);
    s.enemy(ENEMY_ORB, POS_TOP_CENTER, MOVE_DOWN_15S, 109.5, 11, 1);
    s.enemies(2, ENEMY_POPCORN, POS_TOP_LEFT_RANDOM, MOVE_DOWN_RUSH, 112, 14, 0.2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_LEFT_EDGE, MOVE_DOWN_15S, 112, 11, 1);
    s.enemy(ENEMY_DISK, POS_TOP_RIGHT_RANDOM, MOVE_DOWN_10_14S, 112, 13, 1.8);
    s.marker(120);
}

void StageManager::initPlanet5() {
    StageScript s = StageScript::fresh(list(PLANET_5));
    // Single wave of 118 s: popcorn swarms with tris, rushing rocks and yellows.
    s.manual(CALLBACK_MUSIC_GAME, 0);
    s.title(TEXT_WAVE, " 1/5", 1.5);
    s.itemsOnce(5, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 1);
    // Two streams of 200; the last pair comes at 24.9, so the swarm runs right up to the next
    // title at 25.
    s.enemies(2, ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 5, 20, 0.1);
    s.itemsEndless(2, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 8, 7);
    s.title(TEXT_WAVE, " 2/5", 25);
    s.enemy(ENEMY_TRI, POS_TOP_LEFT_RANDOM, MOVE_DOWN_8_11S, 25, 25, 1.5);
    s.enemy(ENEMY_TRI, POS_TOP_RIGHT_RANDOM, MOVE_DOWN_8_11S, 25, 25, 1.5);
    s.enemies(2, ENEMY_ROCK, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 30, 20, 1.2);
    // 15 / 0.6 falls just below 25 in single precision, so this adds 24 popcorns, the last at
    // 48.8.
    s.enemy(ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 35, 15, 0.6);
    s.title(TEXT_WAVE, " 3/5", 50);
    // The densest swarm of the planet up to here: 3 x 250 = 750 popcorns, with 20 pairs of rocks
    // among them.
    s.enemies(3, ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 50, 25, 0.1);
    s.enemies(2, ENEMY_ROCK, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 50, 25, 1.2);
    s.title(TEXT_WAVE, " 4/5", 75);
    s.enemy(ENEMY_YELLOW, POS_TOP_RANDOM, MOVE_DOWN_15S, 75, 23, 4);
    s.enemies(3, ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 77, 21, 0.1);
    s.title(TEXT_LAST_WAVE, 98);
    // Three thin, overlapping streams that all end before 108, leaving a lull until the final
    // swarm at 110.
    s.enemy(ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 98, 10, 1);
    s.enemy(ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 103, 5, 0.6);
    s.enemy(ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 105, 3, 0.8);
    s.enemies(3, ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 110, 8, 0.2);
    // 4 / 0.012 gives 333 popcorns in under 4 s, the last at about 117.98. The window ends exactly
    // at the marker, so moving one means moving the other.
    s.enemy(ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 114, 4, 0.012);
    s.marker(118);
}

void StageManager::initPlanet6() {
    StageScript s = StageScript::fresh(list(PLANET_6));
    // Wave 1: a probe barrage on 7 s paths with weapon items at the same pace.
    s.manual(CALLBACK_MUSIC_GAME, 0);
    s.title(TEXT_WAVE, " 1/5", 1.5);
    s.enemy(ENEMY_SPHEREPROBE, POS_TOP_LEFT_EDGE, MOVE_DOWN_7S, 1, 30, 1);
    s.enemy(ENEMY_SPHEREPROBE, POS_TOP_RIGHT_EDGE, MOVE_DOWN_7S, 1, 30, 1);
    s.enemy(ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 14, 12, 6);
    // Seven probes at once, nine times. With the next line the volleys come at 2 and 4, then 5 and
    // 7, and so on, 126 probes in all; the items start at 3 and fall between the two volleys.
    s.enemies(7, ENEMY_SPHEREPROBE, POS_TOP_RANDOM, MOVE_DOWN_7S, 2, 29, 3);
    s.enemies(7, ENEMY_SPHEREPROBE, POS_TOP_RANDOM, MOVE_DOWN_7S, 4, 29, 3);
    s.items(4, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_7S, 3, 29, 3);
    s.marker(32);
    // Wave 2: rushing orbs from both halves.
    s.title(TEXT_WAVE, " 2/5", 0.5);
    // 20 / 1.2 truncates to 16 rounds of four orbs in each half, so eight orbs come at once; the
    // last round is at 19, one second before the marker.
    s.enemies(4, ENEMY_ORB, POS_TOP_LEFT_RANDOM, MOVE_DOWN_RUSH, 1, 20, 1.2);
    s.enemies(4, ENEMY_ORB, POS_TOP_RIGHT_RANDOM, MOVE_DOWN_RUSH, 1, 20, 1.2);
    s.marker(20);
    // Wave 3: two streams of yellows.
    s.title(TEXT_WAVE, " 3/5", 0.5);
    s.enemies(2, ENEMY_YELLOW, POS_TOP_RANDOM, MOVE_DOWN_15S, 1, 25, 1.9);
    s.marker(26);
    // Wave 4: orbs at intervals drawn now, and a shower of coins.
    s.title(TEXT_WAVE, " 4/5", 0.5);
    // The draw decides how many orbs come: an interval of 0.3 gives 33, one of 0.55 gives 18. The
    // two halves draw separately and so usually run out of step.
    s.enemy(ENEMY_ORB, POS_TOP_LEFT_RANDOM, MOVE_DOWN_2S, 1, 10, draw(0.3, 0.55));
    s.enemy(ENEMY_ORB, POS_TOP_RIGHT_RANDOM, MOVE_DOWN_2S, 1, 10, draw(0.3, 0.55));
    s.items(2, ITEMGROUP_COIN, POS_ITEM_SLOT, MOVE_DOWN_2S, 1, 10, 0.2);
    s.marker(10);
    // Wave 5: orb columns, then probes at intervals drawn now.
    s.title(TEXT_LAST_WAVE, 0.5);
    // Each position gets 1 / 0.1 = 10 orbs within a second, which form a column. This volley
    // blocks the left side, the next one at 4 mirrors it on the right.
    for (_spawnid at : {POS_TOP_LEFT_EDGE, POS_TOP_SIXTH_1, POS_TOP_THIRD_1})
        s.enemy(ENEMY_ORB, at, MOVE_DOWN_RUSH, 2, 1, 0.1);
    for (_spawnid at : {POS_TOP_RIGHT_EDGE, POS_TOP_SIXTH_5, POS_TOP_THIRD_2})
        s.enemy(ENEMY_ORB, at, MOVE_DOWN_RUSH, 4, 1, 0.1);
    // Blocks both edges and both third positions, leaving gaps at the sixths and in the centre.
    for (_spawnid at : {POS_TOP_LEFT_EDGE, POS_TOP_THIRD_1, POS_TOP_RIGHT_EDGE, POS_TOP_THIRD_2})
        s.enemy(ENEMY_ORB, at, MOVE_DOWN_RUSH, 6, 1, 0.1);
    // Of the seven fixed top positions used in this wave, only POS_TOP_THIRD_2 stays open. Adding
    // it here would close the last gap.
    for (_spawnid at : {POS_TOP_LEFT_EDGE, POS_TOP_SIXTH_1, POS_TOP_THIRD_1, POS_TOP_CENTER,
                        POS_TOP_RIGHT_EDGE, POS_TOP_SIXTH_5})
        s.enemy(ENEMY_ORB, at, MOVE_DOWN_RUSH, 8, 1, 0.1);
    // Now only the centre stays open, and the volley starts 1.5 s after the previous one instead
    // of 2 s.
    for (_spawnid at : {POS_TOP_LEFT_EDGE, POS_TOP_SIXTH_1, POS_TOP_THIRD_1, POS_TOP_RIGHT_EDGE,
                        POS_TOP_SIXTH_5, POS_TOP_THIRD_2})
        s.enemy(ENEMY_ORB, at, MOVE_DOWN_RUSH, 9.5, 1, 0.1);
    // The bounds allow 23 to 38 probes on the left and 21 to 28 on the right. With any drawn
    // interval the last one still comes before the marker at 18.
    s.enemy(ENEMY_SPHEREPROBE, POS_TOP_LEFT_RANDOM, MOVE_DOWN_RUSH, 11, 7, draw(0.18, 0.3));
    s.enemy(ENEMY_SPHEREPROBE, POS_TOP_RIGHT_RANDOM, MOVE_DOWN_RUSH, 11, 7, draw(0.25, 0.32));
    s.marker(18);
}

void StageManager::initPlanet7() {
    StageScript s = StageScript::fresh(list(PLANET_7));
    // Single wave of 110 s: slow yellows and disks, edge-turret walls, a centre orb column, the finale.
    s.manual(CALLBACK_MUSIC_GAME2, 0.2);
    s.itemsOnce(2, ITEMGROUP_GREEN, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0);
    s.itemEndless(ITEMGROUP_GREEN, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 13);
    s.itemEndless(ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 13);
    s.title(TEXT_WAVE, " 1/4", 1.5);
    // Eight rounds of five yellows, the last at 22.6, before the next title at 26. The disks below
    // come in ten rounds of ten.
    s.enemies(5, ENEMY_YELLOW, POS_TOP_RANDOM, MOVE_DOWN_30S, 3, 24, 2.8);
    s.title(TEXT_WAVE, " 2/4", 26);
    s.enemies(10, ENEMY_DISK, POS_TOP_RANDOM, MOVE_DOWN_30S, 26, 24, 2.2);
    s.title(TEXT_WAVE, " 3/4", 50);
    s.enemy(ENEMY_VERTICAL, POS_TOP_LEFT_EDGE, MOVE_DOWN_15S, 51, 28, 0.5);
    // Starts a quarter second after the left edge, half of the interval, so the 56 turrets on each
    // side alternate.
    s.enemy(ENEMY_VERTICAL, POS_TOP_RIGHT_EDGE, MOVE_DOWN_15S, 51.25, 28, 0.5);
    s.enemy(ENEMY_ORB, POS_TOP_CENTER, MOVE_DOWN_15S, 51, 28, 3);
    s.title(TEXT_LAST_WAVE, 83);
    // The same centre column as before at ten times the rate: 86 orbs, the last at 108.5.
    s.enemy(ENEMY_ORB, POS_TOP_CENTER, MOVE_DOWN_15S, 83, 26, 0.3);
    s.enemy(ENEMY_HOVER, POS_TOP_RIGHT_EDGE, MOVE_DOWN_15S, 85, 30, 0.5);
    s.enemies(3, ENEMY_POPCORN, POS_TOP_LEFT_RANDOM, MOVE_DOWN_RUSH, 89, 27, 0.1);
    s.marker(110);
}

void StageManager::initPlanet8() {
    StageScript s = StageScript::fresh(list(PLANET_8));
    // Single wave: the first boss fight, two bosses standing at the top centre.
    s.manual(CALLBACK_MUSIC_BOSS, 0);
    // Ten items within the first second arm the player before the first boss at 3.
    s.item(ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 1, 0.1);
    s.itemsEndless(2, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 5, 5);
    s.enemyOnce(ENEMY_BOSS1, POS_TOP_CENTER, MOVE_NONE, 3);
    // Due at the same time as the marker but added before it, which keeps the second boss in this
    // wave.
    s.enemyOnce(ENEMY_BOSS1, POS_TOP_CENTER, MOVE_NONE, 10);
    s.marker(10);
}
