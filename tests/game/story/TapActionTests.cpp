/*
 * Plays tap actions inside a booted game and checks what they do as one ordered list of text
 * lines. A case gives a template for a tree and a list of steps; the steps become touches, frames
 * and direct calls on the tree's actions. Probes, completion events, state checks and started
 * sounds all write to the static log, which is then compared whole with the expected lines. The
 * cases of a table share one game, so the log, the nudge switch and the sound position are reset
 * before the first step of each. The hint test works without the table and reads the hint
 * controller's points instead.
 */
#include "engine/ui/Button.h"
#include "game/story/CutsceneController.h"
#include "game/story/FallbackAction.h"
#include "game/story/TapObjectAction.h"
#include "game/story/interaction/HintController.h"
#include "tests/game/story/StoryStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::storytest {
namespace {

// The places a test taps, in reference pixels from the screen's centre: a
// target, a cover overlapping its right edge, an excluded zone, three lamps
// and a spot that is none of these.
std::vector<J> Scenery(std::vector<J> more = {}) {
    // A lamp starts in state 0 and its final state is 1, so a single state change is enough to
    // bring it there.
    auto lamp = [](const std::string& name, float x) {
        return Spot(name, {x, -300.0f}, {100.0f, 100.0f},
                    {{{"type", "Cutscene.StateObject"},
                      {"fields", {{"_currentState", 0}, {"_finalState", 1}, {"_numStates", 2}}}}});
    };
    // Target covers x from -350 to -250 and Cover from -270 to -170, so they share the strip from
    // -270 to -250, and Both at -260 lies inside the two. Both and Nowhere get no size and so no
    // collider: they are just named positions for the steps. The lamps sit 300 below this row, so
    // their boxes touch none of the others.
    std::vector<J> out = {
        Spot("Target", {-300.0f, 0.0f}, {100.0f, 100.0f}),
        Spot("Cover", {-220.0f, 0.0f}, {100.0f, 100.0f}),
        Spot("Both", {-260.0f, 0.0f}),
        Spot("Zone", {300.0f, 0.0f}, {100.0f, 100.0f}),
        Spot("Nowhere", {0.0f, 300.0f}),
        lamp("Lamp1", -400.0f),
        lamp("Lamp2", 0.0f),
        lamp("Lamp3", 400.0f),
    };
    for (J& m : more) {
        out.push_back(std::move(m));
    }
    return out;
}

// A tap action with the sample sounds; `fields` adds or replaces fields.
J Tap(const std::string& name, J fields = J::object()) {
    J all = {{"_validTap", "sounds/ho_click"}, {"_invalidTap", "sounds/wrong_tap"}};
    // A given field replaces the default value as a whole; nothing is merged inside it.
    for (auto& [key, value] : fields.items()) {
        all[key] = value;
    }
    return Node(name, "Cutscene.TapObjectAction", all);
}

// One row of a table. Paths in the steps start below the holder, so an action T in the sequence S
// is "S/T", while scenery is found by its bare name.
struct TapCase {
    const char* what;
    std::string json;
    // start, frame, seconds:S, tap:SPOT, down:SPOT / up:SPOT (a finger down, and the
    // release in the next frame), finish:PATH, break:PATH, off:PATH (deactivates),
    // gate:on|off (sets the nudges' switch), state:PATH (notes PATH:on|off),
    // mark:TEXT.
    std::vector<std::string> steps;
    // The complete log, in order. An extra line fails the case just as a lost one does, which is
    // how a case proves that a tap did nothing.
    std::vector<std::string> expected;
};

// Boots a game for each test and runs that test's cases on it one after another.
class TapActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The location has to be current before a tree is built, because StoryAssets resolves the
        // sound names against it.
        game_ = BootToStage(data_.path(), "story_lamplighter.json", "lamplighter");
        ASSERT_NE(game_, nullptr);
    }
    void TearDown() override {
        // The game goes before the statics are reset, while its data directory still exists. The
        // switch is static and outlives the game, and the validator test leaves it off, so it is
        // turned on again for whatever runs next.
        game_.reset();
        ResetStatics();
        Cutscene::FallbackAction::Enabled = true;
    }

    // Gives the screen point of the object's own position, not of its collider; for the scenery
    // the two agree because those boxes have no offset. An unknown spot fails the test but still
    // yields the zero point.
    engine::Vec2 Screen(const Tree& tree, const std::string& spot) {
        engine::GameObject* go = tree.Find(spot);
        EXPECT_NE(go, nullptr) << spot;
        return go != nullptr ? ScreenOf(go->transform()->position()) : engine::Vec2{};
    }

    void RunStep(const Tree& tree, const std::string& step) {
        // Splits at the first colon. A step without one, such as "frame", is all verb and has an
        // empty argument.
        const size_t colon = step.find(':');
        const std::string verb = step.substr(0, colon);
        const std::string arg = colon == std::string::npos ? "" : step.substr(colon + 1);
        // The sound of a tap plays before anything it completes.
        const size_t at = Log().size();
        if (verb == "start") {
            tree.Start();
        } else if (verb == "frame") {
            game_->Step();
        } else if (verb == "seconds") {
            game_->StepSeconds(std::stod(arg));
        } else if (verb == "tap") {
            game_->Tap(Screen(tree, arg));
        } else if (verb == "down") {
            // Press and release are separate steps so that others can come between them. With
            // "down:Target", "start", "up:Target" the finger is already down when the tree is
            // activated, and the release falls in the first frame stepped after that.
            game_->TouchDown(Screen(tree, arg));
            game_->Step();
        } else if (verb == "up") {
            game_->TouchUp(Screen(tree, arg));
            game_->Step();
        } else if (verb == "finish") {
            ASSERT_NE(tree.Action(arg), nullptr) << arg;
            // Finishes the action outside a frame. What follows from it runs within this call:
            // "finish:F" can log end:F, break:F, end:T and end:S before the next step.
            tree.Action(arg)->Finish();
        } else if (verb == "break") {
            tree.Action(arg)->Break();
        } else if (verb == "off") {
            tree.Find(arg)->SetActive(false);
        } else if (verb == "gate") {
            // Any argument other than "on" turns the nudges off.
            Cutscene::FallbackAction::Enabled = arg == "on";
        } else if (verb == "state") {
            // Reports the object's own flag, so a parent's state does not show here.
            Log().push_back(arg + (tree.Find(arg)->activeSelf() ? ":on" : ":off"));
        } else if (verb == "mark") {
            // A mark splits the log in time: a line expected after it cannot have come from an
            // earlier step.
            Log().push_back(arg);
        } else {
            FAIL() << "unknown step " << step;
        }
        // Sounds are collected once the step is over and put in front of the lines it logged,
        // keeping their own order. A tap that logs end:T and end:S thus reads sound:ho_click,
        // end:T, end:S. The log therefore shows the order of sounds between steps, but not whether
        // a sound came before an event inside one step.
        std::vector<std::string> sounds = sounds_.Take();
        Log().insert(Log().begin() + static_cast<std::ptrdiff_t>(at), sounds.begin(), sounds.end());
    }

    void Run(const std::vector<TapCase>& cases) {
        for (const TapCase& c : cases) {
            SCOPED_TRACE(c.what);
            Log().clear();
            Cutscene::FallbackAction::Enabled = true;
            Tree tree(c.json, StoryAssets());
            // A failure here leaves Run, so the remaining cases of the table are not played.
            ASSERT_NE(tree.root(), nullptr);
            // Drops the sounds started so far, from the boot or the previous case, so the first
            // step reports just its own.
            sounds_.Take();
            for (const std::string& step : c.steps) {
                RunStep(tree, step);
            }
            EXPECT_EQ(Log(), c.expected);
            // The next case uses the same stage, and a tap action still listening there would take
            // its taps too. Lines logged during this teardown come after the comparison and are
            // cleared at the start of the next round.
            engine::Destroy(tree.root());
            game_->StepFrames(2);
        }
    }

    // Declared before the game so that it is destroyed after it.
    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestGame> game_;
    SoundLog sounds_;
};

