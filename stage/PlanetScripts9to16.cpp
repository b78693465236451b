// The scripts of planets 9 to 16. Times are seconds from the start of each entry's wave; one line per entry
// or run of identical entries, in script order.

#include "stage/StageManager.h"
#include "stage/StageScript.h"

// Builds the spawn lists of eight planets by appending entries in the order the calls are written.
// Each method wraps its planet's list with StageScript::fresh, queues music, items and enemies,
// and closes a wave with marker. The last three numbers of a timed stream are start, length and
// interval, so 2, 14, 0.15 runs from 2 s to 16 s; endless item calls take a start and an interval,
// enemyOnce a start alone. An entry moved across a marker changes its wave and what its time is
// measured from. initUnlimitedRandom copies these lists, so edits here also reach the infinity
// mode.
void StageManager::initPlanet9() {
    StageScript s = StageScript::fresh(list(PLANET_9));
    // Wave 1: a rock storm.
    s.manual(CALLBACK_MUSIC_GAME2, 0.5);
    // This burst covers the first second of the stage and the endless streams below take over at 5
    // s. The later waves of this planet have no burst, so their endless streams start at 0.
    s.items(4, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 1, 0.5);
    s.title(TEXT_WAVE, " 1/5", 0.5);
    s.itemsEndless(3, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 5, 5);
    // The stream ends exactly at the marker: 2 + 14 = 16. At 0.15 s apart that is roughly 93
    // rocks.
    s.enemy(ENEMY_ROCK, POS_TOP_RANDOM, MOVE_DOWN_10_14S, 2, 14, 0.15);
    s.marker(16);
    // Wave 2: a denser rock storm with hovers at both edges.
    s.title(TEXT_WAVE, " 2/5", 0.5);
    s.itemsEndless(3, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 5);
    s.enemy(ENEMY_ROCK, POS_TOP_RANDOM, MOVE_DOWN_10_14S, 0, 14, 0.1);
    s.enemy(ENEMY_HOVER, POS_TOP_LEFT_EDGE, MOVE_DOWN_9S, 0, 18, 2.5);
    // With a 3 s start against 0 and the same 2.5 s interval, the right edge trails the left by
    // half a second: 2.5 and 3, then 5 and 5.5.
    s.enemy(ENEMY_HOVER, POS_TOP_RIGHT_EDGE, MOVE_DOWN_9S, 3, 18, 2.5);
    s.marker(21);
    // Wave 3: popcorns with kamis.
    s.title(TEXT_WAVE, " 3/5", 0.5);
    s.itemsEndless(3, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 5);
    // Two popcorn and two kami streams at 0.6 s add up to nearly seven enemies a second.
    s.enemies(2, ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 0, 20, 0.6);
    s.enemies(2, ENEMY_KAMI, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 0, 20, 0.6);
    s.marker(20);
    // Wave 4: yellows with orbs.
    s.title(TEXT_WAVE, " 4/5", 0.5);
    s.itemsEndless(3, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 5);
    s.enemy(ENEMY_YELLOW, POS_TOP_RANDOM, MOVE_DOWN_10_14S, 0, 20, 1.5);
    s.enemies(2, ENEMY_ORB, POS_TOP_RANDOM, MOVE_DOWN_10_14S, 1, 17.5, 1.5);
    s.marker(20);
    // Wave 5: kamis and hovers.
    s.title(TEXT_LAST_WAVE, 0.5);
    s.itemsEndless(3, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_ITEM, 0, 5);
    // The three kami streams of this wave stack rather than replace each other. They share the end
    // at 30 s, and the rate climbs from 5 a second to 10 at 10 s and 20 at 17 s. When a start is
    // moved, its length must change by the same amount to keep that common end.
    s.enemy(ENEMY_KAMI, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 0, 30, 0.2);
    s.enemy(ENEMY_HOVER, POS_TOP_RANDOM, MOVE_DOWN_15S, 0, 30, 2);
    s.enemy(ENEMY_KAMI, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 10, 20, 0.2);
    s.enemy(ENEMY_KAMI, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 17, 13, 0.1);
    s.marker(30);
}

