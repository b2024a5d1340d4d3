#include "game/core/Common.h"
#include "game/core/TimeManager.h"
#include "game/rewards/events/GameEventManager.h"
#include "tests/game/save/SaveTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

GameEvent Dated(const std::string& id, int64_t from, int64_t to) {
    GameEvent e;
    e.Id = id;
    e.InitialTimestamp = from;
    e.EndTimestamp = to;
    e.WindowData.emplace_back();
    return e;
}

// The player state, content and timers of one data folder, with the game
// events of a map; Restart is the next run of the app on the same folder.
class EventsWorld {
public:
    explicit EventsWorld(std::vector<GameEvent> events) : events_(std::move(events)), run_(false) {
        Start();
    }
    void Restart() {
        run_.Restart(false);
        Start();
    }
    GameEventManager& Events() { return *events_manager_; }
    TimeManager& Timers() { return *timers_; }
    savetest::GameRun& Run() { return run_; }
    void Tick(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            run_.game->Step(1.0);
        }
    }
    std::vector<std::string> Saved() {
        SaveData data = savetest::ReadSave(run_.savePath());
        return data.gameEventsData ? data.gameEventsData->initedGameEventsIds
                                   : std::vector<std::string>{};
    }

private:
    void Start() {
        timers_ = run_.go->AddComponent<TimeManager>();
        events_manager_ = run_.go->AddComponent<GameEventManager>();
        run_.Init();
        run_.player->SetIsTutorialCompleted(true);
        auto db = savetest::SampleMap();
        db->gameEvents.Events = events_;
        run_.ContentArrives(db);
        GameManager::MapId = "orvo";
    }

    std::vector<GameEvent> events_;
    savetest::GameRun run_;
    TimeManager* timers_ = nullptr;
    GameEventManager* events_manager_ = nullptr;
};

// The tests' wall clock once a world has started: its first whole second.
constexpr int64_t kNow = 1767225600 + 1;

std::vector<std::string> Ids(const std::vector<GameEvent>& events) {
    std::vector<std::string> out;
    for (const GameEvent& e : events) {
        out.push_back(e.Id);
    }
    return out;
}

// An event runs from its first second up to, not including, its end; each
// running one counts down to its end under its own id.
TEST(GameEventManager, ActiveFromItsStartUpToItsEndInContentOrder) {
    const int64_t now = kNow;
    EventsWorld world(
        {Dated("late_game_event", now + 1, now + 100), Dated("b_game_event", now, now + 50),
         Dated("over_game_event", now - 100, now), Dated("a_game_event", now - 100, now + 3600)});
    world.Events().Init();
    EXPECT_EQ(Ids(world.Events().ActiveGameEvents()),
              (std::vector<std::string>{"b_game_event", "a_game_event"}));
    EXPECT_EQ(world.Timers().GetSeconds("b_game_event"), 50);
    EXPECT_EQ(world.Timers().GetSeconds("a_game_event"), 3600);
    EXPECT_EQ(world.Timers().Exist("late_game_event"), -1);
    EXPECT_FALSE(world.Events().IsGameEventActive("over_game_event"));

    // Once a run: a later call neither adds the event that began since nor
    // restarts the countdowns.
    world.Tick(5);
    world.Events().Init();
    EXPECT_EQ(world.Events().ActiveGameEvents().size(), 2u);
    EXPECT_EQ(world.Timers().GetSeconds("b_game_event"), 45);
}

// An event's countdown end is heard once, while it is still listed, and
// drops it; other timers' ends change nothing.
TEST(GameEventManager, ItsCountdownsEndFinishesTheEvent) {
    const int64_t now = kNow;
    EventsWorld world(
        {Dated("a_game_event", now - 10, now + 3), Dated("b_game_event", now, now + 60)});
    world.Events().Init();
    std::vector<std::string> heard;
    engine::Subscription s = world.Events().OnFinishGameEvent.Subscribe([&](const std::string& id) {
        heard.push_back(id);
        EXPECT_TRUE(world.Events().IsGameEventActive(id));
    });
    world.Timers().AddTimeEvent("not_an_event", 1);
    world.Tick(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"a_game_event"}));
    EXPECT_EQ(Ids(world.Events().ActiveGameEvents()), (std::vector<std::string>{"b_game_event"}));
    EXPECT_TRUE(world.Events().IsAnyGameEventActive());
}

// Introduced ids are kept without duplicates, saved, and loaded again; the
// active events not introduced keep the active order.
TEST(GameEventManager, IntroducedIdsAreSavedOnceAndSurviveARestart) {
    const int64_t now = kNow;
    EventsWorld world({Dated("a_game_event", now - 10, now + 600),
                       Dated("b_game_event", now - 10, now + 600),
                       Dated("c_game_event", now - 10, now + 600)});
    world.Events().Init();
    world.Events().AddGameEventToInited("b_game_event");
    world.Events().AddGameEventToInited("b_game_event");
    world.Events().AddGameEventToInited("gone_game_event");
    EXPECT_EQ(Ids(world.Events().GetUninitialized()),
              (std::vector<std::string>{"a_game_event", "c_game_event"}));
    world.Run().player->SaveData();
    EXPECT_EQ(world.Saved(), (std::vector<std::string>{"b_game_event", "gone_game_event"}));

    world.Restart();
    EXPECT_TRUE(world.Events().IsGameEventInited("b_game_event"));
    EXPECT_TRUE(world.Events().IsGameEventInited("gone_game_event")) << "never removed";
    world.Events().Init();
    EXPECT_EQ(Ids(world.Events().GetUninitialized()),
              (std::vector<std::string>{"a_game_event", "c_game_event"}));
    world.Run().player->SaveData();
    EXPECT_EQ(world.Saved(), (std::vector<std::string>{"b_game_event", "gone_game_event"}));
}

}  // namespace
}  // namespace game
