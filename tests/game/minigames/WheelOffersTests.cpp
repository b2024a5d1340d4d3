/*
 * Plays the wheel up to a stop and then checks what its two offers do with an ad's answer, a
 * crystal balance and a price. A test opens a wheel, stops it on a chosen sector, waits for the
 * offers to fade in, presses their buttons, and compares spins left, resources, granted prizes,
 * the save and the analytics log. The small accessors look the controllers up afresh through the
 * current wheel, so a wheel has to be open before they are used. Prices and ad modes are changed
 * by writing into the loaded content itself, which is done before the stop whose offer should show
 * them.
 */
#include "engine/input/CircleCollider2D.h"
#include "engine/platform/LocalRewardedAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hidden_object/SummaryWindow.h"
#include "game/minigames/wheel/WheelOffers.h"
#include "game/minigames/wheel/WheelWindows.h"
#include "tests/game/hidden_object/HoPlayHarness.h"
#include "tests/game/minigames/WheelHarness.h"

#include <gtest/gtest.h>

// The offers after a stop: a further spin for an ad or crystals, the prize
// paid again over a hidden-object scene, and the wheel's no-ad window.
namespace game {
namespace {

using namespace wheeltest;
using Outcome = engine::LocalRewardedAds::Outcome;
using WOF::AdController;
using WOF::BonusAdController;

AdController* NextSpin() {
    return Holder()->RepeatableAd.Get();
}

BonusAdController* Bonus() {
    return Holder()->BonusAd.Get();
}

WOF::WindowManager* Windows() {
    return WOF::MinigameManager::Instance->WindowManager();
}

// Returns the first ANDROID row of this type in the current map's content, by reference, so that
// an assignment to the result changes the price or mode the running game reads.
MonetizationParams& Row(MonetizationParams::Type type) {
    for (MonetizationParams& p : GameManager::ContentManager->maps.at(GameManager::MapId)
                                     ->additionalFeature.monetization.data) {
        if (p.Platform == MonetizationParams::PlatformType::ANDROID && p.ParamType == type) {
            return p;
        }
    }
    // ADD_FAILURE marks the test failed but does not leave the function, so a reference still has
    // to be returned. The static row gives the caller something to write to without touching the
    // content.
    ADD_FAILURE() << "no monetization row " << static_cast<int>(type);
    static MonetizationParams none;
    return none;
}

GameParameters& MapParameters() {
    return GameManager::ContentManager->maps.at(GameManager::MapId)
        ->additionalFeature.gameParameters;
}

// An unset image and an image without a sprite both give an empty name, so a comparison with
// "grey_button" fails with a readable message instead of crashing.
std::string SpriteOf(const engine::Ref<engine::Image>& image) {
    return image && image->sprite() ? image->sprite()->name : std::string();
}

bool Active(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

// Serves component references by asking their game object. A Ref to a GameObject itself picks the
// plain overload above, because a non-template match wins. Both give false for an empty reference
// and for an object hidden by a parent.
template <typename T>
bool Active(const engine::Ref<T>& c) {
    return c && c->gameObject()->activeInHierarchy();
}

// Counts the log entries with this event name. An empty source accepts entries from anywhere;
// otherwise the entry's own "source" must match, and an entry without that parameter is read as
// having an empty one.
int Reports(const std::filesystem::path& dir, const std::string& event, const std::string& source) {
    int n = 0;
    for (const Logged& l : AnalyticsLog(dir)) {
        // The right-hand side is a bool, so each entry adds 0 or 1.
        n += l.event == event && (source.empty() || l.params.value("source", "") == source);
    }
    return n;
}

// Searches inactive children too (the true argument) and returns the first button with the name,
// or null when there is none.
engine::Button* ButtonNamed(engine::Component* root, const std::string& name) {
    for (auto* b : root->gameObject()->GetComponentsInChildren<engine::Button>(true)) {
        if (b->gameObject()->name() == name) {
            return b;
        }
    }
    return nullptr;
}

class WheelOffersTest : public WheelFixture {
protected:
    // Availability is switched back on here as well, because an earlier NoAds() would otherwise
    // stay in force and the outcome would not come into play.
    void SetAds(Outcome outcome) {
        game->platform()->ads().SetAvailable(true);
        game->platform()->ads().SetOutcome(outcome);
    }
    // No video to show at all.
    void NoAds() { game->platform()->ads().SetAvailable(false); }
    // Sets the balance to n rather than adding to it, so a test's arithmetic starts from a known
    // number.
    void SetCrystals(int32_t n) {
        Player()->SetResource(R::SPECIAL_CURRENCY, n, true, true, false);
    }
    // Presses the next-spin button and lets the ad's answer arrive.
    void PressNextSpin() {
        TapUi(*game, Holder()->WatchAdButton.Get());
        game->StepFrames(3);
    }
};

// Both wheels run in one booted game, so the checks compare with values taken during the same pass
// instead of fixed totals. The tools wheel must leave the crystals alone, and the premium wheel
// must take exactly its price.
TEST_F(WheelOffersTest, OnTheMapTheToolsWheelsNextSpinTakesAnAdAndThePremiumWheelsTakesCrystals) {
    Boot();
    SetCrystals(40);
    SetAds(Outcome::ShownAndRewarded);
    struct Case {
        const char* wheel;
        bool ads;
    };
    for (const Case& k : {Case{"wof_tools_shop", true}, Case{"wof_premium", false}}) {
        SCOPED_TRACE(k.wheel);
        // The unload counter keeps its value between the passes, so the end of this pass is
        // recognised as one more than the count at its start.
        const int before = unloaded;
        Open(k.wheel, 2, "tools_wheel_of_fortune_ad");
        StopOn(0);
        game->StepSeconds(1.0);
        ASSERT_TRUE(Shown(Holder()->AdContainerGroup));
        EXPECT_FALSE(Shown(Holder()->BonusAdContainerGroup)) << "no double reward on the map";
        EXPECT_FALSE(BonusAdController::CanBeVisible(k.wheel));
        AdController* offer = NextSpin();
        EXPECT_EQ(offer->AdMode(), k.ads);
        EXPECT_EQ(offer->_counterText->text(), "x2");
        EXPECT_EQ(Active(offer->_mobileContainer), k.ads);
        EXPECT_EQ(Active(offer->_pcContainer), !k.ads);
        // Read after the stop, so that whatever the prize itself added is already in the balance
        // and the difference measured below is the price alone. The same goes for the number of
        // granted prizes.
        const int32_t crystals = Amount(R::SPECIAL_CURRENCY);
        const size_t prizes = granted.size();
        if (k.ads) {
            PressNextSpin();
            EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), crystals);
            EXPECT_GE(Reports(dir.path(), "watch_ad", "tools_wheel_of_fortune_ad"), 1);
            EXPECT_GE(Reports(dir.path(), "rewarded_video_complete", ""), 1);
        } else {
            EXPECT_EQ(offer->PremiumCost(), 5);
            EXPECT_EQ(offer->_premiumValueText->text(), "5");
            EXPECT_EQ(SpriteOf(offer->_oneMoreButtonImage), "blue_button");
            EXPECT_FALSE(Active(offer->_underText));
            PressNextSpin();
            // The price of 5 comes off once: a balance of 40 before the press would be 35 after
            // it, both in memory and in the save written to disk.
            EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), crystals - 5);
            EXPECT_EQ(SavedAmount(SavedGame(dir.path()), R::SPECIAL_CURRENCY), crystals - 5);
            EXPECT_GE(Reports(dir.path(), "spend_special_currency", "wof_next_game"), 1);
            // The offer fades out over half a second after the spin is granted.
            EXPECT_TRUE(Shown(Holder()->AdContainerGroup));
            game->StepSeconds(0.6);
            EXPECT_FALSE(Shown(Holder()->AdContainerGroup));
        }
        // The wheel was opened with 2 further spins, so one use leaves 1 and the label goes from
        // "x2" to "x1".
        EXPECT_EQ(Controller()->AdsRepeatsCount(), 1);
        EXPECT_EQ(offer->_counterText->text(), "x1");
        EXPECT_FALSE(Spinner()->IsLocked()) << "the next spin is armed";
        // Buying or earning a spin hands out no prize by itself; the list grows when the wheel
        // stops.
        EXPECT_EQ(granted.size(), prizes);
        Loader()->Unload();
        ASSERT_TRUE(game->RunUntil([&] { return unloaded == before + 1; }, 120, "the unload"));
    }
}