// The cases fix how a tap is sorted. An ignored collider wins over a valid one, as the tap on Both
// shows; a tap in an excluded zone is silent; any other miss plays the invalid sound and, with a
// fallback and the nudges on, starts or restarts it.
TEST_F(TapActionTest, TapsAreSortedAndTheFallbackFollowsThem) {
    const J target = {{"_colliders", Refs({"Target"})}};
    // F stands in the scenery beside the sequence and is inactive at first, so a run of it in the
    // log was started by the tap action.
    const J nudged = {
        {"_colliders", Refs({"Target"})}, {"_exclude", Refs({"Zone"})}, {"_fallback", Ref("F")}};
    // Requests made while the fallback runs wait for its end. In the looping case the second miss
    // and the excluded tap add no run or break at first; finishing n then gives end:n and end:F,
    // break:n and run:n for the restart, and break:n for the switch-off. A one-shot fallback that
    // has already ended has no further end to wait for, so the later valid tap sounds but logs no
    // end:T. In the fade case, 0.5 seconds would outlast a leftover 0.2 second fade and log
    // end:fade, so its absence shows that none was left.
    Run({
        {"a tap in the frame the action starts in is not counted",
         Holder(Seq("S", {Tap("T", target)}), Scenery()),
         {"down:Target", "start", "up:Target", "mark:started", "tap:Target"},
         {"started", "sound:ho_click", "end:T", "end:S"}},
        {"without colliders any tap that is not ignored is valid",
         Holder(Seq("S", {Tap("T", {{"_ignore", Refs({"Cover"})}})}), Scenery()),
         {"start", "frame", "tap:Both", "mark:ignored", "tap:Nowhere"},
         {"ignored", "sound:ho_click", "end:T", "end:S"}},
        {"a tap inside an ignored and a valid collider is ignored: no sound, no nudge",
         Holder(Seq("S", {Tap("T", {{"_colliders", Refs({"Target"})},
                                    {"_ignore", Refs({"Cover"})},
                                    {"_fallback", Ref("F")}})}),
                Scenery({P("F")})),
         {"start", "frame", "tap:Both", "mark:ignored", "tap:Target"},
         {"ignored", "sound:ho_click", "end:T", "end:S"}},
        {"invalid taps without a fallback only play the invalid sound",
         Holder(Seq("S", {Tap("T", target)}), Scenery()),
         {"start", "frame", "tap:Nowhere", "tap:Zone", "mark:waiting", "tap:Target"},
         {"sound:wrong_tap", "sound:wrong_tap", "waiting", "sound:ho_click", "end:T", "end:S"}},
        // Switching the fallback off stops what it runs, hence its break.
        {"a valid tap during a fallback run sounds at once and completes at the run's end, "
         "with the fallback off",
         Holder(Seq("S", {Tap("T", nudged)}), Scenery({P("F")})),
         {"start", "frame", "tap:Nowhere", "tap:Target", "mark:waiting", "tap:Nowhere",
          "mark:taken no more", "finish:F", "state:F"},
         {"sound:wrong_tap", "run:F", "sound:ho_click", "waiting", "taken no more", "end:F",
          "break:F", "end:T", "end:S", "F:off"}},
        {"an excluded tap switches an idle fallback off at once and a running one at its end",
         Holder(Seq("S", {Tap("T", nudged)}), Scenery({Loop("F", {P("n")})})),
         {"start", "frame", "tap:Zone", "state:F", "tap:Nowhere", "tap:Zone", "state:F",
          "finish:F/n", "state:F"},
         {"F:off", "sound:wrong_tap", "run:n", "F:on", "end:n", "end:F", "break:n", "F:off"}},
        {"a looping fallback takes the waiting requests at its next loop end, in their order: "
         "a restart, then off",
         Holder(Seq("S", {Tap("T", nudged)}), Scenery({Loop("F", {P("n")})})),
         {"start", "frame", "tap:Nowhere", "tap:Nowhere", "tap:Zone", "mark:waiting", "finish:F/n",
          "state:F", "tap:Target"},
         {"sound:wrong_tap", "run:n", "sound:wrong_tap", "waiting", "end:n", "end:F", "break:n",
          "run:n", "break:n", "F:off", "sound:ho_click", "end:T", "end:S"}},
        {"off, then a restart: the fallback runs again from its start",
         Holder(Seq("S", {Tap("T", nudged)}), Scenery({Loop("F", {P("n")})})),
         {"start", "frame", "tap:Nowhere", "tap:Zone", "tap:Nowhere", "finish:F/n", "state:F"},
         {"sound:wrong_tap", "run:n", "sound:wrong_tap", "end:n", "end:F", "break:n", "run:n",
          "F:on"}},
        {"a restarted looping fallback runs from its first step and still ends a loop at its "
         "last",
         Holder(Seq("S", {Tap("T", nudged)}), Scenery({Loop("F", {Now("i"), P("n")})})),
         {"start", "frame", "tap:Nowhere", "tap:Nowhere", "finish:F/n", "tap:Zone", "finish:F/n",
          "state:F"},
         {"sound:wrong_tap", "run:i", "end:i", "run:n", "sound:wrong_tap", "end:n", "end:F",
          "break:n", "run:i", "end:i", "run:n", "end:n", "end:F", "break:n", "F:off"}},
        {"a fallback switched off right after a restart leaves no step of that run going",
         Holder(Seq("S", {Tap("T", nudged)}),
                Scenery({Loop("F", {Node("fade", "Cutscene.AnimateAlphaAction",
                                         {{"_target", Ref("Glow")},
                                          {"_from", 0.0},
                                          {"_to", 1.0},
                                          {"_durationInSeconds", 0.2}}),
                                    P("n")}),
                         Node("Glow", "SpriteRenderer", J::object(), {}, true)})),
         {"start", "frame", "tap:Nowhere", "tap:Nowhere", "tap:Zone", "seconds:0.3", "finish:F/n",
          "seconds:0.5", "state:F", "tap:Nowhere", "seconds:0.3"},
         {"sound:wrong_tap", "sound:wrong_tap", "end:fade", "run:n", "end:n", "end:F", "break:n",
          "F:off", "sound:wrong_tap", "end:fade", "run:n"}},
        {"a one-shot fallback takes no request after its run",
         Holder(Seq("S", {Tap("T", nudged)}), Scenery({P("F")})),
         {"start", "frame", "tap:Nowhere", "finish:F", "tap:Nowhere", "tap:Target", "frame",
          "mark:never completes", "state:F"},
         {"sound:wrong_tap", "run:F", "end:F", "sound:wrong_tap", "sound:ho_click",
          "never completes", "F:on"}},
        {"with the nudges off, an invalid tap does not start the fallback",
         Holder(Seq("S", {Tap("T", nudged)}), Scenery({Loop("F", {P("n")})})),
         {"start", "frame", "gate:off", "tap:Nowhere", "state:F", "tap:Target"},
         {"sound:wrong_tap", "F:off", "sound:ho_click", "end:T", "end:S"}},
        {"with the nudges off, invalid taps do not restart a running fallback and excluded "
         "ones do not stop it; the valid tap still completes and switches it off",
         Holder(Seq("S", {Tap("T", nudged)}), Scenery({Loop("F", {P("n")})})),
         {"start", "frame", "tap:Nowhere", "gate:off", "tap:Nowhere", "finish:F/n", "tap:Zone",
          "finish:F/n", "state:F", "tap:Target", "finish:F/n", "state:F"},
         {"sound:wrong_tap", "run:n", "sound:wrong_tap", "end:n", "end:F", "run:n", "end:n",
          "end:F", "run:n", "F:on", "sound:ho_click", "end:n", "end:F", "break:n", "end:T", "end:S",
          "F:off"}},
    });
}

