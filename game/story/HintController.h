#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <vector>

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game::Cutscene {

// The hint button of a data-driven cutscene: a press raises OnHint, the root
// asks its running action where the player should act, and the answer comes
// back as Use with the points to show.
class HintController : public engine::Component {
public:
    engine::Signal<> OnHint;
    engine::Ref<engine::Button> _trigger;
    float _refillTimeInSeconds = 2.0f;
    engine::Ref<engine::Image> _refillImage;

    void Use(engine::Vec3 destination);
    void Use(const std::vector<engine::Vec3>& destinations);
    void Break();

    // The points of the running hint; empty when none runs. Nothing draws
    // them yet: the comet comes with the hint animation.
    const std::vector<engine::Vec3>& destinations() const { return destinations_; }

    void EnableHint();
    void DisableHint();
    void OnHintTriggerTap();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<engine::Vec3> destinations_;
    engine::Subscription triggerClick_;
};

}  // namespace game::Cutscene
