// Frame timing of actions: when they first advance, when they end, and how composites carry the time
// left over at the end of one part into the next.

#include "ActionFixture.h"

#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace engine;
using qftest::kFrame;

namespace {

struct EndCase {
    const char* name;
    float dt;
    float duration;
    int frames; ///< frames after the start frame in which the action ends
};

constexpr EndCase kEndCases[] = {
    {"OneSecondAt60", kFrame, 1.0f, 60},
    {"OneSecondAt30", 1.0f / 30.0f, 1.0f, 30},
    {"HalfSecondAt60", kFrame, 0.5f, 30},
    {"TenthStepsSumJustShort", 0.1f, 0.3f, 3}, // 3 × 0.1f is below 0.3f by rounding
    {"TwentyFourSeconds", kFrame, 24.0f, 1440},
    {"ShorterThanAFrame", kFrame, 0.001f, 1},
};

/// Where the action is started from, all within frame N.
enum class StartFrom { BetweenFrames, Timer, CallFunc };

// The result becomes part of a generated test name, which googletest limits to letters, digits and
// underscores. The return after the switch is reached only by a value outside the enum.
std::string startName(StartFrom s) {
    switch (s) {
    case StartFrom::BetweenFrames:
        return "BetweenFrames";
    case StartFrom::Timer:
        return "Timer";
    case StartFrom::CallFunc:
        return "CallFunc";
    }
    return "";
}

class ActionEndFrame : public qftest::ActionFixture,
                       public ::testing::WithParamInterface<std::tuple<EndCase, StartFrom>> {
  protected:
    // Arranges for `start` to run during frame `n` (the frame after the current one for BetweenFrames).
    void startDuring(int n, StartFrom from, std::function<void()> start) {
        // The three starts differ in where they fall within the frame loop, but the action must
        // behave the same after each. BetweenFrames runs the loop forward itself; the other two
        // only register a hook, so the caller still has to run frames up to `n`.
        switch (from) {
        case StartFrom::BetweenFrames:
            // Stops one frame short of `n`. With `n` = 5 and frameNo = 0 this runs 4 frames, so
            // frame 5 is the first one that can see the action.
            frames(n - 1 - frameNo);
            start();
            return;
        case StartFrom::Timer:
            // Interval 0 makes the timer fire in each frame, and the comparison with frameNo picks
            // the one frame that starts the action. `start` is copied into the callback because
            // startDuring returns long before frame `n`.
            node->schedule(
                [this, n, start](float) {
                    if (frameNo == n) start();
                },
                0.0f, "start");
            return;
        case StartFrom::CallFunc: {
            Ptr<Node> helper = Node::create();
            // A separate node carries the endless action, so the test's counts of running actions
            // on `node` (1, then 0) see only the move. The helper must be in the scene, since
            // actions of a node outside it wait.
            scene->addChild(helper);
            auto everyFrame = Sequence::create({CallFunc::create([this, n, start] {
                if (frameNo == n) start();
            })});
            helper->runAction(RepeatForever::create(everyFrame));
            return;
        }
        }
    }
};

// The start frame itself must not move the node: the action is present but still at 0. For
// OneSecondAt60, 59 further frames must leave it short of 100 and the 60th must end it.
TEST_P(ActionEndFrame, EndsExactlyInTheExpectedFrame) {
    const auto& [c, from] = GetParam();
    constexpr int kStartFrame = 5;
    Ptr<MoveTo> move = MoveTo::create(c.duration, {100, 0});
    startDuring(kStartFrame, from, [&] { node->runAction(move); });
    // Runs one frame for BetweenFrames, which has already reached frame 4, and five for the other
    // two, so the start frame is complete in each case.
    frames(kStartFrame - frameNo);
    ASSERT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getPositionX(), 0.0f) << "advanced in the frame it started";

