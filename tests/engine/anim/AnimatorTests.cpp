/*
 * Drives an Animator through simulated time and checks what it leaves behind: the current state,
 * the properties its curves move and the events its clips raise. Tests build states from small
 * clips, or load them from JSON, then step a TestGame by frames or seconds. Triggers and clip ends
 * move the animator between states, and events reach listeners bound by function name or handlers
 * in the AnimationEventRegistry. Further cases cover what stops playback or events: zero speed, a
 * disabled component, a jump to the end and a destroyed object.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventRegistry.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using testsupport::TestGame;

namespace {

// Builds a clip from (time, function) pairs. The clip's own name goes into each event as its
// string parameter, so a listener can tell which clip raised it.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length,
                                    std::vector<std::pair<float, std::string>> events) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->SetLength(length);
    for (auto& [t, fn] : events) {
        clip->AddEvent({t, fn, name, 0.0f, 0});
    }
    return clip;
}

// Records events as "function@clip" in arrival order, so one vector comparison checks order,
// source and count together.
class Window : public Component {
public:
    std::vector<std::string> calls;
    void Bind(Animator* a, const std::string& name) {
        // Passing this as the owner ties the listener to this component. The lambda writes to
        // calls through this, so it must not run once the component is gone.
        a->AddEventListener(name, this, [this](const AnimationEvent& e) {
            calls.push_back(e.function + "@" + e.stringParameter);
        });
    }
};

}  // namespace

// Events sit on both edges of the clip: Begin at 0.0 must fire on entry and End at 1.0 must fire
// before the end transition leaves the state.
TEST(AnimatorTests, TriggersMoveBetweenStatesAndEventsFireInOrder) {
    TestGame game;
    auto* go = GameObject::Create("summary");
    auto* animator = go->AddComponent<Animator>();
    auto* window = go->AddComponent<Window>();
    animator->AddState("Idle", Clip("Idle", 1.0f, {}));
    animator->AddState("Stars",
                       Clip("Stars", 1.0f, {{0.0f, "Begin"}, {0.5f, "Mid"}, {1.0f, "End"}}));
    animator->AddState("Score", Clip("Score", 0.5f, {{0.25f, "Score"}}));
    animator->AddTransition("Idle", "Stars", "Stars");
    animator->AddEndTransition("Stars", "Score");
    for (const char* n : {"Begin", "Mid", "End", "Score"}) {
        window->Bind(animator, n);
    }

    // Idle is the first state added and so the one playing, although nobody selected it.
    game.StepSeconds(0.5);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(window->calls.empty());

    animator->SetTrigger("Stars");
    game.Step();
    EXPECT_EQ(animator->currentState(), "Stars");
    // Taking the transition uses the trigger up; if it stayed set, a later return to Idle would
    // leave again at once.
    EXPECT_FALSE(animator->IsTriggerSet("Stars"));
    // 1.3 s covers the 1.0 s of Stars and the Score event 0.25 s into the next clip, yet ends
    // before the 0.5 s Score clip does.
    game.StepSeconds(1.3);
    EXPECT_EQ(animator->currentState(), "Score");
    EXPECT_EQ(window->calls,
              (std::vector<std::string>{"Begin@Stars", "Mid@Stars", "End@Stars", "Score@Score"}));
}

TEST(AnimatorTests, TriggerWithoutTransitionWaitsForOne) {
    TestGame game;
    auto* animator = GameObject::Create("a")->AddComponent<Animator>();
    animator->AddState("A", Clip("A", 1.0f, {}));
    animator->AddState("B", Clip("B", 1.0f, {}));
    animator->AddState("C", Clip("C", 1.0f, {}));
    animator->AddTransition("B", "C", "Next");
    animator->AddEndTransition("A", "B");
    // Set while A plays, where no transition listens for it. The trigger stays pending through the
    // end transition to B and is then consumed there, which leads on to C.
    animator->SetTrigger("Next");
    game.StepFrames(10);
    EXPECT_EQ(animator->currentState(), "A");
    game.StepSeconds(1.0);
    game.Step();
    EXPECT_EQ(animator->currentState(), "C");
}

TEST(AnimatorTests, CurvesDriveChildPropertiesAndJumpToEndSkipsEvents) {
    TestGame game;
    auto* go = GameObject::Create("root");
    auto* child = GameObject::Create("panel", go);
    auto* animator = go->AddComponent<Animator>();
    auto clip = Clip("Final", 2.0f, {{1.0f, "Never"}});
    clip->AddCurve("panel", "localPosition.y", AnimationCurve::Linear(0, 0, 2, 196));
    // An empty path drives the animator's own object, while "panel" names a child.
    clip->AddCurve("", "localScale.x", AnimationCurve::Linear(0, 1, 2, 3));
    animator->AddState("Final", clip);
    int never = 0;
    animator->AddEventListener("Never", nullptr, [&](const AnimationEvent&) { ++never; });

    // Stops a sixtieth of a second short of the event at 1.0. The panel climbs 98 units a second,
    // about 1.6 per such frame, which the tolerance of 2 covers.
    game.StepSeconds(1.0 - 1.0 / 60.0);
    EXPECT_NEAR(child->transform()->localPosition().y, 98.0f, 2.0f);
    EXPECT_FLOAT_EQ(animator->GetStateLength("Final"), 2.0f);

    animator->Restart();
    // The jump applies the final curve values at once, 196 for the panel and 3 for the root's
    // scale, and passes over the event at 1.0 without raising it.
    EXPECT_TRUE(animator->JumpToEnd("Final"));
    EXPECT_EQ(child->transform()->localPosition().y, 196.0f);
    EXPECT_EQ(go->transform()->localScale().x, 3.0f);
    game.StepSeconds(1);
    EXPECT_EQ(never, 0);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
}

TEST(AnimatorTests, SpeedZeroFreezesAndDisabledDoesNotStep) {
    TestGame game;
    auto* animator = GameObject::Create("a")->AddComponent<Animator>();
    animator->AddState("Spin", Clip("Spin", 1.0f, {{0.5f, "Tick"}}));
    int ticks = 0;
    animator->AddEventListener("Tick", nullptr, [&](const AnimationEvent&) { ++ticks; });
    animator->SetSpeed(0.0f);
    game.StepSeconds(1);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(animator->stateTime(), 0.0f);
    // Disabled before the speed is restored, so that from here the disabled state alone holds the
    // clip back.
    animator->SetEnabled(false);
    animator->SetSpeed(1.0f);
    game.StepSeconds(1);
    EXPECT_EQ(ticks, 0);
    animator->SetEnabled(true);
    game.StepSeconds(1);
    EXPECT_EQ(ticks, 1);
}

TEST(AnimatorTests, EventsReachRegisteredNamesAndSurviveAnOwnerGoing) {
    TestGame game;
    auto* go = GameObject::Create("cutscene");
    auto* animator = go->AddComponent<Animator>();
    auto* listener = GameObject::Create("other")->AddComponent<Window>();
    animator->AddState("Play", Clip("Play", 0.5f, {{0.1f, "Finish"}, {0.2f, "Owned"}}));
    listener->Bind(animator, "Owned");
    std::vector<std::string> global;
    AnimationEventRegistry::Register("Finish", [&](GameObject& target, const AnimationEvent& e) {
        global.push_back(target.name() + ":" + e.function);
    });
    // The owner dies before its event at 0.2 comes due. The registered handler is independent of
    // it and still runs, receiving the animator's object as target.
    Destroy(listener->gameObject());
    game.StepSeconds(0.5);
    EXPECT_EQ(global, (std::vector<std::string>{"cutscene:Finish"}));
    // The registry outlives this test while the handler captures a local vector by reference, so
    // leaving it registered would let a later Finish event write to a dead object.
    AnimationEventRegistry::Unregister("Finish");
}

// The object is destroyed from inside its own animator's event dispatch, so the animator must
// notice this and not go on to the event at 0.15.
TEST(AnimatorTests, HandlerThatDestroysTheObjectStopsTheClip) {
    TestGame game;
    auto* go = GameObject::Create("popup");
    auto* animator = go->AddComponent<Animator>();
    animator->AddState("Close", Clip("Close", 0.2f, {{0.1f, "Kill"}, {0.15f, "After"}}));
    int after = 0;
    animator->AddEventListener("Kill", nullptr, [go](const AnimationEvent&) { Destroy(go); });
    animator->AddEventListener("After", nullptr, [&](const AnimationEvent&) { ++after; });
    game.StepSeconds(0.5);
    EXPECT_EQ(after, 0);
}

TEST(AnimatorTests, LoadsStatesFromJsonAndRejectsBadInput) {
    TestGame game;
    auto* go = GameObject::Create("reel");
    auto* animator = go->AddComponent<Animator>();
    std::string error;
    ASSERT_TRUE(animator->LoadFromJson(R"({
        "default": "Intro",
        "states": [
          {"name": "Intro", "clip": {"length": 0.5, "curves": [
              {"property": "localScale.x", "keys": [[0, 0], [0.5, 1]], "linear": true}],
              "events": [{"time": 0.5, "function": "IntroDone"}]}},
          {"name": "Spin", "clip": {"length": 1.0, "loop": true}}
        ],
        "transitions": [{"from": "Intro", "to": "Spin", "onEnd": true},
                        {"from": "*", "to": "Intro", "trigger": "Again"}]
    })",
                                       &error))
        << error;
    int done = 0;
    animator->AddEventListener("IntroDone", nullptr, [&](const AnimationEvent&) { ++done; });
    game.StepSeconds(0.25);
    EXPECT_NEAR(go->transform()->localScale().x, 0.5f, 0.03f);
    // Now 0.75 s in, past the 0.5 s Intro: its event on the last key has fired once and the onEnd
    // transition has led to Spin.
    game.StepSeconds(0.5);
    EXPECT_EQ(animator->currentState(), "Spin");
    EXPECT_EQ(done, 1);
    // The "*" transition applies from Spin although no transition names that state as its source.
    animator->SetTrigger("Again");
    game.Step();
    EXPECT_EQ(animator->currentState(), "Intro");

    // In order: broken syntax, states of the wrong type, a default and a transition target that
    // name no state, a curve with just a property, and a negative length.
    const char* bad[] = {
        "{not json",
        R"({"states": "x"})",
        R"({"states": [{"name": "A"}], "default": "B"})",
        R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "trigger": "t"}]})",
        R"({"states": [{"name": "A", "clip": {"curves": [{"property": "x"}]}}]})",
        R"({"states": [{"name": "A", "clip": {"length": -1}}]})",
    };
    for (const char* text : bad) {
        auto* other = GameObject::Create("x")->AddComponent<Animator>();
        std::string err;
        EXPECT_FALSE(other->LoadFromJson(text, &err)) << text;
        EXPECT_FALSE(err.empty());
        // The last four texts do list a state A, so this shows that a failed load leaves no partly
        // built states behind.
        EXPECT_FALSE(other->HasState("A"));
    }
}
