/*
 * Drives the promotion window in a booted game, from the map icon to the purchase, and checks what
 * is shown, granted, saved and reported. Most tests boot with a fixed deal and a tiered player
 * bundle, open the window through Open, press a buy button and step frames so that the purchase
 * can come through. Two tests have the store deliver a purchase outside that path, and both
 * restart the game on the same data folder. Expected amounts are taken before the purchase and
 * compared afterwards with the live game or its save.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"
#include "game/hint/HintManager.h"
#include "game/promotions/GameSpecialPromotionIcon.h"
#include "game/promotions/SpecialCurrencyWheelOfFortuneIcon.h"
#include "game/promotions/SpecialPromotionResource.h"
#include "game/promotions/SpecialPromotionSlot.h"
#include "game/promotions/SpecialPromotionWindow.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/game/promotions/PromotionWorld.h"

#include <gtest/gtest.h>

#include <map>

namespace game {
namespace {

using namespace promotest;
using R = Config::Resources;
using Hint = HintManager::HintType;

const int kCoins = static_cast<int>(R::MAIN_CURRENCY);

// Coins left, three triple hints in the centre, a day of infinite energy right.
Json DailyDeal(double discount = 0.25) {
    // The three goods cover the different ways a slot is filled: 500 and 3 are plain amounts,
    // while the infinite one has amount -1 and carries its length in the duration, 86400 seconds,
    // shown as "24 hours".
    return Fixed(
        "deal", 3, 3600, discount,
        Json::array({Item(0, kCoins, 3, 500), Item(1, 19, 1, 3, false, -1, "promotion_hint"),
                     Item(2, 19, 3, -1, true, 86400, "promotion_energy")}));
}

Json DealAndBundle(double discount = 0.25) {
    return Json::array({DailyDeal(discount), Player("builders", SampleTiers())});
}

// The window object exists before it is first opened, so a non-null result does not mean that it
// is on screen; OnStack tells that.
SpecialPromotionWindow* Window() {
    return dynamic_cast<SpecialPromotionWindow*>(
        GameManager::UIController->shopWindowsCreator->SpecialPromotionWindow());
}

// Looks for the window among the manager's open ones, comparing both as IWindow pointers because
// the stack holds the interface type.
bool OnStack() {
    for (IWindow* w : GameManager::WindowManager->Windows()) {
        if (w == static_cast<IWindow*>(Window())) {
            return true;
        }
    }
    return false;
}

engine::GameObject* Icon() {
    return GameManager::UIController->specialPromotionIcon->gameObject();
}
// Gives the object behind the icon's button, not the icon component's own object, since that is
// the one whose visibility the tests check.
engine::GameObject* Wheel() {
    return GameManager::UIController->specialCurrencyWheelOfFortuneIcon->_button.Get();
}

// Through the map's icon, as a player opens it.
SpecialPromotionWindow* Open(testsupport::TestGame& game) {
    // A function that returns a value cannot use ASSERT, so a missing icon is recorded as a
    // failure and null is returned; callers stop on that with ASSERT_NE.
    engine::GameObject* icon = Icon();
    EXPECT_TRUE(icon != nullptr && icon->activeInHierarchy());
    if (icon == nullptr) {
        return nullptr;
    }
    icon->GetComponent<engine::Button>()->Press();
    game.StepFrames(2);
    SpecialPromotionWindow* w = Window();
    EXPECT_TRUE(w != nullptr && OnStack());
    return w;
}

// Each service's "special_promotion" reports, all naming that id: the
// engine's analytics and the gateway's services each hear it once.
void ExpectReportedOnce(const std::filesystem::path& root, const std::string& id) {
    // A service that reported nothing has no entry here, so the counts alone would pass on an
    // empty log; the size check below is what catches a silent reporter.
    std::map<std::string, int> perService;
    for (const auto& l : shoptest::AnalyticsLog(root / "data")) {
        if (l.event == "special_promotion") {
            EXPECT_EQ(l.params.value("special_promotion_id", ""), id) << l.service;
            ++perService[l.service];
        }
    }
    EXPECT_GE(perService.size(), 2u) << "both reporters";
    for (const auto& [service, n] : perService) {
        EXPECT_EQ(n, 1) << service;
    }
}

// Reads the object's own flag, not its parents'. Something inside the hidden panel can therefore
// count as shown, which lets a test check the fill of both panels without switching between them.
bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}
bool Shown(const engine::Ref<engine::Text>& t) {
    return t && t->gameObject()->activeSelf();
}
// The marker text keeps a missing label apart from one that is present but empty.
std::string TextOf(const engine::Ref<engine::Text>& t) {
    return t ? t->text() : std::string("<none>");
}

TEST(SpecialPromotionWindow, PanelsAlternateFromOneOpeningToTheNext) {
    testsupport::TempDir root;
    auto game = Boot(root.path(), DealAndBundle(), MIDNIGHT + HOUR);
    SpecialPromotionWindow* w = Open(*game);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Shown(w->_specialPromotionPanel));
    EXPECT_FALSE(Shown(w->_playerPromotionPanel));
    // Turning the page and back within one opening leaves the special panel up, so the next
    // opening is expected to start on the player's panel.
    w->Next();
    EXPECT_TRUE(Shown(w->_playerPromotionPanel));
    EXPECT_FALSE(Shown(w->_specialPromotionPanel));
    w->Previous();
    EXPECT_TRUE(Shown(w->_specialPromotionPanel));
    // With the first opening on the special panel, the three reopenings must start on player,
    // special, player; the window has to leave the stack in between for each to count as a new
    // opening.
    for (bool specialFirst : {false, true, false}) {
        w->Close();
        game->StepFrames(1);
        EXPECT_FALSE(OnStack());
        w = Open(*game);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Shown(w->_specialPromotionPanel), specialFirst);
        EXPECT_EQ(Shown(w->_playerPromotionPanel), !specialFirst);
    }
}

TEST(SpecialPromotionWindow, TheFillShowsGoodsBundleBadgesPricesAndCountdowns) {
    testsupport::TempDir root;
    auto game = Boot(root.path(), DealAndBundle(0.25), MIDNIGHT + HOUR);
    SpecialPromotionWindow* w = Open(*game);
    ASSERT_NE(w, nullptr);

    // Taken by reference after the opening, which is when the slots have been filled.
    SpecialPromotionSlot& left = *w->_leftSpecialPromotionSlot;
    SpecialPromotionSlot& right = *w->_rightSpecialPromotionSlot;
    EXPECT_TRUE(Shown(left._amountText));
    EXPECT_EQ(TextOf(left._amountText), "x500");
    EXPECT_FALSE(Shown(left._timeAmountText));
    EXPECT_FALSE(Shown(left._unlimitedText));
    EXPECT_EQ(TextOf(w->_centerSpecialPromotionSlot->_amountText), "x3");
    EXPECT_FALSE(Shown(right._amountText)) << "infinite energy shows no amount";
    EXPECT_TRUE(Shown(right._unlimitedText));
    EXPECT_TRUE(Shown(right._timeAmountText));
    EXPECT_EQ(TextOf(right._timeAmountText), "24 hours");

    // The tiered entry has no discount of its own in the test data, yet both labels must read 25%,
    // the value given to the fixed deal.
    for (const auto* label : {&w->_discountValueText, &w->_playerDiscountValueText}) {
        EXPECT_EQ(TextOf(*label), "25%");
    }
    EXPECT_TRUE(Shown(w->_discountPanel));
    EXPECT_TRUE(Shown(w->_playerDiscountPanel));
    EXPECT_EQ(TextOf(w->_priceText), "$3.99");
    ASSERT_TRUE(w->PlayerPacket().has_value());
    // The tier chosen depends on the bundle worked out for this player, so the expected price is
    // looked up from the store by the packet's product instead of being written out.
    auto tierPrice =
        GameManager::PurchasingManager->GetProduct(w->PlayerPacket()->DefaultGooglePlayStoreId);
    ASSERT_TRUE(tierPrice.has_value());
    EXPECT_EQ(TextOf(w->_playerPriceText), tierPrice->Metadata.localizedPriceString);
    EXPECT_TRUE(w->_buyButton->interactable());
    EXPECT_TRUE(w->_playerBuyButton->interactable());

    // The expected text comes from the running timer, not from a constant, because frames have
    // already passed since the boot. After three more seconds the label in the hidden player panel
    // must have followed as well.
    EXPECT_EQ(TextOf(w->_promotionTimeText), Helper::FormatTime(SecondsLeft()));
    Pass(*game, 3);
    EXPECT_EQ(TextOf(w->_playerPromotionTimeText), Helper::FormatTime(SecondsLeft()));

    // Each card: its amount and only its own resource's marks.
    const auto& bundle = w->PlayerResources();
    ASSERT_EQ(bundle.size(), 3u);
    // Holds references, so the cards read the window's own labels and marks without copying the
    // vectors.
    struct Card {
        engine::Ref<engine::Text>& amount;
        std::vector<engine::Ref<SpecialPromotionResource>>& marks;
    };
    Card cards[] = {{w->_ficheLeftAmountText, w->_leftResourcesContainer},
                    {w->_ficheCenterAmountText, w->_centerResourcesContainer},
                    {w->_ficheRightAmountText, w->_rightResourcesContainer}};
    // Card order is pair order: the first pair belongs to the left card, the second to the centre
    // and the third to the right.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(TextOf(cards[i].amount), std::to_string(bundle[i].second));
        int visible = 0;
        for (const auto& m : cards[i].marks) {
            const bool on = m->gameObject()->activeSelf();
            // A mark must be on exactly when its resource is the pair's. The count after the loop
            // also fails a card that has no mark for its resource, or two of them.
            EXPECT_EQ(on, m->Resource() == bundle[i].first);
            visible += on ? 1 : 0;
        }
        EXPECT_EQ(visible, 1) << "card " << i;
    }

    // The badge's rule: above 0.001, rounded to whole percent, halves to even.
    for (auto [value, text] : std::vector<std::pair<float, std::string>>{{0.0005f, ""},
                                                                         {0.001f, ""},
                                                                         {0.25f, "25%"},
                                                                         {0.3f, "30%"},
                                                                         {0.125f, "12%"},
                                                                         {-0.5f, "-50%"}}) {
        // 0.125 is exactly 12.5 percent and goes to the even 12, not 13. The float 0.001 itself
        // gives no badge, while -0.5 does, so the limit applies to the size of the value and not
        // to its sign.
        EXPECT_EQ(SpecialPromotionWindow::DiscountText(value), text) << value;
    }
}

TEST(SpecialPromotionWindow, TheFixedBundleIsGrantedClosesAfterASecondAndEndsTheShowing) {
    testsupport::TempDir root;
    auto game = Boot(root.path(), DealAndBundle(), MIDNIGHT + HOUR);
    // Copied before the purchase, to prove at the end that buying left the saved showing untouched
    // although the live promotion is gone.
    const SpecialPromotionSaveData saved = Saved(root.path());
    const int32_t coins = shoptest::Amount(R::MAIN_CURRENCY);
    const int32_t triple = GameManager::HintManager->GetHintCount(Hint::TRIPLE);
    SpecialPromotionWindow* w = Open(*game);
    ASSERT_NE(w, nullptr);
    // The wheel shortcut and the promotion icon share a place on the map: the wheel is hidden
    // while a promotion runs and must appear once the purchase ends it.
    ASSERT_FALSE(Wheel()->activeInHierarchy());
    w->_buyButton->Press();
    // Enough frames for the grant but short of the closing delay, so the window must still be open
    // with its countdown hidden and its button off. The 1.5 seconds passed later take it over the
    // one-second mark.
    game->StepFrames(3);

    EXPECT_EQ(shoptest::Amount(R::MAIN_CURRENCY), coins + 500);
    EXPECT_EQ(GameManager::HintManager->GetHintCount(Hint::TRIPLE), triple + 3);
    EXPECT_TRUE(GameManager::EnergyManager->InfinityEnergy());
    EXPECT_EQ(Promotions().CurrentSpecialPromotion(), nullptr);
    EXPECT_FALSE(Shown(w->_promotionTimeText));
    EXPECT_FALSE(w->_buyButton->interactable());
    EXPECT_FALSE(Icon()->activeInHierarchy());
    EXPECT_TRUE(Wheel()->activeInHierarchy());
    EXPECT_TRUE(OnStack()) << "still open before the second is up";
    Pass(*game, 1.5);
    EXPECT_FALSE(OnStack());

    SaveData after = shoptest::SavedGame(root.path() / "data");
    EXPECT_EQ(shoptest::SavedAmount(after, R::MAIN_CURRENCY), coins + 500);
    EXPECT_EQ(*after.shopData->specialPromotionSaveData, saved) << "the showing stays as saved";
    ExpectReportedOnce(root.path(), "deal");
}

TEST(SpecialPromotionWindow, ThePlayerBundleGrantsItsPairsOnceAndKeepsTheShowing) {
    testsupport::TempDir root;
    auto game = Boot(root.path(), DealAndBundle(), MIDNIGHT + HOUR);
    SpecialPromotionWindow* w = Open(*game);
    ASSERT_NE(w, nullptr);
    w->Next();
    // A copy, not a reference, so the check after the purchase uses the pairs that were on offer
    // even if the window works out a new bundle.
    const auto bundle = w->PlayerResources();
    std::vector<int32_t> before;
    for (const auto& [r, a] : bundle) {
        before.push_back(shoptest::Amount(r));
    }
    w->_playerBuyButton->Press();
    game->StepFrames(3);
    Pass(*game, 1.5);
    for (size_t i = 0; i < bundle.size(); ++i) {
        // Each pair is added to its own starting amount, so this holds as long as no resource
        // appears in two pairs.
        EXPECT_EQ(shoptest::Amount(bundle[i].first), before[i] + bundle[i].second) << i;
    }
    // The same 1.5 seconds that close the window after the fixed deal must leave it open here,
    // with the deal still current.
    EXPECT_TRUE(OnStack());
    EXPECT_EQ(CurrentId(), "deal");
    ExpectReportedOnce(root.path(), "builders");
}

TEST(SpecialPromotionWindow, ADeliveredPurchaseIsGrantedWithNoWindowAndOnlyOnce) {
    testsupport::TempDir root;
    const Json file = DealAndBundle();
    auto game = Boot(root.path(), file, MIDNIGHT + HOUR);
    const int32_t coins = shoptest::Amount(R::MAIN_CURRENCY);
    // The window holds no promotion until it is opened, so the grant below cannot be relying on
    // what an opening would have filled in.
    ASSERT_FALSE(Window()->SpecialPromotion().has_value()) << "never opened";
    shoptest::StandIn(*game).DeliverUnfinished("promotion_daily_deal", "held_deal");
    game->StepFrames(5);
    EXPECT_EQ(shoptest::Amount(R::MAIN_CURRENCY), coins + 500);
    EXPECT_EQ(Promotions().CurrentSpecialPromotion(), nullptr);
    // The running game is destroyed before the next boot, which deletes and rebuilds the server
    // folder and starts a new game on the kept save.
    game.reset();

    game = Boot(root.path(), file, MIDNIGHT + HOUR + 60);
    // Delivers the same product with the same second argument after the restart. The coins must
    // stay at the first grant's total, so the memory of that grant has to come from the save.
    shoptest::StandIn(*game).DeliverUnfinished("promotion_daily_deal", "held_deal");
    game->StepFrames(5);
    EXPECT_EQ(shoptest::Amount(R::MAIN_CURRENCY), coins + 500);
}

// A tier the store holds for an approval and delivers at the next start, after
// the player's needs changed: the bundle granted is the one that was bought.
TEST(SpecialPromotionWindow, ATierDeliveredAtTheNextStartGrantsTheBundleItWasBoughtFor) {
    testsupport::TempDir root;
    const Json file = DealAndBundle();
    auto game = Boot(root.path(), file, MIDNIGHT + HOUR);
    SpecialPromotionWindow* w = Open(*game);
    ASSERT_NE(w, nullptr);
    w->Next();
    const auto bought = w->PlayerResources();
    ASSERT_FALSE(bought.empty());
    // Holds the totals due after delivery: what the player has now plus the bought amount. Taking
    // the amount off again gives the starting value, which is how the pending state is checked
    // below.
    std::map<R, int32_t> expected;
    for (const auto& [r, a] : bought) {
        expected[r] = shoptest::Amount(r) + a;
    }
    // Set before the press, so the store leaves this purchase pending instead of completing it.
    shoptest::StandIn(*game).SetDefaultOutcome(engine::PurchaseOutcome::Pending);
    w->_playerBuyButton->Press();
    game->StepFrames(3);
    for (const auto& [r, a] : bought) {
        EXPECT_EQ(shoptest::Amount(r), expected[r] - a) << "nothing before the delivery";
    }
    // Meanwhile the player gathers plenty of each, so the next start's bundle differs.
    for (auto& [r, total] : expected) {
        // The gift is added to the expected total too. With 100 at the start and 50 bought, 150
        // becomes 4150, and the final check meets that only if the original 50 is granted.
        GameManager::PlayerManager->AddResource(r, 4000, std::string(), true, true, false);
        total += 4000;
    }
    game.reset();

    game = Boot(root.path(), file, MIDNIGHT + HOUR + 60);
    // Nothing is delivered by hand here: the pending purchase has to arrive through the normal
    // start within these frames.
    game->StepFrames(5);
    // Guards the test itself: if the new bundle equalled the bought one, the totals could not tell
    // which of the two was granted.
    ASSERT_NE(Promotions().GetPromotionalResources(), bought) << "the fixture shows no change";
    for (const auto& [r, total] : expected) {
        EXPECT_EQ(shoptest::Amount(r), total) << static_cast<int>(r);
    }
    SaveData after = shoptest::SavedGame(root.path() / "data");
    // Once granted, the bundle remembered for the purchase must be gone from the save.
    EXPECT_TRUE(after.shopData->boughtBundles.empty());
}

TEST(SpecialPromotionWindow, WithPermanentEnergyAnInfiniteOnlyBundleAddsNothingButEnds) {
    testsupport::TempDir root;
    auto game = Boot(root.path(),
                     Json::array({Fixed("energy", 3, 3600, 0.3,
                                        Json::array({Item(1, 19, 3, -1, true, 86400)}))}),
                     MIDNIGHT + HOUR);
    // Set on the live shop data before the window opens, so the whole purchase runs with permanent
    // energy in force.
    GameManager::ShopManager->SaveData().pernamentEnergy = true;
    const int32_t coins = shoptest::Amount(R::MAIN_CURRENCY);
    SpecialPromotionWindow* w = Open(*game);
    ASSERT_NE(w, nullptr);
    w->_buyButton->Press();
    game->StepFrames(3);
    // No timed energy starts and no coins are added, yet the purchase still counts and ends the
    // promotion.
    EXPECT_FALSE(GameManager::EnergyManager->InfinityEnergy());
    EXPECT_EQ(shoptest::Amount(R::MAIN_CURRENCY), coins);
    EXPECT_EQ(Promotions().CurrentSpecialPromotion(), nullptr);
}

TEST(SpecialPromotionWindow, ABundleTheStoreCannotSellKeepsItsButtonOff) {
    testsupport::TempDir root;
    auto game = Boot(root.path(),
                     Json::array({Fixed("deal", 3, 3600, 0.3, Json(), "promotion_unpriced"),
                                  Player("no_tiers", Json::array())}),
                     MIDNIGHT + HOUR);
    SpecialPromotionWindow* w = Open(*game);
    ASSERT_NE(w, nullptr);
    // Two different causes lead to the same label: the fixed deal's product has no price in the
    // store, and the player entry has no tiers and so no packet to price.
    EXPECT_EQ(TextOf(w->_priceText), "[price not found]");
    EXPECT_EQ(TextOf(w->_playerPriceText), "[price not found]");
    EXPECT_FALSE(w->_buyButton->interactable());
    EXPECT_FALSE(w->_playerBuyButton->interactable());
    EXPECT_FALSE(w->PlayerPacket().has_value());
    const int32_t coins = shoptest::Amount(R::MAIN_CURRENCY);
    // Pressing both buttons anyway shows that the disabled state really stops the purchase: the
    // deal stays current and the coins do not change.
    w->_buyButton->Press();
    w->_playerBuyButton->Press();
    game->StepFrames(3);
    EXPECT_EQ(CurrentId(), "deal");
    EXPECT_EQ(shoptest::Amount(R::MAIN_CURRENCY), coins);
}

}  // namespace
}  // namespace game
