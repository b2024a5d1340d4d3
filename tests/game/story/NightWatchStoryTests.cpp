#include "engine/anim/Animator.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageManager.h"
#include "game/save/PlayerManager.h"
#include "game/story/StateObject.h"
#include "game/story/TapObjectAction.h"
#include "tests/game/story/StoryHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace game::storytest {
namespace {

engine::GameObject* NightStoryObject(const std::string& path) {
    auto* creator = engine::GameObject::FindObjectOfType<Cutscene::CutsceneCreator>();
    engine::GameObject* root = creator != nullptr ? creator->instance() : nullptr;
    return root != nullptr ? root->FindChild(path) : nullptr;
}

bool Shows(const std::string& path) {
    engine::GameObject* go = NightStoryObject(path);
    return go != nullptr && go->activeInHierarchy();
}

std::string TextOf(const std::string& path) {
    engine::GameObject* go = NightStoryObject(path);
    return go != nullptr ? go->GetComponent<engine::Text>()->text() : std::string();
}

std::string NightEnglish(const std::string& id) {
    return GameManager::LanguageManager->GetLockit(id);
}

// A finger on a world point of the story.
void TapWorld(testsupport::TestGame& game, engine::Vec2 world) {
    game.Tap(engine::Camera::main()->WorldToScreenPoint(world));
}

// A finger on the middle of a lamp's post.
void TapLamp(testsupport::TestGame& game, int n) {
    engine::GameObject* lamp = NightStoryObject("Lamp" + std::to_string(n));
    ASSERT_NE(lamp, nullptr);
    TapWorld(game, lamp->transform()->position().xy() + engine::Vec2{0.0f, 280.0f});
}

// A finger on a UI object where the player sees it; it must be on top there.
void TapUi(testsupport::TestGame& game, const std::string& path) {
    engine::GameObject* go = NightStoryObject(path);
    ASSERT_NE(go, nullptr) << path;
    engine::Canvas::ForceUpdateCanvases();
    auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
    engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>()->rootCanvas();
    const engine::Rect r = rt->WorldRect();
    const engine::Vec2 centre = canvas->CanvasToScreen().Apply(r.center());
    engine::GameObject* top = engine::EventSystem::RaycastTop(centre);
    ASSERT_TRUE(top == go || (top != nullptr && top->transform()->IsChildOf(go->transform())))
        << path << " is covered";
    game.Tap(centre);
}

bool LampsListen() {
    engine::GameObject* tap = NightStoryObject("Story/Lamps/LightLamp1/TapLamp1");
    auto* action = tap != nullptr ? tap->GetComponent<Cutscene::TapObjectAction>() : nullptr;
    return action != nullptr && action->IsListening();
}

int LampState(int n) {
    return NightStoryObject("Lamp" + std::to_string(n))
        ->GetComponent<Cutscene::StateObject>()
        ->CurrentState();
}

class NightWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = BootStory(data_.path(), "story_night_watch.json");
        ASSERT_NE(game_, nullptr);
    }
    void TearDown() override {
        game_.reset();
        ResetStatics();
        Cutscene::FallbackAction::Enabled = true;
    }

    // A wrong tap starts the nudge; a tap on Tom (the excluded zone) stops it at
    // the end of its run.
    void NudgeAndCalm() {
        const int wrong = Starts("wrong_tap");
        TapWorld(*game_, {200.0f, 420.0f});
        EXPECT_EQ(Starts("wrong_tap"), wrong + 3) << "each lamp's tap heard it";
        EXPECT_TRUE(Shows("Nudges/Nudge"));
        ASSERT_TRUE(Until(
            *game_, [] { return Shows("Canvas/NudgePanel"); }, 120, "the nudge's panel"));
        EXPECT_EQ(TextOf("Canvas/NudgePanel/Text"), NightEnglish("night_watch_nudge"));
        TapWorld(*game_,
                 NightStoryObject("Tom")->transform()->position().xy() + engine::Vec2{0.0f, 200.0f});
        EXPECT_EQ(Starts("wrong_tap"), wrong + 3);
        ASSERT_TRUE(Until(
            *game_, [] { return !Shows("Nudges/Nudge"); }, 180, "the nudge's end"));
        EXPECT_FALSE(Shows("Canvas/NudgePanel"));
    }

    void LightTheLamps() {
        const int chimes = Starts("lamp_light");
        TapLamp(*game_, 1);
        EXPECT_TRUE(Shows("Lamp1/Lit"));
        EXPECT_EQ(Starts("lamp_light"), chimes + 1);
        // A lit lamp takes no more taps: neither a second change nor a nudge.
        game_->StepFrames(2);
        const int wrong = Starts("wrong_tap");
        TapLamp(*game_, 1);
        EXPECT_EQ(LampState(1), 1);
        EXPECT_EQ(Starts("wrong_tap"), wrong);
        EXPECT_FALSE(Shows("Nudges/Nudge"));
        TapLamp(*game_, 3);
        EXPECT_TRUE(Cutscene::FallbackAction::Enabled);
        TapLamp(*game_, 2);
        EXPECT_TRUE(Shows("Lamp2/Lit"));
        EXPECT_TRUE(Shows("Lamp3/Lit"));
        // The last change switched the nudges off.
        EXPECT_FALSE(Cutscene::FallbackAction::Enabled);
        ASSERT_TRUE(Until(
            *game_, [] { return Shows("Canvas/LinePanel"); }, 60, "the closing line"));
        EXPECT_EQ(TextOf("Canvas/LinePanel/Text"), NightEnglish("night_watch_end"));
    }

    // The watchman's round after the lamps: to the corner, the lamps' taps off,
    // a close look through a second camera, the bell shown and swung by its
    // clip, then the bell rung by the player and a last tap.
    void WalkTheRound() {
        engine::GameObject* tom = NightStoryObject("Tom");
        const engine::Vec3 corner = NightStoryObject("Corner")->transform()->position();
        auto* closeUp = NightStoryObject("CloseUp")->GetComponent<engine::Camera>();
        EXPECT_FALSE(closeUp->enabled());
        ASSERT_TRUE(Until(
            *game_, [&] { return closeUp->enabled(); }, 300, "the close look"));
        EXPECT_NEAR(tom->transform()->position().x, corner.x, 0.01f);
        for (int n = 1; n <= 3; ++n) {
            EXPECT_FALSE(NightStoryObject("Lamp" + std::to_string(n))
                             ->GetComponent<engine::Collider2D>()
                             ->enabled())
                << n;
        }
        ASSERT_TRUE(Until(
            *game_, [&] { return !closeUp->enabled(); }, 180, "the close look's end"));
        engine::GameObject* bell = NightStoryObject("Tom/Bell");
        EXPECT_TRUE(bell->GetComponent<engine::SpriteRenderer>()->enabled());
        EXPECT_TRUE(bell->GetComponent<engine::Animator>()->enabled()) << "the bell swings";
        ASSERT_TRUE(Until(
            *game_, [] { return Shows("Canvas/RingButton"); }, 180, "the bell's button"));
        EXPECT_FALSE(bell->GetComponent<engine::Animator>()->enabled()) << "the clip's end";
        EXPECT_EQ(TextOf("Canvas/LinePanel/Text"), NightEnglish("night_watch_ring"));
        // Nothing but the button rings it.
        game_->Tap({640.0f, 600.0f});
        game_->StepFrames(30);
        EXPECT_TRUE(Shows("Canvas/RingButton"));
        TapUi(*game_, "Canvas/RingButton");
        EXPECT_FALSE(Shows("Canvas/RingButton"));
        EXPECT_EQ(TextOf("Canvas/LinePanel/Text"), NightEnglish("night_watch_all_is_well"));
        game_->StepFrames(2);
        game_->Tap({640.0f, 600.0f});
    }

    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestGame> game_;
};

