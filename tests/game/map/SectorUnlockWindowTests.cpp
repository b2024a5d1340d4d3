/*
 * Drives the sector unlock window in a booted game, from opening it to the payment and what the
 * map, the save and the analytics show afterwards. The fixture gives one sector a fixed cost and a
 * fixed gem price per coin, so the expected amounts can be worked out by hand. Tests set the
 * player's resources, open the window for the sector named in GameManager::SectorId, then tap a
 * button or call its handler directly. Frames are stepped in between to let the interface catch up
 * before results are read.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/map/MapSector.h"
#include "game/map/building/UnlockBuildingUpgradeSectorWindow.h"
#include "game/map/clouds/Clouds.h"
#include "game/map/tooltips/UnlockTooltip.h"
#include "game/map/unlock/UnlockResourceSlot.h"
#include "tests/game/map/SectorHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace sectortest;

// Each test gets its own data folder and its own boot, so payments and unlocked sectors do not
// carry over from one test to the next.
class SectorUnlockWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = BootToMap(data.path(), kProgress);
        // The Part's sector: 10 stars and 50 sector coins, a coin at 2 gems.
        Sector& clockmakers = ContentSectorRecord("sector_7");
        // The order matters: the tests read the stars from slot 0 and the coins from slot 1. Only
        // the coins have a gem price set here; missing stars add nothing to the price the tests
        // expect.
        clockmakers.requirements = {{R::STARS, 10, ""}, {R::SECTOR_CURRENCY, 50, ""}};
        SetPrice(R::SECTOR_CURRENCY, 2);
    }
    void TearDown() override {
        // The game is destroyed while the statics it ran with are still in place; only then are
        // they reset.
        game.reset();
        ResetStatics();
    }

    // The show call takes no sector, so the id has to be in GameManager::SectorId first. The
    // window is fetched again on each call, and tests that reopen it use the new pointer.
    SectorUnlockWindow* Open(const std::string& sectorId, bool superPlay = false) {
        GameManager::SectorId = sectorId;
        GameManager::UIController->ShowSectorUnlockWindow(superPlay);
        game->StepFrames(2);
        return Windows()->SectorUnlockWindow();
    }
    void CloseWindow() {
        // The guard lets a test call this even if the window has already closed itself.
        if (GameManager::WindowManager->HasWindows()) {
            GameManager::WindowManager->RemoveWindow();
        }
        game->StepFrames(2);
    }
    // Counts the records instead of asking whether the sector is unlocked, because a yes or no
    // answer would not reveal a duplicate.
    size_t Records(const std::string& sectorId) {
        size_t n = 0;
        for (const SectorData& s : Player()->GetAllUnlockedSectors("orvo")) {
            n += s.sectorId == sectorId ? 1 : 0;
        }
        return n;
    }

    // Members are destroyed in reverse order, so the folder goes after the game that writes into
    // it.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

// The Part's example end to end: the sector's bubble opens its window, the
// premium unlock pays the shortfall, keeps the stars and opens the land.
TEST_F(SectorUnlockWindowTest, APremiumUnlockPaysWhatIsShortAndOpensTheSector) {
    // Two stars more than needed and 30 coins too few, which at 2 gems a coin makes a price of 60.
    Player()->SetResource(R::STARS, 12);
    Player()->SetResource(R::SECTOR_CURRENCY, 20);
    Tooltips()->RemoveUnlockTooltip("orvo", "sector_7");
    Tooltips()->AddUnlockTooltip("orvo", "sector_7", false);
    Map()->MapCamera()->GotoSector(SectorObject("sector_7"));
    game->StepFrames(2);
    UnlockTooltip* bubble = Tooltips()->GetUnlockTooltip("sector_7");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->gameObject()->name(), "UnlockTooltip_sector_7");
    TapUi(*game, bubble->myButton.Get());
    game->StepFrames(2);

    ASSERT_TRUE(Stacked(WindowType::SectorUnlockWindow));
    SectorUnlockWindow* window = Windows()->SectorUnlockWindow();
    EXPECT_FALSE(window->SuperPlayMode);
    EXPECT_EQ(window->sectorNameText->text(), "Clockmaker's Row");
    ASSERT_EQ(window->Slots().size(), 2u);
    // A row that is covered shows the need on both sides.
    UnlockResourceSlot* stars = window->Slots()[0].Get();
    // The player has 12 stars, but the text stops at the 10 needed.
    EXPECT_EQ(stars->countText->text(), "10/10");
    EXPECT_EQ(stars->progressImage->sprite()->name, UnlockResourceSlot::FullSlotImageName);
    UnlockResourceSlot* coins = window->Slots()[1].Get();
    EXPECT_EQ(coins->countText->text(), "20/50");
    // 20 of 50 coins fill 0.4 of the bar.
    EXPECT_FLOAT_EQ(coins->progressImage->fillAmount(), 0.4f);
    EXPECT_EQ(coins->progressImage->sprite()->name, UnlockResourceSlot::ProgressSlotImageName);
    EXPECT_TRUE(Shown(window->unlockButtonWithSpecialCurreny.Get()));
    EXPECT_FALSE(Shown(window->unlockButton.Get()));
    EXPECT_FALSE(Shown(window->inactiveUnlockButton.Get()));
    EXPECT_EQ(window->unlockPremiumValueText->text(), "60");
    UIController* ui = GameManager::UIController.Get();
    EXPECT_TRUE(ui->GetTopElement(R::STARS)->activeSelf());
    EXPECT_TRUE(ui->GetTopElement(R::SPECIAL_CURRENCY)->activeSelf());
    EXPECT_FALSE(ui->GetTopElement(R::MAIN_CURRENCY)->activeSelf());

    // The clouds of a neighbour thin out once the land next to them is owned.
    Clouds* portClouds = Map()->CloudsController()->GetClouds("sector_3");
    // Set to full first, so that the lower value read later can only come from the unlock.
    portClouds->SetAlpha(1.0f);
    TapUi(*game, window->unlockButtonWithSpecialCurreny.Get());
    game->StepSeconds(1.0);

    // The 20 coins in hand are used up and the 30 missing ones cost 60 of the 100 gems. The stars
    // are a threshold, not a payment, so all 12 remain.
    EXPECT_EQ(Have(R::SECTOR_CURRENCY), 0);
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), 40);
    EXPECT_EQ(Have(R::STARS), 12);
    EXPECT_TRUE(Player()->IsSectorUnlocked("orvo", "sector_7"));
    EXPECT_FALSE(Stacked(WindowType::SectorUnlockWindow));
    MapSector* sector = SectorObject("sector_7");
    EXPECT_EQ(sector->Activity(), MapSector::SectorActivity::Unlocked);
    EXPECT_FALSE(Map()->CloudsController()->GetClouds("sector_7")->Visible());
    EXPECT_FLOAT_EQ(portClouds->Alpha(), MapController::NeighbourCloudsAlpha);
    EXPECT_EQ(Tooltips()->GetUnlockTooltip("sector_7"), nullptr);
    EXPECT_TRUE(sector->Selected());
    EXPECT_EQ(sector->SpriteRenderer()->sprite()->name, "sector_7_lvl0");
    // Saved at once.
    SaveData saved = ReadSave(data.path());
    // Read back from the save on disk, not from the live player, so a payment kept only in memory
    // would fail here.
    EXPECT_EQ(SavedResource(saved, R::SPECIAL_CURRENCY), 40);
    bool savedSector = false;
    for (const SectorData& s : saved.mapData->mapDataList.front().sectorData) {
        savedSector = savedSector || s.sectorId == "sector_7";
    }
    EXPECT_TRUE(savedSector);
}

// Stars are decided first: with too few, the button is inactive whatever the coins. With enough
// stars, missing coins choose between the premium and the plain button.
TEST_F(SectorUnlockWindowTest, TheButtonsFollowTheStarsAndThePriceOfWhatIsShort) {
    struct Case {
        const char* what;
        int32_t stars, coins;
        bool plain, premium, inactive;
        const char* price;
    };
    // The price counts coins alone. Nine stars with 60 coins still show "0" on an inactive button,
    // and with nothing at all the price is 50 times 2, "100".
    const Case cases[] = {
        {"everything there", 12, 60, true, false, false, "0"},
        {"coins short", 12, 20, false, true, false, "60"},
        {"stars short, coins there", 9, 60, false, false, true, "0"},
        {"both short", 0, 0, false, false, true, "100"},
    };
    for (const Case& c : cases) {
        // Resources are set before the window opens, because an open window updates its price but
        // keeps its buttons when amounts change.
        Player()->SetResource(R::STARS, c.stars);
        Player()->SetResource(R::SECTOR_CURRENCY, c.coins);
        SectorUnlockWindow* window = Open("sector_7");
        EXPECT_EQ(Shown(window->unlockButton.Get()), c.plain) << c.what;
        EXPECT_EQ(Shown(window->unlockButtonWithSpecialCurreny.Get()), c.premium) << c.what;
        EXPECT_EQ(Shown(window->inactiveUnlockButton.Get()), c.inactive) << c.what;
        EXPECT_EQ(window->unlockPremiumValueText->text(), c.price) << c.what;
        EXPECT_EQ(window->inactiveUnlockPremiumValueText->text(), c.price) << c.what;
        CloseWindow();
    }
    // The inactive button only sounds.
    Player()->SetResource(R::STARS, 0);
    // The coins are still 0 from the last case, so the price is 100 and the player's 100 gems
    // would cover it. Only the stars stand in the way, which shows that gems cannot replace them.
    SectorUnlockWindow* window = Open("sector_7");
    // Cleared after the window has opened, so that only sounds from the tap are counted.
    engine::AudioSystem::Current().nullBackend()->ClearLog();
    TapUi(*game, window->inactiveUnlockButton.Get());
    game->StepFrames(2);
    EXPECT_EQ(SoundStarts("button_unactive"), 1);
    EXPECT_TRUE(Stacked(WindowType::SectorUnlockWindow));
    EXPECT_FALSE(Player()->IsSectorUnlocked("orvo", "sector_7"));
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), 100);
}

// The same sector is opened twice and only the super play flag differs, so the change in the texts
// comes from the flag alone.
TEST_F(SectorUnlockWindowTest, TheTextsFollowHowTheWindowWasReached) {
    SectorUnlockWindow* window = Open("sector_7", false);
    EXPECT_TRUE(Shown(window->descriptionText.Get()));
    EXPECT_EQ(window->sectorReadyInfoText->text(),
              "Gather stars and sector coins to unlock this district.");
    CloseWindow();
    window = Open("sector_7", true);
    EXPECT_FALSE(Shown(window->descriptionText.Get()));
    EXPECT_EQ(window->sectorReadyInfoText->text(),
              "Unlock this district to go on with your journey!");
    // The name's ribbon fits the name once the frame is drawn.
    game->StepFrames(1);
    EXPECT_FLOAT_EQ(
        window->secondFrameImageRectTransform->sizeDelta().x,
        window->sectorNameText->preferredWidth() + SectorUnlockWindow::NameFramePadding);
}

// With 20 of 50 coins the price is 60 gems. The player has 10, so the shop is told that 50 are
// lacking.
TEST_F(SectorUnlockWindowTest, TooFewGemsOpenTheShopOnItsGemTabAndPayNothing) {
    Player()->SetResource(R::SECTOR_CURRENCY, 20);
    Player()->SetResource(R::SPECIAL_CURRENCY, 10);
    SectorUnlockWindow* window = Open("sector_7");
    // Starts capturing just before the press, so the single line expected is the one the press
    // causes.
    LogCapture shop("ExternalShopWindow");
    window->UnlockSectorWithSpecialCurrency();
    ASSERT_EQ(shop.lines.size(), 1u);
    EXPECT_NE(shop.lines[0].find("tab 1, lacking 50"), std::string::npos) << shop.lines[0];
    // A refused payment must leave both amounts as they were, without taking the coins first, and
    // keep the window open for another try.
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), 10);
    EXPECT_EQ(Have(R::SECTOR_CURRENCY), 20);
    EXPECT_FALSE(Player()->IsSectorUnlocked("orvo", "sector_7"));
    EXPECT_TRUE(Stacked(WindowType::SectorUnlockWindow));
}

// Every payment looks at the player's resources as they are at the press.
TEST_F(SectorUnlockWindowTest, APressPaysOnceAndOnlyWhatIsShortAtThatMoment) {
    Player()->SetResource(R::SECTOR_CURRENCY, 60);
    SectorUnlockWindow* window = Open("sector_7");
    ASSERT_TRUE(Shown(window->unlockButton.Get()));
    // Coins spent while the window is up: the price follows, the buttons keep their state.
    Player()->AddResource(R::SECTOR_CURRENCY, -30);
    // 60 coins less 30 leaves 20 short of the 50, at 2 gems each.
    EXPECT_EQ(window->unlockPremiumValueText->text(), "40");
    EXPECT_EQ(window->Slots()[1]->countText->text(), "30/50");
    EXPECT_TRUE(Shown(window->unlockButton.Get()));
    // The plain button no longer unlocks for free.
    window->UnlockSector();
    EXPECT_FALSE(Player()->IsSectorUnlocked("orvo", "sector_7"));
    EXPECT_EQ(Have(R::SECTOR_CURRENCY), 30);
    // The refused press also brings the buttons up to date, so the premium one is now offered.
    EXPECT_FALSE(Shown(window->unlockButton.Get()));
    EXPECT_TRUE(Shown(window->unlockButtonWithSpecialCurreny.Get()));

    // The first call takes the 30 coins and 40 gems, leaving 60 gems. The two calls after it stand
    // for further presses and must neither pay nor record anything.
    window->UnlockSectorWithSpecialCurrency();
    window->UnlockSectorWithSpecialCurrency();
    window->UnlockSector();
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), 60);
    EXPECT_EQ(Have(R::SECTOR_CURRENCY), 0);
    EXPECT_EQ(Records("sector_7"), 1u);
    // The record is made once, whoever asks again.
    Player()->UnlockSector("orvo", "sector_7");
    EXPECT_EQ(Records("sector_7"), 1u);
    game->StepFrames(2);
    // The analytics log must agree with the save: one event in spite of the repeated calls.
    EXPECT_EQ(Count(Reports(data.path(), "engine_analytics"), "unlock_sector:sector_7"), 1);
}

// Both ports are unlocked in one game, one after the other, because the report depends on which of
// them it is.
TEST_F(SectorUnlockWindowTest, APortOpensItsPopupAndOnlyTheSecondPortIsReported) {
    struct Case {
        const char* id;
        int reports;
    };
    // Set once for both rounds; the check for the plain button in each round confirms that what is
    // left still covers the second port.
    Player()->SetResource(R::STARS, 12);
    Player()->SetResource(R::SECTOR_CURRENCY, 300);
    for (const Case& c : {Case{"sector_3", 0}, Case{"sector_16", 1}}) {
        SectorUnlockWindow* window = Open(c.id);
        ASSERT_TRUE(Shown(window->unlockButton.Get())) << c.id;
        window->UnlockSector();
        game->StepFrames(2);
        EXPECT_TRUE(Player()->IsSectorUnlocked("orvo", c.id)) << c.id;
        UnlockBuildingUpgradeSectorWindow* popup = Windows()->UnlockBuildingUpgradeSectorWindow();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(Shown(popup)) << c.id;
        EXPECT_EQ(popup->SectorId(), c.id);
        GameManager::UIController->CloseCurrentWindow();
        game->StepFrames(2);
        // A port waits for its first building step.
        EXPECT_NE(Tooltips()->GetUpgradeReadyTooltip(c.id), nullptr) << c.id;
        for (const char* service : {"engine_analytics", "app_analytics"}) {
            // The log is read from its start each time, so the count is a running total: 0 after
            // the first port and 1 after the second. The name has no value after it, so it matches
            // only an event without a text parameter.
            EXPECT_EQ(Count(Reports(data.path(), service), "garden_temple_second_port_unlocked"),
                      c.reports)
                << c.id << " " << service;
        }
        // Clears the selection and lets a second pass before the next port is opened in the same
        // game.
        Map()->Deselect(false);
        game->StepSeconds(1.0);
    }
}

}  // namespace
}  // namespace game
