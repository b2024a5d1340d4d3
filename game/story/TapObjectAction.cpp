/*
 * Sorts taps against two collider lists and answers them with sounds, a hint position and
 * completion. A tap over an ignored collider is dropped here; any other goes on to FallbackAction,
 * and the handlers for valid and invalid taps play their clip before handing over to the base
 * version. The world centre taken in Execute is kept for UseHint.
 */
#include "game/story/TapObjectAction.h"

#include "engine/core/Screen.h"
#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/story/interaction/HintController.h"

namespace game::Cutscene {

namespace {

void Play(const engine::AudioClipPtr& clip) {
    if (clip == nullptr) {
        return;
    }
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(clip);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

}  // namespace

void TapObjectAction::Execute() {
    if (const engine::Camera* camera = engine::Camera::main()) {
        // Without a main camera the centre keeps its last value, the zero vector on a first run.
        _screenCenter = camera->ScreenToWorldPoint(
            engine::Vec3(static_cast<float>(engine::Screen::width()) * 0.5f,
                         static_cast<float>(engine::Screen::height()) * 0.5f, 0.0f));
    }
    FallbackAction::Execute();
}

void TapObjectAction::OnFingerTap(const engine::Finger& finger) {
    if (IsIgnored(finger)) {
        return;
    }
    FallbackAction::OnFingerTap(finger);
}

bool TapObjectAction::IsIgnored(const engine::Finger& finger) {
    return Overlaps(finger, _ignore);
}

bool TapObjectAction::IsValid(const engine::Finger& finger) {
    // An empty list accepts every tap that was not ignored.
    return _colliders.empty() || Overlaps(finger, _colliders);
}

void TapObjectAction::OnValidTap() {
    // Taps stop first, so no second tap can come in while the valid one is being handled.
    StopTaps();
    Play(_validTap);
    FallbackAction::OnValidTap();
}

void TapObjectAction::OnInvalidTap() {
    Play(_invalidTap);
    FallbackAction::OnInvalidTap();
}

void TapObjectAction::OnFinish(Action* action) {
    FallbackAction::OnFinish(action);
    Finish();
}

bool TapObjectAction::IsHintAvailable() {
    return true;
}

void TapObjectAction::UseHint(HintController& controller) {
    if (_colliders.empty()) {
        controller.Use(_screenCenter);
        return;
    }
    // A collider destroyed since the start points nowhere better than the centre.
    const engine::Collider2D* first = _colliders.front().Get();
    if (first == nullptr) {
        controller.Use(_screenCenter);
        return;
    }
    // The bounds centre is two-dimensional, so the hint gets a depth of zero.
    controller.Use(engine::Vec3(first->bounds().center(), 0.0f));
}

}  // namespace game::Cutscene
