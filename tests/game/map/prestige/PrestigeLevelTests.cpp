/*
 * Checks how prestige turns into levels and how those levels are paid. Two plain tests cover the
 * rules for the level and for the reward icons; the others gain prestige on the running map. There
 * the panel works out the reached level, and if the player's own level is lower it opens one
 * window whose claim pays the levels in between and raises the player. During the tutorial the
 * payment comes without a window.
 */
#include "game/map/ResourceAmountViewer.h"
#include "tests/game/map/prestige/PrestigeHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using namespace prestigetest;

// The level is the number of thresholds at or below the prestige: 24 passes 0 and 10 and gives 2.
// The target is the first threshold not below it, so exactly 10 still shows 10 while 30 shows 50.
// Two ends differ: 0 aims at 10 and not at itself, and above the top it stays 50.
TEST(PrestigeLevelRuleTest, ThresholdsGiveTheLevelAndTheNextTarget) {
    const std::vector<int32_t> t{0, 10, 25, 50};
    struct Case {
        int32_t prestige, level, next;
    } cases[] = {{0, 1, 10},  {9, 1, 10},  {10, 2, 10}, {24, 2, 25}, {25, 3, 25},
                 {30, 3, 50}, {49, 3, 50}, {50, 4, 50}, {80, 4, 50}};
    for (const Case& c : cases) {
        auto [level, next] = PrestigePanel::ComputeLevel(t, c.prestige);
        EXPECT_EQ(level, c.level) << "prestige " << c.prestige;
        EXPECT_EQ(next, c.next) << "prestige " << c.prestige;
    }
}

// The amount is divided by the levels and rounded, with a tie going to the even number: 5 over 2
// is 2.5 and gives 2, 7 over 2 is 3.5 and gives 4. The result is at least 1, even for an amount of
// 0.
TEST(PrestigeLevelRuleTest, DropsShareTheAmountOverTheLevelsHalvesToEven) {
    struct Case {
        int32_t amount, levels, icons;
    } cases[] = {{600, 3, 200}, {20, 3, 7}, {10, 3, 3}, {1, 3, 1},
                 {0, 2, 1},     {5, 2, 2},  {7, 2, 4},  {9, 1, 9}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelUpWindow::DropCount(c.amount, c.levels), c.icons)
            << c.amount << " over " << c.levels;
    }
}

// The tests below count on this ladder of six levels: 10 reaches level 2, 25 level 3, 35 level 4
// and 50 level 6.
TEST_F(PrestigeTest, TheMapsLadderIsTheSortedPrestigeNeedsOfItsLocations) {
    EXPECT_EQ(Panel()->allPrestiges, (std::vector<int32_t>{0, 10, 25, 35, 40, 50}));
}

