/*
 * Checks the sector rows of the town shop, from the price they show to the upgrade they buy. The
 * fixture boots a game with saved progress and rewrites upgrade times, costs and material prices
 * in the loaded content, so the sums are known. Open then shows the shop with a given cost and
 * returns the sector's row. A tap on the row's button closes the shop and starts a camera flight;
 * payment and upgrade follow on arrival, where price and crystals are looked at again. The tests
 * therefore step a few frames to look before the arrival and 3 s to look after it.
 */
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/core/Helper.h"
#include "tests/game/shop/ui/InternalShopHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace shoptest;

class SectorShopSlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = BootToMap(data.path(), kProgress);
        // An 8000 s level costs 10 crystals of time alone; the save holds 4 wood, no bricks.
        SectorUpgrade& level = ContentSectorRecord("sector_46").upgrades.at(1);
        // Content is edited after the boot because the records have to be loaded first.
        level.time = 8000;
        SetPrice(R::WOOD, 20);
        SetPrice(R::BRICK, 5);
    }
    void TearDown() override {
        // The game goes before the statics are reset, since its objects may still use them while
        // they are torn down.
        game.reset();
        ResetStatics();
    }
    // The row of the sector whose level 1 costs this; the shop is opened afresh.
    SectorShopSlot* Open(std::vector<SectorUpgradeResource> cost,
                         const std::string& sectorId = "sector_46") {
        // An open shop is closed and given two frames to go, so the next opening draws its rows
        // from the new cost.
        if (InternalShopWindow* open = ShopWindow(); open && open->gameObject()->activeSelf()) {
            open->Close();
            game->StepFrames(2);
        }
        SectorUpgrade& level = ContentSectorRecord(sectorId).upgrades.at(1);
        level.time = 8000;
        SetCost(level, std::move(cost));
        OpenShop(*game, Category::SECTORS);
        // Looks at the first two rows, which may come in either order. A sector found in neither
        // fails the test and yields null.
        for (int i = 0; i < 2; ++i) {
            if (SectorRow(i) != nullptr && SectorRow(i)->SectorData().SectorId == sectorId) {
                return SectorRow(i);
            }
        }
        ADD_FAILURE() << "no row of " << sectorId;
        return nullptr;
    }
    // Inactive lines are left out, so the result is what a player would read, in display order.
    std::vector<std::string> Lines(SectorShopSlot* slot) {
        std::vector<std::string> out;
        for (const auto& line : slot->_resourceSlots) {
            if (line->gameObject()->activeSelf()) {
                out.push_back(line->_valueText->text());
            }
        }
        return out;
    }

    // Declared before the game, so the directory is destroyed after it.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(SectorShopSlotTest, TheRowShowsTheNextLevelAndPricesOnlyWhatIsShort) {
    // Fixes the time part of every price below; if the formula changes, this fails before the sums
    // do.
    ASSERT_EQ(Helper::GetUpgradeCost(8000), 10);
    SectorShopSlot* slot = Open({{R::WOOD, 2}});
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->_sectorNameText->text(), "Lantern Lane");
    EXPECT_EQ(slot->_levelText->text(), "Level 1");
    EXPECT_EQ(slot->_rewardValueText->text(), "+10");
    EXPECT_EQ(slot->_currencyPriceText->text(), "10");
    // The line tells what is taken from the stock. Two of the 4 wood held cover the need, so wood
    // adds nothing to the 10 crystals.
    EXPECT_EQ(Lines(slot), (std::vector<std::string>{"-2"}));
    ASSERT_TRUE(slot->_currencyImage->sprite());
    EXPECT_EQ(slot->_currencyImage->sprite()->name, "crystal");
    EXPECT_EQ(slot->_upgradeButton->gameObject()->name(), "UpgradeButton_sector_46");
    int shownViews = 0;
    for (const auto& view : slot->_sectorViews) {
        if (view->gameObject()->activeSelf()) {
            ++shownViews;
            EXPECT_EQ(view->SectorId(), "sector_46");
            ASSERT_TRUE(view->_sectorImage->sprite());
            EXPECT_EQ(view->_sectorImage->sprite()->name, "sector_46_lvl1");
        }
    }
    EXPECT_EQ(shownViews, 1);

    // A material the player has none of shows no line; its whole need is in the price.
    slot = Open({{R::WOOD, 2}, {R::BRICK, 3}});
    EXPECT_EQ(slot->_currencyPriceText->text(), std::to_string(10 + 3 * 5));
    EXPECT_EQ(Lines(slot), (std::vector<std::string>{"-2"}));
    // A change of one of its materials redraws the row.
    Player()->AddResource(R::BRICK, 1);
    // The same row is read without reopening. With 1 of 3 bricks held, 2 are short: 10 + 2 * 5 =
    // 20, and the brick line appears with the one that will be used.
    EXPECT_EQ(slot->_currencyPriceText->text(), std::to_string(10 + 2 * 5));
    EXPECT_EQ(Lines(slot), (std::vector<std::string>{"-2", "-1"}));
}

