#include "engine/platform/LocalRewardedAds.h"
#include "engine/ui/Button.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/minigames/wheel/GameLoader.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/services/NoAdWindow.h"
#include "game/shop/ui/SpecialRewardShopSlot.h"
#include "tests/game/shop/ui/MainShopHarness.h"

#include <gtest/gtest.h>

// The main shop's rows paid by a rewarded video (coins, crystals, a special
// book, each cooling down afterwards) and its wheel-of-fortune rows.
namespace game {
namespace {

using namespace mainshoptest;
using T = MultiShopModel::Type;

// Expected rewards, star limits and cooldowns are read from the map's content, so the tests follow
// it when the numbers change. This needs a booted game.
const GameParameters& VideoParams() {
    return GameManager::ContentManager->GetAdditionalFeature("orvo")->gameParameters;
}

// Counts the matches instead of asking whether one exists, so a timer started twice shows up as 2.
int Timers(const std::string& id) {
    int n = 0;
    for (const TimeEventData& t : GameManager::TimeManager->timeEvents()) {
        n += t.Id == id ? 1 : 0;
    }
    return n;
}

// The shown video or wheel row at the top of the current tab, or null.
SpecialRewardShopSlot* AdRow(int index = 0) {
    ExternalShopWindow* w = MainShop();
    ExternalShopScrollView* list = w != nullptr ? w->CurrentList() : nullptr;
    MultiShopSlot* row = list != nullptr ? list->GetSlot(index) : nullptr;
    if (row == nullptr) {
        return nullptr;
    }
    // A row holds a normal and a small variant of this slot, and the first active one is returned.
    // A catalogue row has neither active and so gives null.
    for (SpecialRewardShopSlot* s :
         {row->_specialRewardShopSlot.Get(), row->_smallSpecialRewardShopSlot.Get()}) {
        if (s != nullptr && s->gameObject()->activeSelf()) {
            return s;
        }
    }
    return nullptr;
}

// Keeps the order of the list. An empty result can mean that the tab has no such rows or that no
// shop window is open.
std::vector<T> AdKinds() {
    std::vector<T> out;
    if (ExternalShopWindow* w = MainShop()) {
        for (const MultiShopModel& m : w->CurrentList()->Items()) {
            if (m.SlotType != T::SHOP) {
                out.push_back(m.SlotType);
            }
        }
    }
    return out;
}

// "watch_ad" and "spend_special_currency" sources each reporter logged, in order.
std::vector<std::string> VideoSources(const std::filesystem::path& dataDir, const std::string& service,
                                 const std::string& event) {
    std::vector<std::string> out;
    for (const Logged& l : AnalyticsLog(dataDir)) {
        if (l.service == service && l.event == event) {
            // An event without a source adds an empty string, so the size of the result is still
            // the number of events.
            out.push_back(l.params.value("source", std::string()));
        }
    }
    return out;
}

// Each test boots its own game in a fresh temporary folder. The folder is declared before the
// game, so it is deleted after it.
class VideoPackRowsTest : public ::testing::Test {
protected:
    void Boot(const std::string& fixture, bool adsAvailable = true) {
        BootOptions o;
        o.saveFixture = fixture;
        o.platform.adsAvailable = adsAvailable;
        // The start's windows are cleared below, at once: the cooldowns start when read.
        o.closeDailyGifts = false;
        game = BootShop(dir.path(), o);
        // The one-time announcement of the packs is not what these tests look at.
        if (WindowManager* windows = GameManager::WindowManager.Get()) {
            // Each call takes away one window, so this repeats until none is left to cover the
            // shop.
            while (windows->HasWindows()) {
                windows->RemoveWindow();
            }
        }
        game->StepFrames(2);
    }
    void TearDown() override {
        // The game is released before the statics are reset, so its shutdown still finds them.
        game.reset();
        startup_test::ResetStatics();
    }
    // Taps the row's visible pay button and lets the ad stand-in answer.
    void Pay(SpecialRewardShopSlot* row) {
        // An inactive video button means that the row is paid in crystals, so one helper serves
        // both kinds. The button is tapped even when it is not interactable, which lets a test
        // show that such a tap does nothing.
        engine::Button* b = row->_watchAdButton->gameObject()->activeSelf()
                                ? row->_watchAdButton.Get()
                                : row->_currencyButton.Get();
        TapUi(*game, b);
        game->StepFrames(3);
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(VideoPackRowsTest, EachTabLeadsWithItsVideoAndWheelRowsByTheStars) {
    Boot("video_packs.json");
    // Checks the fixture first, so that a missing book row below points to the shop and not to a
    // save with too few stars.
    ASSERT_GE(Player()->GetAllStars("orvo"), VideoParams().specialBookAdShopSlotStarsReq);
    struct Case {
        C tab;
        std::vector<T> rows;
        // One flag for each entry of rows. It is true only for the crystal wheel, which is paid by
        // a video; the plain video packs have it false, and so does the tools wheel, which costs
        // crystals.
        std::vector<bool> adMode;
    };
    const std::vector<Case> cases = {
        {C::MAIN_CURRENCY, {T::ADDITIONAL_MAIN_CURRENCY}, {false}},
        {C::SPECIAL_CURRENCY,
         {T::ADDITIONAL_WOF_SPECIAL_CURRENCY, T::ADDITIONAL_SPECIAL_CURRENCY},
         {true, false}},
        {C::BOOKS, {T::ADDITIONAL_BOOKS}, {false}},
        {C::TOOLS, {T::ADDITIONAL_WOF_TOOLS}, {false}},
        {C::ENERGY, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tab));
        OpenMainShop(*game, c.tab, -1);
        EXPECT_EQ(AdKinds(), c.rows);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            // The index into the list equals the index into rows because these rows lead the tab,
            // ahead of the catalogue.
            EXPECT_EQ(MainShop()->CurrentList()->Items()[i].AdMode, c.adMode[i]);
            SpecialRewardShopSlot* row = AdRow(static_cast<int>(i));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->_type, c.rows[i]);
        }
        // The catalogue follows the tab's own rows.
        EXPECT_FALSE(c.tab != C::TOOLS && RowIds().empty());
    }
}

TEST_F(VideoPackRowsTest, AFreshPlayerWithTooFewStarsSeesOnlyTheWheelOnTheCrystalTab) {
    Boot("");
    // The coin and crystal videos share this star limit. The wheel still shows below it, so it
    // must not depend on the same limit.
    ASSERT_LT(Player()->GetAllStars("orvo"), VideoParams().mainAndSpecialCurrencyAdShopSlotStarsReq);
    OpenMainShop(*game, C::SPECIAL_CURRENCY, -1);
    EXPECT_EQ(AdKinds(), (std::vector<T>{T::ADDITIONAL_WOF_SPECIAL_CURRENCY}));
    OpenMainShop(*game, C::MAIN_CURRENCY, -1);
    EXPECT_TRUE(AdKinds().empty());
}

TEST_F(VideoPackRowsTest, AStoredCooldownCountsDownOnceAndTheCoinVideoGrantsAndCoolsAgain) {
    // Stars enough, but the coin pack's first cooldown starts when it is first read.
    Boot("ho_all_stars.json");
    // Opening the tab reads the pack for the first time and starts its timer at the full cooldown.
    OpenMainShop(*game, C::MAIN_CURRENCY, -1);
    SpecialRewardShopSlot* row = AdRow();
    ASSERT_NE(row, nullptr);
    const int32_t cooldown = VideoParams().mainCurrencyAdShopSlotVideoTimeInSeconds;
    EXPECT_FALSE(row->IsReady());
    EXPECT_FALSE(row->_watchAdButton->interactable());
    EXPECT_FALSE(row->_slotButton->interactable());
    const char* id = SpecialRewardShopSlot::MAIN_CURRENCY_VIDEO_AD_TIME_ID;
    // One second of slack, since the timer may already have ticked while the shop was opening.
    EXPECT_NEAR(GameManager::TimeManager->GetSeconds(id), cooldown, 1);
    EXPECT_EQ(TextOf(row->_watchAdTitleText),
              Helper::FormatTime(GameManager::TimeManager->GetSeconds(id)));
    EXPECT_FALSE(row->_watchAdImage->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(row->_rewardValueText),
              "+" + std::to_string(VideoParams().mainCurrencyAdShopSlotReward));
    EXPECT_EQ(Timers(id), 1);

    // Filled again while its timer runs: the timer keeps its count, no second one.
    game->StepSeconds(5);
    // Kept as an upper bound: after five seconds the timer is below the full cooldown, and a
    // restart by the tab switches below would lift it above this value again.
    const int32_t left = GameManager::TimeManager->GetSeconds(id);
    EXPECT_LT(left, cooldown);
    // Leaving the tab and coming back fills the rows again, which is where a second timer could be
    // started.
    TapUi(*game, MainShop()->Tab(C::SPECIAL_CURRENCY));
    game->StepSeconds(0.5);
    TapUi(*game, MainShop()->Tab(C::MAIN_CURRENCY));
    game->StepSeconds(0.5);
    EXPECT_EQ(Timers(id), 1);
    EXPECT_LE(GameManager::TimeManager->GetSeconds(id), left);
    EXPECT_EQ(TextOf(AdRow()->_watchAdTitleText),
              Helper::FormatTime(GameManager::TimeManager->GetSeconds(id)));

    // A tap on a cooling row does nothing.
    const int32_t coins = Amount(R::MAIN_CURRENCY);
    Pay(AdRow());
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins);

