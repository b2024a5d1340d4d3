/*
 * Checks the statue rows of the town shop: their looks, the purchase and its effects on energy,
 * prestige, map and save. Coins, ownership and the energy limit change within a few frames of the
 * tap, while the statue on the map is checked after the camera flight. One test restarts the game
 * during that flight to show that the purchase does not depend on its end. Viewing a buyable
 * statue also leaves a preference key that ends the sparkle on the map. The short purchases change
 * a statue's currency and price in the loaded content and read the resulting main shop call from a
 * log.
 */
#include "game/shop/EnergyManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/shop/ShopManager.h"
#include "tests/game/shop/ui/InternalShopHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace shoptest;

// An unset reference counts as inactive, so a missing state object fails a positive check instead
// of crashing the test.
bool Active(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}

class StatueShopTest : public ::testing::Test {
protected:
    void SetUp() override { game = BootToMap(data.path(), kProgress); }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    EnergyManager* Energy() { return GameManager::EnergyManager.Get(); }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(StatueShopTest, EachStatueShowsTheLookOfItsStarsSectorAndPurchase) {
    // The port's stars are met, the port is still locked.
    ContentSectorRecord("sector_3").requirements.at(0).value = 0;
    OpenShop(*game, Category::STATUES);
    NewStatueShopSlot* founder = StatueRow(0);
    NewStatueShopSlot* sailor = StatueRow(1);
    ASSERT_NE(founder, nullptr);
    ASSERT_NE(sailor, nullptr);
    EXPECT_EQ(founder->_readyToBuyTitleText->text(), "Founder's Statue");
    EXPECT_EQ(founder->_readyToBuyPrestigeRewardValueText->text(), "+10");
    EXPECT_EQ(founder->_readyToBuyEnergyRewardValueText->text(), "+5");
    EXPECT_EQ(founder->_statueCostValueText->text(), "500");
    ASSERT_TRUE(founder->_readyToBuyStatueImage->sprite());
    EXPECT_EQ(founder->_readyToBuyStatueImage->sprite()->name, "sector_46_bg_img");
    EXPECT_EQ(founder->_buyButton->gameObject()->name(), "BuyButton_statue_founder");
    EXPECT_TRUE(Active(founder->_readyToBuyState));
    EXPECT_FALSE(Active(founder->_lockedStarsState));
    EXPECT_FALSE(Active(founder->_ownedState));

    // The stars are there, the port is not: both locked looks, no buy button.
    EXPECT_EQ(sailor->_starsCounterText->text(), "0/0");
    EXPECT_TRUE(Active(sailor->_lockedStarsState));
    EXPECT_TRUE(Active(sailor->_lockedSectorState));
    EXPECT_FALSE(Active(sailor->_readyToBuyState));
    EXPECT_FALSE(Shown(sailor->_buyButton.Get()));
    // Both rows were shown, but the key is written for the buyable statue alone. A locked one
    // keeps its first view for later.
    EXPECT_TRUE(Prefs().HasKey("statue_founder"));
    EXPECT_FALSE(Prefs().HasKey("statue_sailor"));
}

TEST_F(StatueShopTest, TheFirstViewOfABuyableStatueEndsTheMapSparkle) {
    // The key must be missing at the start, or the sparkle would already be over and the change
    // below would prove nothing.
    ASSERT_FALSE(Prefs().HasKey("statue_founder"));
    EXPECT_TRUE(Map()->CheckIfStatueParticleCanBeVisible());
    OpenShop(*game, Category::STATUES);
    EXPECT_TRUE(Prefs().HasKey("statue_founder"));
    EXPECT_FALSE(Map()->CheckIfStatueParticleCanBeVisible());
    // Written to the preference file, not only held.
    EXPECT_NE(ReadAll(data.path() / "prefs.json").find("statue_founder"), std::string::npos);
}

TEST_F(StatueShopTest, BuyingRaisesTheEnergyLimitAndShowsTheStatueAfterTheFlight) {
    GameManager::ContentManager->maps.at("orvo")->additionalFeature.gameParameters.basicEnergyValue =
        30;
    // The limit is recomputed by hand because the base value was changed in the content after the
    // boot. 30 is the base, and the statue's 5 later make it 35.
    Energy()->ComputeMaxEnergyLimit(false);
    ASSERT_EQ(Energy()->MaxEnergyLimit(), 30);
    // Starting at 10 tells a refill from a mere bonus: adding 5 would give 15, while the test
    // expects the full 35 with the flag below set.
    Player()->SetResource(R::ENERGY, 10);
    GameManager::ShopManager->SaveData().pernamentEnergy = true;
    int heard = 0;
    // The subscription is kept in a local so that it lasts through the purchase. It is declared
    // after the counter it captures by reference, so it ends first. Other ids add 0.
    engine::Subscription bought = Statues()->OnBuyMapDecoration.Subscribe(
        [&](const std::string& id) { heard += id == "statue_founder" ? 1 : 0; });
    EXPECT_FALSE(Statues()->CanPlaceStatueOnSector("sector_46"));

    OpenShop(*game, Category::STATUES);
    TapUi(*game, StatueRow(0)->_buyButton.Get());
    game->StepFrames(2);
    EXPECT_FALSE(Stacked(WindowType::None) && ShopWindow()->gameObject()->activeSelf());
    // 2500 coins less the price of 500, already paid two frames after the tap.
    EXPECT_EQ(Have(R::MAIN_CURRENCY), 2000);
    EXPECT_EQ(Energy()->MaxEnergyLimit(), 35);
    EXPECT_EQ(Have(R::ENERGY), 35);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(Statues()->CanPlaceStatueOnSector("sector_46"));
    game->StepSeconds(4.0);
    EXPECT_TRUE(Map()->GetSector("sector_46")->statueSpriteRenderer->gameObject()->activeSelf());
    EXPECT_EQ(Have(R::PRESTIGE), 10);
    for (const char* service : {"engine_analytics", "app_analytics"}) {
        EXPECT_EQ(Count(Reports(data.path(), service), "map_decoration_bought:statue_founder"), 1)
            << service;
    }
    // Owned from now on, and bought once only, also when its row is pressed again.
    OpenShop(*game, Category::STATUES);
    ASSERT_NE(StatueRow(0), nullptr);
    EXPECT_TRUE(Active(StatueRow(0)->_ownedState));
    EXPECT_FALSE(Active(StatueRow(0)->_readyToBuyState));
    // Calls the row directly, past its button, so the refusal has to come from the purchase
    // itself. Coins and the list of one statue stay as they were.
    StatueRow(0)->Buy();
    EXPECT_EQ(Have(R::MAIN_CURRENCY), 2000);
    EXPECT_EQ(Statues()->PurchasedMonuments().size(), 1u);
}

TEST_F(StatueShopTest, ARestartDuringTheFlightKeepsTheStatueAndItsPrestige) {
    OpenShop(*game, Category::STATUES);
    TapUi(*game, StatueRow(0)->_buyButton.Get());
    // Long enough for the purchase to be made, far too short for the flight, which the test above
    // gives 4 s.
    game->StepFrames(3);
    // Read before the game is destroyed, as the clock belongs to it. Booting at the same moment
    // keeps elapsed time out of the result.
    const int64_t now = game->wallClock().NowUnixMs();
    game.reset();
    game = RebootAt(data.path(), now);
    EXPECT_TRUE(Statues()->IsStatueBought("statue_founder"));
    EXPECT_TRUE(Statues()->CanPlaceStatueOnSector("sector_46"));
    EXPECT_EQ(Have(R::PRESTIGE), 10);
    EXPECT_EQ(Have(R::MAIN_CURRENCY), 2000);
    const SaveData saved = ReadSave(data.path());
    ASSERT_TRUE(saved.mapDecorationData.has_value());
    // Compares the whole list, so a statue stored twice would fail as well.
    EXPECT_EQ(saved.mapDecorationData->purchasedMonuments,
              (std::vector<std::string>{"statue_founder"}));
    EXPECT_TRUE(Map()->GetSector("sector_46")->statueSpriteRenderer->gameObject()->activeSelf());
}

TEST_F(StatueShopTest, TooFewCrystalsOpenTheCrystalTabWithTheShortfallAndNoSectorNoStatue) {
    MapDecoration& founder = ContentStatue("statue_founder");
    founder.Currency = R::SPECIAL_CURRENCY;
    // Against the 100 crystals held, 130 leaves 30 short, the amount expected in the shop call.
    founder.Price = 130;
    OpenShop(*game, Category::STATUES);
    ShopLog lines;
    StatueRow(0)->Buy();
    EXPECT_EQ(lines.Count(MainShopCall(1, 30)), 1);
    EXPECT_FALSE(Statues()->IsStatueBought("statue_founder"));
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), 100);
    // A sector without a bought statue has nothing to place.
    EXPECT_FALSE(Statues()->CanPlaceStatueOnSector("sector_9"));
}

