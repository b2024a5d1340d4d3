/*
 * Carries out a window's close button: Execute closes at once, or first opens a question whose
 * confirm callback leads to the same Close.
 */
#include "game/ui/CloseWindow.h"

#include "engine/core/Object.h"
#include "game/core/GameManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"

namespace game {

void CloseWindow::Execute() {
    if (!_showConfirmation) {
        Close();
        return;
    }
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        return;
    }
    // The question may still be open when this component is gone, so the callback holds a Ref and
    // then does nothing.
    engine::Ref<CloseWindow> self(this);
    ui->ShowConfirmationWindow(
        [self] {
            if (self) {
                self->Close();
            }
        },
        _titleLockit, _descriptionLockit, _confirmLockit, _cancelLockit);
}

void CloseWindow::Close() {
    WindowManager* windows = GameManager::WindowManager.Get();
    if (windows == nullptr) {
        return;
    }
    // With confirmation the first close takes the question away, the second the window.
    windows->CloseWindow();
    if (_showConfirmation) {
        windows->CloseWindow();
    }
}

}  // namespace game
