#pragma once

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game::Cutscene {

// One plant set of the river crossing: what is still to be picked, the slot
// icon for each count collected and the picture of the finished bundle.
struct PlantsSelekt {
    // The set's plants still in the scene; a plant leaves when it is picked.
    std::vector<engine::Ref<engine::GameObject>> plants;
    // Slot icon for 0 to all plants collected: one more than plants.
    std::vector<engine::SpritePtr> icoList;
    // The bundle's picture in the location's atlas.
    std::string obscureName;
};

}  // namespace game::Cutscene
