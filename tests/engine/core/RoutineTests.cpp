/*
 * Starts coroutines on a Host component and checks in which frame they resume and what ends them
 * early. StartRoutine runs a body up to its first wait, and stepping the game then resumes it when
 * that wait is over. The routines report through pointers to variables of the test, which are read
 * between steps. Frames last 1/60 s, so one second is 60 steps.
 */
#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Host : public Component {};

// Writes the frame number in which the wait ended; the caller's starting value of -1 therefore
// means still waiting.
Routine WaitThenMark(double seconds, bool realtime, int* frameOut) {
    if (realtime) {
        co_await WaitRealtime(seconds);
    } else {
        co_await Wait(seconds);
    }
    *frameOut = static_cast<int>(Time::frameCount());
}

Host* MakeHost() { return GameObject::Create("host")->AddComponent<Host>(); }

TEST(RoutineTest, GameWaitFreezesAtTimeScaleZeroWhileRealtimeWaitResumes) {
    testsupport::TestGame game;
    Host* host = MakeHost();
    int gameDone = -1;
    int realDone = -1;
    uint64_t start = Time::frameCount();
    host->StartRoutine(WaitThenMark(1.0, false, &gameDone));
    host->StartRoutine(WaitThenMark(1.0, true, &realDone));
    // Set after both waits have begun but before the first step, so the game-time wait has used up
    // none of its second. 59 frames are about 0.983 s, one short of the realtime wait's end.
    Time::SetTimeScale(0.0);
    game.StepFrames(59);
    EXPECT_EQ(realDone, -1);
    game.Step();
    EXPECT_EQ(realDone, static_cast<int>(start + 60)) << "realtime wait ends after 60 frames";
    game.StepFrames(240);
    EXPECT_EQ(gameDone, -1) << "time scale 0 freezes game-time waits";
    Time::SetTimeScale(1.0);
    // The frozen frames counted for nothing, so the whole second is still to run: 60 frames at
    // scale 1.
    game.StepFrames(60);
    EXPECT_NE(gameDone, -1);
}

// Has no end of its own and counts once at the start and once per frame after that, so the total
// shows how long it was kept running.
Routine Counter(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

TEST(RoutineTest, StoppingOneRoutineByHandleLeavesTheOthers) {
    testsupport::TestGame game;
    Host* host = MakeHost();
    int a = 0;
    int b = 0;
    RoutineHandle ha = host->StartRoutine(Counter(&a));
    host->StartRoutine(Counter(&b));
    EXPECT_EQ(a, 1) << "a started routine runs up to its first wait at once";
    game.StepFrames(3);
    host->StopRoutine(ha);
    EXPECT_FALSE(ha.IsRunning());
    game.StepFrames(3);
    // One tick at the start and three steps give a 4 ticks before the stop; b goes on for three
    // more steps and reaches 1 + 3 + 3 = 7.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 7);
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_await NextFrame();
    log->push_back("child end");
}

Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    // Awaiting a routine runs it at once up to its own first wait, so "child start" is logged
    // without a frame in between.
    co_await Child(log);
    log->push_back("parent after child");
    co_await Child(log);
    log->push_back("parent end");
}

TEST(RoutineTest, NestedRoutinesRunInsideTheirParent) {
    testsupport::TestGame game;
    std::vector<std::string> log;
    MakeHost()->StartRoutine(Parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    // This one step ends the first child, carries the parent on and starts the second child up to
    // its wait. The next step finishes both.
    game.Step();
    game.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end",
                                             "parent after child", "child start", "child end",
                                             "parent end"}));
}

// Counts live coroutine frames: as a local of the routine it is destroyed with the frame, even
// when the body is stopped at a wait and does not run to its end.
struct Tracker {
    explicit Tracker(int* alive) : alive_(alive) { ++*alive_; }
    ~Tracker() { --*alive_; }
    int* alive_;
};

Routine HoldsResource(int* alive, std::vector<int>* big) {
    Tracker t(alive);
    std::vector<int> data(1000, 7);
    // Far longer than the test runs, so the line after it is not reached and sink must stay empty.
    co_await Wait(100.0);
    big->push_back(data[0]);
}

