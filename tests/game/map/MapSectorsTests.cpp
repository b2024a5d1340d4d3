/*
 * Checks how sectors look on the map and what a tap, a flight or a collected upgrade does to them.
 * Each test boots the game to the map, most from a save with some progress, and drives it through
 * taps or the map controller's calls, stepping time so that animations can finish. Results are
 * read from the sector objects, the shared actions panel, the window stack, the player's data and
 * the log of started sounds. A sector's collider shows whether it takes taps, and many checks pair
 * it with the selected state.
 */
#include "engine/anim/Tweens.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/CameraZoom.h"
#include "engine/input/Selector.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/drops/DropController.h"
#include "game/map/SectorActionsPanel.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/map/unlock/SectorUnlockWindow.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace maptest;
using Activity = MapSector::SectorActivity;

struct SectorRow {
    const char* id;
    Activity activity;
    const char* picture;
};

// A missing sector or sprite ends this helper at once, so later rows go unchecked, but the calling
// test carries on.
void ExpectSectors(const std::vector<SectorRow>& rows) {
    for (const SectorRow& row : rows) {
        MapSector* sector = SectorObject(row.id);
        ASSERT_NE(sector, nullptr) << row.id;
        EXPECT_EQ(sector->Activity(), row.activity) << row.id;
        ASSERT_TRUE(sector->SpriteRenderer()->sprite()) << row.id;
        EXPECT_EQ(sector->SpriteRenderer()->sprite()->name, row.picture) << row.id;
    }
}

SectorActionsPanel* Panel() {
    return GameManager::UIController->sectorActionsPanel.Get();
}

// The log gathers starts since it was last cleared, so a test clears it before the action whose
// sounds it counts.
engine::NullAudioBackend& Audio() {
    return *engine::AudioSystem::Current().nullBackend();
}

TEST(MapSectorsTest, AFreshGameShowsEachSectorByItsStarsAndLevel) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path());
    // Every content sector has its object, named by its id, at its place in the layout.
    EXPECT_EQ(MapController::sectors.size(), 9u);
    // A sector whose star demand is met but which is not yet owned is Locked; one that asks for
    // more stars is Unavailable. Both show their level 0 picture.
    ExpectSectors({
        {"sector_46", Activity::Unlocked, "sector_46_lvl0"},
        {"sector_7", Activity::Locked, "sector_7_lvl0"},
        {"sector_20", Activity::Locked, "sector_20_lvl0"},
        {"sector_9", Activity::Unavailable, "sector_9_lvl0"},
        {"sector_3", Activity::Unavailable, "sector_3_lvl0"},
        {"sector_50", Activity::Unavailable, "sector_50_lvl0"},
    });
    // The sector component sits on a child; the parent object carries the id as its name and the
    // place in the layout.
    engine::GameObject* parent = SectorObject("sector_46")->gameObject()->parentObject();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->name(), "sector_46");
    EXPECT_EQ(parent->transform()->position().xy(), (engine::Vec2{-300.0f, 150.0f}));
    // Sectors of higher numbers lie below; the night decorations burn on owned land only.
    EXPECT_LT(SectorObject("sector_46")->SortingOrder(), SectorObject("sector_3")->SortingOrder());
    for (const auto& lamp : SectorObject("sector_46")->nightObjects) {
        EXPECT_TRUE(lamp->activeSelf());
    }
    for (const auto& lamp : SectorObject("sector_7")->nightObjects) {
        EXPECT_FALSE(lamp->activeSelf());
    }
    game.reset();
    ResetStatics();
}

