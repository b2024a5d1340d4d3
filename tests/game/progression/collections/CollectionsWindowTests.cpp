/*
 * Replaces the map's content with three small collections and drives the window through taps, as a
 * player would, comparing the texts and states of the rows with the managers behind them. The
 * fixture boots the game, swaps the content and then loads a collection record, in that order. The
 * tests open the window through Open, which also waits for the scroll. Rows follow the order field
 * while Map().collections keeps content order, so the same collection has a different index in
 * each. Unit needs and coin rewards grow with the collection's level.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"
#include "game/hidden_object/Material.h"
#include "game/progression/collections/CollectionContainerSlot.h"
#include "game/progression/collections/CollectionItemUI.h"
#include "game/progression/collections/CollectionPromotionViewer.h"
#include "game/progression/collections/CollectionWindowScrollView.h"
#include "game/progression/collections/CollectionsWindow.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/game/progression/collections/CollectionsWorld.h"

#include <gtest/gtest.h>

#include <string>

// The collections window on test collections: its rows' counts, prices and
// states, the collect button, the promotion panel and its purchase, the
// scroll to a collection and the shop for a shortfall.
namespace game {
namespace {

using namespace collectionstest;
using launchtest::TapUi;

// Key of the promotion's timer, used to ask TimeManager for the seconds left.
const std::string kId(CollectionManager::CollectionPromotionId);

CollectionsWindow* Window() {
    return GameManager::UIController->windowsCreator->CollectionsWindow();
}
CollectionWindowScrollView* List() {
    return Window()->_collectionWindowScrollView.Get();
}
CollectionContainerSlot* Row(int32_t index) {
    return List()->GetSlot(index);
}
// Null when the row has no slot in the list. The item index isn't checked and must be within the
// row's items.
CollectionItemUI* Item(int32_t row, int32_t item) {
    CollectionContainerSlot* slot = Row(row);
    return slot != nullptr ? slot->collectionItems[static_cast<size_t>(item)].Get() : nullptr;
}
// Null counts as not shown, so an EXPECT_FALSE on this also passes for an object that doesn't
// exist. The overload below treats an empty reference the same way.
bool Shown(const engine::Component* c) {
    return c != nullptr && c->gameObject()->activeInHierarchy();
}
bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}
// Looks the button up by name among the panel's children. The chain has no null checks, so the
// panel must have a child of that name.
engine::Button* PromotionBuy(CollectionContainerSlot* row) {
    return row->collectionPromotionViewer->transform()
        ->Find(CollectionPromotionViewer::BUY_BUTTON_NAME)
        ->gameObject()
        ->GetComponent<engine::Button>();
}
ExternalShopWindow* MainShop() {
    return GameManager::UIController->shopWindowsCreator->ExternalShopWindow();
}

class CollectionsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The managers behind Map() and Collections() exist only once the game has booted, so the
        // boot comes before any change to the content.
        game = BootAt(dir.path());
        // Content order differs from list order: the list sorts by order.
        Map().collections = {MakeCollection("w_c", 2, {1, 1, 1, 1, 1}, 5),
                             MakeCollection("w_a", 0, {3, 3, 3, 3, 3}, 5),
                             MakeCollection("w_b", 1, {3, 3, 3, 3, 3}, 4000)};
        // Two collections at level 2 with some items held, "w_c" on promotion.
        CollectionData record;
        // w_c has no record and therefore starts at level 1 with nothing held. w_a_1 holds 7
        // units, one more than the 3 x 2 it needs at level 2, to test both the capped count and
        // the carry-over.
        record.collections = {{"orvo", "w_a", 2, {{"w_a_1", 7, {}}}, {}},
                              {"orvo", "w_b", 2, {{"w_b_1", 2, {}}}, {}}};
        // Row 0 of the promotion table runs for a day, which is why the end lies 86400 seconds
        // after the clock's start.
        record.promotion = PromotionForCollectionSaveData{"w_c", 0, T0 + 86400, {}};
        Collections().SetData(&record, false);
    }
    void TearDown() override {
        game.reset();
        startup_test::ResetStatics();
    }
    // Opened at the top, or scrolled to the collection.
    void Open(const std::string& id) {
        GameManager::UIController->ShowCollection(id);
        // The scroll to a collection starts after half a second and takes another half, so 1.2
        // seconds see it through. With an empty id there is no scroll to wait for.
        game->StepSeconds(id.empty() ? 0.4 : 1.2);
        ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(Window()));
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(CollectionsWindowTest, ItemsShowHeldOfNeededUnitsTheirStateAndTheFullPriceOfWhatIsMissing) {
    Open("");
    ASSERT_EQ(List()->Data().size(), 3u);
    EXPECT_EQ(Row(0)->CollectionId(), "w_a");
    EXPECT_EQ(Row(1)->CollectionId(), "w_b");
    EXPECT_EQ(Row(2)->CollectionId(), "w_c");

    // 7 held of 6 needed at level 2: full, blue, plain, the tick instead of the buy button.
    CollectionItemUI* full = Item(0, 0);
    // The count is capped at the need: 7 units held still read 6/6.
    EXPECT_EQ(full->count->text(), "6/6");
    EXPECT_EQ(full->count->color(), CollectionItemUI::blueColor);
    EXPECT_TRUE(full->IsCollected());
    EXPECT_TRUE(Shown(full->stateCollection[0]));
    EXPECT_FALSE(Shown(full->stateCollection[1]));
    EXPECT_EQ(full->ImageMaterial(), nullptr);
    EXPECT_EQ(full->image->grayscale(), 0.0f);

    // Never held at level 2, 3 a level at 5 each: 30 crystals, grey with its own grey material.
    CollectionItemUI* missing = Item(0, 1);
    EXPECT_EQ(missing->count->text(), "0/6");
    EXPECT_EQ(missing->count->color(), CollectionItemUI::greyColor);
    // Six units are missing, 3 a level at level 2, and 6 x 5 = 30.
    EXPECT_EQ(missing->GetPrice(), 30);
    EXPECT_EQ(missing->price->text(), "30");
    EXPECT_TRUE(Shown(missing->stateCollection[1]));
    EXPECT_EQ(missing->buttonBuy->gameObject()->name(), "Buy_w_a_2");
    ASSERT_NE(missing->ImageMaterial(), nullptr);
    EXPECT_NE(missing->ImageMaterial(), Row(0)->GetGreyMaterial()) << "a copy per picture";
    EXPECT_EQ(missing->image->grayscale(), 1.0f);

    // 2 of 6 at 4000 each: the whole price, at the first fill and after.
    CollectionItemUI* dear = Item(1, 0);
    // Four of the six units are missing, and 4 x 4000 = 16000.
    EXPECT_EQ(dear->price->text(), "16000");
    EXPECT_LE(dear->price->preferredWidth(), dear->price->rectTransform()->size().x)
        << "a long price fits its button";
    // SetItemValue adds to what is held: 2 + 1 gives 3/6, and the three units still missing cost 3
    // x 4000 = 12000. The row is already open, so this also checks that it refreshes by itself.
    Collections().SetItemValue("w_b", "w_b_1", 1);
    EXPECT_EQ(dear->price->text(), "12000");
    EXPECT_EQ(dear->count->text(), "3/6");
    dear->Clear();
    EXPECT_EQ(dear->price->text(), "12000");

    // The collect button stays grey and does nothing while an item lacks units.
    CollectionContainerSlot* a = Row(0);
    engine::Button* collect = a->buttonCollect.Get();
    EXPECT_EQ(collect->gameObject()->name(), "Collect_w_a");
    EXPECT_EQ(collect->gameObject()->GetComponent<engine::Image>()->sprite()->name, "grey_button");
    // The tap must leave the level at 2, so the grey look is backed by a refusal to claim.
    TapUi(*game, collect);
    EXPECT_EQ(Collections().GetLevel("w_a"), 2);
}

TEST_F(CollectionsWindowTest, TheCollectButtonClaimsACompleteCollectionAndTheRowShowsTheNextLevel) {
    Open("");
    // Content index 1 is w_a, shown in row 0. Complete adds what is lacking, so w_a_1 keeps its
    // surplus of 7 and the other four items go to 6.
    Complete(Map().collections[1]);
    CollectionContainerSlot* a = Row(0);
    // The base reward of 100 coins times level 2. After the claim the same label reads 300 for
    // level 3.
    EXPECT_EQ(a->rewardMoney->text(), "200");
    EXPECT_EQ(a->buttonCollect->gameObject()->GetComponent<engine::Image>()->sprite()->name,
              "green_button");
    // Read before the tap, so the reward can be checked as a difference whatever the save started
    // with.
    const int32_t coins = Player().GetResource(R::MAIN_CURRENCY);
    TapUi(*game, a->buttonCollect.Get());
    game->StepFrames(2);
    EXPECT_EQ(Collections().GetLevel("w_a"), 3);
    EXPECT_EQ(Player().GetResource(R::MAIN_CURRENCY), coins + 200);
    EXPECT_EQ(a->rewardMoney->text(), "300");
    // The 7th unit carried over.
    EXPECT_EQ(Item(0, 0)->count->text(), "1/9");
    EXPECT_EQ(Item(0, 1)->count->text(), "0/9");
    EXPECT_EQ(a->buttonCollect->gameObject()->GetComponent<engine::Image>()->sprite()->name,
              "grey_button");
    // Another collection's claim leaves the promotion where it is.
    EXPECT_EQ(Collections().currentPromotion().collectionId, "w_c");
    EXPECT_EQ(Collections().currentPromotion().index, 0);
}

TEST_F(CollectionsWindowTest, ThePromotedRowShowsThePanelAndBuyingItClaimsAndMovesThePromotion) {
    Open("");
    for (int32_t other : {0, 1}) {
        EXPECT_TRUE(Shown(Row(other)->buttonCollect.Get())) << other;
        EXPECT_FALSE(Shown(Row(other)->collectionPromotionViewer.Get())) << other;
    }
    // The promoted collection is the last row, so the list is scrolled to it before the row's slot
    // is used.
    Window()->GoToCollection("w_c");
    game->StepSeconds(1.2);
    CollectionContainerSlot* promoted = Row(2);
    ASSERT_NE(promoted, nullptr);
    ASSERT_EQ(promoted->CollectionId(), "w_c");
    CollectionPromotionViewer* panel = promoted->collectionPromotionViewer.Get();
    EXPECT_TRUE(Shown(panel));
    EXPECT_FALSE(Shown(promoted->buttonCollect.Get()));
    // At level 1 the five items need one unit each at 5 crystals, 25 in all. 30 % off gives 17.5,
    // so the game's own function decides the rounding and the test doesn't repeat it.
    const int32_t price = CollectionManager::PromotionPrice(25, 0.3f);
    EXPECT_EQ(panel->Price(), price);
    EXPECT_EQ(panel->_priceText->text(), std::to_string(price));
    EXPECT_EQ(panel->_discountText->text(), "30%");
    EXPECT_EQ(panel->_timeText->text(), Helper::FormatTime(Timers().GetSeconds(kId)));

    Player().SetResource(R::SPECIAL_CURRENCY, 100);
    const int32_t coins = Player().GetResource(R::MAIN_CURRENCY);
    TapUi(*game, PromotionBuy(promoted));
    game->StepFrames(2);
    EXPECT_EQ(Collections().GetLevel("w_c"), 2);
    // The purchase claims the collection at once: the price goes out and the level 1 reward of 4
    // crystals comes in.
    EXPECT_EQ(Player().GetResource(R::SPECIAL_CURRENCY), 100 - price + 4);
    EXPECT_EQ(Player().GetResource(R::MAIN_CURRENCY), coins + 100);
    // The bought units were spent on the claim, and level 2 asks for two of each item.
    EXPECT_EQ(Item(2, 0)->count->text(), "0/2");
    EXPECT_EQ(Collections().currentPromotion().index, 1);
    // The next row of the table lasts two days. One second of tolerance allows for the frames
    // stepped since the tap.
    EXPECT_NEAR(Timers().GetSeconds(kId), kRowSeconds[1], 1);
    EXPECT_EQ(shoptest::CountLogged(dir.path(), "engine_analytics", "collection_promotion"), 1);
    // Whichever collection it moved to shows the panel, the others their collect button.
    for (int32_t row = 1; row < 3; ++row) {
        const bool on = Row(row)->CollectionId() == Collections().currentPromotion().collectionId;
        EXPECT_EQ(Shown(Row(row)->collectionPromotionViewer.Get()), on) << row;
        EXPECT_EQ(Shown(Row(row)->buttonCollect.Get()), !on) << row;
    }

    // With no promotion running every row shows its collect button.
    for (const Collection& c : Map().collections) {
        Complete(c);
    }
    Collections().FinishPromotion();
    ASSERT_FALSE(Collections().isPromotionActive());
    for (int32_t row = 1; row < 3; ++row) {
        EXPECT_TRUE(Shown(Row(row)->buttonCollect.Get())) << row;
        EXPECT_FALSE(Shown(Row(row)->collectionPromotionViewer.Get())) << row;
    }
}

TEST_F(CollectionsWindowTest, BuyingTheLastMissingItemOfThePromotedCollectionMovesThePromotion) {
    Open("w_c");
    Player().SetResource(R::SPECIAL_CURRENCY, 100);
    // One tap buys the single unit an item needs at level 1, so the fifth tap completes the
    // collection.
    for (int32_t i = 0; i < 5; ++i) {
        TapUi(*game, Item(2, i)->buttonBuy.Get());
        game->StepFrames(2);
    }
    // 5 items at 5 crystals each.
    EXPECT_EQ(Player().GetResource(R::SPECIAL_CURRENCY), 75);
    EXPECT_TRUE(Collections().IsCollectionCompleted("w_c"));
    // Completion alone moves the promotion on, without a claim. The finished collection then shows
    // its collect button in green, ready to be claimed.
    EXPECT_EQ(Collections().currentPromotion().index, 1);
    EXPECT_NE(Collections().currentPromotion().collectionId, "w_c");
    EXPECT_TRUE(Shown(Row(2)->buttonCollect.Get()));
    EXPECT_EQ(Row(2)->buttonCollect->gameObject()->GetComponent<engine::Image>()->sprite()->name,
              "green_button");
}

TEST_F(CollectionsWindowTest, AShortfallOpensTheCrystalShopForTheExactMissingAmount) {
    Open("");
    Player().SetResource(R::SPECIAL_CURRENCY, 3);
    TapUi(*game, Item(0, 1)->buttonBuy.Get());
    game->StepSeconds(0.5);
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(MainShop()));
    EXPECT_EQ(MainShop()->CurrentTab(), ShopItem::Category::SPECIAL_CURRENCY);
    // The item costs 30 crystals and the player has 3, so the shop is asked for 27.
    EXPECT_EQ(MainShop()->MinValue(), 27);
    // w_a_2 had no record before the tap, and a refused purchase must not create one.
    EXPECT_EQ(Collections().GetItem("w_a_2"), nullptr) << "nothing bought";
    EXPECT_EQ(Player().GetResource(R::SPECIAL_CURRENCY), 3);
    // The shop lies on top, so it is closed first and then the window, to open the window afresh
    // at the promoted row.
    MainShop()->Close();
    Window()->Close();
    game->StepSeconds(0.5);
    Open("w_c");

    const int32_t price = Row(2)->collectionPromotionViewer->Price();
    TapUi(*game, PromotionBuy(Row(2)));
    game->StepSeconds(0.5);
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(MainShop()));
    // The panel follows the same rule with its discounted price, and the level stays at 1 because
    // nothing was claimed.
    EXPECT_EQ(MainShop()->MinValue(), price - 3);
    EXPECT_EQ(Collections().GetLevel("w_c"), 1);
}

TEST_F(CollectionsWindowTest, OpeningScrollsToItsCollectionButNotForAnIdOfAnotherMap) {
    int completed = 0;
    auto s = List()->OnScrollCompleted.Subscribe([&] { ++completed; });
    Open("collection_of_another_map");
    // Together with the wait inside Open this is far longer than a scroll needs, so a count of 0
    // means that none was started, not that one is still under way.
    game->StepSeconds(2.0);
    EXPECT_EQ(List()->List()->scrollOffset(), 0.0f);
    EXPECT_EQ(completed, 0);
    Window()->Close();
    game->StepFrames(2);

    // Through the map's button: the promoted collection, the last row.
    engine::GameObject* button = engine::GameObject::Find("CollectionsButton");
    ASSERT_NE(button, nullptr);
    TapUi(*game, button->GetComponent<engine::Button>());
    // At 0.7 seconds the scroll is still moving. The next half second brings the total to 1.2,
    // past the full second it needs.
    game->StepSeconds(0.7);
    EXPECT_EQ(completed, 0) << "the scroll waits half a second, then takes half a second";
    game->StepSeconds(0.5);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(List()->List()->scrollOffset(), List()->List()->maxScrollOffset());
    // Without this check a list short enough to fit its view would pass with both offsets at 0.
    EXPECT_GT(List()->List()->scrollOffset(), 0.0f);
}

TEST_F(CollectionsWindowTest, TheMapButtonsBadgeCountsCollectionsReadyToClaim) {
    engine::GameObject* badge = GameManager::UIController->collectionsNotification.Get();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->activeInHierarchy());
    // Indices 1 and 2 are w_a and w_b, and index 0 is w_c. All three are full at this point, so
    // claiming w_c leaves two for the badge to count.
    Complete(Map().collections[1]);
    Complete(Map().collections[2]);
    // The badge follows claims.
    Complete(Map().collections[0]);
    Collections().ObtainReward("w_c", false);
    EXPECT_TRUE(badge->activeInHierarchy());
    EXPECT_EQ(GameManager::UIController->countText->text(), "2");
    Collections().ObtainReward("w_a", false);
    Collections().ObtainReward("w_b", false);
    // After the last two claims no collection is ready, and the badge is hidden instead of showing
    // 0.
    EXPECT_FALSE(badge->activeInHierarchy());
}

}  // namespace
}  // namespace game
