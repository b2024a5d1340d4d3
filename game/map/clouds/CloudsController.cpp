/*
 * Keeps a lookup from sector id to cloud group and forwards alpha and visibility changes to the
 * group found. The lookup is filled once, in Awake, from the direct children, so the groups must
 * exist and be named by then; later children are not picked up.
 */
#include "game/map/clouds/CloudsController.h"

#include "engine/core/GameObject.h"
#include "game/map/clouds/Clouds.h"

namespace game {

void CloudsController::Awake() {
    for (engine::Transform* child : transform()->children()) {
        engine::GameObject* go = child->gameObject();
        if (go->name() == BorderClouds) {
            continue;
        }
        if (Clouds* clouds = go->GetComponent<Clouds>()) {
            clouds->Build();
            allClouds[go->name()] = engine::Ref<Clouds>(clouds);
        }
    }
}

Clouds* CloudsController::GetClouds(const std::string& sectorId) const {
    auto it = allClouds.find(sectorId);
    // Null both for an unknown id and for a group whose reference no longer resolves.
    return it != allClouds.end() ? it->second.Get() : nullptr;
}

void CloudsController::SetCloudsAlpha(const std::string& sectorId, float alpha) {
    if (Clouds* clouds = GetClouds(sectorId)) {
        clouds->SetAlpha(alpha);
    }
}

void CloudsController::SetCloudsVisibility(const std::string& sectorId, bool visible) {
    if (Clouds* clouds = GetClouds(sectorId)) {
        clouds->SetVisiblity(visible);
    }
}

void CloudsController::SetCloudsNeighbors(const std::string& sectorId, float alpha) {
    if (Clouds* clouds = GetClouds(sectorId)) {
        clouds->SetNeighbors(alpha);
    }
}

}  // namespace game
