// The desktop's own screens over the game, in English and Korean, checked as a player sees them
// (every text fits its art and stands out from what is drawn behind it, see ScreenAudit): the pause
// screen and its quit question over a menu page full of text, the controls card and the volume bars.
// With $QF_DESKTOP_SHOTS set, pictures go there as desktop_<screen>_<language>.png.

#include "menu/MenuFixture.h"

#include "app/GameApplication.h"
#include "app/desktop/DesktopShell.h"
#include "engine/host/VolumeBar.h"
#include "platform/OverlayText.h"
#include "support/ScreenAudit.h"

#include <cstdlib>
#include <memory>
#include <string>

using namespace engine;

namespace {

class DesktopScreensTest : public MenuFixture, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        language = GetParam() == LANG_KOREAN ? "ko" : "en";
        store().setBool(keys::UserDataEverSaved, true);
        store().setInt(keys::DataLanguage, GetParam());
        shell = std::make_unique<DesktopShell>(app, KeyBindings());
    }
    void TearDown() override {
        shell.reset();
        MenuFixture::TearDown();
    }
    void press(const char* name) {
        shell->handleInput(HostInput::keyDown(name));
        shell->handleInput(HostInput::keyUp(name));
        shell->update(1.0f / 60.0f);
    }
    /// Audits the Director's overlay over the frame as drawn, at `minimum` : 1.
    void audit(const std::string& screen, float minimum = 3.0f) {
        std::vector<std::string> faults = ScreenAudit::checkPage(
            *host, "desktop " + screen + " " + language, &Director::getInstance().getOverlay(), minimum);
        EXPECT_TRUE(faults.empty()) << screen << ": " << faults.size()
                                    << " faults, the first: " << faults.front();
        if (const char* shots = std::getenv("QF_DESKTOP_SHOTS"); shots && host->enableRendering())
            host->saveScreenshot(std::string(shots) + "/desktop_" + screen + "_" + language + ".png");
        Director::getInstance().setRenderer(nullptr);
    }

    GameApplication app;
    std::unique_ptr<DesktopShell> shell;
    std::string language;
};

} // namespace

TEST_P(DesktopScreensTest, ThePauseScreenAndItsQuestionReadOverAMenuPage) {
    open();
    runFor(1.0f);
    tapTag(MenuScene::TAG_SETTINGS); // a page of rows of text under the headline
    runFor(1.0f);
    press("escape");
    ASSERT_EQ(shell->getOverlay().getPage(), PauseOverlay::Page::Paused);
    // Nothing underneath reads through: the brightest page text is darker than the dim's own noise.
    audit("pause", 4.5f);
    press("down");
    press("return");
    ASSERT_EQ(shell->getOverlay().getPage(), PauseOverlay::Page::QuitQuestion);
    audit("quit-question", 4.5f);
}

TEST_P(DesktopScreensTest, TheControlsCardReadsOverTheMenu) {
    open();
    runFor(1.0f);
    for (bool pad : {false, true}) {
        ControlsCard card;
        card.show(ControlsLegend::rows(KeyBindings(), pad), dir.path() + "/");
        audit(pad ? "controls-card-pad" : "controls-card-keys");
    }
}

TEST_P(DesktopScreensTest, TheVolumeBarsNameTheirPercentages) {
    open();
    runFor(1.0f);
    VolumeBar bars;
    bars.setFont(OverlayText::font());
    bars.show(80, 35);
    EXPECT_EQ(bars.getTexts(), (std::vector<std::string>{"80%", "35%"}));
    audit("volume");
    bars.show(0, 100);
    EXPECT_EQ(bars.getTexts(), (std::vector<std::string>{"0%", "100%"}));
    audit("volume-ends");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DesktopScreensTest, ::testing::Values(LANG_ENGLISH, LANG_KOREAN),
                         [](const auto& info) { return info.param == LANG_KOREAN ? "Korean" : "English"; });
