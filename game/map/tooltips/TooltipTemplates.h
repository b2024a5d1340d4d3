#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class TooltipController;

// The map's tooltip templates, built in code: bubbles in world units with
// their icons, labels and a button over the whole bubble.
class TooltipTemplates {
public:
    static engine::GameObject* Unlock(engine::Transform* parent);
    static engine::GameObject* UpgradeReady(engine::Transform* parent);
    static engine::GameObject* Upgrade(engine::Transform* parent);
    static engine::GameObject* Video(engine::Transform* parent);
    static engine::GameObject* SpecialObjects(engine::Transform* parent);
    static engine::GameObject* UnavailableSector(engine::Transform* parent);

    // Hands the sector kinds' templates to the controller.
    static void SetTemplates(TooltipController& controller);
};

}  // namespace game
