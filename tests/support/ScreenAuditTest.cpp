// The screen audit on small screens built to show each fault it looks for, and on a clean one.
#include "support/ScreenAudit.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "support/GameWorldFixture.h"

#include <algorithm>
#include <string>

namespace {

class ScreenAuditTest : public GameWorldFixture {
  protected:
    void SetUp() override {
        startWorld(1);
        engine::Director::getInstance().setDesignResolutionSize(750, 1156);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        host->runFrames(1);
    }
    void TearDown() override {
        scene = nullptr;
        stopWorld();
    }

    /// A mode button (the menu's capsule picture) in the middle of the screen.
    engine::Sprite* button() {
        auto sprite = engine::Sprite::create("btn_green.png");
        sprite->setPosition(375, 578);
        scene->addChild(sprite, 1);
        return sprite.get();
    }
    /// A label centred on `parent` (or at the screen's middle when null).
    engine::Label* text(const std::string& s, engine::Node* parent,
                        engine::Color4B colour = {27, 227, 139, 255}) {
        auto label = engine::Label::createWithTTF(s, "04b.ttf", 30);
        label->setTextColor(colour);
        if (parent) {
            label->setPosition(parent->getContentSize().width / 2, parent->getContentSize().height / 2);
            parent->addChild(label, 1);
        } else {
            label->setPosition(375, 578);
            scene->addChild(label, 2);
        }
        return label.get();
    }
    /// Faults of the running scene that contain `words`.
    std::vector<std::string> faults(const std::string& words) {
        std::vector<std::string> all = ScreenAudit::checkPage(*host, "audit fixture");
        std::vector<std::string> matching;
        std::copy_if(all.begin(), all.end(), std::back_inserter(matching),
                     [&](const std::string& f) { return f.find(words) != std::string::npos; });
        return matching;
    }

    engine::Ptr<engine::Scene> scene;
};

} // namespace

TEST_F(ScreenAuditTest, AShortWordOnAPlainButtonIsClean) {
    text("Go", button());
    EXPECT_TRUE(ScreenAudit::checkPage(*host, "audit fixture").empty());
}

TEST_F(ScreenAuditTest, AWordWiderThanItsButtonSpillsOut) {
    text("A label far too long for any button", button());
    EXPECT_EQ(faults("spills out").size(), 1u);
}

TEST_F(ScreenAuditTest, AWordOverTheRimOfItsButtonIsCaught) {
    engine::Label* label = text("Go", button());
    label->setPositionY(label->getPositionY() + 12); // still inside, but onto the rim at the top
    EXPECT_TRUE(faults("spills out").empty());
    EXPECT_EQ(faults("sits on the rim").size(), 1u);
}

TEST_F(ScreenAuditTest, TwoTextsInTheSamePlaceOverlap) {
    engine::Sprite* b = button();
    text("Go", b);
    text("Stop", nullptr);
    EXPECT_EQ(faults("overlaps").size(), 1u);
}

TEST_F(ScreenAuditTest, AnIconHalfOverAWordIsCaughtAndOneClearOfItIsNot) {
    text("Go", button());
    auto icon = engine::Sprite::createWithSpriteFrameName("tw32.png");
    icon->setScale(3);
    icon->setPosition(375 + 20, 578 + 30);
    scene->addChild(icon, 5);
    EXPECT_EQ(faults("half covered").size(), 1u);
    icon->setPosition(375, 578 + 200);
    EXPECT_TRUE(faults("half covered").empty());
}

TEST_F(ScreenAuditTest, DarkTextOnADarkButtonHasTooLittleContrast) {
    if (!host->enableRendering()) GTEST_SKIP() << "no offscreen renderer here";
    text("Go", button(), {20, 40, 30, 255});
    EXPECT_EQ(faults("contrasts only").size(), 1u);
}

TEST(ScreenAuditContrast, RatiosFollowTheWcagFormula) {
    const float white = ScreenAudit::luminance(255, 255, 255), black = ScreenAudit::luminance(0, 0, 0);
    EXPECT_NEAR(ScreenAudit::contrast(white, black), 21.0f, 0.01f);
    EXPECT_NEAR(ScreenAudit::contrast(black, white), 21.0f, 0.01f);
    // Cyan on pure blue: bright to the eye, only 6.8:1 by luminance.
    EXPECT_NEAR(ScreenAudit::contrast(ScreenAudit::luminance(0, 255, 255), ScreenAudit::luminance(0, 0, 255)),
                6.8f, 0.1f);
}