void StageManager::initPlanet10() {
    StageScript s = StageScript::fresh(list(PLANET_10));
    // Wave 1: hover bursts down the columns.
    s.manual(CALLBACK_MUSIC_GAME, 0.3);
    s.title(TEXT_WAVE, " 1/5", 0.5);
    s.itemColumns(0, 2, 0.5);
    s.itemColumnsEndless(5, 5);
    // The bursts work outwards from the centre to the edges in steps of 4 s: 7, 11, 15, 19. A
    // burst of 2 s leaves a pause of 2 s before the next pair of columns; the edge burst lasts 3
    // s.
    s.enemy(ENEMY_HOVER, POS_TOP_CENTER, MOVE_DOWN_15S, 7, 2, 0.25);
    s.enemy(ENEMY_HOVER, POS_TOP_SIXTH_5, MOVE_DOWN_15S, 11, 2, 0.25);
    s.enemy(ENEMY_HOVER, POS_TOP_SIXTH_1, MOVE_DOWN_15S, 11, 2, 0.25);
    s.enemy(ENEMY_HOVER, POS_TOP_THIRD_1, MOVE_DOWN_15S, 15, 2, 0.25);
    s.enemy(ENEMY_HOVER, POS_TOP_THIRD_2, MOVE_DOWN_15S, 15, 2, 0.25);
    s.enemy(ENEMY_HOVER, POS_TOP_LEFT_EDGE, MOVE_DOWN_15S, 19, 3, 0.25);
    s.enemy(ENEMY_HOVER, POS_TOP_RIGHT_EDGE, MOVE_DOWN_15S, 19, 3, 0.25);
    s.marker(21);
    // Wave 2: turrets at the outer sixths, random hovers.
    s.title(TEXT_WAVE, " 2/5", 0);
    s.itemColumnsEndless(0, 5);
    s.enemy(ENEMY_VERTICAL, POS_TOP_SIXTH_1, MOVE_DOWN_9S, 0, 20, 1);
    s.enemy(ENEMY_VERTICAL, POS_TOP_SIXTH_5, MOVE_DOWN_9S, 0, 20, 1);
    // The half-second start puts the random hovers midway between the turrets, which share the 1 s
    // interval: turrets at 1 and 2, a hover at 1.5.
    s.enemy(ENEMY_HOVER, POS_TOP_RANDOM, MOVE_DOWN_9S, 0.5, 20, 1);
    s.marker(21);
    // Wave 3: four turret columns.
    s.title(TEXT_WAVE, " 3/5", 0);
    s.itemColumnsEndless(0, 5);
    s.enemy(ENEMY_VERTICAL, POS_TOP_SIXTH_1, MOVE_DOWN_9S, 0, 20, 1);
    s.enemy(ENEMY_VERTICAL, POS_TOP_SIXTH_5, MOVE_DOWN_9S, 0, 20, 1);
    s.enemy(ENEMY_VERTICAL, POS_TOP_THIRD_1, MOVE_DOWN_9S, 0, 20, 1);
    s.enemy(ENEMY_VERTICAL, POS_TOP_THIRD_2, MOVE_DOWN_9S, 0, 20, 1);
    // The marker falls 1 s before the 20 s length of the turret streams is used up.
    s.marker(19);
    // Wave 4: edge hovers and turret columns.
    s.title(TEXT_WAVE, " 4/5", 0);
    s.itemColumnsEndless(0, 5);
    s.enemy(ENEMY_HOVER, POS_TOP_LEFT_EDGE, MOVE_DOWN_15S, 0, 20, 0.5);
    s.enemy(ENEMY_HOVER, POS_TOP_RIGHT_EDGE, MOVE_DOWN_15S, 0, 20, 0.5);
    s.enemy(ENEMY_VERTICAL, POS_TOP_THIRD_1, MOVE_DOWN_15S, 0, 20, 1);
    s.enemy(ENEMY_VERTICAL, POS_TOP_THIRD_2, MOVE_DOWN_15S, 0, 20, 1);
    s.marker(19);
    // Wave 5: hovers in seven columns.
    s.title(TEXT_LAST_WAVE, 0);
    s.itemColumnsEndless(1, 5);
    // Equal starts and intervals in the seven columns make the hovers arrive as a row across the
    // screen once a second. Giving one column another start or interval would break up the row.
    s.enemy(ENEMY_HOVER, POS_TOP_CENTER, MOVE_DOWN_9S, 0, 20, 1);
    s.enemy(ENEMY_HOVER, POS_TOP_LEFT_EDGE, MOVE_DOWN_9S, 0, 20, 1);
    s.enemy(ENEMY_HOVER, POS_TOP_RIGHT_EDGE, MOVE_DOWN_9S, 0, 20, 1);
    s.enemy(ENEMY_HOVER, POS_TOP_SIXTH_5, MOVE_DOWN_9S, 0, 20, 1);
    s.enemy(ENEMY_HOVER, POS_TOP_SIXTH_1, MOVE_DOWN_9S, 0, 20, 1);
    s.enemy(ENEMY_HOVER, POS_TOP_THIRD_1, MOVE_DOWN_9S, 0, 20, 1);
    s.enemy(ENEMY_HOVER, POS_TOP_THIRD_2, MOVE_DOWN_9S, 0, 20, 1);
    s.marker(20);
}

