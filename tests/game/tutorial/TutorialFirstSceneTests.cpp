#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/FileUtil.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/hidden_object/SummaryWindow.h"
#include "game/hint/HintSwapper.h"
#include "game/localization/LanguageManager.h"
#include "game/loot/ClaimBookPopup.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/steps/TutorialStep1Controller.h"
#include "game/tutorial/steps/TutorialStep2Controller.h"
#include "game/tutorial/steps/TutorialStep3Controller.h"
#include "game/tutorial/steps/TutorialStep4Controller.h"
#include "game/tutorial/windows/CompleteTutorialWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/game/hidden_object/HoPlayHarness.h"
#include "tests/game/minigames/LeaveWheel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The guided tour's first steps as a new player plays them: from the map's
// question through the first scene, its special item and its summary, and
// back to the map.
namespace game {
namespace {

using namespace hoplay;

// A button of the scene's hint panel shows: a hint or one of its refills.
bool HintPanelShown() {
    engine::Transform* panel = Logic()->hintSwapper->transform()->parent();
    for (HintSwapper* s : panel->gameObject()->GetComponentsInChildren<HintSwapper>(true)) {
        for (const engine::Ref<engine::GameObject>& slot :
             {s->hintSlot, s->adSlot, s->premiumSlot}) {
            if (slot.Get() != nullptr && slot->activeInHierarchy()) {
                return true;
            }
        }
    }
    return false;
}

class TutorialFirstScene : public ::testing::Test {
public:
    void SetUp() override {
        ResetStatics();
        game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
        ASSERT_TRUE(RunToMap(*game));
        tutorial = GameManager::NewTutorialManager.Get();
        ASSERT_NE(tutorial, nullptr);
    }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    bool Tappable(const std::string& name) {
        return engine::ScriptRunner::FindTappable(name).size() == 1;
    }
    void TapNamed(const std::string& name) {
        std::vector<engine::GameObject*> found = engine::ScriptRunner::FindTappable(name);
        ASSERT_EQ(found.size(), 1u) << name << "; " << engine::ScriptRunner::DescribeScreen();
        engine::Canvas::ForceUpdateCanvases();
        auto* rt = engine::RectTransform::Of(found[0]->transform());
        engine::Canvas* canvas = found[0]->GetComponentInParent<engine::Canvas>();
        game->Tap(canvas->rootCanvas()->CanvasToScreen().Apply(rt->WorldCenter()));
    }
    // A tap on the screen's upper left, where no copy or button of the tour lies.
    void TapBeside() { game->Tap({120.0f, 900.0f}); }
    int Reported(const std::string& event, int step) const {
        int n = 0;
        std::ifstream in(data.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            n += j.is_object() && j.value("event", "") == event &&
                         j["params"].value("step", 0) == step
                     ? 1
                     : 0;
        }
        return n;
    }
    bool PopupShows(TutorialPopup* popup, const std::string& key) {
        LanguageManager* language = GameManager::LanguageManager.Get();
        return popup != nullptr && popup->gameObject()->activeInHierarchy() &&
               popup->descText->text() == language->GetLockit(key);
    }

