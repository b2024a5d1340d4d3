/*
 * Drives the main shop through real taps and show calls in a booted game and compares the ids of
 * the listed rows. Each test boots its own game from the harness catalogue, so the expected ids
 * and minimums follow from the packs defined there. After a tap or a show the tests step the game
 * before reading, and after a close they step two frames before going on. Rows are read again
 * through RowIds after each change, since it returns a copy.
 */
#include "engine/ui/RecyclingList.h"
#include "tests/game/shop/ui/MainShopHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace mainshoptest;
using Ids = std::vector<std::string>;

class ExternalShopWindowTest : public ::testing::Test {
protected:
    void SetUp() override { game = BootMainShop(dir); }
    void TearDown() override {
        // The game is destroyed first, so its shutdown does not run against statics that were
        // already reset.
        game.reset();
        startup_test::ResetStatics();
    }

    // Declared before the game, so the directory outlives it: members are destroyed in reverse
    // order.
    testsupport::TempDir dir;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(ExternalShopWindowTest, TheMinimumFiltersTheCurrencyTabsOnlyAndNoMinimumListsEveryVisibleItem) {
    ExternalShopWindow* w = OpenMainShop(*game, C::SPECIAL_CURRENCY, 500);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(w));
    // The minimum is inclusive: gems_500 stays at 500 and only gems_100 drops out. The sale pack,
    // worth 2000, comes last by its order of 13.
    EXPECT_EQ(RowIds(), (Ids{"gems_500", "gems_1200", "gems_sale"}));

    // The coin tab keeps the minimum; other tabs ignore it.
    TapUi(*game, w->Tab(C::MAIN_CURRENCY));
    game->StepSeconds(0.5);
    EXPECT_EQ(w->CurrentTab(), C::MAIN_CURRENCY);
    // coins_400 is below the kept minimum of 500, which leaves one row.
    EXPECT_EQ(RowIds(), (Ids{"coins_1000"}));
    TapUi(*game, w->Tab(C::ENERGY));
    game->StepSeconds(0.5);
    // energy_crystal has a reward value of 0, so it would be missing here if the 500 were applied
    // to this tab.
    EXPECT_EQ(RowIds(), (Ids{"energy_crystal", "energy_promo"}));

    // Both -1 and 0 mean no minimum. The shop is closed at the start of each pass, so each value
    // is tested on a fresh opening.
    for (int32_t none : {-1, 0}) {
        SCOPED_TRACE(none);
        w->Close();
        game->StepFrames(2);
        OpenMainShop(*game, C::MAIN_CURRENCY, none);
        EXPECT_EQ(RowIds(), (Ids{"coins_400", "coins_1000"}));  // the hidden pack stays out
        TapUi(*game, w->Tab(C::SPECIAL_CURRENCY));
        game->StepSeconds(0.5);
        EXPECT_EQ(RowIds(), (Ids{"gems_100", "gems_500", "gems_1200", "gems_sale"}));
    }
}

TEST_F(ExternalShopWindowTest, TheSameTabTwiceKeepsTheListAndEveryShowOrShowOnTopRebuilds) {
    ExternalShopWindow* w = OpenMainShop(*game, C::SPECIAL_CURRENCY, -1);
    // The full list first, so that an empty one later can only come from the SetItems call below.
    ASSERT_EQ(RowIds().size(), 4u);
    // Empty the list behind the window's back: only a rebuild fills it again.
    w->CurrentList()->SetItems({});
    TapUi(*game, w->Tab(C::SPECIAL_CURRENCY));
    game->StepSeconds(0.5);
    // Still empty: tapping the current tab did not rebuild the list.
    EXPECT_TRUE(RowIds().empty());

    // A show while the shop is on top: the tab and the minimum it names.
    GameManager::UIController->ShowMainShopWindow(static_cast<int32_t>(C::SPECIAL_CURRENCY), 1000);
    game->StepSeconds(0.5);
    // With a minimum of 1000 the packs of 1200 and 2000 pass, while 100 and 500 do not. The rows
    // also show that the emptied list was filled again.
    EXPECT_EQ(RowIds(), (Ids{"gems_1200", "gems_sale"}));
    GameManager::UIController->ShowMainShopWindow(static_cast<int32_t>(C::MAIN_CURRENCY), 500);
    game->StepSeconds(0.5);
    EXPECT_EQ(w->CurrentTab(), C::MAIN_CURRENCY);
    EXPECT_EQ(RowIds(), (Ids{"coins_1000"}));
    // The later shows reused the open window and did not stack a second one.
    EXPECT_EQ(GameManager::WindowManager->Windows().size(), 1u);

    // Hidden and shown again at the same tab: rebuilt.
    w->CurrentList()->SetItems({});
    w->Close();
    game->StepFrames(2);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    OpenMainShop(*game, C::MAIN_CURRENCY, -1);
    EXPECT_EQ(RowIds(), (Ids{"coins_400", "coins_1000"}));
}

