/*
 * Drives one hint button: a ring that shows the stock and an eye that blinks on a timer. Awake
 * subscribes to the stock events; Start binds the click and schedules the first blink. From then
 * on PlayEyeAnimation and OnEyeAnimationComplete schedule each other until OnDestroy kills the
 * delayed calls.
 */
#include "game/hint/HoHintSlot.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace game {

int32_t HoHintSlot::StateHash(const char* name) {
    // FNV-1a: a stable id for the state name.
    uint32_t h = 2166136261u;
    for (const char* c = name; *c != '\0'; ++c) {
        // The cast keeps bytes above 127 from being sign-extended into the upper bits, and the
        // unsigned product wraps modulo 2^32. The signed result may be negative.
        h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
    }
    return static_cast<int32_t>(h);
}

void HoHintSlot::Awake() {
    if (engine::Animator* eye = eyeAnimator.Get()) {
        eye->SetEnabled(false);
    }
    // A button assigned beforehand is kept; otherwise the one on this object is used.
    if (!myButton) {
        myButton = engine::Ref<engine::Button>(gameObject()->GetComponent<engine::Button>());
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        hintAdded_ = events->OnHintAdded.Subscribe([this](int32_t type) { OnHintAdded(type); });
        hintRefilled_ = events->OnHintRefilled.Subscribe(
            [this](int32_t type, float progress) { OnHintRefilled(type, progress); });
    } else {
        GameManager::LogEmptySlot("EventManager", "OnHintAdded");
    }
}

void HoHintSlot::Start() {
    if (engine::Image* ring = refillImage.Get()) {
        ring->SetFillAmount(1.0f);
    }
    if (engine::Button* button = myButton.Get()) {
        click_ = button->onClick.Subscribe([this] { UseHint(); });
        button->SetInteractable(true);
    }
    eyeAnimHash = StateHash(EYE_STATE);
    if (engine::Animator* eye = eyeAnimator.Get()) {
        eyeAnimTime = eye->GetStateLength(EYE_STATE);
    }
    // The callback holds a Ref instead of a bare pointer, so it does nothing if the slot is gone
    // when the delay ends.
    engine::Ref<HoHintSlot> self(this);
    engine::Tweens::DelayedCall(gameObject(), FIRST_BLINK_DELAY, [self] {
        if (HoHintSlot* slot = self.Get()) {
            slot->PlayEyeAnimation();
        }
    });
}

void HoHintSlot::OnDestroy() {
    // The blink calls are made on this game object, so killing by it ends the loop.
    engine::Tweens::Kill(gameObject());
    hintAdded_.Reset();
    hintRefilled_.Reset();
    click_.Reset();
}

void HoHintSlot::OnHintAdded(int32_t type) {
    if (!IsOwnKind(type)) {
        return;
    }
    const HintManager* hints = GameManager::HintManager.Get();
    const int32_t count = hints != nullptr ? hints->GetHintCount(hintType) : 0;
    if (engine::Image* ring = refillImage.Get()) {
        // The ring shows only whether hints are left: counts of 1 and 3 both fill it, while 0 and
        // the -1 of a kind without an entry empty it.
        ring->SetFillAmount(count <= 0 ? 0.0f : 1.0f);
    }
}

void HoHintSlot::OnHintRefilled(int32_t type, float refillProgress) {
    if (!IsOwnKind(type)) {
        return;
    }
    if (engine::Image* ring = refillImage.Get()) {
        ring->SetFillAmount(refillProgress);
    }
}

void HoHintSlot::PlayEyeAnimation() {
    engine::Animator* eye = eyeAnimator.Get();
    if (eye != nullptr) {
        eye->SetEnabled(true);
    }
    // Even odds of one or two state lengths: a 0.8 second state keeps the animator on for 0.8 or
    // 1.6 seconds. Without an animator the length stays 0 and only the pauses space the loop.
    const float wait = engine::Random::Global().Value() < 0.5f ? eyeAnimTime : eyeAnimTime * 2.0f;
    engine::Ref<HoHintSlot> self(this);
    engine::Tweens::DelayedCall(gameObject(), wait, [self] {
        if (HoHintSlot* slot = self.Get()) {
            slot->OnEyeAnimationComplete();
        }
    });
}

void HoHintSlot::OnEyeAnimationComplete() {
    if (engine::Animator* eye = eyeAnimator.Get()) {
        // Frozen on the first frame of the blink until the next one.
        eye->Play(EYE_STATE, 0.0f);
        // The zero step comes before the disabling, so the rewound frame is applied while the
        // animator is still on.
        eye->Step(0.0);
        eye->SetEnabled(false);
    }
    const float pause = engine::Random::Global().Range(MIN_BLINK_PAUSE, MAX_BLINK_PAUSE);
    engine::Ref<HoHintSlot> self(this);
    engine::Tweens::DelayedCall(gameObject(), pause, [self] {
        if (HoHintSlot* slot = self.Get()) {
            slot->PlayEyeAnimation();
        }
    });
}

}  // namespace game
