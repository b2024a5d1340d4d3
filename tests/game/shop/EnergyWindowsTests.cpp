/*
 * Drives the energy windows through real taps and direct calls, on the map and in a hidden-object
 * scene, and reads the results from widgets, resources, timers, the analytics log and the save.
 * Each fixture boots a game over a temporary folder; the window stack in WindowManager decides
 * which window is in front, and changes show after some frames have been stepped. The same window
 * classes behave differently in the two scenes: the map relies on its own top bar and on the
 * location list's action, while the hidden-object scene's windows bring their own. One test leaves
 * the game out and checks the option parser, and the last plays a script against the binary.
 */
#include "app/AppOptions.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/hidden_object/HOUIController.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ShopManager.h"
#include "game/shop/StoreBehaviour.h"
#include "game/shop/ui/AdEnergyForAdWindow.h"
#include "game/shop/ui/AdEnergyWindow.h"
#include "game/shop/ui/EnergyWindow.h"
#include "game/shop/ui/MultiShopSlot.h"
#include "game/shop/ui/StandardShopSlot.h"
#include "game/shop/ui/UnlockMainAndSpecialCurrencyWindow.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/EnergyPanel.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/VideoRewardPanel.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/hidden_object/HoPlayHarness.h"
#include "tests/game/shop/ui/MainShopHarness.h"
#include "tests/support/PlayScript.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>

// The energy counter's add button, the energy shop, the two energy video
// windows, the cheaper-scenes countdown and the one-time announcement of the
// video packs.
namespace game {
namespace {

using namespace mainshoptest;

// The reference points into the running game's content, so it must not be kept past a reset of the
// game.
const GameParameters& Params() {
    return GameManager::ContentManager->GetAdditionalFeature("orvo")->gameParameters;
}

// Returns the sources in log order. An entry without a source gives an empty string and is still
// counted, so comparing the whole list also catches events that were sent twice or incompletely.
std::vector<std::string> Sources(const std::filesystem::path& dataDir, const std::string& service,
                                 const std::string& event) {
    std::vector<std::string> out;
    for (const Logged& l : AnalyticsLog(dataDir)) {
        if (l.service == service && l.event == event) {
            out.push_back(l.params.value("source", std::string()));
        }
    }
    return out;
}

// Null when the bar has no energy element or the element has no panel, so callers check it before
// use.
EnergyPanel* TopEnergy() {
    engine::GameObject* e = GameManager::UIController->GetTopElement(R::ENERGY);
    return e != nullptr ? e->GetComponent<EnergyPanel>() : nullptr;
}

BaseWindow* MapWindow(WindowType type) {
    return GameManager::UIController->windowsCreator->Get(type);
}

// Removes whatever the start put on the stack. With the default save that includes the
// announcement of the video packs, which would otherwise lie over the map and take the taps.
void ClearStack() {
    while (GameManager::WindowManager->HasWindows()) {
        GameManager::WindowManager->RemoveWindow();
    }
}

class EnergyWindowsTest : public ::testing::Test {
protected:
    // A method the tests call, not SetUp, because some of them need another folder or want to see
    // the windows that ClearStack removes.
    void Boot(const std::string& fixture = "video_packs.json") {
        BootOptions o;
        o.saveFixture = fixture;
        game = BootShop(dir.path(), o);
        ClearStack();
        game->StepFrames(2);
    }
    void TearDown() override {
        // Tests that reset the game themselves leave the pointer empty, and a second reset then
        // does nothing.
        game.reset();
        startup_test::ResetStatics();
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(EnergyWindowsTest, TheAddButtonOpensTheEnergyShopWhichSellsEachEnergyItemForItsPrice) {
    Boot();
    EnergyPanel* panel = TopEnergy();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->addButton->interactable());
    TapUi(*game, panel->addButton.Get());
    game->StepFrames(2);
    auto* window =
        dynamic_cast<EnergyWindow*>(GameManager::UIController->shopWindowsCreator->EnergyWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(window));
    const auto items = GameManager::ShopManager->GetItemsByCategory("orvo", C::ENERGY);
    // Every energy item of the catalogue has to have a slot, which also keeps the index into
    // _slots below within the filled rows.
    EXPECT_EQ(window->FilledCount(), static_cast<int32_t>(items.size()));
    EXPECT_FALSE(window->_topPanel->activeSelf()) << "the map's own top bar serves";
    auto* bar = GameManager::UIController->TopPanelController();
    EXPECT_TRUE(GameManager::UIController->GetTopElement(R::ENERGY)->activeInHierarchy());
    // While the shop is open, the map's bar keeps energy, hides the stars and shows its close
    // button.
    EXPECT_FALSE(GameManager::UIController->GetTopElement(R::STARS)->activeInHierarchy());
    EXPECT_TRUE(bar->closeObject->activeSelf());

    // The rows follow the catalogue's order; the full-energy row sells for crystals.
    StandardShopSlot* full = nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        StandardShopSlot* s = window->_slots[i]->_standardShopSlot.Get();
        ASSERT_TRUE(s->gameObject()->activeSelf());
        EXPECT_EQ(s->Data().id, items[i]->id);
        if (s->Data().id == "energy_full") {
            full = s;
        }
    }
    // Fails here if the catalogue has no such row, before the pointer is used.
    ASSERT_NE(full, nullptr);
    Player()->SetResource(R::ENERGY, 10, true, false, false);
    // Exactly the price, so a completed purchase leaves 0, and a second one could not be paid.
    Player()->SetResource(R::SPECIAL_CURRENCY, full->Data().price, true, false, false);
    TapUi(*game, full->_currencyButton.Get());
    game->StepSeconds(3);
    EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), 0);
    // At least the maximum, not equal to it, because the pack is added to the 10 already there and
    // may go past the limit.
    EXPECT_GE(Amount(R::ENERGY), GameManager::EnergyManager->MaxEnergyLimit());

