#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ui/ShopInfoPopup.h"
#include "tests/game/shop/ui/PromotionHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace promotiontest;

class PromotionWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        game.reset();
        startup_test::ResetStatics();
    }
    // Six stars: the map opens the window the first time it starts in a run.
    void BootAtStarsForTheWindow() { game = BootWithPromotions(dir, "promotion_stars.json"); }
    // Three stars: the map opens nothing; a test shows the window itself.
    void BootBelowTheStars() { game = BootWithPromotions(dir, "map_progress.json"); }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(PromotionWindowTest, TheMapOpensItWithTheThreeEndingFirstInTheThreeCardFanAndItsOwnSound) {
    BootAtStarsForTheWindow();
    ASSERT_TRUE(WindowOnTop());
    PromotionWindow* w = Window();
    EXPECT_EQ(Sounds(WindowManager::PROMOTION_SOUND), 1);
    EXPECT_EQ(PromotionIds(), (IdList{"p_tools", "p_energy", "p_book", "p_late"}));
    EXPECT_EQ(ShownIds(), (IdList{"p_tools", "p_energy", "p_book"}));
    EXPECT_TRUE(w->NextPromotions().empty());

    const SetingsSlot* preset = w->LastPreset();
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->GetCount(), 3);
    EXPECT_FLOAT_EQ(w->horizontalLayoutGrupy->spacing, preset->Specing());
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* rt = dynamic_cast<engine::RectTransform*>(w->_slots[i]->transform());
        ASSERT_NE(rt, nullptr);
        EXPECT_FLOAT_EQ(rt->localRotation(), preset->Angle()[i]);
        EXPECT_FLOAT_EQ(rt->localScale().x, preset->Scales()[i].x);
        EXPECT_FLOAT_EQ(rt->pivot().y, preset->Pivots()[i].y);
    }
    // The cards sell at the promotion's price: the tools for 150 coins, not 200.
    StandardShopSlot* tools = Card(w->_slots[0].Get());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->_currencyPriceText->text(), "150");
    EXPECT_EQ(tools->_oldPriceText->text(), "200");
    EXPECT_EQ(tools->_discountValueText->text(), "-25%");
}

TEST_F(PromotionWindowTest, AStartingPromotionJoinsInItsPlaceAndTheLastEndingClosesTheWindow) {
    BootAtStarsForTheWindow();
    ASSERT_TRUE(WindowOnTop());

    // Ten minutes on, "p_new" starts: it ends before the book, after the energy.
    AwayFor(*game, 600);
    ASSERT_TRUE(WindowOnTop());
    EXPECT_EQ(PromotionIds(), (IdList{"p_tools", "p_energy", "p_new", "p_book", "p_late"}));
    EXPECT_EQ(ShownIds(), (IdList{"p_tools", "p_energy", "p_new"}));

    // Twenty minutes on, the tools, the energy and "p_new" are over: two cards.
    AwayFor(*game, 1000);
    ASSERT_TRUE(WindowOnTop());
    EXPECT_EQ(ShownIds(), (IdList{"p_book", "p_late"}));
    EXPECT_EQ(Window()->LastPreset()->GetCount(), 2);

    // The last one ends while the window is open: it closes itself.
    AwayFor(*game, 3600);
    EXPECT_TRUE(PromotionIds().empty());
    EXPECT_FALSE(Window()->gameObject()->activeSelf());
    EXPECT_FALSE(GameManager::WindowManager->IsLastWindow(Window()));
    EXPECT_TRUE(GameManager::ShopManager->ActivePromotionItems().empty());
}

TEST_F(PromotionWindowTest, APromotionStartingWhileTheWindowIsHiddenIsNotAdded) {
    BootBelowTheStars();
    ASSERT_TRUE(GameManager::UIController->ShowPromotionWindow(Running({"p_tools", "p_book"}), {}));
    ASSERT_TRUE(WindowOnTop());
    Window()->Close();
    game->StepFrames(2);
    AwayFor(*game, 600);
    EXPECT_EQ(PromotionIds(), (IdList{"p_tools", "p_book"}));
}

