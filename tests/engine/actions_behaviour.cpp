// What the actions do to their node: moves that compose, rotations the short way, blinks, fades,
// tints, scales, instant actions and reverses.

#include "ActionFixture.h"

#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"

#include <cmath>
#include <functional>
#include <string>

using namespace engine;
using qftest::kFrame;

namespace {

using ActionBehaviour = qftest::ActionFixture;

// Each move has to add its own step to the current position. If it wrote start + progress × delta
// instead, the later one would wipe out the other's share. At half time 10 + 50 = 60 and 10 + 25 =
// 35.
TEST_F(ActionBehaviour, TwoMoveBysOnOneNodeAddUp) {
    node->setPosition(10, 10);
    node->runAction(MoveBy::create(1.0f, {100, 0}));
    node->runAction(MoveBy::create(1.0f, {0, 50}));
    // The first frame starts the actions at elapsed time zero, so the 30 frames after it are
    // exactly 0.5 s. The other half-time checks count the same way.
    frame();
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 35.0f, 1e-3f);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 110.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-3f);
}

TEST_F(ActionBehaviour, MoveByAddsToADriftFromOutside) {
    // A per-frame timer stands in for physics pushing the node right by 1 each frame.
    int drifts = 0;
    node->schedule(
        [this, &drifts](float) {
            node->setPositionX(node->getPositionX() + 1.0f);
            ++drifts;
        },
        0.0f, "drift");
    // The move has no x part, so any x other than the drift would mean that it writes back a
    // remembered position.
    node->runAction(MoveBy::create(1.0f, {0, 60}));
    frames(61);
    EXPECT_GE(drifts, 60);
    // Compared with the counted ticks rather than a fixed 60 or 61, so the check does not depend
    // on whether the timer already ticks in the starting frame.
    EXPECT_FLOAT_EQ(node->getPositionX(), float(drifts));
    EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-3f);
}

TEST_F(ActionBehaviour, BezierByComposesWithMoveBy) {
    BezierConfig curve{{0, 100}, {100, 100}, {100, 0}};
    node->runAction(BezierBy::create(1.0f, curve));
    node->runAction(MoveBy::create(1.0f, {0, -40}));
    frame();
    frames(30);
    // Bézier at t = 0.5: (0.375·0 + 0.375·100 + 0.125·100, 0.375·100 + 0.375·100) = (50, 75).
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
    // The curve's 75 and half of the -40 move. The curve must add the change since its last step,
    // or one of the two would be lost.
    EXPECT_NEAR(node->getPositionY(), 75.0f - 20.0f, 1e-3f);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), -40.0f, 1e-3f);
}

TEST_F(ActionBehaviour, MoveToAddsToAMoveByRunningAtTheSameTime) {
    // A scattering coin: it falls by a MoveBy while a shorter MoveTo pushes it sideways.
    node->setPosition(100, 500);
    node->runAction(MoveBy::create(1.0f, {0, -300}));
    // From (100, 500) this is a move by (100, 0) in half a second, so it has no share in y
    // although its target names y = 500.
    node->runAction(MoveTo::create(0.5f, {200, 500}));
    frame();
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 150.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 500.0f - 75.0f, 1e-3f) << "keeps falling while it scatters";
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 200.0f, 1e-3f);
    // The MoveTo ends here. Landing on its own target would throw the node back to y = 500; it
    // must keep the 150 already fallen.
    EXPECT_NEAR(node->getPositionY(), 350.0f, 1e-3f);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 200.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 200.0f, 1e-3f);
}

TEST_F(ActionBehaviour, MoveToAndBezierToEndExactlyOnTheirPoint) {
    // Fractions without an exact float form: adding up 42 steps would leave a rounding error,
    // which the exact comparison below would catch.
    node->setPosition(3.3f, 7.7f);
    node->runAction(MoveTo::create(0.7f, {123.4f, -56.7f}));
    runFor(0.7f);
    EXPECT_EQ(node->getPosition(), Vec2(123.4f, -56.7f));

    node->runAction(BezierTo::create(0.5f, {{0, 300}, {300, 300}, {17.1f, 9.9f}}));
    frame();
    frames(15);
    // A straight line from y = -56.7 to 9.9 would be at -23.4 at half time, so a height above 100
    // has to come from the control points.
    EXPECT_GT(node->getPositionY(), 100.0f) << "follows the curve through the control points";
    frames(15);
    EXPECT_EQ(node->getPosition(), Vec2(17.1f, 9.9f));
}