    // Back closes it and the standard bar returns.
    game->PressBack();
    game->StepFrames(3);
    EXPECT_FALSE(GameManager::WindowManager->HasWindowType<EnergyWindow>());
    EXPECT_TRUE(GameManager::UIController->GetTopElement(R::STARS)->activeInHierarchy());
}

TEST_F(EnergyWindowsTest, EndlessEnergyMarksTheCounterAndLocksItsAddButton) {
    enum class Kind { Permanent, Timed };
    for (Kind kind : {Kind::Permanent, Kind::Timed}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // A folder for each kind, so the permanent energy saved in the first round cannot reach
        // the second.
        testsupport::TempDir here;
        BootOptions o;
        o.saveFixture = "video_packs.json";
        game = BootShop(here.path(), o);
        ClearStack();
        game->StepFrames(2);
        EnergyPanel* panel = TopEnergy();
        ASSERT_NE(panel, nullptr);
        if (kind == Kind::Permanent) {
            GameManager::EnergyManager->ApplyEnergyEffect(StoreBehaviour::PERNAMENT_ENERGY, false);
        } else {
            GameManager::EnergyManager->ApplyInfinityEnergy(3600);
        }
        // Gives the panel time to pick up the new state before its widgets are read.
        game->StepSeconds(2.5);
        EXPECT_EQ(panel->energyProgressBar->color(), EnergyPanel::SPECIAL_BAR_COLOR);
        // The bar is full whatever the energy amount is, because an endless supply has no fraction
        // to show.
        EXPECT_FLOAT_EQ(panel->energyProgressBar->fillAmount(), 1.0f);
        EXPECT_FALSE(panel->replenishPanel && panel->replenishPanel->activeSelf());
        EXPECT_FALSE(panel->addButton->interactable());
        auto* face = panel->addButton->gameObject()->GetComponent<engine::Image>();
        EXPECT_EQ(face->sprite(),
                  GameManager::AssetManager->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS,
                                                       "top_panel_infinity"));
        const std::string shown = TextOf(panel->energyValueText);
        if (kind == Kind::Permanent) {
            // Permanent energy has no end to count down to, so the text stays empty.
            EXPECT_EQ(shown, "");
        } else {
            const int32_t left =
                GameManager::TimeManager->GetSeconds(EnergyPanel::INFINITY_ENERGY_TIMER);
            // About 2.5 of the 3600 seconds have passed, so the bound of 3590 leaves some room
            // while still proving that the timer started from the full hour.
            EXPECT_GT(left, 3590);
            EXPECT_EQ(shown, Helper::FormatTime(left));
            // More than a whole second, so the text has to change at least once.
            game->StepSeconds(1.5);
            EXPECT_NE(TextOf(panel->energyValueText), shown) << "it counts down";
        }
        // A locked button opens nothing.
        TapUi(*game, panel->addButton.Get());
        game->StepFrames(2);
        EXPECT_FALSE(GameManager::WindowManager->HasWindowType<EnergyWindow>());
        // Ends the run inside the loop, before its temporary folder goes away and before the next
        // round boots over the same statics.
        game.reset();
        startup_test::ResetStatics();
    }
}

