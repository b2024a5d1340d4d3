#pragma once

#include "game/map/tooltips/SectorTooltip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

// The bubble that shows the special objects found in a sector, one icon per
// image it has; a tap lifts the sector or drops it back.
class SpecialObjectTooltip final : public SectorTooltip {
public:
    // Set by the template, left to right.
    std::vector<engine::Ref<engine::Image>> specialObjectsImages;
    engine::Ref<engine::RectTransform> myRectTransform;

    void Create(const std::string& sectorId, float startScale);
    // Fills the next free image; ignored once every image shows one.
    void AddSpecialObject(const std::string& id);
    bool HasSpecialObject(const std::string& id) const;
    const std::vector<std::string>& UsedSpecialObjects() const { return usedSpecialObjects; }
    void OnClick();

private:
    engine::Ref<MapSector> mapSector;
    int32_t availableIndex = 0;
    std::vector<std::string> usedSpecialObjects;
};

}  // namespace game