TEST_F(ExternalShopWindowTest, TheToolsTabShowsItsCountersAndListAndHidesTheMainList) {
    Player()->SetResource(R::HAMMER, 7);
    ExternalShopWindow* w = OpenMainShop(*game, C::TOOLS, -1);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Shown(w->_resourcePanel));
    EXPECT_TRUE(w->_externalToolsShopScrollView->gameObject()->activeInHierarchy());
    EXPECT_FALSE(w->_externalShopScrollView->gameObject()->activeInHierarchy());
    EXPECT_EQ(RowIds(), (Ids{"tools_coins"}));
    ASSERT_NE(RowOf("tools_coins"), nullptr);

    std::string hammer;
    // The counter is looked up by its resource type, not by its place in the panel. If none
    // matches, the text stays empty and the comparison below fails.
    for (engine::Transform* child : w->_resourcePanel->transform()->children()) {
        if (auto* slot = child->gameObject()->GetComponent<ShopResourceSlot>();
            slot != nullptr && slot->Type() == R::HAMMER) {
            hammer = TextOf(slot->value);
        }
    }
    EXPECT_EQ(hammer, "7");
    // The first part of the pair says whether the panel has a place for the resource. It is true
    // for HAMMER and false for GLASS on the same open tab, and it turns false for HAMMER too once
    // the shop is closed.
    auto [found, at] = w->GetResourcePositionForTools(R::HAMMER);
    EXPECT_TRUE(found);
    EXPECT_FALSE(w->GetResourcePositionForTools(R::GLASS).first);

    TapUi(*game, w->Tab(C::ENERGY));
    game->StepSeconds(0.5);
    EXPECT_FALSE(Shown(w->_resourcePanel));
    EXPECT_FALSE(w->_externalToolsShopScrollView->gameObject()->activeInHierarchy());
    EXPECT_TRUE(w->_externalShopScrollView->gameObject()->activeInHierarchy());

    w->Close();
    game->StepFrames(2);
    EXPECT_FALSE(w->GetResourcePositionForTools(R::HAMMER).first);
}

TEST_F(ExternalShopWindowTest, ScrollToNextSlotMovesTheCrystalTabOnly) {
    ExternalShopWindow* w = OpenMainShop(*game, C::MAIN_CURRENCY, -1);
    // The coin and crystal tabs share this list, so the pointer still serves after the switch
    // below.
    engine::RecyclingList* list = w->_externalShopScrollView->List();
    GameManager::EventManager->Dispatch(EventManager::SCROLL_TO_NEXT_SLOT);
    // The same wait as in the crystal case, so an offset of 0 means that the list did not move,
    // not that the scroll had yet to run.
    game->StepSeconds(1.5);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0.0f);

    TapUi(*game, w->Tab(C::SPECIAL_CURRENCY));
    game->StepSeconds(0.5);
    // The crystal tab has to hold its four rows before the event, or there would be nothing to
    // scroll to.
    ASSERT_EQ(RowIds().size(), 4u);
    GameManager::EventManager->Dispatch(EventManager::SCROLL_TO_NEXT_SLOT);
    game->StepSeconds(1.5);
    EXPECT_GT(list->scrollOffset(), 0.0f);
}

TEST_F(ExternalShopWindowTest, TheCurrencyCountersPlusOpensTheirTabs) {
    struct Case {
        R counter;
        C tab;
    };
    for (const Case& c : {Case{R::MAIN_CURRENCY, C::MAIN_CURRENCY},
                          Case{R::SPECIAL_CURRENCY, C::SPECIAL_CURRENCY}}) {
        SCOPED_TRACE(static_cast<int>(c.counter));
        engine::GameObject* element = GameManager::UIController->GetTopElement(c.counter);
        ASSERT_NE(element, nullptr);
        engine::GameObject* plus = element->FindChild("AddButton");
        ASSERT_NE(plus, nullptr);
        TapUi(*game, plus->transform());
        game->StepSeconds(0.5);
        ExternalShopWindow* w = MainShop();
        ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(w));
        EXPECT_EQ(w->CurrentTab(), c.tab);
        // The plus button asks for no minimum, so its tab lists every visible pack.
        EXPECT_EQ(w->MinValue(), -1);
        // Closing the shop lets the next pass start from the counters again, with the other
        // currency.
        w->Close();
        game->StepFrames(2);
    }
    EXPECT_TRUE(UIController::ShopMainCurrencyVisited);
    EXPECT_TRUE(UIController::ShopSpecialCurrencyVisited);
}

}  // namespace
}  // namespace game