TEST(MapSectorsTest, ASavedGameShowsItsLevelsAndTheSectorsItsStarsReach) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");
    // The save holds 3 stars, which puts the boundary between two rows: "sector_31" asks 3 and is
    // Locked, "sector_16" asks 4 and is Unavailable. Owned sectors show the picture of their saved
    // level.
    ExpectSectors({
        {"sector_46", Activity::Unlocked, "sector_46_lvl2"},
        {"sector_9", Activity::Unlocked, "sector_9_lvl1"},
        {"sector_31", Activity::Locked, "sector_31_lvl0"},  // 3 stars, needs 3
        {"sector_3", Activity::Locked, "sector_3_lvl0"},
        {"sector_16", Activity::Unavailable, "sector_16_lvl0"},  // needs 4
        {"sector_12", Activity::Unavailable, "sector_12_lvl0"},
    });
    game.reset();
    ResetStatics();
}

// Follows one selection through its whole life: tap, rise, switch to another owned sector, close.
// The panel and the map's particles are opposites throughout: the particles are on while nothing
// is selected and off once a sector is.
TEST(MapSectorsTest, TappingAnUnlockedSectorLiftsItAndRaisesItsPanelWithItsMusic) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");
    SectorActionsPanel* panel = Panel();
    auto* panelRect = dynamic_cast<engine::RectTransform*>(panel->transform());
    EXPECT_EQ(panelRect->anchoredPosition(), panel->downPosition);
    // Drops the sounds of the boot, so that the count of sector music below covers this tap alone.
    Audio().ClearLog();

    EXPECT_TRUE(Map()->sectorParticle->activeSelf());
    TapSector(*game, "sector_46");
    // No tap reaches the sector while it rises.
    EXPECT_FALSE(SectorObject("sector_46")->Collider()->enabled());
    EXPECT_FALSE(Map()->sectorParticle->activeSelf());
    // Gives the rise and the panel's slide time to end; the collider comes back on only after the
    // rise.
    game->StepSeconds(1.0);
    EXPECT_TRUE(SectorObject("sector_46")->Collider()->enabled());
    EXPECT_TRUE(SectorObject("sector_46")->Selected());
    EXPECT_EQ(GameManager::SectorId, "sector_46");
    EXPECT_EQ(panelRect->anchoredPosition(), panel->upPosition);
    EXPECT_EQ(panel->sectorNameText->text(), "Lantern Lane");
    EXPECT_TRUE(panel->playButton->gameObject()->activeSelf());
    EXPECT_EQ(Starts("sector_music_1"), 1);

    // Straight to another owned sector: the panel stays up all the way.
    engine::Vec2 up = panel->upPosition;
    MapSector* market = SectorObject("sector_9");
    // The steps of TapSector are written out here because that helper runs two frames after the
    // tap, and the panel must be watched from the first one.
    Map()->MapCamera()->GotoSector(market);
    game->StepFrames(2);
    game->Tap(ScreenPointOf(*market));
    // Stepping one frame at a time catches a panel that dips and comes back, which a single check
    // at the end would miss. The assert stops at the first frame that differs.
    for (int i = 0; i < 60; ++i) {
        game->Step();
        ASSERT_EQ(panelRect->anchoredPosition(), up) << "frame " << i;
    }
    EXPECT_EQ(panel->sectorNameText->text(), "Market Street");
    EXPECT_FALSE(SectorObject("sector_46")->Selected());
    EXPECT_TRUE(market->Selected());

    // Close: the panel goes down, the sector drops back, the map's music returns.
    Audio().ClearLog();
    panel->closeButton->Press();
    game->StepSeconds(1.0);
    EXPECT_EQ(panelRect->anchoredPosition(), panel->downPosition);
    EXPECT_FALSE(market->Selected());
    EXPECT_TRUE(Map()->sectorParticle->activeSelf());
    // The sum covers the three map tracks, so the check holds whichever of them is started, but
    // fails if two are.
    EXPECT_EQ(MapMusicStarts(), 1);
    game.reset();
    ResetStatics();
}

