/*
 * Runs a notice bubble from start to end without input: Create places it over its sector and
 * queues a pop and a later shrink, and the end of the shrink has the controller remove it.
 */
#include "game/map/tooltips/UnavailableSectorTooltip.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "game/map/MapController.h"
#include "game/map/MapSector.h"
#include "game/map/MapServices.h"
#include "game/map/tooltips/TooltipController.h"

namespace game {

void UnavailableSectorTooltip::Create(const std::string& mapId, const std::string& sectorId) {
    myMapId = mapId;
    mySectorId = sectorId;
    MapServices::PlaySound("tooltip_click");
    auto it = MapController::sectors.find(sectorId);
    // For an unknown sector the bubble stays where its parent put it.
    if (const MapSector* sector = it != MapController::sectors.end() ? it->second.Get() : nullptr) {
        engine::Vec3 at = sector->Position();
        transform()->SetPosition({at.x, at.y, -1.0f});
    }
    // Read before shrinking, as both tweens are built from it; a scale of 0.8 starts at 0.16.
    const engine::Vec3 full = transform()->localScale();
    transform()->SetLocalScale({full.x * 0.2f, full.y * 0.2f, full.z});
    engine::Ref<UnavailableSectorTooltip> self(this);
    engine::Tweens::Scale(transform(), full, PopTime).SetEase(engine::EaseType::OutBack);
    // The delay counts from now: the shrink starts at 1.75 seconds, after the pop, and ends at
    // 2.0.
    engine::Tweens::Scale(transform(), {full.x * 0.2f, full.y * 0.2f, full.z}, FadeTime)
        .SetDelay(PopTime + StayTime)
        .SetEase(engine::EaseType::InBack)
        .OnComplete([self] {
            if (UnavailableSectorTooltip* t = self.Get()) {
                t->OnAnimationEnd();
            }
        });
}

void UnavailableSectorTooltip::OnAnimationEnd() {
    if (TooltipController* tooltips = MapServices::Tooltips("RemoveUnavailableSectorTooltip")) {
        tooltips->RemoveUnavailableSectorTooltip(myMapId, mySectorId);
    }
}

}  // namespace game
