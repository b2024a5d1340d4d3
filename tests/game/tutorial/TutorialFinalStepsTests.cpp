#include "engine/core/GameObject.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/TimeManager.h"
#include "game/localization/LanguageManager.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/rewards/daily/DailyRewardManager.h"
#include "game/rewards/events/GameEventIcon.h"
#include "game/rewards/events/GameEventManager.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "game/shop/ui/AdEnergyWindow.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/steps/TutorialStep22Controller.h"
#include "game/tutorial/steps/TutorialStep23Controller.h"
#include "game/tutorial/steps/TutorialStep24Controller.h"
#include "game/tutorial/steps/TutorialStep25Controller.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowType.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/hidden_object/HoPlayHarness.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

// The tour's last steps, from the new location the last upgrade opened to the
// end of the tutorial and the live features it held back.
namespace game {
namespace {

using namespace hoplay;
using M = NewTutorialManager;

// The location list of the new location's sector; the sample's own location
// of this stretch is added with its sector's tour.
constexpr const char* kFinalSector = "sector_46";
constexpr const char* kLocation = "greenhouse";

class TutorialFinalSteps : public ::testing::Test {
protected:
    // In the sample's summer event, which runs from June.
    static constexpr int64_t kSummerMs = 1782864000000LL;  // 2026-07-01 00:00 UTC

