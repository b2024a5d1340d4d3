#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct InventoryItem;

// An inventory view of one location: its title and one slot per special
// object. No flow of the game opens it.
class InventoryContainer final : public engine::Component {
public:
    engine::Ref<engine::Text> titleText;
    std::function<engine::GameObject*(engine::Transform* parent)> slotTemplate;
    engine::Ref<engine::GameObject> slotsContent;

    void Create(const InventoryItem& data);
};

}  // namespace game
