#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <vector>

namespace engine {
class Button;
class Image;
struct Finger;
}  // namespace engine

namespace game::Cutscene {

class IHintAnimation;

// The hint button of a data-driven cutscene: a press raises OnHint, the root
// asks its running action where the player should act, and the answer comes
// back as Use with the points to show. Hints are free: after each one the
// button is off while the fill image refills. Any touch stops the comet.
class HintController : public engine::Component {
public:
    engine::Signal<> OnHint;
    engine::Ref<engine::Button> _trigger;
    float _refillTimeInSeconds = 2.0f;
    engine::Ref<engine::Image> _refillImage;

    // The comet of this object (its HintAnimation) to one point, or to
    // several in turn: point i starts i times the comet's duration after
    // point i - 1 was shown, the first one frame after the call.
    void Use(engine::Vec3 destination);
    void Use(const std::vector<engine::Vec3>& destinations);
    void Use(IHintAnimation& animation);
    // Stops the running hint; the refill goes on.
    void Break();

    // The animation of the running hint, or null.
    IHintAnimation* current() const;
    // The points of the running hint; empty when none runs.
    const std::vector<engine::Vec3>& destinations() const { return destinations_; }
    // Whether a press of the button is taken now.
    bool hintEnabled() const { return triggerClick_.Active(); }

    void EnableHint();
    void DisableHint();
    void Refill();
    void OnRefillUpdate(float value);
    void OnRefillComplete();
    void OnHintTriggerTap();
    void OnFingerDown(const engine::Finger& finger);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    IHintAnimation* OwnAnimation();
    engine::Routine ShowInTurn(std::vector<engine::Vec3> destinations);

    // _current with a handle on its component, so a destroyed one reads empty.
    IHintAnimation* current_ = nullptr;
    engine::Ref<engine::Object> currentOwner_;
    std::vector<engine::Vec3> destinations_;
    engine::Subscription triggerClick_;
    engine::Subscription fingerDown_;
    engine::TweenHandle refill_;
};

}  // namespace game::Cutscene