// Covers the two ways a crystal offer can be refused: a balance below the price, and a price of
// -1. In both the press must leave the balance and the spins left as they were.
TEST_F(WheelOffersTest, TooFewCrystalsOrAnUnsetPriceLeaveTheNextSpinGreyAndInert) {
    Boot();
    Open("wof_premium", 2);
    StopOn(0);
    game->StepSeconds(1.0);
    // Set after the stop, so a prize cannot lift the balance. 3 is below the premium wheel's price
    // of 5, and the offer already on screen has to turn grey by itself.
    SetCrystals(3);
    AdController* offer = NextSpin();
    ASSERT_FALSE(offer->AdMode());
    EXPECT_EQ(SpriteOf(offer->_oneMoreButtonImage), "grey_button");
    const int clicks = Sounds("button_click");
    PressNextSpin();
    // A grey button still answers the tap with its click sound, which also proves that the tap
    // reached it and that the unchanged counts below are a real refusal.
    EXPECT_EQ(Sounds("button_click"), clicks + 1);
    EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), 3);
    EXPECT_EQ(Controller()->AdsRepeatsCount(), 2);
    EXPECT_TRUE(Spinner()->IsLocked());

    // Crystals arriving without the top bar's count turn it blue at once; a
    // spend that animates the top bar greys it two seconds later.
    SetCrystals(12);
    EXPECT_EQ(SpriteOf(offer->_oneMoreButtonImage), "blue_button");
    // 12 - 10 leaves 2 crystals, under the price of 5, yet the button is still blue right after
    // the call because it follows the top bar's count here.
    Player()->AddResource(R::SPECIAL_CURRENCY, -10, {}, true, false, true);
    EXPECT_EQ(SpriteOf(offer->_oneMoreButtonImage), "blue_button");
    game->StepSeconds(2.1);
    EXPECT_EQ(SpriteOf(offer->_oneMoreButtonImage), "grey_button");
    Loader()->Unload();
    // The first wheel must be gone before the prices change, so that the one opened next builds
    // its offers from the new values.
    ASSERT_TRUE(game->RunUntil([&] { return unloaded == 1; }, 120, "the unload"));

    // An unset price pays nothing in either offer, however many crystals.
    Row(MonetizationParams::Type::WOF_NEXT_GAME).SpecialCurrencyCost = -1;
    Row(MonetizationParams::Type::WOF_DOUBLE_REWARD).SpecialCurrencyCost = -1;
    Open("wof_premium", 2);
    StopOn(0);
    game->StepSeconds(1.0);
    SetCrystals(30);
    EXPECT_EQ(SpriteOf(NextSpin()->_oneMoreButtonImage), "grey_button");
    PressNextSpin();
    EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), 30);
    EXPECT_EQ(Controller()->AdsRepeatsCount(), 2);
    const size_t prizes = granted.size();
    // Called directly, as the double reward is not offered for this wheel on the map and there is
    // no button to tap. The method itself has to refuse a price of -1.
    Bonus()->SpendCurrency();
    EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), 30);
    EXPECT_EQ(granted.size(), prizes);
    // Either state will do: the greyed button in view, or the whole group hidden. What may not
    // happen is an active button to spend with, checked on the next line.
    EXPECT_TRUE(Active(Bonus()->_inactiveButton) || !Shown(Holder()->BonusAdContainerGroup));
    EXPECT_FALSE(Bonus()->_spendCurrencyButton->gameObject()->activeSelf());
}

