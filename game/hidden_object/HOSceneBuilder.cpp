/*
 * Builds the hidden-object picture for the current location, once. BuildHOScene finds the
 * location, settles on a layout version that is cached, and turns its layers into items and
 * scenery whose sorting order is the layer's index. It then adds an ambient effect and announces
 * the finished lists in an event. The ids and the version live in GameManager and are corrected
 * there along the way, so later steps and other readers see the corrected values.
 */
#include "game/hidden_object/HOSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Selectable.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HoItem.h"
#include "game/hidden_object/Material.h"
#include "game/hidden_object/ShineSweep.h"
#include "game/hidden_object/SpriteMaterial.h"
#include "game/save/PlayerManager.h"

#include <algorithm>

namespace game {

// BuildHOScene rejects a template result without a HoItem, so that component is required on the
// object.
engine::GameObject* HOSceneBuilder::BuildItemTemplate(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("HoItem", parent);
    go->AddComponent<engine::SpriteRenderer>();
    go->AddComponent<engine::BoxCollider2D>();
    go->AddComponent<engine::Selectable>();
    go->AddComponent<ShineSweep>();
    go->AddComponent<HoItem>();
    return go;
}

// Tries the requested version, then the one equal to the stars, then each lower one down to 0. For
// example, request 5 with 3 stars tries 5, 3, 2, 1, 0. Returns -1 when none is cached or there is
// no content manager.
int32_t HOSceneBuilder::ChooseVersion(const std::string& locationId, int32_t sceneVersion,
                                      int32_t stars) {
    ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        return -1;
    }
    if (content->GetAllLayersByScene(locationId, sceneVersion) != nullptr) {
        return sceneVersion;
    }
    // Star versions run from 0 to 4, so a count of 6 is looked up as 4.
    const int32_t byStars = std::clamp(stars, 0, 4);
    if (content->GetAllLayersByScene(locationId, byStars) != nullptr) {
        return byStars;
    }
    // A location with fewer versions than the player's stars (two versions at
    // two stars) plays the highest version it has below.
    for (int32_t v = byStars - 1; v >= 0; --v) {
        if (content->GetAllLayersByScene(locationId, v) != nullptr) {
            engine::Log::Warn("layout {} and {} of \"{}\" are not cached; version {} is built",
                              sceneVersion, byStars, locationId, v);
            return v;
        }
    }
    return -1;
}

void HOSceneBuilder::Start() {
    BuildHOScene();
}

// Gives the object its own copy of the light material instead of the shared one. Without a light
// material the object keeps its ordinary look.
void HOSceneBuilder::GiveLight(engine::GameObject* object) const {
    if (lightMaterial) {
        SpriteMaterial::Set(object, lightMaterial->Copy());
    }
}

// Makes two objects for one scenery layer, both at the same place and sorting order. The first
// takes its sprite from the layer's Screen image, the second from the layer's own name, and both
// go into decoList.
void HOSceneBuilder::BuildDeco(const std::string& layerName, const std::vector<SlotImage>& images,
                               int32_t index, engine::GameObject* container, bool flashlight) {
    ContentManager* content = GameManager::ContentManager.Get();
    AssetManager* assets = GameManager::AssetManager.Get();
    const std::string& locationId = GameManager::LocationId;
    // Looks the position up by GameManager::SceneVersion, so BuildHOScene has to store the chosen
    // version before it builds any layer. Without a Screen image the object is not moved, and an
    // error is logged.
    auto place = [&](engine::GameObject* go) {
        const SlotImage* screen = content->GetImage(
            locationId, layerName, GameManager::SceneVersion, SlotImage::ImageType::Screen);
        if (screen != nullptr) {
            go->transform()->SetPosition({screen->x, screen->y, 0.0f});
        } else {
            engine::Log::Error(
                "content: scenery \"{}\" of \"{}\" has no Screen image in version {}", layerName,
                locationId, GameManager::SceneVersion);
        }
    };
    auto sprite = [&](const std::string& name) {
        return assets != nullptr ? assets->GetSpriteFromAtlas(locationId, name) : nullptr;
    };

    std::string imageName;
    // The first image of the Screen type decides the sprite's name; later ones are not looked at.
    for (const SlotImage& image : images) {
        if (image.type == static_cast<int32_t>(SlotImage::ImageType::Screen)) {
            imageName = image.name;
            break;
        }
    }
    engine::GameObject* deco = engine::GameObject::Create(layerName, container);
    place(deco);
    auto* renderer = deco->AddComponent<engine::SpriteRenderer>(sprite(imageName));
    renderer->SetSortingOrder(index);
    if (flashlight) {
        GiveLight(deco);
    }
    decoList.push_back(deco);

    // The right half of a split picture; in other modes it lies on its sprite.
    engine::GameObject* copy = engine::GameObject::Create(CopyName(layerName), container);
    place(copy);
    auto* copyRenderer = copy->AddComponent<engine::SpriteRenderer>(sprite(layerName));
    copyRenderer->SetSortingOrder(index);
    if (flashlight) {
        GiveLight(copy);
    }
    decoList.push_back(copy);
}

