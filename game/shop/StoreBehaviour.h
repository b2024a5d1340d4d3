#pragma once

#include <cstdint>

namespace game {

// What a purchase does beyond the resources it grants.
enum class StoreBehaviour : int32_t {
    SINGLE_ENERGY = 0,
    DOUBLE_ENERGY = 1,
    PERNAMENT_ENERGY = 2,
    NO_ADS = 3,
};

}  // namespace game
