/*
 * Drives the hangar, the shop's tab of flying objects, through its rows: buying, building,
 * finishing early, deploying, storing and selling, plus the tab's counter and attention mark. A
 * row moves from ReadyToBuy through Building and ReadyToDeploy to Owned, and goes back to
 * ReadyToDeploy when stored or to ReadyToBuy when sold. Deploying takes a path at once, then waits
 * for the bundle before the object flies and the shop closes, so tests run frames until the object
 * is there. The last test builds the tab button by itself, without a map.
 */
#include "tests/game/flying/FlyingHarness.h"

#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/flying/HangarTab.h"
#include "game/map/MapCamera.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/ShopInfoWindow.h"

namespace game {
namespace {

using namespace flyingtest;

// An empty reference counts as inactive instead of being dereferenced.
bool Active(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}

// Adds two steps that most hangar tests would repeat. OpenHangar gives null when the object has no
// row, so callers check it before use.
class HangarTest : public FlyingTest {
protected:
    FlyingObjectShopSlot* OpenHangar(const std::string& id) {
        OpenShop(*game, Category::FLYING_OBJECTS);
        return HangarRow(id);
    }
    // Deploys from the row and waits for the bundle, the flight and the shop's close.
    void DeployAndWait(FlyingObjectShopSlot* row) {
        // The id is copied before the deploy, as the wait below spans many frames and ends with
        // the shop closing.
        const std::string id = row->Data().id;
        row->Deploy();
        // A fatal check in a helper leaves just the helper; the calling test carries on and fails
        // at its own checks.
        ASSERT_TRUE(
            game->RunUntil([&] { return Controller()->GetMapFlyingObject(id) != nullptr; }, 600));
        game->StepFrames(2);
    }
};

// Takes one kite through its whole life in the hangar. The coins show each step: 1000 less the
// price of 300 is 700, the first reward of 40 makes 740, and the sale adds 75.
TEST_F(HangarTest, BuyBuildDeployCollectStoreAndSellThroughTheHangar) {
    // Shortened before the purchase, so that the four seconds stepped later outlast the build.
    ContentObject("kite_red").buildingTime = 3;
    Player()->SetResource(R::MAIN_CURRENCY, 1000);
    FlyingObjectShopSlot* row = OpenHangar("kite_red");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->CurrentState(), State::ReadyToBuy);
    EXPECT_EQ(row->_readyToBuy.title->text(), "Kite Red");
    EXPECT_EQ(row->_readyToBuy.rewardsTitle->text(), "Rewards every 1h");
    EXPECT_EQ(row->_readyToBuy.currencyValue->text(), "40");
    EXPECT_EQ(row->_mainCurrencyCostValueText->text(), "300");
    EXPECT_TRUE(Shown(row->_mainCurrencyButton.Get()));
    EXPECT_FALSE(row->_specialCurrencyButton->gameObject()->activeSelf());
    ASSERT_TRUE(row->_readyToBuy.objectImage->sprite());
    EXPECT_EQ(row->_readyToBuy.objectImage->sprite()->name, "kite_red");
    EXPECT_EQ(row->_mainCurrencyButton->gameObject()->name(), "BuyButton_kite_red");

    TapUi(*game, row->_mainCurrencyButton.Get());
    game->StepFrames(2);
    EXPECT_EQ(Have(R::MAIN_CURRENCY), 700);
    EXPECT_EQ(row->CurrentState(), State::Building);
    EXPECT_TRUE(Flying()->IsFlyingObjectBought("kite_red"));
    // The purchase is already in the save file, without an explicit SaveData from the test.
    EXPECT_NE(SavedRecord(data.path(), "kite_red"), nullptr);

    // The build ends while the hangar is open: the row turns without a tap.
    game->StepSeconds(4.0);
    EXPECT_EQ(row->CurrentState(), State::ReadyToDeploy);
    EXPECT_TRUE(Shown(row->_readyToDeployButton.Get()));
    EXPECT_EQ(Flying()->GetLastBuiltObjectId(), "kite_red");
    EXPECT_TRUE(InternalShopWindow::FlyingObjectAttention());

