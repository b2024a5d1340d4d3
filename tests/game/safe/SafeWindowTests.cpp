#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/localization/LanguageManager.h"
#include "game/safe/SafeController.h"
#include "game/safe/SafePanel.h"
#include "game/safe/SafeSlot.h"
#include "game/safe/SafeWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/game/shop/ShopWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace shoptest;
using R = Config::Resources;

// The sample map's safes: "safe_small" (500 coins, a day on show) and then
// "safe_tools" (20 WOOD, 10 HAMMER).
constexpr int32_t kSmallCoins = 500;
// Repeats the sample map's duration (24 x 3600); a longer one there would leave the safe unexpired
// after the clock jump that adds 10 seconds to this.
constexpr int32_t kSmallShowing = 86400;

SafeSaveData Record(const std::string& id, std::vector<std::pair<R, int32_t>> stock) {
    SafeSaveData d;
    d.currentSafeId = id;
    for (auto [r, n] : stock) {
        SafePartSaveData p;
        p.currentSafeResourceKey = r;
        p.currentNumberOfSafeResource = n;
        d.safePartSaveData.push_back(p);
    }
    return d;
}

// The game booted on a save of the map fixture holding `safe` as the safe's record.
std::unique_ptr<testsupport::TestGame> BootWithSafe(const std::filesystem::path& data,
                                                    std::optional<SafeSaveData> safe,
                                                    BootOptions o = {}) {
    // The fixture supplies a complete save and only the safe's record is replaced; nullopt removes
    // it, which starts the first safe. All of it must be on disk before BootShop, which reads the
    // save.
    std::filesystem::create_directories(data);
    maptest::PlaceSave(data, "map_progress.json");
    SaveData saved = SavedGame(data);
    saved.safeSaveData = std::move(safe);
    // EXPECT rather than ASSERT, since an ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(SaveFile::Write(data / std::string(PlayerManager::SaveFileName),
                                data / "TempSave.dat", SaveFile::Encode(saved)));
    return BootShop(data, o);
}

SafeController& Safe() {
    return *GameManager::PlayerManager->SafeController();
}
// true also finds an inactive panel, which the return gift test needs while the panel is hidden.
SafePanel* Panel() {
    return engine::GameObject::FindObjectOfType<SafePanel>(true);
}
SafeWindow* Window() {
    return dynamic_cast<SafeWindow*>(
        GameManager::UIController->windowsCreator->Get(WindowType::SafeWindow));
}
bool WindowOnTop() {
    return GameManager::WindowManager->IsLastWindow(Window());
}
bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go.Get() != nullptr && go->activeInHierarchy();
}
std::string Lockit(const char* id) {
    return GameManager::LanguageManager->GetLockit(id);
}

// Uses the icon's button, not a direct call to open the window, so that the click's analytics
// event is sent as well.
void OpenFromPanel(testsupport::TestGame& game) {
    engine::Transform* icon = Panel()->transform()->Find("SafeIcon");
    ASSERT_NE(icon, nullptr);
    launchtest::TapUi(game, icon->gameObject()->GetComponent<engine::Button>());
    game.StepFrames(3);
    ASSERT_TRUE(WindowOnTop());
}

// Buys the coin pack in the main shop's way; 1000 coins fill "safe_small".
void BuyCoins(testsupport::TestGame& game) {
    Road().BuyProduct("coins_small");
    game.StepFrames(3);
}

