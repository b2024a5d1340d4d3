/*
 * Tests how a JSON template becomes a tree of objects, from parsing to the moment components wake.
 * Two small components are registered with functions that copy template fields into them, and both
 * record what they saw in Awake, which shows whether fields and references were ready in time. One
 * large template covers nesting, references and inactive objects; a table of broken ones checks
 * the error text and that the engine's object count returns to where it was. The last test goes
 * without the fixture's options and uses the shared default registry, which it has to tidy up
 * itself.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ObjectTemplate.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

using namespace engine;
using testsupport::TestGame;

namespace {

// Records what it saw when it woke: fields must already be set by then.
class Spinner : public Component {
public:
    float speed = 0;
    std::string label;
    Vec3 axis;
    // Starts at -1, a speed the registered reader refuses, so a Spinner that has not woken cannot
    // be mistaken for one that woke with speed 0.
    float speedAtAwake = -1;
    bool awoke = false;

protected:
    void Awake() override {
        awoke = true;
        speedAtAwake = speed;
    }
};

// Takes one of each kind of reference a template can give: an object, a component, a list of
// objects and an asset. The copy made in Awake shows whether a reference to an object deeper in
// the tree was already resolved by then.
class Follower : public Component {
public:
    Ref<GameObject> target;
    Ref<Spinner> spinner;
    std::vector<GameObject*> waypoints;
    TexturePtr picture;
    Ref<GameObject> targetAtAwake;

protected:
    void Awake() override { targetAtAwake = target; }
};

struct TemplateFixture : ::testing::Test {
    TestGame game;
    ComponentRegistry registry;
    TemplateInstantiateOptions options;
    TexturePtr wing = Texture::Solid("wing", 4, 4, 255, 0, 0);

    TemplateFixture() {
        // Runs once for each Spinner built. Missing fields take the fallback given here, so a
        // Spinner without fields gets speed 1.
        registry.Register<Spinner>("Spinner", [](Spinner& s, const TemplateFields& f) {
            s.speed = f.GetFloat("speed", 1.0f);
            s.label = f.GetString("label");
            s.axis = f.GetVec3("axis");
            // A rule on the value itself, checked after reading. Fail makes the whole build give
            // null with this text, even when the Spinner sits on a child.
            if (s.speed < 0) {
                f.Fail("speed must not be negative");
            }
        });
        registry.Register<Follower>("Follower", [](Follower& c, const TemplateFields& f) {
            c.target = f.GetObject("target");
            c.spinner = f.GetComponent<Spinner>("spinner");
            c.waypoints = f.GetObjectList("waypoints");
            // The picture is optional, so the asset is requested just when the field is there. The
            // object fields above are read without such a check: the atlas/none case leaves them
            // out and must still fail on the asset, not on them.
            if (f.Has("picture")) {
                c.picture = f.GetAsset<Texture>("picture");
            }
        });
        options.registry = &registry;
        options.assets = [this](std::string_view name) -> std::any {
            if (name == "atlas/wing") {
                // The value goes into the std::any as a TexturePtr, the type it has to be taken
                // out as again. The empty result further down means the name is unknown.
                return wing;
            }
            return {};
        };
    }

    GameObject* Make(std::string_view json, std::string* error) {
        auto t = ObjectTemplate::Parse(json, error);
        if (!t) {
            return nullptr;
        }
        return t->Instantiate(nullptr, error, options);
    }
};

// The tree sits under "root" here, while the broken templates below put the object's keys at the
// top level; both forms are accepted. A reference is a path from the root object, and an empty
// path is the root itself. Rope is switched off in two separate ways: the object is inactive and
// its Spinner is disabled.
constexpr const char* kBalloon = R"({
  "name": "Balloon",
  "root": {
    "name": "Balloon",
    "transform": {"position": [10, 20, 1], "rotation": 45, "scale": [2, 2, 1]},
    "components": [
      {"type": "Follower", "fields": {
         "target": {"ref": "Basket/Rope"},
         "spinner": {"ref": "Basket"},
         "waypoints": [{"ref": ""}, {"ref": "Basket"}],
         "picture": {"asset": "atlas/wing"}}}
    ],
    "children": [
      {"name": "Basket", "transform": {"position": [0, -5, 0]},
       "components": [{"type": "Spinner", "fields": {"speed": 2.5, "label": "up", "axis": [0, 0, 1]}}],
       "children": [
         {"name": "Rope", "active": false,
          "components": [{"type": "Spinner", "enabled": false}]}
       ]}
    ]
  }
})";

}  // namespace

TEST_F(TemplateFixture, NestedObjectsComponentsAndReferencesAreBuilt) {
    auto* parent = GameObject::Create("Sky");
    std::string error;
    auto t = ObjectTemplate::Parse(kBalloon, &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->name(), "Balloon");
    // The transform values checked below are local ones, so hanging the balloon under Sky does not
    // change them.
    GameObject* root = t->Instantiate(parent->transform(), &error, options);
    ASSERT_NE(root, nullptr) << error;

    EXPECT_EQ(root->parentObject(), parent);
    EXPECT_EQ(root->transform()->localPosition(), Vec3(10, 20, 1));
    EXPECT_FLOAT_EQ(root->transform()->localRotation(), 45);
    EXPECT_EQ(root->transform()->localScale(), Vec3(2, 2, 1));

    GameObject* basket = root->FindChild("Basket");
    GameObject* rope = root->FindChild("Basket/Rope");
    ASSERT_NE(basket, nullptr);
    ASSERT_NE(rope, nullptr);
    EXPECT_FALSE(rope->activeSelf());
    EXPECT_EQ(basket->transform()->localPosition(), Vec3(0, -5, 0));

    auto* spinner = basket->GetComponent<Spinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FLOAT_EQ(spinner->speed, 2.5f);
    EXPECT_EQ(spinner->label, "up");
    EXPECT_EQ(spinner->axis, Vec3(0, 0, 1));
    EXPECT_TRUE(spinner->awoke);
    // Three results are told apart: -1 means Awake did not run, 0 means it ran before the fields
    // were set, and 2.5 means the order was right.
    EXPECT_FLOAT_EQ(spinner->speedAtAwake, 2.5f) << "fields are set before Awake";

    auto* ropeSpinner = rope->GetComponent<Spinner>();
    ASSERT_NE(ropeSpinner, nullptr);
    EXPECT_FALSE(ropeSpinner->enabled());
    EXPECT_FALSE(ropeSpinner->awoke) << "inactive objects do not wake";

    auto* follower = root->GetComponent<Follower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->target.Get(), rope);
    // Rope is a grandchild of the object that holds the Follower, so the whole tree has to exist
    // and be linked before the root's components wake.
    EXPECT_EQ(follower->targetAtAwake.Get(), rope);
    // A component reference names the object, and the type asked for picks the component on it:
    // Basket leads to its own Spinner, not to the one on Rope.
    EXPECT_EQ(follower->spinner.Get(), spinner);
    EXPECT_EQ(follower->waypoints, (std::vector<GameObject*>{root, basket}));
    EXPECT_EQ(follower->picture, wing);

    // Each instantiation is a fresh tree.
    GameObject* second = t->Instantiate(nullptr, &error, options);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, root);
    // The copy's reference must point at its own Rope. Had the template kept the objects found in
    // the first build, this would still lead into the first tree.
    EXPECT_EQ(second->GetComponent<Follower>()->target.Get(), second->FindChild("Basket/Rope"));
}

TEST_F(TemplateFixture, BadTemplatesGiveClearErrorsAndLeaveNothingBehind) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"name": "A", "components": [)", "not valid JSON"},
        {R"([1, 2])", "must be a JSON object"},
        {R"({"name": 5})", "\"name\" must be a string"},
        {R"({"children": {"name": "x"}})", "\"children\" must be a list"},
        {R"({"components": [{"fields": {}}]})", "has no \"type\""},
        {R"({"components": [{"type": "Rocket"}]})", "unknown component type \"Rocket\""},
        {R"({"children": [{"name": "a/b"}]})", "child name"},
        {R"({"components": [{"type": "Follower", "fields": {"target": {"ref": "Nowhere"}}}]})",
         "\"Nowhere\" is not an object of the template"},
        {R"({"components": [{"type": "Follower", "fields": {"picture": {"asset": "atlas/none"}}}]})",
         "asset \"atlas/none\""},
        {R"({"children": [{"name": "S", "components": [{"type": "Spinner", "fields": {"speed": -1}}]}]})",
         "speed must not be negative"},
    };
    for (const auto& [json, expected] : cases) {
        // Counted anew for each case, so one case that leaves objects behind does not make the
        // later ones fail too.
        size_t before = game.engine().objectCount();
        std::string error;
        GameObject* made = Make(json, &error);
        EXPECT_EQ(made, nullptr) << json;
        // Looks for a fragment of the message, so the text around it may change. The cases run
        // from broken syntax, through wrong shapes, to names and values that are refused while
        // components are being filled in.
        EXPECT_NE(error.find(expected), std::string::npos) << json << "\n  got: " << error;
        game.Step();  // destroys of a half-built tree land at the end of the frame
        EXPECT_EQ(game.engine().objectCount(), before) << json;
    }
}

TEST_F(TemplateFixture, TopLevelObjectAndDefaultRegistry) {
    // The default registry is shared by the whole process, so the type gets a name of its own that
    // cannot clash with the fixture's Spinner entry.
    ComponentRegistry::Default().Register<Spinner>(
        "TestSpinner", [](Spinner& s, const TemplateFields& f) { s.speed = f.GetFloat("speed"); });
    // The three leading bytes are the UTF-8 byte order mark, which some editors put before the
    // text; parsing has to skip it. A raw string would keep the \x escapes as plain characters, so
    // the quotes are escaped by hand here.
    auto t = ObjectTemplate::Parse(
        "\xEF\xBB\xBF{\"name\": \"Fan\", \"components\": [{\"type\": \"TestSpinner\", "
        "\"fields\": {\"speed\": \"fast\"}}]}");
    ASSERT_TRUE(t);
    std::string error;
    GameObject* fan = t->Instantiate(nullptr, &error);
    // Removed before the assertions that follow, because a failed ASSERT leaves the test at once
    // and the entry would stay for later tests.
    ComponentRegistry::Default().Remove("TestSpinner");
    ASSERT_NE(fan, nullptr) << error;
    EXPECT_EQ(fan->name(), "Fan");
    // Text where a number belongs is not an error: GetFloat gives its fallback, 0 here, and the
    // build goes through.
    EXPECT_FLOAT_EQ(fan->GetComponent<Spinner>()->speed, 0.0f) << "wrong type reads as fallback";
}