void StageManager::initPlanet11() {
    StageScript s = StageScript::fresh(list(PLANET_11));
    // Single wave of 75 s. Part 1: seven orb rows, then fast turret and orb columns.
    s.manual(CALLBACK_MUSIC_GAME2, 0.2);
    // Four titles share one wave here. With a single marker at 75 s the times run on from 0
    // through the whole script, and the number in a title counts sections, while waveIndex moves
    // on by one for the planet.
    s.title(TEXT_WAVE, " 1/4", 0.5);
    // A callback at one of these times drops a full row of 11 orbs on 5 s paths. The last four
    // rows come as two close pairs, 10 and 10.5, then 12 and 12.5.
    for (float at : {2.0f, 5.0f, 8.0f, 10.0f, 10.5f, 12.0f, 12.5f}) s.manual(CALLBACK_ORB_ROW_11, at);
    // From here to the end of part 1 the groups relay each other: turrets at the sixths until 18,
    // then at the thirds until 23, then at the edges until 28, with orbs laid over them from 15 to
    // 28. The title at 30 s falls into the pause that follows.
    s.enemy(ENEMY_VERTICAL, POS_TOP_SIXTH_1, MOVE_DOWN_5S, 13, 5, 0.2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_SIXTH_5, MOVE_DOWN_5S, 13, 5, 0.2);
    s.enemy(ENEMY_ORB, POS_TOP_LEFT_EDGE, MOVE_DOWN_5S, 15, 5, 1);
    s.enemy(ENEMY_ORB, POS_TOP_RIGHT_EDGE, MOVE_DOWN_5S, 15, 5, 1);
    s.enemy(ENEMY_VERTICAL, POS_TOP_THIRD_1, MOVE_DOWN_5S, 18, 5, 0.2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_THIRD_2, MOVE_DOWN_5S, 18, 5, 0.2);
    s.enemy(ENEMY_ORB, POS_TOP_CENTER, MOVE_DOWN_5S, 20, 8, 2);
    s.enemy(ENEMY_ORB, POS_TOP_SIXTH_1, MOVE_DOWN_5S, 20, 8, 2);
    s.enemy(ENEMY_ORB, POS_TOP_SIXTH_5, MOVE_DOWN_5S, 20, 8, 2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_LEFT_EDGE, MOVE_DOWN_5S, 23, 5, 0.2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_RIGHT_EDGE, MOVE_DOWN_5S, 23, 5, 0.2);
    // Part 2: orb and turret columns at the edges and thirds.
    s.title(TEXT_WAVE, " 2/4", 30);
    s.enemy(ENEMY_ORB, POS_TOP_RIGHT_EDGE, MOVE_DOWN_5S, 31, 5, 0.2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_LEFT_EDGE, MOVE_DOWN_5S, 31, 5, 0.2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_THIRD_1, MOVE_DOWN_5S, 31, 5, 0.2);
    // Part 2 mirrors itself at 36 s: the orbs change from the right edge to the left, and the
    // turrets from the left edge and first third to the right edge and second third. The first
    // half ends at 31 + 5 = 36, so the halves meet without a gap.
    s.enemy(ENEMY_ORB, POS_TOP_LEFT_EDGE, MOVE_DOWN_5S, 36, 5, 0.2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_RIGHT_EDGE, MOVE_DOWN_5S, 36, 5, 0.2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_THIRD_2, MOVE_DOWN_5S, 36, 5, 0.2);
    // Part 3: eight orb streams on 2 s paths.
    s.title(TEXT_WAVE, " 3/4", 42);
    // Eight streams of 14 s at 0.7 s give about 20 orbs each, some 160 together, ending at 58 s
    // just before the next title.
    s.enemies(8, ENEMY_ORB, POS_TOP_RANDOM, MOVE_DOWN_2S, 44, 14, 0.7);
    // Part 4: orb and turret columns, yellows, a centre popcorn stream and a centre coin stream.
    s.title(TEXT_LAST_WAVE, 59.6);
    s.enemy(ENEMY_ORB, POS_TOP_THIRD_1, MOVE_DOWN_5S, 61, 15, 0.2);
    s.enemy(ENEMY_ORB, POS_TOP_THIRD_2, MOVE_DOWN_5S, 61, 15, 0.2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_RIGHT_EDGE, MOVE_DOWN_5S, 61, 15, 0.2);
    s.enemy(ENEMY_YELLOW, POS_TOP_SIXTH_1, MOVE_DOWN_9S, 63, 14, 2);
    s.enemy(ENEMY_POPCORN, POS_TOP_CENTER, MOVE_DOWN_RUSH, 64, 12, 0.1);
    // The coins share column, start and length with the popcorn stream above, so collecting them
    // means flying in its path.
    s.item(ITEMGROUP_COIN, POS_TOP_CENTER, MOVE_DOWN_5S, 64, 12, 0.17);
    s.marker(75);
}

