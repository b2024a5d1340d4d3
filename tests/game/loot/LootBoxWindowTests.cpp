/*
 * Plays the books window through taps and stepped time, then compares three views of the same
 * state: what the window shows, what its rewards hold, and what the loot manager still has
 * pending. Opening a book makes rewards pending, and a claim or the top bar's close grants them
 * and clears them. The starting save holds three normal books and one special book, which the
 * expected counts build on. Animations run between steps, so each tap is followed by enough game
 * time before its result is read.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/loot/LootBoxRewardSlot.h"
#include "game/loot/LootBoxWindow.h"
#include "game/loot/SmallLootBox.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "game/tutorial/NewTutorialManager.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/game/shop/ShopBoot.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// The books window as the player uses it: from the map's books button to an
// open book, its redraw, its claim, the small books that follow, and the shop
// for more books.
namespace game {
namespace {

using namespace launchtest;
using B = LootBoxType;
using R = Config::Resources;

// Gives null when the window is missing or of another type, which OnTop accepts and reports as
// false.
LootBoxWindow* Window() {
    return dynamic_cast<LootBoxWindow*>(
        GameManager::UIController->windowsCreator->Get(WindowType::LootBoxWindow));
}
LootBoxManager& Books() {
    return *GameManager::LootBoxManager.Get();
}
ExternalShopWindow* Shop() {
    return GameManager::UIController->shopWindowsCreator->ExternalShopWindow();
}
bool OnTop(const BaseWindow* w) {
    return w != nullptr && GameManager::WindowManager->IsLastWindow(w);
}
std::string Lockit(const char* id) {
    return GameManager::LanguageManager->GetLockit(id);
}
// Asks for activity in the whole hierarchy, so a control counts as hidden when any parent is
// switched off, even if its own flag is on.
bool Shown(const engine::Component* c) {
    return c != nullptr && c->gameObject()->activeInHierarchy();
}
bool Shown(const engine::GameObject* go) {
    return go != nullptr && go->activeInHierarchy();
}
// An unset text reads as empty, so a missing reference fails a comparison instead of crashing the
// test.
std::string TextOf(const engine::Ref<engine::Text>& t) {
    return t.Get() != nullptr ? t->text() : std::string();
}

// The rewards the slots of a book show, in reveal order.
std::vector<RewardLoot> ShownRewards(LootBoxWindow::Book& book) {
    std::vector<RewardLoot> shown;
    // The two lists may differ in length, so the loop runs to the longer one and each list is
    // checked against its own size. The order alternates: with two slots in each, it is cover 0,
    // interior 0, cover 1, interior 1. Hidden slots are skipped without leaving a gap, which lets
    // the result be compared directly with the pending rewards.
    const size_t n = std::max(book.coverSlots.size(), book.interiorSlots.size());
    for (size_t i = 0; i < n; ++i) {
        for (auto* list : {&book.coverSlots, &book.interiorSlots}) {
            if (i < list->size() && Shown((*list)[i].Get())) {
                shown.push_back((*list)[i]->shownReward());
            }
        }
    }
    return shown;
}

class LootBoxWindowTest : public ::testing::Test {
protected:
    void SetUp() override { game = maptest::BootToMap(data.path(), "books.json"); }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // Refuses to tap a hidden control, since such a tap would prove nothing about what a player
    // can do. A failed ASSERT leaves only this helper, and the calling test runs on.
    void Tap(const engine::Component* c) {
        ASSERT_TRUE(Shown(c));
        TapUi(*game, c);
        game->StepFrames(2);
    }
    void TapNamed(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        Tap(go->transform());
    }
    // Expects the map in front, because it goes through the map's own button. Tests that open the
    // window twice close it first.
    void OpenWindow() {
        TapNamed("BooksButton");
        game->StepSeconds(0.5);
        ASSERT_TRUE(OnTop(Window()));
    }
    // Taps the open button of a kind and lets its animations end.
    void OpenBook(engine::Button* button) {
        Tap(button);
        game->StepSeconds(3.0);
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(LootBoxWindowTest, TheBooksButtonCountsBothKindsAndOpensTheWindowOnBothBooks) {
    engine::GameObject* count = engine::GameObject::Find("BooksCount");
    ASSERT_NE(count, nullptr);
    // The badge adds both kinds: three normal and one special make 4, and two more normal books
    // make 6 without reopening anything.
    EXPECT_EQ(count->GetComponent<engine::Text>()->text(), "4");
    Books().BuyLootBox(B::NORMAL_BOX, 2);
    EXPECT_EQ(count->GetComponent<engine::Text>()->text(), "6");

    OpenWindow();
    LootBoxWindow* w = Window();
    EXPECT_EQ(w->state(), LootBoxWindow::WindowState::VIEW_ALL_BOOK);
    EXPECT_EQ(TextOf(w->normalBook.countText), "5");
    EXPECT_EQ(TextOf(w->specialBook.countText), "1");
    EXPECT_EQ(TextOf(w->normalBook.title), Lockit("normal_book_title"));
    EXPECT_EQ(TextOf(w->specialBook.openButtonText), Lockit("open_book"));
    EXPECT_TRUE(Shown(w->normalBook.openButton.Get()));
    EXPECT_FALSE(Shown(w->claimButton.Get()));
    EXPECT_FALSE(Shown(w->openedBookView.Get()));
    EXPECT_EQ(w->normalBook.counterBackground->sprite(), w->booksHaveCount);

    // Every book gone: the badge hides.
    Books().BuyLootBox(B::NORMAL_BOX, -5);
    Books().BuyLootBox(B::SPECIAL_BOX, -1);
    game->StepFrames(1);
    // The badge is the parent of the count text, so the parent's own flag is the one to read.
    EXPECT_FALSE(count->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(w->normalBook.openButton.Get())) << "no normal book to open";
    EXPECT_EQ(w->normalBook.counterBackground->sprite(), w->booksEmptyCount);
}

TEST_F(LootBoxWindowTest, AnOpenedBookShowsItsRewardsWithReloadOnTheNormalBookOnly) {
    struct Case {
        B type;
        size_t rewards;
        bool reload;
    };
    // Both kinds run in one game, so each pass has to claim its rewards and close the window
    // before the next can start from the map.
    for (const Case& c : {Case{B::NORMAL_BOX, 4, true}, Case{B::SPECIAL_BOX, 8, false}}) {
        SCOPED_TRACE(std::string(LootBoxTypeName(c.type)));
        OpenWindow();
        LootBoxWindow* w = Window();
        LootBoxWindow::Book& book = w->BookOf(c.type);
        OpenBook(book.openButton.Get());
        EXPECT_EQ(w->state(), LootBoxWindow::WindowState::OPENED_BOOK);
        ASSERT_TRUE(w->rewards().has_value());
        EXPECT_EQ(w->rewards()->size(), c.rewards);
        // The window's rewards, the manager's pending ones and the slots on screen must agree in
        // content and order, or the player would be granted something other than what was shown.
        EXPECT_EQ(*w->rewards(), Books().PendingRewards());
        EXPECT_EQ(ShownRewards(book), *w->rewards());
        EXPECT_TRUE(Shown(w->claimButton.Get()));
        EXPECT_TRUE(w->claimButton->interactable());
        EXPECT_EQ(Shown(w->reloadButton.Get()), c.reload);
        // Checked for both kinds: the price text is kept up to date even where the reload button
        // itself is hidden.
        EXPECT_EQ(TextOf(w->reloadPriceText), std::to_string(Books().GetRerollPrice()));
        // A tap on the other book's controls waits for the claim.
        EXPECT_FALSE(w->normalBook.openNextButton->interactable());
        Tap(w->claimButton.Get());
        game->StepSeconds(2.0);
        // After the claim neither side may still hold rewards, otherwise they could be granted a
        // second time.
        EXPECT_FALSE(Books().HasPendingRewards());
        EXPECT_FALSE(w->rewards().has_value());
        TapNamed("TopPanelCloseButton");
        game->StepSeconds(0.5);
    }
}

TEST_F(LootBoxWindowTest, AReloadDrawsAgainAtAGrowingPriceAndShortOfCoinsAsksTheShop) {
    OpenWindow();
    LootBoxWindow* w = Window();
    OpenBook(w->normalBook.openButton.Get());
    // Price and coins are read before the tap, because the redraw changes both. With a base of 10,
    // the first redraw costs 10 and the next one shows 20.
    const int32_t base = Books().GetRerollPrice();
    PlayerManager& player = *GameManager::PlayerManager;
    const int32_t coins = player.GetResource(R::MAIN_CURRENCY);
    Tap(w->reloadButton.Get());
    game->StepSeconds(2.5);
    EXPECT_EQ(player.GetResource(R::MAIN_CURRENCY), coins - base);
    EXPECT_EQ(TextOf(w->reloadPriceText), std::to_string(2 * base));
    EXPECT_EQ(*w->rewards(), Books().PendingRewards());
    EXPECT_EQ(ShownRewards(w->normalBook), *w->rewards());
    EXPECT_TRUE(Shown(w->reloadButton.Get()));

    // Three coins short of the next redraw.
    player.SetResource(R::MAIN_CURRENCY, 2 * base - 3, true, true);
    // A copy, so that it still holds the old rewards if the window were to draw new ones. A redraw
    // that cannot be paid must leave them untouched.
    const std::vector<RewardLoot> kept = *w->rewards();
    Tap(w->reloadButton.Get());
    game->StepSeconds(1.0);
    ASSERT_TRUE(OnTop(Shop()));
    EXPECT_EQ(Shop()->CurrentTab(), ShopItem::Category::MAIN_CURRENCY);
    EXPECT_EQ(Shop()->MinValue(), 3);
    EXPECT_EQ(Books().PendingRewards(), kept);
    // Back from the shop, the same book and rewards.
    GameManager::WindowManager->RemoveWindow();
    game->StepSeconds(1.0);
    ASSERT_TRUE(OnTop(w));
    EXPECT_EQ(*w->rewards(), kept);
    EXPECT_EQ(ShownRewards(w->normalBook), kept);
    EXPECT_TRUE(Shown(w->claimButton.Get()));
}

// Leaving without a claim must not lose an opened book's rewards, so the close grants them itself.
TEST_F(LootBoxWindowTest, TheTopBarsCloseGrantsTheRewardsShown) {
    OpenWindow();
    LootBoxWindow* w = Window();
    OpenBook(w->normalBook.openButton.Get());
    const std::vector<RewardLoot> shown = *w->rewards();
    PlayerManager& player = *GameManager::PlayerManager;
    std::map<R, int32_t> before;
    for (const RewardLoot& r : shown) {
        // Nothing has been granted yet, so a type that occurs twice just stores the same amount
        // again.
        before[r.type] = player.GetResource(r.type);
    }
    TapNamed("TopPanelCloseButton");
    game->StepSeconds(0.5);
    EXPECT_FALSE(GameManager::UIController->IsWindowStacked(WindowType::LootBoxWindow));
    EXPECT_FALSE(Books().HasPendingRewards());
    for (const RewardLoot& r : shown) {
        // Summed by type, since a book may hold one resource more than once: 10 and 5 of the same
        // type raise the expected amount by 15.
        before[r.type] += r.value;
    }
    for (const auto& [type, amount] : before) {
        // Energy is left out of the exact comparison.
        if (type != R::ENERGY) {
            EXPECT_EQ(player.GetResource(type), amount) << static_cast<int>(type);
        }
    }
    // The next visit starts over on both closed books.
    OpenWindow();
    EXPECT_EQ(w->state(), LootBoxWindow::WindowState::VIEW_ALL_BOOK);
    EXPECT_TRUE(Shown(w->allBooksView.Get()));
    // One of the three normal books was opened above, which leaves two.
    EXPECT_EQ(TextOf(w->normalBook.countText), "2");
}

// The first book opens in the window itself. The two left over use the open-next button, each as a
// small book of its own.
TEST_F(LootBoxWindowTest, BooksAfterAClaimOpenAsSmallBooksOneAfterAnother) {
    OpenWindow();
    LootBoxWindow* w = Window();
    OpenBook(w->normalBook.openButton.Get());
    Tap(w->claimButton.Get());
    game->StepSeconds(2.0);
    ASSERT_TRUE(w->isClaimed());
    // The open-next button is locked while rewards wait and comes free with the claim, so two
    // books can never be pending together.
    ASSERT_TRUE(w->normalBook.openNextButton->interactable());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        OpenBook(w->normalBook.openNextButton.Get());
        SmallLootBox* small = w->book();
        // Stops here on null, as the pointer is read many times below, including after the claim.
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(small->lootBoxType, B::NORMAL_BOX);
        EXPECT_EQ(small->shownRewards(), Books().PendingRewards());
        EXPECT_EQ(small->shownRewards().size(), 4u);
        EXPECT_TRUE(Shown(w->claimButton.Get()));
        EXPECT_FALSE(w->normalBook.openNextButton->interactable());
        Tap(w->claimButton.Get());
        game->StepSeconds(3.0);
        EXPECT_TRUE(small->close);
        EXPECT_FALSE(Books().HasPendingRewards());
        // Holds in the last round too, when no book is left: the claim unlocks the button, and the
        // count decides separately whether it is shown.
        EXPECT_TRUE(w->normalBook.openNextButton->interactable());
    }
    EXPECT_EQ(Books().GetCount(B::NORMAL_BOX), 0);
    // The last normal book gone, its open-next button goes too; the special one stays.
    EXPECT_FALSE(Shown(w->normalBook.openNextButton.Get()));
    OpenBook(w->specialBook.openNextButton.Get());
    ASSERT_NE(w->book(), nullptr);
    EXPECT_EQ(w->book()->lootBoxType, B::SPECIAL_BOX);
    EXPECT_EQ(w->book()->shownRewards().size(), 8u);
    EXPECT_FALSE(Shown(w->reloadButton.Get()));
}

TEST_F(LootBoxWindowTest, WithoutSpecialBooksTheSpecialBookLeadsToTheShop) {
    struct Case {
        bool shopToured;
        ShopItem::Category tab;
    };
    // The tab depends on whether the shop's tour counts as seen: coins before it, books after it.
    // Both cases share one game, so the unseen case runs first.
    for (const Case& c :
         {Case{false, ShopItem::Category::MAIN_CURRENCY}, Case{true, ShopItem::Category::BOOKS}}) {
        SCOPED_TRACE(c.shopToured);
        // A player past the tutorial counts every tour as seen; before it,
        // only the tours seen.
        GameManager::PlayerManager->SetIsTutorialCompleted(c.shopToured);
        // The books window's own tour is behind the player.
        GameManager::NewTutorialManager->AddCompletedStep("bookstrigger");
        // Takes away exactly what is held. The first pass removes the book from the save, the
        // second the one bought at the end of the first pass.
        Books().BuyLootBox(B::SPECIAL_BOX, -Books().GetCount(B::SPECIAL_BOX));
        OpenWindow();
        LootBoxWindow* w = Window();
        EXPECT_EQ(TextOf(w->specialBook.openButtonText), Lockit("buy_book"));
        EXPECT_TRUE(Shown(w->buyMoreParticle.Get()));
        Tap(w->specialBook.openButton.Get());
        game->StepSeconds(1.0);
        ASSERT_TRUE(OnTop(Shop()));
        EXPECT_EQ(Shop()->CurrentTab(), c.tab);
        // No amount is missing here, so the shop gets -1, unlike the redraw that is short of coins
        // and passes its shortage.
        EXPECT_EQ(Shop()->MinValue(), -1);
        // The tap must lead to the shop only, without drawing from a book the player does not
        // have.
        EXPECT_FALSE(Books().HasPendingRewards());
        GameManager::WindowManager->RemoveWindow();
        game->StepSeconds(0.5);
        ASSERT_TRUE(OnTop(w));
        // A special book bought meanwhile turns the button back into an open button.
        Books().BuyLootBox(B::SPECIAL_BOX, 1);
        EXPECT_EQ(TextOf(w->specialBook.openButtonText), Lockit("open_book"));
        EXPECT_FALSE(Shown(w->buyMoreParticle.Get()));
        TapNamed("TopPanelCloseButton");
        game->StepSeconds(0.5);
    }
}

}  // namespace
}  // namespace game
