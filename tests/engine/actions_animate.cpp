// Frame animation: frame k shows from k × delay on, loops repeat the frames, and the sprite gets its
// original frame back when the animation asks for it.

#include "ActionFixture.h"

#include "engine/core/ActionComposite.h"
#include "engine/core/Animation.h"
#include "engine/core/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

class AnimateTest : public qftest::ActionFixture {
  protected:
    void SetUp() override {
        ActionFixture::SetUp();
        texture = Texture::createWithPixels(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
        // The frames share one texture and differ in the x of their rectangle, so they are
        // distinct objects that shown() can tell apart.
        for (int i = 0; i < 4; ++i) pictures.push_back(SpriteFrame::create(texture, Rect(float(i), 0, 1, 1)));
        sprite = Sprite::createWithSpriteFrame(pictures[0]);
        scene->addChild(sprite);
    }
    void TearDown() override {
        sprite.reset();
        ActionFixture::TearDown();
    }
    /// Index in `pictures` of the frame the sprite shows.
    int shown() const {
        // Compares pointers, not rectangles. 0 is the sprite's original frame; -1 means it shows a
        // frame that is not in the list.
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (pictures[i] == sprite->getSpriteFrame()) return int(i);
        }
        return -1;
    }

    Ptr<Texture> texture;
    std::vector<Ptr<SpriteFrame>> pictures;
    Ptr<Sprite> sprite;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayOverEveryLoop) {
    Ptr<Animation> animation = Animation::create({pictures[1], pictures[2], pictures[3]}, 0.1f, 2);
    Ptr<Animate> animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);
    // Starts the action at elapsed time zero and leaves the picture as it is, so the 36 steps of
    // the loop cover exactly 0.6 s.
    frame();
    std::map<int, int> firstFrameShowing; // frame number -> index shown from then on
    int last = shown();
    for (int i = 1; i <= 36; ++i) {
        frame();
        // Records changes alone, so an extra flicker or a missed wrap from picture 3 to 1 at step
        // 18 makes the map comparison fail.
        if (shown() != last) firstFrameShowing[i] = last = shown();
    }
    // 0.1 s is 6 frames: frame 1 of the animation shows from the first step, the next ones 6 apart.
    std::map<int, int> expected{{1, 1}, {6, 2}, {12, 3}, {18, 1}, {24, 2}, {30, 3}};
    EXPECT_EQ(firstFrameShowing, expected);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shown(), 3) << "without restore the last frame stays";
}

TEST_F(AnimateTest, RestoresTheOriginalFrameAtTheEndAndWhenStopped) {
    Ptr<Animation> animation = Animation::create({pictures[1], pictures[2]}, 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    // One starting frame and 7 steps: past the switch at step 6, before the end at step 12.
    frames(8);
    EXPECT_EQ(shown(), 2);
    frames(6);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shown(), 0);

    // The restore flag sits on the Animation, so this second Animate has it too. The repeat never
    // ends by itself: the stop has to reach the inner Animate to bring back picture 0.
    Action* running = sprite->runAction(RepeatForever::create(Animate::create(animation)));
    frames(4);
    EXPECT_EQ(shown(), 1);
    sprite->stopAction(running);
    EXPECT_EQ(shown(), 0);
}

TEST_F(AnimateTest, FrameNamesComeFromTheCacheAndMissingOnesAreSkipped) {
    SpriteFrameCache::getInstance().addSpriteFrame(pictures[2], "anim_test_a.png");
    SpriteFrameCache::getInstance().addSpriteFrame(pictures[3], "anim_test_b.png");
    Ptr<Animation> animation = Animation::createWithFrameNames(
        {"anim_test_a.png", "anim_test_missing.png", "anim_test_b.png"}, 0.05f);
    // The unknown name leaves no gap: two frames of 0.05 s last 0.1 s, where a gap would make it
    // 0.15 s.
    ASSERT_EQ(animation->getFrames().size(), 2u);
    EXPECT_EQ(animation->getFrames()[1], pictures[3]);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.1f);
}

TEST_F(AnimateTest, LeavesNodesThatAreNotSpritesAlone) {
    Ptr<Animation> animation = Animation::create({pictures[1]}, 0.1f);
    node->runAction(Animate::create(animation));
    // One starting frame plus 6 for 0.1 s: on a plain node the action still runs its full time.
    EXPECT_EQ(runUntilIdle(node, 20), 1 + 6);
}

} // namespace
