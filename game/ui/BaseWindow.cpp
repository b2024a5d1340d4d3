#include "game/ui/BaseWindow.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"

namespace game {

void BaseWindow::SetSectorColliders(bool enabled) {
    // Outside the map scene there are no sectors to switch.
    if (MapController* map = GameManager::MapController.Get()) {
        map->SetColliderEnabledForAllSectors(enabled);
    }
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
