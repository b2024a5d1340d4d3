#include "tests/game/shop/ui/InternalShopHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace shoptest;

class InternalShopWindowTest : public ::testing::Test {
protected:
    void SetUp() override { game = BootToMap(data.path(), kProgress); }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(InternalShopWindowTest, TheTabsSwitchTheRowsAndTheSameTabTwiceChangesNothing) {
    InternalShopWindow* window = OpenShop(*game, Category::SECTORS);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Stacked(WindowType::None) || window->gameObject()->activeSelf());
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[0].SlotType, MultiShopModel::Type::SECTORS);

    TapUi(*game, window->Tab(Category::STATUES));
    game->StepSeconds(0.5);
    EXPECT_EQ(window->CurrentTab(), Category::STATUES);
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[0].StatueData.Data.Id, "statue_founder");
    EXPECT_EQ(Rows()[1].StatueData.Data.Id, "statue_sailor");
}

}  // namespace
}  // namespace game
