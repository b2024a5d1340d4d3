/*
 * Checks the clouds over the map's sectors and the tint that follows the game clock. Tests of
 * placement, saved state and the camera boot a whole game to the map and read the live
 * controllers; the colour and clock rules are checked through static functions with hand-built
 * segments and no game. The booted tests share the game's static managers, so each starts and ends
 * with ResetStatics, and the game is destroyed before the last reset.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Common.h"
#include "game/map/MapSector.h"
#include "game/map/clouds/Clouds.h"
#include "game/map/clouds/MapClouds.h"
#include "game/map/daynight/DayNightCycleController.h"
#include "tests/game/map/SectorHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace sectortest;
using Activity = MapSector::SectorActivity;
using TimeOfDay = TimeOfDayParams::TimeOfDay;

// ColorAt takes a second of the day while segments are written in hours, so the tests multiply an
// hour by this before asking.
constexpr int64_t kHour = 3600;

// Builds a segment from hours and colours alone. The names Night and Dawn are the same for every
// segment made here, so a test's result cannot hinge on them. ConvertParameters is called last,
// once all the fields are filled in.
TimeOfDayParams Segment(int32_t from, engine::Color fromColor, int32_t to, engine::Color toColor) {
    TimeOfDayParams s;
    s.StartTimeOfDay = TimeOfDay::Night;
    s.StartHour = from;
    s.StartColor = fromColor;
    s.EndTimeOfDay = TimeOfDay::Dawn;
    s.EndHour = to;
    s.EndColor = toColor;
    s.ConvertParameters();
    return s;
}

// Searches by way of transforms, inactive objects included: the small-clouds test has to find a
// cloud again after it was switched off. The first match wins if a name occurs twice.
engine::GameObject* Named(const std::string& name) {
    for (engine::Transform* t : engine::GameObject::FindObjectsOfType<engine::Transform>(true)) {
        if (t->gameObject()->name() == name) {
            return t->gameObject();
        }
    }
    return nullptr;
}

TEST(CloudsTest, CloudsCoverLandByItsStateAndThinNextToOwnedLand) {
    ResetStatics();
    testsupport::TempDir data;
    auto game = BootToMap(data.path());
    CloudsController* clouds = Map()->CloudsController();
    ASSERT_NE(clouds, nullptr);
    struct Row {
        const char* id;
        bool visible;
        float alpha;
    };
    // Owned; locked next to the start; out of reach next to it; out of reach further off.
    for (const Row& r :
         {Row{"sector_46", false, 1.0f}, Row{"sector_7", true, 0.6f}, Row{"sector_50", true, 0.6f},
          Row{"sector_12", true, 1.0f}, Row{"sector_9", true, 1.0f}}) {
        Clouds* group = clouds->GetClouds(r.id);
        ASSERT_NE(group, nullptr) << r.id;
        EXPECT_EQ(group->Visible(), r.visible) << r.id;
        // Alpha is compared just for groups that show, so the 1.0 in the row of the owned
        // sector_46 is a filler.
        if (r.visible) {
            EXPECT_FLOAT_EQ(group->Alpha(), r.alpha) << r.id;
            // The group's own value is not enough: it must also have reached the colour of a
            // sprite that is drawn.
            EXPECT_FLOAT_EQ(group->cloudsRenderers.front()->color().a, r.alpha) << r.id;
        }
    }
    // A sector's own state sets its clouds; a locked one far from owned land is faint.
    SectorObject("sector_12")->SetActivity(Activity::Locked);
    // No frame is stepped in between, so the change of state must reach the clouds within the
    // SetActivity call.
    EXPECT_FLOAT_EQ(clouds->GetClouds("sector_12")->Alpha(), MapSector::LockedCloudsAlpha);
    // Clouds lie over every sector, lower-numbered sectors' clouds on top.
    const Clouds* group = clouds->GetClouds("sector_7");
    const int count = GameManager::ContentManager->GetSectorsCount("orvo");
    for (size_t i = 0; i < group->cloudsRenderers.size(); ++i) {
        // The 7 is the number in sector_7. Its first cloud sits at count - 7 + CloudsSortingOrder
        // and each further one a step higher.
        EXPECT_EQ(group->cloudsRenderers[i]->sortingOrder(),
                  count + static_cast<int>(i) - 7 + Clouds::CloudsSortingOrder);
    }
    EXPECT_GT(group->cloudsRenderers.front()->sortingOrder(),
              SectorObject("sector_3")->SortingOrder() + 110);
    // The frame round the map is no sector's; unknown ids change nothing.
    EXPECT_EQ(clouds->GetClouds(CloudsController::BorderClouds), nullptr);
    // The border exists as an object in the scene although the controller returns no group for it,
    // so it is looked up by name.
    ASSERT_NE(Named(CloudsController::BorderClouds), nullptr);
    EXPECT_GT(Named(CloudsController::BorderClouds)->transform()->children().size(), 0u);
    // Counted before the calls with an unknown id, so that a setter which quietly adds an entry
    // for sector_99 would show.
    const size_t registered = clouds->Count();
    clouds->SetCloudsAlpha("sector_99", 0.2f);
    clouds->SetCloudsVisibility("sector_99", false);
    clouds->SetCloudsNeighbors("sector_99", 0.2f);
    EXPECT_EQ(clouds->Count(), registered);
    game.reset();
    ResetStatics();
}

TEST(CloudsTest, TheStartSectorsSmallCloudsGoOnceTheirLocationsAreOpen) {
    ResetStatics();
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), kProgress);
    ASSERT_NE(Named("Cloud_greenhouse"), nullptr);
    EXPECT_TRUE(Named("Cloud_greenhouse")->activeSelf());
    EXPECT_TRUE(Named("Cloud_henrys_house")->activeSelf());
    Player()->UnlockLocation("orvo", "sector_46", "greenhouse");
    Player()->SaveData();
    // Read while the game still exists; the reboot then starts at the same wall time, leaving the
    // unlocked location as the difference between the two runs.
    const int64_t now = game->wallClock().NowUnixMs();
    game.reset();
    game = RebootAt(data.path(), now);
    EXPECT_FALSE(Named("Cloud_greenhouse")->activeSelf());
    // This location was not unlocked, so its cloud has to survive the reboot: opening one location
    // must not clear the whole sector.
    EXPECT_TRUE(Named("Cloud_henrys_house")->activeSelf());
    game.reset();
    ResetStatics();
}

TEST(DayNightTest, ASegmentTakesTheColourOfItsPartOfTheDay) {
    const engine::Color white = engine::Color::White();
    const engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    const engine::Color blue{0.2f, 0.3f, 0.8f, 1.0f};
    // A night written from 22 h to 6 h starts after it ends and never holds.
    const std::vector<TimeOfDayParams> wrapped = {Segment(22, blue, 6, blue)};
    // No hour is both at or after 22 and before 6, so even 23 and 3 get no colour.
    for (int64_t hour : {22, 23, 0, 3, 5}) {
        EXPECT_FALSE(DayNightCycleController::ColorAt(wrapped, hour * kHour)) << hour;
    }
    // Split at midnight it does.
    const std::vector<TimeOfDayParams> split = {Segment(22, blue, 24, blue),
                                                Segment(0, blue, 6, blue)};
    for (int64_t hour : {22, 23, 0, 3, 5}) {
        ASSERT_TRUE(DayNightCycleController::ColorAt(split, hour * kHour)) << hour;
    }
    // Within a segment the colour runs from its start to its end; the end hour is the next one's.
    const std::vector<TimeOfDayParams> day = {Segment(8, white, 10, black),
                                              Segment(10, black, 12, blue)};
    struct Case {
        int64_t second;
        float red;
    };
    // At 9 h the first segment is half way from white to black, red 0.5. At 10 h the second one
    // has taken over at black, and at 11 h it is half way from red 0 to 0.2, so 0.1.
    for (const Case& c : {Case{8 * kHour, 1.0f}, Case{9 * kHour, 0.5f}, Case{10 * kHour, 0.0f},
                          Case{11 * kHour, 0.1f}}) {
        auto color = DayNightCycleController::ColorAt(day, c.second);
        ASSERT_TRUE(color) << c.second;
        EXPECT_NEAR(color->r, c.red, 1e-4f) << c.second;
    }
    // The end hour is excluded and no segment follows, so 12 h has no colour.
    EXPECT_FALSE(DayNightCycleController::ColorAt(day, 12 * kHour));
    // A later segment holding the same time wins.
    const std::vector<TimeOfDayParams> overlap = {Segment(0, white, 24, white),
                                                  Segment(6, black, 7, black)};
    // Both segments hold 06:00:10. The first would give red 1, the second gives 0.
    EXPECT_NEAR(DayNightCycleController::ColorAt(overlap, 6 * kHour + 10)->r, 0.0f, 1e-4f);
}

TEST(DayNightTest, TheGameClockRuns96TimesFasterFromItsStartTime) {
    const int64_t start =
        DayNightCycleController::LocalSeconds(DayNightCycleController::START_GAME_TIME);
    // The start time is the anchor where real and game seconds are equal; the factor applies to
    // what has passed since.
    EXPECT_EQ(DayNightCycleController::InternalTimeAt(start), start);
    // One real minute is 96 game minutes; a game day passes in 15 real minutes.
    const int64_t t = start + 123456;
    // Differences are compared, from an arbitrary moment after the start: 60 s become 5760 game
    // seconds, and 900 s become 86400, one full day.
    EXPECT_EQ(DayNightCycleController::InternalTimeAt(t + 60) -
                  DayNightCycleController::InternalTimeAt(t),
              96 * 60);
    EXPECT_EQ(DayNightCycleController::InternalTimeAt(t + 900) -
                  DayNightCycleController::InternalTimeAt(t),
              86400);
    // The zone of a calendar time does not move the clock.
    engine::CivilTime local = DayNightCycleController::START_GAME_TIME;
    // Two hours of offset would shift the result by 7200 s if LocalSeconds took the zone into
    // account.
    local.utcOffsetSeconds = 7200;
    EXPECT_EQ(DayNightCycleController::LocalSeconds(local), start);
}

TEST(DayNightTest, TheMapTintsTheTownByTheGameClockAndTicksItOn) {
    ResetStatics();
    testsupport::TempDir data;
    auto game = BootToMap(data.path());
    DayNightCycleController* cycle = Map()->dayNightCycleController.Get();
    ASSERT_NE(cycle, nullptr);
    EXPECT_FLOAT_EQ(cycle->TimeMultiplier(), 96.0f);
    // Every hour of the sample day belongs to a segment.
    for (int64_t hour = 0; hour < 24; ++hour) {
        EXPECT_TRUE(DayNightCycleController::ColorAt(cycle->_timeOfDayParams, hour * kHour))
            << hour;
    }
    // Exist gives an index, so 0 is a valid find and a negative value means that the timer is not
    // registered.
    ASSERT_TRUE(GameManager::TimeManager->Exist(DayNightCycleController::DAY_TIME_CYCLE) >= 0);
    const int64_t before = cycle->InternalTime();
    game->StepSeconds(10.0);
    const int64_t ticked = cycle->InternalTime() - before;
    // The clock moves in whole real seconds of 96 game seconds. Ten stepped seconds may hold nine
    // or ten ticks, depending on where in a second they begin, so 864 and 960 both pass.
    EXPECT_EQ(ticked % 96, 0);
    EXPECT_GE(ticked, 9 * 96);
    EXPECT_LE(ticked, 10 * 96);
    // In C++ the remainder of a negative number is negative, so a day is added and the remainder
    // taken again: -100 becomes 86300, and 500 stays 500.
    const int64_t secondOfDay = ((cycle->InternalTime() % 86400) + 86400) % 86400;
    const engine::Color tint = Map()->MapCamera()->MainCamera()->tint();
    const engine::Color expected =
        *DayNightCycleController::ColorAt(cycle->_timeOfDayParams, secondOfDay);
    // The camera must carry the colour of the clock's present second, so the tint is compared
    // after the ticks and not with the colour at boot.
    EXPECT_NEAR(tint.r, expected.r, 1e-4f);
    EXPECT_NEAR(tint.b, expected.b, 1e-4f);
    // The tooltips' camera is not tinted.
    EXPECT_EQ(GameManager::TooltipController->tooltipCamera->tint(), engine::Color::White());
    game.reset();
    ResetStatics();
}

}  // namespace
}  // namespace game