// The first run: the tip waits for a tap, the three lines for three presses,
// a wrong tap nudges, the lamps light one by one, and the map comes back with
// the story watched.
TEST_F(NightWatchTest, TheFirstRunWaitsForThePlayerAtEveryStep) {
    std::unique_ptr<StoryLaunch> launch;
    ASSERT_TRUE(LaunchStory(*game_, "night_watch", launch));
    ASSERT_TRUE(Until(
        *game_, [] { return Shows("Canvas/TipPanel"); }, 240, "the tip"));
    EXPECT_EQ(TextOf("Canvas/TipPanel/Text"), NightEnglish("night_watch_tip"));
    game_->StepSeconds(2.0);
    EXPECT_TRUE(Shows("Canvas/TipPanel"));
    game_->Tap({640.0f, 700.0f});
    EXPECT_FALSE(Shows("Canvas/TipPanel"));
    ASSERT_TRUE(Shows("Canvas/DialogPanel"));

    // What listens to taps in the story's scene besides its tap steps.
    const size_t tapListeners = engine::Gestures::Get().fingerTap.Count();
    for (int line = 1; line <= 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(TextOf("Canvas/DialogPanel/Box/Line"),
                  NightEnglish("night_watch_talk_" + std::to_string(line)));
        EXPECT_EQ(TextOf("Canvas/DialogPanel/LeftName/Name"), "Tom");
        EXPECT_EQ(TextOf("Canvas/DialogPanel/RightName/Name"), "Ada");
        EXPECT_TRUE(Shows("Canvas/DialogPanel/LeftPortrait"));
        EXPECT_TRUE(Shows("Canvas/DialogPanel/RightPortrait"));
        TapUi(*game_, "Canvas/DialogPanel/Box/ConfirmButton");
    }
    EXPECT_FALSE(Shows("Canvas/DialogPanel"));
    ASSERT_TRUE(Until(
        *game_, [] { return LampsListen(); }, 10, "the lamps' taps"));
    EXPECT_EQ(engine::Gestures::Get().fingerTap.Count(), tapListeners + 3);

    NudgeAndCalm();
    LightTheLamps();
    // The lamps' step went when it was done, and its taps with it.
    EXPECT_EQ(engine::Gestures::Get().fingerTap.Count(), tapListeners);
    WalkTheRound();
    ASSERT_TRUE(PlayToMap(*game_));
    EXPECT_TRUE(GameManager::PlayerManager->IsCutsceneWatched("night_watch"));
}

