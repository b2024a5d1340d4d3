/*
 * Each test boots the game to the map from a save fixture in a temporary folder, then drives one
 * popup, window or counter through taps and direct calls, steps the game forward and checks what
 * is shown and which window is on top. The boot fills the statics of GameManager and TearDown
 * clears them, so a pointer taken from them is good only until the game is reset. Many checks come
 * in pairs around an animation or a delay: one after a step too short to finish it, one after a
 * step that passes its end.
 */
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/EventManager.h"
#include "game/loot/AddResourceBookButton.h"
#include "game/loot/BookResourceSlot.h"
#include "game/loot/CheckItOutBooksWindow.h"
#include "game/loot/ClaimBookPopup.h"
#include "game/loot/LootBoxManager.h"
#include "game/loot/UnlockSpecialBookWindow.h"
#include "game/map/unlock/SectorUnlockWindow.h"
#include "game/map/upgrade/SectorUpgradeWindow.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ui/ExternalShopScrollView.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "tests/game/map/LaunchHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The small pieces around the books: the summary's book popup, the reward
// popup of the shops, the one-time special-book window, the books button of
// the sector windows with the window it opens, and the wheel's book counter.
namespace game {
namespace {

using namespace launchtest;
using B = LootBoxType;

class BookPopupsTest : public ::testing::Test {
protected:
    // Must run before anything that goes through GameManager, Canvas and Other included. A test
    // may write preferences into the same folder first, and the boot then finds them there.
    void BootMap(const std::string& fixture = "books.json") {
        game = maptest::BootToMap(data.path(), fixture);
    }
    // The game is destroyed while the statics are still set, in case its objects reach for them on
    // the way out; only then are they cleared for the next test.
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // Parent for what a test builds by hand; it asks the live controller, so it works only after a
    // boot.
    engine::Transform* Canvas() { return GameManager::UIController->UiCanvas()->transform(); }

