#pragma once

#include <string>

namespace game {

// One keyed text of a story database.
struct StoryData {
    std::string Id;
    std::string Data;
};

}  // namespace game
