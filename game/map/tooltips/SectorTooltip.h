#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/map/MapSector.h"

#include <string>

namespace engine {
class Button;
}

namespace game {

// What every bubble over a sector shares: it stands at one of the sector's
// anchors, rises and drops with the sector, grows in and shrinks away.
class SectorTooltip : public engine::Component {
public:
    static constexpr float PickUpOffset = 50.0f;
    static constexpr double MoveTime = 0.5;
    static constexpr double ShowTime = 0.5;
    static constexpr double ShowDelay = 0.5;
    static constexpr double HideTime = 0.25;

    // Set by the template.
    engine::Ref<engine::Button> myButton;

    const std::string& MyMapId() const { return myMapId; }
    const std::string& MySectorId() const { return mySectorId; }
    engine::Vec3 CachedPosition() const { return cachedPosition; }
    engine::Vec3 PickupPosition() const { return pickupPosition; }
    engine::Vec3 DefaultScale() const { return defaultScale; }

    void PickUp();
    void Lower();
    void ShowWithAnimation();
    void HideWithAnimation();
    // Keeps z.
    void SetScale(float x, float y);

protected:
    void OnDestroy() override;
    // Anchors the bubble at the sector's point of that kind (the sector's own
    // position for None), lifted when the sector is, at the start scale.
    void Place(TooltipData::TooltipType anchor, float startScale);
    // The sector's map object; null when the map has none of that id.
    MapSector* Sector() const;
    bool SectorSelected() const;

    std::string myMapId;
    std::string mySectorId;
    engine::Vec3 cachedPosition;
    engine::Vec3 pickupPosition;
    engine::Vec3 defaultScale{1.0f, 1.0f, 1.0f};
    engine::Vec3 minScale{0.01f, 0.01f, 1.0f};

private:
    engine::TweenHandle move_;
    engine::TweenHandle scale_;
};

}  // namespace game