    // Declared before the game, so it is destroyed after it and the folder outlives the game that
    // saves there.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

// Supplies both the starting image and the expected one, so a check compares two lookups in the
// same asset manager.
engine::SpritePtr Other(const char* name) {
    return GameManager::AssetManager->GetSprite(ResourceLoader::LoaderType::OTHER, name);
}

TEST_F(BookPopupsTest, TheClaimBookPopupShowsTheEarnedBookAndTellsWhenItsCloseEnds) {
    BootMap();
    ClaimBookPopup* popup = ClaimBookPopup::BuildTemplate(Canvas());
    // The first three rows start from the image the flags must replace, so a SetBook that did
    // nothing would fail them. With both flags the normal book wins; with neither the image stays
    // as it was, special_book in and special_book out.
    struct Case {
        bool normal;
        bool special;
        const char* before;
        const char* after;
    };
    for (const Case& c : {Case{true, false, "special_book", "normal_book"},
                          Case{false, true, "normal_book", "special_book"},
                          Case{true, true, "special_book", "normal_book"},
                          Case{false, false, "special_book", "special_book"}}) {
        // Names the row in a failure: the third one reads "special_book normal special".
        SCOPED_TRACE(std::string(c.before) + (c.normal ? " normal" : "") +
                     (c.special ? " special" : ""));
        popup->bookImage->SetSprite(Other(c.before));
        popup->SetBook(c.normal, c.special);
        EXPECT_EQ(popup->bookImage->sprite(), Other(c.after));
    }
    // Counts over both closings below, so the second must leave it at 1.
    int completed = 0;
    GameManager::EventManager->Add(ClaimBookPopup::COMPLETED_EVENT, popup, "test",
                                   [&] { ++completed; });
    popup->Show();
    game->StepSeconds(0.5);
    EXPECT_TRUE(popup->IsShown());
    engine::GameObject* claim = popup->transform()->Find("Panel/ClaimBookButton")->gameObject();
    TapUi(*game, claim->transform());
    // Two frames are too few for the close animation to end; the half second after them is enough,
    // and by then the event has come once and the popup is hidden.
    game->StepFrames(2);
    EXPECT_EQ(completed, 0) << "the close animation plays first";
    game->StepSeconds(0.5);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(popup->IsShown());
    // Hidden by its host, it tells nothing.
    popup->Show();
    // No button is tapped here, so the count must still be 1 after the time in which the animated
    // close reported its end.
    popup->Hide();
    game->StepSeconds(0.5);
    EXPECT_EQ(completed, 1);
}

TEST_F(BookPopupsTest, TheShopsBookPopupClosesWithItsAnimationAndTheShopGoesOn) {
    BootMap();
    GameManager::UIController->ShowMainShopWindow(static_cast<int>(ShopItem::Category::BOOKS), -1);
    game->StepSeconds(1.0);
    ExternalShopWindow* shop = GameManager::UIController->shopWindowsCreator->ExternalShopWindow();
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(shop));
    auto* popup = shop->_claimBookPopup->GetComponent<ClaimRewardVideoBookPopup>();
    ASSERT_NE(popup, nullptr);
    int closed = 0;
    bool shownWhenHeard = false;
    // Kept in a local so that the subscription lives no longer than the two variables its callback
    // writes to.
    engine::Subscription heard = popup->OnPopupClose.Subscribe([&] {
        ++closed;
        // Read inside the callback because the popup is already hidden when the steps below
        // return; only here can the order of the two be seen.
        shownWhenHeard = popup->IsShown();
    });
    shop->OpenClaimBookPopup();
    // One frame more than the centring needs, so the position is settled when it is read.
    game->StepFrames(3);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_TRUE(popup->ShowsSpecialBook());
    // Centred two frames after it showed.
    EXPECT_EQ(popup->subCanvasTransform->anchoredPosition().y, 0.0f);
    TapUi(*game, popup->transform()->Find("Panel/ClaimButton"));
    // The same bracket as for the summary's popup: nothing is heard after two frames, and exactly
    // one close after another half second.
    game->StepFrames(2);
    EXPECT_EQ(closed, 0);
    game->StepSeconds(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(shownWhenHeard) << "the host hears before the popup hides";
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(shop));
    // The rows came back, the books tab still on.
    game->StepSeconds(1.0);
    EXPECT_EQ(shop->CurrentTab(), ShopItem::Category::BOOKS);
    EXPECT_NE(shop->CurrentList()->GetSlot(0), nullptr);
}

TEST_F(BookPopupsTest, TheWheelsBookCounterWaitsForThePrizeUnlessForced) {
    BootMap();
    engine::RectTransform* rt = engine::RectTransform::Create("BookSlot", Canvas());
    engine::RectTransform* labelRt = engine::RectTransform::Create("Value", rt);
    // The component is added before its label is known, so the label must be wired before the
    // first step; the count is read only after that.
    auto* label = labelRt->gameObject()->AddComponent<engine::Text>();
    auto* slot = rt->gameObject()->AddComponent<BookResourceSlot>();
    slot->_value = engine::Ref<engine::Text>(label);
    game->StepFrames(2);
    // Both kinds of book count together: the fixture starts at 4, two special books make 6 and one
    // normal book makes 7.
    EXPECT_EQ(label->text(), "4");

    GameManager::LootBoxManager->BuyLootBox(B::SPECIAL_BOX, 2);
    // The two steps bracket the delay: 7.6 seconds after the purchase the label is still old, and
    // at 7.6 + 0.8 = 8.4 seconds it is new. A change to the delay in the slot must stay between
    // these bounds or move them.
    game->StepSeconds(7.6);
    EXPECT_EQ(label->text(), "4") << "the prize has not landed yet";
    game->StepSeconds(0.8);
    EXPECT_EQ(label->text(), "6");

    GameManager::LootBoxManager->BuyLootBox(B::NORMAL_BOX, 1);
    game->StepSeconds(1.0);
    EXPECT_EQ(label->text(), "6");
    // Shows the new count at once, one second into the wait. The 8 seconds that follow pass the
    // end of the delay, so they also prove that the late update does not count the book a second
    // time.
    slot->ForceValueChange();
    EXPECT_EQ(label->text(), "7");
    game->StepSeconds(8.0);
    EXPECT_EQ(label->text(), "7");
    // Off screen it stops listening.
    rt->gameObject()->SetActive(false);
    // This purchase would make 8, and 9 seconds are longer than the delay, so a slot that still
    // listened would not show 7.
    GameManager::LootBoxManager->BuyLootBox(B::NORMAL_BOX, 1);
    game->StepSeconds(9.0);
    EXPECT_EQ(label->text(), "7");
}

// Three boots share one data folder, so each run starts from what the last one saved: first the
// news is shown and the game ends, then it is left through its button, then it must stay away.
TEST_F(BookPopupsTest, TheSpecialBookNewsShowsOnceTheStarsReachItAndNeverAfterItsHide) {
    {
        // The other one-time news of these stars is seen already.
        std::filesystem::create_directories(data.path());
        // Saved, and this object gone, before the game opens the folder. Otherwise the other news
        // could be the window on top when the checks below look for this one.
        engine::Prefs prefs(data.path() / engine::Prefs::kFileName);
        prefs.SetInt(std::string(PlayerManager::UnlockMainAndSpecialCurrencyId), 0);
        ASSERT_TRUE(prefs.Save());
    }
    BootMap("special_book_stars.json");
    auto* news = dynamic_cast<UnlockSpecialBookWindow*>(
        GameManager::UIController->windowsCreator->Get(WindowType::UnlockSpecialBookWindow));
    ASSERT_NE(news, nullptr);
    ASSERT_TRUE(GameManager::UIController->IsWindowStacked(WindowType::UnlockSpecialBookWindow));
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(news));
    EXPECT_TRUE(news->subCanvasPanel->activeSelf());
    // Stays false while the news is merely on screen and turns true once its button has been used,
    // as the later check shows.
    EXPECT_FALSE(GameManager::PlayerManager->CheckIfCanShowSpecialBook()) << "shown, not seen";