TEST(AdEnergyPeriodTest, TheDescriptionsMinutesRoundHalvesToEven) {
    struct Case {
        int32_t seconds;
        int32_t minutes;
    };
    // The halves are the telling cases: 30, 90, 150 and 210 seconds are 0.5, 1.5, 2.5 and 3.5
    // minutes and become 0, 2, 2 and 4. Plain rounding up would give 1 for the first and 3 for the
    // third.
    for (const Case& c : {Case{2400, 40}, Case{600, 10}, Case{90, 2}, Case{30, 0}, Case{150, 2},
                          Case{210, 4}, Case{0, 0}}) {
        EXPECT_EQ(AdEnergyWindow::PeriodMinutes(c.seconds), c.minutes) << c.seconds;
    }
}

TEST_F(EnergyWindowsTest, OnTheMapTheLocationListsActionStartsTheCheaperPeriodAndItsCountdown) {
    Boot();
    ChangingWindow* list = launchtest::OpenList(*game, "sector_46");
    ASSERT_NE(list, nullptr);
    int listHeard = 0;
    // Registered for this list as the owner, so it counts the reward that reaches the list and not
    // one granted elsewhere.
    GameManager::EventManager->Add(EventManager::GRANTED_REWARD_VIDEO, list, "energy_test",
                                   [&listHeard] { ++listHeard; });
    list->WatchRewardVideo();
    game->StepFrames(2);
    auto* window = dynamic_cast<AdEnergyWindow*>(MapWindow(WindowType::AdEnergyWindow));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(window));
    EXPECT_TRUE(window->subCanvasPanel->activeSelf());
    // The text is compared with the minutes worked out from the content, so a changed period does
    // not break the test.
    EXPECT_NE(TextOf(window->descText)
                  .find(std::to_string(AdEnergyWindow::PeriodMinutes(Params().reducedEnergyTime))),
              std::string::npos)
        << TextOf(window->descText);
    EXPECT_FALSE(window->premiumButton->gameObject()->activeSelf());
    EXPECT_FALSE(window->debugAdPanel->activeSelf()) << "only with the debug tools";

    TapUi(*game, window->watchAdButton.Get());
    game->StepFrames(3);
    EXPECT_EQ(listHeard, 1) << "the location list's own action ran";
    EXPECT_FALSE(GameManager::WindowManager->HasWindowType<AdEnergyWindow>());
    // The two services record the same video under different source names, and each has it once.
    EXPECT_EQ(Sources(dir.path(), "engine_analytics", "watch_ad"),
              (std::vector<std::string>{"decrease_energy_cost"}));
    EXPECT_EQ(Sources(dir.path(), "app_analytics", "watch_ad"),
              (std::vector<std::string>{"ad_energy_bonus"}));
    EXPECT_GT(Player()->GetRewardVideoRestTime(), 0);

    // The bar's countdown follows the timer and goes with it.
    engine::GameObject* element = GameManager::UIController->GetTopElement(R::ENERGY_REWARD_VIDEO);
    auto* video = element->GetComponent<VideoRewardPanel>();
    ASSERT_NE(video, nullptr);
    game->StepSeconds(2);
    const int32_t left = GameManager::TimeManager->GetSeconds(VideoRewardPanel::REWARD_VIDEO_TIMER);
    EXPECT_TRUE(element->activeInHierarchy());
    EXPECT_EQ(TextOf(video->videoValueText), Helper::FormatTime(left));
    // The bar shows the share of the period that is left. The tolerance of 0.01 covers a small
    // difference between the drawn value and the timer.
    EXPECT_NEAR(video->videoProgressBar->fillAmount(),
                static_cast<float>(left) / static_cast<float>(Params().reducedEnergyTime), 0.01f);
    game->Pause();
    // Skips the whole period while paused, so the countdown is already over on resume and no long
    // stepping is needed.
    game->JumpWallClock(Params().reducedEnergyTime);
    game->Resume();
    game->StepSeconds(2);
    EXPECT_FALSE(element->activeSelf());
    // The listener holds a reference to the local listHeard and must be gone before the function
    // returns.
    GameManager::EventManager->Remove(EventManager::GRANTED_REWARD_VIDEO, list, "energy_test");
}