TEST_F(PrestigeTest, ThreeLevelsAtOnceOpenOneWindowThatMergesTheirRewards) {
    const int32_t coins = Have(R::MAIN_CURRENCY);
    const int32_t gems = Have(R::SPECIAL_CURRENCY);
    const int32_t energy = Have(R::ENERGY);
    const int32_t sectorCoins = Have(R::SECTOR_CURRENCY);
    GainPrestige(35, 1);
    ASSERT_TRUE(Stacked(WindowType::LevelUpWindow));
    EXPECT_EQ(StackCount(), 1);
    LevelUpWindow* window = LevelUp();
    EXPECT_EQ(window->_level, 4);
    // Levels 2, 3 and 4, by resource in the order each first appears.
    struct Row {
        R resource;
        int32_t amount;
    } expected[] = {{R::MAIN_CURRENCY, 600},
                    {R::SPECIAL_CURRENCY, 20},
                    {R::SECTOR_CURRENCY, 40 + 80 + 300},
                    {R::NAILS, 4},
                    {R::ENERGY, 10}};
    // Goes through all slots, so those beyond the five expected rewards are checked to be switched
    // off.
    for (size_t i = 0; i < window->_rewardsSlots.size(); ++i) {
        ResourceAmountViewer* slot = window->_rewardsSlots[i].Get();
        ASSERT_NE(slot, nullptr);
        if (i >= std::size(expected)) {
            EXPECT_FALSE(slot->gameObject()->activeSelf()) << "slot " << i;
            continue;
        }
        EXPECT_TRUE(slot->gameObject()->activeSelf()) << "slot " << i;
        EXPECT_EQ(slot->Resource(), expected[i].resource) << "slot " << i;
        EXPECT_EQ(slot->Amount(), expected[i].amount) << "slot " << i;
    }
    EXPECT_EQ(Player()->PlayerLevel(), 1) << "the level rises with the claim";

    // The second press comes while the window is still open and must not pay again.
    window->claimButton->Press();
    window->claimButton->Press();
    EXPECT_EQ(Player()->PlayerLevel(), 4);
    EXPECT_EQ(Have(R::MAIN_CURRENCY), coins + 600);
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), gems + 20);
    EXPECT_EQ(Have(R::ENERGY), energy + 10);
    EXPECT_EQ(Have(R::SECTOR_CURRENCY), sectorCoins + 420);
    EXPECT_TRUE(Stacked(WindowType::LevelUpWindow)) << "it stays a second";
    // Just over the second for which the window stays after a claim.
    game->StepSeconds(1.2);
    EXPECT_FALSE(Stacked(WindowType::LevelUpWindow));
    EXPECT_FALSE(GameManager::DisableBackButton);

    // The level and the coins have to reach the save file together, or a restart could pay the
    // same levels again.
    SaveData saved = ReadSave(data.path());
    EXPECT_EQ(saved.playerInfo->playerLevel, 4);
    EXPECT_EQ(SavedResource(saved, R::MAIN_CURRENCY), coins + 600);
}

// From level 0, 10 prestige crosses levels 1 and 2, so the first level's reward is included:
// sector coins are 60 and 40. Energy comes second here and last in the test above, because the
// slots follow the order in which the resources first appear.
TEST_F(PrestigeTest, ANewGameAtLevelZeroSumsFromTheFirstLevel) {
    GainPrestige(10, 0);
    ASSERT_TRUE(Stacked(WindowType::LevelUpWindow));
    LevelUpWindow* window = LevelUp();
    ASSERT_NE(window->_rewardsSlots[0].Get(), nullptr);
    EXPECT_EQ(window->_rewardsSlots[0]->Resource(), R::MAIN_CURRENCY);
    EXPECT_EQ(window->_rewardsSlots[0]->Amount(), 250);
    EXPECT_EQ(window->_rewardsSlots[1]->Resource(), R::ENERGY);
    EXPECT_EQ(window->_rewardsSlots[1]->Amount(), 20);
    EXPECT_EQ(window->_rewardsSlots[2]->Resource(), R::SECTOR_CURRENCY);
    EXPECT_EQ(window->_rewardsSlots[2]->Amount(), 60 + 40);
    EXPECT_EQ(window->_rewardsSlots[3]->Resource(), R::SPECIAL_CURRENCY);
    EXPECT_EQ(window->_rewardsSlots[3]->Amount(), 5);
}

// At 9 the next threshold of 10 is one away, and one more point crosses it. The panel then shows
// level 2 at once, before the reward is claimed.
TEST_F(PrestigeTest, OneBelowAThresholdKeepsTheLevel) {
    GainPrestige(9, 1);
    EXPECT_FALSE(Stacked(WindowType::LevelUpWindow));
    EXPECT_EQ(Panel()->prestigeLevelText->text(), "1");
    EXPECT_EQ(Panel()->prestigeValueText->text(), "1 more");
    Player()->AddResource(R::PRESTIGE, 1, {}, true, false);
    game->StepSeconds(6.0);
    EXPECT_TRUE(Stacked(WindowType::LevelUpWindow));
    EXPECT_EQ(Panel()->prestigeLevelText->text(), "2");
}

