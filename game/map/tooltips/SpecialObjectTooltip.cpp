/*
 * Runs a sector's special object bubble: Create places it and hides its icons, AddSpecialObject
 * then fills them from left to right, and a tap selects or deselects the sector on the map. The
 * ids shown are remembered so that the caller can ask HasSpecialObject before adding one.
 */
#include "game/map/tooltips/SpecialObjectTooltip.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"

#include <algorithm>

namespace game {

void SpecialObjectTooltip::Create(const std::string& sectorId, float startScale) {
    // The id must be set first, because both Sector and Place find the sector through it.
    mySectorId = sectorId;
    myMapId = GameManager::MapId;
    mapSector = Sector();
    for (const auto& image : specialObjectsImages) {
        if (engine::Image* i = image.Get()) {
            i->gameObject()->SetActive(false);
        }
    }
    Place(TooltipData::TooltipType::SpecialObjects, startScale);
    if (engine::Button* button = myButton.Get()) {
        engine::Ref<SpecialObjectTooltip> self(this);
        button->SetListener([self] {
            if (SpecialObjectTooltip* t = self.Get()) {
                t->OnClick();
            }
        });
    }
}

void SpecialObjectTooltip::AddSpecialObject(const std::string& id) {
    // With three images, indices 0 to 2 are filled and a fourth id is dropped. It is not recorded
    // either, so HasSpecialObject stays false for it.
    if (availableIndex < 0 || static_cast<size_t>(availableIndex) >= specialObjectsImages.size()) {
        return;
    }
    usedSpecialObjects.push_back(id);
    if (engine::Image* image = specialObjectsImages[static_cast<size_t>(availableIndex)].Get()) {
        const AssetManager* assets = GameManager::AssetManager.Get();
        image->SetSprite(assets != nullptr
                             ? assets->GetSprite(ResourceLoader::LoaderType::SPECIAL_OBJECTS, id)
                             : nullptr);
        image->gameObject()->SetActive(true);
    }
    // The index advances even if the image is gone or no sprite was found, which keeps it in step
    // with the recorded ids.
    ++availableIndex;
}

bool SpecialObjectTooltip::HasSpecialObject(const std::string& id) const {
    return std::find(usedSpecialObjects.begin(), usedSpecialObjects.end(), id) !=
           usedSpecialObjects.end();
}

void SpecialObjectTooltip::OnClick() {
    MapServices::PlaySound("tooltip_click");
    // The current sector is switched before the map is asked to select, and also when the map or
    // the sector turns out to be missing.
    GameManager::SectorId = mySectorId;
    MapController* map = MapServices::Map("Select");
    MapSector* sector = mapSector.Get();
    if (map == nullptr || sector == nullptr) {
        return;
    }
    if (sector->Selected()) {
        map->Deselect(false);
    } else {
        map->Select(sector->Selectable());
    }
}

}  // namespace game
