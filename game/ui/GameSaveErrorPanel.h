#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Tells the player on the map that the last save could not be written. It lies
// over the map and its windows, not on the window stack, and keeps quiet for a
// minute after it was closed (and in the first minute of a run) so a failing
// disk does not bury the game under panels.
class GameSaveErrorPanel final : public engine::Component {
public:
    static constexpr double DELAY = 60.0;

    // Shows the panel unless it is shown or the minute has not passed.
    void Show();
    // The panel's buttons.
    void Close();
    bool IsShown() const;

    // Built hidden.
    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    // Game time of the last closing.
    double _lastTime = 0.0;
};

}  // namespace game