// The tutorial grants without a window, and every level crossed pays once.
TEST_F(PrestigeTest, DuringTheTutorialEachLevelCrossedIsPaidOnce) {
    // Has to come before the gain, since this is what makes the levels pay without a window.
    Player()->SetIsTutorialCompleted(false);
    const int32_t coins = Have(R::MAIN_CURRENCY);
    const int32_t gems = Have(R::SPECIAL_CURRENCY);
    const int32_t energy = Have(R::ENERGY);
    // Prestige 25 from level 1 crosses levels 2 and 3, which pay 150 and 200 coins.
    GainPrestige(25, 1);
    EXPECT_FALSE(Stacked(WindowType::LevelUpWindow));
    EXPECT_EQ(Player()->PlayerLevel(), 3);
    EXPECT_EQ(Have(R::MAIN_CURRENCY), coins + 150 + 200);
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), gems + 5 + 5);
    EXPECT_EQ(Have(R::ENERGY), energy + 10);
    EXPECT_EQ(ReadSave(data.path()).playerInfo->playerLevel, 3);

    // The panel of the next map start pays nothing again.
    ASSERT_TRUE(BackOnMap(*game));
    game->StepSeconds(2.0);
    EXPECT_EQ(Have(R::MAIN_CURRENCY), coins + 350);
}

// At 60 the prestige is beyond the last threshold of 50. The player starts at level 5, so only
// level 6 is paid, with its 400 coins.
TEST_F(PrestigeTest, TheTopThresholdPaysItsLevelOnceAndThenShowsComplete) {
    const int32_t coins = Have(R::MAIN_CURRENCY);
    GainPrestige(60, 5);
    ASSERT_TRUE(Stacked(WindowType::LevelUpWindow));
    EXPECT_EQ(LevelUp()->_level, 6);
    LevelUp()->claimButton->Press();
    game->StepSeconds(1.5);
    EXPECT_EQ(Player()->PlayerLevel(), 6);
    EXPECT_EQ(Have(R::MAIN_CURRENCY), coins + 400);
    EXPECT_EQ(Panel()->prestigeValueText->text(), "Complete");
    EXPECT_FLOAT_EQ(Panel()->prestigeProgressImage->fillAmount(), 1.0f);
    EXPECT_EQ(Panel()->prestigeLevelText->text(), "6");

    // At 70 there is no further threshold to cross, so no window may open.
    Player()->AddResource(R::PRESTIGE, 10, {}, true, false);
    game->StepSeconds(6.0);
    EXPECT_FALSE(Stacked(WindowType::LevelUpWindow));
    EXPECT_EQ(Panel()->prestigeValueText->text(), "Complete");
}

// The prestige of 10 is still there when the map starts again. What prevents a second window is
// the player's level, which the claim raised to 2.
TEST_F(PrestigeTest, APanelStartAfterTheClaimOpensNoSecondWindow) {
    GainPrestige(10, 1);
    ASSERT_TRUE(Stacked(WindowType::LevelUpWindow));
    LevelUp()->claimButton->Press();
    game->StepSeconds(1.5);
    ASSERT_TRUE(BackOnMap(*game));
    game->StepSeconds(6.0);
    EXPECT_FALSE(Stacked(WindowType::LevelUpWindow));
    EXPECT_EQ(Panel()->prestigeLevelText->text(), "2");
}

// The click sound comes with both taps, but only the one without a window open shows the list of
// levels.
TEST_F(PrestigeTest, AnIconTapWithAWindowOpenOnlyClicks) {
    GameManager::UIController->ShowSettingsWindow();
    game->StepFrames(2);
    // The count runs on from earlier clicks, so the test compares with the value before the tap.
    const int clicks = SoundStarts("button_click");
    TopBarElements::OnIconTap(Panel()->gameObject());
    EXPECT_EQ(SoundStarts("button_click"), clicks + 1);
    EXPECT_FALSE(Stacked(WindowType::AllLevelsWindow));
    GameManager::WindowManager->RemoveWindow();
    game->StepFrames(2);

    // Set to true so the check below can see that opening the list clears it.
    PrestigePanel::ShowInfoTooltip = true;
    TopBarElements::OnIconTap(Panel()->gameObject());
    game->StepFrames(2);
    EXPECT_TRUE(Stacked(WindowType::AllLevelsWindow));
    EXPECT_FALSE(PrestigePanel::ShowInfoTooltip);
    for (const char* service : {"engine_analytics", "app_analytics"}) {
        // Two taps were made and one is reported: the tap blocked by the settings window sends
        // nothing.
        EXPECT_EQ(Count(Reports(data.path(), service), "prestige_icon_clicked"), 1) << service;
    }
}

}  // namespace
}  // namespace game
