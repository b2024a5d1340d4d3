#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// A side effect of a purchase.
enum class StoreBehaviour : int32_t {
    SINGLE_ENERGY = 0,
    DOUBLE_ENERGY = 1,
    PERNAMENT_ENERGY = 2,
    NO_ADS = 3,
};

std::string_view StoreBehaviourName(StoreBehaviour behaviour);

}  // namespace game