    // "Yes" to the question, and the tour's first step over the map.
    void StartTour() {
        game->StepSeconds(2.6);
        TapNamed("YesButton");
        game->Step();
    }
    // From step 1 into the first scene, through its dialog, on the start screen.
    void IntoFirstScene() {
        game->StepSeconds(0.8);
        TapNamed("superPlayButton");
        ASSERT_TRUE(Until(
            *game,
            [this] {
                if (Tappable("DialogNextButton")) {
                    TapNamed("DialogNextButton");
                }
                HOUIController* ui = Ui();
                return ui != nullptr && ui->hoStartScreen &&
                       ui->hoStartScreen->gameObject()->activeInHierarchy() &&
                       !Tappable("DialogNextButton");
            },
            6000, "the first scene's start screen"));
        game->StepSeconds(1.0);
        ASSERT_TRUE(TapStartScreen(*game));
        game->StepSeconds(0.5);
    }
    TutorialStep2Controller* Step2() const { return tutorial->Step2.Get(); }
    // The hint copy, then the found item it showed.
    void HintAndFirstItem() {
        TapNamed("mainHintButton");
        game->StepSeconds(2.0);
        HoItem* item = TappableItem();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(TapItem(*game, item));
        // It shines, then flies into the panel: 1.2 s.
        game->StepSeconds(1.5);
    }
    // Every other item; it returns on the frame the last one is found.
    void FindTheRest() {
        for (int round = 0; round < 100; ++round) {
            if (HoItem* item = TappableItem()) {
                TapItem(*game, item);
            }
            if (Logic()->CurrentHoState() == HOSceneLogic::HOGameState::End) {
                return;
            }
            game->StepSeconds(0.6);
        }
        FAIL() << "the scene did not end";
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    NewTutorialManager* tutorial = nullptr;
};

TEST_F(TutorialFirstScene, StepsOneToFourTakeANewPlayerThroughTheFirstSceneAndBack) {
    // Yes: the start report at once, the copy of the play button half a second later.
    StartTour();
    EXPECT_EQ(Reported("tutorial_step", -1), 1);
    TutorialStep1Controller* step1 = tutorial->Step1.Get();
    ASSERT_NE(step1, nullptr);
    EXPECT_FALSE(step1->superPlayButton->gameObject()->activeSelf());
    EXPECT_FALSE(GameManager::TooltipController->IsVisible());
    game->StepSeconds(0.45);
    EXPECT_FALSE(step1->superPlayButton->gameObject()->activeSelf());
    game->StepSeconds(0.1);
    EXPECT_TRUE(Tappable("superPlayButton"));
    EXPECT_TRUE(PopupShows(step1->popup.Get(), "tutorial_step_1"));
    const int32_t energy = GameManager::PlayerManager->GetResource(Config::Resources::ENERGY);

    // The first scene, with the hint copy over its hint button.
    IntoFirstScene();
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::ENERGY), energy);
    ASSERT_NE(Step2(), nullptr);
    EXPECT_TRUE(PopupShows(Step2()->popup.Get(), "tutorial_step_3a"));
    EXPECT_FALSE(Ui()->IsPauseButtonShown());
    HintAndFirstItem();
    EXPECT_TRUE(PopupShows(Step2()->popup.Get(), "tutorial_step_3b"));
    TapBeside();
    game->StepSeconds(0.3);
    EXPECT_FALSE(Step2()->popup->gameObject()->activeSelf());
    // A second item brings no second popup.
    HoItem* second = TappableItem();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(TapItem(*game, second));
    game->StepSeconds(1.5);
    EXPECT_FALSE(Step2()->popup->gameObject()->activeSelf());
    EXPECT_TRUE(tutorial->InTutorialMode);

