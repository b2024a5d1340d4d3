#pragma once

namespace game {

class CloudsController;
struct MapSceneRecord;

// Builds the map's cloud layer from the scene record: one group per sector
// with its neighbours, the frame around the map, and the small clouds the
// start sector's locations clear.
class MapClouds {
public:
    static constexpr const char* CLOUDS_OBJECT = "Clouds";
    static constexpr const char* UNLOCKER_OBJECT = "CloudsUnlocker";

    static CloudsController* Build(const MapSceneRecord& record);
};

}  // namespace game
