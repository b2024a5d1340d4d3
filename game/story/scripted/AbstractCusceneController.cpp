/*
 * Holds the shared moves of a scripted scene: sending a hint comet to a target, flying items to
 * the HUD slot or a point, and recording where a finger pressed. A hint runs in two calls:
 * UsesHint places and shows the comet, then Hint flies it from there and OnHit marks the target
 * and fades the comet out. Item flights meet in Fly and differ in their end point and in whom they
 * tell on landing. SetHudButton adds a finger-down subscription that DisarmFingerDown takes away
 * again, so the number of calls to each matters.
 */
#include "game/story/scripted/AbstractCusceneController.h"

#include "game/story/scripted/ScriptedCutscene.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"

#include <cmath>

namespace game::Cutscene {

// Half the height, in world units, of a view 2220 units wide. A 1920 by 1080 screen gives 1080 *
// 2220 / (2 * 1920) = 624.375. The product is made in 64 bits and divided as a double, so
// precision is lost only in the final cast.
float AbstractCusceneController::CameraSize(int width, int height) {
    if (Helper::IsTablet(true, width, height)) {
        return 720.0f;
    }
    const long long product = static_cast<long long>(height) * 2220;
    return static_cast<float>(static_cast<double>(product) / (2.0 * width));
}

// The first control point lies beyond the end and the second before the start, which bends the
// path into a swing. From (0, 0) to (1000, 0) they are (1250, 250) and (-250, -250).
engine::BezierPath AbstractCusceneController::HintCurve(engine::Vec3 start, engine::Vec3 end) {
    return engine::BezierPath(
        start, {end.x + HintControlOffset, end.y + HintControlOffset, start.z},
        {start.x - HintControlOffset, start.y - HintControlOffset, start.z}, end);
}

// The control points come from the distance alone, without adding start. From (1000, 0) to (0, 0),
// dx is -1000, so they are (-100, 200) and (-500, -200). The start's z is used throughout, so the
// item keeps its depth.
engine::BezierPath AbstractCusceneController::FlightCurve(engine::Vec3 start, engine::Vec3 end) {
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    return engine::BezierPath(start,
                              {FlightControlShare * dx + FlightControlOffset,
                               FlightControlShare * dy + FlightControlOffset, start.z},
                              {FlightControlShare * dx - FlightControlOffset,
                               FlightControlShare * dy - FlightControlOffset, start.z},
                              {end.x, end.y, start.z});
}

void AbstractCusceneController::ResizeCamera() {
    const float size = CameraSize(engine::Screen::width(), engine::Screen::height());
    if (engine::Camera* main = engine::Camera::main()) {
        main->SetOrthographicSize(size);
    }
    if (engine::Camera* hud = hudCamera.Get()) {
        hud->SetOrthographicSize(size);
    }
}

// Falls back to the main camera when no HUD camera is set. A converted UI point has z 0, so
// callers that care about depth put their own z back.
engine::Vec3 AbstractCusceneController::HudPoint(const engine::Transform& t) const {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&t);
    engine::Canvas* canvas =
        rect != nullptr ? rect->gameObject()->GetComponentInParent<engine::Canvas>() : nullptr;
    const engine::Camera* camera = hudCamera.Get();
    if (camera == nullptr) {
        camera = engine::Camera::main();
    }
    if (canvas == nullptr || camera == nullptr ||
        canvas->rootCanvas()->renderMode() != engine::Canvas::RenderMode::ScreenSpace) {
        return t.position();
    }
    engine::Canvas::ForceUpdateCanvases();
    const engine::Vec2 screen = canvas->rootCanvas()->CanvasToScreen().Apply(rect->WorldCenter());
    const engine::Vec2 world = camera->ScreenToWorldPoint(screen);
    return {world.x, world.y, 0.0f};
}

