#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class RectTransform;
}

namespace game {

// One short-lived bubble over a sector that has nothing to play yet: it pops
// up, stays a moment and asks the controller to remove it.
class UnavailableSectorTooltip final : public engine::Component {
public:
    static constexpr double PopTime = 0.25;
    static constexpr double StayTime = 1.5;
    static constexpr double FadeTime = 0.25;

    engine::Ref<engine::RectTransform> myRectTransform;

    void Create(const std::string& mapId, const std::string& sectorId);
    const std::string& MySectorId() const { return mySectorId; }
    // The end of its animation.
    void OnAnimationEnd();

private:
    std::string myMapId;
    std::string mySectorId;
};

}  // namespace game
