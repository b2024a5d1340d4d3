/*
 * Runs one hint at a time and keeps its button off until the refill is over. Each Use goes through
 * the same order: button off, running hint broken, new animation recorded and shown, refill
 * started; the refill's end turns the button on again. The current animation is stored as an
 * interface pointer beside an owner handle, and current() is the way to read it. Touches reach
 * Break through the finger subscription made in Awake.
 */
#include "game/story/interaction/HintController.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/input/Finger.h"
#include "engine/input/Gestures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/story/interaction/HintAnimation.h"
#include "game/story/interaction/IHintAnimation.h"

#include <utility>

namespace game::Cutscene {

void HintController::Awake() {
    fingerDown_ = engine::Gestures::Get().fingerDown.Subscribe(
        [this](const engine::Finger& finger) { OnFingerDown(finger); });
    EnableHint();
}

void HintController::OnDestroy() {
    fingerDown_.Reset();
    refill_.Kill();
    DisableHint();
}

void HintController::EnableHint() {
    engine::Button* button = _trigger.Get();
    // A live subscription is left alone, so repeated calls don't make one press raise OnHint
    // twice.
    if (button != nullptr && !triggerClick_.Active()) {
        triggerClick_ = button->onClick.Subscribe([this] { OnHintTriggerTap(); });
    }
}

void HintController::DisableHint() {
    triggerClick_.Reset();
}

void HintController::OnHintTriggerTap() {
    OnHint.Dispatch();
}

void HintController::OnFingerDown(const engine::Finger& /*finger*/) {
    Break();
}

IHintAnimation* HintController::current() const {
    // The raw pointer can outlive its component; the handle decides whether it may still be used.
    return currentOwner_ ? current_ : nullptr;
}

IHintAnimation* HintController::OwnAnimation() {
    HintAnimation* own = gameObject()->GetComponent<HintAnimation>();
    current_ = own;
    currentOwner_ = own;
    return own;
}

void HintController::Use(engine::Vec3 destination) {
    DisableHint();
    Break();
    // Set after Break, which empties the list.
    destinations_ = {destination};
    if (auto* comet = dynamic_cast<HintAnimation*>(OwnAnimation())) {
        comet->SetDestination(destination.x, destination.y);
        comet->Show();
    }
    Refill();
}

void HintController::Use(const std::vector<engine::Vec3>& destinations) {
    DisableHint();
    Break();
    destinations_ = destinations;
    OwnAnimation();
    // An empty list ends the routine at once, yet the refill below still runs.
    StartRoutine(ShowInTurn(destinations));
    Refill();
}

engine::Routine HintController::ShowInTurn(std::vector<engine::Vec3> destinations) {
    for (size_t i = 0; i < destinations.size(); ++i) {
        auto* comet = dynamic_cast<HintAnimation*>(current());
        if (i == 0) {
            co_await engine::NextFrame();
        } else {
            // With a 2 second comet, point 1 waits 2 seconds after point 0, and point 2 waits 4
            // more.
            co_await engine::Wait(static_cast<double>(i) *
                                  (comet != nullptr ? comet->Duration() : 0.0f));
        }
        // Looked up again, since the component may have been destroyed during the wait.
        comet = dynamic_cast<HintAnimation*>(current());
        if (comet == nullptr) {
            continue;
        }
        comet->SetDestination(destinations[i].x, destinations[i].y);
        comet->Show();
    }
}

void HintController::Use(IHintAnimation& animation) {
    DisableHint();
    // Before current_ changes, because Break acts on whatever current() returns.
    Break();
    current_ = &animation;
    currentOwner_ = dynamic_cast<engine::Object*>(&animation);
    destinations_.clear();
    animation.Show();
    Refill();
}

void HintController::Break() {
    // A hint of several points stops at the one it reached.
    StopAllRoutines();
    destinations_.clear();
    if (IHintAnimation* running = current()) {
        running->Break();
    }
}

void HintController::Refill() {
    // An older refill left running would write the same fill and could enable the button early.
    refill_.Kill();
    engine::Image* image = _refillImage.Get();
    if (image != nullptr) {
        image->SetFillAmount(0.0f);
    }
    engine::Object* holder = image != nullptr ? static_cast<engine::Object*>(image->gameObject())
                                              : static_cast<engine::Object*>(gameObject());
    // The tween may outlast this component, so its callbacks hold a handle and check it instead of
    // capturing this.
    engine::Ref<HintController> self(this);
    engine::Tween& tween =
        engine::Tweens::Value(holder, 0.0f, 1.0f, _refillTimeInSeconds, [self](float value) {
            if (HintController* h = self.Get()) {
                h->OnRefillUpdate(value);
            }
        });
    tween.OnComplete([self] {
        if (HintController* h = self.Get()) {
            h->OnRefillComplete();
        }
    });
    refill_ = tween.Handle();
}

void HintController::OnRefillUpdate(float value) {
    if (engine::Image* image = _refillImage.Get()) {
        image->SetFillAmount(value);
    }
}

void HintController::OnRefillComplete() {
    OnRefillUpdate(1.0f);
    EnableHint();
}

}  // namespace game::Cutscene
