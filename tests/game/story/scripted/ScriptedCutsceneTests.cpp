#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/core/GameObject.h"
#include "engine/input/Selector.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/localization/LanguageManager.h"
#include "game/save/SaveFile.h"
#include "game/story/dialog/DialogManager.h"
#include "game/story/scripted/Cutscene03Controller.h"
#include "game/story/scripted/MiniDialog.h"
#include "game/story/scripted/ScriptedCutscene.h"
#include "tests/game/story/StoryHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace game::storytest {
namespace {

using Cutscene::AbstractCusceneController;
using Cutscene::Cutscene03Controller;
using Cutscene::MiniDialog;
using Cutscene::ScriptedCutscene;

void ExpectNear(engine::Vec3 a, engine::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(ScriptedFrameTest, CamerasShowThePictureAcrossOrAFixedHeightOnTablets) {
    struct Case {
        int w, h;
        float size;
    };
    for (const Case& c : {Case{1920, 1080, 1080.0f * 2220.0f / 3840.0f}, Case{2048, 1536, 720.0f},
                          Case{1280, 720, 720.0f * 2220.0f / 2560.0f}}) {
        EXPECT_FLOAT_EQ(AbstractCusceneController::CameraSize(c.w, c.h), c.size)
            << c.w << "x" << c.h;
    }
}

TEST(ScriptedFrameTest, CometAndItemCurvesUseTheirControlPoints) {
    const engine::BezierPath hint =
        AbstractCusceneController::HintCurve({900, -500, 3}, {-200, 100, 0});
    ASSERT_EQ(hint.points().size(), 4u);
    ExpectNear(hint.points()[1], {50, 350, 3});
    ExpectNear(hint.points()[2], {650, -750, 3});
    ExpectNear(hint.points()[3], {-200, 100, 0});

    // From the right half to a slot at the bottom: the controls sit near the
    // origin, so the item passes the middle of the screen.
    const engine::BezierPath flight =
        AbstractCusceneController::FlightCurve({800, 100, 5}, {0, -560, 0});
    ExpectNear(flight.points()[1], {-40, 2, 5});
    ExpectNear(flight.points()[2], {-440, -398, 5});
    ExpectNear(flight.points()[3], {0, -560, 5});
    float minX = 1e9f;
    for (int i = 0; i <= 20; ++i) {
        minX = std::min(minX, flight.PointAtDistance(static_cast<float>(i) / 20.0f).x);
    }
    EXPECT_LT(minX, 100.0f);
}

// The cellar played through the real start-up from a save that unlocked it.
class CellarTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = BootStory(data_.path(), "story_herb_cellar.json");
        ASSERT_TRUE(game_);
        launch_ = std::make_unique<StoryLaunch>("herb_cellar");
        ASSERT_TRUE(Until(
            *game_, [] { return Cellar() != nullptr; }, 4000, "the cellar"));
        game_->StepSeconds(0.3);
    }
    void TearDown() override {
        game_.reset();
        ResetStatics();
    }

    static Cutscene03Controller* Cellar() {
        return engine::GameObject::FindObjectOfType<Cutscene03Controller>();
    }
    static engine::Vec2 ScreenOf(engine::GameObject* go) {
        return engine::Camera::main()->WorldToScreenPoint(go->transform()->position().xy());
    }
    // Through the opening dialog's lines as its button does.
    void PassDialog() {
        for (int i = 0; i < 4 && Cellar()->step() == 0; ++i) {
            GameManager::DialogManager->NextDialog();
            game_->StepFrames(2);
        }
        ASSERT_EQ(Cellar()->step(), 1);
        game_->StepSeconds(1.1);
    }
    void Tap(engine::GameObject* go) {
        game_->Tap(ScreenOf(go));
        game_->StepFrames(2);
    }
    // The held item dropped on a target by placing the copy there.
    void DropCopyOn(engine::GameObject* target) {
        // The press first: the slot's arms put the copy on the slot icon.
        game_->TouchDown({5, 5});
        game_->StepFrames(1);
        engine::GameObject* copy = Cellar()->moveElemnt.Get();
        copy->SetActive(true);
        copy->transform()->SetPosition(target->transform()->position());
        game_->StepFrames(2);
        game_->TouchUp({5, 5});
        game_->StepFrames(2);
    }
    MiniDialog* Bubble() { return Cellar()->miniDialog.Get(); }
    std::string Lockit(const std::string& id) {
        return GameManager::LanguageManager->GetLockit(id);
    }
    int Reported() {
        std::ifstream in(data_.path() / "analytics.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            n += line.find("story_herb_cellar_done") != std::string::npos ? 1 : 0;
        }
        return n;
    }

    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestGame> game_;
    std::unique_ptr<StoryLaunch> launch_;
};

