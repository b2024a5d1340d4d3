#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/TriggerContacts.h"

#include <string_view>

namespace engine {
class GameObject;
}

namespace game::Cutscene {

// On a dragged item: which drop target (an object tagged
// "CutsceneCollisionItem") it touches now.
class CutsceneCheckItemsCollision : public engine::Component, public engine::TriggerReceiver2D {
public:
    static constexpr std::string_view CollisionTag = "CutsceneCollisionItem";

    bool IsCollision = false;
    engine::Ref<engine::GameObject> colisionObject;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace game::Cutscene