TEST_F(TapActionTest, ListeningLastsFromTheEndOfTheStartFrameToCompletion) {
    const J tap = {{"_validTap", "sounds/ho_click"}};
    // These actions have no colliders, so a tap at Nowhere is valid. In the group, TA is switched
    // off before the first frame and stays silent, while TB has had its frame when its parent goes
    // and still takes the tap. The second tap there logs nothing because TB has completed.
    Run({
        {"one deactivated in its start frame never listens; one whose parent goes after it "
         "started still does",
         Holder(Node("G", "Cutscene.GroupAction", J::object(),
                     {Seq("A", {Tap("TA", tap)}), Seq("B", {Tap("TB", tap)})}),
                Scenery()),
         {"start", "off:G/A/TA", "frame", "off:G/B", "tap:Nowhere", "tap:Nowhere"},
         {"sound:ho_click", "end:TB", "end:B"}},
        {"the tap that ends a tap action is not taken by the next one, which starts in that "
         "frame",
         Holder(Seq("S", {Tap("T1"), Tap("T2")}), Scenery()),
         {"start", "frame", "tap:Nowhere", "mark:one", "tap:Nowhere"},
         {"sound:ho_click", "end:T1", "one", "sound:ho_click", "end:T2", "end:S"}},
        {"a broken tap action takes no taps",
         Holder(Seq("S", {Tap("T")}), Scenery()),
         {"start", "frame", "break:S/T", "mark:broken", "tap:Nowhere"},
         {"broken"}},
    });
}

