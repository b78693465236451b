// The scripts of planets 9 to 16. Times are seconds from the start of each entry's wave; one line per entry
// or run of identical entries, in script order.

#include "stage/StageManager.h"
#include "stage/StageScript.h"

// Writes the timed scripts of eight planets, one method per planet, by turning short declarative
// calls into entries for music, titles, items and enemies. Each method opens a script on its own
// planet's list, puts the music callback first and then appends entries wave by wave. A marker
// call ends each wave, and the times written after it count from zero again, so moving an entry
// across a marker changes when it happens. The methods share no state and can be edited one at a
// time. Windows, title times and marker times are separate literals that nothing here ties
// together, so changing one means checking the others by hand.
void StageManager::initPlanet9() {
    // The script object is a local that is gone at the closing brace, and nothing is returned, so
    // the planet's list is the one link between these calls and the planet. The list and the
    // method must name the same planet.
    StageScript s = StageScript::fresh(list(PLANET_9));
    // Wave 1: a rock storm.
    s.manual(CALLBACK_MUSIC_GAME2, 0.5);
    // The leading number is how many identical entries to write, here four, all with the same
    // timing. Designated fields must keep the order in which the struct declares them, so group,
    // at and path cannot be swapped around.
    s.items(4, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
            {.from = 0, .window = 1, .interval = 0.5});
    s.title(TEXT_WAVE, " 1/5", 0.5);
    // An endless entry has a start and a repeat time but no window, so it carries no end of its
    // own. This one starts at 5 s, after the opening items of the first second, and then repeats
    // every 5 s.
    s.itemsEndless(3, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                   {.from = 5, .every = 5});
    // A window is a length, not an end time: the rocks start at 2 s and run for 14 s, which ends
    // them at 16 s, the time of the marker below.
    s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_10_14S},
            {.from = 2, .window = 14, .interval = 0.15});
    s.marker(16);
    // Wave 2: a denser rock storm with hovers at both edges.
    s.title(TEXT_WAVE, " 2/5", 0.5);
    s.itemsEndless(3, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                   {.from = 0, .every = 5});
    s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_10_14S},
            {.from = 0, .window = 14, .interval = 0.1});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 18, .interval = 2.5});
    // Both edges repeat every 2.5 s, but the right one starts 3 s later, so its hovers come half a
    // second after the left ones: 2.5, 5 and 7.5 s on the left against 3, 5.5 and 8 s on the
    // right. The right window ends at 3 + 18 = 21 s, on the marker.
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 3, .window = 18, .interval = 2.5});
    s.marker(21);
    // Wave 3: popcorns with kamis.
    s.title(TEXT_WAVE, " 3/5", 0.5);
    s.itemsEndless(3, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                   {.from = 0, .every = 5});
    s.enemies(2, {.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 0, .window = 20, .interval = 0.6});
    // Same start, window and interval as the popcorns, so each step brings two popcorns and two
    // kamis together. Change both entries if they are to stay in step.
    s.enemies(2, {.kind = ENEMY_KAMI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 0, .window = 20, .interval = 0.6});
    s.marker(20);
    // Wave 4: yellows with orbs.
    s.title(TEXT_WAVE, " 4/5", 0.5);
    s.itemsEndless(3, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                   {.from = 0, .every = 5});
    s.enemy({.kind = ENEMY_YELLOW, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_10_14S},
            {.from = 0, .window = 20, .interval = 1.5});
    // Orb pairs start 1 s after the first yellow and share its 1.5 s interval, so each pair trails
    // a yellow by 1 s. Their window ends at 18.5 s, before the yellows' 20 s.
    s.enemies(2, {.kind = ENEMY_ORB, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_10_14S},
              {.from = 1, .window = 17.5, .interval = 1.5});
    s.marker(20);
    // Wave 5: kamis and hovers.
    s.title(TEXT_LAST_WAVE, 0.5);
    s.itemsEndless(3, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_ITEM},
                   {.from = 0, .every = 5});
    s.enemy({.kind = ENEMY_KAMI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 0, .window = 30, .interval = 0.2});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_15S},
            {.from = 0, .window = 30, .interval = 2});
    // The three kami streams overlap and add up instead of replacing one another. At one kami per
    // interval that is 5 a second from the start, 10 a second from 10 s and 20 a second from 17 s.
    // All three windows end at 30 s with the marker: 0 + 30, 10 + 20 and 17 + 13.
    s.enemy({.kind = ENEMY_KAMI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 10, .window = 20, .interval = 0.2});
    s.enemy({.kind = ENEMY_KAMI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 17, .window = 13, .interval = 0.1});
    s.marker(30);
}