// A replay skips the dialog, and although the first run's last lamp left the
// nudges off, the replay's start switches them on again.
TEST_F(NightWatchTest, AReplaySkipsTheDialogAndNudgesAgain) {
    std::unique_ptr<StoryLaunch> launch;
    ASSERT_TRUE(LaunchStory(*game_, "night_watch", launch));
    ASSERT_TRUE(Until(
        *game_, [] { return Shows("Canvas/TipPanel"); }, 240, "the tip"));
    game_->Tap({640.0f, 700.0f});
    for (int line = 1; line <= 3; ++line) {
        TapUi(*game_, "Canvas/DialogPanel/Box/ConfirmButton");
    }
    ASSERT_TRUE(Until(
        *game_, [] { return LampsListen(); }, 10, "the lamps' taps"));
    LightTheLamps();
    WalkTheRound();
    ASSERT_TRUE(PlayToMap(*game_));
    ASSERT_FALSE(Cutscene::FallbackAction::Enabled);

    ASSERT_TRUE(LaunchStory(*game_, "night_watch", launch));
    ASSERT_TRUE(Until(
        *game_, [] { return Shows("Canvas/TipPanel"); }, 240, "the tip"));
    EXPECT_TRUE(Cutscene::FallbackAction::Enabled);
    game_->Tap({640.0f, 700.0f});
    bool dialogSeen = false;
    ASSERT_TRUE(Until(
        *game_,
        [&] {
            dialogSeen = dialogSeen || Shows("Canvas/DialogPanel");
            return LampsListen();
        },
        10, "the lamps' taps"));
    EXPECT_FALSE(dialogSeen);
    NudgeAndCalm();
    LightTheLamps();
    WalkTheRound();
    ASSERT_TRUE(PlayToMap(*game_));
}

}  // namespace
}  // namespace game::storytest