    // Its end turns the row ready while the shop is open (the app away meanwhile).
    game->Pause();
    // Part of the cooldown has already run, so a jump by its full length is sure to pass the end.
    game->JumpWallClock(cooldown);
    game->Resume();
    game->StepSeconds(2);
    row = AdRow();
    EXPECT_TRUE(row->IsReady());
    // An ended timer is removed, not left standing at zero.
    EXPECT_EQ(Timers(id), 0);
    EXPECT_TRUE(row->_watchAdButton->interactable());
    EXPECT_EQ(TextOf(row->_watchAdTitleText), "Watch ad");

    // Granted: the coins are saved and the countdown is there at once.
    Pay(row);
    // The amount read before the refused tap still serves as the base, since that tap changed
    // nothing. The file is read as well, because the grant has to save itself: the test never asks
    // for a save.
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + VideoParams().mainCurrencyAdShopSlotReward);
    EXPECT_EQ(SavedAmount(SavedGame(dir.path()), R::MAIN_CURRENCY),
              coins + VideoParams().mainCurrencyAdShopSlotReward);
    EXPECT_FALSE(row->IsReady());
    EXPECT_EQ(Timers(id), 1);
    EXPECT_NEAR(GameManager::TimeManager->GetSeconds(id), cooldown, 1);
    EXPECT_EQ(TextOf(row->_watchAdTitleText),
              Helper::FormatTime(GameManager::TimeManager->GetSeconds(id)));
    EXPECT_TRUE(GameManager::DisableBackButton) << "the coins fly to the map's counter";

    // A scene switch keeps the countdown; the row filled again shows it.
    GameManager::TimeManager->Clear();
    // The timer has to survive Clear, or a change of scene would make the video ready again at
    // once.
    EXPECT_EQ(Timers(id), 1);
    game->StepSeconds(4);
    MainShop()->Close();
    game->StepFrames(2);
    OpenMainShop(*game, C::MAIN_CURRENCY, -1);
    EXPECT_FALSE(AdRow()->IsReady());
    EXPECT_EQ(Timers(id), 1);
}

