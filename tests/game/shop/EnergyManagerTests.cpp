/*
 * Tests the energy refill, its catch-up after time away, timed endless energy, the energy packs
 * and the daily extra-energy counter on a booted map. The player's ENERGY resource and the named
 * timers in TimeManager are the shared state: a change of energy can arm the refill timer, and the
 * end of that timer adds a unit. Fixture tests set that state directly or through the player and
 * then step frames or move the wall clock. The restart tests boot twice or more over one data
 * folder, so what they check has passed through the save file. The statics are reset between runs,
 * since the managers are reached through them.
 */
#include "engine/io/Prefs.h"
#include "game/core/EventManager.h"
#include "game/core/TimeManager.h"
#include "game/save/SaveFile.h"
#include "game/shop/EnergyManager.h"
#include "game/ui/EnergyPanel.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace game {
namespace {

using namespace maptest;
using R = Config::Resources;

const std::string kRefill(EnergyManager::EnergyRefill);
constexpr int32_t kPeriod = 180;  // the sample map's refill period
constexpr int32_t kMax = 110;     // and its base maximum

EnergyManager* Energy() {
    return GameManager::EnergyManager.Get();
}
PlayerManager* EnergyPlayer() {
    return GameManager::PlayerManager.Get();
}
TimeManager* Timers() {
    return GameManager::TimeManager.Get();
}
int32_t EnergyAmount() {
    return EnergyPlayer()->GetResource(R::ENERGY);
}
// Seconds left on the refill, -1 when it does not run.
int32_t RefillLeft() {
    // Exist gives a negative number for a missing timer, so 0 already means that it is there.
    return Timers()->Exist(kRefill) >= 0 ? Timers()->GetSeconds(kRefill) : -1;
}

// Energy and a refill countdown as a test wants them, without the change event
// that would arm a countdown of its own.
void SetState(int32_t energy, int32_t refillLeft) {
    EnergyPlayer()->SetResource(R::ENERGY, energy, false, false, false);
    // The old countdown is removed first, so a refillLeft of 0 leaves no refill running at all.
    Timers()->RemoveTimeEvent(kRefill, false);
    if (refillLeft > 0) {
        Timers()->AddTimeEvent(kRefill, refillLeft);
    }
}

// Lines of the data folder's analytics log with that event and a text in them.
int LoggedCount(const std::filesystem::path& dataDir, const std::string& event,
           const std::string& with = {}) {
    int n = 0;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // With exceptions switched off, a line that does not parse becomes a discarded value,
        // fails is_object() and is skipped.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == event &&
            (with.empty() || line.find(with) != std::string::npos)) {
            ++n;
        }
    }
    // The extra text is looked for in the raw line, so it counts wherever it stands in the entry.
    return n;
}

class EnergyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = BootToMap(data.path(), "launch_progress.json");
        ASSERT_NE(Energy(), nullptr);
    }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(EnergyManagerTest, TheMaximumIsTheMapsBaseAndTellsThePanels) {
    EXPECT_EQ(Energy()->MaxEnergyLimit(), kMax);
    int told = 0;
    GameManager::EventManager->Add(EventManager::MAX_ENERGY_LIMIT_CHANGED, nullptr, "probe",
                                   [&] { ++told; });
    // The event is raised although the recomputed maximum is the same as before.
    Energy()->ComputeMaxEnergyLimit(false);
    EXPECT_EQ(told, 1);
    GameManager::EventManager->Remove(EventManager::MAX_ENERGY_LIMIT_CHANGED, nullptr, "probe");
    // The bar reads the energy against the maximum, and never overflows.
    EnergyPlayer()->SetResource(R::ENERGY, 55);
    EXPECT_EQ(EnergyPanel::MaxEnergy(), kMax);
}

