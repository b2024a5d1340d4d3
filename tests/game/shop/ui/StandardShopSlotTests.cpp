/*
 * Buys items through the rows of the main shop in a booted game and checks what a row shows, what
 * the player pays and gets, and whether the reward drop lands. A test opens a tab with Open, which
 * hands back the slot of one item id, then calls BuyProduct on it and steps the game so windows
 * and animations can run. The fixture counts completed drops in landed, which tells a purchase
 * that ended in an animation apart from a changed balance. Other checks cover the rounding helpers
 * and a row that is refilled with another item.
 */
#include "game/drops/DropController.h"
#include "game/shop/PurchasingManager.h"
#include "tests/game/shop/ui/MainShopHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace mainshoptest;

class StandardShopSlotTest : public ::testing::Test {
protected:
    // The boot comes first because the subscription is made on the booted game's EventManager.
    void SetUp() override {
        game = BootMainShop(dir);
        drops_ = GameManager::EventManager->OnDropCompleted.Subscribe(
            [this](const std::string&, const std::string&, Config::Resources) { ++landed; });
    }
    // The subscription is dropped while the game and its event still exist, then the game goes,
    // and the statics are reset only when no game uses them any more.
    void TearDown() override {
        drops_.Reset();
        game.reset();
        startup_test::ResetStatics();
    }

    // A missing row is recorded as a failure and returned as null. A function that returns a value
    // cannot use ASSERT, so callers assert on the result again before they dereference it.
    StandardShopSlot* Open(C tab, const std::string& id) {
        OpenMainShop(*game, tab, -1);
        StandardShopSlot* slot = RowOf(id);
        EXPECT_NE(slot, nullptr) << id;
        return slot;
    }

    // Declared before the game, so the directory is destroyed after it.
    testsupport::TempDir dir;
    std::unique_ptr<testsupport::TestGame> game;
    int landed = 0;

private:
    engine::Subscription drops_;
};

// The two currencies part ways here: missing crystals lead to the tab that sells them, while
// missing coins leave the player on the same tab with nothing bought.
TEST_F(StandardShopSlotTest, ShortOfCrystalsOpensTheCrystalTabAtTheShortfallAndShortOfCoinsDoesNothing) {
    Player()->SetResource(R::SPECIAL_CURRENCY, 60);
    StandardShopSlot* slot = Open(C::ENERGY, "energy_crystal");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(TextOf(slot->_currencyPriceText), "100");
    slot->BuyProduct();
    game->StepSeconds(0.5);
    EXPECT_EQ(Player()->GetResource(R::SPECIAL_CURRENCY), 60);
    ExternalShopWindow* w = MainShop();
    EXPECT_EQ(w->CurrentTab(), C::SPECIAL_CURRENCY);
    // The shortfall is the price less the balance: 100 - 60 = 40.
    EXPECT_EQ(w->MinValue(), 40);
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"gems_100", "gems_500", "gems_1200",
                                                  "gems_sale"}));

    Player()->SetResource(R::MAIN_CURRENCY, 100);
    // The failed crystal purchase moved the shop to another tab, so the tools row needs a fresh
    // Open and a fresh slot pointer.
    slot = Open(C::TOOLS, "tools_coins");
    ASSERT_NE(slot, nullptr);
    slot->BuyProduct();
    game->StepSeconds(0.5);
    EXPECT_EQ(Player()->GetResource(R::MAIN_CURRENCY), 100);
    EXPECT_EQ(MainShop()->CurrentTab(), C::TOOLS);
    EXPECT_EQ(Player()->GetResource(R::HAMMER), 0);
}

// The discount and both prices must agree: 200 less 25% is 150, and 1000 crystals less 150 leaves
// 850.
TEST_F(StandardShopSlotTest, ACurrencyItemInPromotionShowsItsDiscountAndCostsTheBonusPrice) {
    Player()->SetResource(R::SPECIAL_CURRENCY, 1000);
    const int32_t coins = Player()->GetResource(R::MAIN_CURRENCY);
    StandardShopSlot* slot = Open(C::ENERGY, "energy_promo");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(TextOf(slot->_discountValueText), "-25%");
    EXPECT_EQ(TextOf(slot->_oldPriceText), "200");
    EXPECT_EQ(TextOf(slot->_currencyPriceText), "150");
    EXPECT_TRUE(Shown(slot->_promotionOverlay));
    EXPECT_TRUE(Shown(slot->_oldPriceContainer));
    const engine::Image* face = slot->_currencyButton->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(face->sprite(), nullptr);
    EXPECT_EQ(face->sprite()->name, "blue_button");
    EXPECT_EQ(slot->_currencyImage->sprite()->name, "crystal");

    slot->BuyProduct();
    // Both balances are read before any frame is stepped, so payment and reward happen inside
    // BuyProduct. The drop that lands later is only the animation.
    EXPECT_EQ(Player()->GetResource(R::SPECIAL_CURRENCY), 850);
    EXPECT_EQ(Player()->GetResource(R::MAIN_CURRENCY), coins + 20000);
    game->StepSeconds(6.0);
    EXPECT_EQ(landed, 1);
    // Saved with the purchase.
    EXPECT_EQ(SavedAmount(SavedGame(dir.path() / "data"), R::SPECIAL_CURRENCY), 850);
}

