#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game::Cutscene {

// One loose part of the airship, as the template lists it.
struct MatchZappelinPart {
    // Where the part lies when the assembly starts; filled at run time.
    engine::Vec3 startPosition{};
    // The loose part: sprite, selectable, trigger collider and contact check.
    engine::Ref<engine::GameObject> partObject;
    // Its outline at the assembled airship, tagged as a drop target; its
    // collider is on only while the part is held.
    engine::Ref<engine::GameObject> matcheObject;
    // The part's marker in the info panel.
    engine::Ref<engine::Image> hudElement;
};

}  // namespace game::Cutscene
