/*
 * Checks the window that lists a sector's locations, mostly by filling its first row by hand with
 * a chosen location and record and reading which parts of the row are switched on. The row takes
 * some values from what it is handed and others from the player's own record, so tests that need
 * stars or animation marks change the player's record as well. The later tests work with the list
 * as a whole: its scroll to a new row, the reduced energy period after a video, and the replay of
 * a finished puzzle.
 */
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/TimeManager.h"
#include "game/map/ResourceAmountViewer.h"
#include "game/map/changing/ChangingDataSlot.h"
#include "game/shop/ui/AdEnergyWindow.h"
#include "game/tutorial/NewTutorialManager.h"
#include "tests/game/map/LaunchHarness.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace game {
namespace {

using namespace launchtest;

// Reads only the object's own flag, so a hidden parent does not count. That is what the row
// switches, and it keeps the checks independent of what lies above the row.
bool Shown(const engine::Component* c) {
    return c != nullptr && c->gameObject()->activeSelf();
}
bool Shown(const engine::GameObject* g) {
    return g != nullptr && g->activeSelf();
}

// The holder around each bar is what gets hidden, so the bar's parent is asked and not the bar
// itself.
int ShownStars(const ChangingSlot& row) {
    int n = 0;
    for (const auto& bar : row.starsProgressImages) {
        n += bar->transform()->parent()->gameObject()->activeSelf() ? 1 : 0;
    }
    return n;
}

// Looks at the fill alone, whether or not the star is shown. A bar just short of 1 does not count
// as earned.
int FullStars(const ChangingSlot& row) {
    int n = 0;
    for (const auto& bar : row.starsProgressImages) {
        n += bar->fillAmount() >= 1.0f ? 1 : 0;
    }
    return n;
}

int ShownRewards(const ChangingSlot& row) {
    int n = 0;
    for (const auto& viewer : row.resourceAmountViewers) {
        n += Shown(viewer.Get()) ? 1 : 0;
    }
    return n;
}

// Returns a reference to the location GetLocation points at. Tests that need other requirements
// take a copy and change that.
const Location& ContentLocation(const std::string& sectorId, const std::string& id) {
    const Location* loc = GameManager::ContentManager->GetLocation("orvo", sectorId, id);
    EXPECT_NE(loc, nullptr) << id;
    return *loc;
}

class ChangingWindowTest : public ::testing::Test {
protected:
    // Each test starts with the list open on sector_46 and its first row at hand. The list and row
    // are plain pointers to objects owned elsewhere, valid only while the game runs.
    void SetUp() override {
        game = BootToMap(data.path(), "launch_progress.json");
        list = OpenList(*game, "sector_46");
        ASSERT_NE(list, nullptr);
        row = Row(list, 0);
        ASSERT_NE(row, nullptr);
    }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    // Fills the first row with a location and a record, as the list does.
    void Fill(const Location& location, std::optional<LocationData> record) {
        row->Create(location, record);
    }
    // Builds a record to hand to a row. It is separate from the player's own, so changing it
    // changes nothing the player has stored.
    static LocationData Record(const std::string& id, int32_t score, int32_t total,
                               bool animation = false) {
        LocationData d;
        d.locationId = id;
        d.score = score;
        d.totalScore = total;
        d.showAnimation = animation;
        return d;
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    ChangingWindow* list = nullptr;
    ChangingSlot* row = nullptr;
};

TEST_F(ChangingWindowTest, OneRowPerLocationNamedAfterItWithTheSectorsBar) {
    const char* ids[] = {"lucys_trunk",   "greenhouse",     "henrys_house",     "railway_tower_2",
                         "lamplighter",   "night_watch",    "old_well",         "herb_cellar",
                         "airship_field", "river_crossing", "river_crossing_2", "railway_tower_1"};
    ASSERT_EQ(list->changingWindowScrollView->Count(), static_cast<int>(std::size(ids)));
    // Before the jumps below recycle the first row.
    EXPECT_EQ(row->titleText->text(), "Lucy's Trunk");
    for (int i = 0; i < static_cast<int>(std::size(ids)); ++i) {
        // The list reuses a few row objects, so a row exists only near the visible part. Each
        // index is brought into view and given one frame before its row is looked up.
        list->changingWindowScrollView->List()->JumpTo(i);
        game->StepFrames(1);
        ChangingSlot* slot = Row(list, i);
        ASSERT_NE(slot, nullptr) << i;
        EXPECT_EQ(slot->gameObject()->name(), ids[i]);
    }
    UIController* ui = GameManager::UIController.Get();
    // The bar at the top is set for this window: energy and prestige are shown and coins are not.
    EXPECT_TRUE(ui->GetTopElement(Config::Resources::ENERGY)->activeSelf());
    EXPECT_TRUE(ui->GetTopElement(Config::Resources::PRESTIGE)->activeSelf());
    EXPECT_FALSE(ui->GetTopElement(Config::Resources::MAIN_CURRENCY)->activeSelf());
    // The window's steps of the tutorial are registered with it.
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    EXPECT_EQ(tutorial->Step16.Get(), list->step16.Get());
    EXPECT_EQ(tutorial->Step23.Get(), list->step23.Get());
    EXPECT_EQ(tutorial->Step25.Get(), list->step25.Get());
}

TEST_F(ChangingWindowTest, RowStatesFollowTheLocationAndThePlayersRecord) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    Location wood = ContentLocation("sector_46", "henrys_house");
    // Replaces all requirements of the copy with a single one, so wood alone can be what locks the
    // row.
    wood.hoLocation.unlockRequirements = {{Config::Resources::WOOD, 50, "", ""}};
    Location story = ContentLocation("sector_46", "railway_tower_2");
    // Prestige the player holds: only the special object locks it.
    for (auto& r : story.cutsceneLocation.unlockRequirements) {
        if (r.resource == Config::Resources::PRESTIGE) {
            r.value = 10;
        }
    }
    Location fair = ContentLocation("sector_31", "summer_fair");
    struct Case {
        const char* what;
        // Held by value, so the copies changed above can stand in the table beside unchanged
        // content.
        Location location;
        std::optional<LocationData> record;
        bool play, lock, finished;
        int stars;  // star holders shown
        int rewards;
        const char* requirement;  // text of the missing-resource line, or null
        bool cutsceneLine;
        int specialObjects;
    };
    const Case cases[] = {
        {"new hidden-object location", ContentLocation("sector_46", "lucys_trunk"),
         Record("lucys_trunk", -1, 0), true, false, false, 5, 5, nullptr, false, 3},
        {"locked by prestige", ContentLocation("sector_46", "henrys_house"), std::nullopt, false,
         true, false, 5, 0, "Collect<sprite=0>23 Prestige", false, 0},
        {"locked by a material", wood, std::nullopt, false, true, false, 5, 0, nullptr, false, 0},
        {"story locked by a special object", story, std::nullopt, false, true, false, 0, 0, nullptr,
         false, 1},
        {"locked by a story", fair, std::nullopt, false, true, false, 5, 0, nullptr, true, 0},
        {"all stars earned", ContentLocation("sector_46", "lucys_trunk"),
         Record("lucys_trunk", 9000, 9000), true, false, true, 0, 5, nullptr, false, 3},
    };
    // All cases go through the same row one after another, so each also proves that the row clears
    // what the case before it left switched on, such as the special object slots.
    for (const Case& c : cases) {
        // The stars read the player's own record of the location.
        if (c.record) {
            player->GetLocationData("orvo", "sector_46", "lucys_trunk")->totalScore =
                c.record->totalScore;
        }
        Fill(c.location, c.record);
        EXPECT_EQ(row->gameObject()->name(), c.location.id) << c.what;
        EXPECT_EQ(Shown(row->playButton.Get()), c.play) << c.what;
        EXPECT_EQ(Shown(row->lockedButton.Get()), c.lock) << c.what;
        EXPECT_EQ(Shown(row->finishedPanel.Get()), c.finished) << c.what;
        EXPECT_EQ(ShownStars(*row), c.stars) << c.what;
        EXPECT_EQ(ShownRewards(*row), c.rewards) << c.what;
        EXPECT_EQ(Shown(row->cutscenePanel.Get()), c.cutsceneLine) << c.what;
        EXPECT_EQ(static_cast<int>(row->slots.size()), c.specialObjects) << c.what;
        // Only the prestige case sets a text. There the icon sits inside one combined line, so the
        // separate "Collect" text has to be off.
        if (c.requirement != nullptr) {
            EXPECT_EQ(row->resourceText->text(), c.requirement) << c.what;
            EXPECT_FALSE(Shown(row->collectText.Get())) << c.what;
        }
        // Story rows draw their picture in an image of their own, so the one to check depends on
        // the location. A locked row is fully grey and an open one has full colour.
        const float grey = c.location.isCutscene ? row->cutsceneMainImage->grayscale()
                                                 : row->mainImage->grayscale();
        EXPECT_EQ(grey, c.lock ? 1.0f : 0.0f) << c.what;
    }
    // A plain resource names what is missing next to its icon.
    Fill(wood, std::nullopt);
    EXPECT_TRUE(Shown(row->resourcePanel.Get()));
    EXPECT_EQ(row->collectText->text(), "Collect");
    // A material uses separate texts around its icon, so the combined line used for prestige must
    // be hidden.
    EXPECT_EQ(row->resourceNameAndValueText->text(), "50 Wood");
    EXPECT_FALSE(Shown(row->resourceText.Get()));
    Fill(fair, std::nullopt);
    EXPECT_EQ(row->cutsceneText->text(), "Watch the story first");
}

TEST_F(ChangingWindowTest, StarsFillAsThePlayersStarsCountThem) {
    // Thresholds 1000, 2000, 3500, 5000, 7000: a total on a threshold has not earned it yet.
    PlayerManager* player = GameManager::PlayerManager.Get();
    LocationData* record = player->GetLocationData("orvo", "sector_46", "lucys_trunk");
    const Location& location = ContentLocation("sector_46", "lucys_trunk");
    // Values on and just beside the thresholds: 1000 still gives no star and 1001 gives one, 3600
    // gives three, 7000 gives four and 7001 all five.
    for (int32_t total : {0, 999, 1000, 1001, 2000, 3600, 7000, 7001}) {
        // The player's record is changed and then handed to the row, so GetStars and the row work
        // from the same total.
        record->totalScore = total;
        Fill(location, *record);
        const int32_t stars = player->GetStars("orvo", "sector_46", "lucys_trunk");
        // With all five stars the finished panel takes the place of the star holders, so there are
        // no bars to count.
        if (stars == 5) {
            EXPECT_TRUE(Shown(row->finishedPanel.Get())) << total;
            EXPECT_EQ(ShownStars(*row), 0) << total;
        } else {
            EXPECT_EQ(FullStars(*row), stars) << total;
            EXPECT_FALSE(Shown(row->finishedPanel.Get())) << total;
        }
    }
    // Each bar fills over the stretch from the threshold before it: 1500 is past 1000, which fills
    // the first, and halfway from 1000 to 2000, which half fills the second. The third has not
    // begun.
    EXPECT_EQ(ChangingSlot::StarFills(1500, {1000, 2000, 3500}),
              (std::vector<float>{1.0f, 0.5f, 0.0f}));
}

TEST_F(ChangingWindowTest, RewardsShowMainRowsFirstAndAtMostFive) {
    HOLocation ho;
    // The main coin reward moves to the front although it is listed fifth, and the rest keep their
    // order. The empty entry drops out, materials need no main mark to stay, and nails would be
    // sixth and are cut.
    ho.rewards = {{Config::Resources::WOOD, 4, false, -1},
                  {Config::Resources::MAIN_CURRENCY, 50, false, -1},  // not main: left out
                  {Config::Resources::NONE, -1, false, -1},
                  {Config::Resources::BRICK, 2, false, -1},
                  {Config::Resources::MAIN_CURRENCY, 80, true, 40},
                  {Config::Resources::PAINT, 1, false, -1},
                  {Config::Resources::GLASS, 3, false, -1},
                  {Config::Resources::NAILS, 6, false, -1}};
    std::vector<Config::Resources> shown;
    for (const SceneReward& r : ChangingSlot::ShownRewards(ho)) {
        shown.push_back(r.resource);
    }
    using R = Config::Resources;
    EXPECT_EQ(shown, (std::vector<R>{R::MAIN_CURRENCY, R::WOOD, R::BRICK, R::PAINT, R::GLASS}));
    // The start location's row: its main coins first.
    ResourceAmountViewer* first = row->resourceAmountViewers[0].Get();
    // Reads the row as the list itself filled it during set-up, so this checks real content and
    // not the made-up location above.
    EXPECT_EQ(first->Resource(), R::MAIN_CURRENCY);
    EXPECT_EQ(first->_resourceAmountText->text(), "60");
}

TEST_F(ChangingWindowTest, ANewlyUnlockedRowPlaysItsAnimationOnceAndClearsTheMark) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    LocationData* record = player->GetLocationData("orvo", "sector_46", "greenhouse");
    record->showAnimation = true;
    Fill(ContentLocation("sector_46", "greenhouse"), *record);
    // The row was given a copy of the record, so a cleared mark here means that the player's own
    // record was changed. Otherwise the animation would play again on each refill.
    EXPECT_FALSE(record->showAnimation);
    EXPECT_TRUE(Shown(row->unlockParticle.Get()));
    EXPECT_TRUE(Shown(row->secondMainImage.Get()));
    // The second picture is the grey, locked look laid over the row. It is gone once the animation
    // has ended, leaving the main picture fully opaque.
    EXPECT_EQ(row->secondMainImage->grayscale(), 1.0f);
    game->StepSeconds(1.2);
    EXPECT_FALSE(Shown(row->secondMainImage.Get()));
    EXPECT_FLOAT_EQ(row->mainImage->color().a, 1.0f);
    // Refilled later: no animation again.
    Fill(ContentLocation("sector_46", "greenhouse"), *record);
    EXPECT_FALSE(Shown(row->unlockParticle.Get()));
}

