/*
 * Turns the scene record's cloud data into game objects in two passes, first the groups with their
 * sprites, then the links between neighbours. The small clouds of the start sector follow under an
 * object of their own, outside the controller's root.
 */
#include "game/map/clouds/MapClouds.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/map/MapArt.h"
#include "game/map/MapSceneRecord.h"
#include "game/map/clouds/Clouds.h"
#include "game/map/clouds/CloudsController.h"
#include "game/map/clouds/CloudsUnlocker.h"

#include <map>
#include <string>

namespace game {
namespace {

// Over the sectors' lifted pictures and their particles, below the markers.
constexpr int kUnlockerOrder = 460;

engine::SpriteRenderer* Puff(engine::GameObject* parent, const MapSceneRecord::CloudPuff& p) {
    engine::GameObject* go = engine::GameObject::Create("Cloud", parent);
    go->transform()->SetLocalPosition({p.position, 0.0f});
    go->transform()->SetLocalScale({p.scale, p.scale, 1.0f});
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    engine::SpritePtr sprite = MapArt::Sprite(MapArt::SECTORS_ATLAS, p.sprite);
    // A missing picture is logged but the renderer is still made, so the caller gets a valid
    // pointer and the group keeps its count.
    if (!sprite) {
        engine::Log::Error("content: the cloud picture \"{}\" is missing", p.sprite);
    }
    r->SetSprite(std::move(sprite));
    return r;
}

}  // namespace

CloudsController* MapClouds::Build(const MapSceneRecord& record) {
    // The controller is added before its groups exist, yet its Awake collects them from the root's
    // children. The batch therefore has to span the whole build.
    engine::AwakeBatch batch;
    engine::GameObject* root = engine::GameObject::Create(CLOUDS_OBJECT);
    auto* controller = root->AddComponent<CloudsController>();
    std::map<std::string, Clouds*> groups;
    for (const MapSceneRecord::CloudGroup& g : record.clouds) {
        engine::GameObject* go = engine::GameObject::Create(g.id, root);
        go->transform()->SetLocalPosition({g.position, 0.0f});
        if (g.id == CloudsController::BorderClouds) {
            // The frame is drawn over everything and never clears.
            for (const MapSceneRecord::CloudPuff& p : g.puffs) {
                // One above the small clouds, 461 against 460.
                Puff(go, p)->SetSortingOrder(kUnlockerOrder + 1);
            }
            continue;
        }
        auto* clouds = go->AddComponent<Clouds>();
        for (const MapSceneRecord::CloudPuff& p : g.puffs) {
            clouds->cloudsRenderers.emplace_back(Puff(go, p));
        }
        groups[g.id] = clouds;
    }
    // Needs a second pass because a group may name a neighbour that comes later in the record. The
    // frame was never put in `groups` and is skipped, and unknown neighbour ids are dropped.
    for (const MapSceneRecord::CloudGroup& g : record.clouds) {
        auto it = groups.find(g.id);
        if (it == groups.end()) {
            continue;
        }
        for (const std::string& n : g.neighbors) {
            auto other = groups.find(n);
            if (other != groups.end()) {
                it->second->neighbors.emplace_back(other->second);
            }
        }
    }

    engine::GameObject* unlockerObject = engine::GameObject::Create(UNLOCKER_OBJECT);
    auto* unlocker = unlockerObject->AddComponent<CloudsUnlocker>();
    for (const MapSceneRecord::CloudUnlock& c : record.cloudsUnlocker) {
        engine::SpriteRenderer* r = Puff(unlockerObject, c.puff);
        r->SetSortingOrder(kUnlockerOrder);
        r->gameObject()->SetName("Cloud_" + c.hoId);
        // Pairs the cloud with its location id, by which CloudsUnlocker::Start decides whether to
        // hide it.
        unlocker->data.push_back({c.hoId, engine::Ref<engine::GameObject>(r->gameObject())});
    }
    return controller;
}

}  // namespace game
