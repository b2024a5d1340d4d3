#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The confirmation to skip the rest of the tutorial, opened by the skip
// control of every step. A plain panel of its scene's interface, not a
// stacked window.
class CompleteTutorialWindow final : public engine::Component {
public:
    void Show();
    void Hide();
    void OnYes();
    void OnNo() { Hide(); }

    // The panel, hidden.
    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    static bool InHiddenObjectScene();
    static void SetSceneCameraBlur(bool enabled);
};

}  // namespace game