TEST_F(ChangingWindowTest, TheListScrollsToTheNewRowWithTheInputPausedMeanwhile) {
    // Closes the list opened in set-up, because the changes below must be in place before it is
    // shown again. The same window object returns, so the list pointer stays usable.
    GameManager::WindowManager->RemoveWindow();
    PlayerManager* player = GameManager::PlayerManager.Get();
    player->UnlockLocation("orvo", "sector_46", "railway_tower_2");
    player->GetLocationData("orvo", "sector_46", "railway_tower_2")->showAnimation = true;
    // Names the fourth location of the sector, index 3 counted from zero, as the place the list
    // has to scroll to.
    player->GetSectorData("orvo", "sector_46")->lastPlayedLocationId = "railway_tower_2";
    GameManager::UIController->ShowChangingWindow();
    EXPECT_EQ(list->lastPlayedSlotIndex, 3);
    EXPECT_EQ(list->animationIndex, 3);
    engine::RecyclingList* rows = list->changingWindowScrollView->List();
    bool pausedWhileScrolling = false;
    for (int i = 0; i < 90; ++i) {
        game->Step();
        if (rows->isScrolling()) {
            // Written only on steps where the list is moving. With no scroll at all it stays
            // false, so the check after the loop also proves that a scroll took place.
            pausedWhileScrolling = !Map()->GetCurrentEventSystem()->enabled();
        }
    }
    EXPECT_TRUE(pausedWhileScrolling);
    EXPECT_FALSE(rows->isScrolling());
    EXPECT_TRUE(Map()->GetCurrentEventSystem()->enabled());
    // Stopped with the new row in view.
    EXPECT_GT(rows->scrollOffset(), 0.0f);
    EXPECT_NE(rows->GetRowView(3), nullptr);
    EXPECT_LE(rows->firstVisibleIndex(), 3);

    // Closed in the middle of its scroll: the input comes back all the same.
    GameManager::WindowManager->RemoveWindow();
    // Back at the top, so that opening the list again has a distance to scroll.
    rows->JumpTo(0);
    GameManager::UIController->ShowChangingWindow();
    // Waits until the scroll has really begun, since closing earlier would not test the
    // interrupted case.
    ASSERT_TRUE(Until(
        *game, [&] { return rows->isScrolling(); }, 120, "the scroll"));
    GameManager::WindowManager->RemoveWindow();
    game->StepFrames(2);
    EXPECT_TRUE(Map()->GetCurrentEventSystem()->enabled());
}

