/*
 * Builds small story trees as JSON, runs them in a test game and compares what their actions
 * logged with an exact expected list. The helpers make the nodes, Holder wraps them under an
 * inactive root, and RunStep turns short text steps into starts, frames, completions and presses.
 * Most behaviour is covered by one table of cases, while loop limits, the nudge gate and hints
 * have tests of their own. The log and the fallback gate are shared by all trees, so they have to
 * be reset before each one.
 */
#include "engine/ui/Button.h"
#include "game/story/CutsceneController.h"
#include "game/story/FallbackAction.h"
#include "game/story/InvokableObject.h"
#include "game/story/RepeatableSequenceAction.h"
#include "game/story/StateObject.h"
#include "game/story/interaction/HintController.h"
#include "tests/game/story/StoryTrees.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace game::storytest {
namespace {

using J = nlohmann::ordered_json;

// The object starts inactive, and with an empty type it gets no components at all, which is how
// the cases make plain scenery.
J Node(const std::string& name, const std::string& type, J fields = J::object(),
       std::vector<J> children = {}) {
    J node = {{"name", name}, {"active", false}};
    if (!type.empty()) {
        // J::array spells out the list of one component, since nested braces alone leave the JSON
        // library to choose between an array and an object.
        node["components"] = J::array({{{"type", type}, {"fields", fields}}});
    }
    node["children"] = children;
    return node;
}
// A leaf that logs its run and then stays unfinished until a finish step ends it. Now, below,
// makes one that ends inside its own start.
J P(const std::string& name) {
    return Node(name, "Test.Probe");
}
J Now(const std::string& name) {
    return Node(name, "Test.Probe", {{"instant", true}});
}
// With selfClear the sequence destroys its children's objects once it is done, so inside a loop it
// has nothing left to run in the second turn.
J Seq(const std::string& name, std::vector<J> kids, bool selfClear = true) {
    return Node(name, "Cutscene.SequenceAction", {{"_selfClear", selfClear}}, std::move(kids));
}
J Group(const std::string& name, std::vector<J> kids, bool selfClear = true) {
    return Node(name, "Cutscene.GroupAction", {{"_selfClear", selfClear}}, std::move(kids));
}
// With signal off the loop still repeats, but its parent is never told that a turn has ended.
J Loop(const std::string& name, std::vector<J> kids, bool signal = true) {
    return Node(name, "Cutscene.RepeatableSequenceAction", {{"_dispatchOnLoop", signal}},
                std::move(kids));
}
// Paths count from below the holder: S/C is the child C of the tree S, and a bare name is the tree
// itself or a piece of scenery.
J Ref(const std::string& path) {
    return {{"ref", path}};
}
// Unlike the other nodes it is active from the beginning. State("St", 0, 1, 2) has two states and
// needs one change to be final; State("St", 1, 1, 2) is final already.
J State(const std::string& name, int current, int final, int count) {
    J node = Node(name, "Cutscene.StateObject",
                  {{"_currentState", current}, {"_finalState", final}, {"_numStates", count}});
    node["active"] = true;
    return node;
}
J Wait(const std::string& name, double seconds) {
    return Node(name, "Cutscene.WaitAction", {{"_durationInSeconds", seconds}});
}
// The tree under test is the holder's first child and is active; the holder
// starts inactive, so activating it is what runs the tree.
std::string Holder(J tree, std::vector<J> scenery = {}) {
    // Only the tree is switched on here. Scenery keeps its own flag, so a builder's node stays
    // inactive unless the case activates it.
    tree["active"] = true;
    std::vector<J> kids{std::move(tree)};
    for (J& s : scenery) {
        kids.push_back(std::move(s));
    }
    return J{{"name", "Holder"}, {"active", false}, {"children", kids}}.dump();
}

// One row of the table: the tree, the steps to play on it and the whole log they must leave. The
// optional check runs while the tree still exists.
struct TreeCase {
    const char* what;
    std::string json;
    // start, frame, seconds:S, finish:PATH, break:PATH, dispatch:PATH, press:PATH,
    // mark:TEXT (notes TEXT in the log), nudges:on|off (checks the fallback gate).
    std::vector<std::string> steps;
    std::vector<std::string> expected;
    std::function<void(const Tree&)> after = {};
};

// Splits a step at its first colon, so finish:G/b becomes the verb finish with the path G/b, and
// start has an empty argument. The verbs break, dispatch and press use what they look up directly,
// so their path must name something that exists at that moment.
void RunStep(testsupport::TestGame& game, const Tree& tree, const std::string& step,
             const char* what) {
    const size_t colon = step.find(':');
    const std::string verb = step.substr(0, colon);
    const std::string arg = colon == std::string::npos ? "" : step.substr(colon + 1);
    if (verb == "start") {
        tree.Start();
    } else if (verb == "frame") {
        game.Step();
    } else if (verb == "seconds") {
        game.StepSeconds(std::stod(arg));
    } else if (verb == "finish") {
        ASSERT_NE(tree.Action(arg), nullptr) << what << ": " << arg;
        tree.Action(arg)->Finish();
    } else if (verb == "break") {
        tree.Action(arg)->Break();
    } else if (verb == "dispatch") {
        tree.Get<Cutscene::InvokableObject>(arg)->Dispatch();
    } else if (verb == "press") {
        tree.Get<engine::Button>(arg)->Press();
    } else if (verb == "mark") {
        Log().push_back(arg);
    } else if (verb == "nudges") {
        // Checks the gate without changing it; an argument other than on stands for off.
        EXPECT_EQ(Cutscene::FallbackAction::Enabled, arg == "on") << what << " at " << step;
    } else {
        FAIL() << "unknown step " << step;
    }
}

class ActionEngineTest : public ::testing::Test {
protected:
    // The components must be registered before a tree that names their types is built. The log and
    // the gate outlive a single test, so both are put back to a known state here, and TearDown
    // turns the gate on again for whatever runs next.
    void SetUp() override {
        RegisterStoryComponents();
        Log().clear();
        Cutscene::FallbackAction::Enabled = true;
    }
    void TearDown() override { Cutscene::FallbackAction::Enabled = true; }