    DeployAndWait(row);
    EXPECT_EQ(Record("kite_red")->path, 0);
    EXPECT_TRUE(HasTooltip(Kind::Reward, "kite_red"));
    EXPECT_FALSE(ShopWindow()->gameObject()->activeSelf());
    // The deploy loads the bundle by itself and lets it go again once the object is on the map.
    EXPECT_FALSE(GameManager::AssetBundleManager->IsFlyingObjectsAssetBundleLoaded());
    // Closing the hangar ends the last-built mark.
    EXPECT_TRUE(Flying()->GetLastBuiltObjectId().empty());
    // The camera went to it.
    const engine::Vec3 at = Controller()->GetMapFlyingObject("kite_red")->CurrentPosition();
    const engine::Vec3 cam = Map()->MapCamera()->MainCamera()->transform()->position();
    // The x and y distances are added up and given a margin, since the kite flies on while the
    // camera gets there.
    EXPECT_LT(std::abs(cam.x - at.x) + std::abs(cam.y - at.y), 400.0f);
    EXPECT_EQ(SavedRecord(data.path(), "kite_red")->path, 0);

    // Collect, then wait.
    GameManager::TooltipController->GetFlyingObjectTooltip(Kind::Reward, "kite_red")->OnClick();
    game->StepFrames(2);
    EXPECT_EQ(Have(R::MAIN_CURRENCY), 740);
    EXPECT_TRUE(HasTooltip(Kind::WaitForReward, "kite_red"));

    // Store: off the map, next reward cleared, the path free.
    row = OpenHangar("kite_red");
    ASSERT_NE(row, nullptr);
    // Owned means on the map. An object that is built but stored shows ReadyToDeploy, as after the
    // Store below.
    EXPECT_EQ(row->CurrentState(), State::Owned);
    EXPECT_TRUE(Shown(row->_storeButton.Get()));
    EXPECT_TRUE(Shown(row->_sellButton.Get()));
    EXPECT_TRUE(Active(row->_topTimer));
    row->Store();
    game->StepFrames(2);
    EXPECT_EQ(row->CurrentState(), State::ReadyToDeploy);
    EXPECT_EQ(Record("kite_red")->path, -1);
    EXPECT_TRUE(Record("kite_red")->nextRewardTime.empty());
    // Storing also removes the reward timer, so it cannot end for an object that is no longer
    // flying.
    EXPECT_LT(GameManager::TimeManager->Exist("kite_red_reward"), 0);
    EXPECT_EQ(Controller()->GetMapFlyingObject("kite_red"), nullptr);
    EXPECT_EQ(Flying()->GetAvailablePath(), 0);

    // Deploy again and sell from the window: the sell rewards, no record, the row for sale.
    DeployAndWait(row);
    row = OpenHangar("kite_red");
    row->Sell();
    game->StepFrames(2);
    auto* sell = dynamic_cast<SellFlyingObjectWindow*>(
        GameManager::UIController->shopWindowsCreator->SellFlyingObjectWindow());
    ASSERT_NE(sell, nullptr);
    ASSERT_TRUE(sell->gameObject()->activeSelf());
    EXPECT_EQ(sell->FlyingObjectId(), "kite_red");
    EXPECT_TRUE(sell->sellRewardSlots[0]->gameObject()->activeSelf());
    // The kite has a single sell reward, so the first slot shows it and the second stays hidden.
    EXPECT_EQ(sell->sellRewardSlots[0]->resourceValueText->text(), "x75");
    EXPECT_FALSE(sell->sellRewardSlots[1]->gameObject()->activeSelf());
    // Read just before the sale, so the check below measures the 75 alone.
    const int32_t before = Have(R::MAIN_CURRENCY);
    sell->OnYes();
    game->StepFrames(2);
    EXPECT_EQ(Have(R::MAIN_CURRENCY), before + 75);
    EXPECT_EQ(Record("kite_red"), nullptr);
    EXPECT_EQ(SavedRecord(data.path(), "kite_red"), nullptr);
    EXPECT_EQ(Controller()->GetMapFlyingObject("kite_red"), nullptr);
    EXPECT_FALSE(sell->gameObject()->activeSelf());
    // The hangar under it shows the object for sale again.
    game->StepSeconds(1.0);
    // Looked up afresh, because the hangar may have redrawn its rows after the sale.
    ASSERT_NE(HangarRow("kite_red"), nullptr);
    EXPECT_EQ(HangarRow("kite_red")->CurrentState(), State::ReadyToBuy);
    for (const char* service : {"engine_analytics", "app_analytics"}) {
        // One purchase, one report: storing and deploying again must not count as buying.
        EXPECT_EQ(Count(Reports(data.path(), service), "flying_object_bought:kite_red"), 1);
    }
    EXPECT_EQ(Count(Reports(data.path(), "engine_analytics"), "flying_object_sold:kite_red"), 1);
}

TEST_F(HangarTest, ADailyObjectOnTheMapStoresButNeverSells) {
    ASSERT_TRUE(LoadBundle(*game));
    PutOnMap("kite_daily");
    FlyingObjectShopSlot* row = OpenHangar("kite_daily");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->CurrentState(), State::Owned);
    EXPECT_TRUE(Shown(row->_storeButton.Get()));
    EXPECT_FALSE(row->_sellButton->gameObject()->activeSelf());
}

