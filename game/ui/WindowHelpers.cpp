#include "game/ui/WindowHelpers.h"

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

}  // namespace game
