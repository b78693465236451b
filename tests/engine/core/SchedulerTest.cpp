/*
 * Drives a Scheduler directly with chosen time steps and checks when per-frame updates and keyed
 * timers are called. A test registers entries for its nodes, calls update with a dt and then
 * compares counts or call order, so time moves only through those calls. Several tests change the
 * schedule from inside a callback, where removals must act within the same tick and additions must
 * wait for the next one.
 */
#include "engine/core/EngineTestSupport.h"

#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

/// A node whose per-frame update runs a hook.
class Ticker : public Node {
  public:
    static Ptr<Ticker> make() { return Ptr<Ticker>(new Ticker()); }
    void update(float dt) override {
        lastDt = dt;
        if (onUpdate) onUpdate(this);
    }
    // May stay empty, in which case an update only stores its dt.
    std::function<void(Ticker*)> onUpdate;
    float lastDt = -1.0f;
};

class SchedulerTest : public EngineTest {
  protected:
    // Declared first so it outlives the scheduler below.
    std::vector<Ptr<Ticker>> nodes;
    Scheduler scheduler;

    // The returned pointer stays valid as more nodes are made: a growing vector moves the Ptrs,
    // not the nodes they point to.
    Ticker* node() {
        nodes.push_back(Ticker::make());
        return nodes.back();
    }
};

} // namespace

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrder) {
    std::vector<int> order;
    // Lower values run first: indices 1 and 3 at -3, then 2 at 0, then 0 and 4 at 5, with ties in
    // scheduling order.
    const int priorities[] = {5, -3, 0, -3, 5};
    for (int i = 0; i < 5; ++i) {
        Ticker* t = node();
        t->onUpdate = [&order, i](Ticker*) { order.push_back(i); };
        scheduler.scheduleUpdate(t, priorities[i]);
    }
    scheduler.update(0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 0, 4}));
}

struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<float> frames; ///< dt of each frame
    // Frame numbers counted from 1, one entry per call, so a second call in the same frame would
    // show as a repeated number.
    std::vector<int> expectedFrames;
};

