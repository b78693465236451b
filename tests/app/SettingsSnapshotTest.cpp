// A replay's settings go through the same range rules as the game's own reads.

#include "app/autopilot/SettingsSnapshot.h"
#include "engine/base/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TempDirectory.h"
#include "progress/StoredKeys.h"

#include "progress/ProgressFixture.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// Gives the suite its own name while using ProgressFixture unchanged. Values go in as text through
// SettingsSnapshot::restore and are read back from the shared Settings instance.
class SettingsSnapshotTest : public ProgressFixture {};

} // namespace

TEST_F(SettingsSnapshotTest, HostileReplaySettingsAreBroughtIntoRange) {
    SettingsSnapshot::restore({
        {keys::DataCurrentPlanet, 'i', "2147483647"},
        {keys::DataDeathCount, 'i', "-2147483648"},
        {keys::DataKillCount, 'i', "99999999999999"},
        {keys::DataCoinCount, 'i', "-99999999999999"},
        {keys::DataLanguage, 'i', "5"},
        {keys::DataEndlessTime, 'f', "2143289344"}, // a NaN
        {keys::DataWarpCount, 'f', "12"},           // wrong type: skipped
        {"NoSuchKey", 'i', "1"},
    });
    engine::Settings& store = engine::Settings::getInstance();
    EXPECT_EQ(store.getInt(keys::DataCurrentPlanet), 16);
    EXPECT_EQ(store.getInt(keys::DataDeathCount), 0);
    // The text is far beyond an int, so it ends at INT_MAX instead of wrapping; the equally large
    // negative coin count ends at 0.
    EXPECT_EQ(store.getInt(keys::DataKillCount), INT_MAX);
    EXPECT_EQ(store.getInt(keys::DataCoinCount), 0);
    // The language is restored as given: 5 fits an int and is not narrowed here.
    EXPECT_EQ(store.getInt(keys::DataLanguage), 5);
    EXPECT_EQ(store.getFloat(keys::DataEndlessTime), 0.0f);
    // has() is asked because a getter's default could not be told from a stored zero.
    EXPECT_FALSE(store.has(keys::DataWarpCount));
    EXPECT_FALSE(store.has("NoSuchKey"));
}