TEST(SafeWindow, AFillingSafeShowsItsRowsTheLockedPriceAndThePanelShare) {
    testsupport::TempDir dir;
    auto game = BootWithSafe(dir.path(), Record("safe_tools", {{R::WOOD, 7}}));
    ASSERT_EQ(Safe().CurrentSafeId(), "safe_tools");
    SafePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
    // The share is taken over the whole safe: 7 of 20 + 10 is 23.3 percent, shown without the
    // fraction. The bar takes the same whole percent, 0.23, not 7/30.
    EXPECT_EQ(panel->timeValueText->text(), "23 %");
    EXPECT_TRUE(panel->progressBar->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(panel->progressBar->fillAmount(), 0.23f);

    OpenFromPanel(*game);
    SafeWindow* window = Window();
    EXPECT_TRUE(Safe().IsWindowShown());
    struct Row {
        std::string text;
        float fill;
    };
    // A resource with nothing collected still gets a row, and its text has no spaces around the
    // slash. The fill is per row, 7 / 20 = 0.35, unlike the panel's share.
    const std::vector<Row> rows = {{"7 / 20", 0.35f}, {"0/10", 0.0f}};
    for (size_t i = 0; i < window->resourceSlots.size(); ++i) {
        SafeSlot* slot = window->resourceSlots[i].Get();
        ASSERT_NE(slot, nullptr);
        if (i >= rows.size()) {
            EXPECT_FALSE(slot->gameObject()->activeSelf()) << "slot " << i;
            continue;
        }
        EXPECT_TRUE(slot->gameObject()->activeInHierarchy()) << "slot " << i;
        EXPECT_EQ(slot->resourceText->text(), rows[i].text);
        EXPECT_FLOAT_EQ(slot->frameImage->fillAmount(), rows[i].fill);
        EXPECT_NE(slot->resourceImage->sprite(), nullptr) << "the resource's icon";
    }
    EXPECT_TRUE(Shown(window->lockedButton));
    EXPECT_FALSE(Shown(window->unlockedButton));
    EXPECT_TRUE(Shown(window->greyFrameImage));
    EXPECT_FALSE(Shown(window->frameImage));
    EXPECT_EQ(window->descriptionText->text(), Lockit(SafeWindow::DESC_NOT_READY));
    // Guards the check above: a look-up that gave back its own key would make both sides equal
    // without any translation.
    EXPECT_NE(window->descriptionText->text(), SafeWindow::DESC_NOT_READY);
    EXPECT_EQ(window->lockedButtonText->text(), "$3.99");
    EXPECT_EQ(window->unlockedButtonText->text(), "$3.99");
    // Both reporters heard which safe and that it is not full.
    int reports = 0;
    // Counts the event over all services, then the engine's reporter alone: exactly one there and
    // at least two in total means that another service logged it too.
    for (const Logged& l : AnalyticsLog(dir.path())) {
        if (l.event == "safe_state_after_icon_clicked") {
            EXPECT_EQ(l.params.value("safe_state", ""), "safe_tools_unfilled") << l.service;
            ++reports;
        }
    }
    EXPECT_EQ(CountLogged(dir.path(), "engine_analytics", "safe_state_after_icon_clicked"), 1);
    EXPECT_GE(reports, 2) << "the gateway reports it too";

    game->PressBack();
    game->StepFrames(2);
    EXPECT_FALSE(WindowOnTop());
    EXPECT_FALSE(Safe().IsWindowShown());
    EXPECT_EQ(Safe().CurrentSafeId(), "safe_tools") << "closing a filling safe keeps it";
}

TEST(SafeWindow, AFullSafeIsSoldOnceAndTheWindowLeavesAfterTheWaitWithTheNextSafeCurrent) {
    testsupport::TempDir dir;
    auto game = BootWithSafe(dir.path(), std::nullopt);
    ASSERT_EQ(Safe().CurrentSafeId(), "safe_small");
    BuyCoins(*game);
    ASSERT_TRUE(Safe().IsCurrentSafeFull());
    game->StepSeconds(1.5);
    SafePanel* panel = Panel();
    EXPECT_FALSE(panel->progressBar->gameObject()->activeSelf());
    EXPECT_EQ(panel->timeValueText->text(),
              Helper::FormatTime(GameManager::TimeManager->GetSeconds("safe_small")));

    OpenFromPanel(*game);
    SafeWindow* window = Window();
    EXPECT_TRUE(Shown(window->unlockedButton));
    EXPECT_FALSE(Shown(window->lockedButton));
    EXPECT_TRUE(Shown(window->frameImage));
    EXPECT_FALSE(Shown(window->greyFrameImage));
    EXPECT_EQ(window->descriptionText->text(), Lockit(SafeWindow::DESC_READY));
    EXPECT_EQ(window->resourceSlots[0]->resourceText->text(), "500 / 500");

    // Read after the coin pack was paid, so the difference below is the safe's 500 alone.
    const int32_t coins = Amount(R::MAIN_CURRENCY);
    window->unlockedButton->GetComponent<engine::Button>()->Press();
    game->StepFrames(3);
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + kSmallCoins);
    EXPECT_FALSE(Shown(window->unlockedButton)) << "buying is off at once";
    EXPECT_TRUE(Shown(window->lockedButton));
    EXPECT_EQ(Safe().CurrentSafeId(), "safe_tools");
    EXPECT_TRUE(Safe().CurrentSafeResources().empty());
    EXPECT_LT(GameManager::TimeManager->Exist("safe_small"), 0);
    // Read while the window is still open: the grant and the move to the next safe must not wait
    // for it to close.
    const SaveData saved = SavedGame(dir.path());
    EXPECT_EQ(SavedAmount(saved, R::MAIN_CURRENCY), coins + kSmallCoins);
    EXPECT_EQ(saved.safeSaveData->currentSafeId, std::optional<std::string>("safe_tools"));
    EXPECT_TRUE(StandIn(*game).held().empty()) << "the store was told after the save";
    EXPECT_TRUE(WindowOnTop());

    // 0.3 seconds past the delay. The coins are counted again because the closing must not grant a
    // second time.
    game->StepSeconds(SafeWindow::CLOSE_DELAY_AFTER_PURCHASE + 0.3);
    EXPECT_FALSE(WindowOnTop());
    EXPECT_FALSE(Safe().IsWindowShown());
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + kSmallCoins) << "granted once";
    EXPECT_EQ(panel->timeValueText->text(), "0 %");
}