TEST_F(EnergyWindowsTest, TheAnnouncementIsOfferedOnceAndItsButtonFollowsTheShopTutorial) {
    struct Case {
        bool tutorialDone;
        C tab;
    };
    // The announcement's button leads to the crystal tab once the tutorial is done and to the
    // main-currency tab before that.
    for (const Case& c : {Case{true, C::SPECIAL_CURRENCY}, Case{false, C::MAIN_CURRENCY}}) {
        SCOPED_TRACE(c.tutorialDone);
        testsupport::TempDir here;
        BootOptions o;
        o.saveFixture = "video_packs.json";
        // Calls BootShop directly, without ClearStack, since the window put up at the start is the
        // very thing under test.
        game = BootShop(here.path(), o);
        auto* window = dynamic_cast<UnlockMainAndSpecialCurrencyWindow*>(
            MapWindow(WindowType::UnlockMainAndSpecialCurrencyWindow));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(window));
        EXPECT_TRUE(window->subCanvasPanel->activeSelf());
        // The flag is still false while the announcement is open; using its button or Back sets it
        // to true.
        EXPECT_FALSE(Player()->CheckIfCanShowMainAndSpecialCurrencyAdSlot());
        if (!c.tutorialDone) {
            // The tutorial state is changed after the window has been offered, so it affects the
            // choice of tab and not the offer. The flag and the stored progress are both changed.
            Player()->SetIsTutorialCompleted(false);
            GameManager::NewTutorialManager->RemoveProgress();
        }
        window->ShowShopWithMainAndSpecialCurrency();
        game->StepSeconds(0.5);
        EXPECT_TRUE(Player()->CheckIfCanShowMainAndSpecialCurrencyAdSlot());
        ASSERT_NE(MainShop(), nullptr);
        EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(MainShop()));
        EXPECT_EQ(MainShop()->CurrentTab(), c.tab);
        game.reset();
        startup_test::ResetStatics();
    }

    // Back hides it too, and the next start does not offer it again.
    BootOptions o;
    o.saveFixture = "video_packs.json";
    game = BootShop(dir.path(), o);
    ASSERT_TRUE(
        GameManager::UIController->IsWindowStacked(WindowType::UnlockMainAndSpecialCurrencyWindow));
    game->PressBack();
    game->StepFrames(3);
    EXPECT_FALSE(
        GameManager::UIController->IsWindowStacked(WindowType::UnlockMainAndSpecialCurrencyWindow));
    EXPECT_TRUE(Player()->CheckIfCanShowMainAndSpecialCurrencyAdSlot());
    // The first run has to end before the second starts over the same folder. The announcement
    // stays away there only if the mark made by Back outlived the run.
    game.reset();
    startup_test::ResetStatics();
    game = BootShop(dir.path(), o);
    EXPECT_FALSE(
        GameManager::UIController->IsWindowStacked(WindowType::UnlockMainAndSpecialCurrencyWindow));
}

