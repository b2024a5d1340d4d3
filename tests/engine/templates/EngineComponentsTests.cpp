/*
 * Checks that JSON templates can create the engine's components, fill in their fields, and refuse
 * fields that make no sense. A fixture holds a registry with the engine's types and one small test
 * component, plus options that point at that registry and at a one-sprite asset lookup. Most tests
 * hand a component type and its fields to a helper, which writes the JSON, parses it and builds
 * one object. They then read the live component, or the error text when the build gives null.
 * Destroying an object takes a frame to finish, so the table-driven tests step the game between
 * cases.
 */
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/CircleCollider2D.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/input/Selectable.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Test component whose result can be read from outside. Button events reach Count by its
// registered name, while the curve test leaves Count alone and writes a number straight into
// presses, using it as an output slot.
class Counter : public Component {
public:
    int presses = 0;
    void Count() { ++presses; }
};

struct EngineTemplateFixture : ::testing::Test {
    testsupport::TestGame game;
    ComponentRegistry registry;
    TemplateInstantiateOptions options;
    std::shared_ptr<Sprite> leaf = std::make_shared<Sprite>();

    // The options keep a plain pointer to the registry and the asset lookup captures this, so
    // neither may be used after the fixture is gone. Count is registered as a method as well as
    // Counter as a type, because template events find methods by name.
    EngineTemplateFixture() {
        EngineComponents::Register(registry);
        registry.Register<Counter>("Counter");
        registry.RegisterMethod<Counter>("Counter", "Count", &Counter::Count);
        options.registry = &registry;
        leaf->name = "leaf";
        // An empty std::any is the answer for an unknown name, and the garden/rose case relies on
        // it to make a build fail. A std::any gives its value back under the exact type it was
        // stored with, so the shared pointer is turned into a SpritePtr before it goes in.
        options.assets = [this](std::string_view name) -> std::any {
            return name == "garden/leaf" ? std::any(SpritePtr(leaf)) : std::any();
        };
    }

    // One object carrying one component of `type` with `fields`.
    GameObject* Build(const std::string& type, const std::string& fields,
                      std::string* error = nullptr) {
        // The pieces are joined without escaping, so fields has to be a complete JSON value of its
        // own. Type Camera with fields {} becomes {"name": "Thing", "components": [{"type":
        // "Camera", "fields": {}}]}.
        std::string json = R"({"name": "Thing", "components": [{"type": ")" + type +
                           R"(", "fields": )" + fields + "}]}";
        // Parsing and building can both refuse, and both write to the same error string, so a null
        // result does not tell the caller which of the two steps failed.
        auto tpl = ObjectTemplate::Parse(json, error);
        return tpl ? tpl->Instantiate(nullptr, error, options) : nullptr;
    }
};

