/*
 * Fills one sector's picture holder with the art of the offered level and turns its object on or
 * off, leaving the visibility alone when the art is set.
 */
#include "game/map/shop/SectorViewShop.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"

namespace game {

void SectorViewShop::Create(const SectorUpgrade& nextUpgrade, int32_t nextUpgradeLevel) {
    engine::Image* image = _sectorImage.Get();
    if (image == nullptr) {
        return;
    }
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSpriteFromAtlas");
        return;
    }
    // The atlas follows the level: level 3 reads from "map_3", and the upgrade's imageId picks the
    // sprite inside it.
    image->SetSprite(assets->GetSpriteFromAtlas("map_" + std::to_string(nextUpgradeLevel),
                                                nextUpgrade.imageId));
    image->preserveAspect = true;
}

void SectorViewShop::Show() {
    gameObject()->SetActive(true);
}

void SectorViewShop::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace game
