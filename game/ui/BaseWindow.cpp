#include "game/ui/BaseWindow.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/core/GameManager.h"

namespace game {

void BaseWindow::SetSectorColliders(bool enabled) {
    if (!GameManager::MapController) {
        return;
    }
    if (setSectorCollidersEnabled == nullptr) {
        engine::Log::Debug("window: map controller has no sector collider switch");
        return;
    }
    setSectorCollidersEnabled(enabled);
}

void BaseWindow::Show() {
    engine::Input::SetMultiTouchEnabled(false);
    SetSectorColliders(false);
}

void BaseWindow::Hide() {
    engine::Input::SetMultiTouchEnabled(true);
    SetSectorColliders(true);
}

}  // namespace game
