// The battle's glyphs are prepared ahead: once they are, a battle's titles, its end panels and the rate
// prompt appear without rasterising a glyph on the frame they appear, in either language.

#include "BattleFixture.h"

#include "battle/BattleText.h"
#include "common/GameEvents.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/GlyphWarmup.h"

#include <ostream>

namespace {

struct EndCase {
    const char* name;
    _planetid planet;
    int storedPlanet; ///< the player's progress before the run
    const char* event;
    _langoption language;
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class PreparedGlyphsTest : public BattleFixture, public ::testing::WithParamInterface<EndCase> {};

} // namespace

TEST_P(PreparedGlyphsTest, TheBattleAndItsEndRasteriseNothingNew) {
    const EndCase& c = GetParam();
    engine::Settings::getInstance().setInt(keys::DataLanguage, c.language);
    engine::Settings::getInstance().setInt(keys::DataCurrentPlanet, c.storedPlanet);
    BattleText::prepareGlyphs();
    while (engine::GlyphWarmup::rasteriseFor(1000.0) > 0) {
    }
    size_t prepared = engine::GlyphAtlas::rasterisedTotal();
    startBattle(c.planet);
    runFor(4.0f); // the first titles and hints come and go
    StageManager::getInstance()->coinCount = 1234;
    StageManager::getInstance()->killCount = 567;
    dispatch(c.event);
    runFor(4.0f);
    EXPECT_EQ(engine::GlyphAtlas::rasterisedTotal(), prepared);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PreparedGlyphsTest,
    ::testing::Values(
        EndCase{"StageClear", PLANET_1, PLANET_1, game_events::kStageClear, LANG_ENGLISH},
        EndCase{"RatePrompt", PLANET_5, PLANET_5, game_events::kStageClear, LANG_ENGLISH},
        EndCase{"LastPlanet", PLANET_16, PLANET_16, game_events::kStageClear, LANG_ENGLISH},
        EndCase{"GameOver", PLANET_3, PLANET_3, game_events::kGameOver, LANG_ENGLISH},
        EndCase{"InfinityGameOver", PLANET_INFINITY, PLANET_16, game_events::kGameOver, LANG_ENGLISH},
        EndCase{"KoreanRatePrompt", PLANET_5, PLANET_5, game_events::kStageClear, LANG_KOREAN},
        EndCase{"KoreanInfinityGameOver", PLANET_INFINITY, PLANET_16, game_events::kGameOver, LANG_KOREAN}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });
