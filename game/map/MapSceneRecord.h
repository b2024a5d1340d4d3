#pragma once

#include "engine/core/Math.h"
#include "game/flying/FlyingObjectParams.h"
#include "game/map/daynight/TimeOfDayParams.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// What the map scene file holds beside the objects the code builds: how far
// the map reaches past its 2048 x 2048 base, and per sector its tooltip
// anchors, night decorations, lights and the outline of its picture (the tap
// area). Positions are map units from the sector's own position. Then the
// clouds: a group over each sector with the groups next to it, the frame
// around the map, the small clouds of the start sector's locations; and the
// segments of the day.
struct MapSceneRecord {
    static constexpr std::string_view PATH = "MapScene/MapScene.json";

    struct Point {
        // A TooltipData.TooltipType value for anchors; unused otherwise.
        int32_t type = 0;
        engine::Vec2 position;
    };
    struct NightObject {
        engine::Vec2 position;
        std::string sprite;
        // Fireflies around the decoration.
        bool particles = false;
    };
    struct Light {
        engine::Vec2 position;
        float size = 0.0f;
        engine::Color color;
    };
    struct SectorRecord {
        std::string id;
        std::vector<Point> tooltipsData;
        std::vector<engine::Vec2> outline;
        std::vector<NightObject> nightObjects;
        std::vector<Light> lightingDatas;
        std::vector<Light> statueLightingDatas;
    };

    struct CloudPuff {
        // Map units from the group's position.
        engine::Vec2 position;
        std::string sprite;
        float scale = 1.0f;
    };
    struct CloudGroup {
        // A sector id, or the frame's "Border_clouds".
        std::string id;
        engine::Vec2 position;
        std::vector<std::string> neighbors;
        std::vector<CloudPuff> puffs;
    };
    struct CloudUnlock {
        // A hidden-object location of the start sector.
        std::string hoId;
        // In map units from the map's centre.
        CloudPuff puff;
    };

    engine::Vec2 mapOffset;
    std::vector<SectorRecord> sectors;
    std::vector<CloudGroup> clouds;
    std::vector<CloudUnlock> cloudsUnlocker;
    std::vector<TimeOfDayParams> daySegments;
    std::vector<FlyingObjectParams> flyingObjects;
    std::vector<FlyingObjectPath> flyingObjectPaths;

    const SectorRecord* FindSector(std::string_view id) const;

    // Nothing (and a reason) for text that is not a record.
    static std::optional<MapSceneRecord> Parse(std::string_view text, std::string* error = nullptr);
    // The built-in record; an empty one, with a logged content error, when it is
    // missing or damaged (the map then has no offset and square tap areas).
    static MapSceneRecord LoadBuiltIn();
};

}  // namespace game