// The sector's activity alone does not decide the answer: "sector_12" and "sector_50" are both
// Unavailable, yet the first opens the unlock window and the second shows a bubble. In each case
// exactly one of the two appears.
TEST(MapSectorsTest, LockedAndUnavailableSectorsAskForTheUnlockOrShowOneBubble) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");
    struct Tap {
        const char* id;
        size_t unlockWindows;
        size_t bubbles;
    };
    // Locked; out of reach with something to play; out of reach with nothing at all.
    for (const Tap& t : {Tap{"sector_31", 1, 0}, Tap{"sector_12", 1, 0}, Tap{"sector_50", 0, 1}}) {
        TapSector(*game, t.id);
        // The tapped sector becomes the current one even though it is never selected.
        EXPECT_EQ(GameManager::SectorId, t.id);
        EXPECT_EQ(GameManager::UIController->IsWindowStacked(WindowType::SectorUnlockWindow),
                  t.unlockWindows == 1)
            << t.id;
        EXPECT_EQ(GameManager::TooltipController->GetUnavailableSectorTooltip(t.id) != nullptr,
                  t.bubbles == 1)
            << t.id;
        // Neither lifts nor opens the sector's panel.
        EXPECT_FALSE(SectorObject(t.id)->Selected()) << t.id;
        EXPECT_EQ(dynamic_cast<engine::RectTransform*>(Panel()->transform())->anchoredPosition(),
                  Panel()->downPosition);
        // The bubble case may leave no window to remove. Where there is one it must go before the
        // next round, because sectors take no taps while a window is up.
        if (GameManager::WindowManager->HasWindows()) {
            GameManager::WindowManager->RemoveWindow();
        }
        Map()->Deselect(true);
        game->StepFrames(2);
    }
    game.reset();
    ResetStatics();
}

// Opening a window turns the sector's collider off in the same call, and removing it turns the
// collider back on in the same call; no frame is needed for either.
TEST(MapSectorsTest, NoSectorTakesATapWhileAWindowIsUp) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");
    UIController* ui = GameManager::UIController.Get();
    ui->ShowSettingsWindow();
    ASSERT_TRUE(GameManager::WindowManager->HasWindows());
    EXPECT_FALSE(SectorObject("sector_46")->Collider()->enabled());

    MapSector* lane = SectorObject("sector_46");
    Map()->MapCamera()->GotoSector(lane);
    game->StepFrames(2);
    // Asks the picker directly first, so a failure tells whether the point still hits the sector
    // or the tap got through some other way.
    EXPECT_EQ(Map()->tapSelect->Pick(ScreenPointOf(*lane)), nullptr);
    game->Tap(ScreenPointOf(*lane));
    game->StepSeconds(0.5);
    EXPECT_FALSE(lane->Selected());

    GameManager::WindowManager->RemoveWindow();
    EXPECT_TRUE(lane->Collider()->enabled());
    // The same tap with the camera unmoved now selects the sector, which shows that the earlier
    // one missed because of the window and not because of its aim.
    game->Tap(ScreenPointOf(*lane));
    game->StepSeconds(0.5);
    EXPECT_TRUE(lane->Selected());
    game.reset();
    ResetStatics();
}

TEST(MapSectorsTest, SuperPlayFliesToTheSuggestedLocationAndGivesTheTapsBack) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");
    MapCamera* camera = Map()->MapCamera();
    // Moves the view away from the lane, whose place is at (-300, 150), so that the flight has a
    // distance to cover.
    camera->GotoPosition({600.0f, -600.0f, 0.0f});
    game->StepFrames(2);
    GameManager::UIController->SuperPlay();
    // Taps are off from the moment the flight is asked for, so a tap cannot select something else
    // on the way; they are back by the end of the two seconds.
    EXPECT_FALSE(SectorObject("sector_46")->Collider()->enabled());
    game->StepSeconds(2.0);
    // The first special object of the start location is still to find.
    EXPECT_TRUE(SectorObject("sector_46")->Selected());
    engine::Vec3 target = SectorObject("sector_46")->Position();
    engine::Vec2 limits = camera->LimitsFor(camera->SmoothZoom()->zoom());
    engine::Vec3 at = camera->MainCamera()->transform()->position();
    // The camera stops at the pan limits for its current zoom, so the expected point is the
    // sector's position clamped to them. Comparing with the raw position would fail for a sector
    // near the map's edge.
    EXPECT_NEAR(at.x, std::clamp(target.x, -limits.x, limits.x), 0.5f);
    EXPECT_NEAR(at.y, std::clamp(target.y, -limits.y, limits.y), 0.5f);
    // Until the location list exists the map keeps its taps.
    EXPECT_TRUE(SectorObject("sector_46")->Collider()->enabled());
    EXPECT_TRUE(Panel()->gameObject()->activeSelf());
    game.reset();
    ResetStatics();
}

