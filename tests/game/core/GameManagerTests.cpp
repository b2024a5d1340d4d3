#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/LoaderScene.h"
#include "game/core/TimeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::Touch;
using engine::TouchPhase;

TEST(GameManagerTouchTest, OnlyCleanTapsCount) {
    auto touches = [](std::vector<TouchPhase> phases) {
        std::vector<Touch> out;
        for (size_t i = 0; i < phases.size(); ++i) {
            Touch t;
            t.fingerId = static_cast<int>(i);
            t.phase = phases[i];
            out.push_back(t);
        }
        return out;
    };
    struct Case {
        std::vector<TouchPhase> phases;
        bool correct;
    };
    const std::vector<Case> cases = {
        {{}, false},
        {{TouchPhase::Began}, true},
        {{TouchPhase::Moved}, true},
        {{TouchPhase::Stationary}, true},
        {{TouchPhase::Ended}, true},
        {{TouchPhase::Canceled}, true},
        {{TouchPhase::Began, TouchPhase::Began}, true},
        {{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Canceled}, true},
        {{TouchPhase::Began, TouchPhase::Stationary}, false},
        {{TouchPhase::Moved, TouchPhase::Ended}, false},
        {{TouchPhase::Ended, TouchPhase::Ended, TouchPhase::Moved}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(GameManager::ComputeTouchCorrect(touches(cases[i].phases)), cases[i].correct)
            << "case " << i;
    }
}

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetRunState();
        GameManager::SetReachabilityProbe([this] { return online; });
    }
    void TearDown() override {
        GameManager::SetReachabilityProbe({});
        GameManager::ResetRunState();
    }

    testsupport::TestGame::Options WithLoader() {
        testsupport::TestGame::Options o;
        o.registerScenes = [](engine::SceneManager& scenes) { RegisterGameScenes(scenes); };
        return o;
    }

    bool online = true;
};

TEST_F(GameManagerTest, RunStartsWithTheDocumentedState) {
    GameManager::MapId = "orvo";
    GameManager::DisableBackButton = false;
    GameManager::LoopedHoModes = {1, 2};
    GameManager::ResetRunState();
    EXPECT_TRUE(GameManager::MapId.empty());
    EXPECT_TRUE(GameManager::SectorId.empty());
    EXPECT_TRUE(GameManager::LocationId.empty());
    EXPECT_EQ(GameManager::SceneVersion, 0);
    EXPECT_TRUE(GameManager::DisableBackButton);
    EXPECT_TRUE(GameManager::IsTouchCorrect);
    EXPECT_EQ(GameManager::OpenChallengeWindow, 2);
    EXPECT_TRUE(GameManager::HintForAd);
    EXPECT_TRUE(GameManager::CheckReturnToGameGiftStatus);
    EXPECT_FALSE(GameManager::ReturnToGameGiftStatus);
    EXPECT_FALSE(GameManager::OpenChangingWindowOnLastSector);
    EXPECT_FALSE(GameManager::ShowPromotions);
    EXPECT_FALSE(GameManager::ShortTimeOfPrestigeAnimation);
    EXPECT_FALSE(GameManager::IsComboMultiplierAssigned);
    EXPECT_EQ(GameManager::LocationsPlayedCounter, 0);
    EXPECT_EQ(GameManager::ComboMultiplier, 0);
    EXPECT_EQ(GameManager::CurrentLoopedHoModeIndex, 0);
    EXPECT_TRUE(GameManager::LoopedHoModes.empty());
}

class Service final : public engine::Component {};

TEST_F(GameManagerTest, SlotsKeepTheFirstLiveInstanceAndLootBooksTheNewest) {
    testsupport::TestGame game;
    engine::Ref<Service> slot;
    engine::Ref<Service> newest;
    auto* a = engine::GameObject::Create("A")->AddComponent<Service>();
    auto* b = engine::GameObject::Create("B")->AddComponent<Service>();
    EXPECT_TRUE(GameManager::Register(slot, a));
    EXPECT_FALSE(GameManager::Register(slot, b));
    EXPECT_EQ(slot.Get(), a);

    // A destroyed object reads empty, and the next instance takes the slot.
    engine::Destroy(a->gameObject());
    EXPECT_FALSE(slot);
    game.Step();
    auto* c = engine::GameObject::Create("C")->AddComponent<Service>();
    EXPECT_TRUE(GameManager::Register(slot, c));
    EXPECT_EQ(slot.Get(), c);

    GameManager::RegisterNewest(newest, b);
    GameManager::RegisterNewest(newest, c);
    EXPECT_EQ(newest.Get(), c);
}