TEST_F(SectorShopSlotTest, BuyingFliesToTheSectorThenPaysAndUpgradesAtOnce) {
    SectorShopSlot* slot = Open({{R::WOOD, 2}, {R::BRICK, 3}});
    TapUi(*game, slot->_upgradeButton.Get());
    game->StepFrames(2);
    EXPECT_FALSE(ShopWindow()->gameObject()->activeSelf());
    game->StepSeconds(3.0);
    // 10 for the time and 3 missing bricks at 5 each make 25. The wood comes from the stock, 4 - 2
    // = 2.
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), 100 - 25);
    EXPECT_EQ(Have(R::WOOD), 2);
    EXPECT_EQ(Upgrades()->GetCurrentUpgradeLevel("orvo", "sector_46"), 1);
    EXPECT_EQ(GameManager::SectorId, "sector_46");
    EXPECT_EQ(SavedResource(ReadSave(data.path()), R::SPECIAL_CURRENCY), 75);
    for (const char* service : {"engine_analytics", "app_analytics"}) {
        EXPECT_EQ(
            Count(Reports(data.path(), service), "spend_special_currency:upgrade_sector_shop"), 1)
            << service;
    }
}

TEST_F(SectorShopSlotTest, APriceThatRoseDuringTheFlightPastTheCrystalsHeldBuysNothing) {
    // The market lies away from the camera: the flight takes its time.
    SectorShopSlot* slot = Open({{R::WOOD, 2}}, "sector_9");
    ASSERT_NE(slot, nullptr);
    // Set up before the tap, so that it can record the shop call made on arrival.
    ShopLog lines;
    TapUi(*game, slot->_upgradeButton.Get());
    game->StepFrames(2);
    // Nothing is paid at the tap, which leaves room for the changes below.
    ASSERT_EQ(Have(R::SPECIAL_CURRENCY), 100);
    // During the flight the wood goes and most crystals with it: the price is now 50.
    Player()->SetResource(R::WOOD, 0);
    // 12 crystals would still cover the old price of 10, so a purchase at the price first shown
    // would go through and be noticed. The new price is 10 + 2 * 20 = 50, which leaves 38 short.
    Player()->SetResource(R::SPECIAL_CURRENCY, 12);
    game->StepSeconds(3.0);
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), 12);
    EXPECT_EQ(Upgrades()->GetCurrentUpgradeLevel("orvo", "sector_9"), 0);
    EXPECT_EQ(lines.Count(MainShopCall(1, 50 - 12)), 1);
}

TEST_F(SectorShopSlotTest, TooFewCrystalsOpenTheMainShopWithTheShortfall) {
    Player()->SetResource(R::SPECIAL_CURRENCY, 4);
    SectorShopSlot* slot = Open({{R::WOOD, 2}});
    ShopLog lines;
    TapUi(*game, slot->_upgradeButton.Get());
    game->StepSeconds(3.0);
    // The price is 10 and 4 crystals are held, so 6 are asked for.
    EXPECT_EQ(lines.Count(MainShopCall(1, 6)), 1);
    // The main shop opens over the town shop, which stays on the stack.
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(
        GameManager::UIController->shopWindowsCreator->ExternalShopWindow()));
    EXPECT_EQ(GameManager::WindowManager->Windows().size(), 2u);
    EXPECT_EQ(Upgrades()->GetCurrentUpgradeLevel("orvo", "sector_46"), 0);
}

}  // namespace
}  // namespace game