    // The app ends while it shows: it comes again.
    game.reset();
    // The window pointer now refers to a destroyed game, so it is fetched again from the new
    // controller after the boot.
    ResetStatics();
    // BootMap would take a fixture; this boot goes on with the save that the previous run left in
    // the folder.
    game = startup_test::Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    ASSERT_TRUE(RunToMap(*game));
    game->StepSeconds(1.0);
    news = dynamic_cast<UnlockSpecialBookWindow*>(
        GameManager::UIController->windowsCreator->Get(WindowType::UnlockSpecialBookWindow));
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(news));
    // Its button leaves it for the shop's books (a player past the tutorial
    // has seen the shop's tour).
    TapUi(*game, news->subCanvasPanel->transform()->Find("ShowShopWithSpecialBooksButton"));
    game->StepSeconds(1.0);
    ExternalShopWindow* shop = GameManager::UIController->shopWindowsCreator->ExternalShopWindow();
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(shop));
    EXPECT_EQ(shop->CurrentTab(), ShopItem::Category::BOOKS);
    EXPECT_FALSE(GameManager::UIController->IsWindowStacked(WindowType::UnlockSpecialBookWindow));
    EXPECT_TRUE(GameManager::PlayerManager->CheckIfCanShowSpecialBook());

    game.reset();
    ResetStatics();
    game = startup_test::Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    ASSERT_TRUE(RunToMap(*game));
    game->StepSeconds(1.0);
    // Nothing was placed in the folder between the runs, so only the saved state can keep the news
    // away.
    EXPECT_FALSE(GameManager::UIController->IsWindowStacked(WindowType::UnlockSpecialBookWindow));
}

