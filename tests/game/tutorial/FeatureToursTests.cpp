/*
 * Boots a whole game to the map for each test and plays four tours by simulated taps, checking
 * which part is on, what its popup says, how dark its overlay is and where the hole lies. A tour
 * hangs under its host window or popup and runs while its object is active; the tutorial manager
 * holds the shared mode flag and the list of completed ids. Taps move a tour's step counter at
 * once, while popups and fades need game time, so the tests step the clock between a tap and the
 * checks of what is on screen. The order of visits matters, because a tour that has been completed
 * or skipped does not start again.
 */
#include "engine/core/GameObject.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/flying/FlyingObjectShopSlot.h"
#include "game/hidden_object/SummaryWindow.h"
#include "game/localization/LanguageManager.h"
#include "game/loot/BookShopTab.h"
#include "game/loot/ClaimBookPopup.h"
#include "game/loot/LootBoxManager.h"
#include "game/loot/LootBoxWindow.h"
#include "game/save/PlayerManager.h"
#include "game/save/records/MapRecords.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/InternalShopWindow.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialBooksTrigger.h"
#include "game/tutorial/TutorialFlyingObjectsTrigger.h"
#include "game/tutorial/TutorialMainShopTrigger.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialSpecialBookTrigger.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/hidden_object/HoPlayHarness.h"
#include "tests/game/minigames/LeaveWheel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

// The one-time tours of the books window, the hangar, the main shop and the
// popup of a book a play earned, as a new player meets them mid-tutorial.
namespace game {
namespace {

using namespace hoplay;
using M = NewTutorialManager;
using C = ShopItem::Category;
using R = Config::Resources;

// Each test gets its own save directory and its own booted game, so tours completed in one test
// stay unseen in the next. The helpers look windows up through the live managers on every call
// instead of caching them.
class FeatureTours : public ::testing::Test {
protected:
    void SetUp() override {
        game = BootToMap(data.path());
        tutorial = GameManager::NewTutorialManager.Get();
        ASSERT_NE(tutorial, nullptr);
        // With the whole tutorial completed no tour would start, and the checks that a tour is off
        // would pass without proving anything.
        ASSERT_FALSE(tutorial->IsAllCompleted());
    }
    void TearDown() override {
        // No tour is reported to analytics, by its id or otherwise.
        std::ifstream in(data.path() / "analytics.jsonl");
        // The loop reads the events line by line while the game's data directory still exists. If
        // no file was written it runs zero times and the check passes.
        for (std::string line; std::getline(in, line);) {
            EXPECT_EQ(line.find("trigger"), std::string::npos) << line;
        }
        // The game goes first, since its objects may still use the statics while they are torn
        // down.
        game.reset();
        ResetStatics();
    }