TEST_F(ChangingWindowTest, AWatchedVideoStartsTheReducedPeriodForEveryRow) {
    EXPECT_TRUE(Shown(list->rewardVideoButton.Get()));
    // Ignored while a start is under way.
    GameManager::DisableBackButton = true;
    // Must have no effect while the flag is set, which is why the absence of the window is checked
    // before the flag is cleared and the same call repeated.
    list->WatchRewardVideo();
    EXPECT_FALSE(GameManager::WindowManager->HasWindowType<AdEnergyWindow>());
    GameManager::DisableBackButton = false;
    list->WatchRewardVideo();
    EXPECT_TRUE(GameManager::WindowManager->HasWindowType<AdEnergyWindow>());
    GameManager::WindowManager->RemoveWindow();
    // The list shows again under the closed window and builds its rows anew.
    game->StepSeconds(1.5);

    // The ad energy window reports the granted video back to the list.
    list->OnRewardGrantedOrvo();
    PlayerManager* player = GameManager::PlayerManager.Get();
    // A lower bound and not an exact value, because time keeps running between the grant and this
    // check.
    EXPECT_GT(player->GetRewardVideoRestTime(), 590);
    EXPECT_GE(GameManager::TimeManager->Exist(ChangingWindow::RewardVideoTimer), 0);
    EXPECT_TRUE(GameManager::UIController->GetTopElement(Config::Resources::ENERGY_REWARD_VIDEO)
                    ->activeSelf());
    // While the reduced period runs the offer is withdrawn, and the rows show their energy cost as
    // 1.
    EXPECT_FALSE(Shown(list->rewardVideoButton.Get()));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Row(list, i)->energyCostText->text(), "1") << i;
    }
    // Kept in the save.
    SaveData saved = ReadSave(data.path());
    ASSERT_TRUE(saved.playerInfo->rewardVideoTime.has_value());
    EXPECT_FALSE(saved.playerInfo->rewardVideoTime->rewardVideoEndTime.empty());
}