void StageManager::initPlanet10() {
    StageScript s = StageScript::fresh(list(PLANET_10));
    // Wave 1: hover bursts down the columns.
    s.manual(CALLBACK_MUSIC_GAME, 0.3);
    s.title(TEXT_WAVE, " 1/5", 0.5);
    // The column items have a helper that takes only the timing, so group, position and path are
    // not chosen here. This entry covers the first 2 s, and the endless one below takes over at 5
    // s.
    s.itemColumns({.from = 0, .window = 2, .interval = 0.5});
    s.itemColumnsEndless({.from = 5, .every = 5});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_CENTER, .path = MOVE_DOWN_15S},
            {.from = 7, .window = 2, .interval = 0.25});
    // The bursts start 4 s apart, at 7, 11, 15 and 19 s. After the single centre burst they come
    // as mirrored pairs with identical timing: outer sixths, thirds, then edges. Edit both halves
    // of a pair together or the pattern becomes lopsided.
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_SIXTH_5, .path = MOVE_DOWN_15S},
            {.from = 11, .window = 2, .interval = 0.25});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_SIXTH_1, .path = MOVE_DOWN_15S},
            {.from = 11, .window = 2, .interval = 0.25});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_THIRD_1, .path = MOVE_DOWN_15S},
            {.from = 15, .window = 2, .interval = 0.25});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_THIRD_2, .path = MOVE_DOWN_15S},
            {.from = 15, .window = 2, .interval = 0.25});
    // The edge bursts last 3 s instead of 2 s, so their windows reach 22 s while the marker stands
    // at 21 s.
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_15S},
            {.from = 19, .window = 3, .interval = 0.25});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_15S},
            {.from = 19, .window = 3, .interval = 0.25});
    s.marker(21);
    // Wave 2: turrets at the outer sixths, random hovers.
    s.title(TEXT_WAVE, " 2/5", 0);
    s.itemColumnsEndless({.from = 0, .every = 5});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_SIXTH_1, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 20, .interval = 1});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_SIXTH_5, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 20, .interval = 1});
    // Starting at 0.5 s with the turrets' 1 s interval puts the hovers midway between turret
    // pairs: turrets at 0, 1 and 2 s, hovers at 0.5, 1.5 and 2.5 s.
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_9S},
            {.from = 0.5, .window = 20, .interval = 1});
    s.marker(21);
    // Wave 3: four turret columns.
    s.title(TEXT_WAVE, " 3/5", 0);
    s.itemColumnsEndless({.from = 0, .every = 5});
    // The four columns share start, window, interval and path, so the turrets arrive as rows of
    // four, one row a second. A different path or start in one column would break the rows.
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_SIXTH_1, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 20, .interval = 1});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_SIXTH_5, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 20, .interval = 1});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_THIRD_1, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 20, .interval = 1});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_THIRD_2, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 20, .interval = 1});
    s.marker(19);
    // Wave 4: edge hovers and turret columns.
    s.title(TEXT_WAVE, " 4/5", 0);
    s.itemColumnsEndless({.from = 0, .every = 5});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_15S},
            {.from = 0, .window = 20, .interval = 0.5});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_15S},
            {.from = 0, .window = 20, .interval = 0.5});
    // The turrets come at half the rate of the edge hovers, so every second hover pair starts
    // together with a turret pair. Here they use the 15 s path like the hovers, not the 9 s path
    // of the two waves before.
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_THIRD_1, .path = MOVE_DOWN_15S},
            {.from = 0, .window = 20, .interval = 1});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_THIRD_2, .path = MOVE_DOWN_15S},
            {.from = 0, .window = 20, .interval = 1});
    s.marker(19);
    // Wave 5: hovers in seven columns.
    s.title(TEXT_LAST_WAVE, 0);
    s.itemColumnsEndless({.from = 1, .every = 5});
    // Seven entries with equal timing and path form one full row of hovers each second, from edge
    // to edge. Items start at 1 s and repeat every 5 s, so each drop starts at the same moment as
    // a row.
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_CENTER, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 20, .interval = 1});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 20, .interval = 1});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 20, .interval = 1});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_SIXTH_5, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 20, .interval = 1});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_SIXTH_1, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 20, .interval = 1});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_THIRD_1, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 20, .interval = 1});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_THIRD_2, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 20, .interval = 1});
    s.marker(20);
}

