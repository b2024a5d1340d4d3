#pragma once

#include "game/core/Config.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One reward row of a statue.
struct MapDecorationData {
    enum class SpecialBehaviour : int32_t { IncreaseEnergyLimit = 0, None = 1 };

    int32_t Value = -1;
    Config::Resources Type = Config::Resources::NONE;
    SpecialBehaviour Behaviour = SpecialBehaviour::None;
    std::string Data;
};

struct MapDecoration {
    // Also its lockit id and its preference key.
    std::string Id = "New Map Decoration";
    int32_t Order = -1;
    std::string SectorId;
    std::vector<MapDecorationData> Rewards;
    int32_t Price = -1;
    Config::Resources Currency = Config::Resources::NONE;
};

struct MapDecorations {
    std::vector<MapDecoration> Data;
};

}  // namespace game
