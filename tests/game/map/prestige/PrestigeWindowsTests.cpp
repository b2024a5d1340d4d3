/*
 * Drives the prestige windows of a booted game and checks what they show and what they change.
 * Each test sets up the player first, asks the UI controller for a window, steps the game so that
 * the window can open and fill, and then reads view fields, the window stack and the player's
 * data. Rows of the level list are reached through a jump to their index, because the list is a
 * recycling one. The last test needs no window and builds the two level pictures under a bare
 * holder object.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/RecyclingList.h"
#include "game/map/MapServices.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/map/prestige/EndLevelImage.h"
#include "game/map/prestige/StartLevelImage.h"
#include "tests/game/map/prestige/PrestigeHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace prestigetest;

class AllLevelsWindowTest : public PrestigeTest {
protected:
    // Time has to run between the request and the reading of the list, so the 1.5 s belong to the
    // opening. Player changes made after this call are not assumed to reach the rows: the stars
    // test refreshes the list itself.
    AllLocationsScrollView* Open() {
        GameManager::UIController->ShowAllLevelsWindow();
        game->StepSeconds(1.5);
        return Windows()->AllLevelsWindow()->_scrollView.Get();
    }
    // The row of that item once the list shows it.
    PrestigeSlotAll* RowAt(AllLocationsScrollView* list, int index) {
        // A recycling list keeps objects for the rows in view and may hand the same object to
        // another index later. The jump and two frames bring the row in; callers finish with one
        // row before they ask for the next.
        list->List()->JumpTo(index);
        game->StepFrames(2);
        return list->GetSlot(index);
    }
    // An empty reference counts as not shown. The object's own flag is read, so a hidden parent
    // does not make this false.
    static bool Shows(const engine::Ref<engine::GameObject>& view) {
        return view && view->activeSelf();
    }
};

TEST_F(AllLevelsWindowTest, OneRowPerLocationInLevelOrderAndAClosingComingSoon) {
    Player()->SetPlayerLevel(2);
    // The 12 set here returns in the checks below: it is the limit in the search for the current
    // row and the amount taken off the next row's need.
    Player()->AddResource(R::PRESTIGE, 12, {}, true, false);
    game->StepSeconds(6.0);
    AllLocationsScrollView* list = Open();
    ASSERT_NE(list, nullptr);
    const auto locations = Player()->GetAllLocations();
    // With n locations the list has n + 1 rows: indexes 0 to n - 1 are locations, and row n is the
    // closing one, recognised by its missing Location.
    ASSERT_EQ(list->Count(), static_cast<int32_t>(locations.size()) + 1);
    EXPECT_FALSE(list->_data.back().Location.has_value());
    // Starts at 1 so that each location has a predecessor to compare with. Equal levels are
    // allowed side by side.
    for (size_t i = 1; i < locations.size(); ++i) {
        EXPECT_LE(locations[i - 1]->prestigeLevel, locations[i]->prestigeLevel);
    }
    // The last location the player's prestige reaches is the current row.
    int32_t last = -1;
    // The loop runs to the end and keeps the latest match. With needs of 0, 10 and 20 against 12
    // prestige, last becomes 0, then 1, and stays 1. It would remain -1 if nothing were reached.
    for (size_t i = 0; i < locations.size(); ++i) {
        if (ContentManager::GetLocationPrestige(*locations[i]) <= 12) {
            last = static_cast<int32_t>(i);
        }
    }
    EXPECT_EQ(list->_currentLocationIndex, last);
    EXPECT_EQ(list->_data[0].SectorId, "sector_46");

    PrestigeSlotAll* current = RowAt(list, last);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(Shows(current->_current.slot));
    EXPECT_FALSE(Shows(current->_completed.slot));

    // Row 0 can look completed because the current row lies further down; with last at 0 it would
    // be the current row itself.
    PrestigeSlotAll* done = RowAt(list, 0);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(Shows(done->_completed.slot));
    EXPECT_EQ(done->LocationId(), "lucys_trunk");
    EXPECT_EQ(done->_completed.nameText->text(), "Lucy's Trunk");
    EXPECT_EQ(done->_completed.levelText->text(), "1");
    EXPECT_NE(done->_completed.image->sprite(), nullptr);
    EXPECT_TRUE(Shows(done->_completed.rewardsTitle));

    PrestigeSlotAll* next = RowAt(list, last + 1);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(Shows(next->_next.slot));
    // This index is valid as long as 12 prestige leaves some location unreached. A need of 20
    // would give the text "8 more prestige to unlock".
    const int32_t need = ContentManager::GetLocationPrestige(*locations[last + 1]);
    EXPECT_EQ(next->_next.titleText->text(), std::to_string(need - 12) + " more prestige to unlock");

    PrestigeSlotAll* soon = RowAt(list, list->Count() - 1);
    ASSERT_NE(soon, nullptr);
    EXPECT_TRUE(Shows(soon->_comingSoonSlot));
    EXPECT_FALSE(Shows(soon->_current.slot));
}

TEST_F(AllLevelsWindowTest, TheClosingRowStaysComingSoonWhenEveryLocationIsReached) {
    Player()->SetPlayerLevel(6);
    Player()->AddResource(R::PRESTIGE, 200, {}, true, false);
    game->StepSeconds(6.0);
    AllLocationsScrollView* list = Open();
    // Once all locations are reached, the current row is the last real location. The closing row
    // sits at Count() - 1, so the location before it is at Count() - 2.
    EXPECT_EQ(list->_currentLocationIndex, list->Count() - 2);
    PrestigeSlotAll* soon = RowAt(list, list->Count() - 1);
    ASSERT_NE(soon, nullptr);
    EXPECT_TRUE(Shows(soon->_comingSoonSlot));
    PrestigeSlotAll* last = RowAt(list, list->Count() - 2);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(Shows(last->_current.slot));
}

// Stars fill as the location list fills them; all five full show the badge.
TEST_F(AllLevelsWindowTest, StarsFollowTheTotalScoreAndAllOfThemShowTheBadge) {
    AllLocationsScrollView* list = Open();
    PrestigeSlotAll* row = RowAt(list, 0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->LocationId(), "lucys_trunk");
    const std::vector<int32_t>& stars =
        ContentSectorRecord("sector_46").locations.front().hoLocation.stars;
    // Nothing needs prestige above 0 before it, so the first row is a completed one.
    const auto& view = row->_completed;
    ASSERT_TRUE(Shows(view.slot));
    // The expected fills come from the location list's own function, so the test pins the
    // agreement of both lists, not particular fractions. It holds while the row's location has a
    // score of 400.
    const std::vector<float> fills = ChangingSlot::StarFills(400, stars);
    for (size_t i = 0; i < view.stars.size() && i < fills.size(); ++i) {
        EXPECT_FLOAT_EQ(view.stars[i]->fillAmount(), fills[i]) << "star " << i;
    }
    EXPECT_FALSE(Shows(view.panelAllStars));

    // One point above the highest threshold is enough for all stars, whatever score the location
    // had before.
    Player()->AddScore("orvo", "sector_46", "lucys_trunk", stars.back() + 1);
    list->List()->Refresh();
    game->StepFrames(2);
    // The row is fetched anew after the refresh, since the earlier pointer need not stand for
    // index 0 any more.
    row = RowAt(list, 0);
    ASSERT_NE(row, nullptr);
    const auto& full = row->_completed;
    EXPECT_TRUE(Shows(full.panelAllStars));
    for (const auto& star : full.stars) {
        EXPECT_FLOAT_EQ(star->fillAmount(), 1.0f);
    }
}

TEST_F(AllLevelsWindowTest, GoingToALocationClosesTheWindowsAndFliesThere) {
    GameManager::SectorId = "sector_46";
    // Puts a second window under the level list, so that the test can tell closing the whole stack
    // from closing just the top window.
    GameManager::UIController->ShowChangingWindow();
    game->StepFrames(2);
    AllLocationsScrollView* list = Open();
    PrestigeSlotAll* row = RowAt(list, 0);
    ASSERT_NE(row, nullptr);
    row->GoToLocation();
    game->StepFrames(2);
    // These checks must come before the wait below. The same window type returns after the flight,
    // and a window left open would satisfy that wait at once.
    EXPECT_FALSE(Stacked(WindowType::AllLevelsWindow));
    EXPECT_FALSE(Stacked(WindowType::ChangingWindow));
    ASSERT_TRUE(game->RunUntil([] { return Stacked(WindowType::ChangingWindow); }, 600,
                               "the list after the flight"));
    EXPECT_EQ(GameManager::SectorId, "sector_46");
}

class NewLocationInfoWindowTest : public PrestigeTest {
protected:
    NewLocationInfoWindow* Window() { return Windows()->NewLocationInfoWindow(); }
};

TEST_F(NewLocationInfoWindowTest, AnnouncesTheLocationAndExploresItsList) {
    Player()->UnlockLocation("orvo", "sector_46", "greenhouse");
    // Raised by hand, so that the false read after the opening shows that the announcement used it
    // up.
    Player()->GetLocationData("orvo", "sector_46", "greenhouse")->showAnimation = true;
    GameManager::UIController->ShowNewLocationInfoWindow("sector_46", "greenhouse");
    game->StepFrames(2);
    ASSERT_TRUE(Stacked(WindowType::NewLocationInfoWindow));
    NewLocationInfoWindow* window = Window();
    EXPECT_EQ(window->locationNameText->text(), "Greenhouse");
    EXPECT_NE(window->mainImage->sprite(), nullptr);
    EXPECT_FALSE(Player()->GetLocationData("orvo", "sector_46", "greenhouse")->showAnimation);
    EXPECT_FALSE(GameManager::UIController->TopPanelController()->gameObject()->activeSelf());

    // Moves the player elsewhere first; otherwise the sector check after exploring would pass
    // without any switch.
    GameManager::SectorId = "sector_9";
    window->ExploreLocation();
    game->StepFrames(2);
    EXPECT_FALSE(Stacked(WindowType::NewLocationInfoWindow));
    EXPECT_TRUE(Stacked(WindowType::ChangingWindow));
    EXPECT_EQ(GameManager::SectorId, "sector_46");
    EXPECT_EQ(Player()->GetSectorData("orvo", "sector_46")->lastPlayedLocationId, "greenhouse");
}

TEST_F(NewLocationInfoWindowTest, ASecondAnnouncementWhileStackedOnlyChangesTheIds) {
    GameManager::UIController->ShowNewLocationInfoWindow("sector_46", "greenhouse");
    game->StepFrames(2);
    // Covers the announcement with another window, so the next request meets one that is stacked
    // but not on top.
    GameManager::UIController->ShowSettingsWindow();
    game->StepFrames(2);
    ASSERT_EQ(StackCount(), 2);
    GameManager::UIController->ShowNewLocationInfoWindow("sector_46", "henrys_house");
    game->StepFrames(2);
    // The count stays at 2 and the announcement stays below: the open window is reused, neither
    // stacked twice nor brought forward.
    EXPECT_EQ(StackCount(), 2);
    EXPECT_FALSE(GameManager::WindowManager->IsLastWindow(Window()));
    EXPECT_EQ(Window()->locationId, "henrys_house");
    // An empty id is no announcement at all.
    GameManager::UIController->ShowNewLocationInfoWindow("sector_46", "");
    EXPECT_EQ(Window()->locationId, "henrys_house");
    // Takes the settings off the top. The id changed at once, but the text is checked after the
    // window is uncovered again.
    GameManager::WindowManager->RemoveWindow();
    game->StepFrames(2);
    EXPECT_EQ(Window()->locationNameText->text(), MapServices::Lockit("henrys_house"));
}

TEST_F(NewLocationInfoWindowTest, ClosingAfterAnUnlockFromTheUpgradeWindowRemovesThatWindowToo) {
    GameManager::SectorId = "sector_46";
    GameManager::UIController->ShowSectorUpgradeWindow();
    game->StepFrames(2);
    GameManager::UIController->ShowNewLocationInfoWindow("sector_46", "greenhouse");
    game->StepFrames(2);
    ASSERT_EQ(StackCount(), 2);
    // One call has to take two windows off: the stack goes from 2 to 0, and the top panel hidden
    // by the announcement is back.
    Window()->Close();
    game->StepFrames(2);
    EXPECT_FALSE(Stacked(WindowType::SectorUpgradeWindow));
    EXPECT_EQ(StackCount(), 0);
    EXPECT_TRUE(GameManager::UIController->TopPanelController()->gameObject()->activeSelf());
}

TEST_F(PrestigeTest, TheLevelStripPicturesShowTheBuildingAndTheLevel) {
    engine::GameObject* holder = engine::GameObject::Create("Strip");
    StartLevelImage* start = StartLevelImage::Build(holder->transform());
    start->Create("sector_3_0", 1);
    EXPECT_NE(start->image->sprite(), nullptr);
    EXPECT_EQ(start->valueText->text(), "Level 1");
    EndLevelImage* end = EndLevelImage::Build(holder->transform());
    // The third argument is the reward, drawn with a plus sign: 15 becomes "+15".
    end->Create("sector_3_1", 2, 15);
    EXPECT_NE(end->image->sprite(), nullptr);
    EXPECT_EQ(end->valueText->text(), "Level 2");
    EXPECT_EQ(end->rewardValue->text(), "+15");
    engine::Destroy(holder);
}

}  // namespace
}  // namespace game
