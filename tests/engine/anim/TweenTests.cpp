/*
 * Drives tweens and sequences through a headless game loop and checks the values, callbacks and
 * lifetimes they produce. Each test builds a TestGame first, creates its objects, starts tweens
 * through Tweens, then advances time with Step or StepSeconds and reads the result back from a
 * transform, a Probe or a captured local. Nothing moves between steps, so the expected numbers
 * follow from the seconds stepped so far. Targets matter throughout: a tween is found, killed or
 * completed by the object or component it was started on.
 */
#include "engine/anim/Sequence.h"
#include "engine/anim/TweenManager.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testsupport::TestGame;

namespace {

// Counts callbacks into it; a call after destruction would be a use after free under ASan.
class Probe : public Component {
public:
    // Counted from OnUpdate callbacks, so a test can tell that a killed tween has gone quiet.
    int updates = 0;
    int completes = 0;
    float value = 0.0f;
};

}  // namespace

// OutBack overshoots before it settles, and 0.1 and 0.7 have no exact float form, so start plus
// difference may miss the end by a rounding step. The exact comparison at the end therefore
// demands that the last step writes the target value itself.
TEST(TweenTests, MovesToExactEndOnGameTime) {
    TestGame game;
    auto* go = GameObject::Create("box");
    go->transform()->SetPosition({0.1f, 0.3f, 5});
    bool done = false;
    Tweens::Move(go->transform(), {0.7f, 1.3f, 5}, 1.0).SetEase(EaseType::OutBack).OnComplete([&] {
        done = true;
    });
    game.StepSeconds(0.5);
    EXPECT_FALSE(done);
    EXPECT_GT(go->transform()->position().x, 0.1f);
    game.StepSeconds(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(go->transform()->position(), Vec3(0.7f, 1.3f, 5));
    EXPECT_FALSE(Tweens::IsTweening(go->transform()));
}

// The whole run takes 2.5 s: 0.5 s of delay, then 1 s out and 1 s back. The delay is spent once,
// before the first loop.
TEST(TweenTests, DelayLoopsAndYoyo) {
    TestGame game;
    auto* go = GameObject::Create("p");
    auto* probe = go->AddComponent<Probe>();
    std::vector<float> seen;
    Tweens::Value(probe, 0.0f, 10.0f, 1.0, [&](float v) { probe->value = v; })
        .SetDelay(0.5)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++probe->completes; });
    game.StepSeconds(0.25);
    EXPECT_EQ(probe->value, 0.0f);  // still waiting
    game.StepSeconds(0.75);         // 0.5 s into the first loop
    EXPECT_NEAR(probe->value, 5.0f, 0.01f);
    // At 1.75 s in total, 1.25 s of play are over: one full loop and a quarter of the return, so
    // 10 - 2.5 = 7.5.
    game.StepSeconds(0.75);  // 0.25 s into the way back
    EXPECT_NEAR(probe->value, 7.5f, 0.01f);
    game.StepSeconds(0.75);
    EXPECT_EQ(probe->value, 0.0f);  // an even yoyo ends where it began
    EXPECT_EQ(probe->completes, 1);
}

// A loop count of -1 has no end. Three seconds cover six loops of 0.5 s and the tween must still
// be alive; Kill reports how many tweens it stopped.
TEST(TweenTests, InfiniteLoopsRunUntilKilled) {
    TestGame game;
    auto* go = GameObject::Create("p");
    auto* probe = go->AddComponent<Probe>();
    Tweens::Value(probe, 0.0f, 1.0f, 0.5, [&](float v) { probe->value = v; })
        .SetLoops(-1)
        .OnUpdate([&] { ++probe->updates; });
    game.StepSeconds(3);
    EXPECT_TRUE(Tweens::IsTweening(probe));
    EXPECT_EQ(Tweens::Kill(probe), 1);
    int updates = probe->updates;
    game.StepSeconds(1);
    EXPECT_EQ(probe->updates, updates);
}

// Both tweens share a target and a length and differ only in SetIgnoreTimeScale, so the scale of
// zero alone explains why one stays at 0 while the other reaches 0.5.
TEST(TweenTests, GameTimeFreezesAtTimeScaleZeroRealTimeDoesNot) {
    TestGame game;
    auto* go = GameObject::Create("p");
    float game_ = 0.0f;
    float real = 0.0f;
    Tweens::Value(go, 0.0f, 1.0f, 1.0, [&](float v) { game_ = v; });
    Tweens::Value(go, 0.0f, 1.0f, 1.0, [&](float v) { real = v; }).SetIgnoreTimeScale();
    Time::SetTimeScale(0.0);
    game.StepSeconds(0.5);
    EXPECT_EQ(game_, 0.0f);
    EXPECT_NEAR(real, 0.5f, 0.02f);
    Time::SetTimeScale(1.0);
}