TEST_F(EnergyWindowsTest, ShortOfCrystalsOnTheMapTheExtraEnergyWindowOpensNothing) {
    Boot();
    // The window is built by hand under the map's canvas and put on the stack, so the check does
    // not depend on a way to open it from the map.
    engine::GameObject* root =
        AdEnergyForAdWindow::BuildTemplate(GameManager::UIController->UiCanvas()->transform());
    auto* window = root->GetComponent<AdEnergyForAdWindow>();
    GameManager::WindowManager->AddWindow(window);
    game->StepFrames(2);
    // With no crystals at all the price cannot be paid. In the hidden-object scene the same call
    // opens the crystal tab; here the window just stays in front.
    Player()->SetResource(R::SPECIAL_CURRENCY, 0, true, false, false);
    window->SpendCurrency();
    game->StepFrames(2);
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(window));
    EXPECT_FALSE(GameManager::WindowManager->HasWindowType<ExternalShopWindow>());
}

TEST(AdOutcomeFlagTest, TheFourOutcomesParseAndAnyOtherWordExitsWithTwo) {
    for (const char* word : {"rewarded", "skipped", "failed", "unavailable"}) {
        app::AppOptions o;
        app::ParseResult r = app::ParseOptions({"--ad-outcome", word}, o);
        EXPECT_EQ(r.status, app::ParseResult::Status::Run) << word << ": " << r.message;
        EXPECT_EQ(o.adOutcome, word);
    }
    // The match is exact: the empty word is refused like an unknown one, and capitals are not
    // accepted.
    for (const char* word : {"maybe", "", "REWARDED"}) {
        app::AppOptions o;
        app::ParseResult r = app::ParseOptions({"--ad-outcome", word}, o);
        EXPECT_EQ(r.status, app::ParseResult::Status::Exit) << word;
        EXPECT_EQ(r.exitCode, 2) << word;
        // The message has to name the option, so whoever typed it can tell which argument was
        // wrong.
        EXPECT_NE(r.message.find("--ad-outcome"), std::string::npos) << r.message;
    }
}

