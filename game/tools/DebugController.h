#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The key-toggled panel that sets any resource. It lets a player set any
// amount, so it works only when the app turns the debug tools on.
class DebugController final : public engine::Component {
public:
    // Off unless the app is started with its debug-tools switch.
    static void SetEnabled(bool enabled) { enabled_ = enabled; }
    static bool IsEnabled() { return enabled_; }

    engine::Ref<engine::GameObject> debugResourcePanel;

    void TogglePanel();

    // The controller with its hidden panel of resource slots.
    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void Awake() override;
    void Update() override;

private:
    // The D key: a "d" or "D" typed this frame.
    static bool ToggleKeyWentDown();
    bool IsTyping() const;
    // The row that adds books of both kinds.
    static void BuildBooksRow(engine::Transform* panel, float y);

    static inline bool enabled_ = false;
};

}  // namespace game