// The typical validator: three repeatables that each wait for a tap on their
// lamp (the other lamps are not their business) and change its state.
TEST_F(TapActionTest, AValidatorOverThreeTapAndChangeLoopsCompletesAtTheLastLoopEnd) {
    auto light = [](int n) {
        const std::string lamp = "Lamp" + std::to_string(n);
        std::vector<std::string> others;
        // All three loops listen at once, so each must ignore the other two lamps. Without that, a
        // tap on Lamp1 would be a miss for T2 and T3 and add their invalid sounds.
        for (int m = 1; m <= 3; ++m) {
            if (m != n) {
                others.push_back("Lamp" + std::to_string(m));
            }
        }
        return Loop("R" + std::to_string(n),
                    {Tap("T" + std::to_string(n),
                         {{"_colliders", Refs({lamp})}, {"_ignore", Refs(others)}}),
                     Node("C" + std::to_string(n), "Cutscene.StateChangeAction",
                          {{"_target", Ref(lamp)}})});
    };
    const J validator = Node("V", "Cutscene.StateValidatorAction",
                             {{"_statesObjects", Refs({"Lamp1", "Lamp2", "Lamp3"})}},
                             {light(1), light(2), light(3)});
    // The order 1, 3, 2 differs from the children's order. After two lamps the validator has not
    // ended although R1 and R3 have; with the third, end:V follows end:R2, not end:C2 directly.
    Run({{"lamps 1, 3, 2",
          Holder(Seq("S", {validator}), Scenery()),
          {"start", "frame", "tap:Lamp1", "tap:Lamp3", "mark:one left", "tap:Lamp2"},
          {"sound:ho_click", "end:T1", "end:C1", "end:R1", "sound:ho_click", "end:T3", "end:C3",
           "end:R3", "one left", "sound:ho_click", "end:T2", "end:C2", "end:R2", "end:V",
           "end:S"}}});
    // Run turned the switch on before building the tree and no step here touches it, so it was the
    // played tree that turned it off.
    EXPECT_FALSE(Cutscene::FallbackAction::Enabled);
}

