/*
 * Checks the numbers in the top bar against the player's stored amounts, first through the whole
 * map scene, then on a hand-built energy panel and on small static helpers. A scene test changes a
 * resource through the player manager, steps the game clock and reads the text on screen, which
 * covers the path from a change to its label with and without the counting animation. The services
 * sit on one object kept across scene loads, because amounts are set before the map is loaded.
 */
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/map/MapScene.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/EnergyPanel.h"
#include "game/ui/MainCurrencyPanel.h"
#include "game/ui/PrestigePanel.h"
#include "game/ui/SpecialCurrencyPanel.h"
#include "game/ui/StarPanel.h"
#include "game/ui/TopBarElements.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using R = Config::Resources;

class TopBarCountersTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetRunState();
        auto* services = engine::GameObject::Create("Services");
        services->AddComponent<EventManager>();
        services->AddComponent<WindowManager>();
        services->AddComponent<TimeManager>();
        services->AddComponent<NewTutorialManager>()->Init();
        player = services->AddComponent<PlayerManager>();
        player->Init();
        engine::DontDestroyOnLoad(services);
    }
    // Windows are cleared while the manager can still be reached through its slot; the test for
    // null covers a run that has none.
    void TearDown() override {
        if (WindowManager* w = GameManager::WindowManager.Get()) {
            w->ForceClear();
        }
        GameManager::ResetRunState();
    }

    // Reads the label and not the stored amount, so a delayed count shows up as a difference
    // between the two. It needs the map loaded and an element with a child called Value.
    std::string Shown(R resource) {
        engine::GameObject* element = GameManager::UIController->GetTopElement(resource);
        return element->FindChild("Value")->GetComponent<engine::Text>()->text();
    }

    testsupport::TestGame game{
        testsupport::TestGame::WithScenes([](engine::SceneManager& s) { RegisterMapScene(s); })};
    PlayerManager* player = nullptr;
};

TEST_F(TopBarCountersTest, CountersShowAmountsAndFollowChanges) {
    // The amounts are in place before the panels exist, so the first labels must come from the
    // stored values and not from a change seen live.
    player->SetResource(R::MAIN_CURRENCY, 120, false, false);
    player->SetResource(R::SPECIAL_CURRENCY, 7, false, false);
    player->SetResource(R::ENERGY, 30, false, false);
    game.LoadScene(Config::MAP_SCENE_ID);
    game.Step();
    ASSERT_NE(GameManager::UIController.Get(), nullptr);
    EXPECT_NE(GameManager::UIController->GetTopElement(R::MAIN_CURRENCY)
                  ->GetComponent<MainCurrencyPanel>(),
              nullptr);
    EXPECT_EQ(Shown(R::MAIN_CURRENCY), "120");
    EXPECT_EQ(Shown(R::SPECIAL_CURRENCY), "7");
    EXPECT_EQ(Shown(R::ENERGY), "30");
    EXPECT_EQ(Shown(R::STARS), std::to_string(player->GetAllStars(GameManager::MapId)));

    // Without the animate flag every counter follows at once.
    player->AddResource(R::MAIN_CURRENCY, 5, {}, true, false, false);
    player->AddResource(R::ENERGY, -4, {}, true, false, false);
    EXPECT_EQ(Shown(R::MAIN_CURRENCY), "125");
    EXPECT_EQ(Shown(R::ENERGY), "26");
    EXPECT_EQ(Shown(R::SPECIAL_CURRENCY), "7");  // other resources leave it alone

    // With it: the old value for 1.5 s, then a 0.5 s count to the new amount.
    player->AddResource(R::SPECIAL_CURRENCY, 500, {}, true, false, true);
    // 1.4 s is still inside the delay. Another 0.3 s makes 1.7 s, which is 0.2 s into the count,
    // so the number lies strictly between 7 and 507. The last 0.4 s makes 2.1 s, past the end at
    // 2.0 s.
    game.StepSeconds(1.4);
    EXPECT_EQ(Shown(R::SPECIAL_CURRENCY), "7");
    game.StepSeconds(0.3);
    const int mid = std::stoi(Shown(R::SPECIAL_CURRENCY));
    EXPECT_GT(mid, 7);
    EXPECT_LT(mid, 507);
    game.StepSeconds(0.4);
    EXPECT_EQ(Shown(R::SPECIAL_CURRENCY), "507");
}