TEST_F(VideoPackRowsTest, EachKindGrantsAndReportsItsOwnWay) {
    Boot("video_packs.json");
    struct Case {
        C tab;
        int index;
        // The two reporters name the source separately. The names differ only for the book:
        // "lootbox" in one log and "unique_book_bonus" in the other.
        std::string engineSource;
        std::string appSource;
        R resource;
        // Zero for the wheel, because the tap only opens it and gives no crystals yet. For the
        // book the value is not used; its gain is counted in loot boxes.
        int32_t gain;
        // Null marks a row without a cooldown.
        const char* timer;
    };
    const GameParameters& p = VideoParams();
    // The crystal video has index 1 because the wheel's row stands above it. The wheel comes last,
    // since it opens over the shop and would be in the way of a further case.
    const std::vector<Case> cases = {
        {C::MAIN_CURRENCY, 0, "bonus_coin_pack", "bonus_coin_pack", R::MAIN_CURRENCY,
         p.mainCurrencyAdShopSlotReward, SpecialRewardShopSlot::MAIN_CURRENCY_VIDEO_AD_TIME_ID},
        {C::SPECIAL_CURRENCY, 1, "bonus_crystal_pack", "bonus_crystal_pack", R::SPECIAL_CURRENCY,
         p.specialCurrencyAdShopSlotReward,
         SpecialRewardShopSlot::SPECIAL_CURRENCY_VIDEO_AD_TIME_ID},
        {C::BOOKS, 0, "lootbox", "unique_book_bonus", R::NONE, 0,
         SpecialRewardShopSlot::BOOKS_VIDEO_AD_TIME_ID},
        // The crystal wheel is paid by a video here and opens over the shop.
        {C::SPECIAL_CURRENCY, 0, "special_currency_wheel_of_fortune_ad",
         "special_currency_wheel_of_fortune_ad", R::SPECIAL_CURRENCY, 0, nullptr},
    };
    // The logs grow over the whole test, so after case n each must hold exactly n entries, the
    // last of them from this case.
    size_t reports = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engineSource);
        OpenMainShop(*game, c.tab, -1);
        SpecialRewardShopSlot* row = AdRow(c.index);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->IsReady());
        const int32_t before = c.resource != R::NONE ? Amount(c.resource) : 0;
        const int32_t books = GameManager::LootBoxManager->GetCount(LootBoxType::SPECIAL_BOX);
        Pay(row);
        if (c.resource != R::NONE) {
            EXPECT_EQ(Amount(c.resource), before + c.gain);
        } else {
            EXPECT_EQ(GameManager::LootBoxManager->GetCount(LootBoxType::SPECIAL_BOX),
                      books + p.specialBookAdShopSlotReward);
            auto* popup = MainShop()->_claimBookPopup->GetComponent<ClaimRewardVideoBookPopup>();
            EXPECT_TRUE(popup->IsShown());
            EXPECT_TRUE(popup->ShowsSpecialBook());
        }
        // Checks both directions: a row with a timer must be cooling now, and the wheel's row,
        // which has none, must still be ready.
        EXPECT_EQ(c.timer != nullptr, !row->IsReady());
        if (c.timer != nullptr) {
            EXPECT_EQ(Timers(c.timer), 1);
        }
        const auto engine = VideoSources(dir.path(), "engine_analytics", "watch_ad");
        const auto app = VideoSources(dir.path(), "app_analytics", "watch_ad");
        // The counter goes up inside this check, so the next one compares with the raised value
        // and must not raise it again.
        ASSERT_EQ(engine.size(), ++reports);
        ASSERT_EQ(app.size(), reports);
        EXPECT_EQ(engine.back(), c.engineSource);
        EXPECT_EQ(app.back(), c.appSource);
        MainShop()->Close();
        game->StepSeconds(3);  // the icons land
    }
    // Each of the four cases ends one video, the wheel's included.
    EXPECT_EQ(CountLogged(dir.path(), "app_analytics", "rewarded_video_complete"),
              static_cast<int>(cases.size()));
    // The last case only started the wheel; its loading takes more frames, so the test waits for
    // it here.
    ASSERT_TRUE(game->RunUntil([] { return GameManager::WheelOfFortuneGameLoader->IsReady(); }, 300,
                               "the wheel"));
    EXPECT_TRUE(GameManager::DisableBackButton) << "the wheel blocks Back";
}