    // The creator hands out a general window type, so the cast yields null if another kind of
    // window comes back, and Tour() below accepts that null.
    static LootBoxWindow* Books() {
        return dynamic_cast<LootBoxWindow*>(
            GameManager::UIController->windowsCreator->Get(WindowType::LootBoxWindow));
    }
    static ExternalShopWindow* MainShop() {
        return GameManager::UIController->shopWindowsCreator->ExternalShopWindow();
    }
    static InternalShopWindow* Hangar() {
        return GameManager::UIController->shopWindowsCreator->InternalShopWindow();
    }
    template <typename T>
    static T* Tour(const engine::Component* host) {
        // The true argument includes inactive children, so a tour that has not started or has
        // already ended is still found. Whether it runs is a separate question for Running().
        return host != nullptr ? host->gameObject()->GetComponentInChildren<T>(true) : nullptr;
    }
    // A null tour counts as not running. A test that expects false therefore also passes when the
    // host has no such tour, which is why several tests first see the tour running.
    static bool Running(const engine::Component* tour) {
        return tour != nullptr && tour->gameObject()->activeInHierarchy();
    }
    // The expected text comes from the language manager by its key, so the checks hold whatever
    // wording the current language has. A popup with the right text that is hidden does not count.
    static bool Says(const TutorialPopup* popup, const std::string& key) {
        return popup != nullptr && popup->gameObject()->activeInHierarchy() &&
               popup->descText->text() == GameManager::LanguageManager->GetLockit(key);
    }
    void OpenBooks() {
        GameManager::UIController->ShowLootBox();
        game->StepSeconds(0.5);
    }
    // Removes the top window through the manager, without a tap, so it also works while a tour's
    // overlay covers the screen. For the books window this differs from CloseBooks(), which goes
    // through the player's own button.
    void CloseTop() {
        GameManager::WindowManager->RemoveWindow();
        game->StepSeconds(0.3);
    }
    // The player's close: the top bar's button, which ends the visit.
    void CloseBooks() {
        TapNamed("TopPanelCloseButton");
        game->StepSeconds(0.5);
        ASSERT_NE(GameManager::WindowManager->CurrentWindow(), Books());
    }
    void TapAt(const engine::Component* c) {
        game->Tap(CentreOf(c));
        game->Step();
    }
    // A fixed point near the left edge, used as a tap that hits neither a tour's hole nor a
    // button. Tours that go on at any tap advance with it, while tours that wait for a certain
    // button treat it as a miss.
    void TapBeside() {
        game->Tap({40.0f, 540.0f});
        game->Step();
    }
    // Exactly one tappable object may carry the name; none or several fail with a description of
    // the screen. The assertion leaves only this helper, so the calling test carries on after the
    // failure is recorded.
    void TapNamed(const std::string& name) {
        std::vector<engine::GameObject*> found = engine::ScriptRunner::FindTappable(name);
        ASSERT_EQ(found.size(), 1u) << name << "; " << engine::ScriptRunner::DescribeScreen();
        TapAt(found[0]->transform());
    }