// Prepares the comet but does not launch it: without a following Hint it stays at the progress
// particle. The comet's own z is kept because the converted point carries none.
void AbstractCusceneController::UsesHint() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound("hint");
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
    ScriptedCutscene::RefillHintButton(gameObject(), hintButton, hintImage,
                                       underHintParticleSystem1, underHintParticleSystem2,
                                       HintRefillTime);
    engine::GameObject* c = comet.Get();
    if (c != nullptr) {
        if (const engine::Transform* from = progressParticle.Get()) {
            const engine::Vec3 at = HudPoint(*from);
            c->transform()->SetPosition({at.x, at.y, c->transform()->position().z});
        }
        c->SetActive(true);
        if (auto* p = hintParticleRenderer.Get()) {
            p->Play();
        }
    }
}

void AbstractCusceneController::Hint(engine::Vec3 endPoint) {
    engine::GameObject* c = comet.Get();
    if (c == nullptr) {
        return;
    }
    engine::Transform* t = c->transform();
    // A hint used again in mid-flight would otherwise leave two path tweens moving the same
    // transform.
    engine::Tweens::Kill(t);
    engine::Tweens::Path(t, HintCurve(t->position(), endPoint), ReturnToInventoryAnimTime,
                         engine::PathSpeed::Even)
        .SetEase(engine::EaseType::Linear)
        .OnComplete([this, endPoint] { OnHit(endPoint); });
}

void AbstractCusceneController::OnHit(engine::Vec3 endPoint) {
    if (engine::GameObject* h = hit.Get()) {
        h->transform()->SetPosition(endPoint);
        h->SetActive(true);
    }
    // The fade runs on its own; OnHintClick below is dispatched as the comet lands, not when the
    // fade ends.
    engine::Tweens::Value(gameObject(), 0.5f, 0.0f, HintFadeTime, [this](float a) {
        particleTintColor.a = a;
        WriteTint();
    }).OnComplete([this] {
        if (engine::GameObject* c = comet.Get()) {
            c->SetActive(false);
        }
        // The tint is restored after the comet is hidden, so the next hint starts at full strength
        // and this one does not flash up again.
        particleTintColor.a = 0.5f;
        WriteTint();
    });
    if (OnHintClick.Count() > 0) {
        OnHintClick.Dispatch(false);
    }
}

void AbstractCusceneController::WriteTint() {
    // The tint's alpha of 0.5 is the particles' own colour; 0 hides them.
    for (auto* p : {hintParticleRenderer.Get(), hintTrailRenderer.Get()}) {
        if (p != nullptr) {
            p->startColor.a = particleTintColor.a * 2.0f;
        }
    }
}

void AbstractCusceneController::StopHint() {
    if (engine::GameObject* h = hit.Get()) {
        h->SetActive(false);
    }
}

// The icon is switched on whatever isShow says. A null elemnts keeps the sprites already in the
// slot, yet the call still adds an arm.
void AbstractCusceneController::SetHudButton(bool isShow,
                                             const CutsceneIteractionElemnts* elemnts) {
    if (engine::GameObject* slot = hudButton.Get()) {
        slot->SetActive(isShow);
    }
    engine::Image* icon = icoHud.Get();
    if (icon != nullptr) {
        icon->gameObject()->SetActive(true);
    }
    // One more arm on every call, as the puzzle relies on.
    fingerDownArms_.push_back(engine::Gestures::Get().fingerDown.Subscribe(
        [this](const engine::Finger& finger) { OnFingerDown(finger); }));
    if (elemnts != nullptr) {
        if (icon != nullptr) {
            icon->SetSprite(elemnts->hudIcons);
        }
        if (engine::GameObject* slot = hudButton.Get()) {
            if (auto* background = slot->GetComponent<engine::Image>()) {
                background->SetSprite(elemnts->bacgraund);
            }
        }
    }
}

void AbstractCusceneController::DisarmFingerDown() {
    // The oldest goes: arms run in the order made, so the one running removes
    // itself and every arm of a press still runs, as with a snapshot of them.
    if (!fingerDownArms_.empty()) {
        fingerDownArms_.erase(fingerDownArms_.begin());
    }
}