TEST(RoutineTest, RoutinesEndWithTheirObjectAndFreeTheirFrames) {
    testsupport::TestGame game;
    int alive = 0;
    std::vector<int> sink;
    Host* a = MakeHost();
    Host* b = MakeHost();
    a->StartRoutine(HoldsResource(&alive, &sink));
    b->StartRoutine(HoldsResource(&alive, &sink));
    EXPECT_EQ(alive, 2);
    // The two hosts end their routines in different ways, one by deactivation and one by
    // destruction.
    a->gameObject()->SetActive(false);
    Destroy(b->gameObject());
    game.Step();
    EXPECT_EQ(alive, 0) << "deactivation and destruction end the routines mid-wait";
    EXPECT_TRUE(sink.empty());
    EXPECT_FALSE(a->StartRoutine(HoldsResource(&alive, &sink))) << "inactive objects run none";
}

class FakeOperation : public AsyncOperation {
public:
    // Lets the test choose the moment at which the operation finishes.
    void Complete() { Finish(); }
};

// The shared_ptr is taken by value, so the coroutine frame keeps the operation alive while it
// waits for it.
Routine AwaitOp(std::shared_ptr<FakeOperation> op, bool* done) {
    co_await op;
    *done = true;
}

TEST(RoutineTest, AwaitingAnOperationResumesAfterItFinishes) {
    testsupport::TestGame game;
    auto op = std::make_shared<FakeOperation>();
    bool done = false;
    MakeHost()->StartRoutine(AwaitOp(op, &done));
    game.StepFrames(3);
    EXPECT_FALSE(done);
    op->Complete();
    game.Step();
    EXPECT_TRUE(done);
}

Routine UntilFlag(const bool* flag, int* resumedFrame) {
    // The lambda copies the pointer, not the flag, so each check reads the test's current value.
    co_await Until([flag] { return *flag; });
    *resumedFrame = static_cast<int>(Time::frameCount());
    // The sign flip after this wait marks that it ended, while the magnitude keeps the frame in
    // which the first one did. One number thus shows both resumes.
    co_await EndOfFrame();
    *resumedFrame = -*resumedFrame;
}

TEST(RoutineTest, UntilAndEndOfFrame) {
    testsupport::TestGame game;
    bool flag = false;
    int frame = 0;
    MakeHost()->StartRoutine(UntilFlag(&flag, &frame));
    game.StepFrames(2);
    EXPECT_EQ(frame, 0);
    flag = true;
    game.Step();
    EXPECT_LT(frame, 0) << "end of frame runs in the same frame as the resume";
    EXPECT_EQ(-frame, static_cast<int>(Time::frameCount()));
}

TEST(RoutineTest, InvokeRunsOnceAndCanBeCancelled) {
    testsupport::TestGame game;
    Host* host = MakeHost();
    int calls = 0;
    int cancelled = 0;
    host->Invoke(0.5, [&] { ++calls; });
    RoutineHandle h = host->Invoke(0.5, [&] { ++cancelled; });
    // Cancelled before a step has passed, so the delay has not begun to run out.
    host->CancelInvoke(h);
    game.StepSeconds(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cancelled, 0);

    int repeats = 0;
    host->InvokeRepeating(0.0, 0.25, [&] { ++repeats; });
    game.StepSeconds(1.0);
    // Calls fall at 0, 0.25, 0.5 and 0.75 s; the one due at 1.0 s may land on either side of the
    // last step, hence 4 or 5.
    EXPECT_GE(repeats, 4);
    EXPECT_LE(repeats, 5);
}

Routine StopsItsOwner(Host* host, bool* after) {
    co_await NextFrame();
    // The body keeps running after this call until the next co_await, so its frame must survive
    // the destruction of its owner until then.
    Destroy(host->gameObject());
    co_await NextFrame();
    *after = true;
}

TEST(RoutineTest, ARoutineDestroyingItsOwnObjectEndsSafely) {
    testsupport::TestGame game;
    Host* host = MakeHost();
    bool after = false;
    host->StartRoutine(StopsItsOwner(host, &after));
    game.StepFrames(3);
    EXPECT_FALSE(after);
}

}  // namespace