TEST_F(VideoPackRowsTest, ACrystalSpinPaysAndOpensTheToolsWheelAndShortCrystalsOpenTheCrystalTab) {
    Boot("video_packs.json");
    OpenMainShop(*game, C::TOOLS, -1);
    SpecialRewardShopSlot* row = AdRow();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->_type, T::ADDITIONAL_WOF_TOOLS);
    EXPECT_EQ(row->_premiumCost, 20);
    EXPECT_EQ(TextOf(row->_currencyPriceText), "20");
    // With this button active and the video button hidden, Pay taps the crystal price.
    EXPECT_TRUE(row->_currencyButton->gameObject()->activeSelf());
    EXPECT_FALSE(row->_watchAdButton->gameObject()->activeSelf());
    EXPECT_FALSE(row->_rewardContainer->activeSelf());

    // 20 crystals cover the spin: they are taken and the tools wheel opens.
    Player()->SetResource(R::SPECIAL_CURRENCY, 20, true, true, false);
    Pay(row);
    WOF::GameLoader* loader = GameManager::WheelOfFortuneGameLoader.Get();
    ASSERT_TRUE(game->RunUntil([loader] { return loader->IsReady(); }, 300, "the wheel"));
    // The amount was exactly the price, the lowest that is enough: 20 - 20 leaves 0, in the game
    // and in the save.
    EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), 0);
    EXPECT_EQ(SavedAmount(SavedGame(dir.path()), R::SPECIAL_CURRENCY), 0);
    EXPECT_EQ(VideoSources(dir.path(), "engine_analytics", "spend_special_currency"),
              std::vector<std::string>{"wof_tools"});
    ASSERT_TRUE(loader->Wheel().has_value());
    EXPECT_EQ(loader->Wheel()->Id, "wof_tools_shop");
    // The wheel carries its own video id even though this spin was paid in crystals.
    EXPECT_EQ(loader->AdWatchId(), "tools_wheel_of_fortune_ad");
    EXPECT_TRUE(GameManager::DisableBackButton);
    loader->Unload();
    // Unloading takes some frames, and Back is free again only after it has ended.
    ASSERT_TRUE(game->RunUntil([loader] { return !loader->IsLoaded(); }, 120, "the unload"));
    EXPECT_FALSE(GameManager::DisableBackButton);
    EXPECT_EQ(MainShop()->CurrentTab(), C::TOOLS);

    // 19 are short: the shop switches to the crystal packs.
    Player()->SetResource(R::SPECIAL_CURRENCY, 19, true, true, false);
    Pay(row);
    game->StepSeconds(0.5);
    // A refused spin takes nothing, not even the 19 that are there.
    EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), 19);
    EXPECT_EQ(MainShop()->CurrentTab(), C::SPECIAL_CURRENCY);
    // The first row of the crystal tab shows that the list has changed too, not just the selected
    // tab.
    EXPECT_EQ(AdKinds().front(), T::ADDITIONAL_WOF_SPECIAL_CURRENCY);
}

