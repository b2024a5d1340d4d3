#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/hint/HintManager.h"

#include <cstdint>

namespace engine {
class Animator;
class Button;
class Image;
}  // namespace engine

namespace game {

// The hint button of one kind: its ring fills with the refill animation and
// empties when the kind runs out, and its eye blinks now and then.
class HoHintSlot : public engine::Component {
public:
    static constexpr const char* EYE_STATE = "MainHintFullBlinkAnimation";
    static constexpr float FIRST_BLINK_DELAY = 5.0f;
    static constexpr float MIN_BLINK_PAUSE = 1.5f;
    static constexpr float MAX_BLINK_PAUSE = 5.0f;

    HintManager::HintType hintType = HintManager::HintType::NONE;
    engine::Ref<engine::Image> refillImage;
    engine::Ref<engine::Animator> eyeAnimator;
    engine::Ref<engine::Button> myButton;
    float eyeAnimTime = 0.0f;
    int32_t eyeAnimHash = 0;

    // Bound to the button: nothing here, the counted button runs the hint.
    virtual void UseHint() {}
    virtual void OnHintAdded(int32_t type);
    void OnHintRefilled(int32_t type, float refillProgress);
    void PlayEyeAnimation();
    void OnEyeAnimationComplete();

    static int32_t StateHash(const char* name);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsOwnKind(int32_t type) const { return type == static_cast<int32_t>(hintType); }

private:
    engine::Subscription hintAdded_;
    engine::Subscription hintRefilled_;
    engine::Subscription click_;
};

}  // namespace game
