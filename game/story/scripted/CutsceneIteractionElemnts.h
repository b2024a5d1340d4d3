#pragma once

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game::Cutscene {

// One step of a scripted cutscene's inventory puzzle, as its template lists it.
struct CutsceneIteractionElemnts {
    std::string name;
    // What the player taps, picks up or uses in this step.
    engine::Ref<engine::GameObject> elemnt;
    // Where the hint comet flies; the element itself when empty.
    engine::Ref<engine::Transform> hint;
    engine::SpritePtr hudIcons;
    engine::SpritePtr bacgraund;
    // The bubble's line for a wrong move in this step.
    int idDialog = 0;
};

}  // namespace game::Cutscene