// The hidden-object scene's instances: the energy shop with its own bar, the
// period the window starts itself, and the extra energy for a video or crystals.
class HoEnergyWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = hoplay::BootWith(data.path(), "video_packs.json");
        ASSERT_TRUE(hoplay::OpenLocation(*game, "lucys_trunk"));
    }
    void TearDown() override {
        game.reset();
        startup_test::ResetStatics();
    }
    template <typename W>
    W* Window(HOWindowsCreator::Window which) {
        // The cast gives null when the scene has no such window or it is of another class, so the
        // tests check the result first.
        return dynamic_cast<W*>(hoplay::Ui()->windowsCreator->Get(which));
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(HoEnergyWindowsTest, TheSceneHasItsOwnEnergyShopAndStartsTheCheaperPeriodItself) {
    hoplay::Ui()->ShowEnergyWindow();
    game->StepFrames(2);
    auto* shop = Window<EnergyWindow>(HOWindowsCreator::Window::EnergyWindow);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(shop));
    // Unlike on the map, the shop shows its own top panel here.
    EXPECT_TRUE(shop->_topPanel->activeSelf());
    EXPECT_GT(shop->FilledCount(), 0);
    // Closed before the next window opens, so the check for the last window below is about that
    // window alone.
    shop->Close();
    game->StepFrames(2);

    hoplay::Ui()->ShowAdEnergyWindow();
    game->StepFrames(2);
    auto* ad = Window<AdEnergyWindow>(HOWindowsCreator::Window::AdEnergyWindow);
    ASSERT_NE(ad, nullptr);
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(ad));
    // No action is attached, unlike on the map where the location list supplies one. The period
    // that starts below is therefore the window's own doing.
    EXPECT_FALSE(ad->onRewardGrantedOrvo);
    // No period may be running yet, or the check after the video would prove nothing.
    ASSERT_LE(GameManager::PlayerManager->GetRewardVideoRestTime(), 0);
    TapUi(*game, ad->watchAdButton.Get());
    game->StepFrames(3);
    EXPECT_FALSE(GameManager::WindowManager->HasWindowType<AdEnergyWindow>());
    const int64_t rest = GameManager::PlayerManager->GetRewardVideoRestTime();
    // Nearly the full period is left; five seconds cover the frames stepped since it began.
    EXPECT_GT(rest, Params().reducedEnergyTime - 5);
    EXPECT_GT(GameManager::TimeManager->GetSeconds(AdEnergyWindow::REWARD_VIDEO_TIMER), 0);
    // The test asks for no save, so the end time is in the file because granting the reward wrote
    // it.
    const SaveData saved = hoplay::ReadSaveOf(data.path());
    ASSERT_TRUE(saved.playerInfo->rewardVideoTime.has_value());
    EXPECT_FALSE(saved.playerInfo->rewardVideoTime->rewardVideoEndTime.empty());
}

TEST_F(HoEnergyWindowsTest, TheExtraEnergyVideoGrantsOnceAndShortCrystalsOpenTheCrystalTab) {
    hoplay::Ui()->ShowAdEnergyForAdWindow();
    auto* window = Window<AdEnergyForAdWindow>(HOWindowsCreator::Window::AdEnergyForAdWindow);
    ASSERT_NE(window, nullptr);
    // Right after opening, the video panel is still hidden; it appears once frames have been
    // stepped.
    EXPECT_FALSE(window->adSubCanvasPanel->activeSelf()) << "a frame later";
    game->StepFrames(2);
    ASSERT_TRUE(window->_adMode);
    EXPECT_TRUE(window->adSubCanvasPanel->activeSelf());
    EXPECT_FALSE(window->premiumSubCanvasPanel->activeSelf());
    EXPECT_EQ(TextOf(window->_energyForAdValueText),
              "+" + std::to_string(Params().extraEnergyValue));

    // Both values are kept from before the video, so the checks below measure the change and do
    // not depend on the save's amounts.
    const int32_t energy = Amount(R::ENERGY);
    const int32_t left = GameManager::EnergyManager->GetExtraEnergyCounter();
    window->WatchAd();
    game->StepFrames(3);
    EXPECT_EQ(Amount(R::ENERGY), energy + Params().extraEnergyValue);
    EXPECT_EQ(GameManager::EnergyManager->GetExtraEnergyCounter(), left - 1);
    // The saved amount matches the one in memory, so the reward would survive the game ending at
    // this point.
    EXPECT_EQ(hoplay::SavedResource(hoplay::ReadSaveOf(data.path()), R::ENERGY),
              energy + Params().extraEnergyValue);
    EXPECT_FALSE(GameManager::WindowManager->HasWindowType<AdEnergyForAdWindow>());
    EXPECT_EQ(Sources(data.path(), "engine_analytics", "watch_ad"),
              (std::vector<std::string>{"extra_energy"}));
    EXPECT_EQ(Sources(data.path(), "app_analytics", "watch_ad"),
              (std::vector<std::string>{"extra_energy"}));

    // Paid with crystals: taken and reported; short, the scene's crystal tab opens over it.
    hoplay::Ui()->ShowAdEnergyForAdWindow();
    game->StepFrames(2);
    // Set to exactly the cost, which leaves 0 and makes the next attempt in this test fall short.
    GameManager::PlayerManager->SetResource(R::SPECIAL_CURRENCY, window->_premiumCost, true, false,
                                            false);
    window->SpendCurrency();
    game->StepFrames(2);
    EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), 0);
    // One helping from the video and one from the crystals.
    EXPECT_EQ(Amount(R::ENERGY), energy + 2 * Params().extraEnergyValue);
    EXPECT_EQ(Sources(data.path(), "engine_analytics", "spend_special_currency"),
              (std::vector<std::string>{"extra_energy"}));
    hoplay::Ui()->ShowAdEnergyForAdWindow();
    game->StepFrames(2);
    // The crystals are at 0 after the first purchase, so this attempt has to lead to the shop and
    // not to more energy.
    window->SpendCurrency();
    game->StepSeconds(0.5);
    ExternalShopWindow* shop = hoplay::Ui()->ExternalShopWindow();
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(shop));
    EXPECT_EQ(shop->CurrentTab(), C::SPECIAL_CURRENCY);
    // The energy window stays on the stack below the shop, so the player comes back to it after
    // closing the shop.
    EXPECT_TRUE(GameManager::WindowManager->HasWindowType<AdEnergyForAdWindow>());
    EXPECT_EQ(Amount(R::ENERGY), energy + 2 * Params().extraEnergyValue);
}

