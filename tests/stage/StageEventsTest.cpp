// Titles and scripted events of manual entries.

#include "StageFixture.h"

#include "engine/core/Label.h"
#include "progress/StoredKeys.h"
#include "progress/TextManager.h"

namespace {

using engine::Vec2;

class StageEventsTest : public StageFixture {
  protected:
    // Finds the labels among the layer's direct children, in child order. The pointers don't own
    // the labels, so one must not be used after frames() has let its label be removed.
    std::vector<engine::Label*> labels() {
        std::vector<engine::Label*> found;
        for (const engine::Ptr<engine::Node>& child : layer->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) found.push_back(label);
        return found;
    }
    // Runs an event directly by its id, without a script or a wait for its time.
    void fire(_manualcallbackid id) { manager->manualSpawnCallback(layer, ObjectSpawn(SPAWN_MANUAL, id, 0)); }
};

TEST_F(StageEventsTest, ATitleSwoopsInFromTheRightAndIsGoneAfter12s) {
    std::string longTitle(80, 'W');
    manager->textSpawnCallback(layer, ObjectSpawn(SPAWN_TEXT, longTitle, 0));
    ASSERT_EQ(labels().size(), 1u);
    engine::Label* title = labels().front();
    EXPECT_EQ(title->getString(), longTitle);
    EXPECT_EQ(title->getLocalZOrder(), 105);
    // The title starts 180 beyond the right edge.
    EXPECT_FLOAT_EQ(title->getPositionX(), width() + 180);
    // At 60 frames per second, 36 frames are 0.6 s, half of the title's 1.2 s; by then it should
    // be at the centre.
    frames(36 + 1);
    EXPECT_NEAR(title->getPositionX(), width() / 2, 1.0f);
    frames(36);
    EXPECT_TRUE(labels().empty());
}

TEST_F(StageEventsTest, TheMarkerShowsNothingAndUnknownIdsDoNothing) {
    size_t children = layer->getChildrenCount();
    fire(CALLBACK_WAVE_END);
    EXPECT_TRUE(manager->waitingForWaveEnd);
    EXPECT_EQ(manager->waveIndex, 1);
    // Cleared by hand so that, if it is set again below, only the unknown ids can have done it.
    manager->waitingForWaveEnd = false;
    fire(static_cast<_manualcallbackid>(18));
    fire(static_cast<_manualcallbackid>(-1));
    EXPECT_EQ(layer->getChildrenCount(), children);
    EXPECT_FALSE(manager->waitingForWaveEnd);
    EXPECT_EQ(manager->waveIndex, 1);
}

TEST_F(StageEventsTest, HintsSitWhereTheHudSaysAndCaptionsBesideTheTopCentre) {
    fire(CALLBACK_TUTORIAL_LIFE);
    fire(CALLBACK_TUTORIAL_SPECIAL);
    fire(CALLBACK_CAPTION_RAINBOW);
    std::vector<engine::Label*> shown = labels();
    ASSERT_EQ(shown.size(), 3u);
    // 80 is the top bar height reported by StageTestLayer; in the same way, the 200 two lines down
    // is its special button position.
    EXPECT_EQ(shown[0]->getPosition(), Vec2(width() - 10, height() - 80 - 35));
    EXPECT_EQ(shown[0]->getAnchorPoint(), Vec2(1, 0.5f));
    EXPECT_EQ(shown[1]->getPosition(), Vec2(10, 200 - 115));
    // The caption starts 150 above the top edge, off the screen.
    EXPECT_EQ(shown[2]->getPosition(), Vec2(width() / 2 + 60, height() + 150));
    EXPECT_EQ(shown[2]->getTextColor(), (engine::Color4B{255, 255, 0, 255}));
    // Three seconds outlast the caption, while the two hints stay.
    frames(3 * 60);
    EXPECT_EQ(labels().size(), 2u) << "the caption blinks out after 2.5 s";
}

TEST_F(StageEventsTest, HintsAndCaptionsFollowTheStoredLanguageWhenTheyFire) {
    // The language has to be stored before the events fire, since the text is chosen at that
    // moment.
    engine::Settings::getInstance().setInt(keys::DataLanguage, LANG_KOREAN);
    fire(CALLBACK_TUTORIAL_MOVE);
    fire(CALLBACK_CAPTION_HOVER);
    std::vector<engine::Label*> shown = labels();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getString(), TextManager::getInstance().getText(TEXT_TUTORIAL_MOVE, LANG_KOREAN));
    EXPECT_EQ(shown[1]->getString(), TextManager::getInstance().getText(TEXT_HOVER_TYPE, LANG_KOREAN));
    // Makes sure the two languages differ for this text; otherwise the check above would pass in
    // English as well.
    EXPECT_NE(shown[1]->getString(), TextManager::getInstance().getText(TEXT_HOVER_TYPE, LANG_ENGLISH));
}

TEST_F(StageEventsTest, TheFourteenOrbRowSpansTheWidth) {
    fire(CALLBACK_ORB_ROW_14);
    ASSERT_EQ(field.enemies.size(), 14u);
    EXPECT_FLOAT_EQ(field.enemies.front()->getPositionX(), 0.0f);
    EXPECT_NEAR(field.enemies.back()->getPositionX(), width(), 0.01f);
    for (const engine::Ptr<Enemy>& orb : field.enemies) EXPECT_EQ(orb->enemyId, ENEMY_ORB);
    // The second row adds to the field instead of replacing the first: 14 + 11 = 25.
    fire(CALLBACK_ORB_ROW_11);
    EXPECT_EQ(field.enemies.size(), 25u);
}

TEST_F(StageEventsTest, TheWarningFlashCoversTheBottomStripFor25s) {
    // A copy of the child list from before the event, so the flash can be found as the one child
    // not in it, whatever its position or type.
    std::vector<engine::Ptr<engine::Node>> before = layer->getChildren();
    size_t children = before.size();
    fire(CALLBACK_WARNING_FLASH);
    ASSERT_EQ(layer->getChildrenCount(), children + 1);
    engine::Node* flash = nullptr;
    for (const engine::Ptr<engine::Node>& child : layer->getChildren())
        if (std::find(before.begin(), before.end(), child) == before.end()) flash = child;
    ASSERT_NE(flash, nullptr);
    // The bounding box includes the node's scale, so this measures the area covered in the layer.
    EXPECT_NEAR(flash->getBoundingBox().size.width, width(), 0.01f);
    EXPECT_NEAR(flash->getBoundingBox().size.height, 100.0f, 0.01f);
    EXPECT_EQ(flash->getColor(), engine::Color3B::RED);
    // 150 frames are 2.5 s, and one more lets the removal take place.
    frames(150 + 1);
    EXPECT_EQ(layer->getChildrenCount(), children);
}

} // namespace