// Separates two ways of not getting a reward. A skipped video leaves the spins and the window
// stack as they were, while having no video at all also leaves the spins but puts up a window. The
// same window then serves to check how the stack orders, covers and uncovers its entries.
TEST_F(WheelOffersTest, AnUnavailableAdOpensTheNoAdWindowADeclinedOneChangesNothing) {
    Boot();
    Open("wof_tools_shop", 2);
    StopOn(0);
    game->StepSeconds(1.0);
    // The ad is available here but ends without a reward, so no window may appear.
    SetAds(Outcome::Skipped);
    PressNextSpin();
    EXPECT_EQ(Controller()->AdsRepeatsCount(), 2);
    EXPECT_EQ(Windows()->Count(), 0u);

    NoAds();
    PressNextSpin();
    EXPECT_EQ(Controller()->AdsRepeatsCount(), 2);
    ASSERT_EQ(Windows()->Count(), 1u);
    auto* noAd = dynamic_cast<WOF::NoAdWindow*>(Windows()->Current());
    ASSERT_NE(noAd, nullptr);
    EXPECT_TRUE(noAd->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Spinner()->_collider->enabled()) << "the wheel takes no touch under it";
    // The game camera's object is switched off while a window is up, and must come back together
    // with the collider once the stack is empty.
    EXPECT_FALSE(WOF::MinigameManager::Instance->_gameCamera->activeSelf());

    // A window already on the stack moves to the top instead of stacking twice.
    WOF::QuitMinigameWindow* quit = Windows()->Creator()->GetQuitMinigameWindow();
    // The callback is empty because this test never confirms the quit; the window only serves as a
    // second entry for the stack.
    quit->Create([] {});
    Windows()->Add(quit);
    Windows()->Add(noAd);
    EXPECT_EQ(Windows()->Count(), 2u);
    EXPECT_EQ(Windows()->Current(), noAd);
    // A covered window is deactivated, not merely drawn under the new one.
    EXPECT_FALSE(quit->gameObject()->activeSelf());
    // The order goes from quit, noAd to noAd, quit, and the count stays at 2.
    Windows()->Add(quit);
    EXPECT_EQ(Windows()->Count(), 2u);
    EXPECT_EQ(Windows()->Current(), quit);

    // Takes the top entry off, which makes the no-ad window current again and lets its own button
    // close the last one.
    Windows()->Remove();
    EXPECT_EQ(Windows()->Current(), noAd);
    TapUi(*game, ButtonNamed(noAd, "OkButton"));
    game->StepFrames(2);
    EXPECT_EQ(Windows()->Count(), 0u);
    EXPECT_TRUE(Spinner()->_collider->enabled());
    EXPECT_TRUE(WOF::MinigameManager::Instance->_gameCamera->activeSelf());
    EXPECT_EQ(NextSpin()->_counterText->text(), "x2");
}