struct RotateCase {
    const char* name;
    float start;
    float target;
    float halfway; ///< expected angle at half time, modulo 360
};

// Halfway is start plus half the short turn. For 0 to 270 that turn is -90, so -45, which is 315.
// For -170 to 170 it is -20, so -180, which is 180.
constexpr RotateCase kRotateCases[] = {
    {"ClockwiseOverZero", 350, 10, 0}, {"BackOverZero", 10, 350, 0},      {"ShortWayBack", 0, 270, 315},
    {"FromSeveralTurns", 720, 90, 45}, {"NegativeStart", -170, 170, 180}, {"Plain", 30, 90, 60},
};

class ActionRotateTo : public qftest::ActionFixture, public ::testing::WithParamInterface<RotateCase> {};

// fmod keeps the sign of its first argument: -45 stays -45 and needs the added turn to become 315.
float wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

TEST_P(ActionRotateTo, TurnsTheShortWayAndEndsOnTheAngle) {
    const RotateCase& c = GetParam();
    node->setRotation(c.start);
    node->runAction(RotateTo::create(1.0f, c.target));
    frame();
    frames(30);
    float half = wrap360(node->getRotation());
    // Distance around the circle: 359.9995 against 0 differs by 359.9995 one way and by 0.0005 the
    // other, and the smaller one counts.
    EXPECT_NEAR(std::min(std::fabs(half - c.halfway), 360.0f - std::fabs(half - c.halfway)), 0.0f, 1e-3f)
        << "at half time the node shows " << node->getRotation();
    frames(30);
    // Not taken modulo 360: turning from 350 to 10 must end as 10, not 370, and from 720 to 90 as
    // 90, not 810.
    EXPECT_FLOAT_EQ(node->getRotation(), c.target);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ActionRotateTo, ::testing::ValuesIn(kRotateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionBehaviour, RotateByTurnsByTheAngleFromTheStart) {
    node->setRotation(350);
    node->runAction(RotateBy::create(0.5f, 540));
    runFor(0.5f);
    // 350 + 540: the angle is neither shortened to 180 nor wrapped back below 360.
    EXPECT_FLOAT_EQ(node->getRotation(), 890.0f);
}

TEST_F(ActionBehaviour, BlinkTogglesAndRestoresVisibility) {
    // Both starting states matter: a blink that just ended visible would pass the first round and
    // fail the second.
    for (bool visible : {true, false}) {
        node->setVisible(visible);
        node->runAction(Blink::create(1.0f, 5));
        frame();
        int changes = 0;
        bool last = node->isVisible();
        // Five blinks in 60 steps change visibility every 6 steps. The loop stops one step before
        // the end and counting begins after the starting frame, so a change at either edge goes
        // unseen; hence at least 9 rather than exactly 10.
        for (int i = 0; i < 59; ++i) {
            frame();
            changes += node->isVisible() != last;
            last = node->isVisible();
        }
        EXPECT_GE(changes, 9) << "five blinks are ten changes";
        frame();
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->isVisible(), visible);
    }
}

TEST_F(ActionBehaviour, StoppedBlinkRestoresVisibility) {
    // One blink in a second hides the node for the first 0.5 s, so after 10 steps it is still
    // hidden and the stop itself has to bring it back.
    Action* blink = node->runAction(Blink::create(1.0f, 1));
    frame();
    frames(10);
    ASSERT_FALSE(node->isVisible()) << "the first half of a blink is hidden";
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());
}

// The cases are built during static initialisation, before the fixture exists. Holding functions
// delays creating actions and touching nodes until the test runs.
struct PropertyCase {
    const char* name;
    std::function<void(Node*)> setup;
    std::function<Ptr<Action>()> make;
    std::function<void(Node*)> check;
};

class ActionEndState : public qftest::ActionFixture, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(ActionEndState, LeavesTheNodeAsExpected) {
    const PropertyCase& c = GetParam();
    // Several cases pass nullptr here, and calling an empty std::function throws.
    if (c.setup) c.setup(node);
    node->runAction(c.make());
    // 600 is a limit, not a wait: the longest case takes 0.7 s, about 43 frames. An action that
    // never ends shows up in the count below.
    runUntilIdle(node, 600);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    c.check(node);
}

