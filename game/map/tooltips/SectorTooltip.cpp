/*
 * Moves and scales a bubble that belongs to a map sector. Place works out the resting point, the
 * lifted point and the full scale, and the tweens then run between those stored values, so it has
 * to come before them. Movement and scale have separate handles and can run at the same time.
 */
#include "game/map/tooltips/SectorTooltip.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "game/map/MapController.h"

namespace game {

MapSector* SectorTooltip::Sector() const {
    // Looked up afresh on each call, so a sector that has left the map gives null and not a stale
    // pointer.
    auto it = MapController::sectors.find(mySectorId);
    return it != MapController::sectors.end() ? it->second.Get() : nullptr;
}

bool SectorTooltip::SectorSelected() const {
    const MapSector* sector = Sector();
    return sector != nullptr && sector->Selected();
}

void SectorTooltip::Place(TooltipData::TooltipType anchor, float startScale) {
    const MapSector* sector = Sector();
    if (sector == nullptr) {
        cachedPosition = {0.0f, 0.0f, -1.0f};
    } else if (anchor == TooltipData::TooltipType::None) {
        engine::Vec3 own = sector->Position();
        cachedPosition = {own.x, own.y, -1.0f};
    } else {
        cachedPosition = sector->GetTooltipPosition(anchor);
    }
    pickupPosition = {cachedPosition.x, cachedPosition.y + PickUpOffset, cachedPosition.z};
    // A bubble made while its sector is already lifted starts at the raised point, 50 units up,
    // since no PickUp call will follow for it.
    transform()->SetPosition(SectorSelected() ? pickupPosition : cachedPosition);
    defaultScale = {startScale, startScale, 1.0f};
    transform()->SetLocalScale(defaultScale);
}

void SectorTooltip::PickUp() {
    // The running move is stopped first; otherwise a quick lift and drop would leave two tweens
    // pulling at one position.
    move_.Kill();
    move_ = engine::Tweens::Move(transform(), pickupPosition, MoveTime)
                .SetEase(engine::EaseType::OutBack, 5.0f)
                .Handle();
}

void SectorTooltip::Lower() {
    move_.Kill();
    move_ = engine::Tweens::Move(transform(), cachedPosition, MoveTime)
                .SetEase(engine::EaseType::OutBounce, 2.0f)
                .Handle();
}

void SectorTooltip::ShowWithAnimation() {
    scale_.Kill();
    // Shrunk at once, before the delay of 0.5 seconds, so the bubble does not stand at full size
    // while it waits to grow.
    transform()->SetLocalScale(minScale);
    scale_ = engine::Tweens::Scale(transform(), defaultScale, ShowTime)
                 .SetDelay(ShowDelay)
                 .SetEase(engine::EaseType::OutBounce)
                 .Handle();
}

void SectorTooltip::HideWithAnimation() {
    scale_.Kill();
    // Hiding starts from full size even when a show was still under way. The object stays active
    // at the minimum scale.
    transform()->SetLocalScale(defaultScale);
    scale_ = engine::Tweens::Scale(transform(), minScale, HideTime).Handle();
}

void SectorTooltip::SetScale(float x, float y) {
    engine::Vec3 s = transform()->localScale();
    transform()->SetLocalScale({x, y, s.z});
}

void SectorTooltip::OnDestroy() {
    move_.Kill();
    scale_.Kill();
}

}  // namespace game
