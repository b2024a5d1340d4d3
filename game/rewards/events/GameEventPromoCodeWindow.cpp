/*
 * Compares the typed text with one stored code and starts the matching effect through
 * EffectsManager. Create must come first, as it sets the code and the effect id that OnEndEdit and
 * UsePromoCode read. The end of typing just recolours the text; the confirm button repeats the
 * comparison on the field itself, starts the effect, shows its icon and closes the window.
 */
#include "game/rewards/events/GameEventPromoCodeWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/rewards/events/EffectsManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

namespace game {

void GameEventPromoCodeWindow::Create(const std::string& promoCode, const std::string& effectId) {
    myPromoCode = promoCode;
    myEffectId = effectId;
    if (engine::InputField* field = codeInputField.Get()) {
        field->SetText({});
    }
    if (engine::Text* text = codeText.Get()) {
        // Clears the error colour an earlier wrong entry may have left.
        text->SetColor(defaultColor);
    }
}

void GameEventPromoCodeWindow::OnEndEdit(const std::string& value) {
    if (engine::Text* text = codeText.Get()) {
        text->SetColor(value == myPromoCode ? defaultColor : errorColor);
    }
}

void GameEventPromoCodeWindow::UsePromoCode() {
    WindowHelpers::PlaySound("button_click");
    const engine::InputField* field = codeInputField.Get();
    // The match is exact: with the code "Gift", neither "gift" nor "Gift " passes. A wrong code
    // leaves the window open for another try.
    if (field == nullptr || field->text() != myPromoCode) {
        return;
    }
    EffectsManager* effects = GameManager::EffectsManager.Get();
    if (effects == nullptr) {
        GameManager::LogEmptySlot("EffectsManager", "CanTrigger");
        return;
    }
    // An effect that is running or already completed is refused, so a correct code used again
    // starts nothing and leaves the window open.
    if (!effects->CanTrigger(myEffectId)) {
        return;
    }
    effects->Trigger({myEffectId});
    // Trigger returns nothing, so looking the effect up among the running ones tells whether it
    // started.
    const Effect* started = effects->GetActiveEffect(myEffectId);
    if (started == nullptr) {
        // A code whose effect the map does not define starts nothing.
        return;
    }
    // Without a UI controller the effect still runs and the window still closes; just the icon is
    // missing.
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowGameEffectIcon(*started);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowGameEffectIcon");
    }
    Close();
}

void GameEventPromoCodeWindow::Show() {
    BaseWindow::Show();
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowBlend();
        using R = Config::Resources;
        ui->SetupTopPanel(
            {R::MAIN_CURRENCY, R::SPECIAL_CURRENCY, R::ENERGY, R::STARS, R::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, false);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowBlend");
    }
    gameObject()->SetActive(true);
}

void GameEventPromoCodeWindow::Hide() {
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    WindowHelpers::UncoverScene();
}

// Also the last step of a successful code, which therefore plays the click sound first and this
// one after it.
void GameEventPromoCodeWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
}

}  // namespace game
