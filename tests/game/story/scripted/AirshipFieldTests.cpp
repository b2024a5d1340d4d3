/*
 * Plays a drag-and-drop assembly scene through simulated touches on a booted game and checks the
 * controller's state, the markers' look and the reported events. SetUp boots from a save and
 * Launch waits for the controller to appear; the static helpers then find it anew on each call, so
 * they keep working after a relaunch. PassDialog has to come before the first touch, since it
 * waits until the controller listens. Drag and PlaceAll move parts onto their outlines, and the
 * tests step game time between actions because slides, marker pulses and hints take time to play
 * out.
 */
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Finger.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageManager.h"
#include "game/story/dialog/DialogManager.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/story/scripted/Cutscene04Controller.h"
#include "game/story/scripted/MiniDialog.h"
#include "tests/game/story/StoryHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace game::storytest {
namespace {

using Cutscene::Cutscene04Controller;
using Cutscene::MiniDialog;

// These strings build object names: the part is found as the name itself, its target with
// "Outline" added and its panel icon with "Marker" added. The spelling must match the scene's
// objects exactly.
constexpr const char* kParts[] = {"side1", "side2", "side3", "spitz",
                                  "porthole", "bolon", "porpeller"};

// The airship field played through the real start-up from a save that unlocked it.
class AirshipTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = BootStory(data_.path(), "story_airship_field.json");
        // A fatal failure here makes the framework skip the test body, while TearDown still runs.
        ASSERT_TRUE(game_);
        Launch();
    }
    void TearDown() override {
        // The game goes first, while the statics it ran with are still in place; only then are
        // they reset for the next test.
        game_.reset();
        ResetStatics();
    }

    void Launch() {
        // On a relaunch the new object is built before the assignment destroys the previous one.
        launch_ = std::make_unique<StoryLaunch>("airship_field");
        ASSERT_TRUE(Until(*game_, [] { return Airship() != nullptr; }, 4000, "the airship field"));
        game_->StepSeconds(0.3);
    }
    static Cutscene04Controller* Airship() {
        return engine::GameObject::FindObjectOfType<Cutscene04Controller>();
    }
    // Through the opening dialog's lines as its button does, and the second after.
    void PassDialog() {
        // The bound of four keeps a dialog that never closes from hanging the test; the assertion
        // after the loop fails instead.
        for (int i = 0; i < 4 && Airship()->dialogWindow->gameObject()->activeSelf(); ++i) {
            GameManager::DialogManager->NextDialog();
            game_->StepFrames(2);
        }
        // A failed assertion in a helper returns from the helper only, so the calling test carries
        // on.
        ASSERT_TRUE(Airship()->infoPanel->activeSelf());
        game_->StepSeconds(1.1);
        ASSERT_TRUE(Airship()->listening());
    }
    static engine::GameObject* Part(const std::string& name) {
        return Airship()->cutSceneElemnt->transform()->Find(name)->gameObject();
    }
    static engine::GameObject* Outline(const std::string& name) {
        // The outlines sit under the "Airship" child of the controller's own object, while the
        // parts hang under a separate root.
        return Airship()->gameObject()->transform()->Find("Airship/" + name + "Outline")->gameObject();
    }
    static engine::Image* Marker(const std::string& name) {
        return Airship()->infoPanel->transform()->Find(name + "Marker")->gameObject()
            ->GetComponent<engine::Image>();
    }
    static engine::Vec2 Screen(engine::Vec3 world) {
        // Depth is dropped, so two objects that differ only in z give the same touch point.
        return engine::Camera::main()->WorldToScreenPoint(world.xy());
    }
    static engine::Vec2 HintButtonPoint() {
        auto* rect = dynamic_cast<engine::RectTransform*>(Airship()->hintButton->transform());
        // Layout is brought up to date before the rectangle is read, so the point matches where
        // the button now stands. It is then mapped through the root canvas, not the world camera.
        engine::Canvas::ForceUpdateCanvases();
        return rect->gameObject()->GetComponentInParent<engine::Canvas>()->rootCanvas()
            ->CanvasToScreen().Apply(rect->WorldCenter());
    }
    // A finger on the part, moved to `to` in a few steps, lifted there.
    void Drag(engine::GameObject* part, engine::Vec3 to) {
        // Both ends are worked out before the touch begins, so the target stays fixed even if
        // something moves during the drag.
        const engine::Vec2 a = Screen(part->transform()->position());
        const engine::Vec2 b = Screen(to);
        game_->TouchDown(a);
        game_->StepFrames(2);
        for (int i = 1; i <= 6; ++i) {
            // t runs from 1/6 to 1, so the last move already lands on b. Over 60 pixels the finger
            // stops at 10, 20 and so on up to 60, then lifts there.
            const float t = static_cast<float>(i) / 6.0f;
            game_->TouchMove({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            game_->StepFrames(1);
        }
        game_->StepFrames(2);
        game_->TouchUp(b);
        game_->StepFrames(2);
    }
    void PlaceAll() {
        for (const char* name : kParts) {
            // A placed part is inactive, so this can finish an assembly that a test has already
            // begun.
            if (Part(name)->activeSelf()) {
                Drag(Part(name), Outline(name)->transform()->position());
            }
        }
        // A part leaves matchparts some time after its drop, so callers need this wait before they
        // read the list or completed.
        game_->StepSeconds(1.2);
    }
    MiniDialog* Bubble() { return Airship()->miniDialog.Get(); }
    bool BubbleShown() { return Bubble()->gameObject()->activeSelf(); }
    std::string Lockit(const std::string& id) {
        return GameManager::LanguageManager->GetLockit(id);
    }
    // Counts the log lines that hold the event name, reading the file afresh each time. A file
    // that does not exist yet gives 0.
    int Reported() {
        std::ifstream in(data_.path() / "analytics.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            n += line.find("story_airship_field_done") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    // A point of the sky with nothing to grab.
    static engine::Vec3 Sky() { return {-150.0f, 60.0f, 0.0f}; }

    // Declared first and so destroyed last: the folder outlives the game that writes into it.
    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestGame> game_;
    std::unique_ptr<StoryLaunch> launch_;
};

TEST_F(AirshipTest, AMissedDropSlidesHomeAndAStillTapOrTheEmptySkyShowTheBubble) {
    PassDialog();
    Cutscene04Controller* c = Airship();
    const engine::Color dim = Marker("side1")->color();

    // Put on its outline without a move from where it is grabbed: not placed.
    engine::GameObject* side1 = Part("side1");
    const engine::Vec3 home = side1->transform()->position();
    // The transform is moved directly, so the finger presses and lifts at one point and the
    // controller sees no drag.
    side1->transform()->SetPosition(Outline("side1")->transform()->position());
    game_->StepFrames(1);
    game_->TouchDown(Screen(side1->transform()->position()));
    game_->StepFrames(3);
    game_->TouchUp(Screen(side1->transform()->position()));
    game_->StepFrames(2);
    EXPECT_EQ(c->matchparts.size(), 7u);
    EXPECT_TRUE(side1->activeSelf());
    EXPECT_FLOAT_EQ(Marker("side1")->color().r, dim.r);
    EXPECT_FALSE(BubbleShown()) << "it lay away from home, so it slides back instead";
    game_->StepSeconds(1.0);
    EXPECT_NEAR(engine::Vec3::Distance(side1->transform()->position(), home), 0.0f, 1.0f);
    EXPECT_FALSE(Outline("side1")->GetComponent<engine::BoxCollider2D>()->enabled());

    // Carried 1500 units from its start and let go there: back in 0.5 s.
    engine::GameObject* side3 = Part("side3");
    const engine::Vec3 start = side3->transform()->position();
    game_->TouchDown(Screen(start));
    game_->StepFrames(2);
    // Confirms the part is held before it is moved by hand; otherwise the slide below would prove
    // nothing.
    ASSERT_EQ(c->selectable.Get(), side3);
    side3->transform()->SetPosition({start.x + 1500.0f, start.y, start.z});
    game_->StepFrames(1);
    game_->TouchUp(Screen(start));
    game_->StepFrames(1);
    // At an even pace 0.4 s of a 0.5 s slide would leave 300 of the 1500 units, well over the 50
    // asked for. The next 0.15 s takes the total past 0.5 s.
    game_->StepSeconds(0.4);
    EXPECT_GT(engine::Vec3::Distance(side3->transform()->position(), start), 50.0f);
    game_->StepSeconds(0.15);
    EXPECT_NEAR(engine::Vec3::Distance(side3->transform()->position(), start), 0.0f, 1.0f);
    EXPECT_EQ(side3->GetComponent<engine::SpriteRenderer>()->sortingOrder(),
              c->gondole->sortingOrder());

    // A tap on a part that does not move it, and a press on the sky: line 0 of dialog 2.
    struct Case {
        const char* what;
        engine::Vec3 at;
    };
    for (const Case& k : {Case{"a still tap", Part("spitz")->transform()->position()},
                          Case{"the empty sky", Sky()}}) {
        game_->Tap(Screen(k.at));
        game_->StepFrames(2);
        ASSERT_TRUE(BubbleShown()) << k.what;
        EXPECT_EQ(Bubble()->dialogText->text(), Lockit("airship_field_hint")) << k.what;
        // The next lift, of a part dragged off and sliding home, closes it.
        game_->StepSeconds(0.6);
        engine::GameObject* side2 = Part("side2");
        // The offset leaves side2 away from home, so its release takes the slide path, which
        // closes the bubble rather than opening it.
        Drag(side2, side2->transform()->position() + engine::Vec3{200.0f, 150.0f, 0.0f});
        EXPECT_FALSE(BubbleShown()) << k.what;
        // Lets side2 get home before the next case drags it again.
        game_->StepSeconds(0.5);
    }

    // Something else the selector can pick (here the gondola made selectable)
    // is neither held nor answered with the bubble.
    engine::GameObject* gondola = c->gondole->gameObject();
    gondola->AddComponent<engine::BoxCollider2D>()->SetSize({300.0f, 100.0f});
    gondola->AddComponent<engine::Selectable>();
    game_->TouchDown(Screen(gondola->transform()->position()));
    game_->StepFrames(2);
    // Shows that the press did reach the gondola, so the null selectable below means it was
    // refused, not missed.
    EXPECT_EQ(c->pressSelect->current()->gameObject(), gondola);
    EXPECT_EQ(c->selectable.Get(), nullptr);
    game_->TouchUp(Screen(gondola->transform()->position()));
    game_->StepFrames(2);
    EXPECT_FALSE(BubbleShown());
    EXPECT_EQ(c->matchparts.size(), 7u);
}

TEST_F(AirshipTest, APlacedPartLightsOnlyItsMarkerAndTheLastOneClosesWithADialog) {
    PassDialog();
    Cutscene04Controller* c = Airship();
    // Also the baseline for the other six markers below, which relies on them all starting in the
    // same colour.
    const engine::Color dim = Marker("bolon")->color();

    // The balloon's outline takes a polygon collider.
    Drag(Part("bolon"), Outline("bolon")->transform()->position());
    EXPECT_FALSE(Part("bolon")->activeSelf());
    EXPECT_FLOAT_EQ(Outline("bolon")->GetComponent<engine::SpriteRenderer>()->alpha(), 1.0f);
    // Just after the drop the marker is partly opaque; by 0.45 s it has grown past 1.15, and it
    // ends at scale 1 and full alpha.
    EXPECT_NEAR(Marker("bolon")->color().a, 0.75f, 0.05f);
    game_->StepSeconds(0.45);
    EXPECT_GT(Marker("bolon")->transform()->localScale().x, 1.15f);
    game_->StepSeconds(0.7);
    // The part was hidden at once, but its entry leaves the list only later, here checked about
    // 1.15 s after the drop.
    EXPECT_EQ(c->matchparts.size(), 6u);
    game_->StepSeconds(0.6);
    EXPECT_NEAR(Marker("bolon")->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Marker("bolon")->color().a, 1.0f);
    EXPECT_FLOAT_EQ(Marker("bolon")->color().r, c->collored.color.r);
    for (const char* other : kParts) {
        if (std::string(other) == "bolon") {
            continue;
        }
        EXPECT_FLOAT_EQ(Marker(other)->color().r, dim.r) << other;
        EXPECT_FLOAT_EQ(Marker(other)->color().a, dim.a) << other;
        EXPECT_FLOAT_EQ(Marker(other)->transform()->localScale().x, 1.0f) << other;
    }

    PlaceAll();
    ASSERT_TRUE(c->completed);
    EXPECT_TRUE(c->matchparts.empty());
    EXPECT_FALSE(c->hintButton->gameObject()->activeSelf());
    EXPECT_FALSE(c->infoPanel->activeSelf());
    ASSERT_TRUE(c->dialogWindow->gameObject()->activeSelf());
    EXPECT_EQ(GameManager::DialogManager->id, "airship_field_outro");

    // Presses are ignored now, whether they come from the touch events or not.
    EXPECT_FALSE(c->listening());
    game_->Tap(Screen(Sky()));
    game_->StepFrames(2);
    engine::Finger press;
    press.screenPosition = Screen(Sky());
    c->OnFingerDown(press);
    EXPECT_FALSE(BubbleShown());
}

TEST_F(AirshipTest, WithOnePartLeftEveryHintGoesToItAndTheAreaWaitsForTheRefill) {
    PassDialog();
    Cutscene04Controller* c = Airship();
    for (const char* name : kParts) {
        if (std::string(name) != "porthole") {
            Drag(Part(name), Outline(name)->transform()->position());
        }
    }
    game_->StepSeconds(1.2);
    ASSERT_EQ(c->matchparts.size(), 1u);
    const engine::Vec3 last = Part("porthole")->transform()->position();
    // Repeated so that a hint choosing among parts already placed would show up in one of the
    // rounds.
    for (int i = 0; i < 5; ++i) {
        game_->Tap(HintButtonPoint());
        game_->StepSeconds(1.1);
        ASSERT_TRUE(c->hit->activeSelf()) << i;
        EXPECT_NEAR(c->hit->transform()->position().x, last.x, 1.0f) << i;
        EXPECT_NEAR(c->hit->transform()->position().y, last.y, 1.0f) << i;
    }

    // A second press while the button refills neither restarts the hint nor shows the bubble.
    game_->Tap(HintButtonPoint());
    game_->StepSeconds(0.25);
    EXPECT_FALSE(c->hintButton->interactable());
    // The fill grows as the button recovers, so a restarted hint would drop it below this value.
    const float fill = c->hintImage->fillAmount();
    game_->Tap(HintButtonPoint());
    game_->StepFrames(2);
    EXPECT_GE(c->hintImage->fillAmount(), fill);
    EXPECT_FALSE(BubbleShown());
    // Grabbing the part puts the hint's mark away.
    game_->StepSeconds(1.0);
    ASSERT_TRUE(c->hit->activeSelf());
    Drag(Part("porthole"), Outline("porthole")->transform()->position());
    EXPECT_FALSE(c->hit->activeSelf());
}

TEST_F(AirshipTest, TheFinishWaitsForTheAnimationsEndAndOnlyTheFirstReportsTheEvent) {
    int completions = 0;
    // Declared after the counter it captures by reference, so it is destroyed before it. It spans
    // both runs, taking the count from 0 to 1 to 2.
    engine::Subscription sub = GameManager::EventManager->OnCutsceneComplete.Subscribe(
        [&](const std::string& id) { completions += id == "airship_field" ? 1 : 0; });
    for (int run = 0; run < 2; ++run) {
        // Cleared for each run so that the later check sees only what this run did to the flag.
        GameManager::DisableBackButton = false;
        PassDialog();
        PlaceAll();
        Cutscene04Controller* c = Airship();
        auto* animator = c->gameObject()->GetComponent<engine::Animator>();
        EXPECT_FALSE(animator->enabled());
        // Taken before the closing dialog ends, as the event is logged by the time the animation
        // starts.
        const int before = Reported();
        for (int i = 0; i < 4 && !animator->enabled(); ++i) {
            GameManager::DialogManager->NextDialog();
            game_->StepFrames(2);
        }
        ASSERT_TRUE(animator->enabled()) << "the closing dialog starts the final animation";
        // The watched mark is already set when the animation starts, well before the completion
        // event.
        EXPECT_TRUE(GameManager::PlayerManager->IsCutsceneWatched("airship_field"));
        EXPECT_TRUE(GameManager::OpenChangingWindowOnLastSector);
        // Both sides must agree: on the first run the count rises, say 0 to 1, giving true and
        // true; on the second it stays at 1, giving false and false.
        EXPECT_EQ(Reported() > before, run == 0) << "run " << run;
        // Until its end event the scene stays, the Back key works and nothing is raised.
        game_->StepSeconds(2.0);
        EXPECT_EQ(ActiveScene(), Config::CUTSCENE_SCENE_ID);
        EXPECT_EQ(completions, run);
        EXPECT_FALSE(GameManager::DisableBackButton);
        ASSERT_TRUE(PlayToMap(*game_));
        EXPECT_EQ(completions, run + 1);
        if (run == 0) {
            // Only the first run relaunches, within the same game, so the second meets a location
            // already watched.
            Launch();
        }
    }
}

}  // namespace
}  // namespace game::storytest