TEST_F(EnergyManagerTest, CatchUpCountsTheRunningUnitAndEveryWholePeriodAfterIt) {
    struct Case {
        const char* what;
        int32_t energy, refillLeft, away;
        int32_t energyAfter, refillAfter;  // -1: no countdown
    };
    // Time away first finishes the running unit, then pays out whole periods, and the rest
    // shortens the next countdown. For "several periods", 1000 - 30 leaves 970 seconds, which is 5
    // periods of 180 and 70 over: 10 + 1 + 5 = 16 energy and 110 seconds left. Without a countdown
    // the running unit counts as just finished, hence 51 after no time at all. From 108, 56 units
    // would be due, but the maximum stops them at 110 and no countdown remains. A clock set back
    // by 100 lengthens the countdown from 30 to 130.
    const Case cases[] = {
        {"less away than the running unit", 50, 30, 10, 50, 20},
        {"several periods", 10, 30, 1000, 16, kPeriod - (970 - 5 * kPeriod)},
        {"no countdown yet, no time away", 50, 0, 0, 51, kPeriod},
        {"the rest of a period carries over", 50, 0, 179, 51, 1},
        {"up to the maximum and no further", 108, 30, 10000, kMax, -1},
        {"above the maximum: nothing", 120, 0, 5000, 120, -1},
        {"clock set back", 50, 30, -100, 50, 130},
    };
    for (const Case& c : cases) {
        SetState(c.energy, c.refillLeft);
        Energy()->UpdateEnergy(c.away);
        EXPECT_EQ(EnergyAmount(), c.energyAfter) << c.what;
        EXPECT_EQ(RefillLeft(), c.refillAfter) << c.what;
    }
}

TEST_F(EnergyManagerTest, TheRefillAddsOneUnitEachPeriodUntilTheMaximum) {
    SetState(108, 1);
    // Long enough for the one-second countdown to end, and far too short for a second unit.
    game->StepSeconds(2.5);
    EXPECT_EQ(EnergyAmount(), 109);
    // A fresh period, maybe one tick into it.
    EXPECT_GE(RefillLeft(), kPeriod - 1);
    EXPECT_LE(RefillLeft(), kPeriod);
    SetState(109, 1);
    game->StepSeconds(2.5);
    EXPECT_EQ(EnergyAmount(), kMax);
    EXPECT_EQ(RefillLeft(), -1);
    // A purchase past the maximum arms nothing; spending below it arms a period.
    EnergyPlayer()->AddResource(R::ENERGY, 40);
    EXPECT_EQ(RefillLeft(), -1);
    // The 40 bought on top of 110 make 150, so taking 100 leaves 50, which is below the maximum
    // and starts a full period.
    EnergyPlayer()->AddResource(R::ENERGY, -100);
    EXPECT_EQ(RefillLeft(), kPeriod);
}

TEST_F(EnergyManagerTest, TwoHoursPausedCatchUpWhileTheOtherTimersMoveOn) {
    EnergyPlayer()->SetResource(R::ENERGY, 50);  // arms a full period
    // Read back and not assumed to be a full period, since the sums below depend on the exact
    // remainder.
    const int32_t running = RefillLeft();
    ASSERT_GT(running, 0);
    Timers()->AddTimeEvent("probe", 10000);
    game->Pause();
    game->JumpWallClock(2 * 3600);
    game->Resume();
    // With 180 seconds running, 7020 remain after the first unit, which is 39 whole periods: 50 +
    // 39 + 1 = 90 energy and a fresh 180 seconds. That is below the maximum of 110, so the limit
    // does not distort the result.
    const int32_t over = 2 * 3600 - running;
    const int32_t periods = over / kPeriod;
    EXPECT_EQ(EnergyAmount(), 50 + periods + 1);
    EXPECT_EQ(RefillLeft(), kPeriod - (over - periods * kPeriod));
    // Ordinary timers lose the paused time as well: 10000 - 7200 = 2800.
    EXPECT_EQ(Timers()->GetSeconds("probe"), 10000 - 2 * 3600);
}

TEST_F(EnergyManagerTest, TimedInfiniteEnergyMakesSpendingFreeUntilItsEnd) {
    int changes = 0;
    engine::Subscription watch =
        Energy()->OnInfinityEnergyStatusChanged.Subscribe([&] { ++changes; });
    const std::string id(EnergyManager::InfinityEnergyId);
    const int32_t before = EnergyAmount();
    Energy()->ApplyInfinityEnergy(3600);
    EXPECT_TRUE(Energy()->InfinityEnergy());
    EXPECT_EQ(Timers()->GetSeconds(id), 3600);
    // Spending is ignored while the timer runs, but gains still count, as the next step shows.
    EnergyPlayer()->AddResource(R::ENERGY, -5);
    EXPECT_EQ(EnergyAmount(), before);
    EnergyPlayer()->AddResource(R::ENERGY, 5);
    EXPECT_EQ(EnergyAmount(), before + 5);
    // More while it runs adds to what is left.
    Timers()->RemoveTimeEvent(id, false);
    // Puts a known remainder in place of the running one, so the extension gives exactly 100 +
    // 3600 = 3700.
    Timers()->AddTimeEvent(id, 100);
    Energy()->ApplyInfinityEnergy(3600);
    EXPECT_EQ(Timers()->GetSeconds(id), 3700);
    // One change for each of the two ApplyInfinityEnergy calls; swapping the timer by hand raised
    // none.
    EXPECT_EQ(changes, 2);
    // Its timer outlives a scene change, and its end switches it off.
    Timers()->Clear();
    EXPECT_GE(Timers()->Exist(id), 0);
    Timers()->RemoveTimeEvent(id, false);
    // A timer of 0 seconds ends within the steps below, which saves waiting out the hour.
    Timers()->AddTimeEvent(id, 0);
    game->StepSeconds(2.0);
    EXPECT_FALSE(Energy()->InfinityEnergy());
    EXPECT_EQ(changes, 3);
    EnergyPlayer()->AddResource(R::ENERGY, -5);
    EXPECT_EQ(EnergyAmount(), before);
}