void StageManager::initPlanet11() {
    StageScript s = StageScript::fresh(list(PLANET_11));
    // Single wave of 75 s. Part 1: seven orb rows, then fast turret and orb columns.
    s.manual(CALLBACK_MUSIC_GAME2, 0.2);
    // The parts of this planet are separated by titles only. Without a marker between them the
    // clock is not reset, so the later parts carry times such as 30, 42 and 59.6 s, all measured
    // from the start of the planet.
    s.title(TEXT_WAVE, " 1/4", 0.5);
    // One callback entry is written per time, and the callback itself decides what a row holds.
    // The last four times form two close pairs, 10 and 10.5 s, then 12 and 12.5 s, and the list
    // ends just before the columns begin at 13 s. The literals must all have the same type for the
    // loop over the braced list to compile.
    for (float at : {2.0f, 5.0f, 8.0f, 10.0f, 10.5f, 12.0f, 12.5f}) s.manual(CALLBACK_ORB_ROW_11, at);
    // From here the columns hand over to each other. Turrets hold the sixths from 13 to 18 s, the
    // thirds from 18 to 23 s and the edges from 23 to 28 s. Orbs hold the edges from 15 to 20 s,
    // then the centre and sixths from 20 to 28 s. Each start is the end of the window before it,
    // so lengthening one makes two groups overlap.
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_SIXTH_1, .path = MOVE_DOWN_5S},
            {.from = 13, .window = 5, .interval = 0.2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_SIXTH_5, .path = MOVE_DOWN_5S},
            {.from = 13, .window = 5, .interval = 0.2});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_5S},
            {.from = 15, .window = 5, .interval = 1});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_5S},
            {.from = 15, .window = 5, .interval = 1});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_THIRD_1, .path = MOVE_DOWN_5S},
            {.from = 18, .window = 5, .interval = 0.2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_THIRD_2, .path = MOVE_DOWN_5S},
            {.from = 18, .window = 5, .interval = 0.2});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_CENTER, .path = MOVE_DOWN_5S},
            {.from = 20, .window = 8, .interval = 2});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_SIXTH_1, .path = MOVE_DOWN_5S},
            {.from = 20, .window = 8, .interval = 2});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_SIXTH_5, .path = MOVE_DOWN_5S},
            {.from = 20, .window = 8, .interval = 2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_5S},
            {.from = 23, .window = 5, .interval = 0.2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_5S},
            {.from = 23, .window = 5, .interval = 0.2});
    // Part 2: orb and turret columns at the edges and thirds.
    s.title(TEXT_WAVE, " 2/4", 30);
    // This part is one pattern and its mirror image, each 5 s long. Until 36 s orbs fall on the
    // right edge with turrets on the left edge and first third; then orbs move left while turrets
    // take the right edge and second third. The mirror ends at 41 s, 1 s before the next title.
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_5S},
            {.from = 31, .window = 5, .interval = 0.2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_5S},
            {.from = 31, .window = 5, .interval = 0.2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_THIRD_1, .path = MOVE_DOWN_5S},
            {.from = 31, .window = 5, .interval = 0.2});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_5S},
            {.from = 36, .window = 5, .interval = 0.2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_5S},
            {.from = 36, .window = 5, .interval = 0.2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_THIRD_2, .path = MOVE_DOWN_5S},
            {.from = 36, .window = 5, .interval = 0.2});
    // Part 3: eight orb streams on 2 s paths.
    s.title(TEXT_WAVE, " 3/4", 42);
    // Eight parallel streams over 14 s at 0.7 s make about 20 rounds, or 160 orbs in all. The
    // window ends at 58 s, which leaves 1.6 s before the last title.
    s.enemies(8, {.kind = ENEMY_ORB, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_2S},
              {.from = 44, .window = 14, .interval = 0.7});
    // Part 4: orb and turret columns, yellows, a centre popcorn stream and a centre coin stream.
    s.title(TEXT_LAST_WAVE, 59.6);
    // The windows of this part end at 76 s, or 77 s for the yellows, a little past the marker at
    // 75 s. Since there is only one marker, any change to the length of an earlier part means
    // shifting all these start times too.
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_THIRD_1, .path = MOVE_DOWN_5S},
            {.from = 61, .window = 15, .interval = 0.2});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_THIRD_2, .path = MOVE_DOWN_5S},
            {.from = 61, .window = 15, .interval = 0.2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_5S},
            {.from = 61, .window = 15, .interval = 0.2});
    s.enemy({.kind = ENEMY_YELLOW, .at = POS_TOP_SIXTH_1, .path = MOVE_DOWN_9S},
            {.from = 63, .window = 14, .interval = 2});
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_CENTER, .path = MOVE_DOWN_RUSH},
            {.from = 64, .window = 12, .interval = 0.1});
    // Coins share the popcorns' column and window, 64 to 76 s, but follow a slower repeat of 0.17
    // s against 0.1 s, so the two streams do not keep in step.
    s.item({.group = ITEMGROUP_COIN, .at = POS_TOP_CENTER, .path = MOVE_DOWN_5S},
           {.from = 64, .window = 12, .interval = 0.17});
    s.marker(75);
}