// A new game, before the main shop's tutorial.
TEST(StatueShopNewGameTest, BeforeTheMainShopTutorialAShortPurchaseOpensTheCoinTab) {
    ResetStatics();
    testsupport::TempDir data;
    // The empty progress makes this a new game, so the tutorial checked next is still open.
    auto game = BootToMap(data.path(), {});
    ASSERT_FALSE(GameManager::NewTutorialManager->IsTutorialCompleted("mainshoptrigger"));
    MapDecoration& founder = ContentStatue("statue_founder");
    founder.Currency = R::SPECIAL_CURRENCY;
    founder.Price = 1000;
    OpenShop(*game, Category::STATUES);
    ASSERT_NE(StatueRow(0), nullptr);
    ShopLog lines;
    StatueRow(0)->Buy();
    // The same kind of short purchase gave tab 1 and the missing amount above. Before the tutorial
    // the call carries tab 0, and -1 stands where the shortfall was.
    EXPECT_EQ(lines.Count(MainShopCall(0, -1)), 1);
    EXPECT_FALSE(Statues()->IsStatueBought("statue_founder"));
    // There is no fixture here, so the test clears up itself, in the same order as the fixture's
    // TearDown.
    game.reset();
    ResetStatics();
}

}  // namespace
}  // namespace game