    // For ShorterThanAFrame this runs no frames at all, and the checks below then only repeat the
    // state after the start frame.
    frames(c.frames - 1, c.dt);
    EXPECT_LT(node->getPositionX(), 100.0f) << "ended a frame early";
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame(c.dt);
    // Compared exactly, not within a tolerance: the last step has to land on the target whatever
    // rounding the summed frame times carry.
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Six cases times three starts give 18 tests, with names such as OneSecondAt60_Timer. The pairs of
// names must stay unique or googletest rejects the suite.
INSTANTIATE_TEST_SUITE_P(Cases, ActionEndFrame,
                         ::testing::Combine(::testing::ValuesIn(kEndCases),
                                            ::testing::Values(StartFrom::BetweenFrames, StartFrom::Timer,
                                                              StartFrom::CallFunc)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    startName(std::get<1>(info.param));
                         });

using ActionTiming = qftest::ActionFixture;

// Frames (counted from the first frame that advances the action) in which each call-back fired.
class CallLog {
  public:
    // frameNo_ is a reference, so each call reads the frame in which it fires, while start_ is a
    // fixed copy. The tests pass frameNo + 1, which makes the frame that starts the action number
    // 0 and the first one that advances it number 1.
    explicit CallLog(const int& frameNo, int startFrame) : frameNo_(frameNo), start_(startFrame) {}
    Ptr<CallFunc> call() {
        // The callback captures `this`, so the log must stay at its address and outlive the frames
        // in which the callback can fire.
        return CallFunc::create([this] { fired.push_back(frameNo_ - start_); });
    }
    std::vector<int> fired;