    void SetUp() override { Start(); }
    // The app started on the test's data folder (again, after a restart).
    void Start() {
        ResetStatics();
        testsupport::TestGame::Options o;
        o.boot = true;
        o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
        o.dataDir = data.path();
        o.startUnixMs = kSummerMs;
        game = std::make_unique<testsupport::TestGame>(o);
        ASSERT_TRUE(RunToMap(*game));
        ASSERT_NE(GameManager::NewTutorialManager.Get(), nullptr);
        ASSERT_TRUE(GameManager::GameEventManager->IsAnyGameEventActive());
    }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    // The tour done up to `last`, and the map started again, as after the
    // last upgrade's collection.
    void DoneUpTo(int last) {
        NewTutorialManager* t = GameManager::NewTutorialManager.Get();
        for (int i = 1; i <= last; ++i) {
            t->AddCompletedStep("step" + std::to_string(i));
            if (i == 15) {
                t->AddCompletedStep(std::string(M::Step15AndHalfId));
            }
        }
        game->LoadScene(Config::MAP_SCENE_ID);
        ASSERT_TRUE(RunToMap(*game));
        tutorial = GameManager::NewTutorialManager.Get();
    }
    static UIController* Ui() { return GameManager::UIController.Get(); }
    static BaseWindow* Window(WindowType type) { return Ui()->windowsCreator->Get(type); }
    static std::vector<WindowType> Stack() {
        std::vector<WindowType> out;
        for (IWindow* w : GameManager::WindowManager->Windows()) {
            for (int t = 0; t <= static_cast<int>(WindowType::DailyWindow); ++t) {
                if (Window(static_cast<WindowType>(t)) == w) {
                    out.push_back(static_cast<WindowType>(t));
                }
            }
        }
        return out;
    }
    static bool Says(const TutorialPopup* popup, const std::string& key) {
        return popup != nullptr && popup->gameObject()->activeInHierarchy() &&
               popup->descText->text() == GameManager::LanguageManager->GetLockit(key);
    }
    void TapNamed(const std::string& name) {
        std::vector<engine::GameObject*> found = engine::ScriptRunner::FindTappable(name);
        ASSERT_EQ(found.size(), 1u) << name << "; " << engine::ScriptRunner::DescribeScreen();
        game->Tap(CentreOf(found[0]->transform()));
        game->Step();
    }
    void TapBeside() {
        game->Tap({40.0f, 540.0f});
        game->Step();
    }
    // The services that logged `event` in analytics.jsonl, once per line.
    std::vector<std::string> LoggedBy(const std::string& event) const {
        std::vector<std::string> out;
        std::ifstream in(data.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == event) {
                out.push_back(j.value("service", ""));
            }
        }
        return out;
    }
    // Lines of analytics.jsonl naming `text`.
    int Logged(const std::string& text) const {
        int n = 0;
        std::ifstream in(data.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    static int32_t ReducedEnergyTime() {
        return GameManager::ContentManager->GetAdditionalFeature(GameManager::MapId)
            ->gameParameters.reducedEnergyTime;
    }
    // Step 24 done in this run's reduced-energy window, then the list shown:
    // the way step 25 meets it.
    void UpToStep25() {
        DoneUpTo(24);
        Ui()->ShowAdEnergyWindow({}, {});
        game->StepSeconds(0.3);
        ASSERT_TRUE(tutorial->Step24);
        GameManager::WindowManager->RemoveWindow();
        game->StepSeconds(0.3);
        ASSERT_TRUE(GameManager::WindowManager->Windows().empty());
    }
    static void EndAllEvents() {
        std::vector<std::string> ids = GameManager::GameEventManager->ActiveGameEventIds();
        for (const std::string& id : ids) {
            GameManager::TimeManager->RemoveTimeEvent(id, true);
        }
        ASSERT_FALSE(GameManager::GameEventManager->IsAnyGameEventActive());
    }
    static bool EventIconShown() {
        GameEventIcon* icon = Ui()->gameEventIcon.Get();
        return icon != nullptr && icon->gameObject()->activeInHierarchy();
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    NewTutorialManager* tutorial = nullptr;
};

TEST_F(TutorialFinalSteps, TheNewLocationTheListsVideoButtonAndTheFreeBonusLeadToTheEnd) {
    DoneUpTo(21);
    ASSERT_TRUE(tutorial->Step21);
    Ui()->ShowNewLocationInfoWindow(kFinalSector, kLocation);
    game->StepSeconds(0.1);
    TutorialStep22Controller* step22 = tutorial->Step22.Get();
    ASSERT_NE(step22, nullptr);
    ASSERT_TRUE(step22->gameObject()->activeSelf());
    EXPECT_TRUE(tutorial->InTutorialMode);
    EXPECT_EQ(step22->circleBlend->cutout(), engine::Vec2(1.0f, 1.0f));
    game->StepSeconds(1.2);
    EXPECT_TRUE(Says(step22->popup.Get(), "tutorial_step_21"));
    EXPECT_FALSE(step22->popup->nextImage->gameObject()->activeSelf());
    // The popup's second show fades its background in.
    EXPECT_NEAR(step22->popup->backgroundImage->color().a, TutorialPopup::BackgroundAlpha, 1e-3);
    EXPECT_EQ(step22->circleBlend->cutout(), TutorialStep22Controller::Hole);
    EXPECT_FLOAT_EQ(step22->circleBlend->fillColor.a, M::FirstShapeFillColorAlpha);
    TapBeside();
    game->StepSeconds(0.6);
    EXPECT_TRUE(step22->darkerBlend);
    EXPECT_FLOAT_EQ(step22->circleBlend->fillColor.a, M::SecondShapeFillColorAlpha);

    GameManager::SectorId = "sector_3";
    TapNamed("gotoChangingWindowButton");
    game->StepSeconds(0.3);
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step22"));
    EXPECT_EQ(GameManager::SectorId, kFinalSector);
    EXPECT_EQ(GameManager::PlayerManager->GetSectorData(GameManager::MapId, kFinalSector)
                  ->lastPlayedLocationId,
              kLocation);
    ASSERT_EQ(Stack(), (std::vector<WindowType>{WindowType::ChangingWindow}));

    // Step 23: the copy finishes the step even while Back is held back, and
    // then opens nothing.
    TutorialStep23Controller* step23 = tutorial->Step23.Get();
    ASSERT_NE(step23, nullptr);
    ASSERT_TRUE(step23->gameObject()->activeSelf());
    game->StepSeconds(1.2);
    EXPECT_TRUE(Says(step23->popup.Get(), "tutorial_step_22a"));
    EXPECT_EQ(step23->circleBlend->cutout(), engine::Vec2(0.01f, 0.01f));
    EXPECT_FLOAT_EQ(step23->circleBlend->fillColor.a, M::FirstShapeFillColorAlpha);
    GameManager::DisableBackButton = true;
    TapNamed("realRewardVideoButton");
    game->StepSeconds(0.3);
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step23"));
    EXPECT_FALSE(step23->gameObject()->activeSelf());
    EXPECT_EQ(Stack(), (std::vector<WindowType>{WindowType::ChangingWindow}));
    EXPECT_FALSE(tutorial->IsTutorialCompleted("step24"));

    // The list's own button then opens the reduced-energy window and step 24.
    GameManager::DisableBackButton = false;
    auto* list = dynamic_cast<ChangingWindow*>(Window(WindowType::ChangingWindow));
    ASSERT_TRUE(list->rewardVideoButton->activeInHierarchy());
    game->Tap(CentreOf(list->rewardVideoButton->transform()));
    game->StepSeconds(0.6);
    ASSERT_EQ(Stack(),
              (std::vector<WindowType>{WindowType::ChangingWindow, WindowType::AdEnergyWindow}));
    TutorialStep24Controller* step24 = tutorial->Step24.Get();
    ASSERT_NE(step24, nullptr);
    ASSERT_TRUE(step24->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(step24->circleBlend->fillColor.a, M::SecondShapeFillColorAlpha);
    EXPECT_TRUE(Says(step24->popup.Get(), "tutorial_step_22b"));
    EXPECT_EQ(step24->circleBlend->cutout(), TutorialStep24Controller::Hole);

    // A tap anywhere on the overlay grants what the copy grants, without an ad.
    int granted = 0;
    GameManager::EventManager->Add(EventManager::GRANTED_REWARD_VIDEO, nullptr, "test",
                                   [&granted] { ++granted; });
    const int adLines = Logged("ad");
    TapBeside();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step24"));
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(Logged("ad"), adLines);
    GameManager::EventManager->Remove(EventManager::GRANTED_REWARD_VIDEO, nullptr, "test");
    EXPECT_NEAR(GameManager::TimeManager->GetSeconds(TutorialStep24Controller::RewardVideoTimerId),
                ReducedEnergyTime(), 1);
    EXPECT_NEAR(GameManager::PlayerManager->GetRewardVideoRestTime(), ReducedEnergyTime(), 1);
    SaveFile::ReadResult save =
        SaveFile::Read(data.path() / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok()) << save.message;
    ASSERT_TRUE(save.data.playerInfo->rewardVideoTime.has_value());
    EXPECT_FALSE(save.data.playerInfo->rewardVideoTime->rewardVideoStartTime.empty());
    EXPECT_FALSE(save.data.playerInfo->rewardVideoTime->rewardVideoEndTime.empty());

    // The list shows again with its video button gone, and step 25 ends the
    // tutorial: the guide on top, then the event, the daily gifts, the list.
    EXPECT_FALSE(list->rewardVideoButton->activeSelf());
    EXPECT_TRUE(tutorial->IsAllCompleted());
    EXPECT_FALSE(tutorial->InTutorialMode);
    EXPECT_EQ(Stack(),
              (std::vector<WindowType>{WindowType::ChangingWindow, WindowType::DailyWindow,
                                       WindowType::GameEventWindow, WindowType::GameGuideWindow}));
    EXPECT_TRUE(EventIconShown());
    game->StepSeconds(0.5);
    // Reported once on each path; "step25" has no numbered report.
    // The engine's analytics, and the gateway's two services.
    std::vector<std::string> completed = LoggedBy("tutorial_completed");
    std::sort(completed.begin(), completed.end());
    EXPECT_EQ(completed,
              (std::vector<std::string>{"app_analytics", "engine_analytics", "game_analytics"}));
    std::ifstream in(data.path() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.find("\"step\":25"), std::string::npos) << line;
    }
    save = SaveFile::Read(data.path() / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok()) << save.message;
    EXPECT_TRUE(save.data.playerInfo->isTutorialCompleted);

    // Shown again, the hosts start nothing.
    while (!GameManager::WindowManager->Windows().empty()) {
        GameManager::WindowManager->RemoveWindow();
        game->StepSeconds(0.2);
    }
    Ui()->ShowChangingWindow();
    game->StepSeconds(0.3);
    EXPECT_EQ(Stack(), (std::vector<WindowType>{WindowType::ChangingWindow}));
    EXPECT_EQ(LoggedBy("tutorial_completed").size(), 3u);
}

// Step 25 by what the run holds: the guide always, the daily gifts when the
// calendar asks for them, an event window only for an event not introduced.
struct EndCase {
    const char* name;
    bool endEvents;
    bool introduceEvents;
    bool dailyShownBefore;
    std::vector<WindowType> stack;
    bool icon;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class TutorialEnd : public TutorialFinalSteps, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TutorialEnd, PushesOnlyWhatIsDue) {
    const EndCase& c = GetParam();
    UpToStep25();
    if (c.endEvents) {
        EndAllEvents();
    }
    if (c.introduceEvents) {
        ASSERT_TRUE(GameManager::GameEventManager->IsAnyGameEventActive());
        for (const std::string& id : GameManager::GameEventManager->ActiveGameEventIds()) {
            GameManager::GameEventManager->AddGameEventToInited(id);
        }
    }
    if (c.dailyShownBefore) {
        DailyRewardManager::CheckCalendar();
        game->StepSeconds(0.3);
        while (!GameManager::WindowManager->Windows().empty()) {
            GameManager::WindowManager->RemoveWindow();
            game->StepSeconds(0.2);
        }
    }
    Ui()->ShowChangingWindow();
    game->StepSeconds(0.3);
    EXPECT_TRUE(tutorial->IsAllCompleted());
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(EventIconShown(), c.icon);
}

using W = WindowType;
INSTANTIATE_TEST_SUITE_P(
    Runs, TutorialEnd,
    ::testing::Values(EndCase{"NoEvent",
                              true,
                              false,
                              false,
                              {W::ChangingWindow, W::DailyWindow, W::GameGuideWindow},
                              false},
                      EndCase{"EveryEventIntroduced",
                              false,
                              true,
                              false,
                              {W::ChangingWindow, W::DailyWindow, W::GameGuideWindow},
                              true},
                      EndCase{"DailyShownAndNoEvent",
                              true,
                              false,
                              true,
                              {W::ChangingWindow, W::GameGuideWindow},
                              false}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Once the tutorial is over, Back works on the map and each map start runs
// the daily calendar and introduces new events.
TEST_F(TutorialFinalSteps, AfterTheEndTheGatesOpen) {
    UpToStep25();
    Ui()->ShowChangingWindow();
    game->StepSeconds(0.3);
    ASSERT_TRUE(tutorial->IsAllCompleted());
    // The next start keeps the save and asks nothing; the daily check runs
    // and, the events being introduced by the end, only their icon shows.
    game.reset();
    Start();
    game->StepSeconds(3.0);
    EXPECT_TRUE(GameManager::PlayerManager->IsTutorialCompleted());
    const std::vector<WindowType> start = Stack();
    EXPECT_EQ(std::count(start.begin(), start.end(), WindowType::SkipTutorialWindow), 0);
    EXPECT_EQ(std::count(start.begin(), start.end(), WindowType::GameEventWindow), 0);
    EXPECT_EQ(std::count(start.begin(), start.end(), WindowType::DailyWindow), 1);
    EXPECT_TRUE(GameManager::DailyRewardManager->Inited());
    EXPECT_TRUE(EventIconShown());
    while (!GameManager::WindowManager->Windows().empty()) {
        GameManager::WindowManager->RemoveWindow();
        game->StepSeconds(0.2);
    }
    game->PressBack();
    game->StepSeconds(0.3);
    EXPECT_EQ(Stack(), (std::vector<WindowType>{WindowType::ExitWindow}));
}

}  // namespace
}  // namespace game