void StageManager::initPlanet12() {
    StageScript s = StageScript::fresh(list(PLANET_12));
    // Wave 1: four first bosses standing at fixed positions.
    s.manual(CALLBACK_MUSIC_GAME2, 0.2);
    s.title(TEXT_WAVE, " 1/5", 0.5);
    s.itemColumns({.from = 0, .window = 2, .interval = 0.5});
    s.itemColumnsEndless({.from = 12, .every = 5});
    // A single spawn needs only a start time, with no window or interval. The four bosses appear 2
    // s apart, at 4, 6, 8 and 10 s, and have no movement path, so each needs a position of its
    // own. The marker follows 2 s after the last.
    s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_CENTER, .path = MOVE_NONE}, {.from = 4});
    s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_THIRD_2, .path = MOVE_NONE}, {.from = 6});
    s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_LEFT_EDGE, .path = MOVE_NONE}, {.from = 8});
    s.enemyOnce({.kind = ENEMY_BOSS1, .at = POS_TOP_SIXTH_5, .path = MOVE_NONE}, {.from = 10});
    s.marker(12);
    // Wave 2: a popcorn and kami storm.
    s.title(TEXT_WAVE, " 2/5", 1);
    s.itemColumns({.from = 1, .window = 2, .interval = 0.5});
    s.itemColumnsEndless({.from = 10, .every = 5});
    // Two popcorn and three kami streams at 0.2 s add up to about 25 enemies a second. They begin
    // at 6 s, after the title at 1 s and the opening items from 1 to 3 s.
    s.enemies(2, {.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 6, .window = 20, .interval = 0.2});
    s.enemies(3, {.kind = ENEMY_KAMI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 6, .window = 20, .interval = 0.2});
    s.marker(25);
    // Wave 3: a rock storm.
    s.title(TEXT_WAVE, " 3/5", 1);
    s.itemColumns({.from = 1, .window = 2, .interval = 0.5});
    s.itemColumnsEndless({.from = 10, .every = 5});
    s.enemies(2, {.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 6, .window = 20, .interval = 0.4});
    // Two layers of rocks share one window but differ in path and rate: about 5 a second on the
    // rush path and 15 a second on this slower one.
    s.enemies(3, {.kind = ENEMY_ROCK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_6_8S},
              {.from = 6, .window = 20, .interval = 0.2});
    s.marker(25);
    // Wave 4: probes at both edges with hovers.
    s.title(TEXT_WAVE, " 4/5", 1);
    s.itemColumns({.from = 1, .window = 2, .interval = 0.5});
    s.itemColumnsEndless({.from = 10, .every = 5});
    s.enemy({.kind = ENEMY_SPHEREPROBE, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_7S},
            {.from = 6, .window = 22, .interval = 0.5});
    s.enemy({.kind = ENEMY_SPHEREPROBE, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_7S},
            {.from = 6, .window = 22, .interval = 0.5});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_7S},
            {.from = 6, .window = 22, .interval = 2});
    // The right side starts 1 s after the left with the same 2 s interval, so hovers alternate:
    // left at 6, 8 and 10 s, right at 7, 9 and 11 s. The later start also carries this window to
    // 29 s, past the marker at 28 s.
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_7S},
            {.from = 7, .window = 22, .interval = 2});
    s.marker(28);
    // Wave 5: bursts of tris and disks.
    s.title(TEXT_LAST_WAVE, 1);
    s.itemColumns({.from = 1, .window = 2, .interval = 0.5});
    s.itemColumnsEndless({.from = 12, .every = 5});
    // Four bursts start 7 s apart, at 5, 12, 19 and 26 s. Each tri burst is three streams of about
    // 20, or 60 tris; each disk burst is three streams of about 11, or 33 disks. The last burst
    // begins 1 s before the marker.
    s.enemies(3, {.kind = ENEMY_TRI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_8_11S},
              {.from = 5, .window = 2, .interval = 0.1});
    s.enemies(3, {.kind = ENEMY_TRI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_8_11S},
              {.from = 12, .window = 2, .interval = 0.1});
    s.enemies(3, {.kind = ENEMY_DISK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_10_14S},
              {.from = 19, .window = 1.1, .interval = 0.1});
    s.enemies(3, {.kind = ENEMY_DISK, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_10_14S},
              {.from = 26, .window = 1.1, .interval = 0.1});
    s.marker(27);
}