TEST_F(VideoPackRowsTest, TheWheelsSceneBlocksBackUntilItIsUnloaded) {
    Boot("video_packs.json");
    ExternalShopWindow* shop = OpenMainShop(*game, C::SPECIAL_CURRENCY, -1);
    SpecialRewardShopSlot* row = AdRow();
    ASSERT_NE(row, nullptr);
    // The row's three callbacks are called by hand in the order loaded, ready, unloaded, so their
    // effects can be checked one at a time without starting a wheel.
    row->OnWheelOfFortuneLoaded();
    game->PressBack();
    game->StepFrames(3);
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(shop));
    // Once the wheel is ready the map's camera is switched off; the unload must switch it back on,
    // or the map would stay undrawn.
    row->OnWheelOfFortuneReady();
    EXPECT_FALSE(GameManager::MapController->MapCamera()->MainCamera()->enabled());
    row->OnWheelOfFortuneUnloaded();
    EXPECT_TRUE(GameManager::MapController->MapCamera()->MainCamera()->enabled());
    // The same press that was ignored before now closes the shop.
    game->PressBack();
    game->StepFrames(3);
    EXPECT_FALSE(GameManager::WindowManager->HasWindowType<ExternalShopWindow>());
}

TEST_F(VideoPackRowsTest, NoVideoShowsTheNoAdWindowAndGrantsNothing) {
    Boot("video_packs.json", false);
    OpenMainShop(*game, C::MAIN_CURRENCY, -1);
    SpecialRewardShopSlot* row = AdRow();
    ASSERT_NE(row, nullptr);
    const int32_t coins = Amount(R::MAIN_CURRENCY);
    Pay(row);
    EXPECT_TRUE(GameManager::WindowManager->HasWindowType<NoAdWindow>());
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins);
    // Without a video no cooldown starts, so the player can try again at once.
    EXPECT_TRUE(row->IsReady());
    EXPECT_TRUE(VideoSources(dir.path(), "engine_analytics", "watch_ad").empty());
}

TEST_F(VideoPackRowsTest, AVideoClosedEarlyGrantsNothing) {
    BootOptions o;
    // Boot has no parameter for the ad's outcome, so the options are set here and the start's
    // windows are left to BootShop.
    o.saveFixture = "video_packs.json";
    o.platform.adOutcome = "skipped";
    game = BootShop(dir.path(), o);
    OpenMainShop(*game, C::MAIN_CURRENCY, -1);
    const int32_t coins = Amount(R::MAIN_CURRENCY);
    Pay(AdRow());
    // The extra second gives a late grant time to show up before the coins are compared.
    game->StepSeconds(1);
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins);
    EXPECT_TRUE(AdRow()->IsReady());
    // The shop is still on top, so a skipped video does not bring up the window for a missing one.
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(MainShop()));
}

}  // namespace
}  // namespace game
