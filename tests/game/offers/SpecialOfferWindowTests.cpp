/*
 * Plays the special offer window in a booted game whose server copy lists offers made for each
 * test, with start and end times set around the fake clock's start. A test boots with its offers,
 * presses the icon to open the window, then steps game time and reads the pages, arrows, timers
 * and icon counter. Nothing moves between steps, so a check on a reveal, a flip, a countdown or a
 * purchase has to follow enough stepped time. Each test has its own directory and game.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/offers/GameSpecialOfferIcon.h"
#include "game/offers/SpecialOfferRewardSlot.h"
#include "game/offers/SpecialOfferWindow.h"
#include "game/offers/SpecialOfferWindowContent.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/offers/OfferWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace offertest;

// Amounts rise by 100, so an amount tells which reward a slot holds: Rewards(3) gives 100, 200 and
// 300. Starting from an array matters for n = 0, since a null value would make Offer put in its
// default reward.
Json Rewards(int n) {
    Json out = Json::array();
    for (int i = 0; i < n; ++i) {
        out.push_back(Reward(0, "MAIN_CURRENCY", 100 * (i + 1)));
    }
    return out;
}

// Goes through the icon's button as a player would. Returns null when the icon is missing or
// inactive, or the window has another type, so callers assert on the result before using it.
SpecialOfferWindow* OpenWindow(testsupport::TestGame& game) {
    engine::GameObject* icon = engine::GameObject::Find("GameSpecialOfferIcon");
    EXPECT_NE(icon, nullptr);
    // EXPECT_NE records a failure but does not stop the function, so the null icon has to be
    // caught again here.
    if (icon == nullptr || !icon->activeInHierarchy()) {
        return nullptr;
    }
    icon->GetComponent<engine::Button>()->Press();
    game.StepFrames(2);
    auto* w = dynamic_cast<SpecialOfferWindow*>(
        GameManager::UIController->windowsCreator->Get(WindowType::SpecialOfferWindow));
    EXPECT_TRUE(w != nullptr && w->gameObject()->activeSelf());
    return w;
}

// Counts each slot's own active flag, so slots on a page scrolled out of view count too.
int VisibleSlots(SpecialOfferWindowContent& page) {
    int n = 0;
    for (const auto& s : page._rewardsSlots) {
        n += s->gameObject()->activeSelf() ? 1 : 0;
    }
    return n;
}

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go->activeSelf();
}

// The icon must exist when this is called; the lookup is not checked.
std::string IconCounter() {
    return engine::GameObject::Find("GameSpecialOfferIcon")
        ->GetComponent<GameSpecialOfferIcon>()
        ->_counterText->text();
}

TEST(SpecialOfferWindow, OnePageHasNoArrowsAndRevealsItsRewardsOneByOne) {
    testsupport::TempDir dir;
    // The offer started ten seconds before the boot clock, so it is already running when the game
    // starts.
    auto game = BootOffers(dir.path(), Json::array({Offer("solo", 1, T0 - 10, T0 + 7200,
                                                          "offer_lucy_bundle", Rewards(3))}));
    SpecialOfferWindow* w = OpenWindow(*game);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Contents().size(), 1u);
    EXPECT_FALSE(Shown(w->_leftArrowButton));
    EXPECT_FALSE(Shown(w->_rightArrowButton));
    EXPECT_FALSE(Shown(w->_leftHitmaskArrowButton));
    EXPECT_FALSE(Shown(w->_rightHitmaskArrowButton));
    SpecialOfferWindowContent& page = *w->Contents()[0];
    EXPECT_EQ(page._titleText->text(), "Lucy's special offer");
    EXPECT_EQ(page._priceText->text(), "$4.99");
    EXPECT_TRUE(engine::GameObject::Find("Lucy")->activeSelf());
    // Each count is taken before its 0.15 s step, so the last step has no sample and the final
    // count is read separately below.
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        seen.push_back(VisibleSlots(page));
        game->StepSeconds(0.15);
    }
    // Hidden after the first frame, then one more every 0.15 s up to the three rewards.
    EXPECT_LE(seen.front(), 1);
    EXPECT_EQ(VisibleSlots(page), 3);
    // Sorted allows equal neighbours: the count may pause between samples but must not drop.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(page._rewardsSlots[2]->_amountText->text(), "300");
    w->Close();
    game->StepFrames(2);
    // The window object outlives its closing, so its page list can still be read here.
    EXPECT_TRUE(w->Contents().empty());
    EXPECT_LT(GameManager::TimeManager->Exist("solo"), 0);
}

TEST(SpecialOfferWindow, PagesGoByEndTimeAndFlipWithTheArrows) {
    testsupport::TempDir dir;
    // Listed out of order on purpose: the end times 9000, 3000 and 6000 must give the pages first,
    // middle, late. The middle one names an unknown product, to show the price placeholder.
    auto game = BootOffers(
        dir.path(),
        Json::array({Offer("late", 0, T0 - 10, T0 + 9000, "offer_henry_pack", Rewards(6)),
                     Offer("first", 1, T0 - 10, T0 + 3000, "offer_lucy_bundle", Rewards(2)),
                     Offer("middle", 0, T0 - 10, T0 + 6000, "no_such_product", Rewards(1))}));
    // Worked out from the current clock, because booting may have used up some of the 3000
    // seconds.
    const int64_t left = T0 + 3000 - Common::UTCNowTimestamp();
    EXPECT_EQ(IconCounter(), Helper::FormatTime(left));
    SpecialOfferWindow* w = OpenWindow(*game);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Contents().size(), 3u);
    EXPECT_EQ(w->Contents()[0]->Offer()->Id(), "first");
    EXPECT_EQ(w->Contents()[1]->Offer()->Id(), "middle");
    EXPECT_EQ(w->Contents()[2]->Offer()->Id(), "late");
    EXPECT_EQ(w->Contents()[1]->_priceText->text(), "[product not found]");
    EXPECT_FALSE(Shown(w->_leftArrowButton));
    EXPECT_TRUE(Shown(w->_rightArrowButton));
    EXPECT_TRUE(Shown(w->_rightHitmaskArrowButton));

    w->GoToRight();
    EXPECT_FALSE(Shown(w->_rightArrowButton));  // hidden while the strip moves
    // Lets the first flip finish before the second is asked for.
    game->StepSeconds(0.4);
    w->GoToRight();
    game->StepSeconds(0.4);
    EXPECT_EQ(w->OfferIndex(), 2);
    EXPECT_TRUE(Shown(w->_leftArrowButton));
    EXPECT_FALSE(Shown(w->_rightArrowButton));
    const float width = dynamic_cast<engine::RectTransform*>(w->transform())->rect().width;
    // The strip moves left by one window width per page, so index 2 rests at minus two widths,
    // give or take one unit.
    EXPECT_NEAR(w->_contentRectTransform->anchoredPosition().x, -2.0f * width, 1.0f);
    // Gives the last page time to reveal its slots; four at 0.15 s apart need about 0.6 s.
    game->StepSeconds(1.0);
    // Six rewards in four slots: four shown; one reward in four slots: three stay hidden.
    EXPECT_EQ(VisibleSlots(*w->Contents()[2]), 4);
    EXPECT_EQ(VisibleSlots(*w->Contents()[1]), 1);
    EXPECT_EQ(VisibleSlots(*w->Contents()[0]), 2);
}

TEST(SpecialOfferWindow, AnOfferThatEndsDisablesItsPageAndMovesTheIconOn) {
    testsupport::TempDir dir;
    Json books = Json::array({Reward(1, "NORMAL_BOX", 1, "wheel_book"),
                              Reward(1, "SPECIAL_BOX", 1, "wheel_special_book")});
    auto game = BootOffers(
        dir.path(), Json::array({Offer("soon", 0, T0 - 10, T0 + 60, "offer_henry_pack"),
                                 Offer("once", 1, T0 - 10, T0 + 600, "offer_lucy_bundle", books),
                                 Offer("later", 0, T0 - 10, T0 + 900, "offer_ada_books")}));
    SpecialOfferWindow* w = OpenWindow(*game);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Contents().size(), 3u);
    SpecialOfferWindowContent& soon = *w->Contents()[0];
    SpecialOfferWindowContent& once = *w->Contents()[1];
    // The first page's timer runs out: its countdown stops at 0 and it cannot be bought.
    Pass(*game, 70);
    EXPECT_TRUE(soon.IsDisabled());
    EXPECT_FALSE(soon._buyButton->interactable());
    EXPECT_TRUE(soon._buyInactiveImage->activeSelf());
    EXPECT_EQ(soon._timeText->text(), Helper::FormatTime(0));
    EXPECT_EQ(w->Contents().size(), 3u);  // the page stays until the window hides

    // Buying the offer that sells once ends it at once; both books bought show the special one.
    once.Buy();
    // The purchase needs a few frames to finish before its results can be read.
    game->StepFrames(3);
    EXPECT_TRUE(once.IsDisabled());
    EXPECT_TRUE(once._buyInactiveImage->activeSelf());
    ClaimRewardVideoBookPopup* popup = w->_claimRewardVideoBookPopup.Get();
    EXPECT_TRUE(popup->IsShown());
    EXPECT_TRUE(popup->ShowsSpecialBook());
    // With the first offer expired and the second used up by its limit of one, only the 900 second
    // offer is left for the icon to count down.
    EXPECT_EQ(Offers().GetShortestActiveSpecialOffer()->Id(), "later");
    EXPECT_EQ(IconCounter(), Helper::FormatTime(T0 + 900 - Common::UTCNowTimestamp()));
    EXPECT_FALSE(w->Contents()[2]->IsDisabled());
    w->Close();
    game->StepFrames(2);
    EXPECT_FALSE(popup->IsShown());
}

}  // namespace
}  // namespace game
