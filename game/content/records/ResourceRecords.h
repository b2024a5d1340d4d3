#pragma once

#include "game/core/Config.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Icon, price and kind of one Config::Resources value.
struct Resource {
    std::string id;
    // Sprite name in the RESOURCE sprite list.
    std::string image;
    int32_t price = 0;
    Config::Resources type = Config::Resources::NONE;
};

// The built-in resource definitions: one row per resource type.
struct Materials {
    std::vector<Resource> resources;

    void AddResource() { resources.emplace_back(); }
    const std::vector<Resource>& GetResourceList() const { return resources; }
    // One row per value except NONE, in value order, only `type` set.
    void CreateResourcesOfAllType();
};

}  // namespace game