TEST_F(HangarTest, FullPathsOpenTheInfoWindowAndReserveNothing) {
    ASSERT_TRUE(LoadBundle(*game));
    PutOnMap("kite_red");
    PutOnMap("balloon_gold");
    // No finishing call is needed, as a daily object is built the moment it is bought.
    Flying()->BuyFlyingObject("kite_daily");
    FlyingObjectShopSlot* row = OpenHangar("kite_daily");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->CurrentState(), State::ReadyToDeploy);
    row->Deploy();
    game->StepFrames(2);
    // With both paths taken the row gets -1. It opens the info window instead of loading anything,
    // and the record keeps its stored path of -1.
    EXPECT_EQ(row->AvailablePath(), -1);
    EXPECT_TRUE(GameManager::UIController->shopWindowsCreator->ShopInfoWindow()
                    ->gameObject()
                    ->activeSelf());
    EXPECT_EQ(Record("kite_daily")->path, -1);
    EXPECT_EQ(Controller()->OnMapCount(), 2u);
}

TEST_F(HangarTest, TwoDeploysInARowTakeTwoPaths) {
    Flying()->BuyFlyingObject("kite_red");
    Flying()->FinishBuildingFlyingObject("kite_red");
    Flying()->BuyFlyingObject("kite_daily");
    OpenShop(*game, Category::FLYING_OBJECTS);
    FlyingObjectShopSlot* kite = HangarRow("kite_red");
    FlyingObjectShopSlot* daily = HangarRow("kite_daily");
    ASSERT_NE(kite, nullptr);
    ASSERT_NE(daily, nullptr);
    // The second tap comes before the bundle of the first has arrived.
    kite->Deploy();
    daily->Deploy();
    // Each tap takes its path right away. If the choice waited for the bundle, both rows would
    // find path 0 free and end up sharing it.
    EXPECT_EQ(kite->AvailablePath(), 0);
    EXPECT_EQ(daily->AvailablePath(), 1);
    // Both objects must arrive from the overlapping deploys before the bundle is released and the
    // shop closes.
    ASSERT_TRUE(game->RunUntil([] { return Controller()->OnMapCount() == 2; }, 600));
    EXPECT_EQ(Record("kite_red")->path, 0);
    EXPECT_EQ(Record("kite_daily")->path, 1);
    EXPECT_EQ(Flying()->GetAvailablePath(), -1);
    EXPECT_FALSE(GameManager::AssetBundleManager->IsFlyingObjectsAssetBundleLoaded());
    EXPECT_FALSE(ShopWindow()->gameObject()->activeSelf());
}

