#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class FloatingText;

// Makes the floating numbers of finds and reel rewards.
class FloatingTextController final : public engine::Component {
public:
    // The template of one floating number.
    std::function<engine::GameObject*(engine::Transform* parent)> floatingTextTemplate;

    FloatingText* Add(int32_t from, int32_t to, engine::Vec3 position, bool showPlus);
};

}  // namespace game