TEST_F(TopBarCountersTest, ChangeDuringCountStartsFromShownNumberAndPlainChangeWins) {
    player->SetResource(R::MAIN_CURRENCY, 100, false, false);
    game.LoadScene(Config::MAP_SCENE_ID);
    game.Step();
    player->AddResource(R::MAIN_CURRENCY, 100, {}, true, false, true);
    // 1.75 s falls in the middle of the half-second count from 100 to 200, so the label shows a
    // number in between.
    game.StepSeconds(1.75);
    const int shown = std::stoi(Shown(R::MAIN_CURRENCY));
    EXPECT_GT(shown, 100);
    EXPECT_LT(shown, 200);
    // The stored amount is now 300 while the label is still on its way to 200. The new count waits
    // out its own delay from the number shown, so nothing moves after 1.0 s, and at 2.1 s it has
    // reached 300.
    player->AddResource(R::MAIN_CURRENCY, 100, {}, true, false, true);
    game.StepSeconds(1.0);
    EXPECT_EQ(Shown(R::MAIN_CURRENCY), std::to_string(shown));  // held during the delay
    game.StepSeconds(1.1);
    EXPECT_EQ(Shown(R::MAIN_CURRENCY), "300");

    // A plain change during a pending count shows the amount and stays there.
    player->AddResource(R::MAIN_CURRENCY, 50, {}, true, false, true);
    player->AddResource(R::MAIN_CURRENCY, 1, {}, true, false, false);
    EXPECT_EQ(Shown(R::MAIN_CURRENCY), "351");
    // 2.5 s is longer than delay and count together, so a count left over from the +50 would have
    // changed the label by now.
    game.StepSeconds(2.5);
    EXPECT_EQ(Shown(R::MAIN_CURRENCY), "351");
}

TEST_F(TopBarCountersTest, EnergyPanelSpecialStatesAndFill) {
    game.LoadScene(Config::MAP_SCENE_ID);
    game.Step();
    // A second energy panel, wired by hand so that the test can read its bar and refill object
    // directly.
    auto* go = engine::GameObject::Create("Energy");
    auto* value = go->AddComponent<engine::Text>();
    auto* panel = go->AddComponent<EnergyPanel>();
    panel->energyValueText = engine::Ref<engine::Text>(value);
    auto* barGo = engine::GameObject::Create("Bar");
    auto* bar = barGo->AddComponent<engine::Image>();
    panel->energyProgressBar = engine::Ref<engine::Image>(bar);
    auto* refill = engine::GameObject::Create("Refill");
    panel->replenishPanel = engine::Ref<engine::GameObject>(refill);
    // Without the energy service the maximum is the map's basic energy value.
    auto* content = engine::GameObject::Create("Content")->AddComponent<ContentManager>();
    auto map = std::make_shared<MapDatabase>();
    map->additionalFeature.gameParameters.basicEnergyValue = 20;
    // The maximum is found through the current map, so this key and MapId have to be the same.
    content->maps["orvo"] = map;
    GameManager::MapId = "orvo";
    ASSERT_FALSE(GameManager::EnergyManager);

    // 10 of 20 fills half the bar and leaves the refill object on. 45 of 20 would be 2.25, but the
    // fill stops at 1 and the refill object goes off.
    player->SetResource(R::ENERGY, 10, true, false);
    EXPECT_EQ(value->text(), "10");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    EXPECT_TRUE(refill->activeSelf());

    player->SetResource(R::ENERGY, 45, true, false);  // above the maximum
    EXPECT_EQ(value->text(), "45");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_FALSE(refill->activeSelf());
    // Nobody owns endless energy while the shop is not built: the plain white bar.
    EXPECT_FALSE(EnergyPanel::IsSpecial());
    EXPECT_EQ(bar->color(), engine::Color::White());

    EXPECT_EQ(EnergyPanel::FormatMinutesSeconds(125), "02:05");
    EXPECT_EQ(EnergyPanel::FormatMinutesSeconds(0), "00:00");
}

// The level is the number of thresholds at or below the prestige. The next value lags on an exact
// hit: 10 is already level 2 but still reports 10, and only 11 reports 25. Zero is different and
// reports 10 at once. Past the last threshold both stay put, so 999 gives level 4 and 50.
TEST(PrestigeLevelTest, LevelFromThresholds) {
    const std::vector<int32_t> t = {0, 10, 25, 50};
    struct Case {
        int32_t prestige, level, next;
    } cases[] = {{0, 1, 10},  {9, 1, 10},  {10, 2, 10}, {11, 2, 25},
                 {30, 3, 50}, {50, 4, 50}, {999, 4, 50}};
    for (const Case& c : cases) {
        auto [level, next] = PrestigePanel::ComputeLevel(t, c.prestige);
        EXPECT_EQ(level, c.level) << c.prestige;
        EXPECT_EQ(next, c.next) << c.prestige;
    }
}

// Parsing stops at the first character after the number, and text with no leading number gives 0,
// not an error.
TEST(TopBarElementsTest, ParseLeadingInt) {
    EXPECT_EQ(TopBarElements::ParseLeadingInt("12 more"), 12);
    EXPECT_EQ(TopBarElements::ParseLeadingInt("-3"), -3);
    EXPECT_EQ(TopBarElements::ParseLeadingInt("abc"), 0);
    EXPECT_EQ(TopBarElements::ParseLeadingInt(""), 0);
}

}  // namespace
}  // namespace game
