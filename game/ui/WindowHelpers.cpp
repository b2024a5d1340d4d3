/*
 * Wraps small steps that windows share, looking up each manager in GameManager at the moment of
 * use and skipping the step when the lookup gives null. FitText needs no manager and works on the
 * label alone.
 */
#include "game/ui/WindowHelpers.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"

namespace game {

UIController* WindowHelpers::Ui() {
    return GameManager::UIController.Get();
}

void WindowHelpers::PlaySound(std::string_view name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name, 0.0f);
    }
}

void WindowHelpers::RemoveWindow() {
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    }
}

void WindowHelpers::CoverScene() {
    if (UIController* ui = Ui()) {
        ui->HideTopPanel();
        ui->ShowBlend();
    }
}

void WindowHelpers::UncoverScene() {
    if (UIController* ui = Ui()) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
}

void WindowHelpers::FitText(engine::Text* text, int fontSize, int minFontSize) {
    if (text == nullptr) {
        return;
    }
    text->SetFontSize(fontSize);
    const float room = text->rectTransform()->size().x;
    // Width and font size are read again on each pass, as the text narrows with every step; from
    // 40 with a minimum of 30, a long text ends at 30 even if still too wide.
    while (text->preferredWidth() > room && text->fontSize() > minFontSize) {
        text->SetFontSize(text->fontSize() - 2);
    }
}

}  // namespace game