TEST(SafeWindow, ClosingDuringTheWaitKeepsTheNextSafeAndTheReopenedWindowStays) {
    testsupport::TempDir dir;
    auto game = BootWithSafe(dir.path(), std::nullopt);
    BuyCoins(*game);
    OpenFromPanel(*game);
    Window()->unlockedButton->GetComponent<engine::Button>()->Press();
    game->StepFrames(3);
    // Closes by hand before the delay runs out. The purchase has already moved on to the next
    // safe, so this closing must not move it again.
    game->PressBack();
    game->StepFrames(2);
    ASSERT_FALSE(WindowOnTop());
    EXPECT_EQ(Safe().CurrentSafeId(), "safe_tools");

    OpenFromPanel(*game);
    EXPECT_EQ(Window()->resourceSlots[0]->resourceText->text(), "0/20");
    EXPECT_TRUE(Shown(Window()->lockedButton));
    // Longer than the whole delay, so a close left pending from the first showing would fall in
    // this span.
    game->StepSeconds(SafeWindow::CLOSE_DELAY_AFTER_PURCHASE + 0.5);
    EXPECT_TRUE(WindowOnTop()) << "the earlier wait does not close the window opened again";
}

TEST(SafeWindow, ACountdownEndingWhileTheWindowIsOpenLeavesTheSafeForSaleUntilItCloses) {
    testsupport::TempDir dir;
    auto game = BootWithSafe(dir.path(), std::nullopt);
    // Energy that cannot change: the return brings no gain, which would end the
    // expired safe by itself. The sample's dated effect pays its first top-up now.
    ShopService().SaveData().pernamentEnergy = true;
    game->StepSeconds(2);
    BuyCoins(*game);
    OpenFromPanel(*game);
    // The app is away past the showing time; the countdown ends on return.
    game->Pause();
    // Ten seconds past the day on show, while the game is paused, so it finds the time over only
    // on its return.
    game->JumpWallClock(kSmallShowing + 10);
    game->Resume();
    game->StepSeconds(2.5);
    // The timer is gone, yet the open window holds back the move to the next safe; the panel
    // meanwhile falls back from the countdown to its percent text.
    ASSERT_LT(GameManager::TimeManager->Exist("safe_small"), 0);
    EXPECT_EQ(Safe().CurrentSafeId(), "safe_small");
    EXPECT_TRUE(Shown(Window()->unlockedButton));
    EXPECT_EQ(Panel()->timeValueText->text(), "0 %");

    game->PressBack();
    game->StepFrames(2);
    EXPECT_EQ(Safe().CurrentSafeId(), "safe_tools");
    EXPECT_TRUE(Safe().CurrentSafeResources().empty());
    EXPECT_EQ(Safe().StartTimeValue(), -1);
}

