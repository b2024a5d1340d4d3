/*
 * Takes a tap on the bubble to the building upgrade window of its sector, through the ids that
 * Create stores and OnClick copies to GameManager.
 */
#include "game/map/tooltips/VideoTooltip.h"

#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/ui/UIController.h"

namespace game {

void VideoTooltip::Create(const std::string& mapId, const std::string& sectorId, float startScale) {
    myMapId = mapId;
    mySectorId = sectorId;
    Place(TooltipData::TooltipType::Unlock, startScale);
    if (engine::Button* button = myButton.Get()) {
        engine::Ref<VideoTooltip> self(this);
        button->SetListener([self] {
            if (VideoTooltip* t = self.Get()) {
                t->OnClick();
            }
        });
    }
}

void VideoTooltip::OnClick() {
    MapServices::PlaySound("tooltip_click");
    // The window call below takes no sector, so the shared ids have to be set before it.
    GameManager::MapId = myMapId;
    GameManager::SectorId = mySectorId;
    MapSector* sector = Sector();
    // A sector that is already selected stays so; the tap then only opens the window.
    if (sector != nullptr && !sector->Selected()) {
        if (MapController* map = MapServices::Map("Select")) {
            map->Select(sector->Selectable());
        }
    }
    if (UIController* ui = MapServices::Ui("ShowSectorBuildingUpgradeWindow")) {
        ui->ShowSectorBuildingUpgradeWindow();
    }
}

}  // namespace game
