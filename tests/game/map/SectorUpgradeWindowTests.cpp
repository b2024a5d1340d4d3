/*
 * Drives the window that offers a sector's next level, with its two ways to pay: the listed
 * resources and a wait, or gems for an immediate finish. Tests change the level's time, cost or a
 * resource's price in the loaded content first and open the window afterwards, since it fills
 * itself from them. They then press its buttons, or call its methods directly to get past a hidden
 * button, and read the result from the player's resources, the upgrade rules, the save and the
 * logs.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/MapSector.h"
#include "game/map/upgrade/UpgradeResourceSlot.h"
#include "tests/game/map/SectorHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace sectortest;

// The expected numbers rest on what kProgress gives: 4 wood, 100 gems, no brick to cover a cost of
// 2, and the start sector still at level 0.
class SectorUpgradeWindowTest : public ::testing::Test {
protected:
    void SetUp() override { game = BootToMap(data.path(), kProgress); }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    SectorUpgradeWindow* Open(const std::string& sectorId) {
        // ShowSectorUpgradeWindow takes no sector, so the id has to be in GameManager before the
        // call.
        GameManager::SectorId = sectorId;
        GameManager::UIController->ShowSectorUpgradeWindow();
        game->StepFrames(2);
        return Windows()->SectorUpgradeWindow();
    }
    // Index and level agree here because the content lists its levels from 0 upwards. A level
    // beyond the ladder makes at() throw.
    SectorUpgrade& Level(const std::string& sectorId, size_t level) {
        return ContentSectorRecord(sectorId).upgrades.at(level);
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(SectorUpgradeWindowTest, TheWindowShowsTheNextLevelWithItsCostTimeAndReward) {
    SectorUpgradeWindow* window = Open("sector_46");
    ASSERT_TRUE(Stacked(WindowType::SectorUpgradeWindow));
    EXPECT_EQ(window->sectorNameText->text(), "Lantern Lane");
    ASSERT_EQ(window->Slots().size(), 1u);
    UpgradeResourceSlot* wood = window->Slots()[0].Get();
    EXPECT_EQ(wood->nameText->text(), "Wood");
    // The player holds 4 wood, but the count shown stops at the cost: 2/2, not 4/2.
    EXPECT_EQ(wood->countText->text(), "2/2");
    EXPECT_FALSE(wood->goToShopImage->activeSelf());
    EXPECT_EQ(window->upgradeTimeText->text(), "00m 10s");
    EXPECT_EQ(window->nextLevelUpgradeText->displayedText(), "LEVEL 1");
    EXPECT_EQ(window->upgradeRewardText->text(), "+10 Prestige");
    // Ten seconds are far less than the 800 s one gem buys, so the minimum of one gem applies; the
    // wood is covered and adds nothing.
    EXPECT_EQ(window->upgradePriceText->text(), "1");
    EXPECT_TRUE(Shown(window->upgradePriceText.Get()));
    EXPECT_TRUE(Shown(window->startBuildingButton.Get()));
    EXPECT_FALSE(Shown(window->inactiveStartBuildingButton.Get()));
    EXPECT_TRUE(window->startBuildingButton->interactable());
    EXPECT_TRUE(window->upgradeNowButton->interactable());
    UIController* ui = GameManager::UIController.Get();
    for (R r : {R::MAIN_CURRENCY, R::SPECIAL_CURRENCY, R::PRESTIGE}) {
        EXPECT_TRUE(ui->GetTopElement(r)->activeSelf()) << static_cast<int>(r);
    }
    EXPECT_FALSE(ui->GetTopElement(R::ENERGY)->activeSelf());
    // The next level's picture, as tall as its frame allows and no wider than 600.
    engine::Image* picture = window->nextUpgradeImage.Get();
    ASSERT_TRUE(picture->sprite());
    EXPECT_EQ(picture->sprite()->name, "sector_46_lvl1");
    const engine::Vec2 bounds = picture->sprite()->bounds();
    const float height = picture->rectTransform()->sizeDelta().y;
    // The width follows from the height by the sprite's own proportions, so the picture is not
    // stretched.
    EXPECT_NEAR(picture->rectTransform()->sizeDelta().x, height * bounds.x / bounds.y, 0.01f);
    EXPECT_FLOAT_EQ(picture->transform()->localScale().x, 1.0f);

    // The close animation ends the window's show.
    window->Close();
    // Close just begins the animation. The object stays active until it has played, and the blur
    // behind the window goes with it.
    EXPECT_TRUE(window->gameObject()->activeSelf());
    game->StepSeconds(0.5);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_FALSE(GameManager::UIController->mobileBlurBlend->gameObject()->activeSelf());
}

TEST_F(SectorUpgradeWindowTest, AWidePictureIsScaledDownToSixHundred) {
    // The window object exists before it is shown, so its frame can be changed first; Open then
    // sizes the picture from it.
    SectorUpgradeWindow* window = Windows()->SectorUpgradeWindow();
    // A taller frame than the template's: the picture would come out wider than 600.
    window->nextUpgradeImage->rectTransform()->SetSizeDelta({900.0f, 700.0f});
    Open("sector_46");
    engine::Image* picture = window->nextUpgradeImage.Get();
    const float width = picture->rectTransform()->sizeDelta().x;
    EXPECT_FLOAT_EQ(picture->rectTransform()->sizeDelta().y, 700.0f - 25.0f);
    // Without a width above the limit the scale checks below would prove nothing, so the test
    // stops here.
    ASSERT_GT(width, SectorUpgradeWindow::MaxImageWidth);
    // The limit is kept by scaling both axes alike, and the size itself stays as computed. A
    // picture 750 wide, for instance, would get a scale of 600 / 750 = 0.8.
    EXPECT_FLOAT_EQ(picture->transform()->localScale().x, 600.0f / width);
    EXPECT_FLOAT_EQ(picture->transform()->localScale().y, 600.0f / width);
}

TEST_F(SectorUpgradeWindowTest, UpgradeNowPaysTheTimeAndTheShortfallAndRaisesTheLevel) {
    // The Part's case: an hour's level, 10 wood at 3 gems, 4 wood held.
    SectorUpgrade& level = Level("sector_46", 1);
    level.time = 3600;
    SetCost(level, {{R::WOOD, 10}});
    SetPrice(R::WOOD, 3);
    int completed = 0;
    // Declared after the counter its callback refers to, so it is destroyed before it.
    engine::Subscription done = Upgrades()->OnSectorUpgradeCompleted.Subscribe(
        [&](const std::string&, const std::string& s) { completed += s == "sector_46" ? 1 : 0; });
    SectorUpgradeWindow* window = Open("sector_46");
    // The hour costs 3600 / 800 = 4.5, rounded to the even 4; the 6 missing wood cost 6 * 3 = 18;
    // together 22. The 4 wood already held are not charged in gems but are used up.
    EXPECT_EQ(window->upgradePriceText->text(), "22");
    EXPECT_EQ(window->UpgradePriceInSpecialCurrency(), 22);
    // Six wood short, the ordinary start is not offered, while paying with gems still is.
    EXPECT_FALSE(Shown(window->startBuildingButton.Get()));

    TapUi(*game, window->upgradeNowButton.Get());
    game->StepSeconds(1.0);
    EXPECT_EQ(Have(R::WOOD), 0);
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), 100 - 22);
    EXPECT_EQ(Upgrades()->GetCurrentUpgradeLevel("orvo", "sector_46"), 1);
    EXPECT_FALSE(Upgrades()->IsUpgradeInProgress("orvo", "sector_46"));
    EXPECT_EQ(Have(R::PRESTIGE), 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Stacked(WindowType::SectorUpgradeWindow));
    for (const char* service : {"engine_analytics", "app_analytics"}) {
        // Time and missing wood are paid in one spend, so each service gets one report and not
        // two.
        EXPECT_EQ(
            Count(Reports(data.path(), service), "spend_special_currency:upgrade_sector_window"), 1)
            << service;
    }
    // A second press of the closed window pays nothing more.
    window->InstantUpgrade();
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), 100 - 22);
}

TEST_F(SectorUpgradeWindowTest, TooFewGemsForNowOpenTheShopAndPayNothing) {
    Level("sector_46", 1).time = 3600;
    Player()->SetResource(R::SPECIAL_CURRENCY, 3);
    SectorUpgradeWindow* window = Open("sector_46");
    LogCapture shop("ExternalShopWindow");
    window->InstantUpgrade();
    ASSERT_EQ(shop.lines.size(), 1u);
    // An hour costs 4 gems and the wood is covered, so with 3 held exactly 1 is lacking. The check
    // comes before any payment: neither the gems nor the wood are touched.
    EXPECT_NE(shop.lines[0].find("tab 1, lacking 1"), std::string::npos) << shop.lines[0];
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), 3);
    EXPECT_EQ(Have(R::WOOD), 4);
    EXPECT_EQ(Upgrades()->GetCurrentUpgradeLevel("orvo", "sector_46"), 0);
}

TEST_F(SectorUpgradeWindowTest, TheStartWaitsUntilEveryRowIsCovered) {
    // The slots keep the order of the cost list, so slot 0 is the wood and slot 2 the coins.
    SetCost(Level("sector_46", 1), {{R::WOOD, 10}, {R::BRICK, 2}, {R::MAIN_CURRENCY, 5000}});
    SectorUpgradeWindow* window = Open("sector_46");
    ASSERT_EQ(window->Slots().size(), 3u);
    EXPECT_FALSE(Shown(window->startBuildingButton.Get()));
    EXPECT_TRUE(Shown(window->inactiveStartBuildingButton.Get()));
    // A short row leads to the shop: the coins' tab for coins, the tools' for materials.
    struct Row {
        size_t slot;
        const char* tab;
    };
    // A row names just the tab and logs -1 for the lacking amount, where the gem payments log the
    // real shortfall.
    for (const Row& r : {Row{0, "tab 5, lacking -1"}, Row{2, "tab 0, lacking -1"}}) {
        UpgradeResourceSlot* slot = window->Slots()[r.slot].Get();
        EXPECT_TRUE(slot->goToShopImage->activeSelf());
        // A fresh capture for each row, so the count of one line does not include the row before.
        LogCapture shop("ExternalShopWindow");
        TapUi(*game, slot);
        game->StepFrames(2);
        ASSERT_EQ(shop.lines.size(), 1u) << r.slot;
        EXPECT_NE(shop.lines[0].find(r.tab), std::string::npos) << shop.lines[0];
        // The shop opened over the window; back to the window for the next row.
        GameManager::WindowManager->RemoveWindow();
        game->StepFrames(2);
    }
    // A press that gets past the inactive look pays nothing.
    window->StartBuilding();
    // StartBuilding checks the cost itself and does not rely on its button being hidden.
    EXPECT_FALSE(Upgrades()->IsUpgradeInProgress("orvo", "sector_46"));
    EXPECT_EQ(Have(R::WOOD), 4);

    Player()->AddResource(R::WOOD, 6);
    Player()->AddResource(R::MAIN_CURRENCY, 2500);
    // The open window follows the player's resources: no frame is stepped and nothing is reopened
    // between the change and the new text.
    EXPECT_EQ(window->Slots()[0]->countText->text(), "10/10");
    EXPECT_FALSE(window->Slots()[0]->goToShopImage->activeSelf());
    // Wood and coins are covered now, but two bricks are still missing, and one short row is
    // enough to hold the start back.
    EXPECT_FALSE(Shown(window->startBuildingButton.Get()));
    Player()->AddResource(R::BRICK, 2);
    EXPECT_TRUE(Shown(window->startBuildingButton.Get()));
    EXPECT_FALSE(Shown(window->inactiveStartBuildingButton.Get()));
}

TEST_F(SectorUpgradeWindowTest, StartingPaysTheRowsAndLeavesARunningTooltip) {
    SectorUpgradeWindow* window = Open("sector_46");
    // Emptied so that the count of the timer sound starts at the tap and leaves out what played
    // during the boot.
    engine::AudioSystem::Current().nullBackend()->ClearLog();
    TapUi(*game, window->startBuildingButton.Get());
    game->StepFrames(2);
    EXPECT_EQ(SoundStarts("timer"), 1);
    EXPECT_EQ(Have(R::WOOD), 2);
    EXPECT_TRUE(Upgrades()->IsUpgradeInProgress("orvo", "sector_46"));
    EXPECT_NEAR(Upgrades()->GetRestUpgradeTime("orvo", "sector_46"), 10, 1);
    EXPECT_FALSE(Stacked(WindowType::SectorUpgradeWindow));
    UpgradeTooltip* tooltip = Tooltips()->GetUpgradeTooltip("sector_46");
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->gameObject()->name(), "UpgradeTooltip_sector_46");
    EXPECT_FALSE(tooltip->Finished());
    EXPECT_EQ(tooltip->TotalTime(), 10);
    // Begun: the sector waits for its upgrade, with no offer of the next one.
    EXPECT_EQ(Tooltips()->GetUpgradeReadyTooltip("sector_46"), nullptr);
    // The test does not ask for a save; starting the upgrade wrote the payment to disk by itself.
    SaveData saved = ReadSave(data.path());
    EXPECT_EQ(SavedResource(saved, R::WOOD), 2);
    // Once running, a second start pays nothing.
    window->StartBuilding();
    // The 2 wood left would cover the cost once more, so it is the running upgrade that stops the
    // second start, not a lack of wood.
    EXPECT_EQ(Have(R::WOOD), 2);
}

TEST_F(SectorUpgradeWindowTest, DuringTheTutorialTheButtonsTakeNoTaps) {
    Player()->SetIsTutorialCompleted(false);
    SectorUpgradeWindow* window = Open("sector_46");
    EXPECT_FALSE(window->startBuildingButton->interactable());
    EXPECT_FALSE(window->inactiveStartBuildingButton->interactable());
    EXPECT_FALSE(window->upgradeNowButton->interactable());
    // The level is affordable with 4 wood held, so the tutorial lock is what keeps this tap from
    // starting it.
    TapUi(*game, window->startBuildingButton.Get());
    game->StepFrames(2);
    EXPECT_FALSE(Upgrades()->IsUpgradeInProgress("orvo", "sector_46"));
}

}  // namespace
}  // namespace game
