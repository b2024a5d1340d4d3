/*
 * Assembles the map's object tree in code. Build makes the cameras and the ground, then walks the
 * content's sectors, finds each one's place in the cached layout and has BuildSector create its
 * objects; the scene record adds outlines, night objects, tooltip anchors and lights. A missing
 * ground picture, layout or sector place is logged and the build carries on without it. The pieces
 * that need handling later come back as plain pointers in Parts.
 */
#include "game/map/MapWorld.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/input/Selectable.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapArt.h"
#include "game/map/MapSceneRecord.h"
#include "game/map/MapSector.h"

#include <string>

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::SpriteRenderer;
using engine::Vec2;

// A higher depth draws later, so a camera made without clearing lays its layers over what the
// lower ones drew. The background colour is set on all of them but shows only where the clear flag
// is SolidColor.
engine::Camera* MakeCamera(const char* name, float depth, uint32_t mask, bool clear) {
    GameObject* go = GameObject::Create(name);
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetDepth(depth);
    camera->SetCullingMask(mask);
    camera->SetClearFlags(clear ? engine::CameraClearFlags::SolidColor
                                : engine::CameraClearFlags::Nothing);
    // Beyond the map's edge lies the sea.
    camera->SetBackgroundColor(Color::FromRgba8(62, 120, 170));
    return camera;
}

// The common recipe for the map's particle effects: one spark sprite, with colour, rate, speed,
// size and arc left to the caller. The object is returned rather than the component, so a caller
// that wants another lifetime or direction fetches the ParticleSystem from it.
GameObject* Effect(const char* name, GameObject* parent, Color start, Color end, float rate,
                   float speed, float size, float arc = 360.0f) {
    GameObject* go = GameObject::Create(name, parent);
    auto* particles = go->AddComponent<ParticleSystem>();
    particles->sprite = MapArt::Sprite(MapArt::SECTORS_ATLAS, "spark");
    particles->startColor = start;
    particles->endColor = end;
    particles->rate = rate;
    particles->speed = speed;
    particles->startSize = size;
    // Sparks shrink as they age: a start size of 20 ends at 8.
    particles->endSize = size * 0.4f;
    particles->lifetime = 1.2f;
    particles->arcDegrees = arc;
    // The highest rate asked for here, 60, with a lifetime of 1.2 keeps about 72 sparks alive,
    // just under this cap; a higher rate or a longer life would run into it.
    particles->maxParticles = 80;
    return go;
}

SpriteRenderer* Renderer(const char* name, GameObject* parent) {
    return GameObject::Create(name, parent)->AddComponent<SpriteRenderer>();
}

// A box over the level-0 picture, for a sector whose outline is not recorded.
std::vector<Vec2> FallbackOutline(const std::string& sectorId) {
    engine::SpritePtr sprite;
    AssetManager* assets = GameManager::AssetManager.Get();
    ContentManager* content = GameManager::ContentManager.Get();
    const Sector* sector = content ? content->GetSector(GameManager::MapId, sectorId) : nullptr;
    // The list of upgrades must be checked before its first entry is read; a sector without
    // upgrades goes on to the fixed box below.
    if (assets != nullptr && sector != nullptr && !sector->upgrades.empty()) {
        sprite = assets->GetSpriteFromAtlas("map_0", sector->upgrades[0].imageId);
    }
    if (!sprite) {
        // With no picture to measure, the sector still gets an area to hit: 300 wide and 250 high,
        // reaching 40 below its origin.
        return {{-150, -40}, {150, -40}, {150, 210}, {-150, 210}};
    }
    Vec2 size = sprite->bounds();
    // The pivot is a fraction of the size, and the sprite is drawn with its pivot at the object's
    // origin. A 200 by 100 picture with its pivot at (0.5, 0.2) has its left edge at -100 and its
    // bottom at -20, so the box runs to (100, 80).
    float left = -sprite->pivot.x * size.x;
    float bottom = -sprite->pivot.y * size.y;
    return {{left, bottom},
            {left + size.x, bottom},
            {left + size.x, bottom + size.y},
            {left, bottom + size.y}};
}

}  // namespace

