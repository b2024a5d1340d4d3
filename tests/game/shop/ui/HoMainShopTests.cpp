/*
 * Boots a game, enters a hidden-object location and checks that the shop owned by that scene's UI
 * opens, switches tabs and sells. The shop is reached through the scene's UI controller, yet it
 * sits in the same window manager and spends from the same player as elsewhere. The steps build on
 * each other: the energy tab opened in the middle supplies the row that is bought at the end.
 */
#include "game/hidden_object/HOUIController.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ui/ExternalShopScrollView.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/MultiShopSlot.h"
#include "game/shop/ui/StandardShopSlot.h"
#include "game/ui/WindowManager.h"
#include "tests/game/hidden_object/HoPlayHarness.h"

#include <gtest/gtest.h>

// The hidden-object scene's own main shop.
namespace game {
namespace {

using namespace hoplay;
using C = ShopItem::Category;

class HoMainShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = BootWith(data.path(), "launch_progress.json");
        ASSERT_TRUE(OpenLocation(*game, "lucys_trunk"));
    }
    void TearDown() override {
        // The game goes before the statics are reset, so its shutdown still runs with them in
        // place.
        game.reset();
        ResetStatics();
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(HoMainShopTest, TheSceneOpensItsOwnShopWithItsCountersAndSwitchesTabsOnTop) {
    ExternalShopWindow* shop = Ui()->ExternalShopWindow();
    ASSERT_NE(shop, nullptr);
    // The window already exists once the scene is open, but stays inactive until the first show.
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    Ui()->ShowMainShopWindow(static_cast<int32_t>(C::SPECIAL_CURRENCY), 0);
    game->StepSeconds(0.5);
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(shop));
    EXPECT_TRUE(shop->_hoTopPanel->activeSelf());
    EXPECT_EQ(shop->CurrentTab(), C::SPECIAL_CURRENCY);
    EXPECT_FALSE(shop->CurrentList()->Items().empty());

    // On top already: the tab changes in place.
    Ui()->ShowMainShopWindow(static_cast<int32_t>(C::ENERGY), 0);
    game->StepSeconds(0.5);
    EXPECT_EQ(shop->CurrentTab(), C::ENERGY);
    // A count of one proves that the second show reused the window.
    EXPECT_EQ(GameManager::WindowManager->Windows().size(), 1u);

    // An energy pack paid with crystals is bought here too.
    PlayerManager* player = GameManager::PlayerManager.Get();
    // A known balance, set before the purchase, makes the remainder easy to check.
    player->SetResource(Config::Resources::SPECIAL_CURRENCY, 500);
    MultiShopSlot* row = shop->CurrentList()->GetSlot(0);
    ASSERT_NE(row, nullptr);
    StandardShopSlot* slot = row->_standardShopSlot.Get();
    // Stops the test if the first row costs something else, since the crystal balance would then
    // prove nothing.
    ASSERT_EQ(slot->Data().currency, Config::Resources::SPECIAL_CURRENCY);
    // Read before buying, so the check does not depend on what the slot holds afterwards.
    const int32_t price = slot->Data().price;
    slot->BuyProduct();
    EXPECT_EQ(player->GetResource(Config::Resources::SPECIAL_CURRENCY), 500 - price);
}

}  // namespace
}  // namespace game