// Stores the press in world space with the icon's z, or z 0 without an icon. With no camera at all
// the previous tapPosition stays.
void AbstractCusceneController::OnFingerDown(const engine::Finger& finger) {
    const engine::Camera* camera = hudCamera.Get();
    if (camera == nullptr) {
        camera = engine::Camera::main();
    }
    if (camera == nullptr) {
        return;
    }
    const engine::Vec2 world = camera->ScreenToWorldPoint(finger.screenPosition);
    const float z = icoHud ? icoHud->transform()->position().z : 0.0f;
    tapPosition = {world.x, world.y, z};
}

void AbstractCusceneController::UseHudButton() {
    DisarmFingerDown();
}

// With the base UseHudButton two arms are dropped, one here and one there. An override that does
// not call the base leaves the second in place.
void AbstractCusceneController::OnUseHudButton(const engine::Finger& /*finger*/) {
    if (engine::GameObject* slot = hudButton.Get()) {
        if (auto* collider = slot->GetComponent<engine::Collider2D>()) {
            collider->SetEnabled(false);
        }
    }
    DisarmFingerDown();
    UseHudButton();
}

// A null element ends the call without running onComplete, so whoever waits for the landing must
// pass a real object.
void AbstractCusceneController::Fly(engine::GameObject* element, engine::Vec3 endPoint,
                                    std::function<void()> onComplete) {
    if (element == nullptr) {
        return;
    }
    engine::Transform* t = element->transform();
    engine::Tweens::Path(t, FlightCurve(t->position(), endPoint), ReturnToInventoryAnimTime,
                         engine::PathSpeed::Even)
        .OnComplete(std::move(onComplete));
}

// Reports to the caller's own callback, which may be empty; the wrapper tests it before calling.
// Without an icon the flight ends at the world origin.
void AbstractCusceneController::MoveToInvetery(engine::GameObject* element,
                                               std::function<void()> onComplete) {
    const engine::Vec3 end = icoHud ? HudPoint(*icoHud->transform()) : engine::Vec3{};
    Fly(element, end, [done = std::move(onComplete)] {
        if (done) {
            done();
        }
    });
}

// Same flight as MoveToInvetery, but the landing is told to the virtual OnMoveInvetoryComplete.
void AbstractCusceneController::MoveToInventry(engine::GameObject* element) {
    const engine::Vec3 end = icoHud ? HudPoint(*icoHud->transform()) : engine::Vec3{};
    Fly(element, end, [this] { OnMoveInvetoryComplete(); });
}

void AbstractCusceneController::MoveToPoint(engine::GameObject* element, engine::Vec3 endPoint) {
    Fly(element, endPoint, [this] { OnMoveInvetoryComplete(); });
}

void AbstractCusceneController::ReturnElemntToHud(engine::GameObject* elemnt) {
    if (elemnt == nullptr || !icoHud) {
        return;
    }
    engine::Transform* t = elemnt->transform();
    engine::Vec3 end = HudPoint(*icoHud->transform());
    end.z = icoHud->transform()->position().z;
    const engine::Vec3 from = t->position();
    const float dx = end.x - from.x;
    const float dy = end.y - from.y;
    const float dz = end.z - from.z;
    // Constant speed, so the time grows with the distance: an offset of (300, 400, 0) is 500 units
    // and lasts 500 / 1000 = 0.5.
    const double duration = std::sqrt(dx * dx + dy * dy + dz * dz) / ReturnToInventoryAnimVelocity;
    engine::Tweens::Move(t, end, duration).SetEase(engine::EaseType::OutBounce);
}

// The arms capture this, so none may stay subscribed once the controller is gone.
void AbstractCusceneController::OnDestroy() {
    fingerDownArms_.clear();
}

}  // namespace game::Cutscene
