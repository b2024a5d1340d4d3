#pragma once

#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/ContentSources.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>
#include <vector>

namespace contentgen {

// The map scene's share of the built-in assets: the record a scene file would
// hold (the map's offset; per sector its tooltip anchors, night decorations,
// lights and the outline of its picture as the tap area), the sectors' raised
// highlights with the map's small effects, and the HUD art.
class MapSceneGen {
public:
    static constexpr const char* RECORD_PATH = "MapScene/MapScene.json";
    // A sector's picture at every level: its size in pixels (one pixel a map
    // unit) and its pivot, low on the building's ground.
    static constexpr int PICTURE_WIDTH = 320;
    static constexpr int PICTURE_HEIGHT = 280;
    static constexpr double PIVOT_X = 0.5;
    static constexpr double PIVOT_Y = 0.15;

    // Sectors whose places lie at most this far apart share their clouds' thinning.
    static constexpr double kCloudNeighbourDistance = 700.0;

    static nlohmann::ordered_json Record(const ContentSources& src,
                                         std::vector<std::string>& problems);
    // A cloud group per sector with its neighbours, and the frame round the map.
    static nlohmann::ordered_json CloudGroups(const ContentSources& src,
                                              std::vector<std::string>& problems);
    // The start sector's small clouds, one per location they wait for.
    static nlohmann::ordered_json CloudsUnlocker(const ContentSources& src);
    // The segments of the day and their darkness colours.
    static nlohmann::ordered_json DaySegments();
    // How each flying object flies, and the flight paths over the town.
    static nlohmann::ordered_json FlyingObjectParams(const ContentSources& src);
    static nlohmann::ordered_json FlyingObjectPaths(const ContentSources& src);
    static AtlasBuilder SectorsAtlas(const ContentSources& src);
    static AtlasBuilder HudAtlas();

    // Outline (convex, counter-clockwise) of the opaque pixels of a sector picture
    // drawn at its size, in map units from the sprite's pivot.
    static std::vector<std::array<double, 2>> Outline(const Canvas& picture, double pivotX,
                                                      double pivotY);
};

}  // namespace contentgen
