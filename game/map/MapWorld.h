#pragma once

#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

struct MapSceneRecord;
class MapSector;

// Builds the world of the map scene: the three cameras, the ground, one sector
// object per content sector at its place in the map's cached layout, and the
// marker of the suggested sector.
class MapWorld {
public:
    // Layers the cameras draw: the town on the default layer, the world-space
    // interface and the flying objects on their own.
    static constexpr int MAP_UI_LAYER = 5;
    static constexpr int FLYING_OBJECTS_LAYER = 6;
    // The world tooltips ride with the flying objects' camera: it follows the
    // map camera but draws after the town and outside its night tint.
    static constexpr int TOOLTIPS_LAYER = FLYING_OBJECTS_LAYER;
    static constexpr int GROUND_ORDER = -1000;
    static constexpr const char* LAYOUT_SCENE = "map_0";

    struct Parts {
        engine::Camera* mapCamera = nullptr;
        engine::Camera* mapUiCamera = nullptr;
        engine::Camera* flyingObjectsCamera = nullptr;
        engine::GameObject* sectorParticle = nullptr;
        std::vector<MapSector*> sectors;
    };

    static Parts Build(const MapSceneRecord& record);
    // One sector's objects at a map position, its art and outline from the
    // content and the record (a bench builds larger maps from copies).
    static MapSector* BuildSector(const std::string& id, float x, float y,
                                  const MapSceneRecord& record);

private:
    static void BuildGround();
};

}  // namespace game