void MapWorld::BuildGround() {
    AssetManager* assets = GameManager::AssetManager.Get();
    engine::SpritePtr ground =
        assets != nullptr ? assets->GetSpriteFromAtlas(LAYOUT_SCENE, "map_ground") : nullptr;
    if (!ground) {
        engine::Log::Error("content: the map ground picture is missing from \"{}\"", LAYOUT_SCENE);
        return;
    }
    // Created only once the picture is known to exist, so a failed lookup leaves no empty Ground
    // object behind.
    auto* r = GameObject::Create("Ground")->AddComponent<SpriteRenderer>(ground);
    r->SetSortingOrder(GROUND_ORDER);
}

// Builds a root at the map position with a body under it that carries the collider, the renderers,
// the effects and the MapSector component. The record may not know the sector: it is then built
// all the same, with a fallback outline and without night objects, tooltip anchors or lights. Of
// the renderers made here only the night lamps are given a sprite; the building's own are left
// without one.
MapSector* MapWorld::BuildSector(const std::string& id, float x, float y,
                                 const MapSceneRecord& record) {
    const MapSceneRecord::SectorRecord* rec = record.FindSector(id);
    GameObject* root = GameObject::Create(id);
    root->transform()->SetPosition({x, y, 0.0f});

    GameObject* body = GameObject::Create("Sector", root);
    body->AddComponent<SpriteRenderer>();
    // A polygon needs at least three points, so a record with fewer counts as having no outline
    // and the box from FallbackOutline is used.
    std::vector<Vec2> outline =
        rec != nullptr && rec->outline.size() >= 3 ? rec->outline : FallbackOutline(id);
    body->AddComponent<engine::PolygonCollider2D>(std::move(outline));
    body->AddComponent<engine::Selectable>();

    // The nesting matters: Clone hangs under Background and StatueUpDown under Clone, so each
    // moves and scales with its parent, while Statue hangs directly under the body.
    SpriteRenderer* bg = Renderer("Background", body);
    SpriteRenderer* clone = Renderer("Clone", bg->gameObject());
    SpriteRenderer* statueUpDown = Renderer("StatueUpDown", clone->gameObject());
    SpriteRenderer* statue = Renderer("Statue", body);
    for (const char* part : {"Lights", "Sprites", "Particles"}) {
        GameObject::Create(part, statue->gameObject());
    }

    std::vector<engine::Ref<GameObject>> nightObjects;
    // The Night parent is made only when there is something to put under it.
    if (rec != nullptr && !rec->nightObjects.empty()) {
        GameObject* night = GameObject::Create("Night", body);
        for (const MapSceneRecord::NightObject& n : rec->nightObjects) {
            GameObject* object = GameObject::Create("NightObject", night);
            object->transform()->SetLocalPosition({n.position, 0.0f});
            GameObject::Create("Anchor", object);
            SpriteRenderer* lamp = Renderer("Sprites", object);
            lamp->SetSprite(MapArt::Sprite(MapArt::SECTORS_ATLAS, n.sprite));
            // Every night object gets a Particles child, with or without fireflies in it, so the
            // structure below it is the same for all.
            GameObject* particles = GameObject::Create("Particles", object);
            if (n.particles) {
                GameObject* flies = Effect("Fireflies", particles, {1.0f, 0.92f, 0.5f, 0.9f},
                                           {1.0f, 0.8f, 0.3f, 0.0f}, 3.0f, 18.0f, 9.0f);
                flies->transform()->SetLocalPosition({0.0f, 60.0f, 0.0f});
            }
            nightObjects.emplace_back(object);
        }
    }

    auto* sector = body->AddComponent<MapSector>();
    sector->bgSectorRenderer = bg;
    sector->spriteCloneRenderer = clone;
    sector->statueSpriteRenderer = statue;
    sector->statueUpDownSpriteRenderer = statueUpDown;
    // The list is moved into the component, so the local one must not be read after this line.
    sector->nightObjects = std::move(nightObjects);
    // The effects: lifted sparkle, drop-back dust, the upgrade's burst and
    // stones, and the dust of an upgrade at work.
    GameObject* pickup = Effect("PickupParticle", body, {1.0f, 0.9f, 0.45f, 1.0f},
                                {1.0f, 0.8f, 0.3f, 0.0f}, 14.0f, 50.0f, 14.0f);
    // Offsets are relative to the body: the sparkle starts 60 above its origin, the work dust 80
    // and the finishing burst 100, while the landing dust and the stones stay at the origin.
    pickup->transform()->SetLocalPosition({0.0f, 60.0f, 0.0f});
    // Dust along the ground where the building lands.
    GameObject* lower = Effect("LowerParticle", body, {0.85f, 0.78f, 0.62f, 0.8f},
                               {0.8f, 0.75f, 0.6f, 0.0f}, 40.0f, 60.0f, 20.0f, 170.0f);
    // Landing dust lives half as long as the 1.2 that Effect sets.
    if (auto* dust = lower->GetComponent<ParticleSystem>()) {
        dust->lifetime = 0.6f;
    }
    GameObject* finish = Effect("UpgradeFinishParticle", body, {1.0f, 0.95f, 0.55f, 1.0f},
                                {1.0f, 0.6f, 0.2f, 0.0f}, 60.0f, 160.0f, 16.0f);
    finish->transform()->SetLocalPosition({0.0f, 100.0f, 0.0f});
    GameObject* stones = Effect("UpgradeFinishStonesParticle", body, {0.55f, 0.45f, 0.35f, 1.0f},
                                {0.5f, 0.42f, 0.35f, 0.0f}, 30.0f, 120.0f, 12.0f, 140.0f);
    GameObject* working = Effect("UpgradeInProgressParticle", body, {0.9f, 0.85f, 0.7f, 0.8f},
                                 {0.9f, 0.85f, 0.7f, 0.0f}, 8.0f, 40.0f, 20.0f, 90.0f);
    working->transform()->SetLocalPosition({0.0f, 80.0f, 0.0f});
    sector->sectorPickupParticle = pickup;
    sector->sectorLowerParticle = lower;
    sector->sectorUpgradeFinishParticle = finish;
    sector->sectorUpgradeFinishStonesParticle = stones;
    sector->sectorUpgradeInProgressParticle = working;

    if (rec != nullptr) {
        for (const MapSceneRecord::Point& anchor : rec->tooltipsData) {
            // Anchors and lights hang on the root and not on the body, so moving the body leaves
            // them where they are.
            GameObject* go = GameObject::Create("TooltipAnchor", root);
            go->transform()->SetLocalPosition({anchor.position, 0.0f});
            // The recorded type is cast as it stands, without a range check, so the record's
            // values must stay in step with TooltipData::TooltipType.
            sector->tooltipsData.push_back(
                {static_cast<TooltipData::TooltipType>(anchor.type), go->transform()});
        }
        // Used for both light lists, which differ only in the name given to the objects. Each
        // light becomes an empty object that holds the position, and the entry refers to its
        // transform instead of copying coordinates.
        auto lights = [root](const std::vector<MapSceneRecord::Light>& list, const char* name) {
            std::vector<MapLightingData> out;
            for (const MapSceneRecord::Light& l : list) {
                GameObject* go = GameObject::Create(name, root);
                go->transform()->SetLocalPosition({l.position, 0.0f});
                out.push_back({go->transform(), l.size, l.color});
            }
            return out;
        };
        sector->lightingDatas = lights(rec->lightingDatas, "Light");
        sector->statueLightingDatas = lights(rec->statueLightingDatas, "StatueLight");
    }
    return sector;
}