TEST(SafeWindow, WithoutTheStoreProductBothButtonsSayThePriceIsNotFound) {
    testsupport::TempDir dir;
    BootOptions o;
    // The store knows only the coin pack, so the current safe's product has no price.
    o.prices = std::vector<engine::StoreProduct>{
        {"coins_small", engine::ProductType::Consumable, 1.99, "USD", "", "coins_small", true}};
    auto game = BootWithSafe(dir.path(), std::nullopt, o);
    OpenFromPanel(*game);
    EXPECT_EQ(Window()->lockedButtonText->text(), SafeWindow::PRICE_NOT_FOUND);
    EXPECT_EQ(Window()->unlockedButtonText->text(), SafeWindow::PRICE_NOT_FOUND);
}

// The panel shares its place with the return gift; a later map start finds the
// full safe's countdown still running and shows it.
TEST(SafeWindow, TheMapShowsThePanelWhileTheReturnGiftIsHiddenAndKeepsTheCountdown) {
    testsupport::TempDir dir;
    auto game = BootWithSafe(dir.path(), std::nullopt);
    BuyCoins(*game);
    ASSERT_GE(GameManager::TimeManager->Exist("safe_small"), 0);
    for (bool gift : {true, false}) {
        GameManager::ReturnToGameGiftStatus = gift;
        game->LoadScene(Config::MAP_SCENE_ID);
        // Loading takes frames during which the map's controller may be missing, hence the null
        // check before startedUp.
        ASSERT_TRUE(startup_test::Until(*game, [] {
            return GameManager::MapController && GameManager::MapController->startedUp();
        }));
        game->StepSeconds(1.5);
        ASSERT_NE(Panel(), nullptr);
        EXPECT_EQ(Panel()->gameObject()->activeSelf(), !gift) << "gift shown: " << gift;
        EXPECT_GE(GameManager::TimeManager->Exist("safe_small"), 0) << "lasting";
        // Compared in both rounds, so the text must follow the countdown even while the gift hides
        // the panel.
        EXPECT_EQ(Panel()->timeValueText->text(),
                  Helper::FormatTime(GameManager::TimeManager->GetSeconds("safe_small")));
    }
}

// The store hands over a safe bought in an earlier run while the game starts:
// it waits for the map's start to set the safe up, then is granted once, with
// no window open, and not again after a restart.
TEST(SafeWindow, APurchaseDeliveredAtStartIsGrantedOnceWithoutTheWindow) {
    testsupport::TempDir dir;
    BootOptions o;
    // Product id and transaction id; the second is what the save must list as granted.
    o.platform.storeDeliveries = {"safe_small:t_early_safe"};
    int32_t coins = 0;
    {
        // Set up by hand instead of with BootWithSafe: the coins must be read before the boot,
        // during which the delivery may already be paid out.
        std::filesystem::create_directories(dir.path());
        maptest::PlaceSave(dir.path(), "map_progress.json");
        coins = SavedAmount(SavedGame(dir.path()), R::MAIN_CURRENCY);
        auto game = BootShop(dir.path(), o);
        game->StepSeconds(2.5);
        EXPECT_FALSE(WindowOnTop());
        EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + kSmallCoins);
        EXPECT_EQ(Safe().CurrentSafeId(), "safe_tools");
        EXPECT_TRUE(Safe().CurrentSafeResources().empty()) << "the grant fills no safe";
        EXPECT_FALSE(Holds(StandIn(*game), "t_early_safe"));
        const SaveData saved = SavedGame(dir.path());
        EXPECT_EQ(SavedGrants(saved), (std::vector<std::string>{"t_early_safe"}));
        EXPECT_EQ(SavedAmount(saved, R::MAIN_CURRENCY), coins + kSmallCoins);
    }
    // The block above has ended the first game. This boot is given no delivery list, so the coins
    // must come from the save, without a second grant.
    auto again = BootShop(dir.path());
    again->StepSeconds(2.0);
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + kSmallCoins);
    EXPECT_EQ(Safe().CurrentSafeId(), "safe_tools");
}

}  // namespace
}  // namespace game