    // The end: its popup 2.5 s after the last item, and no special window yet;
    // the hint panel goes then as it does outside the tour.
    FindTheRest();
    game->StepSeconds(2.3);
    EXPECT_FALSE(Step2()->popup->gameObject()->activeSelf());
    EXPECT_TRUE(HintPanelShown());
    game->StepSeconds(0.4);
    EXPECT_TRUE(PopupShows(Step2()->popup.Get(), "tutorial_step_3c"));
    EXPECT_FALSE(SpecialWindow()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(HintPanelShown());
    TapBeside();
    game->StepSeconds(0.5);
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step2"));
    ASSERT_TRUE(SpecialWindow()->gameObject()->activeInHierarchy());
    ASSERT_NE(tutorial->Step3.Get(), nullptr);
    EXPECT_TRUE(tutorial->Step3->gameObject()->activeSelf());
    EXPECT_TRUE(PopupShows(tutorial->Step3->popup.Get(), "tutorial_step_3d"));

    // Step 3: the copy closes the window; the player finds the special item.
    game->StepSeconds(0.5);
    TapNamed("textContainerButton");
    game->StepSeconds(0.5);
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step3"));
    EXPECT_FALSE(SpecialWindow()->gameObject()->activeInHierarchy());
    HoItem* special = TappableItem();
    ASSERT_NE(special, nullptr);
    ASSERT_TRUE(TapItem(*game, special));

    // Step 4 once the summary has played: the result, then the way back.
    ASSERT_TRUE(Until(
        *game,
        [this] {
            if (Tappable("DialogNextButton")) {
                TapNamed("DialogNextButton");
            }
            return tutorial->Step4 && tutorial->Step4->gameObject()->activeSelf();
        },
        6000, "step 4 over the summary"));
    TutorialStep4Controller* step4 = tutorial->Step4.Get();
    EXPECT_TRUE(PopupShows(step4->popup.Get(), "tutorial_step_4a"));
    // The first play stays below the first star.
    EXPECT_EQ(GameManager::PlayerManager->GetAllStars(GameManager::MapId), 0);
    game->StepSeconds(0.8);
    EXPECT_EQ(step4->circleBlend->cutout(), TutorialStep4Controller::FirstHole);
    TapBeside();
    game->StepSeconds(0.8);
    EXPECT_EQ(step4->currentStep, 2);
    EXPECT_TRUE(PopupShows(step4->popup.Get(), "tutorial_step_4b"));
    // Beside the copy nothing happens in the second part.
    TapBeside();
    game->StepSeconds(0.6);
    EXPECT_FLOAT_EQ(step4->circleBlend2->fillColor.a,
                    NewTutorialManager::SecondShapeFillColorAlpha);
    EXPECT_FALSE(tutorial->IsTutorialCompleted("step4"));
    TapNamed("backToMapButton");
    ASSERT_TRUE(Until(
        *game, [] { return GameManager::MapController && GameManager::MapController->startedUp(); },
        6000, "the map again"));
    game->StepSeconds(3.0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(tutorial->IsTutorialCompleted("step" + std::to_string(i))) << i;
        EXPECT_EQ(Reported("tutorial_step", i), 1) << i;
    }
    // No question again: step 1 is done, and the tour goes on with step 5.
    EXPECT_FALSE(GameManager::WindowManager->HasWindows());
    EXPECT_FALSE(GameManager::PlayerManager->IsTutorialCompleted());
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::ENERGY), energy);
}

// A skip confirmed in the scene, before the end's popup or while it shows:
// the scene goes on by itself to its special item, with no step over it.
void SkipInTheScene(TutorialFirstScene& t, bool duringTheEnd);

TEST_F(TutorialFirstScene, ASkipBeforeTheEndLetsTheSceneEndByItself) {
    SkipInTheScene(*this, false);
}

TEST_F(TutorialFirstScene, ASkipWhileTheEndShowsRunsTheSceneOn) {
    SkipInTheScene(*this, true);
}

TEST_F(TutorialFirstScene, ARestartInTheMiddleStartsANewGameAndKeepsTheOldSaveAside) {
    StartTour();
    IntoFirstScene();
    HintAndFirstItem();
    TapBeside();
    FindTheRest();
    game->StepSeconds(2.8);
    TapBeside();
    game->StepSeconds(0.5);
    TapNamed("textContainerButton");
    game->StepSeconds(0.5);
    ASSERT_TRUE(tutorial->IsTutorialCompleted("step3"));
    GameManager::PlayerManager->SaveData();
    const std::filesystem::path save = data.path() / std::string(PlayerManager::SaveFileName);
    const engine::Bytes old = engine::FileUtil::ReadBytes(save).bytes;
    ASSERT_FALSE(old.empty());

    game.reset();
    ResetStatics();
    game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    ASSERT_TRUE(RunToMap(*game));
    tutorial = GameManager::NewTutorialManager.Get();
    EXPECT_FALSE(tutorial->IsTutorialCompleted("step1"));
    EXPECT_NE(GameManager::WindowManager->GetLastWindowName().find("SkipTutorialWindow"),
              std::string::npos);
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(data.path())) {
        if (e.path().filename().string().rfind(
                std::string(PlayerManager::SaveFileName) + ".restart-", 0) == 0) {
            ++aside;
            EXPECT_EQ(engine::FileUtil::ReadBytes(e.path()).bytes, old);
        }
    }
    EXPECT_EQ(aside, 1);
}