TEST_F(EnergyManagerTest, EnergyEffectsAddTheirEnergyAndAreReported) {
    EnergyPlayer()->SetResource(R::ENERGY, 30);
    Energy()->ApplyEnergyEffect(StoreBehaviour::SINGLE_ENERGY, false);
    // Packs add a whole maximum on top of what is there and are not capped: 30 + 110 = 140, then
    // 220 more for the double pack makes 360.
    EXPECT_EQ(EnergyAmount(), 30 + kMax);
    Energy()->ApplyEnergyEffect(StoreBehaviour::DOUBLE_ENERGY, true);
    EXPECT_EQ(EnergyAmount(), 30 + 3 * kMax);
    EXPECT_GE(LoggedCount(data.path(), "spend_special_currency", "single_energy"), 2);
    EXPECT_GE(LoggedCount(data.path(), "spend_special_currency", "double_energy"), 2);

    // Permanent energy fills up to the maximum, tells its listeners and saves.
    EnergyPlayer()->SetResource(R::ENERGY, 30);
    int bought = 0;
    engine::Subscription watch =
        GameManager::EventManager->OnPernamentEnergyBuyed.Subscribe([&] { ++bought; });
    Energy()->ApplyEnergyEffect(StoreBehaviour::PERNAMENT_ENERGY, false);
    EXPECT_EQ(EnergyAmount(), kMax);
    EXPECT_EQ(bought, 1);
    EXPECT_GE(LoggedCount(data.path(), "infinity_energy"), 2);
    // Nothing here asks for a save, so the file holds the new amount only if the effect wrote it.
    SaveFile::ReadResult saved =
        SaveFile::Read(data.path() / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(saved.Ok());
    int32_t stored = 0;
    // stored stays 0 when the save has no energy entry, and the check against the maximum then
    // fails.
    for (const ResourceData& r : saved.data.resourceData) {
        stored = r.type == static_cast<int32_t>(R::ENERGY) ? r.value : stored;
    }
    EXPECT_EQ(stored, kMax);
}

TEST_F(EnergyManagerTest, TheExtraEnergyCounterRenewsOnANewCalendarDayOnly) {
    engine::Prefs& prefs = game->io().prefs();
    const std::string key(EnergyParamsData::EnergyParamsDataKey);
    struct Case {
        const char* what;
        const char* stored;  // null: no record
        int32_t counter;
    };
    // The test clock is a few seconds past midnight, 1 January 2026.
    const Case cases[] = {
        {"no record", nullptr, 3},
        {"today", R"({"ExtraEnergyDate":"01.01.2026 00:00:00","ExtraEnergyCounter":1})", 1},
        {"yesterday, an hour ago",
         R"({"ExtraEnergyDate":"31.12.2025 23:30:00","ExtraEnergyCounter":0})", 3},
        {"unreadable", "{oops", 3},
        {"a date that is no date", R"({"ExtraEnergyDate":"soon","ExtraEnergyCounter":0})", 3},
    };
    for (const Case& c : cases) {
        if (c.stored != nullptr) {
            prefs.SetString(key, c.stored);
        } else {
            // Clears what an earlier case may have left in the preferences.
            prefs.DeleteKey(key);
        }
        // A run of its own: the counter is set once per run.
        auto* energy = engine::GameObject::Create("EnergyProbe")->AddComponent<EnergyManager>();
        energy->SetExtraEnergyAdCounter();
        EXPECT_EQ(energy->GetExtraEnergyCounter(), c.counter) << c.what;
        // The counter is written back at once, so even the case without a record has one now.
        auto kept = EnergyParamsData::FromJson(prefs.GetString(key));
        ASSERT_TRUE(kept.has_value()) << c.what;
        EXPECT_EQ(kept->ExtraEnergyCounter, c.counter) << c.what;
        // Later calls in the same run change nothing.
        prefs.DeleteKey(key);
        energy->SetExtraEnergyAdCounter();
        EXPECT_FALSE(prefs.HasKey(key)) << c.what;
        engine::Destroy(energy->gameObject());
    }
    // The game's own counter: each use is one fewer, and kept.
    EXPECT_TRUE(Energy()->CanUseExtraEnergy());
    for (int i = 0; i < 3; ++i) {
        Energy()->UseExtraEnergy();
    }
    EXPECT_FALSE(Energy()->CanUseExtraEnergy());
    // The last case above deleted the key, so this record comes from UseExtraEnergy itself.
    EXPECT_EQ(EnergyParamsData::FromJson(prefs.GetString(key))->ExtraEnergyCounter, 0);
}

// A second run of the game two hours after the first one's last save.
TEST(EnergyRestartTest, TheFirstMapStartCatchesUpFromTheLastSave) {
    testsupport::TempDir data;
    {
        auto game = BootToMap(data.path(), "launch_progress.json");
        GameManager::PlayerManager->SetResource(R::ENERGY, 50, true, true, false);
        game.reset();
        ResetStatics();
    }
    SaveFile::ReadResult saved =
        SaveFile::Read(data.path() / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(saved.Ok());
    // Used just to explain a failure.
    const std::string savedAt = saved.data.playerInfo->energySaveTime;

    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    o.dataDir = data.path();
    // The start time is in milliseconds: two hours are 7,200,000.
    o.startUnixMs += 2LL * 3600 * 1000;
    auto game = std::make_unique<testsupport::TestGame>(o);
    ASSERT_TRUE(RunToMap(*game));
    // Whole periods since the save, the one running at the save counted as one.
    const int32_t energy = EnergyAmount();
    const int32_t left = RefillLeft();
    ASSERT_GT(left, 0);
    // Turns energy and countdown back into time away. The unit running at the save makes 51 of 50,
    // each further unit stands for 180 seconds, and the used part of the current period is added:
    // 91 energy with 180 seconds left gives 40 * 180 = 7200.
    const int64_t away = static_cast<int64_t>(energy - 51) * kPeriod + (kPeriod - left);
    // Two minutes either way allow for the game time that the two boots take.
    EXPECT_GE(away, 2 * 3600 - 120) << "saved at " << savedAt;
    EXPECT_LE(away, 2 * 3600 + 120) << "saved at " << savedAt;
    EXPECT_GT(energy, 85);
    game.reset();
    ResetStatics();
}

TEST(EnergyRestartTest, TimedInfiniteEnergyOutlivesARestartUntilItsEnd) {
    testsupport::TempDir data;
    {
        auto game = BootToMap(data.path(), "launch_progress.json");
        Energy()->ApplyInfinityEnergy(3600);
        GameManager::PlayerManager->SaveData();
        game.reset();
        ResetStatics();
    }
    SaveFile::ReadResult saved =
        SaveFile::Read(data.path() / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(saved.Ok());
    ASSERT_TRUE(saved.data.shopData && saved.data.shopData->infinityEnergyData);
    const InfinityEnergyData window = *saved.data.shopData->infinityEnergyData;
    EXPECT_EQ(window.endTimestamp - window.startTimestamp, 3600);

    struct Case {
        int64_t laterSeconds;
        bool on;
    };
    // Half an hour later half of the 3600-second window is left; two hours later it is over. Both
    // starts use the same folder, so the second reads what the first left there.
    for (const Case c : {Case{1800, true}, Case{2 * 3600, false}}) {
        testsupport::TestGame::Options o;
        o.boot = true;
        o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
        o.dataDir = data.path();
        o.startUnixMs += c.laterSeconds * 1000;
        auto game = std::make_unique<testsupport::TestGame>(o);
        ASSERT_TRUE(RunToMap(*game));
        EXPECT_EQ(Energy()->InfinityEnergy(), c.on) << c.laterSeconds;
        const std::string id(EnergyManager::InfinityEnergyId);
        if (c.on) {
            // The rest of the window, give or take the two boots.
            EXPECT_LE(Timers()->GetSeconds(id), 1800 + 120);
            EXPECT_GE(Timers()->GetSeconds(id), 1800 - 120);
        }
        // The run has to be gone, and the statics reset, before the next start boots a game of its
        // own.
        game.reset();
        ResetStatics();
    }
}

}  // namespace
}  // namespace game