void StageManager::initPlanet13() {
    StageScript s = StageScript::fresh(list(PLANET_13));
    // Single wave of 115 s without titles: hovers in shifting columns, blue and weapon items at the edges.
    s.manual(CALLBACK_MUSIC_GAME, 0.2);
    // Items run down the same edge columns as the hovers, on the same path and with the same 0.6 s
    // interval, but start 0.3 s later. That puts each item halfway between two hovers: hovers at
    // 1, 1.6 and 2.2 s, items at 1.3, 1.9 and 2.5 s. Change the intervals together or items drift
    // onto hovers.
    s.item({.group = ITEMGROUP_BLUE, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_5S},
           {.from = 1.3, .window = 110, .interval = 0.6});
    s.item({.group = ITEMGROUP_ANY_WEAPON, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_5S},
           {.from = 1.3, .window = 110, .interval = 0.6});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_5S},
            {.from = 1, .window = 50, .interval = 0.6});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_5S},
            {.from = 1, .window = 50, .interval = 0.6});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_CENTER, .path = MOVE_DOWN_5S},
            {.from = 11, .window = 40, .interval = 0.6});
    // The edge hovers (1 + 50) and the centre hovers (11 + 40) both end at 51 s, exactly when the
    // sixths take over at a quicker 0.4 s interval. The item streams go on at the edges until
    // 111.3 s.
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_SIXTH_5, .path = MOVE_DOWN_5S},
            {.from = 51, .window = 65, .interval = 0.4});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_SIXTH_1, .path = MOVE_DOWN_5S},
            {.from = 51, .window = 65, .interval = 0.4});
    // The thirds join the sixths here instead of replacing them, making four columns from 81 s,
    // and the returning centre makes five from 100 s.
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_THIRD_2, .path = MOVE_DOWN_5S},
            {.from = 81, .window = 35, .interval = 0.4});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_THIRD_1, .path = MOVE_DOWN_5S},
            {.from = 81, .window = 35, .interval = 0.4});
    s.enemy({.kind = ENEMY_HOVER, .at = POS_TOP_CENTER, .path = MOVE_DOWN_5S},
            {.from = 100, .window = 15, .interval = 0.4});
    s.marker(115);
}

