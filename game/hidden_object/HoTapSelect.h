#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {
struct Finger;
}

namespace game {

// Selects the item under a tap, hit through the camera the scene's controller
// names for that point (the touch selection of the picture).
class HoTapSelect final : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTap(const engine::Finger& finger);

    engine::Subscription tap_;
};

}  // namespace game
