/*
 * Builds flying objects from bundle templates, keeps one object per id in `flyingObjects` and
 * takes them off the map again. AddToMap looks up the scene's params, reuses or instantiates the
 * object, starts its flight and then starts the reward cycle in FlyingObjectManager. Only the
 * scene objects are held here; path slots, owned records and reward dates belong to the manager,
 * and the two reach each other through GameManager's slots. A missing param set or template is
 * logged and nothing is added.
 */
#include "game/flying/FlyingObjectController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/ObjectTemplate.h"
#include "game/content/AssetBundleManager.h"
#include "game/core/GameManager.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/flying/MapFlyingObject.h"
#include "game/map/MapCamera.h"
#include "game/map/MapController.h"
#include "game/map/MapWorld.h"

#include <any>

namespace game {

namespace {

// Display layer of the object and its parts, four levels down.
void SetLayerTree(engine::GameObject* go, int layer, int depth) {
    go->SetLayer(layer);
    // The layer is set before this test, so a call with depth 4 covers the root and four
    // generations under it; deeper parts keep the layer they had.
    if (depth <= 0) {
        return;
    }
    for (engine::Transform* child : go->transform()->children()) {
        SetLayerTree(child->gameObject(), layer, depth - 1);
    }
}

// The engine's drawing parts and the flight; a template naming anything else is refused.
const engine::ComponentRegistry& Registry() {
    // Built once, on the first call, and kept from then on, so the pointer put into the
    // instantiate options stays valid.
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        engine::EngineComponents::Register(r);
        r.Register<MapFlyingObject>("MapFlyingObject");
        return r;
    }();
    return registry;
}

}  // namespace

void FlyingObjectController::Awake() {
    GameManager::Register(GameManager::FlyingObjectController, this);
}

void FlyingObjectController::OnDestroy() {
    // This only empties the references; unlike RemoveAllFromMap it neither disables nor destroys
    // the objects.
    flyingObjects.clear();
    if (FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get()) {
        manager->Clear();
    } else {
        GameManager::LogEmptySlot("FlyingObjectManager", "Clear");
    }
}

MapFlyingObject* FlyingObjectController::Instantiate(const std::string& flyingObjectId) {
    AssetBundleManager* bundles = GameManager::AssetBundleManager.Get();
    if (bundles == nullptr) {
        GameManager::LogEmptySlot("AssetBundleManager", "GetFlyingObject");
        return nullptr;
    }
    std::optional<std::string> text = bundles->GetFlyingObject(flyingObjectId);
    if (!text) {
        engine::Log::Error("content error: no flying-object template \"FO_{}\"", flyingObjectId);
        return nullptr;
    }
    std::string error;
    std::shared_ptr<engine::ObjectTemplate> tpl = engine::ObjectTemplate::Parse(*text, &error);
    if (tpl == nullptr) {
        engine::Log::Error("content error: flying object \"FO_{}\": {}", flyingObjectId, error);
        return nullptr;
    }
    // Only the component types the game registered; sprites from the bundle's atlas.
    std::shared_ptr<engine::SpriteAtlas> atlas = bundles->GetFlyingObjectsAtlas();
    engine::TemplateInstantiateOptions options;
    options.registry = &Registry();
    // The lambda holds the atlas by shared pointer, so the atlas lives at least as long as these
    // options. A null atlas answers every name with an empty value.
    options.assets = [atlas](std::string_view name) -> std::any {
        if (atlas == nullptr) {
            return {};
        }
        // Everything up to the first slash is dropped: "atlas/bird" asks for "bird", "a/b/c" for
        // "b/c", and a name without a slash is used whole.
        const size_t slash = name.find('/');
        std::string sprite(slash == std::string_view::npos ? name : name.substr(slash + 1));
        engine::SpritePtr s = atlas->GetSprite(sprite);
        return s != nullptr ? std::any(s) : std::any();
    };
    engine::GameObject* root = tpl->Instantiate(transform(), &error, options);
    if (root == nullptr) {
        engine::Log::Error("content error: flying object \"FO_{}\": {}", flyingObjectId, error);
        return nullptr;
    }
    auto* object = root->GetComponent<MapFlyingObject>();
    if (object == nullptr) {
        engine::Log::Error("content error: \"FO_{}\" carries no MapFlyingObject", flyingObjectId);
        // The tree was made under this transform, so without this it would stay there with no
        // entry pointing to it.
        engine::Destroy(root);
        return nullptr;
    }
    // SetMaterialForEventFlyingObjects: the event looks are drawn into the bundle's own
    // sprites, so no object needs its material swapped here.
    root->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    root->transform()->SetLocalRotation(0.0f);
    root->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    SetLayerTree(root, MapWorld::FLYING_OBJECTS_LAYER, 4);
    return object;
}

