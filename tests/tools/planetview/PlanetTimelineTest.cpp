// The timeline pictures: every entry of a list drawn once, in script order, where its wave and its
// time put it, for the sixteen planets and the infinity list.

#include "tools/planetview/PlanetTimeline.h"
#include "tools/planetview/PlanetLists.h"
#include "tools/planetview/TimelinePicture.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

using planetview::PlanetTimeline;
using planetview::TimelineMark;
using planetview::TimelinePicture;

ObjectSpawn enemy(float time, float window, float interval) {
    return ObjectSpawn(SPAWN_ENEMY, ENEMY_TRI, POS_TOP_CENTER, MOVE_DOWN_9S, time, window, interval);
}

ObjectSpawn marker(float time) {
    return ObjectSpawn(SPAWN_MANUAL, CALLBACK_WAVE_END, time);
}

/// True when some pixel in the 11 x 11 box around (x, y) differs from the row's own background,
/// read at the picture's right edge on the same line.
bool inkedAround(const assetgen::Image& image, int x, int y) {
    assetgen::Rgba background = image.get(image.width() - 1, y);
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx)
            if (image.get(x + dx, y + dy) != background) return true;
    return false;
}

/// Every entry drawn once in script order, each mark a copy of its entry at its wave's start plus its
/// time, and a glyph on the picture where the mark says.
void expectDrawnInScriptOrder(const std::vector<ObjectSpawn>& spawns, const std::string& name) {
    SCOPED_TRACE(name);
    PlanetTimeline timeline(spawns);
    TimelinePicture picture(timeline, name);
    std::vector<int> scriptOrder(spawns.size());
    std::iota(scriptOrder.begin(), scriptOrder.end(), 0);
    EXPECT_EQ(picture.drawnEntries(), scriptOrder);
    ASSERT_EQ(timeline.marks().size(), spawns.size());
    int wave = 0;
    for (const TimelineMark& mark : timeline.marks()) {
        const ObjectSpawn& entry = spawns[mark.entry];
        EXPECT_EQ(mark.spawn.spawnType, entry.spawnType);
        EXPECT_EQ(mark.spawn.time, entry.time);
        EXPECT_EQ(mark.wave, wave);
        EXPECT_FLOAT_EQ(mark.start, timeline.waveStarts()[wave] + entry.time);
        if (mark.spawns != 0 && mark.scheduled) {
            EXPECT_TRUE(inkedAround(picture.image(), picture.xOf(mark.start), picture.yOf(mark)))
                << "entry " << mark.entry << " at " << mark.start << " s is not on the picture";
        }
        if (entry.isWaveMarker()) ++wave;
    }
}

TEST(PlanetTimelineTest, LaysWavesEndToEndAndEveryEntryAtItsOwnTime) {
    const std::vector<ObjectSpawn> spawns = {
        enemy(5, 18, 6),                                     // 5, 11, 17
        marker(10),                                          // wave 2 starts at 10
        ObjectSpawn(SPAWN_TEXT, std::string("WAVE 2/2"), 2), // 12
        ObjectSpawn(SPAWN_ITEM, ITEMGROUP_COIN, POS_TOP_RANDOM, MOVE_DOWN_2S, 1, -1, 3), // endless from 11
        enemy(0.5f, 0.2f, 1), // window under interval: none
        marker(20),           // the stage ends at 30
        enemy(1, 1, 1),       // behind the last marker
    };
    PlanetTimeline timeline(spawns);
    EXPECT_EQ(timeline.waveStarts(), (std::vector<float>{0, 10, 30}));
    const std::vector<TimelineMark>& m = timeline.marks();
    ASSERT_EQ(m.size(), spawns.size());
    struct Expected {
        int wave;
        float start;
        float last;
        int spawns;
        bool scheduled;
    };
    const Expected expected[] = {
        {.wave = 0, .start = 5, .last = 17, .spawns = 3, .scheduled = true},
        {.wave = 0, .start = 10, .last = 10, .spawns = 1, .scheduled = true},
        {.wave = 1, .start = 12, .last = 12, .spawns = 1, .scheduled = true},
        {.wave = 1, .start = 11, .last = 30, .spawns = -1, .scheduled = true},
        {.wave = 1, .start = 10.5f, .last = 10.5f, .spawns = 0, .scheduled = true},
        {.wave = 1, .start = 30, .last = 30, .spawns = 1, .scheduled = true},
        {.wave = 2, .start = 31, .last = 31, .spawns = 1, .scheduled = false},
    };
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m[i].entry, i);
        EXPECT_EQ(m[i].wave, expected[i].wave);
        EXPECT_FLOAT_EQ(m[i].start, expected[i].start);
        EXPECT_FLOAT_EQ(m[i].last, expected[i].last);
        EXPECT_EQ(m[i].spawns, expected[i].spawns);
        EXPECT_EQ(m[i].scheduled, expected[i].scheduled);
    }
    EXPECT_FLOAT_EQ(timeline.duration(), 31);
    expectDrawnInScriptOrder(spawns, "FIXTURE");
}

TEST(PlanetTimelineTest, EveryPlanetAndInfinityPictureDrawsEachEntryInScriptOrder) {
    std::vector<planetview::PlanetList> lists = planetview::PlanetLists::build(1);
    ASSERT_EQ(lists.size(), 17u);
    for (const planetview::PlanetList& list : lists) {
        EXPECT_FALSE(list.spawns.empty()) << list.title;
        expectDrawnInScriptOrder(list.spawns, list.title);
    }
    EXPECT_EQ(lists.front().fileName, "planet-01.png");
    EXPECT_EQ(lists.back().fileName, "infinity.png");
}

TEST(PlanetTimelineTest, EntriesOutOfTimeOrderAreDrawnWhereTheirTimePutsThem) {
    // Planet 1's first wave lists a rock at 26.9 s before rocks at 26.2 s and 26.5 s.
    std::vector<planetview::PlanetList> lists = planetview::PlanetLists::build(1);
    const std::vector<ObjectSpawn>& spawns = lists[PLANET_1].spawns;
    PlanetTimeline timeline(spawns);
    TimelinePicture picture(timeline, "PLANET 1");
    int outOfOrder = 0;
    for (size_t i = 1; i < spawns.size(); ++i) {
        const TimelineMark& before = timeline.marks()[i - 1];
        const TimelineMark& after = timeline.marks()[i];
        if (before.wave != after.wave || !(after.start < before.start)) continue;
        ++outOfOrder;
        EXPECT_LT(picture.xOf(after.start), picture.xOf(before.start));
        EXPECT_TRUE(inkedAround(picture.image(), picture.xOf(after.start), picture.yOf(after)));
    }
    EXPECT_GT(outOfOrder, 0);
}

TEST(PlanetTimelineTest, TheSameSeedGivesTheSamePictures) {
    std::vector<planetview::PlanetList> first = planetview::PlanetLists::build(7);
    std::vector<planetview::PlanetList> second = planetview::PlanetLists::build(7);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        PlanetTimeline a(first[i].spawns);
        PlanetTimeline b(second[i].spawns);
        EXPECT_EQ(TimelinePicture(a, first[i].title).image().pixels(),
                  TimelinePicture(b, second[i].title).image().pixels())
            << first[i].title;
    }
}

} // namespace
