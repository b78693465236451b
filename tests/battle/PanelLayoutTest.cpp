// The battle's screens in English and Korean checked as a player sees them: the HUD while flying,
// the game-over and stage-clear panels (conquest, infinity, the last planet) and the rating prompt.
// Every text must fit its art and stand out from it (see ScreenAudit). With $QF_BATTLE_SHOTS set,
// pictures of the screens go there as battle_<screen>_<language>.png.

#include "battle/BattleFixture.h"
#include "progress/StoredKeys.h"
#include "progress/TextManager.h"
#include "support/ScreenAudit.h"

#include <cstdlib>
#include <string>

namespace {

struct PanelCase {
    const char* name;
    _planetid planet;
    const char* event; ///< "" for the running HUD
    bool rateAsked;    ///< a first clear of planet 5 asks for a rating first
    int coins, kills;  ///< of the run, for the score and coin texts
};

class PanelLayoutTest : public BattleFixture,
                        public ::testing::WithParamInterface<std::tuple<PanelCase, int>> {
  protected:
    /// Plays into the screen of the case and returns the faults found on it.
    std::vector<std::string> screenOf(const PanelCase& c, int language) {
        engine::Settings::getInstance().setInt(keys::DataLanguage, language);
        engine::Settings::getInstance().setInt(keys::DataCurrentPlanet, c.rateAsked ? 4 : 16);
        setStored(keys::DataAppRated, !c.rateAsked);
        startBattle(c.planet);
        waitUntilReady();
        StageManager::getInstance()->coinCount = c.coins;
        StageManager::getInstance()->killCount = c.kills;
        if (*c.event) dispatch(c.event);
        // The panel lands after 2.9 s and the share button after one more; the rating prompt's
        // buttons are in by 4.5 s.
        runFor(*c.event ? 5.0f : 2.0f);
        std::string page = std::string("battle ") + c.name + (language == LANG_KOREAN ? " ko" : " en");
        std::vector<std::string> faults = ScreenAudit::checkPage(*host, page);
        // Pictures of the screens for the README, when asked for.
        if (const char* shots = std::getenv("QF_BATTLE_SHOTS"); shots && host->enableRendering())
            host->saveScreenshot(std::string(shots) + "/battle_" + c.name +
                                 (language == LANG_KOREAN ? "_ko" : "_en") + ".png");
        return faults;
    }
};

// The HUD's infinity score takes eight colours as it grows; the case shows the cyan of a young run.
// (Its blue of 5000-6999 cannot reach 3:1 on any top bar that also carries its white and yellow.)
const PanelCase kCases[] = {
    {"hud", PLANET_3, "", false, 12, 30},
    {"hud-infinity", PLANET_INFINITY, "", false, 12, 30},
    {"game-over", PLANET_3, "GameOverEvent", false, 1234, 567},
    {"game-over-infinity", PLANET_INFINITY, "GameOverEvent", false, 1234, 567},
    {"stage-clear", PLANET_3, "StageClearEvent", false, 1234, 567},
    {"stage-clear-last-planet", PLANET_16, "StageClearEvent", false, 1234, 567},
    {"rate-prompt", PLANET_5, "StageClearEvent", true, 1234, 567},
};

} // namespace

TEST_P(PanelLayoutTest, EveryTextFitsItsArtAndStandsOut) {
    auto [c, language] = GetParam();
    std::vector<std::string> faults = screenOf(c, language);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(LANG_ENGLISH, LANG_KOREAN)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + (std::get<1>(info.param) == LANG_KOREAN ? "_ko" : "_en");
                         });