void FlyingObjectController::AddToMap(const std::string& flyingObjectId, int32_t path,
                                      bool moveCamera) {
    const FlyingObjectParams* params = GetFlyingObjectParams(flyingObjectId);
    if (params == nullptr) {
        engine::Log::Error("scene error: no flying-object params for \"{}\"", flyingObjectId);
        return;
    }
    // Null means no entry, or an entry whose object is gone; in both cases the assignment below
    // puts a new reference under the id.
    MapFlyingObject* object = GetMapFlyingObject(flyingObjectId);
    if (object == nullptr) {
        object = Instantiate(flyingObjectId);
        if (object == nullptr) {
            return;
        }
        flyingObjects[flyingObjectId] = engine::Ref<MapFlyingObject>(object);
    }
    std::vector<engine::Vec3> points = GetPathPoints(path);
    if (points.empty()) {
        engine::Log::Error("scene error: no flight path {}", path);
    }
    FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get();
    if (manager == nullptr) {
        GameManager::LogEmptySlot("FlyingObjectManager", "HasFlyingObjectReward");
    }
    // Asked before the cycle starts: a new object still counts as new and pays at once.
    const bool reward = manager != nullptr && manager->HasFlyingObjectReward(flyingObjectId);
    object->Run(*params, points, reward);
    if (moveCamera) {
        MapController* map = GameManager::MapController.Get();
        MapCamera* camera = map != nullptr ? map->mapCamera.Get() : nullptr;
        if (camera != nullptr) {
            engine::Vec3 p = object->CurrentPosition();
            camera->GotoPosition({p.x, p.y, 0.0f});
        } else {
            GameManager::LogEmptySlot("MapController", "GotoPosition");
        }
    }
    if (manager != nullptr) {
        // This clears `isNew` and may set the next reward date, so it has to stay below the
        // HasFlyingObjectReward question.
        manager->StartFlyingObjectReward(flyingObjectId);
    }
}

// Touches the scene only: the path slot and the record are given back by
// FlyingObjectManager::RemoveFlyingObjectFromMap. With `specialRemoval` the object is not
// destroyed here, yet its entry goes at once, so the same id can be added again.
void FlyingObjectController::RemoveFromMap(const std::string& flyingObjectId,
                                           bool specialRemoval) {
    auto it = flyingObjects.find(flyingObjectId);
    if (it == flyingObjects.end()) {
        return;
    }
    if (MapFlyingObject* object = it->second.Get()) {
        if (specialRemoval) {
            object->RemoveWithSpecialEffect();
        } else {
            object->Disable();
            engine::Destroy(object->gameObject());
        }
    }
    flyingObjects.erase(it);
}

void FlyingObjectController::RemoveAllFromMap() {
    for (auto& [id, ref] : flyingObjects) {
        if (MapFlyingObject* object = ref.Get()) {
            object->Disable();
            engine::Destroy(object->gameObject());
        }
    }
    flyingObjects.clear();
}

MapFlyingObject* FlyingObjectController::GetMapFlyingObject(const std::string& id) const {
    auto it = flyingObjects.find(id);
    return it != flyingObjects.end() ? it->second.Get() : nullptr;
}

// Returns a pointer into `allFlyingObjects`, good only while that vector is unchanged; with
// duplicate ids the first wins.
const FlyingObjectParams* FlyingObjectController::GetFlyingObjectParams(
    const std::string& id) const {
    for (const FlyingObjectParams& p : allFlyingObjects) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

std::vector<engine::Vec3> FlyingObjectController::GetPathPoints(int32_t path) const {
    for (const FlyingObjectPath& p : paths) {
        if (p.path == path) {
            return p.points;
        }
    }
    return {};
}

// Counts references that still hold an object: three entries with one object gone give 2.
size_t FlyingObjectController::OnMapCount() const {
    size_t n = 0;
    for (const auto& [id, ref] : flyingObjects) {
        n += ref ? 1 : 0;
    }
    return n;
}

}  // namespace game
