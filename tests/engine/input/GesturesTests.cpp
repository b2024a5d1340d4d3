/*
 * Feeds touches, wheel and key events into a running TestGame and checks what the gesture events,
 * selection, dragging, panning and zooming make of them. Input is queued by the Touch calls or
 * Input::Push and takes effect at the next step, so a press, a move and a release are mostly given
 * a step apiece. Gestures turns touches into down, tap and up events, which Recorder collects,
 * while Selector, CameraPan and CameraZoom are judged by the state they leave behind. The query
 * that says what lies under UI is static and is cleared after each test.
 */
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/CameraPan.h"
#include "engine/input/CameraZoom.h"
#include "engine/input/DragFollow.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testsupport::TestGame;

namespace {

Camera* MakeCamera(Vec2 at = {0, 0}, float size = 540.0f) {
    auto* go = GameObject::Create("cam");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({at, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(size);
    return cam;
}

// World (x, y) to screen for the default camera above.
Vec2 Screen(Vec2 world) {
    // Holds only for a camera at (0, 0) with size 540, where the world origin falls on the screen
    // centre (960, 540).
    return {world.x + 960, world.y + 540};
}

// The collider reaches 50 units to each side of the given point, so a tap must land within that.
Selectable* Item(const char* name, Vec2 at) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition({at, 0});
    go->AddComponent<BoxCollider2D>(Vec2{100, 100});
    return go->AddComponent<Selectable>();
}

// Keeps copies of the fingers as they were when each event was raised, so a test can look at them
// after later steps. The handlers capture this, so a Recorder must stay where it was built and not
// be copied or moved.
struct Recorder {
    std::vector<Finger> downs, taps, ups;
    std::vector<Subscription> subs;
    Recorder() {
        Gestures& g = Gestures::Get();
        subs.push_back(g.fingerDown.Subscribe([this](const Finger& f) { downs.push_back(f); }));
        subs.push_back(g.fingerTap.Subscribe([this](const Finger& f) { taps.push_back(f); }));
        subs.push_back(g.fingerUp.Subscribe([this](const Finger& f) { ups.push_back(f); }));
    }
};

class GesturesTests : public ::testing::Test {
protected:
    // Also runs when an ASSERT ends a test early, so a UI strip set by one test never reaches the
    // next.
    void TearDown() override { Gestures::SetOverUiQuery(nullptr); }
};

}  // namespace

TEST_F(GesturesTests, TapWithinThresholdDragBeyondIt) {
    TestGame game;
    Recorder rec;
    game.TouchDown({500, 500});
    game.Step();
    // Moves 6 across and 3 up, about 6.7 pixels, which still counts as a tap; the 40 pixels
    // further down do not.
    game.TouchMove({506, 503});
    game.Step();
    game.TouchUp({506, 503});
    game.Step();
    ASSERT_EQ(rec.taps.size(), 1u);
    EXPECT_EQ(rec.ups.size(), 1u);
    EXPECT_EQ(rec.downs.size(), 1u);

    game.TouchDown({500, 500});
    game.Step();
    game.TouchMove({540, 500});
    game.Step();
    game.TouchMove({500, 500});  // back where it began: still a drag
    game.Step();
    game.TouchUp({500, 500});
    game.Step();
    EXPECT_EQ(rec.taps.size(), 1u);
    EXPECT_EQ(rec.ups.size(), 2u);
    // The swipe mark stays set after the finger returns, because it records that the threshold was
    // once passed, not the final distance.
    EXPECT_TRUE(rec.ups.back().swiped);
}

TEST_F(GesturesTests, FingerKnowsItsAgeAndWorldPoint) {
    TestGame game;
    Camera* cam = MakeCamera({100, 50});
    Recorder rec;
    game.TouchDown(Screen({10, 20}));
    game.StepSeconds(0.5);
    game.TouchUp(Screen({10, 20}));
    game.Step();
    ASSERT_EQ(rec.ups.size(), 1u);
    EXPECT_NEAR(rec.ups[0].age, 0.5, 0.02);
    // The camera is at z = -10, so a depth of 10 reaches the plane z = 0. Screen gives (970, 560),
    // which is 10 right of and 20 above the centre; added to the camera's (100, 50) this makes
    // (110, 70).
    Vec3 w = rec.ups[0].GetWorldPosition(10.0f, *cam);
    EXPECT_NEAR(w.x, 110.0f, 1e-3f);
    EXPECT_NEAR(w.y, 70.0f, 1e-3f);
}

TEST_F(GesturesTests, GlobalTapOverUiIsFlaggedAndSelectionIgnoresIt) {
    TestGame game;
    MakeCamera();
    Gestures::SetOverUiQuery([](Vec2 p) { return p.x < 200; });
    // World x -860 is screen x 100, inside the strip below 200, so the tap lands on the item and
    // the UI alike.
    Selectable* item = Item("item", {-860, 0});  // under the "UI" strip
    auto* selector = GameObject::Create("board")->AddComponent<Selector>();
    Recorder rec;
    game.Tap(Screen({-860, 0}));
    // The tap event is still raised over UI, only flagged; leaving it out is the selector's own
    // decision.
    ASSERT_EQ(rec.taps.size(), 1u);
    EXPECT_TRUE(rec.taps[0].isOverUi);
    EXPECT_TRUE(rec.taps[0].startedOverUi);
    EXPECT_EQ(selector->current(), nullptr);
    EXPECT_FALSE(item->isSelected());

    game.Tap({1000, 540});
    ASSERT_EQ(rec.taps.size(), 2u);
    EXPECT_FALSE(rec.taps[1].isOverUi);
}

TEST_F(GesturesTests, SwitchedOffRaisesNothing) {
    TestGame game;
    Recorder rec;
    Gestures::Get().SetEnabled(false);
    game.Tap({500, 500});
    EXPECT_TRUE(rec.downs.empty());
    EXPECT_TRUE(rec.taps.empty());
    // A touch that began while off is not picked up half way.
    game.TouchDown({500, 500});
    game.Step();
    Gestures::Get().SetEnabled(true);
    // The release arrives with gestures on again, but the press was never taken up, so there is no
    // finger to raise an up for.
    game.TouchUp({500, 500});
    game.Step();
    EXPECT_TRUE(rec.ups.empty());
    game.Tap({500, 500});
    EXPECT_EQ(rec.taps.size(), 1u);
}

TEST_F(GesturesTests, TapSelectsAndDeselectSeesTheNewSelection) {
    TestGame game;
    MakeCamera();
    Selectable* a = Item("a", {0, 0});
    Selectable* b = Item("b", {300, 0});
    auto* selector = GameObject::Create("map")->AddComponent<Selector>();
    std::vector<std::string> log;
    // The handler reads the selector while the event is being raised, which shows that current()
    // has already moved on by the time the old item hears of it.
    Subscription sa = a->deselected.Subscribe([&](Selectable*) {
        log.push_back("a off, now " + (selector->current()
                                           ? selector->current()->gameObject()->name()
                                           : std::string("none")));
    });
    Subscription sb = b->selected.Subscribe([&](Selectable*) { log.push_back("b on"); });
    Subscription s = selector->selected.Subscribe(
        [&](Selectable* x) { log.push_back("selected " + x->gameObject()->name()); });

    game.Tap(Screen({0, 0}));
    EXPECT_EQ(selector->current(), a);
    EXPECT_TRUE(a->isSelected());
    game.Tap(Screen({300, 0}));
    // The first tap logs one line, as nothing listens to a->selected. The second gives the order:
    // old item deselected, new item selected, then the selector's own event.
    EXPECT_EQ(log, (std::vector<std::string>{"selected a", "a off, now b", "b on", "selected b"}));

    selector->DeselectHard();
    EXPECT_EQ(selector->current(), nullptr);
    EXPECT_FALSE(b->isSelected());
    // Still four lines: the hard deselect clears the selector and the item without calling any of
    // the three handlers.
    EXPECT_EQ(log.size(), 4u);

    selector->Select(a);
    // A selection made from code has no finger behind it, which is told by -1.
    EXPECT_EQ(a->selectingFinger(), -1);
    game.Tap(Screen({-600, 300}));  // on nothing
    EXPECT_EQ(selector->current(), nullptr);
    EXPECT_EQ(log.back(), "a off, now none");
}

TEST_F(GesturesTests, SelectOnPressDragsWithTheFinger) {
    TestGame game;
    MakeCamera();
    Selectable* piece = Item("piece", {0, 0});
    piece->transform()->SetPosition({0, 0, 3});
    piece->gameObject()->AddComponent<DragFollow>();
    auto* selector = GameObject::Create("board")->AddComponent<Selector>();
    // Selection must come with the press here, since a touch that moves this far never becomes a
    // tap.
    selector->trigger = Selector::Trigger::Down;
    selector->deselectOnUp = true;
    game.TouchDown(Screen({10, 10}));
    game.Step();
    EXPECT_EQ(selector->current(), piece);
    game.TouchMove(Screen({110, -40}));
    game.Step();
    game.TouchMove(Screen({210, -90}));
    game.Step();
    Vec3 p = piece->transform()->position();
    // The press was (10, 10) off the piece's centre and that offset is kept: the finger travels
    // (200, -100) and so does the piece, rather than jumping to (210, -90). Depth stays at 3.
    EXPECT_NEAR(p.x, 200.0f, 1e-3f);
    EXPECT_NEAR(p.y, -100.0f, 1e-3f);
    EXPECT_EQ(p.z, 3.0f);
    game.TouchUp(Screen({210, -90}));
    game.Step();
    EXPECT_EQ(selector->current(), nullptr);
}

TEST_F(GesturesTests, PanFollowsOneFingerAndClampsToBounds) {
    TestGame game;
    Camera* cam = MakeCamera();
    auto* pan = cam->gameObject()->AddComponent<CameraPan>();
    // A negative dampening turns smoothing off, so the camera can be checked right after a single
    // step.
    pan->dampening = -1.0f;
    pan->SetClampOffset({100, 50});
    game.TouchDown({1000, 500});
    game.Step();
    game.TouchMove({970, 520});  // finger left and up: view moves right and down
    game.Step();
    EXPECT_NEAR(cam->transform()->position().x, 30.0f, 1e-3f);
    EXPECT_NEAR(cam->transform()->position().y, -20.0f, 1e-3f);
    game.TouchMove({400, 1000});
    game.Step();
    // In all the finger went 600 left and 500 up, which asks for (600, -500); the bounds hold it
    // at (100, -50).
    EXPECT_EQ(cam->transform()->position(), Vec3(100, -50, -10));
    game.TouchUp({400, 1000});
    game.Step();

    // Smoothed: it eases in and stays inside the bounds the whole way.
    pan->dampening = 10.0f;
    pan->SetClampOffset({20, 20});
    // The camera starts at (100, -50), outside the new bounds of 20, so the very first step must
    // already bring it within them; clamping the target alone would not do.
    for (int i = 0; i < 30; ++i) {
        game.Step();
        Vec3 p = cam->transform()->position();
        EXPECT_LE(p.x, 20.0f);
        EXPECT_GE(p.y, -20.0f);
    }
    EXPECT_NEAR(cam->transform()->position().x, 20.0f, 0.01f);
}

TEST_F(GesturesTests, PanIgnoresTouchesThatBeginOverUi) {
    TestGame game;
    Camera* cam = MakeCamera();
    auto* pan = cam->gameObject()->AddComponent<CameraPan>();
    pan->dampening = -1.0f;
    Gestures::SetOverUiQuery([](Vec2 p) { return p.y < 100; });
    game.TouchDown({500, 50});
    game.Step();
    game.TouchMove({300, 400});
    game.Step();
    // The finger left the strip for y = 400, yet nothing pans: where the touch began decides for
    // its whole length.
    EXPECT_EQ(cam->transform()->position(), Vec3(0, 0, -10));
}

TEST_F(GesturesTests, FlyToTweenIsRespectedByThePan) {
    TestGame game;
    Camera* cam = MakeCamera();
    auto* pan = cam->gameObject()->AddComponent<CameraPan>();
    bool arrived = false;
    pan->FlyTo({400, 200}, 0.5).OnComplete([&] { arrived = true; });
    game.TouchDown({1000, 500});
    game.Step();
    // Followed, this drag would shift the view 400 units to the right on top of the flight.
    game.TouchMove({600, 500});
    game.StepSeconds(0.5);
    EXPECT_TRUE(arrived);
    game.TouchUp({600, 500});
    // Smoothing is left on, so this half second gives a stale target time to pull the camera away.
    // The pan must have taken the end of the flight as its own target.
    game.StepSeconds(0.5);
    EXPECT_EQ(cam->transform()->position(), Vec3(400, 200, -10));
    EXPECT_EQ(pan->target(), Vec2(400, 200));
}

TEST_F(GesturesTests, PinchZoomStaysWithinLimits) {
    TestGame game;
    Camera* cam = MakeCamera({0, 0}, 400.0f);
    auto* zoom = cam->gameObject()->AddComponent<CameraZoom>();
    zoom->minZoom = 200.0f;
    zoom->maxZoom = 600.0f;
    zoom->dampening = -1.0f;
    game.TouchDown({900, 540}, 0);
    game.TouchDown({1020, 540}, 1);
    game.Step();
    game.TouchMove({840, 540}, 0);  // spread from 120 px to 240 px: half the size
    game.TouchMove({1080, 540}, 1);
    game.Step();
    // 400 * 120 / 240 = 200, which is also exactly the minimum.
    EXPECT_NEAR(zoom->zoom(), 200.0f, 0.01f);
    EXPECT_NEAR(cam->orthographicSize(), 200.0f, 0.01f);
    // The fingers are now 1100 pixels apart, which asks for about 44.
    game.TouchMove({400, 540}, 0);  // further apart: held at the minimum
    game.TouchMove({1500, 540}, 1);
    game.Step();
    EXPECT_EQ(cam->orthographicSize(), 200.0f);
    // Only 10 pixels apart, which asks for thousands.
    game.TouchMove({950, 540}, 0);  // close together: out to the maximum
    game.TouchMove({960, 540}, 1);
    game.Step();
    EXPECT_EQ(cam->orthographicSize(), 600.0f);
    game.TouchUp({950, 540}, 0);
    game.TouchUp({960, 540}, 1);
    game.Step();

    // The wheel pinches on the desktop; the keys too.
    Input::Push({InputEvent::Type::Scroll, 0, {}, Key::Escape, 2.0f, 0});
    game.Step();
    // A scroll of 2 zooms in by 0.9 twice: 600 * 0.81 = 486.
    EXPECT_NEAR(zoom->zoom(), 600.0f * 0.81f, 0.1f);
    InputEvent plus{InputEvent::Type::KeyDown, 0, {}, Key::Plus, 0.0f, 0};
    Input::Push(plus);
    // No KeyUp is sent, so the key counts as held for the whole second.
    game.StepSeconds(1.0);
    EXPECT_EQ(zoom->zoom(), 200.0f);  // 1.5 per second in, held at the minimum
}