// A player without an energy limit is not offered energy; with no item left the
// window stays closed (it has no layout for an empty fan).
TEST_F(PromotionWindowTest, EnergyPromotionsAreLeftOutWithoutAnEnergyLimit) {
    enum class Energy { Limited, Permanent, Endless };
    struct Case {
        Energy energy;
        IdList given;
        IdList shown;
    };
    const Case cases[] = {
        {Energy::Limited, {"p_tools", "p_energy"}, {"p_tools", "p_energy"}},
        {Energy::Permanent, {"p_tools", "p_energy"}, {"p_tools"}},
        {Energy::Endless, {"p_energy", "p_book"}, {"p_book"}},
        {Energy::Permanent, {"p_energy"}, {}},
    };
    BootBelowTheStars();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.energy));
        SCOPED_TRACE(c.given.size());
        GameManager::ShopManager->SaveData().pernamentEnergy = c.energy == Energy::Permanent;
        if (c.energy == Energy::Endless) {
            GameManager::EnergyManager->ApplyInfinityEnergy(3600);
        } else {
            GameManager::EnergyManager->RemoveInfinityEnergy();
        }
        const bool pushed =
            GameManager::UIController->ShowPromotionWindow(Running(c.given), {});
        game->StepFrames(2);
        EXPECT_EQ(pushed, !c.shown.empty());
        EXPECT_EQ(WindowOnTop(), !c.shown.empty());
        if (!c.shown.empty()) {
            EXPECT_EQ(ShownIds(), c.shown);
            EXPECT_EQ(PromotionIds(), c.shown);
            EXPECT_EQ(Window()->LastPreset()->GetCount(), static_cast<int32_t>(c.shown.size()));
            Window()->Close();
            game->StepFrames(2);
        }
    }
}

TEST_F(PromotionWindowTest, OnATabletShapedScreenTheFanSitsLower) {
    BootBelowTheStars();
    game->SetScreenSize(1280, 960);
    game->StepFrames(2);
    ASSERT_TRUE(GameManager::UIController->ShowPromotionWindow(Running({"p_tools"}), {}));
    EXPECT_EQ(Window()->LayoutRect()->anchoredPosition().y, PromotionWindow::TABLET_POSITION.y);
    EXPECT_EQ(Window()->LayoutRect()->anchoredPosition().x, PromotionWindow::TABLET_POSITION.x);
}

// The cards reach the window's popups: the info button opens the info popup, a
// book bought for crystals shows the special book; hiding the window closes both.
TEST_F(PromotionWindowTest, TheCardsOpenTheInfoAndBookPopupsAndHidingClosesThem) {
    BootBelowTheStars();
    ASSERT_TRUE(GameManager::UIController->ShowPromotionWindow(Running({"p_book"}), {}));
    game->StepFrames(2);
    PromotionWindow* w = Window();
    StandardShopSlot* book = Card(w->_slots[0].Get());
    ASSERT_NE(book, nullptr);

    book->OpenInfoPopup();
    EXPECT_TRUE(w->_shopInfoPopup->IsOpen());

    GameManager::PlayerManager->SetResource(R::SPECIAL_CURRENCY, 100);
    const int32_t crystals = Amount(R::SPECIAL_CURRENCY);
    TapUi(*game, book->_currencyButton.Get());
    game->StepFrames(2);
    EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), crystals - 25);
    ASSERT_TRUE(w->_claimBookPopup->IsShown());
    EXPECT_TRUE(w->_claimBookPopup->ShowsSpecialBook());

    w->Close();
    game->StepFrames(2);
    EXPECT_FALSE(w->_shopInfoPopup->IsOpen());
    EXPECT_FALSE(w->_claimBookPopup->IsShown());
    EXPECT_EQ(Sounds("button_close"), 1);
}

}  // namespace
}  // namespace game