TEST_F(EngineTemplateFixture, EngineComponentsTakeTheirFieldsFromATemplate) {
    // One build per entry: check receives the finished object before it is destroyed. Checks that
    // compare against the fixture's leaf sprite capture by reference; the others need nothing from
    // outside.
    struct FieldCase {
        std::string type;
        std::string fields;
        std::function<void(GameObject&)> check;
    };
    const std::vector<FieldCase> cases = {
        {"SpriteRenderer",
         R"({"sprite": "garden/leaf", "sortingOrder": 7, "alpha": 0.5, "flipX": true})",
         [&](GameObject& go) {
             auto* s = go.GetComponent<SpriteRenderer>();
             EXPECT_EQ(s->sprite(), leaf);
             EXPECT_EQ(s->sortingOrder(), 7);
             EXPECT_FLOAT_EQ(s->alpha(), 0.5f);
             EXPECT_TRUE(s->flipX());
         }},
        {"SpriteRenderer",
         R"({"sprite": {"asset": "garden/leaf"}, "drawMode": "sliced", "size": [4, 2]})",
         [&](GameObject& go) {
             auto* s = go.GetComponent<SpriteRenderer>();
             // The asset is given here as an object with an "asset" key, where the case before
             // used a bare string. Both spellings must lead to the same sprite.
             EXPECT_EQ(s->sprite(), leaf);
             EXPECT_EQ(s->drawMode(), SpriteDrawMode::Sliced);
             EXPECT_FLOAT_EQ(s->size().x, 4.0f);
         }},
        {"BoxCollider2D", R"({"size": [3, 2], "offset": [1, 0], "isTrigger": true})",
         [](GameObject& go) {
             auto* c = go.GetComponent<BoxCollider2D>();
             EXPECT_FLOAT_EQ(c->size().x, 3.0f);
             EXPECT_FLOAT_EQ(c->offset().x, 1.0f);
             EXPECT_TRUE(c->isTrigger());
         }},
        {"CircleCollider2D", R"({"radius": 40})",
         [](GameObject& go) {
             EXPECT_FLOAT_EQ(go.GetComponent<CircleCollider2D>()->radius(), 40);
         }},
        {"PolygonCollider2D", R"({"points": [[0, 0], [10, 0], [0, 10]]})",
         [](GameObject& go) {
             auto* c = go.GetComponent<PolygonCollider2D>();
             // An ASSERT in a lambda leaves just the lambda, not the whole test. That is enough
             // here to keep GetPath(0) from being asked for when there is no path.
             ASSERT_EQ(c->pathCount(), 1u);
             EXPECT_EQ(c->GetPath(0).size(), 3u);
             // The long side of the triangle is the line x + y = 10. The point (2, 2) adds up to
             // 4, so it lies inside.
             EXPECT_TRUE(c->OverlapPoint({2, 2}));
         }},
        {"Camera", R"({"orthographicSize": 540, "depth": 3, "clearFlags": "nothing"})",
         [](GameObject& go) {
             auto* c = go.GetComponent<Camera>();
             EXPECT_FLOAT_EQ(c->orthographicSize(), 540.0f);
             EXPECT_FLOAT_EQ(c->depth(), 3.0f);
             EXPECT_EQ(c->clearFlags(), CameraClearFlags::Nothing);
         }},
        {"ParticleSystem", R"({"rate": 25, "lifetime": 2, "playOnAwake": false})",
         [](GameObject& go) {
             auto* p = go.GetComponent<ParticleSystem>();
             EXPECT_FLOAT_EQ(p->rate, 25.0f);
             EXPECT_FALSE(p->playOnAwake);
         }},
        {"Image",
         R"({"sprite": "garden/leaf", "type": "filled", "fillAmount": 0.25, "color": [1, 0, 0, 1]})",
         [&](GameObject& go) {
             auto* i = go.GetComponent<Image>();
             EXPECT_EQ(i->sprite(), leaf);
             EXPECT_EQ(i->type(), Image::Type::Filled);
             EXPECT_FLOAT_EQ(i->fillAmount(), 0.25f);
             EXPECT_FLOAT_EQ(i->color().g, 0.0f);
         }},
        {"Text", R"({"text": "Lantern Lane", "fontSize": 40, "alignment": "middleCenter"})",
         [](GameObject& go) {
             auto* t = go.GetComponent<Text>();
             EXPECT_EQ(t->text(), "Lantern Lane");
             EXPECT_EQ(t->fontSize(), 40);
             EXPECT_EQ(t->alignment, TextAnchor::MiddleCenter);
             // The fields say nothing about raycastTarget, so this pins the value a Text has when
             // the template leaves it out.
             EXPECT_FALSE(t->raycastTarget);
         }},
        {"RectTransform",
         R"({"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "sizeDelta": [300, 80]})",
         [](GameObject& go) {
             // An object has one transform, so a RectTransform in the component list has to end up
             // as the object's transform. The cast gives null if a plain Transform is still there.
             auto* rt = dynamic_cast<RectTransform*>(go.transform());
             ASSERT_NE(rt, nullptr);
             EXPECT_FLOAT_EQ(rt->sizeDelta().x, 300.0f);
             EXPECT_FLOAT_EQ(rt->pivot().y, 0.0f);
         }},
        {"CanvasGroup", R"({"alpha": 0.3, "interactable": false})",
         [](GameObject& go) {
             auto* g = go.GetComponent<CanvasGroup>();
             EXPECT_FLOAT_EQ(g->alpha, 0.3f);
             EXPECT_FALSE(g->interactable());
         }},
        {"AudioSource", R"({"volume": 0.5, "loop": true})",
         [](GameObject& go) {
             auto* a = go.GetComponent<AudioSource>();
             EXPECT_FLOAT_EQ(a->volume(), 0.5f);
             EXPECT_TRUE(a->loop());
         }},
        {"Animator",
         R"({"graph": {"default": "Idle", "states": [{"name": "Idle"}, {"name": "Wave", "clip": {"length": 1}}],
                      "transitions": [{"from": "Idle", "to": "Wave", "trigger": "wave"}]}})",
         [](GameObject& go) {
             auto* a = go.GetComponent<Animator>();
             EXPECT_TRUE(a->HasState("Wave"));
             // No frame has run and no trigger was set, so the default state must already be
             // current once the build returns.
             EXPECT_EQ(a->currentState(), "Idle");
         }},
        {"Selectable", "{}",
         [](GameObject& go) { EXPECT_NE(go.GetComponent<Selectable>(), nullptr); }},
    };
    for (const FieldCase& c : cases) {
        // The cases share the assertions below, so a failure needs the type and fields attached to
        // show which entry it came from.
        SCOPED_TRACE(c.type + " " + c.fields);
        std::string error;
        GameObject* go = Build(c.type, c.fields, &error);
        ASSERT_NE(go, nullptr) << error;
        c.check(*go);
        // The name used in the template must also find the component afterwards, which ties
        // building and lookup to the same registry entry.
        EXPECT_NE(registry.FindComponent(*go, c.type), nullptr);
        Destroy(go);
        // The destroy takes effect at the end of a frame; stepping here keeps one case's camera,
        // canvas group or audio source from living on into the next case.
        game.Step();
    }
}

