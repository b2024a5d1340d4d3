#pragma once

#include "game/map/tooltips/SectorTooltip.h"

#include <string>

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

// The bubble over a locked sector: a padlock while something is still short,
// the ready look once its sector currency is there; a tap opens the unlock window.
class UnlockTooltip final : public SectorTooltip {
public:
    // Set by the template.
    engine::Ref<engine::GameObject> unlockNotReadyContainer;
    engine::Ref<engine::GameObject> unlockReadyContainer;
    engine::Ref<engine::RectTransform> myRectTransform;

    void Create(const std::string& mapId, const std::string& sectorId, float startScale,
                bool complete);
    bool IsComplete() const { return isComplete; }
    void OnClick();

private:
    bool isComplete = false;
};

}  // namespace game