// The hint of a tap action points at its first collider's box, or at the
// screen's centre when it has none; both follow the camera.
TEST_F(TapActionTest, AHintGoesToTheFirstCollidersCentreOrTheScreenCentre) {
    // Off the origin, the screen's centre is the world point (120, -80), which cannot be mistaken
    // for a zero default.
    engine::Camera::main()->transform()->SetPosition({120.0f, -80.0f, -10.0f});
    struct HintCase {
        const char* what;
        J tap;
        engine::Vec2 expected;
    };
    // The box's offset moves its centre from (-300, 200) to (-290, 220), so a hint placed at the
    // object's position would fail. Target comes second in the list and must not affect the point.
    J offset = Spot("Offset", {-300.0f, 200.0f});
    offset["components"] = J::array(
        {{{"type", "BoxCollider2D"}, {"fields", {{"size", {80, 40}}, {"offset", {10, 20}}}}}});
    const std::vector<HintCase> cases = {
        {"colliders", Tap("T", {{"_colliders", Refs({"Offset", "Target"})}}), {-290.0f, 220.0f}},
        {"none", Tap("T"), {120.0f, -80.0f}},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The button and the hint controller are active in the template, unlike Node's default,
        // because no step of this test activates them one by one.
        J button = Node("HintButton", "Button", J::object(), {}, true);
        J hints =
            Node("Hints", "Cutscene.HintController", {{"_trigger", Ref("HintButton")}}, {}, true);
        // The tap action is the first step and is not tapped, so the story is still waiting at it
        // when the button is pressed.
        J story = Node("Story", "Cutscene.CutsceneController", {{"_hintController", Ref("Hints")}},
                       {c.tap, P("after")});
        Tree tree(Holder(story, Scenery({offset, button, hints})), StoryAssets());
        tree.Start();
        game_->Step();  // the root runs at its first frame
        tree.Get<engine::Button>("HintButton")->Press();
        const auto& points = tree.Get<Cutscene::HintController>("Hints")->destinations();
        // Stops before the indexing below if there is no point, and also rules out a second one
        // for the other collider.
        ASSERT_EQ(points.size(), 1u);
        EXPECT_NEAR(points[0].x, c.expected.x, 0.01f);
        EXPECT_NEAR(points[0].y, c.expected.y, 0.01f);
        engine::Destroy(tree.root());
        game_->StepFrames(2);
    }
}

}  // namespace
}  // namespace game::storytest