TEST_F(StandardShopSlotTest, AStoreItemBuysItsBonusIdInPromotionAndItsRegularIdOutside) {
    const int32_t crystals = Player()->GetResource(R::SPECIAL_CURRENCY);
    StandardShopSlot* sale = Open(C::SPECIAL_CURRENCY, "gems_sale");
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(TextOf(sale->_realPriceText), "$6.00");
    EXPECT_EQ(TextOf(sale->_oldPriceText), "$8.00");
    EXPECT_EQ(TextOf(sale->_discountValueText), "-25%");
    EXPECT_TRUE(Shown(sale->_bestOfferFlag));
    sale->BuyProduct();
    game->StepSeconds(6.0);
    EXPECT_EQ(Player()->GetResource(R::SPECIAL_CURRENCY), crystals + 2000);
    EXPECT_EQ(landed, 1);

    // This item is on the tab that is already open, so the row is looked up without opening the
    // shop again.
    StandardShopSlot* plain = RowOf("gems_500");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(TextOf(plain->_realPriceText), "$4.99");
    EXPECT_FALSE(Shown(plain->_promotionOverlay));
    EXPECT_FALSE(Shown(plain->_bestOfferFlag));
    plain->BuyProduct();
    game->StepSeconds(6.0);
    // Counted from the balance at the start of the test: 2000 from the sale and 500 from this
    // item.
    EXPECT_EQ(Player()->GetResource(R::SPECIAL_CURRENCY), crystals + 2500);
    EXPECT_EQ(landed, 2);

    // The regular id of the sale item completes into the same animation.
    IAPProduct regular;
    regular.Definition.id = "gems_sale";
    // The handler is called directly, without a purchase, so only the drop count is checked: it
    // goes from 2 to 3.
    sale->OnPurchaseCompleted(regular);
    game->StepSeconds(6.0);
    EXPECT_EQ(landed, 3);
}

TEST_F(StandardShopSlotTest, IconCountsAndDiscountsRoundHalvesToEven) {
    struct Case {
        int32_t value;
        int32_t icons;
    };
    // The cases fit 5 + value / 800 with a cap of 50. 400 gives 5.5 and rounds up to 6, 1200 gives
    // 6.5 and rounds down to 6, 35600 gives 49.5 and rounds to 50, and 40000 would give 55 but
    // stops at 50.
    for (const Case& c : {Case{0, 5}, Case{400, 6}, Case{1200, 6}, Case{8000, 15},
                          Case{20000, 30}, Case{35600, 50}, Case{40000, 50}}) {
        EXPECT_EQ(StandardShopSlot::IconCount(c.value), c.icons) << c.value;
    }
    // 12.5 goes down to the even 12 and 13.5 goes up to the even 14; rounding halves up would give
    // 13 for the first.
    EXPECT_EQ(StandardShopSlot::DiscountPercent(0.125), 12);
    EXPECT_EQ(StandardShopSlot::DiscountPercent(0.135), 14);
    EXPECT_EQ(StandardShopSlot::DiscountPercent(0.0), 0);
}

TEST_F(StandardShopSlotTest, AnObjectRowIsEmptyAndARecycledRowShowsNothingOfTheLastItem) {
    StandardShopSlot* sale = Open(C::SPECIAL_CURRENCY, "gems_sale");
    ASSERT_NE(sale, nullptr);
    // The slot's parent carries the row component, which switches between its child slots
    // according to the item it is given.
    MultiShopSlot* row = sale->transform()->parent()->gameObject()->GetComponent<MultiShopSlot>();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Shown(sale->_bestOfferFlag));

    const ShopManager* shop = GameManager::ShopManager.Get();
    // Builds the model a row is filled from, searching three tabs for the id. An id found in none
    // of them leaves the item data at its defaults without a failure.
    auto record = [&](const std::string& id) {
        MultiShopModel m;
        m.SlotType = MultiShopModel::Type::SHOP;
        for (C c : {C::ENERGY, C::TOOLS, C::OBJECTS}) {
            for (const ShopItem* item : shop->GetItemsByCategory(GameManager::MapId, c)) {
                if (item->id == id) {
                    m.ShopItemData = *item;
                }
            }
        }
        return m;
    };

    // The same slot object is filled again, so each flag the sale item had switched on must be
    // switched off by Create itself.
    row->Create(record("energy_crystal"));
    EXPECT_FALSE(Shown(sale->_bestOfferFlag));
    EXPECT_FALSE(Shown(sale->_promotionOverlay));
    EXPECT_FALSE(Shown(sale->_oldPriceContainer));
    EXPECT_TRUE(Shown(sale->_currencyButton->gameObject()));
    EXPECT_FALSE(Shown(sale->_realButton->gameObject()));
    EXPECT_EQ(sale->_currencyImage->sprite()->name, "crystal");
    EXPECT_EQ(sale->_rewardImage->sprite()->name, "icon_energy");

    // A coin price after a crystal one: the layout's coin icon again.
    row->Create(record("tools_coins"));
    // A tool is shown by another child slot of the same row, so the slot used until now has to be
    // hidden.
    StandardShopSlot* tools = row->_toolShopSlot.Get();
    ASSERT_TRUE(Shown(tools->gameObject()));
    EXPECT_FALSE(Shown(sale->gameObject()));
    EXPECT_EQ(tools->_currencyImage->sprite(), tools->layoutCurrencyIcon);
    EXPECT_EQ(tools->_resourceImage->sprite()->name, "icon_hammer");
    EXPECT_EQ(TextOf(tools->_rewardValueText), "+5");

    row->Create(record("object_row"));
    EXPECT_EQ(row->ShownType(), MultiShopModel::Type::NONE);
    EXPECT_FALSE(Shown(sale->gameObject()));
    EXPECT_FALSE(Shown(tools->gameObject()));
}

}  // namespace
}  // namespace game
