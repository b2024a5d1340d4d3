#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/rewards/events/EffectsManager.h"
#include "game/rewards/events/GameEffectIcon.h"
#include "game/rewards/events/GameEventPromoCodeWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/game/shop/ShopBoot.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace shoptest;
using R = Config::Resources;

GameEffectIcon* Icon() {
    return GameManager::UIController->gameEffectIcon.Get();
}
GameEventPromoCodeWindow* PromoWindow() {
    return dynamic_cast<GameEventPromoCodeWindow*>(
        GameManager::UIController->windowsCreator->Get(WindowType::GameEventPromoCodeWindow));
}
int32_t FinishSecondsLeft() {
    return GameManager::TimeManager->GetSeconds(EffectsManager::EFFECT_FINISH_EVENT_ID);
}

// Taps the code field and types the text as key presses would.
void Type(testsupport::TestGame& game, const std::string& text) {
    GameEventPromoCodeWindow* window = PromoWindow();
    launchtest::TapUi(game, window->codeInputField.Get());
    game.StepFrames(2);
    for (char c : text) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Text;
        e.text = static_cast<char32_t>(c);
        engine::Input::Push(e);
    }
    game.StepFrames(2);
}

// The sample map's marble festival runs in monthly rounds: by the map's start
// the month's round has paid its first top-up, and its icon counts down to the
// month's end in days, not years.
TEST(EffectsInPlay, TheDatedSampleEffectPaysAndItsIconCountsDownOnTheMap) {
    testsupport::TempDir dir;
    auto game = BootShop(dir.path());
    // Its start is due at the content's arrival, and taken at the next tick.
    game->StepSeconds(2);
    EffectsManager& effects = *GameManager::EffectsManager;
    const Effect* marble = effects.GetActiveEffect("effect_marble_festival_2026_01");
    ASSERT_NE(marble, nullptr);
    EXPECT_EQ(marble->InitTimestamp(), 1767225600);
    EXPECT_EQ(marble->FinishTimestamp(), 1769904000) << "2026-02-01";
    EXPECT_EQ(Amount(R::MARBLE), 10) << "the fixture holds no marble";
    GameEffectIcon* icon = Icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->gameObject()->activeInHierarchy());
    EXPECT_NE(icon->_iconImage->sprite(), nullptr) << "game_effect_icon";
    EXPECT_EQ(icon->_counterText->text(), Helper::FormatTime(FinishSecondsLeft()));
    EXPECT_EQ(icon->_counterText->text().rfind("30d ", 0), 0u) << icon->_counterText->text();
    EXPECT_EQ(SavedAmount(SavedGame(dir.path()), R::MARBLE), 10);
}

// At the month's end its round finishes and the next month's starts on the
// open map: the icon counts to the new end, and only one round pays at a time.
TEST(EffectsInPlay, AMonthsEndHandsTheFestivalToTheNextRound) {
    testsupport::TempDir dir;
    BootOptions o;
    o.startUnixMs = 1769903880000LL;  // 2026-01-31 23:58 UTC
    auto game = BootShop(dir.path(), o);
    game->StepSeconds(2);
    EffectsManager& effects = *GameManager::EffectsManager;
    ASSERT_NE(effects.GetActiveEffect("effect_marble_festival_2026_01"), nullptr);
    EXPECT_EQ(effects.GetActiveEffect("effect_marble_festival_2026_02"), nullptr);
    EXPECT_EQ(effects.GetBonus(R::MARBLE), 10);
    ASSERT_TRUE(Icon()->gameObject()->activeInHierarchy());
    EXPECT_NE(Icon()->_counterText->text().find('m'), std::string::npos)
        << "minutes left: " << Icon()->_counterText->text();
    game->StepSeconds(180);
    EXPECT_EQ(effects.GetActiveEffect("effect_marble_festival_2026_01"), nullptr);
    const Effect* next = effects.GetActiveEffect("effect_marble_festival_2026_02");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->FinishTimestamp(), 1772323200) << "2026-03-01";
    EXPECT_FALSE(effects.CanTrigger("effect_marble_festival_2026_01")) << "a round runs once";
    EXPECT_EQ(effects.GetBonus(R::MARBLE), 10);
    ASSERT_TRUE(Icon()->gameObject()->activeInHierarchy());
    EXPECT_EQ(Icon()->_counterText->text().rfind("27d 23h", 0), 0u) << Icon()->_counterText->text();
}

// The promo code starts the screen's effect only for the exact code, and only
// once; every other text leaves the window open and marks the code.
TEST(EffectsInPlay, OnlyTheExactCodeStartsTheEffectOnce) {
    testsupport::TempDir dir;
    auto game = BootShop(dir.path());
    UIController& ui = *GameManager::UIController;
    EffectsManager& effects = *GameManager::EffectsManager;
    ASSERT_TRUE(effects.CanTrigger("effect_energy_code"));
    struct Case {
        const char* what;
        const char* typed;
        bool starts;
    };
    const std::vector<Case> table = {
        {"another letter case", "lantern", false}, {"a trailing blank", "LANTERN ", false},
        {"a leading blank", " LANTERN", false},    {"a part of the code", "LANTER", false},
        {"the exact code", "LANTERN", true},       {"the exact code once more", "LANTERN", false},
    };
    for (const Case& c : table) {
        ui.ShowGameEventPromoCodeWindow("LANTERN", "effect_energy_code");
        game->StepFrames(3);
        GameEventPromoCodeWindow* window = PromoWindow();
        ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(window)) << c.what;
        Type(*game, c.typed);
        EXPECT_EQ(window->codeInputField->text(), c.typed) << c.what;
        engine::Transform* confirm = window->transform()->Find("Panel")->Find("ConfirmButton");
        ASSERT_NE(confirm, nullptr);
        launchtest::TapUi(*game, confirm->gameObject()->GetComponent<engine::Image>());
        game->StepFrames(3);
        const bool open = GameManager::WindowManager->IsLastWindow(window);
        EXPECT_EQ(open, !c.starts) << c.what;
        if (open) {
            // The tap on the button ended the typing: the code shows in the error colour
            // unless it matches.
            const bool matches = std::string(c.typed) == "LANTERN";
            EXPECT_EQ(window->codeText->color(),
                      matches ? window->defaultColor : window->errorColor)
                << c.what;
            window->Close();
            game->StepFrames(2);
        } else {
            EXPECT_NE(effects.GetActiveEffect("effect_energy_code"), nullptr) << c.what;
            EXPECT_TRUE(Icon()->gameObject()->activeInHierarchy()) << c.what;
        }
    }
    EXPECT_FALSE(effects.CanTrigger("effect_energy_code"));
    // The icon counts down to the earliest finish: the code's day, not the marble's years.
    // Its label follows the timers' once-a-second tick.
    game->StepSeconds(1.0);
    EXPECT_EQ(Icon()->_counterText->text(), "23h 59m");
    game->StepSeconds(61);
    EXPECT_EQ(Icon()->_counterText->text(), "23h 58m");
    const SaveData saved = SavedGame(dir.path());
    ASSERT_TRUE(saved.effectsData.has_value());
    bool listed = false;
    for (const ActiveEffectData& e : saved.effectsData->activeEffects) {
        listed = listed || e.effectId == "effect_energy_code";
    }
    EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace game
