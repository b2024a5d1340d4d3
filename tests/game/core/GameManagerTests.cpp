/*
 * Checks the central game object and the static state around it: the touch rule, the reset values,
 * the service slots, start-up order and the polling of the network state. The statics outlive any
 * one game, so the fixture resets them on both sides of each test. Some tests build a bare game
 * and fill slots by hand, while others load the loader scene, which creates the services and lets
 * stepped frames drive start-up, polling and touches. Skipped start-up steps are read back from
 * the debug log.
 */
#include "game/audio/AudioManager.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/LoaderScene.h"
#include "game/core/TimeManager.h"
#include "game/localization/LanguageManager.h"
#include "game/save/PlayerManager.h"
#include "game/services/OrvoManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::Touch;
using engine::TouchPhase;

TEST(GameManagerTouchTest, OnlyCleanTapsCount) {
    // Gives each touch its index as finger id, so the touches of one case belong to different
    // fingers.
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
    // The table spells out the rule. No touch is wrong, and a single touch is right in any phase.
    // With several touches each must be Began, Ended or Canceled; one that is Moved or Stationary
    // spoils the whole set, wherever it stands.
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

// Slots and run state are static and would carry over from test to test, so they are reset before
// and after each one. The games are locals of the test bodies, so they are already gone when
// TearDown runs.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override { GameManager::ResetRunState(); }
    void TearDown() override { GameManager::ResetRunState(); }

    testsupport::TestGame::Options WithLoader() {
        testsupport::TestGame::Options o;
        // Makes the game's own scenes known, so that a test can load the loader scene and get the
        // services from it. A game built without these options starts with empty slots.
        o.registerScenes = [](engine::SceneManager& scenes) { RegisterGameScenes(scenes); };
        return o;
    }
};

