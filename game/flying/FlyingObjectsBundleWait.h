#pragma once

#include <cstdint>
#include <string>
#include "game/content/AssetBundleManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/flying/FlyingObjectManager.h"

namespace game {

// Placing a flying object waits for the flying-objects bundle. Each placer listens once to
// both outcomes; a request while the bundle is on its way joins that load rather than
// starting a second one. False (logged) while a slot is empty: nothing was asked for.
template <class T>
bool WaitForFlyingObjectsBundle(T* owner, void (T::*loaded)(), void (T::*notLoaded)()) {
    EventManager* events = GameManager::EventManager.Get();
    AssetBundleManager* bundles = GameManager::AssetBundleManager.Get();
    if (events == nullptr || bundles == nullptr) {
        GameManager::LogEmptySlot(events == nullptr ? "EventManager" : "AssetBundleManager",
                                  "LoadFlyingObjectsAssetBundle");
        return false;
    }
    const bool loading = events->ListenerCount(EventManager::FLYING_OBJECTS_LOADED) > 0;
    events->AddOnce(EventManager::FLYING_OBJECTS_LOADED, owner, loaded);
    events->AddOnce(EventManager::FLYING_OBJECTS_NOT_LOADED, owner, notLoaded);
    if (!loading) {
        bundles->LoadFlyingObjectsAssetBundle(true, false, true);
    }
    return true;
}

template <class T>
void StopWaitingForFlyingObjectsBundle(T* owner, void (T::*loaded)(), void (T::*notLoaded)()) {
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Remove(EventManager::FLYING_OBJECTS_LOADED, owner, loaded);
        events->Remove(EventManager::FLYING_OBJECTS_NOT_LOADED, owner, notLoaded);
    }
}

// After a placement: the bundle goes unless another placer still waits for it.
inline void ReleaseFlyingObjectsBundle() {
    EventManager* events = GameManager::EventManager.Get();
    const bool waiting =
        events != nullptr && events->ListenerCount(EventManager::FLYING_OBJECTS_LOADED) > 0;
    if (AssetBundleManager* bundles = GameManager::AssetBundleManager.Get();
        bundles != nullptr && !waiting) {
        bundles->UnloadFlyingObjectsAssetBundle();
    }
}

// A placement that did not happen gives its reserved path back; the object waits in the hangar.
inline void FreeUnplacedFlyingObjectPath(const std::string& id, int32_t path) {
    if (FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get();
        manager != nullptr && path >= 0 && !manager->IsFlyingObjectPlacedOnMap(id)) {
        manager->FreePath(path);
    }
}

}  // namespace game