void StageManager::initPlanet14() {
    StageScript s = StageScript::fresh(list(PLANET_14));
    // Single wave: the second boss fight.
    s.manual(CALLBACK_MUSIC_BOSS, 0.2);
    s.itemColumns({.from = 0, .window = 2, .interval = 0.5});
    // The endless drops start at 12 s although the marker stands at 5 s, so they matter only while
    // this wave's entries keep running past the marker. The marker here is not the length of the
    // fight.
    s.itemColumnsEndless({.from = 12, .every = 5});
    s.enemyOnce({.kind = ENEMY_BOSS2, .at = POS_TOP_CENTER, .path = MOVE_NONE}, {.from = 4});
    s.marker(5);
}

void StageManager::initPlanet15() {
    StageScript s = StageScript::fresh(list(PLANET_15));
    // Wave 1: first bosses flying among tris on 15 s paths.
    s.manual(CALLBACK_MUSIC_GAME2, 0.2);
    s.title(TEXT_WAVE, " 1/5", 0.5);
    s.itemColumns({.from = 0, .window = 2, .interval = 0.5});
    s.itemColumnsEndless({.from = 7, .every = 5});
    s.enemy({.kind = ENEMY_BOSS1, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_15S},
            {.from = 3, .window = 39, .interval = 3});
    // Tris start 1.5 s after the bosses with the same 3 s interval, so a group of seven falls
    // midway between two bosses: bosses at 3, 6 and 9 s, tris at 4.5, 7.5 and 10.5 s.
    s.enemies(7, {.kind = ENEMY_TRI, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_15S},
              {.from = 4.5, .window = 39, .interval = 3});
    s.marker(40);
    // Wave 2: three standing first bosses.
    s.title(TEXT_WAVE, " 2/5", 0.5);
    s.itemColumnsEndless({.from = 2, .every = 5});
    // A 3 s window with a 1 s interval gives the three bosses, at 3, 4 and 5 s. One entry is
    // enough because the position is random, unlike the fixed places on planet 12.
    s.enemy({.kind = ENEMY_BOSS1, .at = POS_TOP_RANDOM, .path = MOVE_NONE},
            {.from = 3, .window = 3, .interval = 1});
    s.marker(5);
    // Wave 3: six bursts of hovers.
    s.title(TEXT_WAVE, " 3/5", 0.5);
    s.itemColumnsEndless({.from = 0, .every = 4});
    // Each start time writes six streams lasting 2 s, followed by a 2 s pause, for about 40 hovers
    // a burst. The last burst runs from 23 to 25 s and ends on the marker, so adding a start time
    // means moving the marker. Items every 4 s from 0 s land inside each burst, at 4 s in the one
    // from 3 to 5 s and so on.
    for (float from : {3.0f, 7.0f, 11.0f, 15.0f, 19.0f, 23.0f})
        s.enemies(6, {.kind = ENEMY_HOVER, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_15S},
                  {.from = from, .window = 2, .interval = 0.3});
    s.marker(25);
    // Wave 4: turrets at both edges with moving first bosses.
    s.title(TEXT_WAVE, " 4/5", 0.5);
    s.itemColumnsEndless({.from = 0, .every = 4});
    // Three entries per edge, 0.1 s apart, make tight groups of three turrets. The left edge fires
    // its group at 3, 3.1 and 3.2 s, the right edge at 4, 4.1 and 4.2 s, and the 2 s interval then
    // keeps the sides alternating every second.
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 3, .window = 25, .interval = 2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 4, .window = 25, .interval = 2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 3.1, .window = 25, .interval = 2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 4.1, .window = 25, .interval = 2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 3.2, .window = 25, .interval = 2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 4.2, .window = 25, .interval = 2});
    s.enemy({.kind = ENEMY_BOSS1, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_9S},
            {.from = 3, .window = 25, .interval = 1});
    s.marker(28);
    // Wave 5: first bosses on 7 s paths.
    s.title(TEXT_LAST_WAVE, 0.5);
    s.itemColumnsEndless({.from = 0, .every = 4});
    // Two streams at 0.65 s bring about three moving bosses a second. Their window reaches 28 s,
    // past the marker at 25 s.
    s.enemies(2, {.kind = ENEMY_BOSS1, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_7S},
              {.from = 3, .window = 25, .interval = 0.65});
    s.marker(25);
}

