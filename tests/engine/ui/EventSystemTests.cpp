/*
 * Plays touches through the whole UI path, from a simulated finger to a button's click listeners.
 * Small builders make a canvas, an event system, buttons and panels at known pixel positions, so a
 * tap's coordinates decide by themselves what is hit. The tests cover which object gets a tap
 * (draw order, canvas order, masks, groups) and when a press does not become a click: released
 * elsewhere, turned into a scroll, or cut off by disabling the event system. The helpers for
 * touches feed input, and stepping the game is what gets it handled.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Ui {
    Canvas* canvas;
    EventSystem* events;
};

// May be called more than once in a test: each call makes a new canvas, but an event system that
// already exists is reused, so several canvases are served by the same one.
Ui MakeUi(int order = 0) {
    auto* root = RectTransform::Create("Canvas");
    root->gameObject()->AddComponent<CanvasScaler>();
    Canvas* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->SetSortingOrder(order);
    EventSystem* es = EventSystem::current();
    if (es == nullptr) {
        es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    return {canvas, es};
}

// A 200x100 button whose bottom-left corner is at pos (screen pixels at 1920x1080).
Button* MakeButton(Transform* parent, const std::string& name, Vec2 pos, int* clicks) {
    auto* rt = RectTransform::Create(name, parent);
    rt->Place({0, 0}, pos, {200, 100});
    rt->gameObject()->AddComponent<Image>();
    auto* b = rt->gameObject()->AddComponent<Button>();
    // The counter is captured as a pointer, so the caller's int has to stay alive for as long as
    // clicks can arrive.
    b->onClick.Add([clicks]() { ++*clicks; });
    return b;
}

// The rectangle is measured from the parent's bottom-left corner, so a panel inside another panel
// is shifted with it.
RectTransform* MakePanel(Transform* parent, const std::string& name, Rect r) {
    auto* rt = RectTransform::Create(name, parent);
    rt->Place({0, 0}, {r.x, r.y}, {r.width, r.height});
    rt->gameObject()->AddComponent<Image>();
    return rt;
}

TEST(EventSystemTest, TapClicksTheButtonAndNothingOutsideIt) {
    testsupport::TestGame game;
    Ui ui = MakeUi();
    int clicks = 0;
    MakeButton(ui.canvas->transform(), "Play", {100, 100}, &clicks);
    // The button covers x 100 to 300 and y 100 to 200: (150, 150) is inside it, (500, 500) is over
    // nothing.
    game.Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    game.Tap({500, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(EventSystem::IsPointOverUI({150, 150}));
    EXPECT_FALSE(EventSystem::IsPointOverUI({500, 500}));
}

TEST(EventSystemTest, PressReleasedElsewhereIsNoClick) {
    testsupport::TestGame game;
    Ui ui = MakeUi();
    ui.events->dragThreshold = 1000;  // no drag: only the release point matters
    int clicks = 0;
    MakeButton(ui.canvas->transform(), "Play", {100, 100}, &clicks);
    game.TouchDown({150, 150});
    game.Step();
    // The finger travels 650 in both directions, about 919 in all, which stays under the threshold
    // of 1000 set above. So the press is not taken for a drag.
    game.TouchMove({800, 800});
    game.Step();
    game.TouchUp({800, 800});
    game.StepFrames(2);
    EXPECT_EQ(clicks, 0);
}

TEST(EventSystemTest, CanvasGroupThatDoesNotBlockLetsTheClickThrough) {
    testsupport::TestGame game;
    Ui ui = MakeUi();
    int below = 0, above = 0;
    MakeButton(ui.canvas->transform(), "Below", {100, 100}, &below);
    auto* overlay = MakePanel(ui.canvas->transform(), "Overlay", {0, 0, 1920, 1080});
    // Sits exactly over Below, as a child of a panel that covers the screen. Both the panel and
    // this button stand between the tap and Below.
    Button* top = MakeButton(overlay, "Above", {100, 100}, &above);
    (void)top;

    game.Tap({150, 150});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    auto* group = overlay->gameObject()->AddComponent<CanvasGroup>();
    // The flag on the overlay must hold for the button inside it as well; otherwise Above would
    // still take the tap.
    group->blocksRaycasts = false;
    game.Tap({150, 150});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);

    // Interactable off but still blocking: the overlay swallows the tap.
    group->blocksRaycasts = true;
    group->SetInteractable(false);
    game.Tap({150, 150});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
}

TEST(EventSystemTest, HigherSortOrderCanvasIsHitFirstAndRaycastAllListsEveryHit) {
    testsupport::TestGame game;
    Ui low = MakeUi(0);
    int lowClicks = 0, highClicks = 0;
    MakeButton(low.canvas->transform(), "Low", {100, 100}, &lowClicks);
    Ui high = MakeUi(10);
    MakeButton(high.canvas->transform(), "High", {150, 150}, &highClicks);
    // Low spans y 100 to 200 and High y 150 to 250, so this point lies on Low's upper edge, and
    // the edge has to count as a hit for two results to come back. High is first because its
    // canvas has the larger sorting order.
    auto hits = EventSystem::RaycastAll({200, 200});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "High");
    EXPECT_EQ(hits[1].gameObject->name(), "Low");
    game.Tap({200, 200});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
}

TEST(EventSystemTest, MaskClipsHitsToItsRectangle) {
    testsupport::TestGame game;
    Ui ui = MakeUi();
    auto* viewport = MakePanel(ui.canvas->transform(), "Viewport", {100, 100, 200, 200});
    viewport->gameObject()->AddComponent<Mask>();
    int clicks = 0;
    // Half of the button sticks out of the mask to the right.
    MakeButton(viewport, "Half", {100, 50}, &clicks);
    // The button's position is relative to the viewport, so on screen it covers x 200 to 400 and y
    // 150 to 250, while the mask ends at x = 300. This tap is on the button but outside the mask;
    // the one at x = 250 is inside both.
    game.Tap({350, 200});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(EventSystem::IsPointOverUI({350, 200}));
    game.Tap({250, 200});
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystemTest, SwitchedOffSystemDeliversNothingAndDropsPressesInFlight) {
    testsupport::TestGame game;
    Ui ui = MakeUi();
    int clicks = 0;
    Button* b = MakeButton(ui.canvas->transform(), "Play", {100, 100}, &clicks);
    ui.events->SetEnabled(false);
    game.Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    ui.events->SetEnabled(true);
    game.TouchDown({150, 150});
    game.Step();
    // Switched off and on again with no frame in between. The press must be forgotten at that
    // moment, so the release that follows finds nothing to click.
    ui.events->SetEnabled(false);
    ui.events->SetEnabled(true);
    game.TouchUp({150, 150});
    game.StepFrames(2);
    EXPECT_EQ(clicks, 0);
    // Not interactable: no click, and replaceable listeners take over.
    b->SetInteractable(false);
    game.Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    b->SetInteractable(true);
    int replaced = 0;
    // SetListener takes the place of the listener added by MakeButton, which is why clicks stays
    // at 0 while replaced goes up.
    b->SetListener([&]() { ++replaced; });
    game.Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(replaced, 1);
}

TEST(EventSystemTest, AClickThatSwitchesTheInputOffEndsThatFramesInput) {
    testsupport::TestGame game;
    Ui ui = MakeUi();
    int clicks = 0;
    Button* b = MakeButton(ui.canvas->transform(), "Start", {100, 100}, &clicks);
    int other = 0;
    MakeButton(ui.canvas->transform(), "Other", {600, 100}, &other);
    // Added next to the counting listener, so one click both counts and switches the input off.
    b->onClick.Add([&]() { ui.events->SetEnabled(false); });
    // Two fingers let go in the same frame: the first click switches the input off.
    game.TouchDown({150, 150}, 0);
    game.TouchDown({650, 150}, 1);
    game.Step();
    game.TouchUp({150, 150}, 0);
    // Finger 1 was pressed on Other and is released over it, which would normally be a click. It
    // is dropped because finger 0's click has already disabled the system within the same frame.
    game.TouchUp({650, 150}, 1);
    game.StepFrames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(ui.events->enabled());
    ui.events->SetEnabled(true);
    game.Tap({650, 150});
    EXPECT_EQ(other, 1);
}

TEST(EventSystemTest, DragOnAButtonInsideAScrollViewScrollsInsteadOfClicking) {
    testsupport::TestGame game;
    Ui ui = MakeUi();
    auto* view = MakePanel(ui.canvas->transform(), "View", {100, 100, 400, 400});
    view->gameObject()->AddComponent<Mask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia or elastic movement the content stays where the finger leaves it, so the
    // positions below can be exact.
    scroll->inertia = false;
    auto* content = RectTransform::Create("Content", view);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    int clicks = 0;
    // The content is 1000 high and hangs from the view's top at y = 500, so its bottom is at -500.
    // A button 700 up from there covers y 200 to 300 on screen, which is where the first touch
    // lands.
    MakeButton(content, "Row", {10, 700}, &clicks);  // near the top of the content
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);

    game.TouchDown({200, 250});  // on the button
    game.Step();
    for (int i = 1; i <= 10; ++i) {
        game.TouchMove({200, 250.0f + i * 20.0f});
        game.Step();
    }
    game.TouchUp({200, 450});
    game.StepFrames(3);
    EXPECT_EQ(clicks, 0);
    // Ten moves of 20 add up to 200, and the full distance counts, including the part that went by
    // before the drag was recognised. The view shows 400 of 1000, so 600 can be scrolled and the
    // position goes from 1 to 1 - 200 / 600.
    EXPECT_NEAR(content->anchoredPosition().y, 200.0f, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 200.0f / 600.0f, 1e-3f);

    // Clamped: dragging far past the end stops at the bottom.
    game.TouchDown({200, 150});
    game.Step();
    game.TouchMove({200, 1000});
    game.Step();
    game.TouchUp({200, 1000});
    game.StepFrames(2);
    // The second drag adds 850 to the 200 already scrolled; the clamp stops it at 1000 - 400 =
    // 600, where the normalized position is 0.
    EXPECT_NEAR(content->anchoredPosition().y, 600.0f, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);
}

}  // namespace