TEST_F(GameManagerTest, LoaderSceneCreatesTheServicesAndKeepsThemAcrossLoads) {
    auto options = WithLoader();
    auto base = options.registerScenes;
    options.registerScenes = [base](engine::SceneManager& scenes) {
        base(scenes);
        scenes.RegisterScene(Config::MAP_SCENE_ID, "Map", [] {});
    };
    testsupport::TestGame game(options);
    game.LoadScene(Config::MAIN_SCENE_ID);
    game.Step();
    ASSERT_TRUE(GameManager::Instance);
    ASSERT_TRUE(GameManager::EventManager);
    ASSERT_TRUE(GameManager::TimeManager);
    EXPECT_EQ(GameManager::Instance->gameObject()->name(), "GameManager");
    EXPECT_TRUE(GameManager::DisableBackButton);

    GameManager* first = GameManager::Instance.Get();
    game.LoadScene(Config::MAP_SCENE_ID);
    game.Step();
    EXPECT_EQ(GameManager::Instance.Get(), first);
    EXPECT_TRUE(GameManager::EventManager);
    EXPECT_TRUE(GameManager::TimeManager);
}

TEST_F(GameManagerTest, SecondGameManagerDestroysItselfAndTouchesNoStatics) {
    testsupport::TestGame game(WithLoader());
    game.LoadScene(Config::MAIN_SCENE_ID);
    game.Step();
    GameManager* first = GameManager::Instance.Get();
    EventManager* events = GameManager::EventManager.Get();
    TimeManager* timers = GameManager::TimeManager.Get();
    ASSERT_NE(first, nullptr);
    GameManager::MapId = "orvo";
    GameManager::SceneVersion = 3;
    GameManager::DisableBackButton = false;

    int initRuns = 0;
    auto* owner = engine::GameObject::Create("Owner");
    GameManager::SetInitStep(GameManager::InitStep::PlayerManagerInit, owner, [&] { ++initRuns; });

    engine::GameObject* copy = LoaderScene::CreateServicesObject();
    EXPECT_TRUE(copy->IsDestroyed());
    game.StepFrames(3);
    EXPECT_EQ(GameManager::Instance.Get(), first);
    EXPECT_EQ(GameManager::EventManager.Get(), events);
    EXPECT_EQ(GameManager::TimeManager.Get(), timers);
    EXPECT_EQ(GameManager::MapId, "orvo");
    EXPECT_EQ(GameManager::SceneVersion, 3);
    EXPECT_FALSE(GameManager::DisableBackButton);
    EXPECT_EQ(initRuns, 0);  // the copy never starts up
}

TEST_F(GameManagerTest, InitCallsTheSixteenStepsInOrder) {
    testsupport::TestGame game;
    std::vector<std::string> calls;
    std::vector<engine::GameObject*> owners;
    // Bound in reverse to show that the order is Init's own.
    for (size_t i = GameManager::INIT_STEP_COUNT; i-- > 0;) {
        auto step = static_cast<GameManager::InitStep>(i);
        auto* owner = engine::GameObject::Create(std::string(GameManager::InitStepName(step)));
        owners.push_back(owner);
        ASSERT_TRUE(GameManager::SetInitStep(
            step, owner, [&calls, step] { calls.emplace_back(GameManager::InitStepName(step)); }));
    }
    auto* gm = engine::GameObject::Create("GM")->AddComponent<GameManager>();
    game.Step();  // Start runs Init
    const std::vector<std::string> expected = {
        "NewTutorialManager.Init",
        "PlayerManager.Init",
        "ContentManager.Init",
        "LanguageManager.Init",
        "AudioManager.Init",
        "GameNotificationManager.Init",
        "ShopManager.Init",
        "SpecialOffersManager.Init",
        "DailyNewsManager.Init",
        "LibraryManager.Init",
        "EnergyManager.ComputeEnergy",
        "EnergyManager.CheckInfinityEnergyStatus",
        "SpecialPromotionsManager.Init",
        "MonetizrManager.Init",
        "ChallengeManager.Init",
        "OrvoManager.Init",
    };
    EXPECT_EQ(calls, expected);

    // A step whose service is gone is skipped with a debug line, the rest still run.
    calls.clear();
    engine::Destroy(owners[GameManager::INIT_STEP_COUNT - 1 -
                           static_cast<size_t>(GameManager::InitStep::ShopManagerInit)]);
    std::vector<std::string> lines;
    engine::LogLevel level = engine::Log::Level();
    engine::Log::SetLevel(engine::LogLevel::Debug);
    int sink = engine::Log::AddSink(
        [&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    gm->Init();
    engine::Log::RemoveSink(sink);
    engine::Log::SetLevel(level);
    EXPECT_EQ(calls.size(), 15u);
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "ShopManager.Init"), calls.end());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ShopManager.Init"), std::string::npos);
}