// The two tweens sit on different targets, a component and the transform of the same object, and
// one Destroy must end both. IsTweening turns false right after the call, before a frame has run,
// and the manager holds no tween after the later steps.
TEST(TweenTests, DestroyedTargetStopsWithoutCallbacks) {
    TestGame game;
    auto* go = GameObject::Create("doomed");
    auto* probe = go->AddComponent<Probe>();
    // The lambdas hold raw pointers: any call after the destroy would touch freed memory.
    Tweens::Value(probe, 0.0f, 1.0f, 1.0, [probe](float v) {
        probe->value = v;
    }).OnUpdate([probe] {
          ++probe->updates;
      }).OnComplete([probe] { ++probe->completes; });
    Tweens::Move(go->transform(), {10, 0, 0}, 1.0);
    game.StepSeconds(0.25);
    Destroy(go);
    EXPECT_FALSE(Tweens::IsTweening(go));
    game.StepSeconds(2);
    EXPECT_EQ(TweenManager::Get().activeCount(), 0u);
}

// Deactivating the object must not pause its tween: 1 s outlasts the 0.5 s move, so x has to stand
// at the end value.
TEST(TweenTests, DeactivatedTargetKeepsRunning) {
    TestGame game;
    auto* go = GameObject::Create("hidden");
    Tweens::MoveX(go->transform(), 4.0f, 0.5);
    go->SetActive(false);
    game.StepSeconds(1);
    EXPECT_EQ(go->transform()->position().x, 4.0f);
}

// Both tweens run on transforms, yet they are looked up by game object. Kill returns 1 because
// only the tween under go matches, and the one on the other object survives until KillAll.
TEST(TweenTests, KillByGameObjectReachesTweensOnItsComponents) {
    TestGame game;
    auto* go = GameObject::Create("g");
    auto* other = GameObject::Create("h");
    Tweens::Scale(go->transform(), 2.0f, 1.0);
    Tweens::Scale(other->transform(), 2.0f, 1.0);
    EXPECT_TRUE(Tweens::IsTweening(go));
    EXPECT_EQ(Tweens::Kill(go), 1);
    EXPECT_FALSE(Tweens::IsTweening(go->transform()));
    EXPECT_TRUE(Tweens::IsTweening(other->transform()));
    Tweens::KillAll();
    EXPECT_FALSE(Tweens::IsTweening(other));
}

// Complete must cut through both a delay and an endless loop. After a single step the move is
// still inside its 1 s delay, yet it lands on 8, and the endless value tween stops at its end
// value 3.
TEST(TweenTests, CompleteByTargetJumpsToEndAndFiresOnce) {
    TestGame game;
    auto* go = GameObject::Create("g");
    auto* probe = go->AddComponent<Probe>();
    int completes = 0;
    int updates = 0;
    Tweens::MoveLocalY(go->transform(), 8.0f, 2.0)
        .SetDelay(1.0)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completes; });
    Tweens::Value(probe, 0.0f, 3.0f, 1.0, [&](float v) { probe->value = v; })
        .SetLoops(-1)
        .OnComplete([&] { ++completes; });
    game.Step();
    // The count covers the tween on the transform and the one on the probe, both reached through
    // their game object.
    EXPECT_EQ(Tweens::Complete(go), 2);
    EXPECT_EQ(go->transform()->localPosition().y, 8.0f);
    EXPECT_EQ(probe->value, 3.0f);
    EXPECT_EQ(completes, 2);
    // The move reports one update in total, so completing it early writes the final value once.
    EXPECT_EQ(updates, 1);
    // Finished tweens are no longer found, so a second Complete has nothing to do and OnComplete
    // can't fire twice.
    EXPECT_EQ(Tweens::Complete(go), 0);
    game.StepSeconds(3);
    EXPECT_EQ(completes, 2);
}

// With a duration of 0 there is no progress to divide by; one step must still write the end value
// and fire OnComplete.
TEST(TweenTests, ZeroDurationCompletesOnTheNextStep) {
    TestGame game;
    auto* go = GameObject::Create("g");
    bool done = false;
    Tweens::MoveXY(go->transform(), {3, 4}, 0.0).OnComplete([&] { done = true; });
    game.Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(go->transform()->position(), Vec3(3, 4, 0));
}

// Neighbours may be equal, since the check allows repeated values, but the count must not drop and
// must end on exactly 250.
TEST(TweenTests, CountShowsWholeNumbersAndEndsOnTarget) {
    TestGame game;
    auto* go = GameObject::Create("label");
    std::vector<int> shown;
    Tweens::Count(go, 0, 250, 0.5, [&](int v) { shown.push_back(v); });
    game.StepSeconds(1);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 250);
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_LE(shown[i - 1], shown[i]);
    }
}

