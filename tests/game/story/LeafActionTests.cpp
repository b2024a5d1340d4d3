/*
 * Builds small story trees as JSON, runs a Cutscene action in each and checks what it did to a
 * neighbouring object. Object, ComponentNode and RefTo make the JSON, OneStep wraps the action in
 * a sequence beside its scenery, and Tree turns the text into objects that stay idle until Start.
 * Completion is read from the shared log through Ended, so a loop that checks it clears the log
 * for each case. The cases of a test share one game, so each case destroys its tree and steps the
 * game before the next begins.
 */
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "tests/game/story/StoryTrees.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace game::storytest {
namespace {

using J = nlohmann::ordered_json;

// The doubled braces make an object with the single key "ref"; one pair of braces would give a
// two-element array. Paths have the form that Tree::Find takes, such as "Parent/Sprite".
J RefTo(const std::string& path) {
    return {{"ref", path}};
}

// The defaults give an active object at the origin with empty lists. The move cases rely on this:
// Walker sets out from (0, 0), so a destination is also the whole path.
J Object(const std::string& name, std::vector<J> components = {}, std::vector<J> children = {},
         engine::Vec3 position = {}, bool active = true) {
    return {{"name", name},
            {"active", active},
            {"transform", {{"position", {position.x, position.y, position.z}}}},
            {"components", components},
            {"children", children}};
}

// A node without fields still carries an empty JSON object, where a default-constructed J would be
// null.
J ComponentNode(const std::string& type, J fields = J::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

// One step in a sequence (so its completion is noted as "end:Step"), with the
// objects it works on beside the sequence.
std::string OneStep(const std::string& type, J fields, std::vector<J> scenery) {
    // The step is written inactive, so that starting it is left to the sequence.
    J step = Object("Step", {ComponentNode(type, std::move(fields))}, {}, {}, false);
    J sequence = Object("S", {ComponentNode("Cutscene.SequenceAction")}, {step});
    std::vector<J> kids{sequence};
    // Scenery hangs under Holder as siblings of S, so a test refers to it by its bare name, such
    // as "Walker". The list was passed by value, so its entries can be moved out.
    for (J& s : scenery) {
        kids.push_back(std::move(s));
    }
    // Holder is inactive, which keeps the active sequence and scenery below it inactive in the
    // hierarchy until Holder itself is activated.
    return Object("Holder", {}, kids, {}, false).dump();
}

// An angle as 0 to 360, so turns compare whatever form the transform keeps.
float Degrees(float angle) {
    // fmod keeps the sign of its input, so a negative rest needs one more turn: -10 stays -10 and
    // becomes 350, while 365 becomes 5.
    float a = std::fmod(angle, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

// True once the log holds the step's completion, however long ago it was noted. An entry left by
// an earlier case would count too, so the log must be cleared before the tree starts.
bool Ended() {
    return std::find(Log().begin(), Log().end(), "end:Step") != Log().end();
}

class LeafActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types must be known before a test builds a tree that names them.
        RegisterStoryComponents();
        Log().clear();
    }

    // Made anew for each test by the fixture, but shared by all cases that a test loops over.
    testsupport::TestGame game;
};

// One row of the table for AnimatePositionAction: the settings, the moment to look and the place
// where Walker should then be.
struct MoveCase {
    const char* what;
    engine::Vec2 to;
    // Empty leaves "_curve" out of the JSON, so that the action's own default is tested.
    std::optional<J> curve;
    const char* ease;
    // Mirrors the curve in time: at 0.25 it is read at 0.75.
    bool mirrorX;
    // Mirrors the curve's value, which puts the bend on the other side of the path.
    bool mirrorY;
    double at;  // seconds into a move of 1 s
    engine::Vec2 expected;
};

// The expected place is the eased point on the straight path plus a perpendicular offset of curve
// value times path length. For the slanted path to (600, 800) the length is 1000 and the middle is
// (300, 400); the offset of 500 along (-0.8, 0.6) adds (-400, 300), giving (-100, 700). With
// inQuad the progress at 0.5 is 0.25, so x is 250, yet the curve is still read at 0.5 and bends by
// 500.
TEST_F(LeafActionTest, ABentMoveBendsByTheCurveAtLinearTime) {
    const J hump = {{"keys", {{0, 0}, {0.5, 0.5}, {1, 0}}}};
    // The peak lies off the middle so that mirroring in time shows. Read at 0.75, the straight
    // fall from 0.5 at 0.25 to 0 at 1 has a third of its height left, a sixth, which over 1000
    // units is the 500/3 expected below.
    const J early = {{"keys", {{0, 0}, {0.25, 0.5}, {1, 0}}}, {"linear", true}};
    const std::vector<MoveCase> cases = {
        {"the default flat curve is a straight line",
         {1000, 0},
         std::nullopt,
         "linear",
         false,
         false,
         0.5,
         {500, 0}},
        {"a middle key of 0.5 bends by half the distance at mid-time",
         {1000, 0},
         hump,
         "linear",
         false,
         false,
         0.5,
         {500, 500}},
        {"mirrored in y it bends to the other side",
         {1000, 0},
         hump,
         "linear",
         false,
         true,
         0.5,
         {500, -500}},
        {"the bend stands perpendicular to a slanted path",
         {600, 800},
         hump,
         "linear",
         false,
         false,
         0.5,
         {-100, 700}},
        {"an ease moves the progress but keeps the bend",
         {1000, 0},
         hump,
         "inQuad",
         false,
         false,
         0.5,
         {250, 500}},
        {"unmirrored in time the early key shows early",
         {1000, 0},
         early,
         "linear",
         false,
         false,
         0.25,
         {250, 500}},
        {"mirrored in time the curve is read from its end",
         {1000, 0},
         early,
         "linear",
         true,
         false,
         0.25,
         {250, 500.0f / 3.0f}},
        {"at the end it stands on the destination",
         {1000, 0},
         hump,
         "outBack",
         false,
         false,
         1.0,
         {1000, 0}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Log().clear();
        J fields = {{"_target", RefTo("Walker")},  {"_destination", RefTo("Goal")},
                    {"_durationInSeconds", 1.0}, {"_ease", c.ease},
                    {"_mirrorX", c.mirrorX},     {"_mirrorY", c.mirrorY}};
        if (c.curve) {
            fields["_curve"] = *c.curve;
        }
        Tree tree(OneStep("Cutscene.AnimatePositionAction", fields,
                          {Object("Walker"), Object("Goal", {}, {}, {c.to.x, c.to.y, 0})}));
        tree.Start();
        game.StepSeconds(c.at);
        const engine::Vec3 p = tree.Find("Walker")->transform()->position();
        EXPECT_NEAR(p.x, c.expected.x, 2.0);
        EXPECT_NEAR(p.y, c.expected.y, 2.0);
        // The step may complete only when the full second has run, so of these cases only the one
        // at 1.0 expects it.
        EXPECT_EQ(Ended(), c.at >= 1.0);
        engine::Destroy(tree.root());
        game.Step();
    }
}

// The curve's value multiplies the scale the object began with, here (2, 3). Half way from 1 to 2
// the factor is 1.5, which gives (3, 4.5). The default curve is 0 throughout, so the balloon is
// gone from the first frames on and not only at the end.
TEST_F(LeafActionTest, AScaleFollowsTheCurveAndTheFlatDefaultShrinksToNothing) {
    struct ScaleCase {
        const char* what;
        std::optional<J> curve;
        double at;
        engine::Vec2 expected;
    };
    const std::vector<ScaleCase> cases = {
        {"flat default, early", std::nullopt, 0.1, {0, 0}},
        {"flat default, at the end", std::nullopt, 1.0, {0, 0}},
        {"a rising curve doubles it", J{{"keys", {{0, 1}, {1, 2}}}, {"linear", true}}, 1.0, {4, 6}},
        {"half way up the rising curve",
         J{{"keys", {{0, 1}, {1, 2}}}, {"linear", true}},
         0.5,
         {3, 4.5f}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        J fields = {{"_target", RefTo("Balloon")}, {"_durationInSeconds", 1.0}};
        if (c.curve) {
            fields["_curve"] = *c.curve;
        }
        J balloon = Object("Balloon");
        // Object writes only a position, so the scale is added to its transform afterwards.
        // Unequal x and y show that each axis keeps its own size.
        balloon["transform"]["scale"] = {2, 3, 1};
        Tree tree(OneStep("Cutscene.AnimateScaleAction", fields, {balloon}));
        tree.Start();
        game.StepSeconds(c.at);
        const engine::Vec3 s = tree.Find("Balloon")->transform()->localScale();
        EXPECT_NEAR(s.x, c.expected.x, 0.02);
        EXPECT_NEAR(s.y, c.expected.y, 0.02);
        engine::Destroy(tree.root());
        game.Step();
    }
}

// The turn runs straight from the start angle to the end angle, without looking for the shorter
// way. From 350 to 10 that is -340 degrees, so half way it stands at 350 - 170 = 180; the short
// way would pass through 0.
TEST_F(LeafActionTest, ATurnGoesFromTheAngleItReadsWithoutWrapping) {
    struct TurnCase {
        const char* what;
        float start;
        float rotation;
        // When true, the rotation is added to the start angle instead of being the end angle: 350
        // and 30 give 365 half way and 380 at the end.
        bool by;
        float mid;
        float end;
    };
    const std::vector<TurnCase> cases = {
        {"350 to 10 turns back through 340 degrees", 350, 10, false, 180, 10},
        {"-10 is read as 350", -10, 10, false, 180, 10},
        {"by 30 from 350 adds to the angle", 350, 30, true, 365, 380},
        {"90 to 0", 90, 0, false, 45, 0},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        Log().clear();
        J wheel = Object("Wheel");
        wheel["transform"]["rotation"] = c.start;
        Tree tree(OneStep("Cutscene.AnimateRotationAction",
                          {{"_target", RefTo("Wheel")},
                           {"_rotation", c.rotation},
                           {"_rotateBy", c.by},
                           {"_durationInSeconds", 1.0}},
                          {wheel}));
        tree.Start();
        game.StepSeconds(0.5);
        EXPECT_NEAR(Degrees(tree.Find("Wheel")->transform()->rotation()), Degrees(c.mid), 0.5);
        // Together with the first half second this makes 1.1 s, safely past the duration of 1 s.
        game.StepSeconds(0.6);
        EXPECT_NEAR(Degrees(tree.Find("Wheel")->transform()->rotation()), Degrees(c.end), 0.01);
        EXPECT_TRUE(Ended());
        engine::Destroy(tree.root());
        game.Step();
    }
}

class OpacityTest : public LeafActionTest {
protected:
    // A bare parent (neither sprite nor image) over a sprite with a sprite
    // child and an image.
    std::vector<J> Scenery() const {
        // Inner sits one level deeper than Sprite and Picture, so a recursion that stopped at
        // direct children would be noticed.
        return {Object("Parent", {},
                       {Object("Sprite", {ComponentNode("SpriteRenderer")},
                               {Object("Inner", {ComponentNode("SpriteRenderer")})}),
                        Object("Picture", {ComponentNode("Image")})})};
    }
    // The object must exist and have a SpriteRenderer or an Image. The bare Parent has neither, so
    // it can't be asked for its alpha.
    static float AlphaOf(const Tree& tree, const std::string& path) {
        engine::GameObject* go = tree.Find(path);
        if (auto* s = go->GetComponent<engine::SpriteRenderer>()) {
            return s->alpha();
        }
        return go->GetComponent<engine::Image>()->color().a;
    }
};

TEST_F(OpacityTest, ARecursiveAlphaReachesEveryChildUnderABareParent) {
    for (bool recursive : {true, false}) {
        SCOPED_TRACE(recursive ? "recursive" : "not recursive");
        Tree tree(OneStep("Cutscene.SetAlphaAction",
                          {{"_target", RefTo("Parent")}, {"_recursive", recursive}, {"_to", 0.25}},
                          Scenery()));
        tree.Start();
        // Parent has nothing to fade itself, so without recursion every alpha below it keeps its
        // initial 1. The values are read right after Start with no frame stepped, so the action
        // has to work at once.
        const float expected = recursive ? 0.25f : 1.0f;
        for (const char* path : {"Parent/Sprite", "Parent/Sprite/Inner", "Parent/Picture"}) {
            EXPECT_FLOAT_EQ(AlphaOf(tree, path), expected) << path;
        }
        engine::Destroy(tree.root());
        game.Step();
    }
}

TEST_F(OpacityTest, AFadeEndsAtItsTargetAndABrokenOneStaysWhereItWas) {
    for (bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "broken" : "run out");
        // The case that runs out comes first and logs its end; without this the broken case would
        // find that entry.
        Log().clear();
        Tree tree(OneStep("Cutscene.AnimateAlphaAction",
                          {{"_target", RefTo("Parent/Sprite")},
                           {"_from", 0.0},
                           {"_to", 1.0},
                           {"_durationInSeconds", 1.0}},
                          Scenery()));
        tree.Start();
        // The start value is applied by Start itself, before any frame has passed.
        EXPECT_FLOAT_EQ(AlphaOf(tree, "Parent/Sprite"), 0.0f);
        game.StepSeconds(0.5);
        EXPECT_NEAR(AlphaOf(tree, "Parent/Sprite"), 0.5f, 0.02f);
        if (broken) {
            // Breaking the sequence must stop the fade inside its step as well: the alpha stays
            // near 0.5 and no end is logged.
            tree.Action("S")->Break();
        }
        game.StepSeconds(1.0);
        EXPECT_NEAR(AlphaOf(tree, "Parent/Sprite"), broken ? 0.5f : 1.0f, 0.02f);
        EXPECT_EQ(Ended(), !broken);
        // A fade of one object leaves its children alone.
        EXPECT_FLOAT_EQ(AlphaOf(tree, "Parent/Sprite/Inner"), 1.0f);
        engine::Destroy(tree.root());
        game.Step();
    }
}

TEST_F(LeafActionTest, InstantLeavesDoTheirOneThingAndCompleteAtOnce) {
    engine::TemplateInstantiateOptions options;
    auto star = std::make_shared<engine::Sprite>();
    star->name = "star";
    // Knows one asset name and answers any other with an empty std::any. The pointer is wrapped as
    // a SpritePtr because std::any_cast matches the stored type exactly.
    options.assets = [star](std::string_view name) -> std::any {
        return name == "props/star" ? std::any(engine::SpritePtr(star)) : std::any();
    };
    // The predicate is asked before and after Start and must turn from false to true, so the
    // scenery has to begin in the opposite state to the one the action brings about.
    struct LeafCase {
        const char* what;
        std::string type;
        J fields;
        std::function<bool(const Tree&)> done;
    };
    const std::vector<LeafCase> cases = {
        {"an object is activated",
         "Cutscene.ActivateObjectAction",
         {{"_target", RefTo("Off")}},
         [](const Tree& t) { return t.Find("Off")->activeSelf(); }},
        {"an object is deactivated",
         "Cutscene.DeactivateObjectAction",
         {{"_target", RefTo("On")}},
         [](const Tree& t) { return !t.Find("On")->activeSelf(); }},
        {"a component is enabled by its registered name",
         "Cutscene.ActivateComponentAction",
         {{"_target", RefTo("Lamp")}, {"_component", "SpriteRenderer"}},
         [](const Tree& t) { return t.Get<engine::SpriteRenderer>("Lamp")->enabled(); }},
        {"a component is disabled by its registered name",
         "Cutscene.DeactivateComponentAction",
         {{"_target", RefTo("Eye")}, {"_component", "Camera"}},
         [](const Tree& t) { return !t.Get<engine::Camera>("Eye")->enabled(); }},
        {"a camera is enabled",
         "Cutscene.EnableCameraAction",
         {{"_camera", RefTo("Dark")}},
         [](const Tree& t) { return t.Get<engine::Camera>("Dark")->enabled(); }},
        {"a camera is disabled",
         "Cutscene.DisableCameraAction",
         {{"_camera", RefTo("Eye")}},
         [](const Tree& t) { return !t.Get<engine::Camera>("Eye")->enabled(); }},
        {"a position is taken from another object",
         "Cutscene.SetPositionAction",
         {{"_target", RefTo("On")}, {"_location", RefTo("Off")}},
         [](const Tree& t) { return t.Find("On")->transform()->position().x == 300.0f; }},
        {"an image gets a sprite",
         "Cutscene.SetSpriteAction",
         {{"_image", RefTo("Picture")}, {"_sprite", {{"asset", "props/star"}}}},
         [star](const Tree& t) { return t.Get<engine::Image>("Picture")->sprite() == star; }},
    };
    for (const LeafCase& c : cases) {
        SCOPED_TRACE(c.what);
        Log().clear();
        // ComponentNode has no enabled flag, so components that begin disabled are written out by
        // hand.
        J lamp = Object("Lamp", {{{"type", "SpriteRenderer"}, {"enabled", false}}});
        J dark = Object("Dark", {{{"type", "Camera"}, {"enabled", false}}});
        Tree tree(OneStep(c.type, c.fields,
                          {Object("On"), Object("Off", {}, {}, {300, 0, 0}, false), lamp,
                           Object("Eye", {ComponentNode("Camera")}), dark,
                           Object("Picture", {ComponentNode("Image")})}),
                  options);
        ASSERT_NE(tree.root(), nullptr);
        // Shows that the action makes the change, not the scenery. The predicates read an object's
        // own flags, so the inactive Holder doesn't affect them.
        EXPECT_FALSE(c.done(tree));
        tree.Start();
        EXPECT_TRUE(c.done(tree));
        EXPECT_TRUE(Ended());
        engine::Destroy(tree.root());
        game.Step();
    }
}

// The animator stays still until its action plays it, and only the clip's
// own end event completes the action.
TEST_F(LeafActionTest, AnAnimatorActionEndsOnlyAtItsClipsFinishEvent) {
    for (bool clipCallsFinish : {true, false}) {
        SCOPED_TRACE(clipCallsFinish ? "the clip ends with Finish" : "the clip never ends");
        Log().clear();
        // Moves x evenly from 0 to 100 in half a second, so x tells how long the clip has played.
        J clip = {{"name", "swing"},
                  {"length", 0.5},
                  {"curves", J::array({{{"property", "localPosition.x"},
                                        {"keys", {{0, 0}, {0.5, 100}}},
                                        {"linear", true}}})}};
        if (clipCallsFinish) {
            clip["events"] = J::array({{{"time", 0.5}, {"function", "Finish"}}});
        }
        J bell = Object(
            "Bell",
            {ComponentNode("Animator",
                       {{"graph", {{"states", J::array({{{"name", "Swing"}, {"clip", clip}}})}}}}),
             ComponentNode("Cutscene.AnimatorController")});
        // A gate first, so the bell is awake and shown before its action plays it.
        J gate = Object("Gate", {ComponentNode("Test.Probe")}, {}, {}, false);
        // Built without OneStep because the sequence needs the gate before the step. The name
        // stays "Step", as Ended looks for it.
        J step = Object(
            "Step", {ComponentNode("Cutscene.AnimatorAction", {{"_animatorController", RefTo("Bell")}})},
            {}, {}, false);
        J sequence = Object("S", {ComponentNode("Cutscene.SequenceAction")}, {gate, step});
        Tree tree(Object("Holder", {}, {sequence, bell}, {}, false).dump());
        tree.Start();
        // Had the clip been playing already, x would be about 60 by now.
        game.StepSeconds(0.3);
        EXPECT_FLOAT_EQ(tree.Find("Bell")->transform()->localPosition().x, 0.0f);
        tree.Action("S/Gate")->Finish();
        game.StepSeconds(0.25);
        // A quarter second into the clip x should be about 50; the low bound only asks that it has
        // clearly moved.
        EXPECT_GT(tree.Find("Bell")->transform()->localPosition().x, 10.0f);
        EXPECT_FALSE(Ended());
        game.StepSeconds(1.0);
        // By now 1.25 s have passed since the gate opened, more than twice the clip's length, so
        // running out of time alone doesn't complete the action. The animator is switched off only
        // along with that completion.
        EXPECT_EQ(Ended(), clipCallsFinish);
        EXPECT_EQ(tree.Get<engine::Animator>("Bell")->enabled(), !clipCallsFinish);
        engine::Destroy(tree.root());
        game.Step();
    }
}

}  // namespace
}  // namespace game::storytest