TEST_F(SchedulerTest, TimersFireOnIntervalWithRemainderRepeatAndDelay) {
    const float e = 0.125f; // exact in binary, so sums do not drift
    const std::vector<float> ten(10, e);
    // The repeat count excludes the first call, so 2 repeats give three calls. A delay replaces
    // the first interval: 0.5 is reached at frame 4, and an interval of 0.25 then brings the next
    // call at frame 6.
    const TimerCase cases[] = {
        // 0.375 fires (0.075 left), 0.2+0.125 fires (0.025 left), …: the remainder carries.
        {"interval with remainder", 0.3f, Node::REPEAT_FOREVER, 0, ten, {3, 5, 8, 10}},
        {"every frame", 0.0f, Node::REPEAT_FOREVER, 0, {e, e, e}, {1, 2, 3}},
        {"once after a delay", 0.0f, 0, 0.5f, ten, {4}},
        {"two repeats", 0.25f, 2, 0, ten, {2, 4, 6}},
        {"delay then one repeat", 0.25f, 1, 0.5f, ten, {4, 6}},
        // A long frame fires once; the backlog is worked off one call per frame.
        {"at most once per frame", 0.1f, Node::REPEAT_FOREVER, 0, {0.35f, 0, 0, 0}, {1, 2, 3}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler local;
        Ptr<Ticker> target = Ticker::make();
        std::vector<int> fired;
        int frame = 0;
        // Captures by reference, so each call stores the frame number the loop holds at that
        // moment.
        local.schedule([&](float) { fired.push_back(frame); }, target, c.interval, c.repeat, c.delay, "t");
        for (float dt : c.frames) {
            ++frame;
            local.update(dt);
        }
        EXPECT_EQ(fired, c.expectedFrames);
        // A finite timer must unregister itself after its last call, while an endless one stays
        // scheduled.
        bool finite = c.repeat != Node::REPEAT_FOREVER;
        EXPECT_EQ(local.isScheduled("t", target), !finite);
    }
}

TEST_F(SchedulerTest, TimeScaleStretchesEveryDt) {
    Ticker* t = node();
    scheduler.scheduleUpdate(t, 0);
    int fired = 0;
    float timerDt = 0;
    scheduler.schedule(
        [&](float dt) {
            ++fired;
            timerDt = dt;
        },
        t, 0.25f, Node::REPEAT_FOREVER, 0, "t");
    // Set after scheduling, so the scale must apply to existing entries. Four steps of 0.25 count
    // as 0.125 each, 0.5 in all, which completes the 0.25 interval twice.
    scheduler.setTimeScale(0.5f);
    for (int i = 0; i < 4; ++i) scheduler.update(0.25f);
    EXPECT_FLOAT_EQ(t->lastDt, 0.125f);
    EXPECT_EQ(fired, 2);
    // The timer callback receives the 0.25 elapsed since its last call, not the 0.125 of the frame
    // it fired in.
    EXPECT_FLOAT_EQ(timerDt, 0.25f);
}

TEST_F(SchedulerTest, UnschedulingInsideCallbacksTakesEffectAtOnce) {
    Ticker* a = node();
    Ticker* b = node();
    int aCalls = 0, bCalls = 0, selfCalls = 0;
    scheduler.schedule(
        [&](float) {
            ++aCalls;
            scheduler.unschedule("b", b); // later in this very tick
        },
        a, 0, Node::REPEAT_FOREVER, 0, "a");
    // Scheduled after a's timer, so it is still waiting its turn when that callback removes it.
    scheduler.schedule([&](float) { ++bCalls; }, b, 0, Node::REPEAT_FOREVER, 0, "b");
    scheduler.schedule(
        [&](float) {
            ++selfCalls;
            // A callback may remove the very timer that is running it: the current call finishes
            // and no other follows.
            scheduler.unschedule("self", a);
        },
        a, 0, Node::REPEAT_FOREVER, 0, "self");
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(aCalls, 2);
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(selfCalls, 1);
}

TEST_F(SchedulerTest, UpdateRemovedByAnEarlierUpdateIsSkipped) {
    Ticker* first = node();
    Ticker* second = node();
    int secondCalls = 0;
    first->onUpdate = [&](Ticker*) { scheduler.unscheduleAllForTarget(second); };
    second->onUpdate = [&](Ticker*) { ++secondCalls; };
    // The priorities guarantee that first runs before second, which is already registered when the
    // tick begins.
    scheduler.scheduleUpdate(first, -1);
    scheduler.scheduleUpdate(second, 1);
    scheduler.update(0.1f);
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(SchedulerTest, EntriesAddedDuringATickStartNextFrame) {
    Ticker* t = node();
    Ticker* late = node();
    int lateUpdates = 0, lateTimer = 0;
    late->onUpdate = [&](Ticker*) { ++lateUpdates; };
    scheduler.schedule(
        [&](float) {
            // Both new entries have no delay to wait for, so only the rule about the running tick
            // holds them back. The spawner has a repeat count of 0, so it does not register them
            // again on the second tick.
            scheduler.scheduleUpdate(late, -10);
            scheduler.schedule([&](float) { ++lateTimer; }, late, 0, Node::REPEAT_FOREVER, 0, "late");
        },
        t, 0, 0, 0, "spawner");
    scheduler.update(0.1f);
    EXPECT_EQ(lateUpdates, 0);
    EXPECT_EQ(lateTimer, 0);
    scheduler.update(0.1f);
    EXPECT_EQ(lateUpdates, 1);
    EXPECT_EQ(lateTimer, 1);
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesItsTimer) {
    Ticker* t = node();
    std::vector<std::string> calls;
    scheduler.schedule([&](float) { calls.push_back("old"); }, t, 0, Node::REPEAT_FOREVER, 0, "k");
    // Key and target together identify a timer, so this call leaves one timer running the new
    // callback, not two.
    scheduler.schedule([&](float) { calls.push_back("new"); }, t, 0, Node::REPEAT_FOREVER, 0, "k");
    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
    scheduler.unschedule("k", t);
    EXPECT_FALSE(scheduler.isScheduled("k", t));
}

TEST_F(SchedulerTest, PausedTargetsWaitAndKeepTheirTime) {
    Ticker* t = node();
    int fired = 0;
    scheduler.schedule([&](float) { ++fired; }, t, 0.25f, Node::REPEAT_FOREVER, 0, "t");
    scheduler.update(0.125f);
    scheduler.pauseTarget(t);
    EXPECT_TRUE(scheduler.isTargetPaused(t));
    // These 0.5 seconds would complete the interval twice if they counted. The 0.125 gathered
    // before the pause survives, so one more step of 0.125 after resuming fires the timer.
    for (int i = 0; i < 4; ++i) scheduler.update(0.125f);
    EXPECT_EQ(fired, 0);
    scheduler.resumeTarget(t);
    scheduler.update(0.125f);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, UnscheduleAllInsideACallbackIsSafe) {
    Ticker* a = node();
    Ticker* b = node();
    int bCalls = 0;
    // The callback clears its own entry and b's while the tick is still going through them; the
    // second update checks that nothing comes back.
    scheduler.schedule([&](float) { scheduler.unscheduleAll(); }, a, 0, Node::REPEAT_FOREVER, 0, "a");
    scheduler.schedule([&](float) { ++bCalls; }, b, 0, Node::REPEAT_FOREVER, 0, "b");
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(bCalls, 0);
    EXPECT_FALSE(scheduler.isScheduled("a", a));
}