    // Declared before the game, so the directory is destroyed after it and the game never outlives
    // its files.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    // Borrowed from the running game and valid only until TearDown resets it.
    NewTutorialManager* tutorial = nullptr;
};

TEST_F(FeatureTours, TheBooksTourReadsThreePartsOverItsHolesAndRunsOnce) {
    OpenBooks();
    LootBoxWindow* window = Books();
    auto* tour = Tour<TutorialBooksTrigger>(window);
    ASSERT_TRUE(Running(tour));
    EXPECT_TRUE(tutorial->InTutorialMode);
    EXPECT_EQ(tour->currentStep, 1);
    EXPECT_TRUE(Says(tour->popup.Get(), "tutorial_books_0"));
    EXPECT_FLOAT_EQ(tour->circleBlend->fillColor.a, M::SecondShapeFillColorAlpha);
    EXPECT_EQ(tour->circleBlend->cutout(), TutorialBooksTrigger::Hole);

    // A tap in the hole goes on with the tour; the book below stays closed.
    TapAt(window->normalBook.root.Get());
    // The counter moves and the first part is switched off in the same frame as the tap. The
    // second popup appears only after a short delay, hence the 0.3 seconds before its text is
    // read.
    EXPECT_EQ(tour->currentStep, 2);
    EXPECT_FALSE(tour->popup->gameObject()->activeSelf());
    EXPECT_FALSE(tour->circleBlend->gameObject()->activeSelf());
    game->StepSeconds(0.3);
    EXPECT_TRUE(Says(tour->popup2.Get(), "tutorial_books_1"));
    EXPECT_EQ(tour->circleBlend2->cutout(), TutorialBooksTrigger::Hole2);
    // The tap lands on the book's open button, yet the window stays in VIEW_ALL_BOOK, because the
    // overlay takes the tap and moves the tour to its third part.
    TapAt(window->normalBook.openButton.Get());
    EXPECT_EQ(window->state(), LootBoxWindow::WindowState::VIEW_ALL_BOOK);
    EXPECT_EQ(tour->currentStep, 3);
    game->StepSeconds(0.3);
    EXPECT_TRUE(Says(tour->popup3.Get(), "tutorial_books_2"));
    TapBeside();
    EXPECT_FALSE(Running(tour));
    EXPECT_FALSE(tutorial->InTutorialMode);
    EXPECT_TRUE(tutorial->IsTutorialCompleted("bookstrigger"));
    // Finishing one tour records its own id only; the tutorial as a whole stays open.
    EXPECT_FALSE(tutorial->IsAllCompleted());

    CloseBooks();
    OpenBooks();
    EXPECT_FALSE(Running(Tour<TutorialBooksTrigger>(Books())));
}

TEST_F(FeatureTours, TheBooksTourGoesOnAfterTheShopAndTheOpenBookAndStartsOverWhenReopened) {
    OpenBooks();
    LootBoxWindow* window = Books();
    auto* tour = Tour<TutorialBooksTrigger>(window);
    ASSERT_TRUE(Running(tour));
    // A tap outside the hole moves this tour on just as one inside it does.
    TapBeside();
    ASSERT_EQ(tour->currentStep, 2);

    // The books opener before the shop's tour: the coin tab, with the tour.
    window->OpenMainShopBooks();
    game->StepSeconds(0.5);
    ASSERT_EQ(GameManager::WindowManager->CurrentWindow(), MainShop());
    EXPECT_EQ(MainShop()->CurrentTab(), C::MAIN_CURRENCY);
    EXPECT_TRUE(Running(Tour<TutorialMainShopTrigger>(MainShop())));
    // The shop only covered the books window, so closing it brings the tour back at part 2.
    // Leaving through CloseBooks() further down ends the visit and resets the tour to part 1.
    CloseTop();
    ASSERT_EQ(GameManager::WindowManager->CurrentWindow(), window);
    EXPECT_EQ(tour->currentStep, 2);
    EXPECT_TRUE(Says(tour->popup2.Get(), "tutorial_books_1"));

    // Closed mid-tour and opened again: from its first part.
    CloseBooks();
    OpenBooks();
    EXPECT_TRUE(Running(tour));
    EXPECT_EQ(tour->currentStep, 1);
    EXPECT_TRUE(Says(tour->popup.Get(), "tutorial_books_0"));
    // The restart has to switch off what the earlier visit left on, or the second part's popup
    // would stand beside the first.
    EXPECT_FALSE(tour->popup2->gameObject()->activeSelf());
    TapBeside();
    ASSERT_EQ(tour->currentStep, 2);

    // Shown again with a book open: nothing of the tour changes.
    LootBoxManager* books = GameManager::LootBoxManager.Get();
    // One book is bought so that OpenBook0() has something to open.
    books->BuyLootBox(LootBoxType::NORMAL_BOX, 1);
    window->OpenBook0();
    game->StepSeconds(3.0);
    ASSERT_EQ(window->state(), LootBoxWindow::WindowState::OPENED_BOOK);
    // Putting another window on top and closing it makes the books window show again while it is
    // in OPENED_BOOK.
    GameManager::UIController->ShowGameGuideWindow();
    game->StepSeconds(0.3);
    CloseTop();
    ASSERT_EQ(GameManager::WindowManager->CurrentWindow(), window);
    EXPECT_EQ(tour->currentStep, 2);
    EXPECT_TRUE(Says(tour->popup2.Get(), "tutorial_books_1"));
    EXPECT_FALSE(tutorial->IsTutorialCompleted("bookstrigger"));
}

TEST_F(FeatureTours, TheShopTourWalksItsThreeTabsThenTheBooksOpenerOpensTheBookTab) {
    // The request is for the book tab, but while the shop's tour is open the shop starts on the
    // coin tab. The same call at the end of the test, after the tour, lands on BOOKS.
    BookShopTab::Open();
    game->StepSeconds(0.6);
    ExternalShopWindow* shop = MainShop();
    auto* tour = Tour<TutorialMainShopTrigger>(shop);
    ASSERT_TRUE(Running(tour));
    EXPECT_EQ(shop->CurrentTab(), C::MAIN_CURRENCY);
    EXPECT_EQ(tour->currentStep, 1);
    // The opening message uses popup2 over a plain overlay without a hole. The three tab parts
    // then share popup and circleBlend.
    EXPECT_TRUE(Says(tour->popup2.Get(), "tutorial_shop_0"));
    EXPECT_NEAR(tour->fakeBlend->color().a, M::SecondShapeFillColorAlpha, 1e-3);
    EXPECT_FALSE(tour->circleBlend->gameObject()->activeSelf());

    struct Part {
        C tab;
        const char* key;
    };
    // Each pass taps once and then checks the tab and text that the tap led to. The first tap
    // stays on the coin tab and changes the text from tutorial_shop_0 to tutorial_shop_1; the
    // second and third switch tabs.
    for (const Part& part :
         {Part{C::MAIN_CURRENCY, "tutorial_shop_1"}, Part{C::SPECIAL_CURRENCY, "tutorial_shop_2"},
          Part{C::BOOKS, "tutorial_shop_3"}}) {
        TapBeside();
        game->StepSeconds(0.5);
        EXPECT_EQ(shop->CurrentTab(), part.tab) << part.key;
        EXPECT_TRUE(Says(tour->popup.Get(), part.key)) << part.key;
        EXPECT_FLOAT_EQ(tour->circleBlend->fillColor.a, M::SecondShapeFillColorAlpha);
        EXPECT_EQ(tour->circleBlend->cutout(), TutorialMainShopTrigger::Hole);
        EXPECT_TRUE(Running(tour));
    }
    // The fourth tap, after the book tab's text, ends the tour and records it.
    TapBeside();
    EXPECT_FALSE(Running(tour));
    EXPECT_FALSE(tutorial->InTutorialMode);
    EXPECT_TRUE(tutorial->IsTutorialCompleted("mainshoptrigger"));

    CloseTop();
    BookShopTab::Open();
    game->StepSeconds(0.6);
    EXPECT_EQ(MainShop()->CurrentTab(), C::BOOKS);
    EXPECT_FALSE(Running(Tour<TutorialMainShopTrigger>(MainShop())));
}

TEST_F(FeatureTours, TheHangarTourWaitsForStarsThenBuysWithWhatThePlayerHoldsAndDeploys) {
    FlyingObject* first = nullptr;
    // Picks the object with the lowest order that is not a daily reward; with equal orders the
    // earlier one stays. The pointer leads into the live content, so the changes below are what
    // the hangar sees.
    for (FlyingObject& o : GameManager::ContentManager->maps.at("orvo")->flyingObjects->objects) {
        if (!o.isDailyReward && (first == nullptr || o.order < first->order)) {
            first = &o;
        }
    }
    ASSERT_NE(first, nullptr);
    first->unlockRequirements[0] = {1, R::STARS};
    first->currency = R::MAIN_CURRENCY;
    first->price = 300;
    PlayerManager* player = GameManager::PlayerManager.Get();
    // With no stars the one-star requirement is not met, so the first visit must show no tour.
    ASSERT_EQ(player->GetAllStars(GameManager::MapId), 0);

    GameManager::UIController->ShowHangarWindow();
    game->StepSeconds(1.0);
    EXPECT_FALSE(Running(Tour<TutorialFlyingObjectsTrigger>(Hangar())));
    CloseTop();

    // The first scene's first star.
    LocationData* trunk = player->GetLocationData(GameManager::MapId, "sector_46", "lucys_trunk");
    ASSERT_NE(trunk, nullptr);
    // One point above the first star's threshold gives this location exactly one star, which is
    // also the map's total.
    trunk->totalScore =
        GameManager::ContentManager->GetLocation(GameManager::MapId, "sector_46", "lucys_trunk")
            ->hoLocation.stars.front() +
        1;
    ASSERT_EQ(player->GetAllStars(GameManager::MapId), 1);
    // Far less than the price of 300. During the tour the purchase still goes through and takes
    // what is there, so 120 becomes 0.
    player->SetResource(R::MAIN_CURRENCY, 120);
    GameManager::UIController->ShowHangarWindow();
    game->StepSeconds(1.0);
    auto* tour = Tour<TutorialFlyingObjectsTrigger>(Hangar());
    ASSERT_TRUE(Running(tour));
    ASSERT_NE(tour->Slot(), nullptr);
    EXPECT_EQ(tour->Slot()->Data().id, first->id);
    EXPECT_EQ(tour->currentStep, 1);
    EXPECT_TRUE(Says(tour->popup.Get(), "flying_objects_0"));
    EXPECT_FLOAT_EQ(tour->circleBlend->fillColor.a, M::FirstShapeFillColorAlpha);
    EXPECT_EQ(tour->circleBlend->cutout(), TutorialFlyingObjectsTrigger::Hole);
    // A miss darkens the overlay once.
    TapBeside();
    game->StepSeconds(0.6);
    // The flag records that the miss was handled, and the fill moves from the first alpha to the
    // second during the 0.6 seconds.
    EXPECT_TRUE(tour->darkerBlend);
    EXPECT_FLOAT_EQ(tour->circleBlend->fillColor.a, M::SecondShapeFillColorAlpha);

    TapNamed("buyFlyingObjectButton");
    EXPECT_EQ(player->GetResource(R::MAIN_CURRENCY), 0);
    EXPECT_TRUE(GameManager::FlyingObjectManager->IsFlyingObjectBought(first->id));
    EXPECT_EQ(tour->currentStep, 2);
    game->StepSeconds(0.6);
    EXPECT_TRUE(Says(tour->popup2.Get(), "flying_objects_1"));
    EXPECT_NEAR(tour->fakeBlend->color().a, M::SecondShapeFillColorAlpha, 1e-3);
    TapBeside();
    EXPECT_EQ(tour->currentStep, 3);
    game->StepSeconds(0.3);
    EXPECT_TRUE(Says(tour->popup.Get(), "flying_objects_2"));
    EXPECT_FLOAT_EQ(tour->circleBlend->fillColor.a, M::SecondShapeFillColorAlpha);
    TapBeside();
    EXPECT_EQ(tour->currentStep, 4);
    game->StepSeconds(0.3);
    // The text keys do not follow the step numbers to the end: steps 1, 2, 3 and 4 show
    // flying_objects_0, 1, 2 and 4.
    EXPECT_TRUE(Says(tour->popup.Get(), "flying_objects_4"));
    // This part waits for a button again, so it starts at the lighter alpha and has its own flag
    // for a miss, still unset here.
    EXPECT_FLOAT_EQ(tour->circleBlend->fillColor.a, M::FirstShapeFillColorAlpha);
    EXPECT_FALSE(tour->darkerBlend2);

    TapNamed("deployFlyingObjectButton");
    EXPECT_FALSE(Running(tour));
    EXPECT_FALSE(tutorial->InTutorialMode);
    EXPECT_TRUE(tutorial->IsTutorialCompleted("flyingobjectstrigger"));
    // The deploy took a flight path for the object.
    EXPECT_GE(tour->Slot()->AvailablePath(), 0);
}

TEST_F(FeatureTours, AfterASkipNoTourStarts) {
    tutorial->SkipTutorial();
    OpenBooks();
    EXPECT_FALSE(Running(Tour<TutorialBooksTrigger>(Books())));
    CloseTop();
    BookShopTab::Open();
    game->StepSeconds(0.6);
    // A skip counts as having seen the shop's tour, so the opener goes straight to the book tab.
    EXPECT_EQ(MainShop()->CurrentTab(), C::BOOKS);
    EXPECT_FALSE(Running(Tour<TutorialMainShopTrigger>(MainShop())));
    CloseTop();
    GameManager::UIController->ShowHangarWindow();
    game->StepSeconds(1.0);
    EXPECT_FALSE(Running(Tour<TutorialFlyingObjectsTrigger>(Hangar())));
    EXPECT_FALSE(tutorial->InTutorialMode);
}

TEST_F(FeatureTours, TheClaimTourStartsOnlyOnAPopupStillShownAfterItsWaitAndClaimsTheBook) {
    // Puts the player past step 8 before the play starts.
    for (int i = 1; i <= 8; ++i) {
        tutorial->AddCompletedStep("step" + std::to_string(i));
    }
    ASSERT_TRUE(StartPlay(*game, "greenhouse"));
    ASSERT_TRUE(FindAll(*game));
    ClaimBookPopup* popup = nullptr;
    // The condition also plays the game: on each poll it taps away a dialog or a special item's
    // window and taps an item if one can be tapped. It holds once the popup is shown, and gives up
    // after 9000 frames.
    ASSERT_TRUE(Until(
        *game,
        [this, &popup] {
            // TapNamed() fails unless exactly one object matches, so the count is checked first
            // and the tap is left out on the polls where the button is not there.
            if (engine::ScriptRunner::FindTappable("DialogNextButton").size() == 1) {
                TapNamed("DialogNextButton");
            }
            if (engine::ScriptRunner::FindTappable("SpecialItemOkButton").size() == 1) {
                TapNamed("SpecialItemOkButton");
            }
            if (HoItem* item = TappableItem()) {
                TapItem(*game, item);
            }
            popup = engine::GameObject::FindObjectOfType<ClaimBookPopup>();
            return popup != nullptr && popup->IsShown();
        },
        9000, "the book's popup in the summary"));
    auto* tour = Tour<TutorialSpecialBookTrigger>(popup);
    ASSERT_NE(tour, nullptr);
    // Counted while the popup is already up. The total is the same after the claim and at least 1,
    // which shows that the book was granted before the popup and that claiming adds no second one.
    // Both types are summed so that either may be earned.
    const int32_t before = GameManager::LootBoxManager->GetCount(LootBoxType::NORMAL_BOX) +
                           GameManager::LootBoxManager->GetCount(LootBoxType::SPECIAL_BOX);

    // Hidden before its wait is over: no tour, also later.
    game->StepSeconds(1.0);
    // Hidden after 1.0 second, before the wait is over. One second later 2.0 have passed since the
    // first showing, more than the whole wait, and still nothing starts.
    popup->Hide();
    game->StepSeconds(1.0);
    EXPECT_FALSE(Running(tour));
    EXPECT_FALSE(tutorial->InTutorialMode);

    // Showing the popup again starts the wait anew: the tour is still off at 1.2 seconds and on at
    // 1.8.
    popup->Show();
    game->StepSeconds(1.2);
    EXPECT_FALSE(Running(tour));
    game->StepSeconds(0.6);
    ASSERT_TRUE(Running(tour));
    EXPECT_TRUE(tutorial->InTutorialMode);
    EXPECT_TRUE(Says(tour->popup.Get(), "tutorial_step_book_claim"));
    EXPECT_FLOAT_EQ(tour->circleBlend->fillColor.a, M::FirstShapeFillColorAlpha);
    EXPECT_EQ(tour->circleBlend->cutout(), TutorialSpecialBookTrigger::Hole);
    // The real claim button lies under the overlay; only the copy claims.
    EXPECT_TRUE(engine::ScriptRunner::FindTappable("ClaimBookButton").empty());
    TapBeside();
    game->StepSeconds(0.6);
    EXPECT_TRUE(tour->darkerBlend);
    EXPECT_TRUE(popup->IsShown());

    TapNamed("realClaimButton");
    EXPECT_FALSE(Running(tour));
    EXPECT_FALSE(tutorial->InTutorialMode);
    EXPECT_TRUE(tutorial->IsTutorialCompleted("specialbooktrigger"));
    // The claim ends the tour at once, while the popup itself needs a moment to close.
    game->StepSeconds(0.6);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(GameManager::LootBoxManager->GetCount(LootBoxType::NORMAL_BOX) +
                  GameManager::LootBoxManager->GetCount(LootBoxType::SPECIAL_BOX),
              before);
    EXPECT_GE(before, 1);
    wheeltest::LeaveWheel();
}

}  // namespace
}  // namespace game
