#pragma once

#include <cstdint>
#include <string>

namespace game {

// One row of a play's score breakdown: its title and its points.
struct ScoreComponentData {
    std::string Title;
    int32_t Value = 0;
};

}  // namespace game