TEST_F(HangarTest, AFailedBundleFreesThePathItsDeployHeld) {
    Flying()->BuyFlyingObject("kite_red");
    Flying()->FinishBuildingFlyingObject("kite_red");
    FlyingObjectShopSlot* row = OpenHangar("kite_red");
    ASSERT_NE(row, nullptr);
    row->Deploy();
    // The pending deploy holds path 0, though no object flies there yet and the record still says
    // stored.
    EXPECT_EQ(Flying()->GetAvailablePath(), 1);
    // Sends the failure event by hand in place of a real loading error. The path has to come back,
    // or each failed try would use one up until none were left.
    GameManager::EventManager->Dispatch(EventManager::FLYING_OBJECTS_NOT_LOADED);
    EXPECT_EQ(Flying()->GetAvailablePath(), 0);
    EXPECT_EQ(row->CurrentState(), State::ReadyToDeploy);
    EXPECT_EQ(Record("kite_red")->path, -1);
    // The shop stays open and the row stays deployable, so the player can try again.
    EXPECT_TRUE(ShopWindow()->gameObject()->activeSelf());
}

TEST_F(HangarTest, FinishingABuildPaysItsRestTimeOrAsksTheShopForTheMissingGems) {
    // With 0.02 gems a second, the full 600-second build costs 12.
    ContentFlying().timeToSpecialCurrency = 0.02f;
    Player()->SetResource(R::MAIN_CURRENCY, 1000);
    FlyingObjectShopSlot* row = OpenHangar("kite_red");
    ASSERT_NE(row, nullptr);
    row->Buy();
    ASSERT_EQ(row->CurrentState(), State::Building);
    EXPECT_EQ(row->_finishBuildingCostValueText->text(), "12");
    EXPECT_EQ(row->_finishBuildingTitleText->text(), "Finish");
    {
        // The log lives for this block alone, so the successful finish further down is not mixed
        // into its count.
        ShopLog log;
        Player()->SetResource(R::SPECIAL_CURRENCY, 5);
        row->FinishBuilding();
        // The shop is asked for the difference: a cost of 12 less the 5 held is 7. Nothing is
        // taken and the build goes on.
        EXPECT_EQ(log.Count(MainShopCall(1, 7)), 1);
    }
    EXPECT_EQ(row->CurrentState(), State::Building);
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), 5);

    Player()->SetResource(R::SPECIAL_CURRENCY, 20);
    row->FinishBuilding();
    // 20 less the cost of 12. The finish also drops the build timer and clears the end time in the
    // save.
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), 8);
    EXPECT_EQ(row->CurrentState(), State::ReadyToDeploy);
    EXPECT_LT(GameManager::TimeManager->Exist("kite_red"), 0);
    EXPECT_TRUE(Flying()->ReadyToDeploy("kite_red"));
    EXPECT_TRUE(SavedRecord(data.path(), "kite_red")->endBuildingTime.empty());
}

TEST_F(HangarTest, ShortMoneyOpensTheShopAndTheTutorialPurchaseTakesWhatThereIs) {
    FlyingObject& kite = ContentObject("kite_red");
    // Changed before the hangar opens, so the row is created with this price.
    kite.price = 500;
    Player()->SetResource(R::MAIN_CURRENCY, 300);
    FlyingObjectShopSlot* row = OpenHangar("kite_red");
    ASSERT_NE(row, nullptr);
    {
        ShopLog log;
        row->Buy();
        // 500 less the 300 held leaves 200 to ask for, and the coins stay untouched.
        EXPECT_EQ(log.Count(MainShopCall(0, 200)), 1);
    }
    // Back from the main shop to the hangar.
    if (GameManager::WindowManager->CurrentWindow() != nullptr &&
        dynamic_cast<ExternalShopWindow*>(GameManager::WindowManager->CurrentWindow())) {
        GameManager::WindowManager->RemoveWindow();
        game->StepFrames(2);
    }
    EXPECT_FALSE(Flying()->IsFlyingObjectBought("kite_red"));
    // Unlike Buy, this accepts too little money: it takes the 300 there are, leaves 0 and starts
    // the build.
    row->BuyInTutorial();
    EXPECT_EQ(Have(R::MAIN_CURRENCY), 0);
    EXPECT_TRUE(Flying()->IsFlyingObjectBought("kite_red"));
    EXPECT_EQ(row->CurrentState(), State::Building);
    // Nothing at all without a price.
    FlyingObjectShopSlot* balloon = OpenHangar("balloon_gold");
    ASSERT_NE(balloon, nullptr);
    ContentObject("balloon_gold").price = 0;
    // Create hands the row its record again, so that it takes in the price changed after the
    // hangar opened.
    balloon->Create(ContentObject("balloon_gold"), nullptr);
    balloon->Buy();
    balloon->BuyInTutorial();
    // The player has 0 coins here, so a price of 0 would pass a plain check for enough money. The
    // refusal must come from the missing price itself.
    EXPECT_FALSE(Flying()->IsFlyingObjectBought("balloon_gold"));
}