const PropertyCase kEndStates[] = {
    {"ScaleToUniform", [](Node* n) { n->setScale(2.0f); }, [] { return ScaleTo::create(0.5f, 0.5f); },
     [](Node* n) {
         EXPECT_FLOAT_EQ(n->getScaleX(), 0.5f);
         EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
     }},
    {"ScaleToPerAxis", nullptr, [] { return ScaleTo::create(0.5f, 2.0f, 3.0f); },
     [](Node* n) {
         EXPECT_FLOAT_EQ(n->getScaleX(), 2.0f);
         EXPECT_FLOAT_EQ(n->getScaleY(), 3.0f);
     }},
    {"ScaleByMultiplies", [](Node* n) { n->setScale(2.0f, 0.5f); },
     [] { return ScaleBy::create(0.5f, 1.6f); },
     [](Node* n) {
         // Factors apply to the scale at the start: 2 × 1.6 = 3.2 and 0.5 × 1.6 = 0.8.
         EXPECT_FLOAT_EQ(n->getScaleX(), 3.2f);
         EXPECT_FLOAT_EQ(n->getScaleY(), 0.8f);
     }},
    {"ScaleByPerAxis", nullptr, [] { return ScaleBy::create(0.5f, 2.0f, 4.0f); },
     [](Node* n) {
         EXPECT_FLOAT_EQ(n->getScaleX(), 2.0f);
         EXPECT_FLOAT_EQ(n->getScaleY(), 4.0f);
     }},
    {"FadeOutFromHalf", [](Node* n) { n->setOpacity(128); }, [] { return FadeOut::create(0.3f); },
     [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
    {"FadeInStartsFromZero", [](Node* n) { n->setOpacity(200); }, [] { return FadeIn::create(0.3f); },
     [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
    {"FadeTo", nullptr, [] { return FadeTo::create(0.3f, 200); },
     [](Node* n) { EXPECT_EQ(n->getOpacity(), 200); }},
    {"TintTo", nullptr, [] { return TintTo::create(0.3f, 255, 0, 64); },
     [](Node* n) {
         // The outer parentheses are needed: the preprocessor does not treat braces as grouping
         // and would split the macro's arguments at the commas.
         EXPECT_EQ(n->getColor(), (Color3B{255, 0, 64}));
     }},
    {"Hide", nullptr, [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
    {"Show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); },
     [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
    {"Place", nullptr,
     [] {
         return Place::create({40, 50});
     },
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(40, 50)); }},
    {"DelayChangesNothing", [](Node* n) { n->setPosition(5, 5); }, [] { return DelayTime::create(0.2f); },
     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 5)); }},
    {"HudTapPulse", [](Node* n) { n->setScale(0.5f); },
     [] {
         // Easing changes the way there, not the end. Rate 1 leaves the fade linear, as t^(1/1) =
         // t.
         return Spawn::create(
             {EaseOut(ScaleBy::create(0.7f, 1.6f), 1.5f), EaseOut(FadeTo::create(0.7f, 0), 1.0f)});
     },
     [](Node* n) {
         EXPECT_FLOAT_EQ(n->getScale(), 0.8f);
         EXPECT_EQ(n->getOpacity(), 0);
         // Fading to zero must not take the node out of the scene; that would need an action such
         // as RemoveSelf.
         EXPECT_NE(n->getParent(), nullptr);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ActionEndState, ::testing::ValuesIn(kEndStates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionBehaviour, FadeAndTintPassThroughTheMiddle) {
    node->setOpacity(0);
    node->setColor({0, 0, 0});
    node->runAction(FadeTo::create(1.0f, 200));
    node->runAction(TintTo::create(1.0f, 100, 200, 50));
    frame();
    frames(30);
    // Channels are whole numbers, so the middle value may be rounded either way by one.
    EXPECT_NEAR(node->getOpacity(), 100, 1);
    EXPECT_NEAR(node->getColor().r, 50, 1);
    EXPECT_NEAR(node->getColor().g, 100, 1);
    EXPECT_NEAR(node->getColor().b, 25, 1);
}

// Running a reverse right after its action must bring the node back to where it was.
struct ReverseCase {
    const char* name;
    std::function<Ptr<FiniteTimeAction>()> make;
};

class ActionReverse : public qftest::ActionFixture, public ::testing::WithParamInterface<ReverseCase> {};

TEST_P(ActionReverse, UndoesTheAction) {
    // None of the starting values is a default, so a reverse that returned to the origin, to scale
    // 1 or to angle 0 would fail.
    node->setPosition(10, 20);
    node->setScale(1.5f);
    node->setRotation(30);
    Ptr<FiniteTimeAction> forward = GetParam().make();
    // Taken before the forward action has run, so it cannot depend on anything recorded while
    // running.
    Ptr<FiniteTimeAction> back = forward->reverse();
    // Actions without a reverse return nullptr, which the next line would dereference; the
    // assertion ends the test first.
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), forward->getDuration());
    node->runAction(Sequence::create({forward, back}));
    runUntilIdle(node, 1000);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-3f);
    EXPECT_NEAR(node->getScale(), 1.5f, 1e-5f);
    EXPECT_NEAR(node->getRotation(), 30.0f, 1e-3f);
}

const ReverseCase kReverseCases[] = {
    {"MoveBy",
     [] {
         return MoveBy::create(0.5f, {30, -40});
     }},
    {"BezierBy",
     [] {
         return BezierBy::create(0.5f, {{0, 100}, {50, 100}, {80, 10}});
     }},
    {"ScaleBy", [] { return ScaleBy::create(0.5f, 2.0f, 0.5f); }},
    {"RotateBy", [] { return RotateBy::create(0.5f, 200.0f); }},
    {"Delay", [] { return DelayTime::create(0.5f); }},
    {"Sequence",
     [] {
         // The parts differ in kind and length, so the reversed sequence must carry both over to
         // last 0.5 s again.
         return Sequence::create({MoveBy::create(0.2f, {10, 0}), RotateBy::create(0.3f, 45)});
     }},
    {"Spawn",
     [] {
         // Unequal parts: the spawn lasts as long as the longer one, 0.5 s, and its reverse must
         // too.
         return Spawn::create({MoveBy::create(0.2f, {10, 0}), RotateBy::create(0.5f, 45)});
     }},
    {"Repeat",
     [] {
         // Moves by 3 × (5, 5) = (15, 15) in 0.3 s; the reverse has to repeat as often.
         return Repeat::create(MoveBy::create(0.1f, {5, 5}), 3);
     }},
    {"EaseIn",
     [] {
         return EaseIn(MoveBy::create(0.5f, {40, 0}), 2.0f);
     }},
    {"EaseElasticInOut",
     [] {
         return EaseElasticInOut(MoveBy::create(0.4f, {500, 0}), 0.9f);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ActionReverse, ::testing::ValuesIn(kReverseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checking the end alone would not show which way the node came back. A straight return would be
// at (50, 0) here instead of (50, 75).
TEST_F(ActionBehaviour, BezierReverseRetracesTheCurve) {
    BezierConfig curve{{0, 100}, {100, 100}, {100, 0}};
    node->runAction(
        Sequence::create({BezierBy::create(1.0f, curve), BezierBy::create(1.0f, curve)->reverse()}));
    frame();
    frames(90); // half-way back along the curve: its midpoint again
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 75.0f, 1e-3f);
}

TEST_F(ActionBehaviour, InstantReversesAndEaseMirrors) {
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse().get()), nullptr);
    EXPECT_NE(dynamic_cast<Show*>(Hide::create()->reverse().get()), nullptr);
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse().get()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1)->reverse().get()), nullptr);
    EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
    // One part that cannot be reversed makes the whole sequence irreversible, rather than giving a
    // reverse that undoes half of it.
    EXPECT_EQ(Sequence::create({MoveBy::create(1, {1, 0}), MoveTo::create(1, {0, 0})})->reverse(), nullptr);
    Ptr<FiniteTimeAction> reversed = EaseExponentialIn(MoveBy::create(1, {1, 0}))->reverse();
    auto* mirrored = dynamic_cast<EaseAction*>(reversed.get());
    ASSERT_NE(mirrored, nullptr);
    // Driven by hand, without the manager: the target has to be set before update can move it. An
    // unmirrored exponential-in would have covered just 0.03125 of the way at 0.5.
    mirrored->startWithTarget(node);
    mirrored->update(0.5f);
    // Exponential out at 0.5 is 1 − 2^−5 of the reversed move (−1, 0).
    EXPECT_NEAR(node->getPositionX(), -0.96875f, 1e-5f);
}

TEST_F(ActionBehaviour, CloneStartsAfreshOnAnotherNode) {
    Ptr<Node> other = Node::create();
    scene->addChild(other);
    Ptr<Sequence> sequence = Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10})});
    node->runAction(sequence);
    frame();
    // 45 steps are 0.75 s, so the sequence is in the middle of its second move when it is cloned.
    // A clone that took over that progress would miss (10, 10).
    frames(45);
    other->runAction(sequence->clone());
    runUntilIdle(other, 200);
    EXPECT_EQ(other->getPosition(), Vec2(10, 10));
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

} // namespace
