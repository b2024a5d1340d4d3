/*
 * Checks small UI components one at a time, each on game objects that its test builds for itself.
 * A test adds the component, sets its public fields, and then either steps the game so that the
 * component's own lifecycle code runs, or calls the event handler directly with a value or empty
 * pointer data. The results are read back from the objects the component acts on, such as child
 * active flags, transforms, a scaler or a label. gtest makes a new fixture for every test, so each
 * one has its own TestGame.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/ui/components/ButtonPress.h"
#include "game/ui/components/CanvasMatch.h"
#include "game/ui/components/ChildrenActivator.h"
#include "game/ui/components/Move.h"
#include "game/ui/components/ResizeBoxCollider.h"
#include "game/ui/components/ScaleModelSlider.h"
#include "game/ui/components/SliderDrag.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

class SmallComponentsTest : public ::testing::Test {
protected:
    // The test bodies create objects through static engine calls, so the game has to exist first;
    // as a member it is built before the body runs and outlives it.
    testsupport::TestGame game;
};

TEST_F(SmallComponentsTest, ChildrenActivatorFollowsOwnEnabledState) {
    auto* parent = engine::GameObject::Create("Parent");
    auto* a = engine::GameObject::Create("A", parent);
    auto* b = engine::GameObject::Create("B", parent);
    auto* grandChild = engine::GameObject::Create("C", a);
    auto* activator = parent->AddComponent<ChildrenActivator>();
    game.Step();
    // Created enabled: switched off, then on again.
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());

    activator->SetEnabled(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // The grandchild keeps its own flag although its parent A is now off: activeSelf tells an
    // object's own switch, not whether its ancestors are active.
    EXPECT_TRUE(grandChild->activeSelf());  // direct children only

    activator->SetEnabled(true);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());

    // Deactivating the object disables the component too.
    parent->SetActive(false);
    EXPECT_FALSE(a->activeSelf());
    parent->SetActive(true);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(SmallComponentsTest, ChildrenActivatorCreatedDisabledKeepsChildrenOff) {
    auto* parent = engine::GameObject::Create("Parent");
    // With the parent inactive, the component can be added and disabled before the hierarchy first
    // comes alive, so the activator is already off when the parent is switched on.
    parent->SetActive(false);
    auto* child = engine::GameObject::Create("Child", parent);
    auto* activator = parent->AddComponent<ChildrenActivator>();
    activator->SetEnabled(false);
    parent->SetActive(true);
    game.Step();
    // Switching the parent back on does not touch the child's own flag, so a false here has to
    // come from the activator.
    EXPECT_FALSE(child->activeSelf());
}

TEST_F(SmallComponentsTest, MoveBobsAroundStartOnChosenAxes) {
    struct Case {
        bool x, y;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    // All four axis choices run in one game, whose clock goes on from case to case; the expected
    // offset is therefore worked out from the current time and not from a fixed 0.5.
    for (const Case& c : cases) {
        auto* go = engine::GameObject::Create("Bob");
        go->transform()->SetPosition({10.0f, 20.0f, 3.0f});
        auto* move = go->AddComponent<Move>();
        move->moveOnX = c.x;
        move->moveOnY = c.y;
        move->amp = 2.0f;
        game.StepSeconds(0.5);
        EXPECT_FLOAT_EQ(move->originalPos.x, 10.0f);
        EXPECT_FLOAT_EQ(move->originalPos.y, 20.0f);
        // At a time of 0.5, for example, the sine is about 0.479 and the amplitude of 2 makes it
        // 0.959, so a moving x would be at 10.959 and a still one at 10.
        const float offset = static_cast<float>(std::sin(engine::Time::time())) * 2.0f;
        // Near a zero of the sine a moving axis would look the same as a still one, and the checks
        // below would prove nothing.
        ASSERT_GT(std::abs(offset), 0.1f);
        const engine::Vec3 p = go->transform()->position();
        EXPECT_NEAR(p.x, 10.0f + (c.x ? offset : 0.0f), 1e-4f);
        EXPECT_NEAR(p.y, 20.0f + (c.y ? offset : 0.0f), 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 3.0f);
        engine::Destroy(go);
    }
}

TEST_F(SmallComponentsTest, ButtonPressActsOnDownOnlyWhileButtonEnabled) {
    auto* go = engine::GameObject::Create("Press");
    auto* button = go->AddComponent<engine::Button>();
    auto* press = go->AddComponent<ButtonPress>();
    game.Step();
    engine::PointerEventData data;
    press->OnPointerDown(data);  // nothing assigned: no action, no fault

    int runs = 0;
    press->OnAction = [&] { ++runs; };
    press->OnPointerDown(data);
    // The release follows the press, and the count of 1 shows that only the press runs the action.
    press->OnPointerUp(data);
    EXPECT_EQ(runs, 1);
    // The action is still assigned, so a count that stays at 1 shows that the disabled button
    // holds it back.
    button->SetEnabled(false);
    press->OnPointerDown(data);
    EXPECT_EQ(runs, 1);
}

TEST_F(SmallComponentsTest, SliderDragRunsOnRelease) {
    auto* go = engine::GameObject::Create("Slider");
    auto* drag = go->AddComponent<SliderDrag>();
    engine::PointerEventData data;
    // The first release comes with no handler assigned and has to pass without doing anything.
    drag->OnPointerUp(data);
    int runs = 0;
    drag->OnSliderFinish = [&] { ++runs; };
    drag->OnPointerUp(data);
    EXPECT_EQ(runs, 1);
}

TEST_F(SmallComponentsTest, CanvasMatchPicksWidthOrHeight) {
    struct Case {
        int w, h;
        float match;
    } cases[] = {
        {1920, 1080, 0.0f},  // phone at the limit: width
        {2400, 1080, 1.0f},  // wide phone: height
        {2048, 1536, 0.0f},  // tablet, however wide
        {1280, 720, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        EXPECT_FLOAT_EQ(CanvasMatch::MatchFor(c.w, c.h), c.match);
        // The size is set before the canvas exists, so the component finds it in place on its
        // first step.
        game.SetScreenSize(c.w, c.h);
        auto* go = engine::GameObject::Create("Canvas");
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        // Neither outcome is 0.5, so the value read after the step must have been written by the
        // component.
        scaler->SetMatchWidthOrHeight(0.5f);
        go->AddComponent<CanvasMatch>();
        game.Step();
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), c.match);
        engine::Destroy(go);
    }
}

TEST_F(SmallComponentsTest, ResizeBoxColliderCoversScreen) {
    game.SetScreenSize(2400, 1080);
    auto* go = engine::GameObject::Create("Catcher");
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    go->AddComponent<ResizeBoxCollider>();
    game.Step();
    // The box takes the screen size as it is, one unit for one pixel.
    EXPECT_FLOAT_EQ(box->size().x, 2400.0f);
    EXPECT_FLOAT_EQ(box->size().y, 1080.0f);

    // Without a box it only warns.
    engine::GameObject::Create("Bare")->AddComponent<ResizeBoxCollider>();
    game.Step();
}

TEST_F(SmallComponentsTest, ScaleModelSliderScalesAndLabels) {
    auto* model = engine::GameObject::Create("Model");
    auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    auto* slider = engine::GameObject::Create("Slider")->AddComponent<ScaleModelSlider>();
    slider->modelTransform = engine::Ref<engine::Transform>(model->transform());
    slider->scaleText = engine::Ref<engine::Text>(label);
    // The handler is called directly, so no slider control is needed; one value goes to all three
    // axes and to the label.
    slider->OnValueChanged(1.5f);
    EXPECT_FLOAT_EQ(model->transform()->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(model->transform()->localScale().y, 1.5f);
    EXPECT_FLOAT_EQ(model->transform()->localScale().z, 1.5f);
    EXPECT_EQ(label->text(), "1.5");
    slider->OnValueChanged(2.0f);
    // A whole value is shown without a decimal part: 2.0 gives "2", while 1.5 keeps its digit.
    EXPECT_EQ(label->text(), "2");
}

}  // namespace
}  // namespace game