// Over a finished play of the first location: the summary's wheel, whose
// further spins take ads, and the double reward for ads and for crystals.
TEST_F(WheelOffersTest, OverASceneTheNextSpinTakesAnAdAndTheDoubleRewardPaysThePrizeAgain) {
    // Replaces the fixture's usual boot with a saved game that can play a scene through to its
    // results, as the summary window has to exist before the wheel opens over it.
    game = hoplay::BootWith(dir.path(), "launch_progress.json");
    ASSERT_TRUE(hoplay::StartPlay(*game, "lucys_trunk"));
    ASSERT_TRUE(hoplay::FindAll(*game));
    ASSERT_TRUE(hoplay::FindSpecialObject(*game));
    ASSERT_TRUE(hoplay::RunToResults(*game));
    SummaryWindow* summary = hoplay::Ui()->SummaryWindow();
    ASSERT_NE(summary, nullptr);
    // There is no map interface during a scene, so the wheel has to work without one here.
    ASSERT_EQ(GameManager::UIController.Get(), nullptr);
    Listen();
    SetAds(Outcome::ShownAndRewarded);
    // Both values are set before Open, so the wheel's first offer already asks for three ads
    // instead of crystals.
    Row(MonetizationParams::Type::WOF_DOUBLE_REWARD).UseAds = true;
    MapParameters().wheelOfFortuneBonusAds = 3;
    // The starting score is kept because the play may already have earned some; the checks below
    // look at what the wheel adds to it.
    const int32_t extra = summary->extraScore;

    // Loaded as the summary loads it.
    const std::string id = "wof_lucys_trunk_v" + std::to_string(GameManager::SceneVersion);
    Open(id, 1, "ho_wheel_of_fortune_ad");
    GameController* c = Controller();
    // The sector count stands for "not found", since no index can reach it. The loop looks for one
    // sector that pays points and one that pays main currency, and the assertions after it stop
    // the test if either is missing.
    size_t points = c->Sectors().size();
    size_t coins = c->Sectors().size();
    for (size_t i = 0; i < c->Sectors().size(); ++i) {
        const WheelOfFortuneReward& r = c->Sectors()[i]->Reward();
        if (r.Type == WheelOfFortune::Type::POINT) {
            points = i;
        } else if (r.Type == WheelOfFortune::Type::RESOURCE && r.Id == "MAIN_CURRENCY") {
            coins = i;
        }
    }
    ASSERT_LT(points, c->Sectors().size());
    ASSERT_LT(coins, c->Sectors().size());
    const int32_t pointPrize = c->Sectors()[points]->Reward().Amount;

    StopOn(points);
    game->StepSeconds(1.0);
    EXPECT_TRUE(NextSpin()->AdMode()) << "over a scene further spins take ads";
    ASSERT_TRUE(Shown(Holder()->BonusAdContainerGroup));
    BonusAdController* bonus = Bonus();
    ASSERT_TRUE(bonus->AdMode());
    EXPECT_EQ(bonus->_rewardAmountText->text(), "+" + std::to_string(pointPrize));
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(summary->extraScore, extra + pointPrize);

    // Three ads pay the points once more; a declined and an unavailable one count nothing.
    engine::Button* watch = bonus->_watchAdButton.Get();
    EXPECT_EQ(bonus->_adsCounterText->text(), "x3");
    TapUi(*game, watch);
    game->StepFrames(3);
    EXPECT_EQ(bonus->_adsCounterText->text(), "x2");
    // One watched ad may log more than one entry, so the number for the first ad is measured and
    // the total after three rewarded ads is expected to be three times that.
    const int perAd = Reports(dir.path(), "watch_ad", "ho_wheel_of_fortune_bonus_ad");
    EXPECT_GE(perAd, 1);
    SetAds(Outcome::Skipped);
    TapUi(*game, watch);
    game->StepFrames(3);
    NoAds();
    TapUi(*game, watch);
    game->StepFrames(3);
    EXPECT_EQ(bonus->_adsCounterText->text(), "x2");
    ASSERT_NE(dynamic_cast<WOF::NoAdWindow*>(Windows()->Current()), nullptr);
    // The window has to go before the watch button can be tapped again.
    Windows()->CloseCurrent();
    SetAds(Outcome::ShownAndRewarded);
    TapUi(*game, watch);
    game->StepFrames(3);
    EXPECT_EQ(bonus->_adsCounterText->text(), "x1");
    EXPECT_EQ(granted.size(), 1u) << "not before the third ad";
    TapUi(*game, watch);
    game->StepFrames(3);
    EXPECT_EQ(bonus->_adsCounterText->text(), "x0");
    ASSERT_EQ(granted.size(), 2u);
    EXPECT_EQ(granted.back().Type, WheelOfFortune::Type::POINT);
    // Once for the stop and once for the third ad: a point prize of 50 would put the score 100
    // above its start.
    EXPECT_EQ(summary->extraScore, extra + 2 * pointPrize) << "the summary adds both";
    EXPECT_EQ(Reports(dir.path(), "watch_ad", "ho_wheel_of_fortune_bonus_ad"), 3 * perAd);
    game->StepSeconds(3.6);
    EXPECT_FALSE(Shown(Holder()->BonusAdContainerGroup)) << "faded out after the claim";

    // The next spin for an ad, then the double reward for crystals.
    Row(MonetizationParams::Type::WOF_DOUBLE_REWARD).UseAds = false;
    SetCrystals(10);
    PressNextSpin();
    EXPECT_EQ(Controller()->AdsRepeatsCount(), 0);
    EXPECT_GE(Reports(dir.path(), "watch_ad", "ho_wheel_of_fortune_ad"), 1);
    // Read before the stop, so the expected gain covers both payments. With a prize of 100, the
    // balance ends 200 higher: 100 for the stop and 100 for the double reward.
    const int32_t gold = Amount(R::MAIN_CURRENCY);
    const int32_t prize = c->Sectors()[coins]->Reward().Amount;
    StopOn(coins);
    game->StepSeconds(1.0);
    ASSERT_TRUE(Shown(Holder()->BonusAdContainerGroup));
    EXPECT_FALSE(bonus->AdMode());
    EXPECT_FALSE(Active(bonus->_watchAdButton));
    ASSERT_TRUE(Active(bonus->_spendCurrencyButton));
    EXPECT_EQ(bonus->_premiumValueText->text(), "6");
    TapUi(*game, bonus->_spendCurrencyButton.Get());
    game->StepFrames(2);
    // 10 crystals less the price of 6 shown on the button.
    EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), 4);
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), gold + 2 * prize);
    const SaveData saved = hoplay::ReadSaveOf(dir.path());
    EXPECT_EQ(hoplay::SavedResource(saved, R::SPECIAL_CURRENCY), 4) << "the price and ...";
    EXPECT_EQ(hoplay::SavedResource(saved, R::MAIN_CURRENCY), gold + 2 * prize)
        << "... the second prize in one save";
    EXPECT_GE(Reports(dir.path(), "spend_special_currency", "wof_additional_reward"), 1);
    // The button disappears after the purchase, so the same prize cannot be doubled twice.
    EXPECT_FALSE(Active(bonus->_spendCurrencyButton));
}

}  // namespace
}  // namespace game