// Halfway along a cubic curve the four points weigh 1, 3, 3 and 1 eighths: x = (3*100 + 100) / 8 =
// 50 and y = (3*100 + 3*100) / 8 = 75. The end point is compared exactly.
TEST(TweenTests, PathMoveFollowsTheCurve) {
    TestGame game;
    auto* go = GameObject::Create("drop");
    BezierPath path({0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0});
    Tweens::Path(go->transform(), path, 1.0);
    game.StepSeconds(0.5);
    EXPECT_NEAR(go->transform()->position().x, 50.0f, 1.0f);
    EXPECT_NEAR(go->transform()->position().y, 75.0f, 1.0f);
    game.StepSeconds(0.5);
    EXPECT_EQ(go->transform()->position(), Vec3(100, 0, 0));
}

// The callback kills the tweens of its own target while the manager is still running it, then adds
// a new one. The second call is due at about 0.2 s, well inside the 0.5 s stepped, and must fire
// once.
TEST(TweenTests, CallbackMayStartAndKillTweens) {
    TestGame game;
    auto* go = GameObject::Create("g");
    int chained = 0;
    Tweens::DelayedCall(go, 0.1, [&] {
        Tweens::Kill(go);
        Tweens::DelayedCall(go, 0.1, [&] { ++chained; });
    });
    game.StepSeconds(0.5);
    EXPECT_EQ(chained, 1);
}

// On the timeline a runs from 0 to 1 s, b joins it from 0 to 0.5 s, the interval lasts until 1.5 s
// and the callback sits at its end. Insert places c at 0.25 to 0.75 s without moving that end, so
// the duration stays 1.5. Completions come by end time, not by the order of the calls: b at 0.5, c
// at 0.75, a at 1.0.
TEST(SequenceTests, AppendJoinInsertAndCallbacks) {
    TestGame game;
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* c = GameObject::Create("c");
    std::vector<std::string> log;
    Sequence& seq = Tweens::NewSequence();
    seq.Append(Tweens::MoveX(a->transform(), 10.0f, 1.0).OnComplete([&] { log.push_back("a"); }))
        .Join(Tweens::MoveX(b->transform(), 20.0f, 0.5).OnComplete([&] { log.push_back("b"); }))
        .AppendInterval(0.5)
        .AppendCallback([&] { log.push_back("callback"); })
        .Insert(0.25,
                Tweens::MoveY(c->transform(), 4.0f, 0.5).OnComplete([&] { log.push_back("c"); }))
        .OnComplete([&] { log.push_back("sequence"); });
    EXPECT_DOUBLE_EQ(seq.duration(), 1.5);

    game.StepSeconds(0.5);
    EXPECT_NEAR(a->transform()->position().x, 5.0f, 0.01f);
    EXPECT_EQ(b->transform()->position().x, 20.0f);
    EXPECT_NEAR(c->transform()->position().y, 2.0f, 0.01f);  // inserted at 0.25 s
    game.StepSeconds(0.5);
    EXPECT_EQ(a->transform()->position().x, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "a"}));
    game.StepSeconds(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "a", "callback", "sequence"}));
}

// The sequence is bound to a, which lets Complete find it by that object. Completing it early must
// also run the parts the clock has not reached: ends counts the child and the sequence, calls the
// appended callback.
TEST(SequenceTests, CompleteFiresPendingCallbacksOnce) {
    TestGame game;
    auto* a = GameObject::Create("a");
    int calls = 0;
    int ends = 0;
    Sequence& seq = Tweens::NewSequence(a);
    seq.Append(Tweens::MoveX(a->transform(), 10.0f, 1.0).OnComplete([&] { ++ends; }))
        .AppendCallback([&] { ++calls; })
        .OnComplete([&] { ++ends; });
    game.Step();
    Tweens::Complete(a);
    EXPECT_EQ(a->transform()->position().x, 10.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ends, 2);
    game.StepSeconds(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ends, 2);
}

// The second child would start at 0.5 s, but its target dies at 0.25 s. The sequence must pass
// over it without calling the lambda, whose raw pointer is stale by then, and still complete.
TEST(SequenceTests, ChildWhoseTargetDiesIsSkipped) {
    TestGame game;
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* probe = b->AddComponent<Probe>();
    Sequence& seq = Tweens::NewSequence();
    seq.Append(Tweens::MoveX(a->transform(), 1.0f, 0.5))
        .Append(Tweens::Value(probe, 0.0f, 1.0f, 0.5, [probe](float v) { probe->value = v; }));
    bool done = false;
    seq.OnComplete([&] { done = true; });
    game.StepSeconds(0.25);
    Destroy(b);
    game.StepSeconds(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(a->transform()->position().x, 1.0f);
}