void StageManager::initPlanet12() {
    StageScript s = StageScript::fresh(list(PLANET_12));
    // Wave 1: four first bosses standing at fixed positions.
    s.manual(CALLBACK_MUSIC_GAME2, 0.2);
    s.title(TEXT_WAVE, " 1/5", 0.5);
    s.itemColumns(0, 2, 0.5);
    s.itemColumnsEndless(12, 5);
    // The bosses take four different columns 2 s apart. MOVE_NONE gives them no path, so two in
    // the same column would stand on top of each other.
    s.enemyOnce(ENEMY_BOSS1, POS_TOP_CENTER, MOVE_NONE, 4);
    s.enemyOnce(ENEMY_BOSS1, POS_TOP_THIRD_2, MOVE_NONE, 6);
    s.enemyOnce(ENEMY_BOSS1, POS_TOP_LEFT_EDGE, MOVE_NONE, 8);
    s.enemyOnce(ENEMY_BOSS1, POS_TOP_SIXTH_5, MOVE_NONE, 10);
    s.marker(12);
    // Wave 2: a popcorn and kami storm.
    s.title(TEXT_WAVE, " 2/5", 1);
    s.itemColumns(1, 2, 0.5);
    s.itemColumnsEndless(10, 5);
    // Fighting starts at 6 s to leave room for the title at 1 s and the items from 1 s to 3 s.
    // Five streams at 0.2 s then send 25 enemies a second.
    s.enemies(2, ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 6, 20, 0.2);
    s.enemies(3, ENEMY_KAMI, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 6, 20, 0.2);
    s.marker(25);
    // Wave 3: a rock storm.
    s.title(TEXT_WAVE, " 3/5", 1);
    s.itemColumns(1, 2, 0.5);
    s.itemColumnsEndless(10, 5);
    s.enemies(2, ENEMY_ROCK, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 6, 20, 0.4);
    // These three streams bring 15 rocks a second on top of the 5 from the two slower-paced
    // streams above, so 20 in total.
    s.enemies(3, ENEMY_ROCK, POS_TOP_RANDOM, MOVE_DOWN_6_8S, 6, 20, 0.2);
    s.marker(25);
    // Wave 4: probes at both edges with hovers.
    s.title(TEXT_WAVE, " 4/5", 1);
    s.itemColumns(1, 2, 0.5);
    s.itemColumnsEndless(10, 5);
    // The infinity mode replaces these probes with orbs and keeps their columns, times and path.
    s.enemy(ENEMY_SPHEREPROBE, POS_TOP_LEFT_EDGE, MOVE_DOWN_7S, 6, 22, 0.5);
    s.enemy(ENEMY_SPHEREPROBE, POS_TOP_RIGHT_EDGE, MOVE_DOWN_7S, 6, 22, 0.5);
    // The left half starts at 6 s and the right half at 7 s, both with a 2 s interval, so hovers
    // alternate sides once a second.
    s.enemy(ENEMY_HOVER, POS_TOP_LEFT_RANDOM, MOVE_DOWN_7S, 6, 22, 2);
    s.enemy(ENEMY_HOVER, POS_TOP_RIGHT_RANDOM, MOVE_DOWN_7S, 7, 22, 2);
    s.marker(28);
    // Wave 5: bursts of tris and disks.
    s.title(TEXT_LAST_WAVE, 1);
    s.itemColumns(1, 2, 0.5);
    s.itemColumnsEndless(12, 5);
    // The four bursts start 7 s apart, at 5, 12, 19 and 26. Three streams of 2 s at 0.1 s make
    // about 60 tris in a burst; the disk bursts, at 1.1 s, are little more than half as large.
    s.enemies(3, ENEMY_TRI, POS_TOP_RANDOM, MOVE_DOWN_8_11S, 5, 2, 0.1);
    s.enemies(3, ENEMY_TRI, POS_TOP_RANDOM, MOVE_DOWN_8_11S, 12, 2, 0.1);
    s.enemies(3, ENEMY_DISK, POS_TOP_RANDOM, MOVE_DOWN_10_14S, 19, 1.1, 0.1);
    s.enemies(3, ENEMY_DISK, POS_TOP_RANDOM, MOVE_DOWN_10_14S, 26, 1.1, 0.1);
    s.marker(27);
}

