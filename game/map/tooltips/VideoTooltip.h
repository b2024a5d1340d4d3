#pragma once

#include "game/map/tooltips/SectorTooltip.h"

#include <string>

namespace engine {
class RectTransform;
}

namespace game {

// The bubble over a port whose building step waits for the player's video; a
// tap selects the port and opens its building window.
class VideoTooltip final : public SectorTooltip {
public:
    engine::Ref<engine::RectTransform> myRectTransform;

    void Create(const std::string& mapId, const std::string& sectorId, float startScale);
    void OnClick();
};

}  // namespace game