TEST_F(ChangingWindowTest, APlayedPuzzleReplaysForAdsOrForPremiumCurrency) {
    // A puzzle scene for the replay to start in; the puzzles fill it later.
    game->engine().scenes().RegisterScene(Config::PUZZLE_SCENE, "Puzzle", [] {});
    PlayerManager* player = GameManager::PlayerManager.Get();
    player->UnlockSector("orvo", "sector_7");
    player->UnlockLocation("orvo", "sector_7", "clock_rotate");
    // The mark that turns the play button into the replay button. The sector and location are
    // unlocked first, so the record handed to the row exists.
    player->AddPlayedMiniGame("clock_rotate");
    // The list was opened on sector_46, so the current sector is switched by hand to match the
    // puzzle shown in its row.
    GameManager::SectorId = "sector_7";
    const Location& puzzle = ContentLocation("sector_7", "clock_rotate");
    Fill(puzzle, *player->GetLocationData("orvo", "sector_7", "clock_rotate"));
    // The sample content sells the replay for premium currency.
    EXPECT_TRUE(Shown(row->playMinigameAgainButton.Get()));
    EXPECT_FALSE(Shown(row->playButton.Get()));
    EXPECT_TRUE(Shown(row->desktopContent.Get()));
    EXPECT_EQ(row->currencyCostText->text(), "4");
    EXPECT_EQ(row->playAgainText->text(), "Play again");

    // One short of the price of 4. The tap must then lead to the shop, spend nothing and start
    // nothing.
    player->SetResource(Config::Resources::SPECIAL_CURRENCY, 3);
    // Has to exist before the tap in order to catch the line that the tap causes.
    LogCapture shop("ExternalShopWindow");
    TapUi(*game, row->playMinigameAgainButton.Get());
    EXPECT_EQ(shop.lines.size(), 1u);
    EXPECT_EQ(player->GetResource(Config::Resources::SPECIAL_CURRENCY), 3);
    EXPECT_FALSE(GameManager::DisableBackButton);

    // For ads: three granted videos, the count shown down to the word alone.
    row->_adMode = true;
    // Each grant takes one off: 3 becomes 2 and the text shows "x2", then 1 and the number
    // disappears, and the third grant reaches zero and starts the replay.
    ChangingSlot::PuzzleAdsCounter["clock_rotate"] = 3;
    row->DebugGrant();
    EXPECT_EQ(row->watchAdText->text(), "Watch ad x2");
    row->DebugGrant();
    EXPECT_EQ(row->watchAdText->text(), "Watch ad");
    EXPECT_FALSE(GameManager::DisableBackButton);
    row->DebugGrant();
    // Set only by the last grant. Together with the location id and the last played location it
    // shows that the start is under way.
    EXPECT_TRUE(GameManager::DisableBackButton);
    EXPECT_EQ(GameManager::LocationId, "clock_rotate");
    EXPECT_EQ(player->GetSectorData("orvo", "sector_7")->lastPlayedLocationId, "clock_rotate");
    EXPECT_EQ(ChangingSlot::PuzzleAdsCounter["clock_rotate"], 1);  // the content's series again
    EXPECT_EQ(Map()->locationToDownload, "clock_rotate");
}

}  // namespace
}  // namespace game