  private:
    const int& frameNo_;
    int start_;
};

struct RepeatCase {
    const char* name;
    float delay;
    float interval;
    unsigned times;
    // With a delay of 24 s and an interval of 6 s, calling first fires at 24, 30 and 36 s; waiting
    // first shifts all three by one interval, to 30, 36 and 42 s.
    bool callFirst; ///< call then wait (the spawn schedule's form) or wait then call
    std::vector<int> expected;
};

// A call due at time 0 runs in the first frame that advances its action (frame 1 here).
class ActionRepeatFrames : public qftest::ActionFixture, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(ActionRepeatFrames, FiresInExactFrames) {
    const RepeatCase& c = GetParam();
    CallLog log(frameNo, frameNo + 1);
    Ptr<FiniteTimeAction> round = c.callFirst ? Sequence::create({log.call(), DelayTime::create(c.interval)})
                                              : Sequence::create({DelayTime::create(c.interval), log.call()});
    node->runAction(Sequence::create({DelayTime::create(c.delay), Repeat::create(round, c.times)}));
    // The limit of 10000 frames only stops a run that never becomes idle; the longest case here is
    // over after about 42 s, or 2520 frames.
    runUntilIdle(node, 10000);
    EXPECT_EQ(log.fired, c.expected);
}

// Due times count from the start of the action, not from the previous call. NoDelay shows it: the
// call due at 0 fires in frame 1, yet the next ones stay at 0.5 s × 60 = 30 and 60 instead of
// slipping to 31 and 61.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionRepeatFrames,
    ::testing::Values(RepeatCase{"SpawnAt24_30_36", 24.0f, 6.0f, 3, true, {1440, 1800, 2160}},
                      RepeatCase{"WaitThenCallAt30_36_42", 24.0f, 6.0f, 3, false, {1800, 2160, 2520}},
                      RepeatCase{"TenthSecondSteps", 1.0f, 0.1f, 5, true, {60, 66, 72, 78, 84}},
                      RepeatCase{"NoDelay", 0.0f, 0.5f, 3, true, {1, 30, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

// 0.6 has no exact float value, so 29 rounds would expose an error that builds up from round to
// round. The last call is due in frame 1440 + 36 × 28 = 2448.
TEST_F(ActionTiming, IntervalOfPointSixSpawnsEveryThirtySixFrames) {
    CallLog log(frameNo, frameNo + 1);
    auto round = Sequence::create({log.call(), DelayTime::create(0.6f)});
    node->runAction(Sequence::create({DelayTime::create(24.0f), Repeat::create(round, 29)}));
    runUntilIdle(node, 5000);
    ASSERT_EQ(log.fired.size(), 29u);
    for (size_t k = 0; k < log.fired.size(); ++k)
        EXPECT_EQ(log.fired[k], 1440 + 36 * int(k)) << "spawn " << k;
}

TEST_F(ActionTiming, RepeatForeverKeepsExactRoundsForTenMinutes) {
    CallLog log(frameNo, frameNo + 1);
    auto round = Sequence::create({log.call(), DelayTime::create(5.0f)});
    node->runAction(Sequence::create({DelayTime::create(24.0f), RepeatForever::create(round)}));
    // One frame to start the action plus 36000 that advance it. Calls come at 24 + 5k seconds, so
    // the last one inside ten minutes has k = 115 and fires in frame 35940.
    frames(600 * 60 + 1);
    ASSERT_EQ(log.fired.size(), 116u); // 24 s, then every 5 s up to 599 s
    for (size_t k = 0; k < log.fired.size(); ++k)
        EXPECT_EQ(log.fired[k], 1440 + 300 * int(k)) << "round " << k;
}

TEST_F(ActionTiming, SequenceCarriesLeftoverIntoTheNextPart) {
    node->runAction(Sequence::create({MoveBy::create(0.25f, {100, 0}), MoveBy::create(0.25f, {0, 100})}));
    frame();
    frames(3, 0.1f);
    // 0.3 s: the first move is done and the second has run its 0.05 s share.
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    // The leftover 0.05 s is a fifth of the second move's 0.25 s, hence 20 of 100. Without the
    // carry, y would still be 0.
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-3f);
}

TEST_F(ActionTiming, InstantsInASequenceRunInTheFrameTheirTurnComes) {
    CallLog log(frameNo, frameNo + 1);
    node->runAction(
        Sequence::create({DelayTime::create(0.5f), log.call(), DelayTime::create(0.5f), log.call()}));
    runUntilIdle(node, 200);
    EXPECT_EQ(log.fired, (std::vector<int>{30, 60}));
}

TEST_F(ActionTiming, OneLongFrameRunsEveryPartThatEndsInIt) {
    std::vector<std::string> order;
    auto mark = [&](const char* what) { return CallFunc::create([&order, what] { order.push_back(what); }); };
    node->runAction(
        Sequence::create({mark("a"), DelayTime::create(0.1f), mark("b"), MoveBy::create(0.2f, {10, 0}),
                          mark("c"), DelayTime::create(5.0f), mark("d")}));
    frame();
    // The single second is used up in turn: 0.1 s of waiting, 0.2 s of moving, then 0.7 s of the 5
    // s wait. That last wait is still running, so "d" must not appear.
    frame(1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(ActionTiming, RepeatCarriesLeftoverIntoTheNextRound) {
    node->runAction(Repeat::create(MoveBy::create(0.5f, {10, 0}), 3));
    frame();
    frame(0.75f); // round 1 done, half of round 2
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-4f);
    frame(0.75f); // rounds 2 and 3 done
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-4f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RepeatNRunsItsRoundsThenEnds) {
    int calls = 0;
    auto round = Sequence::create({MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { ++calls; })});
    node->runAction(Repeat::create(round, 4));
    int end = runUntilIdle(node, 500);
    EXPECT_EQ(calls, 4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 40.0f);
    // The value returned is the frame number of the fixture, not the number of frames this call
    // ran: one frame to start, then 4 rounds of 30.
    EXPECT_EQ(end, 1 + 120);
}

TEST_F(ActionTiming, RepeatForeverRestartsEachRoundFromTheCurrentState) {
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    frame();
    frames(150);
    // 150 frames are 2.5 rounds of 90 degrees, and 600 frames are ten. The angle is not wrapped at
    // 360, so it can be compared as a running total.
    EXPECT_NEAR(node->getRotation(), 225.0f, 1e-3f);
    frames(450);
    EXPECT_NEAR(node->getRotation(), 900.0f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// A round that takes no time could repeat endlessly within one frame. One round per frame is the
// rule: 11 frames, less the one that starts the action, give 10 calls.
TEST_F(ActionTiming, RepeatForeverOfAnInstantRunsOncePerFrame) {
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++calls; })})));
    frames(11);
    EXPECT_EQ(calls, 10);
}

TEST_F(ActionTiming, SpawnLastsAsLongAsItsLongestPart) {
    node->runAction(Spawn::create({MoveBy::create(0.5f, {50, 0}), MoveBy::create(1.0f, {0, 100})}));
    frame();
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3f);
    // Frame 31 has been reached by now, so 30 more bring the end to 61, set by the one-second
    // part.
    EXPECT_EQ(runUntilIdle(node, 100), 1 + 60);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100.0f);
}

TEST_F(ActionTiming, PausedNodeActionsDoNotAdvance) {
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    frame();
    frames(10);
    node->pause();
    frames(100);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    node->resume();
    // Ten advancing frames before the pause and 50 after it make up the full second. Resuming
    // therefore costs no extra start frame.
    frames(50);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(ActionTiming, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    Ptr<Node> outside = Node::create();
    outside->runAction(MoveBy::create(1.0f, {60, 0}));
    frames(30);
    EXPECT_EQ(outside->getPositionX(), 0.0f);
    scene->addChild(outside);
    // The 30 frames spent outside the scene count for nothing, not even as the start frame: one
    // frame to start and 60 to move are still needed after entering.
    frames(61);
    EXPECT_FLOAT_EQ(outside->getPositionX(), 60.0f);
}

} // namespace