MapWorld::Parts MapWorld::Build(const MapSceneRecord& record) {
    // Lives until the function returns, so everything below is created inside one batch.
    // BuildSector opens none of its own.
    engine::AwakeBatch batch;
    Parts parts;
    const uint32_t all = 0xFFFFFFFFu;
    const uint32_t uiBit = engine::Camera::LayerBit(MAP_UI_LAYER);
    const uint32_t foBit = engine::Camera::LayerBit(FLYING_OBJECTS_LAYER);
    // The map camera draws everything except the two layers that have their own cameras; leaving a
    // bit in would draw that layer twice. With layer n at bit n, taking out layers 5 and 6 leaves
    // the mask 0xFFFFFF9F.
    parts.mapCamera = MakeCamera("MapCamera", 0.0f, all & ~uiBit & ~foBit, true);
    parts.mapCamera->gameObject()->SetTag("MainCamera");
    // Depths 0, 1 and 2 put the flying objects over the town and the interface over both. Only the
    // first camera clears, or the later ones would wipe the picture beneath them.
    parts.flyingObjectsCamera = MakeCamera("FlyingObjectsCamera", 1.0f, foBit, false);
    parts.mapUiCamera = MakeCamera("MapUiCamera", 2.0f, uiBit, false);

    BuildGround();

    ContentManager* content = GameManager::ContentManager.Get();
    // A null list, from an empty content slot or an unknown map, gives a world without sectors and
    // no error here; the message below is only for sectors that lack a layout.
    const std::vector<Sector>* sectors =
        content != nullptr ? content->GetSectors(GameManager::MapId) : nullptr;
    const std::vector<Layer>* layout =
        content != nullptr ? content->GetAllLayersByScene(LAYOUT_SCENE, 0) : nullptr;
    if (sectors != nullptr && layout == nullptr) {
        engine::Log::Error("content: the map layout \"{}_v0\" is not loaded; no sectors placed",
                           LAYOUT_SCENE);
    }
    if (sectors != nullptr && layout != nullptr) {
        for (const Sector& sector : *sectors) {
            const Layer* place = nullptr;
            for (const Layer& layer : *layout) {
                // Layers are matched to sectors by name, and the first match wins. A layer without
                // images is passed over because the position is read from its first image below.
                if (layer.name == sector.id && !layer.images.empty()) {
                    place = &layer;
                    break;
                }
            }
            if (place == nullptr) {
                engine::Log::Error("content: sector \"{}\" has no place in \"{}_v0\"; skipped",
                                   sector.id, LAYOUT_SCENE);
                // One sector without a place does not stop the others, so parts.sectors can be
                // shorter than the content's list and must not be indexed in step with it.
                continue;
            }
            parts.sectors.push_back(
                BuildSector(sector.id, place->images[0].x, place->images[0].y, record));
        }
    }

    // The marker over the suggested next sector.
    GameObject* marker = Effect("SectorParticle", nullptr, {1.0f, 0.95f, 0.6f, 1.0f},
                                {1.0f, 0.85f, 0.3f, 0.0f}, 16.0f, 70.0f, 16.0f, 60.0f);
    if (auto* particles = marker->GetComponent<ParticleSystem>()) {
        // The sparks sort at 500 and the arrow at 501, far above the ground's -1000, and the arrow
        // stays in front of its own sparks.
        particles->SetSortingOrder(500);
        particles->directionDegrees = 90.0f;
    }
    // As a child of the marker, the arrow moves with it and is hidden and shown together with it.
    SpriteRenderer* arrow = Renderer("Arrow", marker);
    arrow->SetSprite(MapArt::Sprite(MapArt::SECTORS_ATLAS, "marker_arrow"));
    arrow->SetSortingOrder(501);
    // The arrow bobs over the roof it points at.
    engine::Tweens::MoveLocalY(arrow->transform(), 18.0f, 0.6)
        .SetEase(engine::EaseType::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    // Starts hidden and without a parent: whoever suggests a sector has to place it and switch it
    // on.
    marker->SetActive(false);
    parts.sectorParticle = marker;
    return parts;
}

}  // namespace game