// The reward is credited at once while its drop is still in the air: resources, the save file and
// the unlocked locations are checked before a single frame passes.
TEST(MapSectorsTest, CollectingALevelPaysItsFirstRewardAndDropsItFromTheSector) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");
    PlayerManager* player = GameManager::PlayerManager.Get();
    const int32_t prestige = player->GetResource(Config::Resources::PRESTIGE);
    const int32_t coins = player->GetResource(Config::Resources::MAIN_CURRENCY);
    MapSector* lane = SectorObject("sector_46");
    // Collects with the sector already lifted and its panel up, so the deselection checked at the
    // end is a real change.
    TapSector(*game, "sector_46");
    game->StepSeconds(1.0);
    ASSERT_TRUE(lane->Selected());
    // Taken just before collecting, so that a different time afterwards shows that the collecting
    // itself wrote the save.
    const auto saved = std::filesystem::last_write_time(data.path() / "Lanternhall4_Save.dat");

    // Level 2 of the lane pays 15 prestige and 200 coins; only the first row is paid.
    Map()->CollectUpgrade("orvo", "sector_46", false);
    // The save's 12 prestige becomes 27. The coins stay as they were, although the level lists 200
    // of them as its second row.
    EXPECT_EQ(player->GetResource(Config::Resources::PRESTIGE), prestige + 15);
    EXPECT_EQ(player->GetResource(Config::Resources::MAIN_CURRENCY), coins);
    EXPECT_GT(Map()->dropController->FlyingCount(), 0u);
    EXPECT_NE(std::filesystem::last_write_time(data.path() / "Lanternhall4_Save.dat"), saved);
    // 27 prestige free the market's "market_square" (25), not yet "henrys_house" (35).
    EXPECT_TRUE(player->IsLocationUnlocked("orvo", "sector_9", "market_square"));
    EXPECT_FALSE(player->IsLocationUnlocked("orvo", "sector_46", "henrys_house"));
    // The building rises anew, untouchable until it lands, and ends deselected.
    EXPECT_FALSE(lane->Collider()->enabled());
    game->StepSeconds(3.0);
    EXPECT_TRUE(lane->Collider()->enabled());
    EXPECT_FALSE(lane->Selected());
    // The picker must let go of the sector as well; the sector's own flag is checked separately
    // above.
    EXPECT_EQ(Map()->tapSelect->current(), nullptr);
    EXPECT_EQ(lane->SpriteRenderer()->sprite()->name, "sector_46_lvl2");
    game.reset();
    ResetStatics();
}