    testsupport::TestGame game;
};

TEST_F(ActionEngineTest, TreesCompleteAsTheirCompositesPromise) {
    // Each expected list is the complete log, so a missing, extra or reordered completion fails
    // the case. In the case about the nudges, St goes from 0 to 1 when t finishes: change ends in
    // the same step, the gate goes off and hold starts, yet V ends only after hold has closed the
    // turn of R.
    const std::vector<TreeCase> cases = {
        {"an empty sequence finishes inside its own Execute",
         Holder(Seq("S", {})),
         {"start"},
         {"end:S"}},
        {"instant leaves complete in sibling order within the one activation, and a clearing "
         "sequence destroys their objects",
         Holder(Seq("S", {Now("a"), Now("b"), Now("c")})),
         {"start", "frame"},
         {"run:a", "end:a", "run:b", "end:b", "run:c", "end:c", "end:S"},
         [](const Tree& t) { EXPECT_EQ(t.Find("S")->transform()->childCount(), 0u); }},
        {"an empty group finishes at once", Holder(Group("G", {})), {"start"}, {"end:G"}},
        {"a group whose children finish inside Execute starts both and finishes once",
         Holder(Group("G", {Now("a"), Now("b")})),
         {"start"},
         {"run:a", "end:a", "run:b", "end:b", "end:G"}},
        {"a group counts completions, not which child sent them",
         Holder(Group("G", {P("a"), P("b")})),
         {"start", "finish:G/b", "mark:one left", "finish:G/a"},
         {"run:a", "run:b", "end:b", "one left", "end:a", "end:G"}},
        {"a clearing group keeps its finished children's objects but not their actions",
         Holder(Group("G", {Now("a"), Now("b")})),
         {"start", "frame"},
         {"run:a", "end:a", "run:b", "end:b", "end:G"},
         [](const Tree& t) {
             // Both objects are still found but inactive, with their actions gone, whereas the
             // clearing sequence above is left with no children at all.
             for (const char* path : {"G/a", "G/b"}) {
                 ASSERT_NE(t.Find(path), nullptr) << path;
                 EXPECT_FALSE(t.Find(path)->activeSelf()) << path;
                 EXPECT_EQ(t.Action(path), nullptr) << path;
             }
         }},
        {"a validator whose states are final at its start finishes without starting a child",
         Holder(Node("V", "Cutscene.StateValidatorAction", {{"_statesObjects", {Ref("St")}}},
                     {P("a")}),
                {State("St", 1, 1, 2)}),
         {"start"},
         {"end:V"}},
        {"the change that makes every state final stops the nudges at once; the validator ends "
         "with the loop of the child that made it",
         Holder(Node("V", "Cutscene.StateValidatorAction", {{"_statesObjects", {Ref("St")}}},
                     {Loop("R",
                           {P("t"),
                            Node("change", "Cutscene.StateChangeAction", {{"_target", Ref("St")}}),
                            P("hold")})}),
                {State("St", 0, 1, 2)}),
         {"start", "nudges:on", "finish:V/R/t", "nudges:off", "mark:still running",
          "finish:V/R/hold", "frame"},
         {"run:t", "end:t", "end:change", "run:hold", "still running", "end:hold", "end:R",
          "end:V"}},
        {"a repeatable without its loop signal never tells its parent",
         Holder(Loop("R", {P("a"), P("b")}, false)),
         {"start", "finish:R/a", "finish:R/b", "finish:R/a"},
         {"run:a", "end:a", "run:b", "end:b", "run:a", "end:a", "run:b"}},
        {"a repeatable signals after its last child, every loop, and starts over",
         Holder(Loop("R", {P("a"), P("b")})),
         {"start", "finish:R/a", "finish:R/b", "finish:R/a", "finish:R/b"},
         {"run:a", "end:a", "run:b", "end:b", "end:R", "run:a", "end:a", "run:b", "end:b", "end:R",
          "run:a"}},
        {"Break reaches only the deepest action, and a completion after it only unsubscribes",
         Holder(Seq("S", {Seq("S2", {P("p"), P("q")}), P("c")})),
         {"start", "break:S", "finish:S/S2/p", "finish:S/S2/q"},
         {"run:p", "break:p", "end:p", "run:q", "end:q", "end:S2"}},
        {"a wait completes after its game seconds",
         Holder(Seq("S", {Wait("W", 0.5)})),
         {"start", "seconds:0.4", "mark:0.4 s", "seconds:0.2"},
         {"0.4 s", "end:W", "end:S"}},
        {"a broken wait never completes",
         Holder(Seq("S", {Wait("W", 0.5)})),
         {"start", "break:S", "seconds:1"},
         {}},
        {"a sequence that keeps its children runs them on every loop",
         Holder(Loop("R", {Seq("S", {Now("a"), Now("b")}, false), P("gate")})),
         {"start", "finish:R/gate"},
         {"run:a", "end:a", "run:b", "end:b", "end:S", "run:gate", "end:gate", "end:R", "run:a",
          "end:a", "run:b", "end:b", "end:S", "run:gate"}},
        {"a clearing sequence inside a repeatable runs its children in the first loop only",
         Holder(Loop("R", {Seq("S", {Now("a"), Now("b")}), P("gate")})),
         {"start", "finish:R/gate"},
         {"run:a", "end:a", "run:b", "end:b", "end:S", "run:gate", "end:gate", "end:R", "end:S",
          "run:gate"}},
        {"a repeatable under a sequence runs its children once",
         Holder(Seq("S", {Loop("R", {Now("a"), Now("b")}), Now("c")})),
         {"start"},
         {"run:a", "end:a", "run:b", "end:b", "end:R", "run:c", "end:c", "end:S"}},
        {"a step without an action is left out",
         Holder(Seq("S", {Now("a"), Node("Scenery", ""), Now("b")})),
         {"start"},
         {"run:a", "end:a", "run:b", "end:b", "end:S"}},
        {"a wait for an invokable ends at its dispatch; one before anybody waits does nothing",
         Holder(Seq("S", {Node("Wi", "Cutscene.WaitForInvokeAction",
                               {{"_invokableObject", Ref("Inv")}})}),
                {[] {
                    // Node makes inactive objects, so this one is switched on by hand. The first
                    // dispatch comes before the tree starts and must leave no trace; only the one
                    // after the mark ends the wait.
                    J inv = Node("Inv", "Cutscene.InvokableObject");
                    inv["active"] = true;
                    return inv;
                }()}),
         {"dispatch:Inv", "start", "mark:waiting", "dispatch:Inv"},
         {"waiting", "end:Wi", "end:S"}},
        {"a custom action ends when a button of the template calls its Finish",
         Holder(Seq("S", {Node("C", "Cutscene.CustomAction")}), {[] {
                    // The click entry names its target by path, then the component and the method
                    // to call on it, so the press reaches C without any code in the test.
                    J button = Node("Btn", "Button",
                                    {{"onClick", J::array({{{"target", Ref("S/C")},
                                                            {"component", "Cutscene.CustomAction"},
                                                            {"method", "Finish"}}})}});
                    button["active"] = true;
                    return button;
                }()}),
         {"start", "mark:pressed", "press:Btn"},
         {"pressed", "end:C", "end:S"}},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one game, so the log and the gate are reset before each tree is built;
        // otherwise one case's entries or a validator's switched-off gate would leak into the
        // next.
        Log().clear();
        Cutscene::FallbackAction::Enabled = true;
        Tree tree(c.json);
        ASSERT_NE(tree.root(), nullptr);
        for (const std::string& step : c.steps) {
            RunStep(game, tree, step, c.what);
        }
        // Compared before the extra check and before the tree is destroyed, so that only the steps
        // can have written to the log.
        EXPECT_EQ(Log(), c.expected);
        if (c.after) {
            c.after(tree);
        }
        // The old tree is removed and a frame stepped before the next one is built, so that a loop
        // or wait left running cannot log into the following case.
        engine::Destroy(tree.root());
        game.Step();
    }
}

// Content that loops on steps which all finish at once would never give the
// frame back; such a loop waits a frame after a bounded number of turns.
TEST_F(ActionEngineTest, ALoopOfInstantStepsYieldsTheFrame) {
    // The only child ends at once, so no turn of this loop ever waits for anything.
    Tree tree(Holder(Loop("R", {Now("a")})));
    tree.Start();
    const auto runs = [] { return std::count(Log().begin(), Log().end(), std::string("run:a")); };
    const auto first = runs();
    // The start gives the first turn and then as many repeats as the limit allows, hence one more
    // than the limit.
    EXPECT_EQ(first, Cutscene::RepeatableSequenceAction::MAX_LOOPS_PER_FRAME + 1);
    game.Step();
    // The next frame must go on with the loop but stay bounded too: with N runs after the start,
    // it may add at least 1 and at most N + 1.
    EXPECT_GT(runs(), first);
    EXPECT_LE(runs(), 2 * first + 1);
}

// The last validator of one cutscene leaves the nudges off; the state change
// happened, so a later tap action must see them on again only after a start.
TEST_F(ActionEngineTest, AValidatorSwitchesTheNudgesOnAtItsStart) {
    // Set up as if an earlier cutscene had left the gate off; SetUp had just turned it on.
    Cutscene::FallbackAction::Enabled = false;
    Tree tree(Holder(
        Node("V", "Cutscene.StateValidatorAction", {{"_statesObjects", {Ref("St")}}}, {P("a")}),
        {State("St", 0, 1, 2)}));
    tree.Start();
    EXPECT_TRUE(Cutscene::FallbackAction::Enabled);
    // St is at 0 and final at 1, so the validator starts its child instead of finishing at once.
    EXPECT_EQ(Log(), (std::vector<std::string>{"run:a"}));
}

// The hint button asks the root, the root asks its running action, and a
// validator answers with the first state object not yet final.
TEST_F(ActionEngineTest, AHintPointsAtTheFirstStateObjectNotYetFinal) {
    // The lamps get different x positions, 100 and 300, so that a destination tells which of them
    // was chosen.
    J lamp1 = State("Lamp1", 0, 1, 2);
    lamp1["transform"] = {{"position", {100, 50, 0}}};
    J lamp2 = State("Lamp2", 0, 1, 2);
    lamp2["transform"] = {{"position", {300, 20, 0}}};
    J button = Node("HintButton", "Button");
    button["active"] = true;
    J hints = Node("Hints", "Cutscene.HintController", {{"_trigger", Ref("HintButton")}});
    hints["active"] = true;
    // The order of the references decides which lamp is hinted first. Each lamp has its own loop
    // with a tap that stays open until the test finishes it.
    J validator = Node("V", "Cutscene.StateValidatorAction",
                       {{"_statesObjects", {Ref("Lamp1"), Ref("Lamp2")}}},
                       {Loop("R1", {P("tap1")}), Loop("R2", {P("tap2")})});
    J story = Node("Story", "Cutscene.CutsceneController", {{"_hintController", Ref("Hints")}},
                   {validator, P("after")});
    Tree tree(Holder(story, {lamp1, lamp2, button, hints}));
    tree.Start();
    game.Step();  // the root runs at its first frame
    auto* controller = tree.Get<Cutscene::HintController>("Hints");
    auto press = [&] { tree.Get<engine::Button>("HintButton")->Press(); };

    press();
    ASSERT_EQ(controller->destinations().size(), 1u);
    EXPECT_EQ(controller->destinations()[0].x, 100.0f);
    // One change takes Lamp1 from 0 to its final 1, so the next answer has to be Lamp2. The change
    // is made directly, without finishing tap1.
    tree.Get<Cutscene::StateObject>("Lamp1")->ChangeState();
    game.StepSeconds(2.1);  // the button refills after each hint
    press();
    // Still a single destination: the new hint takes the place of the old one and is not added to
    // it.
    ASSERT_EQ(controller->destinations().size(), 1u);
    EXPECT_EQ(controller->destinations()[0].x, 300.0f);

    // The hinted validator completing takes its hint away.
    tree.Get<Cutscene::StateObject>("Lamp2")->ChangeState();
    // Lamp2's change makes every state final, but the validator ends only when a child's loop
    // closes, so tap2 is finished to let R2 signal. tap1 is never finished.
    tree.Action("Story/V/R2/tap2")->Finish();
    EXPECT_TRUE(controller->destinations().empty());
    EXPECT_NE(std::find(Log().begin(), Log().end(), "run:after"), Log().end());
    // A running action with no answer leaves the button as it was.
    game.StepSeconds(2.1);
    // Pressed only after the refill time, so that an empty list cannot come from a button that was
    // not ready yet.
    press();
    EXPECT_TRUE(controller->destinations().empty());
}

}  // namespace
}  // namespace game::storytest