TEST_F(CellarTest, EachSlotArmRunsOnTheNextPressAndTheHintButtonRefillsBeforeTheCometLands) {
    PassDialog();
    Cutscene03Controller* c = Cellar();
    const size_t armed = c->armedFingerDowns();
    c->SetHudButton(true, nullptr);
    c->SetHudButton(true, nullptr);
    EXPECT_EQ(c->armedFingerDowns(), armed + 2);
    game_->TouchDown({5, 5});
    game_->StepFrames(1);
    // Each arm ran once for the one press and disarmed itself.
    EXPECT_EQ(c->armedFingerDowns(), 0u);
    game_->TouchUp({5, 5});
    game_->StepFrames(2);

    c->UsesHint();
    engine::Button* hint = c->hintButton.Get();
    EXPECT_FALSE(hint->interactable());
    game_->StepSeconds(0.55);
    EXPECT_TRUE(hint->interactable());
    EXPECT_FALSE(c->hit->activeSelf()) << "the comet is still on its way";
    game_->StepSeconds(0.6);
    EXPECT_TRUE(c->hit->activeSelf());
    const engine::Vec3 at = c->hit->transform()->position();
    EXPECT_NEAR(at.x, c->torch->transform()->position().x, 1.0f);
}

// During a dialog the hint button is away, and a press reaching the hint all
// the same changes nothing: no comet left standing, no silenced bubble.
TEST_F(CellarTest, AHintPressDuringTheOpeningDialogChangesNothing) {
    Cutscene03Controller* c = Cellar();
    ASSERT_EQ(c->step(), 0);
    EXPECT_FALSE(c->hintButton->gameObject()->activeInHierarchy());
    c->UsesHint();
    game_->StepSeconds(1.5);
    EXPECT_FALSE(c->comet->activeSelf());
    EXPECT_FALSE(c->hit->activeSelf());
    EXPECT_FALSE(Bubble()->isHintClicet);
    EXPECT_TRUE(c->hintButton->interactable());

    PassDialog();
    EXPECT_TRUE(c->hintButton->gameObject()->activeInHierarchy());
    // A wrong tap still gets its answer.
    Tap(c->cutSceneElemnt->transform()->Find("jar")->gameObject());
    ASSERT_TRUE(Bubble()->gameObject()->activeSelf());
    EXPECT_EQ(Bubble()->dialogText->text(), Lockit("herb_cellar_hint_torch"));
}

TEST_F(CellarTest, WrongMovesShowTheStepsLineAndTheHintGoesToTheBoxesLock) {
    PassDialog();
    Cutscene03Controller* c = Cellar();
    engine::GameObject* jar = c->cutSceneElemnt->transform()->Find("jar")->gameObject();
    DropCopyOn(c->torch.Get());
    game_->StepSeconds(0.5);
    ASSERT_EQ(c->step(), 2);
    Tap(c->book.Get());
    game_->StepSeconds(0.5);
    ASSERT_EQ(c->step(), 3);

    // A tap on the jar while the key waits: line 2 of the bubble dialog.
    Tap(jar);
    ASSERT_TRUE(Bubble()->gameObject()->activeSelf());
    EXPECT_EQ(Bubble()->dialogText->text(), Lockit("herb_cellar_hint_key"));
    // A lift within half a second keeps it; a later one closes it.
    Tap(jar);
    EXPECT_TRUE(Bubble()->gameObject()->activeSelf());
    game_->StepSeconds(0.6);
    game_->Tap({5, 5});
    game_->StepFrames(2);
    EXPECT_FALSE(Bubble()->gameObject()->activeSelf());

    Tap(c->key.Get());
    game_->StepSeconds(1.2);
    ASSERT_EQ(c->step(), 4);
    // A hint now flies to the box's lock, and the bubble stays away meanwhile.
    c->UsesHint();
    EXPECT_TRUE(Bubble()->isHintClicet);
    game_->StepSeconds(1.1);
    EXPECT_FALSE(Bubble()->isHintClicet);
    const engine::Vec3 lock = c->currentElents.hint->position();
    EXPECT_NEAR(c->hit->transform()->position().x, lock.x, 1.0f);
    EXPECT_NEAR(c->hit->transform()->position().y, lock.y, 1.0f);
}