TEST(MapSectorsTest, PlaceFlightsOpenWhatTheyAskFor) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");
    {
        // To a location of an owned sector, its list opening after the flight.
        MapController::AnimationData place;
        // Just the location is given; the flight finds the owning sector, "sector_9", by itself.
        place.LocationId = "market_square";
        place.DisplayChangingWindow = true;
        Map()->GotoPlaceWithAnimation(place);
        game->StepSeconds(1.0);
        // One second in, the flight has selected the sector and stored the location as last
        // played, but the list is not open yet. It is there after another second, so the two
        // checks pin down the order.
        EXPECT_TRUE(SectorObject("sector_9")->Selected());
        EXPECT_EQ(
            GameManager::PlayerManager->GetSectorData("orvo", "sector_9")->lastPlayedLocationId,
            "market_square");
        EXPECT_FALSE(GameManager::UIController->IsWindowStacked(WindowType::ChangingWindow));
        game->StepSeconds(1.0);
        EXPECT_TRUE(GameManager::UIController->IsWindowStacked(WindowType::ChangingWindow));
        EXPECT_EQ(GameManager::SectorId, "sector_9");
        GameManager::WindowManager->RemoveWindow();
        // Clears the window and the selection and lets the sector settle, so that the second
        // flight starts from a plain map.
        Map()->Deselect(false);
        game->StepSeconds(1.0);
    }
    {
        // To a sector still locked: its unlock, in super-play mode.
        MapController::AnimationData place;
        place.SectorId = "sector_31";
        place.DisplayUnlockWindow = true;
        Map()->GotoPlaceWithAnimation(place);
        game->StepSeconds(1.5);
        EXPECT_TRUE(GameManager::UIController->IsWindowStacked(WindowType::SectorUnlockWindow));
        EXPECT_TRUE(GameManager::UIController->windowsCreator->SectorUnlockWindow()->SuperPlayMode);
        EXPECT_EQ(GameManager::SectorId, "sector_31");
        // A locked sector gets its unlock window without being lifted, just as when it is tapped.
        EXPECT_FALSE(SectorObject("sector_31")->Selected());
    }
    game.reset();
    ResetStatics();
}

// Walks GetGoodPort through three states: the first port affordable, the first one busy and the
// second affordable, and nothing ready. The dot on the button is checked each time with no frame
// stepped after the change.
TEST(MapSectorsTest, ThePortButtonLeadsToTheBuildingSectorThatIsReady) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");
    MapController* map = Map();
    PlayerManager* player = GameManager::PlayerManager.Get();
    engine::Image* dot = map->notificationImage.Get();
    ASSERT_NE(dot, nullptr);
    // The first port's stars and coins are there: it is the one to go to.
    EXPECT_EQ(map->GetGoodPort(), "sector_3");
    EXPECT_TRUE(dot->gameObject()->activeSelf());

    // The first port is owned and waits on a step; the windmill's stars and coins are there.
    player->UnlockSector("orvo", "sector_3");
    // An end time 600 seconds ahead keeps the first port's step running for the whole test, so it
    // cannot count as ready.
    player->GetSectorData("orvo", "sector_3")->buildingUpgrade->endUpgradeTime =
        Helper::ToDateTimeText(Common::UTCNowTimestamp() + 600, Common::Clock());
    player->SetResource(Config::Resources::STARS, 4);
    // The 40 held before plus 110 make 150. Together with the 4 stars set above, which "sector_16"
    // asks for, that makes the second port ready.
    player->AddResource(Config::Resources::SECTOR_CURRENCY, 110);  // 150
    EXPECT_EQ(map->GetGoodPort(), "sector_16");
    EXPECT_TRUE(dot->gameObject()->activeSelf());

    GameManager::UIController->ForceGotoPort();
    game->StepSeconds(1.5);
    MapCamera* camera = map->MapCamera();
    engine::Vec3 port = SectorObject("sector_16")->Position();
    engine::Vec2 limits = camera->LimitsFor(camera->SmoothZoom()->zoom());
    engine::Vec3 at = camera->MainCamera()->transform()->position();
    // As in the super-play flight, the goal is the sector's position clamped to the pan limits at
    // the current zoom.
    EXPECT_NEAR(at.x, std::clamp(port.x, -limits.x, limits.x), 0.5f);
    EXPECT_NEAR(at.y, std::clamp(port.y, -limits.y, limits.y), 0.5f);

    player->AddResource(Config::Resources::SECTOR_CURRENCY, -150);
    // With the currency back at 0 no port is ready, yet an id is still returned: the first port.
    // The hidden dot, not an empty id, is what tells that nothing waits there.
    EXPECT_EQ(map->GetGoodPort(), "sector_3");
    EXPECT_FALSE(dot->gameObject()->activeSelf());
    game.reset();
    ResetStatics();
}

}  // namespace
}  // namespace game