void StageManager::initPlanet13() {
    StageScript s = StageScript::fresh(list(PLANET_13));
    // Single wave of 115 s without titles: hovers in shifting columns, blue and weapon items at the edges.
    s.manual(CALLBACK_MUSIC_GAME, 0.2);
    // Items start 0.3 s after the edge hovers and share their 0.6 s interval and 5 s path, so they
    // travel midway between two hovers: hovers at 1 and 1.6, an item at 1.3. Changing one interval
    // alone would let them drift into each other.
    s.item(ITEMGROUP_BLUE, POS_TOP_RIGHT_EDGE, MOVE_DOWN_5S, 1.3, 110, 0.6);
    s.item(ITEMGROUP_ANY_WEAPON, POS_TOP_LEFT_EDGE, MOVE_DOWN_5S, 1.3, 110, 0.6);
    // The column changes rest on start plus length. The edges run from 1 to 51, and the centre
    // joins them from 11 to 51.
    s.enemy(ENEMY_HOVER, POS_TOP_RIGHT_EDGE, MOVE_DOWN_5S, 1, 50, 0.6);
    s.enemy(ENEMY_HOVER, POS_TOP_LEFT_EDGE, MOVE_DOWN_5S, 1, 50, 0.6);
    s.enemy(ENEMY_HOVER, POS_TOP_CENTER, MOVE_DOWN_5S, 11, 40, 0.6);
    // The sixths take over at 51 s, the moment the edge and centre streams stop, and the interval
    // tightens from 0.6 to 0.4 s. From here the edges carry items without hovers.
    s.enemy(ENEMY_HOVER, POS_TOP_SIXTH_5, MOVE_DOWN_5S, 51, 65, 0.4);
    s.enemy(ENEMY_HOVER, POS_TOP_SIXTH_1, MOVE_DOWN_5S, 51, 65, 0.4);
    // The thirds join the sixths at 81 s, and the centre closes the last gap between them at 100
    // s.
    s.enemy(ENEMY_HOVER, POS_TOP_THIRD_2, MOVE_DOWN_5S, 81, 35, 0.4);
    s.enemy(ENEMY_HOVER, POS_TOP_THIRD_1, MOVE_DOWN_5S, 81, 35, 0.4);
    s.enemy(ENEMY_HOVER, POS_TOP_CENTER, MOVE_DOWN_5S, 100, 15, 0.4);
    s.marker(115);
}

