/*
 * Sets up the bubble of a locked sector and answers its tap: Create stores the ids, picks the look
 * and hooks the button to OnClick, which makes the sector current and opens the unlock window.
 */
#include "game/map/tooltips/UnlockTooltip.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/ui/UIController.h"

namespace game {

void UnlockTooltip::Create(const std::string& mapId, const std::string& sectorId, float startScale,
                           bool complete) {
    myMapId = mapId;
    mySectorId = sectorId;
    isComplete = complete;
    if (engine::GameObject* ready = unlockReadyContainer.Get()) {
        ready->SetActive(complete);
    }
    if (engine::GameObject* notReady = unlockNotReadyContainer.Get()) {
        notReady->SetActive(!complete);
    }
    Place(TooltipData::TooltipType::Unlock, startScale);
    if (engine::Button* button = myButton.Get()) {
        // The listener holds a Ref and checks it, so a tap arriving after the tooltip is gone does
        // nothing.
        engine::Ref<UnlockTooltip> self(this);
        button->SetListener([self] {
            if (UnlockTooltip* t = self.Get()) {
                t->OnClick();
            }
        });
    }
}

void UnlockTooltip::OnClick() {
    MapServices::PlaySound("tooltip_click");
    // Set before the window is opened, since that call passes no ids.
    GameManager::MapId = myMapId;
    GameManager::SectorId = mySectorId;
    if (MapController* map = MapServices::Map("Deselect")) {
        map->Deselect(false);
    }
    if (UIController* ui = MapServices::Ui("ShowSectorUnlockWindow")) {
        ui->ShowSectorUnlockWindow(false);
    }
}

}  // namespace game