void HOSceneBuilder::BuildHOScene() {
    if (built_) {
        return;
    }
    // Set before the checks below, so a call that ends early for lack of content is not tried
    // again.
    built_ = true;
    ContentManager* content = GameManager::ContentManager.Get();
    AssetManager* assets = GameManager::AssetManager.Get();
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (assets != nullptr) {
        assets->InvokeAtlasCallbacks();
    } else {
        GameManager::LogEmptySlot("AssetManager", "InvokeAtlasCallbacks");
    }
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetLocation");
        return;
    }
    const Location* location =
        content->GetLocation(GameManager::MapId, GameManager::SectorId, GameManager::LocationId);
    if (location == nullptr) {
        // A stale sector id: the location belongs to another sector.
        if (const Sector* sector =
                content->GetSectorForLocation(GameManager::MapId, GameManager::LocationId)) {
            // The corrected sector is stored globally because the second lookup, the star count
            // below and later readers use it too.
            GameManager::SectorId = sector->id;
        }
        location = content->GetLocation(GameManager::MapId, GameManager::SectorId,
                                        GameManager::LocationId);
    }
    // A location that is still unknown does not stop the build. The flashlight is then off, and
    // the layers are looked up by location id alone.
    if (location == nullptr) {
        engine::Log::Error("content: location \"{}\" is in no sector of \"{}\"",
                           GameManager::LocationId, GameManager::MapId);
    }
    const bool flashlight = location != nullptr && location->hoLocation.useFlashLight;

    const int32_t stars =
        player != nullptr
            ? player->GetStars(GameManager::MapId, GameManager::SectorId, GameManager::LocationId)
            : 0;
    const int32_t version =
        ChooseVersion(GameManager::LocationId, GameManager::SceneVersion, stars);
    // The -1 from ChooseVersion means no layout and must not reach the lookup.
    const std::vector<Layer>* layers =
        version >= 0 ? content->GetAllLayersByScene(GameManager::LocationId, version) : nullptr;
    if (layers == nullptr) {
        engine::Log::Error("content: no layout of \"{}\" is cached", GameManager::LocationId);
    } else if (version != GameManager::SceneVersion) {
        // Items, slots and images read the version from here on.
        GameManager::SceneVersion = version;
    }

    if (layers != nullptr) {
        for (size_t i = 0; i < layers->size(); ++i) {
            const Layer& layer = (*layers)[i];
            // The index counts every layer, whatever its type, so items and scenery keep their
            // relative depth: layer 4 is drawn over layer 3.
            const auto index = static_cast<int32_t>(i);
            engine::GameObject* container = engine::GameObject::Create(layer.name, gameObject());
            container->transform()->SetPosition({0.0f, 0.0f, 0.0f});
            switch (static_cast<Layer::LayerType>(layer.type)) {
                case Layer::LayerType::Item: {
                    engine::GameObject* go =
                        itemTemplate ? itemTemplate(container->transform()) : nullptr;
                    auto* item = go != nullptr ? go->GetComponent<HoItem>() : nullptr;
                    if (item == nullptr) {
                        engine::Log::Error("scene 3: the item template makes no item");
                        // Leaves just the switch: this layer's container stays empty and the loop
                        // goes on with the next layer.
                        break;
                    }
                    go->SetName(layer.name);
                    go->transform()->SetPosition({0.0f, 0.0f, 0.0f});
                    if (flashlight) {
                        GiveLight(go);
                    }
                    item->Create(layer.name, index);
                    hoItemList.push_back(item);
                    break;
                }
                case Layer::LayerType::Deco:
                    BuildDeco(layer.name, layer.images, index, container, flashlight);
                    break;
                // An Anim layer gets its named container but nothing inside it.
                case Layer::LayerType::Anim:
                    break;
            }
        }
    }

    // The effect depends on the location alone, so it is made even when no layout was found. A
    // location without a field, or a field without a template, simply has none.
    const std::string_view field = AmbientEffects::FieldFor(GameManager::LocationId);
    if (!field.empty()) {
        auto it = particleTemplates.find(std::string(field));
        if (it != particleTemplates.end() && it->second) {
            if (engine::GameObject* effect = it->second()) {
                effect->transform()->SetPosition({0.0f, 0.0f, 0.0f});
            }
        }
    }

    if (auto* events = GameManager::EventManager.Get()) {
        // Sent last so that listeners receive complete lists. With no cached layout the event
        // still goes out, with nothing added to either list by this build; without a content
        // manager the method has returned before this point.
        events->DispatchOnHOSceneCreated(hoItemList, decoList);
    } else {
        GameManager::LogEmptySlot("EventManager", "DispatchOnHOSceneCreated");
    }
}

}  // namespace game
