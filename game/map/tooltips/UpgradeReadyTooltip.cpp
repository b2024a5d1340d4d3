/*
 * Sets up the bubble of a sector that can be upgraded and answers its tap: Create stores the ids
 * and hooks the button to OnClick, which makes the sector current, selects it on the map and opens
 * the matching upgrade window.
 */
#include "game/map/tooltips/UpgradeReadyTooltip.h"

#include "engine/ui/Button.h"
#include "game/content/records/SectorRecords.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/ui/UIController.h"

namespace game {

void UpgradeReadyTooltip::Create(const std::string& mapId, const std::string& sectorId,
                                 float startScale) {
    myMapId = mapId;
    mySectorId = sectorId;
    Place(TooltipData::TooltipType::Upgrade, startScale);
    if (engine::Button* button = myButton.Get()) {
        engine::Ref<UpgradeReadyTooltip> self(this);
        button->SetListener([self] {
            if (UpgradeReadyTooltip* t = self.Get()) {
                t->OnClick();
            }
        });
    }
}

void UpgradeReadyTooltip::OnClick() {
    MapServices::PlaySound("tooltip_click");
    GameManager::MapId = myMapId;
    GameManager::SectorId = mySectorId;
    MapSector* sector = Sector();
    // A sector already selected is not selected again; without a map sector the window can still
    // open.
    if (sector != nullptr && !sector->Selected()) {
        if (MapController* map = MapServices::Map("Select")) {
            map->Select(sector->Selectable());
        }
    }
    UIController* ui = MapServices::Ui("ShowSectorUpgradeWindow");
    if (ui == nullptr) {
        return;
    }
    const ::game::Sector* content = MapServices::ContentSector(myMapId, mySectorId);
    // Missing content counts as an ordinary sector upgrade, so the tap still opens a window.
    if (content != nullptr && content->isBuildingUpgrade) {
        ui->ShowSectorBuildingUpgradeWindow();
    } else {
        ui->ShowSectorUpgradeWindow();
    }
}

}  // namespace game
