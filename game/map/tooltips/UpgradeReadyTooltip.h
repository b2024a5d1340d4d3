#pragma once

#include "game/map/tooltips/SectorTooltip.h"

#include <string>

namespace engine {
class RectTransform;
}

namespace game {

// The bubble over an owned sector whose next level the player can pay; a tap
// selects it and opens its upgrade window (the building window for a port).
class UpgradeReadyTooltip final : public SectorTooltip {
public:
    engine::Ref<engine::RectTransform> myRectTransform;

    void Create(const std::string& mapId, const std::string& sectorId, float startScale);
    void OnClick();
};

}  // namespace game
