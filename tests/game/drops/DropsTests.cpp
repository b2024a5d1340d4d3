/*
 * Checks the groups of icons that DropController and SimpleDropController send flying: how many
 * icons a count makes, where they go, and when a group raises OnDropCompleted. DropsWorld supplies
 * the events, windows, player and top bar, and SetUp puts both controllers on top of it. Each
 * controller takes its icons from its own pool, and the tests step game time until the icons are
 * idle again. BoughtDropTest adds an open window, to show how a flagged purchase blocks the back
 * key from launch to landing.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/drops/Drop.h"
#include "game/drops/DropController.h"
#include "game/drops/SimpleDropController.h"
#include "game/save/PlayerManager.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/support/DropsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace game {
namespace {

using R = Config::Resources;

// Adds nothing to BaseWindow; it only gives the back key a window to pop.
class PlainWindow final : public BaseWindow {};

struct Completion {
    std::string sector;
    std::string location;
    R resource;
};

class DropsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* go = engine::RectTransform::Create("Drops")->gameObject();
        map = go->AddComponent<DropController>();
        auto* simpleGo = engine::RectTransform::Create("SimpleDrops")->gameObject();
        simple = simpleGo->AddComponent<SimpleDropController>();
        listener = world.events->OnDropCompleted.Subscribe(
            [this](const std::string& s, const std::string& l, R r) {
                completions.push_back({s, l, r});
                flyingAtCompletion.push_back(map->FlyingCount() + simple->FlyingCount());
            });
    }
    // The flag is static, so a test that ends while it is set would block the back key in the next
    // one.
    void TearDown() override { GameManager::DisableBackButton = false; }
    // Long enough for a group without a start delay to land; a delayed group spends two seconds of
    // it waiting.
    void Land() { world.game().StepSeconds(2.5); }

    testsupport::DropsWorld world;
    DropController* map = nullptr;
    SimpleDropController* simple = nullptr;
    engine::Subscription listener;
    std::vector<Completion> completions;
    std::vector<size_t> flyingAtCompletion;
};

TEST_F(DropsTest, PoolsStartIdleAndTheMapGroupMakesOneIconPerThreeUnits) {
    EXPECT_EQ(map->Drops().size(), 64u);
    EXPECT_EQ(simple->Drops().size(), 32u);
    EXPECT_EQ(map->FlyingCount(), 0u);
    // count, own factor (0: the pool's 3), icons; halves go to the even neighbour.
    const std::vector<std::tuple<int, float, size_t>> table = {
        {7, 0.0f, 2}, {1, 0.0f, 1}, {15, 0.0f, 5}, {0, 0.0f, 1},
        {5, 2.0f, 2}, {7, 2.0f, 4}, {-4, 0.0f, 1},
    };
    // Icons are count / factor, rounded, with at least one: 7 / 3 gives 2, 5 / 2 = 2.5 gives 2,
    // and 7 / 2 = 3.5 gives 4. Each group must land before the next row, or the flying count would
    // add up.
    for (const auto& [count, factor, icons] : table) {
        map->MakeAnimation(R::MAIN_CURRENCY, count, {300.0f, 300.0f, 0.0f}, false, std::nullopt,
                           true, factor > 0.0f, factor);
        EXPECT_EQ(map->FlyingCount(), icons) << "count " << count << " factor " << factor;
        Land();
        EXPECT_EQ(map->FlyingCount(), 0u);
    }
    // Every row raised exactly one completion, including those with a count of zero or below.
    EXPECT_EQ(completions.size(), table.size());
}

TEST_F(DropsTest, SpentEnergyGroupCountsAndStillEndsForAFreeLaunch) {
    map->MakeLostEnergyAnimation({900.0f, 200.0f, 0.0f}, 10 * 5);
    // 50 units at three per icon are 16.67, rounded to 17.
    EXPECT_EQ(map->FlyingCount(), 17u);
    Land();
    map->MakeLostEnergyAnimation({900.0f, 200.0f, 0.0f}, 0);
    // One icon flies even when nothing was spent, as the completion is raised by a landing icon.
    EXPECT_EQ(map->FlyingCount(), 1u);
    Land();
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[1].resource, R::ENERGY);
}

TEST_F(DropsTest, TheLatestStartingIconRaisesTheCompletionOnceWithThePoolIds) {
    // The ids have to be set before the launch, because the next group takes them along.
    map->SetSectorLocationId("sector_46", "lucys_trunk");
    map->MakeAnimation(R::ENERGY, 30, {200.0f, 500.0f, 0.0f}, false, std::nullopt, true);
    ASSERT_EQ(map->FlyingCount(), 10u);
    std::vector<const Drop*> flagged;
    // Starts below zero, so that an icon without any delay can also become the latest.
    float latest = -1.0f;
    const Drop* expected = nullptr;
    for (const auto& d : map->Drops()) {
        if (d->IsAvailable()) {
            continue;
        }
        if (d->DispatchEvent()) {
            flagged.push_back(d.Get());
        }
        if (d->DelayTime() > latest) {
            latest = d->DelayTime();
            expected = d.Get();
        }
    }
    // A single flagged icon keeps the group to one event, however many icons land.
    ASSERT_EQ(flagged.size(), 1u);
    EXPECT_EQ(flagged[0], expected);
    world.game().StepSeconds(0.3);
    EXPECT_TRUE(completions.empty());  // nothing lands before its flights
    Land();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].sector, "sector_46");
    EXPECT_EQ(completions[0].location, "lucys_trunk");
    EXPECT_EQ(completions[0].resource, R::ENERGY);

    // The ids went with that group only.
    map->MakeAnimation(R::MAIN_CURRENCY, 3, {200.0f, 500.0f, 0.0f}, false, std::nullopt, true);
    Land();
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[1].sector, "");
    EXPECT_EQ(completions[1].location, "");
}

TEST_F(DropsTest, GainFlightsReachTheTopBarCounterAndIconsGoBackToRest) {
    engine::GameObject* counter = world.ui()->GetTopElement(R::MAIN_CURRENCY);
    ASSERT_NE(counter, nullptr);
    // The flight ends at a fixed offset from the counter's position, not on the position itself.
    const engine::Vec3 target = counter->transform()->position() + engine::Vec3{50.0f, 20.0f, 0.0f};
    map->MakeAnimation(R::MAIN_CURRENCY, 3, {400.0f, 400.0f, 0.0f}, false, std::nullopt, true);
    Drop* drop = nullptr;
    for (const auto& d : map->Drops()) {
        if (!d->IsAvailable()) {
            drop = d.Get();
        }
    }
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->FinishPoint(), target);
    const engine::Vec3 first = drop->FirstStepPos();
    // The first step stays within 300 of the start's x of 400, while y ends up 180 to 220 below
    // the start's value of 400.
    EXPECT_GE(first.x, 100.0f);
    EXPECT_LE(first.x, 700.0f);
    EXPECT_GE(first.y, 180.0f);
    EXPECT_LE(first.y, 220.0f);
    EXPECT_EQ(drop->gameObject()->layer(), Drop::DropLayer);
    world.game().StepSeconds(2.2);
    EXPECT_TRUE(drop->IsAvailable());
    // Icons are reused, so the scale has to be back at 1 before the next group takes this one.
    EXPECT_EQ(drop->transform()->localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
}

TEST_F(DropsTest, OtherMaterialsFlyToTheGivenEndOrPastTheTopLeftCorner) {
    // Three units make one icon, so each call adds one entry to the ends below. The first has an
    // end given, the second has none and must fall back to the off-screen point.
    map->MakeAnimation(R::WOOD, 3, {400.0f, 400.0f, 7.0f}, false, engine::Vec3{10, 20, 0}, true);
    map->MakeAnimation(R::BRICK, 3, {400.0f, 400.0f, 7.0f}, false, std::nullopt, true);
    std::vector<engine::Vec3> ends;
    for (const auto& d : map->Drops()) {
        if (!d->IsAvailable()) {
            ends.push_back(d->FinishPoint());
        }
    }
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], (engine::Vec3{10, 20, 0}));
    // The off-screen point keeps the z of the start position, here 7.
    EXPECT_EQ(ends[1], DropController::OffScreenTarget(7.0f));
}

TEST_F(DropsTest, ADelayedGroupWaitsTwoSeconds) {
    map->MakeAnimation(R::MAIN_CURRENCY, 6, {400.0f, 400.0f, 0.0f}, true);
    world.game().StepSeconds(1.9);
    EXPECT_EQ(map->FlyingCount(), 0u);
    world.game().StepSeconds(0.2);
    // 2.1 s have passed, and both icons of the group, 6 / 3, are in the air.
    EXPECT_EQ(map->FlyingCount(), 2u);
}

TEST_F(DropsTest, AGroupLargerThanThePoolGrowsItForGood) {
    // A factor of 1 makes one icon per unit, so 65 needs one more than the 64 in the pool.
    map->MakeAnimation(R::MAIN_CURRENCY, 65, {400.0f, 400.0f, 0.0f}, false, std::nullopt, true,
                       true, 1.0f);
    EXPECT_EQ(map->FlyingCount(), 65u);
    EXPECT_EQ(map->Drops().size(), 65u);
    Land();
    EXPECT_EQ(map->FlyingCount(), 0u);
    EXPECT_EQ(map->Drops().size(), 65u);
}

class BoughtDropTest : public DropsTest {
protected:
    void SetUp() override {
        DropsTest::SetUp();
        world.player->SetIsTutorialCompleted(true);
        GameManager::DisableBackButton = false;
        shown = engine::GameObject::Create("Shop")->AddComponent<PlainWindow>();
        world.windows->AddWindow(shown);
    }
    // Sends a real back press and runs one frame for it to be handled. A popped window is put
    // back, so the helper can be called repeatedly in one test.
    bool BackPops() {
        const size_t before = world.windows->Count();
        world.game().PressBack();
        world.game().Step();
        const bool popped = world.windows->Count() < before;
        if (popped) {
            world.windows->AddWindow(shown);
        }
        return popped;
    }
    PlainWindow* shown = nullptr;
};

TEST_F(BoughtDropTest, TheBackKeyIsBlockedUntilTheFlaggedIconLands) {
    simple->MakeBoughtResourceAnimation({100, 100, 0}, {800, 900, 0}, R::SPECIAL_CURRENCY, 5, true);
    EXPECT_EQ(simple->FlyingCount(), 5u);
    EXPECT_TRUE(GameManager::DisableBackButton);
    EXPECT_FALSE(BackPops());
    // A map drop ending meanwhile belongs to a launch and leaves the block on.
    world.events->DispatchOnDropCompleted("sector_46", "lucys_trunk", R::ENERGY);
    EXPECT_TRUE(GameManager::DisableBackButton);
    EXPECT_TRUE(simple->IsListeningForBoughtDrop());
    Land();
    EXPECT_FALSE(GameManager::DisableBackButton);
    EXPECT_FALSE(simple->IsListeningForBoughtDrop());
    EXPECT_TRUE(BackPops());
}

TEST_F(BoughtDropTest, AGroupWithoutTheFlagNeverBlocks) {
    map->MakeBoughtResourceAnimation({100, 100, 0}, R::MAIN_CURRENCY, 4, false);
    EXPECT_EQ(map->FlyingCount(), 4u);  // one icon per unit
    EXPECT_FALSE(GameManager::DisableBackButton);
    Land();
    // Without the flag no icon raises the event, so code waiting for a completion would hear
    // nothing from this group.
    EXPECT_TRUE(completions.empty());
}

// Unlike MakeAnimation, a bought group of zero makes no icon. With nothing to land, the completion
// has to be raised within the call itself, or the back key would stay blocked.
TEST_F(BoughtDropTest, NothingToFlyStillReleasesTheBlock) {
    map->MakeBoughtResourceAnimation({100, 100, 0}, R::MAIN_CURRENCY, 0, true);
    EXPECT_EQ(map->FlyingCount(), 0u);
    EXPECT_FALSE(GameManager::DisableBackButton);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].resource, R::MAIN_CURRENCY);
    EXPECT_TRUE(BackPops());
}

// The shop is not built: nobody owns permanent energy and the tools tab has no
// slots, so bought energy leaves the window open and materials fly off screen.
TEST_F(BoughtDropTest, WithoutTheShopEnergyKeepsTheWindowAndMaterialsFlyOffScreen) {
    // The rest of the test depends on this: with a shop in place, the energy and the materials
    // could take another path.
    ASSERT_FALSE(GameManager::ShopManager);
    map->MakeBoughtResourceAnimation({100, 100, 0}, R::ENERGY, 3, true);
    Land();
    EXPECT_TRUE(world.windows->HasWindows());
    EXPECT_FALSE(GameManager::DisableBackButton);

    map->MakeBoughtResourceAnimation({100, 100, 0}, R::WOOD, 1, false);
    // Checked without landing first, since an idle icon is skipped. The start's z is 0, hence the
    // argument.
    for (const auto& d : map->Drops()) {
        if (!d->IsAvailable()) {
            EXPECT_EQ(d->FinishPoint(), DropController::OffScreenTarget(0.0f));
        }
    }
}

}  // namespace
}  // namespace game
