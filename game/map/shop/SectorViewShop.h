#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/content/records/SectorRecords.h"

#include <string>

namespace engine {
class Image;
}  // namespace engine

namespace game {

// One sector's picture holder in the sector row of the internal shop.
class SectorViewShop final : public engine::Component {
public:
    std::string _sectorId;
    engine::Ref<engine::Image> _sectorImage;

    const std::string& SectorId() const { return _sectorId; }
    // The level's picture from the map art of that level.
    void Create(const SectorUpgrade& nextUpgrade, int32_t nextUpgradeLevel);
    void Show();
    void Hide();
};

}  // namespace game