TEST_F(BookPopupsTest, TheSectorWindowsOfferBooksWhileMaterialsAreMissing) {
    BootMap();
    // Sector 7 needs more sector coins than the fixture's player holds.
    GameManager::SectorId = "sector_7";
    // The sector is chosen through the static SectorId, so it has to be set before the window is
    // shown.
    GameManager::UIController->ShowSectorUnlockWindow(false);
    game->StepSeconds(1.0);
    WindowsCreator& windows = *GameManager::UIController->windowsCreator;
    // This pointer is used again after the window has been removed and shown once more, so the
    // test relies on the window and its button being kept, not rebuilt.
    AddResourceBookButton* books = windows.SectorUnlockWindow()->addResourceBookButton.Get();
    ASSERT_NE(books, nullptr);
    ASSERT_TRUE(books->gameObject()->activeInHierarchy());
    // It pulses between its start and finish scales, for ever.
    float low = 2.0f;
    // The low mark starts above the range and the high mark below it, so the first frame replaces
    // both. The 100 frames must cover a full swing, or the extremes would miss 1.0 and 1.1 by more
    // than 0.02.
    float high = 0.0f;
    for (int frame = 0; frame < 100; ++frame) {
        game->StepFrames(1);
        low = std::min(low, books->transform()->localScale().x);
        high = std::max(high, books->transform()->localScale().x);
    }
    EXPECT_NEAR(low, 1.0f, 0.02f);
    EXPECT_NEAR(high, 1.1f, 0.02f);

    TapUi(*game, books);
    game->StepSeconds(0.5);
    auto* check =
        dynamic_cast<CheckItOutBooksWindow*>(windows.Get(WindowType::CheckItOutBooksWindow));
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(check));
    EXPECT_TRUE(check->ShowsOwnBlend());
    TapUi(*game, check->transform()->Find("Frame/Panel/CheckItOutButton"));
    game->StepSeconds(1.0);
    ExternalShopWindow* shop = GameManager::UIController->shopWindowsCreator->ExternalShopWindow();
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(shop));
    EXPECT_EQ(shop->MinValue(), -1);
    // From bottom to top the stack is the unlock window, the books window, the shop. Each removal
    // must uncover exactly the next one down.
    GameManager::WindowManager->RemoveWindow();
    game->StepSeconds(0.5);
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(check)) << "it stays below the shop";
    TapUi(*game, check->transform()->Find("Frame/Panel/CloseButton"));
    game->StepSeconds(0.5);
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(windows.SectorUnlockWindow()));
    // Enough sector coins: no books button.
    GameManager::PlayerManager->SetResource(Config::Resources::SECTOR_CURRENCY, 300, true, false);
    // The coins changed while the window was open, so it is removed and shown afresh before its
    // button is looked at.
    GameManager::WindowManager->RemoveWindow();
    game->StepSeconds(0.5);
    GameManager::UIController->ShowSectorUnlockWindow(false);
    game->StepSeconds(1.0);
    // activeSelf reads the button's own switch, so the check cannot pass merely because a parent
    // is off.
    EXPECT_FALSE(books->gameObject()->activeSelf());
    GameManager::WindowManager->RemoveWindow();
    game->StepSeconds(0.5);

    // The upgrade window the same, while the next level's materials are missing.
    GameManager::SectorId = "sector_9";
    GameManager::UIController->ShowSectorUpgradeWindow();
    game->StepSeconds(1.0);
    SectorUpgradeWindow* upgrade = windows.SectorUpgradeWindow();
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(upgrade));
    AddResourceBookButton* upgradeBooks = upgrade->addResourceBookButton.Get();
    ASSERT_NE(upgradeBooks, nullptr);
    // Equality alone would also hold with both buttons off, so the next check pins down that this
    // fixture gives the case where both are on.
    EXPECT_EQ(upgradeBooks->gameObject()->activeSelf(),
              upgrade->inactiveStartBuildingButton->gameObject()->activeSelf());
    EXPECT_TRUE(upgradeBooks->gameObject()->activeSelf()) << "the fixture lacks materials";
}

}  // namespace
}  // namespace game