void StageManager::initPlanet14() {
    StageScript s = StageScript::fresh(list(PLANET_14));
    // Single wave: the second boss fight.
    s.manual(CALLBACK_MUSIC_BOSS, 0.2);
    s.itemColumns(0, 2, 0.5);
    s.itemColumnsEndless(12, 5);
    // The boss enters once at 4 s and the marker follows 1 s later. The marker has to stay behind
    // this entry, because it closes the wave the boss belongs to.
    s.enemyOnce(ENEMY_BOSS2, POS_TOP_CENTER, MOVE_NONE, 4);
    s.marker(5);
}

void StageManager::initPlanet15() {
    StageScript s = StageScript::fresh(list(PLANET_15));
    // Wave 1: first bosses flying among tris on 15 s paths.
    s.manual(CALLBACK_MUSIC_GAME2, 0.2);
    s.title(TEXT_WAVE, " 1/5", 0.5);
    s.itemColumns(0, 2, 0.5);
    s.itemColumnsEndless(7, 5);
    // Bosses start at 3 s and the tris below at 4.5 s, both every 3 s, so a group of seven tris
    // arrives halfway between two bosses.
    s.enemy(ENEMY_BOSS1, POS_TOP_RANDOM, MOVE_DOWN_15S, 3, 39, 3);
    s.enemies(7, ENEMY_TRI, POS_TOP_RANDOM, MOVE_DOWN_15S, 4.5, 39, 3);
    s.marker(40);
    // Wave 2: three standing first bosses.
    s.title(TEXT_WAVE, " 2/5", 0.5);
    s.itemColumnsEndless(2, 5);
    // The number of bosses comes from length over interval, 3 / 1 = 3; a longer stream would add
    // more bosses that do not move away.
    s.enemy(ENEMY_BOSS1, POS_TOP_RANDOM, MOVE_NONE, 3, 3, 1);
    s.marker(5);
    // Wave 3: six bursts of hovers.
    s.title(TEXT_WAVE, " 3/5", 0.5);
    s.itemColumnsEndless(0, 4);
    // Bursts of 2 s start 4 s apart, which leaves 2 s of rest between them. The last one ends at
    // 23 + 2 = 25, on the marker.
    for (float from : {3.0f, 7.0f, 11.0f, 15.0f, 19.0f, 23.0f})
        s.enemies(6, ENEMY_HOVER, POS_TOP_RANDOM, MOVE_DOWN_15S, from, 2, 0.3);
    s.marker(25);
    // Wave 4: turrets at both edges with moving first bosses.
    s.title(TEXT_WAVE, " 4/5", 0.5);
    s.itemColumnsEndless(0, 4);
    // Three streams per edge, 0.1 s apart, form columns of three turrets: left at 3, 3.1 and 3.2,
    // right at 4, 4.1 and 4.2. With the 2 s interval the sides take turns once a second.
    s.enemy(ENEMY_VERTICAL, POS_TOP_LEFT_EDGE, MOVE_DOWN_9S, 3, 25, 2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_RIGHT_EDGE, MOVE_DOWN_9S, 4, 25, 2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_LEFT_EDGE, MOVE_DOWN_9S, 3.1, 25, 2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_RIGHT_EDGE, MOVE_DOWN_9S, 4.1, 25, 2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_LEFT_EDGE, MOVE_DOWN_9S, 3.2, 25, 2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_RIGHT_EDGE, MOVE_DOWN_9S, 4.2, 25, 2);
    s.enemy(ENEMY_BOSS1, POS_TOP_RANDOM, MOVE_DOWN_9S, 3, 25, 1);
    s.marker(28);
    // Wave 5: first bosses on 7 s paths.
    s.title(TEXT_LAST_WAVE, 0.5);
    s.itemColumnsEndless(0, 4);
    s.enemies(2, ENEMY_BOSS1, POS_TOP_RANDOM, MOVE_DOWN_7S, 3, 25, 0.65);
    s.marker(25);
}