TEST_F(EngineTemplateFixture, FieldsATemplateCannotMeanFailTheBuild) {
    // The reason is a piece of text that the error has to contain: the asset, word, state or
    // method that could not be resolved. The exact wording of the message stays free.
    struct BadCase {
        std::string type;
        std::string fields;
        std::string reason;
    };
    const std::vector<BadCase> cases = {
        {"SpriteRenderer", R"({"sprite": "garden/rose"})", "garden/rose"},
        {"Image", R"({"type": "tiled"})", "tiled"},
        {"Text", R"({"alignment": "somewhere"})", "somewhere"},
        {"Animator", R"({"graph": {"states": [{"name": "A"}], "default": "B"}})", "B"},
        {"Button",
         R"({"onClick": [{"target": {"ref": ""}, "component": "Counter", "method": "Jump"}]})",
         "Jump"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.type + " " + c.fields);
        std::string error;
        EXPECT_EQ(Build(c.type, c.fields, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refused build may have created an object before it failed, and the step lets its
        // destruction finish before the next case.
        game.Step();
    }
}

// A template event: each press calls the registered method on the component
// of that type on the target object, and nothing once the target is gone.
TEST_F(EngineTemplateFixture, AButtonCallsTheRegisteredMethodItNames) {
    // References are paths from the template's root, not from the object that holds the component:
    // the Button on Press names its sibling simply as Target. The same call is listed twice on
    // purpose, so one press has to run both entries.
    auto tpl = ObjectTemplate::Parse(R"({"name": "Panel", "children": [
        {"name": "Target", "components": [{"type": "Counter"}]},
        {"name": "Press", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": {"ref": "Target"}, "component": "Counter", "method": "Count"},
            {"target": {"ref": "Target"}, "component": "Counter", "method": "Count"}]}}]}]})");
    ASSERT_NE(tpl, nullptr);
    std::string error;
    GameObject* root = tpl->Instantiate(nullptr, &error, options);
    ASSERT_NE(root, nullptr) << error;
    auto* counter = root->FindChild("Target")->GetComponent<Counter>();
    auto* button = root->FindChild("Press")->GetComponent<Button>();
    button->Press();
    // One press, two listed calls: 2. A result of 1 would mean that equal entries had been merged.
    EXPECT_EQ(counter->presses, 2);
    Destroy(root->FindChild("Target"));
    // This press comes before the step, while the target is marked for destruction but the frame
    // has not ended. It has to return without reaching into the dying object, and counter is not
    // read again from here on.
    button->Press();
    game.Step();
    Destroy(root);
}

