/*
 * Sorts each tap into valid, excluded or neither and switches the fallback action accordingly:
 * off, off or restarted from the beginning. A tap does not cut a running fallback short;
 * WhenFallbackRunEnds puts the request off until the fallback completes, or carries it out at once
 * when the fallback is not active.
 */
#include "game/story/FallbackAction.h"

#include "engine/core/GameObject.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Finger.h"
#include "engine/render/Camera.h"

namespace game::Cutscene {

void FallbackAction::OnFingerTap(const engine::Finger& finger) {
    // The valid test comes first, so a tap that is both valid and excluded counts as valid.
    if (IsValid(finger)) {
        OnValidTap();
    } else if (IsExcluded(finger)) {
        OnExcludedTap();
    } else {
        OnInvalidTap();
    }
}

void FallbackAction::OnValidTap() {
    WhenFallbackRunEnds(&FallbackAction::OnFinish);
}

void FallbackAction::OnExcludedTap() {
    WhenFallbackRunEnds(&FallbackAction::DeactivateFallback);
}

void FallbackAction::OnInvalidTap() {
    WhenFallbackRunEnds(&FallbackAction::ActivateFallback);
}

void FallbackAction::WhenFallbackRunEnds(Request request) {
    Action* fallback = _fallback.Get();
    // The argument may be null here; the requests ignore it and read _fallback again.
    if (fallback == nullptr || !fallback->gameObject()->activeSelf()) {
        (this->*request)(fallback);
        return;
    }
    // One listener per request: all of them run at the next completion, in
    // the order they were made, and each only once.
    const uint64_t id = ++nextRequest_;
    waiting_[id] = fallback->OnActionCompleted.Subscribe([this, id, request](Action* done) {
        waiting_.erase(id);
        (this->*request)(done);
    });
}

void FallbackAction::SwitchOff(Action& fallback) {
    engine::GameObject* go = fallback.gameObject();
    if (go->activeInHierarchy()) {
        Action* running = fallback.GetCurrent();
        // The fallback may be its own current action, and then it is broken only once, below.
        if (running != nullptr && running != &fallback) {
            running->Break();
        }
        fallback.Break();
    }
    go->SetActive(false);
}

void FallbackAction::ActivateFallback(Action* /*action*/) {
    Action* fallback = _fallback.Get();
    if (fallback == nullptr || !Enabled) {
        return;
    }
    // From its start: its Execute runs again.
    SwitchOff(*fallback);
    fallback->gameObject()->SetActive(true);
}

void FallbackAction::DeactivateFallback(Action* /*action*/) {
    Action* fallback = _fallback.Get();
    if (fallback == nullptr || !Enabled) {
        return;
    }
    SwitchOff(*fallback);
}

// Unlike the other two requests, this one also works while Enabled is false.
void FallbackAction::OnFinish(Action* /*action*/) {
    if (Action* fallback = _fallback.Get()) {
        SwitchOff(*fallback);
    }
}

bool FallbackAction::Overlaps(const engine::Finger& finger, const ColliderList& colliders) {
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera no world point can be computed, so the tap counts as not excluded.
    if (camera == nullptr) {
        return false;
    }
    const engine::Vec2 point = finger.GetWorldPosition(0.0f, *camera).xy();
    for (const engine::Ref<engine::Collider2D>& ref : colliders) {
        if (const engine::Collider2D* collider = ref.Get();
            collider != nullptr && collider->OverlapPoint(point)) {
            return true;
        }
    }
    return false;
}

bool FallbackAction::IsExcluded(const engine::Finger& finger) {
    return Overlaps(finger, _exclude);
}

}  // namespace game::Cutscene