void StageManager::initPlanet16() {
    StageScript s = StageScript::fresh(list(PLANET_16));
    // Single wave of 119 s. Opening: coins, rock columns, weapon streams.
    s.manual(CALLBACK_MUSIC_GAME2, 0);
    // The coins and the weapon streams two lines below have fixed lengths and stop at 105 s and
    // 100 s, so the finale gets nothing new from them.
    s.item(ITEMGROUP_COIN, POS_TOP_RANDOM, MOVE_DOWN_9S, 5, 100, 1);
    s.enemies(4, ENEMY_ROCK, POS_TOP_CENTER, MOVE_DOWN_10_14S, 2, 61, 0.6);
    s.items(5, ITEMGROUP_ANY_WEAPON, POS_ITEM_SLOT, MOVE_DOWN_9S, 0, 100, 4);
    // Popcorn swarms alternating sides, with yellows and orbs.
    s.enemy(ENEMY_POPCORN, POS_TOP_LEFT_EDGE, MOVE_DOWN_RUSH, 5, 10, 0.3);
    // The swarms run for 10 s and change sides every 12 s, at 5, 17, 29 and 41. The yellows or
    // orbs of the same stretch come down the opposite half, so neither side is free while a swarm
    // lasts.
    s.enemies(3, ENEMY_POPCORN, POS_TOP_LEFT_RANDOM, MOVE_DOWN_RUSH, 5, 10, 0.1);
    s.enemy(ENEMY_YELLOW, POS_TOP_RIGHT_RANDOM, MOVE_DOWN_9S, 5, 10, 0.8);
    s.enemy(ENEMY_POPCORN, POS_TOP_RIGHT_EDGE, MOVE_DOWN_RUSH, 17, 10, 0.3);
    s.enemies(3, ENEMY_POPCORN, POS_TOP_RIGHT_RANDOM, MOVE_DOWN_RUSH, 17, 10, 0.1);
    s.enemy(ENEMY_YELLOW, POS_TOP_LEFT_RANDOM, MOVE_DOWN_9S, 17, 10, 0.8);
    s.enemy(ENEMY_POPCORN, POS_TOP_LEFT_EDGE, MOVE_DOWN_RUSH, 29, 10, 0.3);
    s.enemies(3, ENEMY_POPCORN, POS_TOP_LEFT_RANDOM, MOVE_DOWN_RUSH, 29, 10, 0.1);
    s.enemy(ENEMY_ORB, POS_TOP_RIGHT_RANDOM, MOVE_DOWN_2S, 29, 10, 0.2);
    s.enemy(ENEMY_POPCORN, POS_TOP_RIGHT_EDGE, MOVE_DOWN_RUSH, 41, 10, 0.3);
    s.enemies(3, ENEMY_POPCORN, POS_TOP_RIGHT_RANDOM, MOVE_DOWN_RUSH, 41, 10, 0.1);
    s.enemy(ENEMY_ORB, POS_TOP_LEFT_RANDOM, MOVE_DOWN_2S, 41, 10, 0.2);
    // Rock columns at the outer sixths, centre coins, turret columns.
    s.enemies(3, ENEMY_ROCK, POS_TOP_SIXTH_1, MOVE_DOWN_10_14S, 53, 30, 0.8);
    // The centre rocks from the opening run until 63 s, so for 10 s there are rocks in three
    // columns at once.
    s.enemies(3, ENEMY_ROCK, POS_TOP_SIXTH_5, MOVE_DOWN_10_14S, 53, 30, 0.8);
    s.item(ITEMGROUP_COIN, POS_TOP_CENTER, MOVE_DOWN_5S, 65, 10, 0.2);
    s.enemy(ENEMY_VERTICAL, POS_TOP_THIRD_1, MOVE_DOWN_9S, 65, 10, 0.4);
    s.enemy(ENEMY_VERTICAL, POS_TOP_THIRD_2, MOVE_DOWN_9S, 65, 10, 0.4);
    s.enemy(ENEMY_VERTICAL, POS_TOP_LEFT_EDGE, MOVE_DOWN_9S, 65, 10, 0.8);
    s.enemy(ENEMY_VERTICAL, POS_TOP_RIGHT_EDGE, MOVE_DOWN_9S, 65, 10, 0.8);
    // First bosses, six orb columns, rushing rocks and popcorns.
    s.enemy(ENEMY_BOSS1, POS_TOP_CENTER, MOVE_DOWN_7S, 80, 12, 0.6);
    // The six orb columns leave out the centre, which the bosses fill from 80 s to 92 s and the
    // rushing rocks from 91 s to 96 s.
    s.enemy(ENEMY_ORB, POS_TOP_LEFT_EDGE, MOVE_DOWN_2S, 85, 18, 0.3);
    s.enemy(ENEMY_ORB, POS_TOP_SIXTH_1, MOVE_DOWN_2S, 85, 18, 0.3);
    s.enemy(ENEMY_ORB, POS_TOP_THIRD_1, MOVE_DOWN_2S, 85, 18, 0.3);
    s.enemy(ENEMY_ORB, POS_TOP_RIGHT_EDGE, MOVE_DOWN_2S, 85, 18, 0.3);
    s.enemy(ENEMY_ORB, POS_TOP_SIXTH_5, MOVE_DOWN_2S, 85, 18, 0.3);
    s.enemy(ENEMY_ORB, POS_TOP_THIRD_2, MOVE_DOWN_2S, 85, 18, 0.3);
    s.enemies(2, ENEMY_ROCK, POS_TOP_LEFT_RANDOM, MOVE_DOWN_RUSH, 85, 2, 0.5);
    s.enemies(2, ENEMY_ROCK, POS_TOP_RIGHT_RANDOM, MOVE_DOWN_RUSH, 88, 2, 0.5);
    s.enemy(ENEMY_ROCK, POS_TOP_CENTER, MOVE_DOWN_RUSH, 91, 5, 0.2);
    // At 0.04 s this stream sends 25 popcorns a second, about 225 in 9 s. The infinity mode
    // multiplies the interval by its round factor, down to 0.016 s.
    s.enemy(ENEMY_POPCORN, POS_TOP_RANDOM, MOVE_DOWN_RUSH, 94, 9, 0.04);
    // Finale: second bosses on 9 s paths.
    s.enemy(ENEMY_BOSS2, POS_TOP_CENTER, MOVE_DOWN_9S, 104, 15, 3);
    // The finale stream also ends here: 104 + 15 = 119, with room for five bosses 3 s apart.
    s.marker(119);
}