TEST_F(TutorialFirstScene, HostsOpenedAfterTheTutorialStartNoStep) {
    // Skipped on the map: the first scene plays as any other.
    game->StepSeconds(2.6);
    TapNamed("NoButton");
    game->Step();
    ASSERT_TRUE(StartPlay(*game, "lucys_trunk"));
    ASSERT_TRUE(Step2() != nullptr);
    EXPECT_FALSE(Step2()->gameObject()->activeSelf());
    EXPECT_TRUE(Ui()->IsPauseButtonShown());
    ASSERT_TRUE(FindAll(*game));
    game->StepSeconds(2.7);
    ASSERT_TRUE(SpecialWindow()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(tutorial->Step3 && tutorial->Step3->gameObject()->activeSelf());
    ASSERT_TRUE(FindSpecialObject(*game));
    ASSERT_TRUE(RunToResults(*game));
    // Not the tour's play: its score is not held below the first star.
    EXPECT_GE(Ui()->LastSummary()->scoreData.Score, 1000);
    // The first star brings a book, which the player claims; the summary goes on.
    bool claimed = false;
    ASSERT_TRUE(game->RunUntil(
        [&] {
            SummaryWindow* summary = Ui()->SummaryWindow();
            ClaimBookPopup* popup = summary != nullptr ? summary->claimBookPopup.Get() : nullptr;
            if (popup != nullptr && popup->IsShown() && !claimed) {
                popup->Claim();
                claimed = true;
            }
            // The claim opens the wheel of fortune; the player leaves it.
            wheeltest::LeaveWheel();
            return tutorial->Step4 != nullptr;
        },
        900, "the summary's steps registered"));
    game->StepSeconds(8.0);
    EXPECT_FALSE(tutorial->Step4->gameObject()->activeSelf());
}

void SkipInTheScene(TutorialFirstScene& t, bool duringTheEnd) {
    t.StartTour();
    t.IntoFirstScene();
    t.HintAndFirstItem();
    ASSERT_TRUE(t.PopupShows(t.Step2()->popup.Get(), "tutorial_step_3b"));
    if (duringTheEnd) {
        t.TapBeside();
        t.game->StepSeconds(0.3);
        t.FindTheRest();
        t.game->StepSeconds(2.8);
        ASSERT_TRUE(t.PopupShows(t.Step2()->popup.Get(), "tutorial_step_3c"));
    }
    t.TapNamed("TutorialSkipButton");
    t.game->Step();
    CompleteTutorialWindow* panel = Ui()->completeTutorialWindow.Get();
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    engine::Camera* camera = Logic()->HoCamera()->HOCamera();
    EXPECT_TRUE(camera->blur().enabled);
    t.TapNamed("YesButton");
    t.game->Step();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(camera->blur().enabled);
    EXPECT_TRUE(t.tutorial->IsAllCompleted());
    EXPECT_FALSE(t.Step2()->gameObject()->activeSelf());
    EXPECT_TRUE(Ui()->IsPauseButtonShown());
    if (!duringTheEnd) {
        t.FindTheRest();
    }
    ASSERT_TRUE(t.game->RunUntil([] { return SpecialWindow()->gameObject()->activeInHierarchy(); },
                                 300, "the special item's window"));
    EXPECT_FALSE(t.tutorial->Step3 && t.tutorial->Step3->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game
