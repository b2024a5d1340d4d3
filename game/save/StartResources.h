#pragma once

#include "game/core/Config.h"

#include <cstdint>

namespace game {

// What a new game holds. The content tool checks the tour's first upgrade
// against it, so the two cannot drift apart.
struct StartAmount {
    Config::Resources resource;
    int32_t value;
};

inline constexpr StartAmount START_RESOURCES[] = {
    {Config::Resources::ENERGY, Config::START_ENERGY},
    {Config::Resources::MAIN_CURRENCY, Config::START_MAIN_CURRENCY},
    {Config::Resources::SPECIAL_CURRENCY, Config::START_SPECIAL_CURRENCY},
    {Config::Resources::WOOD, 2},
    {Config::Resources::BRICK, 4},
    {Config::Resources::NAILS, 2},
    {Config::Resources::HAMMER, 4},
    {Config::Resources::SECTOR_CURRENCY, 3},
};

}  // namespace game