// Each energy row says what it adds: full and double energy the energy of one
// or two refills, endless energy its own badge; never "+0". Bought once,
// endless energy shows as owned, and its row sells nothing again.
TEST_F(EnergyWindowsTest, EnergyRowsShowWhatTheyAddAndOwnedEndlessEnergyIsNotSoldAgain) {
    Boot();
    EnergyPanel* panel = TopEnergy();
    ASSERT_NE(panel, nullptr);
    TapUi(*game, panel->addButton.Get());
    game->StepFrames(2);
    auto* window =
        dynamic_cast<EnergyWindow*>(GameManager::UIController->shopWindowsCreator->EnergyWindow());
    ASSERT_NE(window, nullptr);
    const int32_t basic = EnergyManager::EnergyEffectAmount(StoreBehaviour::SINGLE_ENERGY);
    ASSERT_GT(basic, 0);
    // The expected text of the rows that carry a number. With a basic amount of 110 they read
    // "+110" for the full pack and "+220" for the double and the sale pack.
    const std::map<std::string, std::string> shown = {
        {"energy_full", "+" + std::to_string(basic)},
        {"energy_double", "+" + std::to_string(2 * basic)},
        {"energy_sale", "+" + std::to_string(2 * basic)},
    };
    StandardShopSlot* endless = nullptr;
    for (int32_t i = 0; i < window->FilledCount(); ++i) {
        StandardShopSlot* s = window->_slots[static_cast<size_t>(i)]->_standardShopSlot.Get();
        const std::string& id = s->Data().id;
        if (id == "energy_infinite") {
            // The endless row is set aside for the purchase below and skips the number check, as
            // it shows a badge and no amount.
            endless = s;
            EXPECT_TRUE(s->_pernamentEnergyPanel->activeSelf());
            EXPECT_FALSE(s->_rewardContainer->activeSelf());
            continue;
        }
        // A row the map does not know fails here with its id, before at() could throw.
        ASSERT_EQ(shown.count(id), 1u) << id;
        EXPECT_EQ(TextOf(s->_rewardValueText), shown.at(id)) << id;
    }
    ASSERT_NE(endless, nullptr);
    EXPECT_FALSE(endless->_ownedText->gameObject()->activeSelf());
    ASSERT_TRUE(endless->_currencyButton->gameObject()->activeSelf());

    const int32_t price = endless->Data().price;
    // Three times the price, so one sale leaves 2 * price and a wrongly repeated one would show as
    // a single price left, not as a purchase that failed for lack of crystals.
    Player()->SetResource(R::SPECIAL_CURRENCY, price * 3, true, false, false);
    TapUi(*game, endless->_currencyButton.Get());
    game->StepSeconds(2);
    EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), price * 2);
    EXPECT_TRUE(ShopManager::OwnsPernamentEnergy());
    EXPECT_TRUE(endless->_ownedText->gameObject()->activeSelf());
    EXPECT_FALSE(endless->_currencyButton->gameObject()->activeSelf());
    // Both ways of paying disappear, not just the crystal button.
    EXPECT_FALSE(endless->_realButton->gameObject()->activeSelf());
    // However the buy is asked for, it takes nothing.
    endless->BuyProduct();
    game->StepSeconds(1);
    EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), price * 2);

    // Opened again, the row still shows it owned.
    game->PressBack();
    game->StepFrames(3);
    TapUi(*game, panel->addButton.Get());
    game->StepFrames(2);
    // The slot pointer from before is still used, as reopening shows the same window and not a new
    // one.
    EXPECT_TRUE(endless->_ownedText->gameObject()->activeSelf());
    EXPECT_FALSE(endless->_currencyButton->gameObject()->activeSelf());
}