TEST_F(HangarTest, TheTabCountsObjectsOnTheMapAndMarksRoomForAStoredOne) {
    ASSERT_TRUE(LoadBundle(*game));
    // Room for five objects, so the tab can be checked below, at and just under the limit.
    SetPathCount(5);
    for (const char* id : {"kite_red", "balloon_gold", "zeppelin"}) {
        PutOnMap(id);
    }
    // Each PutOnMap finishes a build and may leave a last-built id, which lights the mark by
    // itself. Cleared, so the checks below depend on the counts.
    Flying()->SetLastBuiltObjectId("");
    OpenShop(*game, Category::FLYING_OBJECTS);
    EXPECT_EQ(ShopWindow()->flyingObjectsCounterText->text(), "3 / 5");
    // Two paths are free, but no bought object is waiting in store, so there is nothing to point
    // at.
    EXPECT_FALSE(InternalShopWindow::FlyingObjectAttention());

    PutOnMap("kite_daily");
    PutOnMap("kite_gem");
    Flying()->SetLastBuiltObjectId("");
    // Five of five on the map: no room, no mark.
    EXPECT_FALSE(InternalShopWindow::FlyingObjectAttention());
    FlyingObjectShopSlot* zeppelin = HangarRow("zeppelin");
    ASSERT_NE(zeppelin, nullptr);
    zeppelin->Store();
    EXPECT_EQ(ShopWindow()->flyingObjectsCounterText->text(), "4 / 5");
    // Now both conditions hold: one path is free and the zeppelin is stored.
    EXPECT_TRUE(InternalShopWindow::FlyingObjectAttention());
    // The last built one marks the tab whatever the counts.
    Flying()->SetLastBuiltObjectId("kite_red");
    zeppelin->Deploy();
    ASSERT_TRUE(game->RunUntil([] { return Controller()->OnMapCount() == 5; }, 600));
    // Set again, because the shop closing after the deploy cleared it. With five of five flying,
    // the mark can come from this id alone.
    Flying()->SetLastBuiltObjectId("kite_red");
    EXPECT_TRUE(InternalShopWindow::FlyingObjectAttention());
}

// Builds the button from bare game objects, one child for each part it switches on and off, and
// needs neither map nor shop.
TEST(HangarTabButton, TurnsOnWithItsEventAndShowsTheParticleOnlyWhileOff) {
    testsupport::TestGame game(testsupport::TestGame::Options{});
    engine::GameObject* root = engine::GameObject::Create("HangarTab");
    auto* tab = root->AddComponent<HangarTab>();
    for (auto* ref :
         {&tab->activeTabObject, &tab->inactiveTabObject, &tab->particleObject, &tab->maskObject}) {
        *ref = engine::Ref<engine::GameObject>(engine::GameObject::Create("Part", root));
    }
    int clicks = 0;
    engine::Subscription heard = tab->OnClickEvent.Subscribe([&] { ++clicks; });
    // The particle is asked for and the tab is off, so it shows. After the click the request still
    // stands, but being on hides it.
    tab->SetIsParticleVisible(true);
    tab->SetStateEnabled(false);
    EXPECT_TRUE(tab->particleObject->activeSelf());
    EXPECT_TRUE(tab->inactiveTabObject->activeSelf());
    tab->OnClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(tab->activeTabObject->activeSelf());
    EXPECT_FALSE(tab->particleObject->activeSelf());
    EXPECT_FALSE(tab->maskObject->activeSelf());
    // Turning off keeps the look until the next redraw.
    tab->OnClick();
    // The event is raised when the tab turns on, not when it turns off, so the count stays at 1
    // after the second click.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(tab->StateEnabled());
    EXPECT_TRUE(tab->activeTabObject->activeSelf());
}

}  // namespace
}  // namespace game