TEST_F(CellarTest, BubbleTogglesHidesUnderTheCometAndKeepsItsTextForEmptyDialogs) {
    PassDialog();
    MiniDialog* b = Bubble();
    int ends = 0;
    auto end = [&] {
        ++ends;
        b->gameObject()->SetActive(false);
    };
    b->SetDialog(GameManager::MapId, "herb_cellar_bubble", end);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    // A second request closes it with the first callback and shows nothing.
    int other = 0;
    b->SetDialog(GameManager::MapId, "herb_cellar_bubble", [&] { ++other; });
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    b->SetDialog(GameManager::MapId, "herb_cellar_bubble", end);
    EXPECT_TRUE(b->gameObject()->activeSelf());

    // Under a comet it hides, but its lift still ends it.
    b->OnHintClick(true);
    game_->StepFrames(1);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    b->SetDialog(GameManager::MapId, "herb_cellar_bubble", [&] { ++other; });
    game_->Tap({5, 5});
    game_->StepFrames(2);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(other, 0);
    b->OnHintClick(false);

    // No lines: shown with the text it had.
    const std::string before = b->dialogText->text();
    b->SetDialog(GameManager::MapId, "no_such_dialog", end);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_EQ(b->dialogText->text(), before);
    // The line form with a line the dialog lacks leaves it hidden.
    b->gameObject()->SetActive(false);
    b->SetDialog(GameManager::MapId, "herb_cellar_bubble", 40, end);
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(CellarTest, BothFinishesMarkReportOnceAndLeaveAsTheyShould) {
    PassDialog();
    struct Case {
        bool full;
        bool watchedBefore;
        bool reports;
        int completions;
        bool backBlocked;
    };
    int completions = 0;
    engine::Subscription sub = GameManager::EventManager->OnCutsceneComplete.Subscribe(
        [&](const std::string& id) { completions += id == "herb_cellar" ? 1 : 0; });
    for (const Case& k : {Case{false, false, true, 0, false}, Case{true, true, false, 1, true}}) {
        completions = 0;
        const int before = Reported();
        GameManager::DisableBackButton = false;
        EXPECT_EQ(GameManager::PlayerManager->IsCutsceneWatched("herb_cellar"), k.watchedBefore);
        if (k.full) {
            ScriptedCutscene::Finish();
        } else {
            ScriptedCutscene::ShortFinish();
        }
        EXPECT_TRUE(GameManager::PlayerManager->IsCutsceneWatched("herb_cellar"));
        EXPECT_TRUE(GameManager::OpenChangingWindowOnLastSector);
        EXPECT_EQ(Reported() > before, k.reports) << "reported on the first completion only";
        EXPECT_EQ(completions, k.completions);
        EXPECT_EQ(GameManager::DisableBackButton, k.backBlocked);
        const bool atlas =
            GameManager::AssetManager->GetSpriteFromAtlas("herb_cellar", "Key Whole") != nullptr;
        EXPECT_EQ(atlas, !k.full) << "the full finish drops the atlas";
        ASSERT_TRUE(PlayToMap(*game_));
        if (!k.full) {
            launch_ = std::make_unique<StoryLaunch>("herb_cellar");
            ASSERT_TRUE(Until(
                *game_, [] { return Cellar() != nullptr; }, 4000, "the cellar"));
            game_->StepSeconds(0.3);
        }
    }
}

TEST_F(CellarTest, ALocationWithoutItsDialogsGoesStraightOnInsteadOfHanging) {
    ScriptedCutscene::ShortFinish();
    ASSERT_TRUE(PlayToMap(*game_));
    auto* location = const_cast<Location*>(ScriptedCutscene::CurrentLocation());
    ASSERT_NE(location, nullptr);
    location->cutsceneLocation.dialogs = {};
    launch_ = std::make_unique<StoryLaunch>("herb_cellar");
    ASSERT_TRUE(Until(
        *game_, [] { return Cellar() != nullptr; }, 4000, "the cellar"));
    game_->StepSeconds(0.3);
    // No opening dialog to wait for: the puzzle is on at once.
    EXPECT_EQ(Cellar()->step(), 1);
    EXPECT_TRUE(Cellar()->cutSceneElemnt->activeSelf());
}

}  // namespace
}  // namespace game::storytest