void StageManager::initPlanet16() {
    StageScript s = StageScript::fresh(list(PLANET_16));
    // Single wave of 119 s. Opening: coins, rock columns, weapon streams.
    s.manual(CALLBACK_MUSIC_GAME2, 0);
    // Coins and weapons run underneath the whole script up to 105 s and 100 s, crossing all the
    // sections below, which set their own times from the same start.
    s.item({.group = ITEMGROUP_COIN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_9S},
           {.from = 5, .window = 100, .interval = 1});
    s.enemies(4, {.kind = ENEMY_ROCK, .at = POS_TOP_CENTER, .path = MOVE_DOWN_10_14S},
              {.from = 2, .window = 61, .interval = 0.6});
    s.items(5, {.group = ITEMGROUP_ANY_WEAPON, .at = POS_ITEM_SLOT, .path = MOVE_DOWN_9S},
            {.from = 0, .window = 100, .interval = 4});
    // Popcorn swarms alternating sides, with yellows and orbs.
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_RUSH},
            {.from = 5, .window = 10, .interval = 0.3});
    // The swarms start 12 s apart, at 5, 17, 29 and 41 s, last 10 s each and leave 2 s of pause
    // while the side changes. Each joins one edge stream with three random streams on the same
    // half, about 33 popcorns a second. The companion enemy comes from the opposite half: yellows
    // for the first two swarms, orbs for the last two.
    s.enemies(3, {.kind = ENEMY_POPCORN, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 5, .window = 10, .interval = 0.1});
    s.enemy({.kind = ENEMY_YELLOW, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_9S},
            {.from = 5, .window = 10, .interval = 0.8});
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_RUSH},
            {.from = 17, .window = 10, .interval = 0.3});
    s.enemies(3, {.kind = ENEMY_POPCORN, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 17, .window = 10, .interval = 0.1});
    s.enemy({.kind = ENEMY_YELLOW, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_9S},
            {.from = 17, .window = 10, .interval = 0.8});
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_RUSH},
            {.from = 29, .window = 10, .interval = 0.3});
    s.enemies(3, {.kind = ENEMY_POPCORN, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 29, .window = 10, .interval = 0.1});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_2S},
            {.from = 29, .window = 10, .interval = 0.2});
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_RUSH},
            {.from = 41, .window = 10, .interval = 0.3});
    s.enemies(3, {.kind = ENEMY_POPCORN, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 41, .window = 10, .interval = 0.1});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_2S},
            {.from = 41, .window = 10, .interval = 0.2});
    // Rock columns at the outer sixths, centre coins, turret columns.
    s.enemies(3, {.kind = ENEMY_ROCK, .at = POS_TOP_SIXTH_1, .path = MOVE_DOWN_10_14S},
              {.from = 53, .window = 30, .interval = 0.8});
    s.enemies(3, {.kind = ENEMY_ROCK, .at = POS_TOP_SIXTH_5, .path = MOVE_DOWN_10_14S},
              {.from = 53, .window = 30, .interval = 0.8});
    // The centre is free for coins because the opening rock column ended at 2 + 61 = 63 s. The
    // outer sixths still carry rocks until 83 s, so the turrets use the thirds and edges.
    s.item({.group = ITEMGROUP_COIN, .at = POS_TOP_CENTER, .path = MOVE_DOWN_5S},
           {.from = 65, .window = 10, .interval = 0.2});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_THIRD_1, .path = MOVE_DOWN_9S},
            {.from = 65, .window = 10, .interval = 0.4});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_THIRD_2, .path = MOVE_DOWN_9S},
            {.from = 65, .window = 10, .interval = 0.4});
    // Edge turrets repeat at 0.8 s against 0.4 s on the thirds, so every second pair on the thirds
    // starts together with an edge pair.
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 65, .window = 10, .interval = 0.8});
    s.enemy({.kind = ENEMY_VERTICAL, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_9S},
            {.from = 65, .window = 10, .interval = 0.8});
    // First bosses, six orb columns, rushing rocks and popcorns.
    s.enemy({.kind = ENEMY_BOSS1, .at = POS_TOP_CENTER, .path = MOVE_DOWN_7S},
            {.from = 80, .window = 12, .interval = 0.6});
    // Orbs fill six columns from 85 to 103 s and leave out the centre, which bosses use from 80 to
    // 92 s and rocks from 91 to 96 s. The six entries are alike but for the position and must
    // change together to keep the rows level.
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_LEFT_EDGE, .path = MOVE_DOWN_2S},
            {.from = 85, .window = 18, .interval = 0.3});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_SIXTH_1, .path = MOVE_DOWN_2S},
            {.from = 85, .window = 18, .interval = 0.3});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_THIRD_1, .path = MOVE_DOWN_2S},
            {.from = 85, .window = 18, .interval = 0.3});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_RIGHT_EDGE, .path = MOVE_DOWN_2S},
            {.from = 85, .window = 18, .interval = 0.3});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_SIXTH_5, .path = MOVE_DOWN_2S},
            {.from = 85, .window = 18, .interval = 0.3});
    s.enemy({.kind = ENEMY_ORB, .at = POS_TOP_THIRD_2, .path = MOVE_DOWN_2S},
            {.from = 85, .window = 18, .interval = 0.3});
    // The rocks move across in turn: left half from 85 to 87 s, right half from 88 to 90 s, then
    // the centre from 91 s.
    s.enemies(2, {.kind = ENEMY_ROCK, .at = POS_TOP_LEFT_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 85, .window = 2, .interval = 0.5});
    s.enemies(2, {.kind = ENEMY_ROCK, .at = POS_TOP_RIGHT_RANDOM, .path = MOVE_DOWN_RUSH},
              {.from = 88, .window = 2, .interval = 0.5});
    s.enemy({.kind = ENEMY_ROCK, .at = POS_TOP_CENTER, .path = MOVE_DOWN_RUSH},
            {.from = 91, .window = 5, .interval = 0.2});
    // An interval of 0.04 s is the shortest in these scripts, about 25 popcorns a second or 225
    // over the 9 s. The stream ends at 103 s together with the orbs, 1 s before the finale.
    s.enemy({.kind = ENEMY_POPCORN, .at = POS_TOP_RANDOM, .path = MOVE_DOWN_RUSH},
            {.from = 94, .window = 9, .interval = 0.04});
    // Finale: second bosses on 9 s paths.
    s.enemy({.kind = ENEMY_BOSS2, .at = POS_TOP_CENTER, .path = MOVE_DOWN_9S},
            {.from = 104, .window = 15, .interval = 3});
    // The finale runs from 104 s for 15 s at one boss every 3 s, so five start, at 104, 107, 110,
    // 113 and 116 s. The marker stands at the end of that window and must move with it.
    s.marker(119);
}