TEST_F(GameManagerTest, InitStepBindingFollowsTheFirstLiveOwner) {
    testsupport::TestGame game;
    auto* first = engine::GameObject::Create("First");
    auto* second = engine::GameObject::Create("Second");
    std::vector<std::string> calls;
    using Step = GameManager::InitStep;
    EXPECT_TRUE(
        GameManager::SetInitStep(Step::AudioManagerInit, first, [&] { calls.push_back("first"); }));
    EXPECT_FALSE(GameManager::SetInitStep(Step::AudioManagerInit, second,
                                          [&] { calls.push_back("second"); }));
    engine::Destroy(first);
    EXPECT_TRUE(GameManager::SetInitStep(Step::AudioManagerInit, second,
                                         [&] { calls.push_back("second"); }));
    auto* gm = engine::GameObject::Create("GM")->AddComponent<GameManager>();
    gm->Init();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(GameManagerTest, ReachabilityPollReportsChangesASecondLater) {
    testsupport::TestGame game(WithLoader());
    game.LoadScene(Config::MAIN_SCENE_ID);
    int events = 0;
    GameManager::EventManager->Add(EventManager::INTERNET_CONNECTION_CHANGED_EVENT, nullptr,
                                   "count", [&] { ++events; });
    game.Step();  // start-up: the first poll sees no change
    EXPECT_TRUE(GameManager::Instance->lastInternetConnection);

    // A steady state raises nothing.
    game.StepSeconds(5);
    EXPECT_EQ(events, 0);

    // A change is seen by the next poll, within a second, and raised once.
    online = false;
    game.StepSeconds(1.1);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(GameManager::Instance->lastInternetConnection);
    game.StepSeconds(3);
    EXPECT_EQ(events, 1);

    // Back online: one more.
    online = true;
    game.StepSeconds(1.1);
    EXPECT_EQ(events, 2);
}

TEST_F(GameManagerTest, ChangesWaitForTheNextPollAndShortFlapsGoUnseen) {
    testsupport::TestGame game(WithLoader());
    game.LoadScene(Config::MAIN_SCENE_ID);
    int events = 0;
    GameManager::EventManager->Add(EventManager::INTERNET_CONNECTION_CHANGED_EVENT, nullptr,
                                   "count", [&] { ++events; });
    game.Step();
    // Find the frame right after a poll: the state the poll sees only changes there.
    int64_t frames = 0;
    online = false;
    while (events == 0 && frames < 200) {
        game.Step();
        ++frames;
    }
    ASSERT_EQ(events, 1);
    // A change right after a poll waits for the next one, a second later.
    online = true;
    game.StepSeconds(0.9);
    EXPECT_EQ(events, 1);
    game.StepSeconds(0.2);
    ASSERT_EQ(events, 2);
    // Down for 0.2 s between two polls.
    online = false;
    game.StepSeconds(0.2);
    online = true;
    game.StepSeconds(3);
    EXPECT_EQ(events, 2);
}

TEST_F(GameManagerTest, TouchCheckRunsEveryFrame) {
    testsupport::TestGame game(WithLoader());
    game.LoadScene(Config::MAIN_SCENE_ID);
    game.Step();
    EXPECT_FALSE(GameManager::IsTouchCorrect);  // no touch
    game.TouchDown({100, 100}, 0);
    game.Step();
    EXPECT_TRUE(GameManager::IsTouchCorrect);
    game.TouchDown({300, 300}, 1);
    game.Step();
    // Finger 0 rests while finger 1 begins.
    EXPECT_FALSE(GameManager::IsTouchCorrect);
    game.TouchUp({100, 100}, 0);
    game.TouchUp({300, 300}, 1);
    game.Step();
    EXPECT_TRUE(GameManager::IsTouchCorrect);
    game.Step();
    EXPECT_FALSE(GameManager::IsTouchCorrect);
}

TEST_F(GameManagerTest, InternetConnectionFollowsTheProbe) {
    EXPECT_TRUE(GameManager::IsInternetConnection());
    online = false;
    EXPECT_FALSE(GameManager::IsInternetConnection());
    GameManager::SetReachabilityProbe({});
    EXPECT_TRUE(GameManager::IsInternetConnection());
}

}  // namespace
}  // namespace game
