#pragma once

#include "engine/core/Component.h"

namespace game {

// Sits on the building upgrade window's renovate button: once the button
// shows, the tutorial's renovation step may begin.
class TutorialUtils final : public engine::Component {
public:
    // Starts step 14 when steps 13 and 14 are registered, "step13" is
    // completed and "step14" is not.
    static void ShowTutorialStep14();

protected:
    void OnEnable() override;
};

}  // namespace game