// Below the limit the map's counter shows the time to the next unit, counting
// down with the refill; at the limit the countdown goes.
TEST_F(EnergyWindowsTest, BelowTheLimitTheMapsCounterCountsDownToTheNextUnit) {
    Boot();
    EnergyPanel* panel = TopEnergy();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->replenishPanel);
    ASSERT_TRUE(panel->timeValueText);
    // Well below the limit, so the change of energy sets the refill countdown going.
    Player()->SetResource(R::ENERGY, 10, true, false, false);
    game->StepSeconds(1.5);
    EXPECT_TRUE(panel->replenishPanel->activeInHierarchy());
    const int32_t left =
        GameManager::TimeManager->GetSeconds(std::string(EnergyManager::EnergyRefill));
    ASSERT_GT(left, 0);
    // Minutes and seconds with two digits each: 178 seconds read as "02:58".
    EXPECT_EQ(TextOf(panel->timeValueText), fmt::format("{:02}:{:02}", left / 60, left % 60));
    const std::string before = TextOf(panel->timeValueText);
    game->StepSeconds(2);
    EXPECT_NE(TextOf(panel->timeValueText), before) << "it counts down";

    // Reaching the limit stops the refill, and the panel with the countdown has to go with it.
    Player()->SetResource(R::ENERGY, GameManager::EnergyManager->MaxEnergyLimit(), true, false,
                          false);
    game->StepFrames(3);
    EXPECT_FALSE(panel->replenishPanel->activeInHierarchy());
}

// The binary as a player with 40 energy of 110 and 200 crystals plays it: the
// map's counter counts down, the energy shop shows what each row adds, and
// endless energy bought once shows as owned; the crystals go once.
TEST(EnergyShopScriptTest, TheCountdownTheRowsAndOwnedEndlessEnergyAsPlayed) {
    startup_test::ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path dataDir = testsupport::ScriptDataDir(data.path());
    std::filesystem::create_directories(dataDir);
    // The save has to be in place before the script starts the binary, which finds it in this
    // folder.
    maptest::PlaceSave(dataDir, "energy_refilling.json");
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "energy_shop.txt",
                                {"energy_countdown.png", "energy_shop.png", "energy_owned.png"});
    EXPECT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    startup_test::ResetStatics();
    const SaveData after = SavedGame(run.dataDir);
    // From 200 crystals one purchase at 60 leaves 140; a second sale would have left 80.
    EXPECT_EQ(SavedAmount(after, R::SPECIAL_CURRENCY), 140);
    ASSERT_TRUE(after.shopData.has_value());
    EXPECT_TRUE(after.shopData->pernamentEnergy);
}

}  // namespace
}  // namespace game