TEST_F(EngineTemplateFixture, ComponentsAreFoundOnAnObjectByTheirRegisteredNames) {
    GameObject* go = Build("Camera", "{}");
    ASSERT_NE(go, nullptr);
    // The lookup by name must give the very same component as the typed lookup, not just some
    // camera.
    EXPECT_EQ(registry.FindComponent(*go, "Camera"), go->GetComponent<Camera>());
    // Null covers two different situations: a registered type that this object does not carry,
    // and, on the next line, a name that was not registered at all.
    EXPECT_EQ(registry.FindComponent(*go, "SpriteRenderer"), nullptr);
    EXPECT_EQ(registry.FindComponent(*go, "Unknown"), nullptr);
    EXPECT_NE(registry.FindMethod("Counter", "Count"), nullptr);
    EXPECT_EQ(registry.FindMethod("Counter", "Jump"), nullptr);
    Destroy(go);
}

TEST_F(EngineTemplateFixture, CurvesAndEasesAreReadOrRefused) {
    struct CurveCase {
        std::string curve;
        bool ok;
        float at;
        float value;
    };
    // Registers Counter a second time under another name, now with a function that reads fields.
    // It samples the curve at the time given by "at" and stores the result in presses as
    // thousandths, since presses is an int: the linear curve at 0.5 gives 1.0, stored as 1000.
    // Cutting off the decimals loses less than 0.001, well within the 0.01 allowed below.
    registry.Register<Counter>("Curved", [](Counter& c, const TemplateFields& f) {
        // The second argument stands in when the template has no "curve" field, as in the last
        // build of this test, which gives just an ease.
        AnimationCurve curve = f.GetCurve("curve", AnimationCurve::Constant(0, 1, -1));
        EaseType ease = f.GetEase("ease");
        c.presses = static_cast<int>(curve.Evaluate(f.GetFloat("at")) * 1000.0f);
        // The curve cases name outBack, so a good build has to pass here with one of the two
        // accepted values; another ease turns into a failed build through Fail.
        if (ease != EaseType::Linear && ease != EaseType::OutBack) {
            f.Fail("unexpected ease");
        }
    });
    // In the refused cases at and value are fillers. An empty list, a key whose time is text and a
    // bare number must fail the build instead of quietly falling back to the constant curve.
    const std::vector<CurveCase> cases = {
        {R"([[0, 0], [1, 2]])", true, 0.0f, 0.0f},
        {R"({"keys": [[0, 0], [1, 2]], "linear": true})", true, 0.5f, 1.0f},
        {R"({"keys": [{"time": 0, "value": 3}]})", true, 0.7f, 3.0f},
        {R"([])", false, 0, 0},
        {R"([["a", 1]])", false, 0, 0},
        {R"(7)", false, 0, 0},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.curve);
        std::string error;
        GameObject* go = Build("Curved",
                               R"({"curve": )" + c.curve + R"(, "ease": "outBack", "at": )" +
                                   std::to_string(c.at) + "}",
                               &error);
        EXPECT_EQ(go != nullptr, c.ok) << error;
        if (go != nullptr) {
            EXPECT_NEAR(go->GetComponent<Counter>()->presses / 1000.0f, c.value, 0.01f);
            Destroy(go);
        }
        game.Step();
    }
    std::string error;
    // Here the curve is absent and the ease is unknown, so the refusal has to name the ease
    // itself.
    EXPECT_EQ(Build("Curved", R"({"ease": "wobbly"})", &error), nullptr);
    EXPECT_NE(error.find("wobbly"), std::string::npos) << error;
}

}  // namespace