// Debug lines written while `run` runs.
std::vector<std::string> DebugLines(const std::function<void()>& run) {
    std::vector<std::string> lines;
    engine::LogLevel level = engine::Log::Level();
    // The level is lowered so that debug lines get through to the sink, and put back afterwards so
    // that later tests log as before.
    engine::Log::SetLevel(engine::LogLevel::Debug);
    // The sink ignores the level, so warnings and errors written during the run are collected too.
    // Callers pick out their lines by text.
    int sink = engine::Log::AddSink(
        [&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    run();
    engine::Log::RemoveSink(sink);
    engine::Log::SetLevel(level);
    return lines;
}

// The slot and call of each "... skipped: GameManager.<slot> is empty" line.
std::vector<std::string> SkippedSteps(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    const std::string mark = " skipped: GameManager.";
    for (const std::string& line : lines) {
        // For "Init skipped: GameManager.AudioManager is empty" the mark is found at 4. The text
        // after it is cut at its first space to "AudioManager", the text before it is "Init", and
        // the result is "AudioManager.Init".
        auto at = line.find(mark);
        if (at == std::string::npos) {
            continue;
        }
        std::string slot = line.substr(at + mark.size());
        slot = slot.substr(0, slot.find(' '));
        out.push_back(slot + "." + line.substr(0, at));
    }
    return out;
}

TEST_F(GameManagerTest, RunStartsWithTheDocumentedState) {
    // Some fields are moved away from their start values first, so that the checks on them prove
    // the reset and not just the initial values.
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

// An empty component, enough to try the slot functions without starting a real service.
class Service final : public engine::Component {};

TEST_F(GameManagerTest, SlotsKeepTheFirstLiveInstanceAndLootBooksTheNewest) {
    testsupport::TestGame game;
    engine::Ref<Service> slot;
    engine::Ref<Service> newest;
    auto* a = engine::GameObject::Create("A")->AddComponent<Service>();
    auto* b = engine::GameObject::Create("B")->AddComponent<Service>();
    // The result tells whether the instance took the slot. b is refused because a is still alive,
    // and the slot is left as it was.
    EXPECT_TRUE(GameManager::Register(slot, a));
    EXPECT_FALSE(GameManager::Register(slot, b));
    EXPECT_EQ(slot.Get(), a);

    // A destroyed object reads empty, and the next instance takes the slot.
    engine::Destroy(a->gameObject());
    // Read before the frame is stepped: the slot turns empty at the moment of Destroy, not when
    // the memory goes.
    EXPECT_FALSE(slot);
    game.Step();
    auto* c = engine::GameObject::Create("C")->AddComponent<Service>();
    EXPECT_TRUE(GameManager::Register(slot, c));
    EXPECT_EQ(slot.Get(), c);

    // Here the later call wins even though b is still alive, the opposite of Register.
    GameManager::RegisterNewest(newest, b);
    GameManager::RegisterNewest(newest, c);
    EXPECT_EQ(newest.Get(), c);
}

TEST_F(GameManagerTest, LoaderSceneCreatesTheServicesAndKeepsThemAcrossLoads) {
    auto options = WithLoader();
    // The first callback is copied out because the field is about to be replaced; the new one
    // calls the copy and then adds an empty map scene. Calling the field itself from inside would
    // make it call itself.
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
    // The same address as before the load shows that the object was kept, not destroyed and built
    // again.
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
    // These values differ from the ones a reset gives, so a second instance that set the statics
    // again would be noticed.
    GameManager::MapId = "orvo";
    GameManager::SceneVersion = 3;
    GameManager::DisableBackButton = false;

    PlayerManager* player = GameManager::PlayerManager.Get();
    ASSERT_NE(player, nullptr);
    engine::GameObject* copy = LoaderScene::CreateServicesObject();
    // The copy is marked destroyed by the time the call returns. It may still be asked here
    // because its memory lasts until the end of the frame; after the frames below the pointer must
    // not be used.
    EXPECT_TRUE(copy->IsDestroyed());
    // Gives any start-up work of the copy a chance to run, so that the comparisons would catch it.
    game.StepFrames(3);
    EXPECT_EQ(GameManager::Instance.Get(), first);
    EXPECT_EQ(GameManager::EventManager.Get(), events);
    EXPECT_EQ(GameManager::TimeManager.Get(), timers);
    EXPECT_EQ(GameManager::MapId, "orvo");
    EXPECT_EQ(GameManager::SceneVersion, 3);
    EXPECT_FALSE(GameManager::DisableBackButton);
    // The copy's services never took a slot, and it started nothing up.
    EXPECT_EQ(GameManager::PlayerManager.Get(), player);
}

TEST_F(GameManagerTest, InitGoesThroughTheSixteenStepsInOrderAndSkipsEmptySlots) {
    testsupport::TestGame game;
    // Alone, without any service: every step finds its slot empty and says so.
    auto* gm = engine::GameObject::Create("GM")->AddComponent<GameManager>();
    // Init is called by hand inside the capture, so the log holds this pass. The sixteen steps use
    // fifteen slots, because the energy service is called twice, and its slot is reported once for
    // each call.
    std::vector<std::string> skipped = SkippedSteps(DebugLines([&] { gm->Init(); }));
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
    EXPECT_EQ(skipped, expected);
}

TEST_F(GameManagerTest, TheLoaderSceneStartsEveryBuiltService) {
    testsupport::TestGame::Options o = WithLoader();
    // The game finds its own way to the loader scene here, without LoadScene, so the test waits
    // until the instance slot is filled.
    o.boot = true;
    testsupport::TestGame game(o);
    ASSERT_TRUE(game.RunUntil([] { return GameManager::Instance.Get() != nullptr; }, 600,
                              "the loader scene"));
    // The slot may be filled before the start-up steps have run, so one more frame is stepped
    // before their results are checked.
    game.Step();
    // The tutorial, the player state, the resource definitions, the texts, the
    // mixer and the ads and analytics gateway all ran their start-up.
    ASSERT_TRUE(GameManager::PlayerManager);
    EXPECT_TRUE(GameManager::PlayerManager->IsInited());
    ASSERT_TRUE(GameManager::ContentManager);
    EXPECT_NE(GameManager::ContentManager->GetResource(Config::Resources::STARS), nullptr);
    ASSERT_TRUE(GameManager::LanguageManager);
    EXPECT_TRUE(GameManager::LanguageManager->HasLockit("offline"));
    ASSERT_TRUE(GameManager::OrvoManager);
    // A first start: the outside services wait for the consent, and start with it.
    EXPECT_FALSE(GameManager::OrvoManager->GameAnalyticsInitialized());
    GameManager::OrvoManager->SetGDPR();
    EXPECT_TRUE(GameManager::OrvoManager->GameAnalyticsInitialized());
    ASSERT_TRUE(GameManager::NewTutorialManager);

    // A service that is gone is skipped with its line; the steps after it still run.
    engine::Destroy(GameManager::AudioManager.Get());
    std::vector<std::string> skipped =
        SkippedSteps(DebugLines([&] { GameManager::Instance->Init(); }));
    // Gives the position of the step, or the size of the list when it is absent. A result below
    // the size therefore means that the step was skipped.
    auto at = [&](const std::string& step) {
        return std::find(skipped.begin(), skipped.end(), step) - skipped.begin();
    };
    EXPECT_LT(at("AudioManager.Init"), static_cast<long>(skipped.size()));
    // These services have their slots filled, so none of them may appear in the list. The last one
    // comes after the audio step, which shows that Init went on past the gap.
    for (const char* ran :
         {"NewTutorialManager.Init", "PlayerManager.Init", "ContentManager.Init",
          "LanguageManager.Init", "GameNotificationManager.Init", "OrvoManager.Init"}) {
        EXPECT_EQ(std::count(skipped.begin(), skipped.end(), ran), 0) << ran;
    }
}

TEST_F(GameManagerTest, ReachabilityPollReportsChangesASecondLater) {
    testsupport::TestGame game(WithLoader());
    game.LoadScene(Config::MAIN_SCENE_ID);
    int events = 0;
    // Added before the first frame, so that an event raised by the first poll would be counted as
    // well.
    GameManager::EventManager->Add(EventManager::INTERNET_CONNECTION_CHANGED_EVENT, nullptr,
                                   "count", [&] { ++events; });
    game.Step();  // start-up: the first poll sees no change
    EXPECT_TRUE(GameManager::Instance->lastInternetConnection);

    // A steady state raises nothing.
    game.StepSeconds(5);
    EXPECT_EQ(events, 0);

    // A change is seen by the next poll, within a second, and raised once.
    game.SetOnline(false);
    // 1.1 seconds is longer than the time between two polls, so at least one poll falls inside it
    // wherever the last one was. The three seconds after it hold more polls, which see the same
    // state and stay silent.
    game.StepSeconds(1.1);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(GameManager::Instance->lastInternetConnection);
    game.StepSeconds(3);
    EXPECT_EQ(events, 1);

    // Back online: one more.
    game.SetOnline(true);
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
    game.SetOnline(false);
    // The event is raised in the frame of the poll, so the loop stops right behind one and the
    // times below can be counted from there. The limit of 200 frames keeps a missing event from
    // looping for ever.
    while (events == 0 && frames < 200) {
        game.Step();
        ++frames;
    }
    ASSERT_EQ(events, 1);
    // A change right after a poll waits for the next one, a second later.
    game.SetOnline(true);
    // 0.9 seconds ends just before the next poll and 0.2 more goes just past it, so the event has
    // to fall between the two checks.
    game.StepSeconds(0.9);
    EXPECT_EQ(events, 1);
    game.StepSeconds(0.2);
    ASSERT_EQ(events, 2);
    // Down for 0.2 s between two polls.
    game.SetOnline(false);
    // The last poll was about 0.1 seconds ago, so the connection is back some 0.3 seconds after
    // it, well before the next poll. Each poll compares only the state it finds, so the outage
    // leaves no event.
    game.StepSeconds(0.2);
    game.SetOnline(true);
    game.StepSeconds(3);
    EXPECT_EQ(events, 2);
}

TEST_F(GameManagerTest, TouchCheckRunsEveryFrame) {
    testsupport::TestGame game(WithLoader());
    game.LoadScene(Config::MAIN_SCENE_ID);
    game.Step();
    // The reset value is true, so false here proves that the check has already run in this frame.
    EXPECT_FALSE(GameManager::IsTouchCorrect);  // no touch
    game.TouchDown({100, 100}, 0);
    game.Step();
    EXPECT_TRUE(GameManager::IsTouchCorrect);
    game.TouchDown({300, 300}, 1);
    game.Step();
    // Finger 0 rests while finger 1 begins.
    EXPECT_FALSE(GameManager::IsTouchCorrect);
    // Both fingers lift in the same frame, so the check sees two Ended touches and accepts them.
    // In the frame after that there is no touch left, and the result falls back to false.
    game.TouchUp({100, 100}, 0);
    game.TouchUp({300, 300}, 1);
    game.Step();
    EXPECT_TRUE(GameManager::IsTouchCorrect);
    game.Step();
    EXPECT_FALSE(GameManager::IsTouchCorrect);
}

TEST_F(GameManagerTest, InternetConnectionFollowsTheEnginesReachability) {
    testsupport::TestGame game;
    // Needs no GameManager instance and no stepped frame: the answer changes as soon as the
    // engine's state does, while the event waits for a poll.
    EXPECT_TRUE(GameManager::IsInternetConnection());
    game.SetOnline(false);
    EXPECT_FALSE(GameManager::IsInternetConnection());
    game.SetOnline(true);
    EXPECT_TRUE(GameManager::IsInternetConnection());
}

}  // namespace
}  // namespace game
