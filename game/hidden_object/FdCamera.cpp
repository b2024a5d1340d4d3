/*
 * Moves and zooms a camera over one of two pictures that lie side by side, the left one at
 * negative x and the right one at positive x. Start derives the zoom limits from the screen, and
 * Update turns drags and pinches into movement within them. MoveTo and
 * ResetCameraSizeWithAnimation move the camera by tweens, during which Update ignores the fingers.
 * These paths all end in ClampCameraPosition, which keeps the view inside its own half.
 */
#include "game/hidden_object/FdCamera.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HoItem.h"

#include <algorithm>

namespace game {

using engine::Vec2;
using engine::Vec3;

// The orthographic size is half the view's height: a 2220 x 1080 screen gives 1110 * 1080 / 2220 =
// 540. A width of zero falls back to half the picture's height instead of dividing by it.
float FdCamera::SizeFor(int width, int height) {
    if (width <= 0) {
        return HALF_PICTURE_HEIGHT;
    }
    return PICTURE_WIDTH * 0.5f * static_cast<float>(height) / static_cast<float>(width);
}

FdCamera::Range FdCamera::RangeFor(CameraDirection side, float size, float sizeMax) {
    // At size 540 of 540 the right camera may stand at x 555 to 1665 and y within 180; at 270 the
    // half width is 277.5, giving x 277.5 to 1942.5 and y within 450.
    const float r = sizeMax > 0.0f ? size / sizeMax : 1.0f;
    const float w = HALF_VIEW_WIDTH * r;
    Range range;
    // A view taller than the picture has no room to move: it holds the middle.
    range.yLimit = std::max(0.0f, HALF_PICTURE_HEIGHT - size);
    if (side == CameraDirection::LEFT) {
        range.minX = -(PICTURE_WIDTH - w);
        range.maxX = -w;
    } else {
        // Any side but LEFT lands here, NONE included.
        range.minX = w;
        range.maxX = PICTURE_WIDTH - w;
    }
    return range;
}

void FdCamera::Awake() {
    fdCamera = gameObject()->GetComponent<engine::Camera>();
}

void FdCamera::Start() {
    const float size = SizeFor(engine::Screen::width(), engine::Screen::height());
    if (fdCamera != nullptr) {
        fdCamera->SetOrthographicSize(size);
    }
    if (engine::Camera* ui = uiCamera.Get()) {
        ui->SetOrthographicSize(size);
    }
    cameraSizeMax = size;
    // Half the size shows half the width, so a pinch can magnify up to twofold.
    cameraSizeMin = size * 0.5f;
}

bool FdCamera::Mirrored() const {
    HOSceneLogic* logic = hoSceneLogic.Get();
    return logic != nullptr && logic->FdMirror();
}

void FdCamera::Update() {
    if (fdCamera == nullptr || !fdCamera->isActiveAndEnabled() ||
        engine::Tweens::IsTweening(transform()) || engine::Tweens::IsTweening(fdCamera)) {
        return;
    }
    std::vector<engine::Finger> fingers = engine::Gestures::Get().ActiveFingers(true);
    const float dt = static_cast<float>(engine::Time::deltaTime());
    const float size = fdCamera->orthographicSize();
    if (fingers.size() == 1) {
        const engine::Finger& f = fingers.front();
        const Vec2 delta = f.screenDelta();
        if (f.isOverUi || (delta.x == 0.0f && delta.y == 0.0f)) {
            return;
        }
        // Only the left camera of a mirrored picture has its horizontal drag reversed.
        const float a = direction == CameraDirection::LEFT && Mirrored() ? -1.0f : 1.0f;
        Vec3 p = transform()->position();
        // The step grows with the size, so a drag covers less ground when zoomed in: 10 pixels at
        // speed 0.3 and dt 1/60 move 27 at size 540 and 13.5 at 270.
        p.x += a * delta.x * size * cameraSpeed * dt;
        p.y += -delta.y * size * cameraSpeed * dt;
        transform()->SetPosition(p);
        ClampCameraPosition();
    } else if (fingers.size() == 2) {
        if (fingers[0].isOverUi || fingers[1].isOverUi) {
            return;
        }
        const Vec2 before0 = fingers[0].screenPosition - fingers[0].screenDelta();
        const Vec2 before1 = fingers[1].screenPosition - fingers[1].screenDelta();
        const float previous = Vec2::Distance(before0, before1);
        const float current = Vec2::Distance(fingers[0].screenPosition, fingers[1].screenPosition);
        // Fingers that spread from 300 to 340 apart at speed 1 take the size from 540 to 500.
        const float next =
            std::clamp(size + (previous - current) * orthoCamSpeed, cameraSizeMin, cameraSizeMax);
        fdCamera->SetOrthographicSize(next);
        // Zooming out narrows the allowed range, so a position that was valid before may now lie
        // outside it.
        ClampCameraPosition();
    }
}

void FdCamera::ClampCameraPosition() {
    if (fdCamera == nullptr) {
        return;
    }
    const Range range = RangeFor(direction, fdCamera->orthographicSize(), cameraSizeMax);
    Vec3 p = transform()->position();
    p.x = std::clamp(p.x, range.minX, range.maxX);
    p.y = std::clamp(p.y, -range.yLimit, range.yLimit);
    transform()->SetPosition(p);
}

void FdCamera::MoveTo(Vec2 target, HoItem* hintAtEnd) {
    const Vec3 from = transform()->position();
    // One second per 1000 units, so a target 500 away takes half a second. The distance is to the
    // target itself, even if the clamp stops the view short of it.
    const double t = Vec2::Distance(from.xy(), target) * 0.001;
    // Held as a Ref because the item may be gone by the time the move ends.
    engine::Ref<HoItem> item(hintAtEnd);
    engine::Tweens::Kill(transform());
    engine::Tweens::MoveXY(transform(), target, t)
        .OnUpdate([this] { ClampCameraPosition(); })
        .OnComplete([this, item] {
            ClampCameraPosition();
            if (HoItem* i = item.Get()) {
                i->Hint();
            }
        });
}

void FdCamera::MoveToPosition(Vec3 p) {
    MoveTo(p.xy(), nullptr);
}

void FdCamera::MoveToItemAndHint(HoItem* item) {
    if (item != nullptr) {
        MoveTo(item->ItemPosition().xy(), item);
    }
}

// Only moves the view to the item; taking it is not done here.
void FdCamera::MoveToItemAndTake(HoItem* item) {
    if (item != nullptr) {
        MoveTo(item->ItemPosition().xy(), nullptr);
    }
}

void FdCamera::ResetCameraSize() {
    if (fdCamera != nullptr) {
        fdCamera->SetOrthographicSize(cameraSizeMax);
    }
    const Vec3 p = transform()->position();
    transform()->SetPosition({0.0f, 0.0f, p.z});
    // The origin is the gap between the two pictures; a zoom-out that is not
    // followed by a hint's move must still leave the camera in its half.
    ClampCameraPosition();
}

void FdCamera::ResetCameraSizeWithAnimation() {
    if (fdCamera == nullptr) {
        return;
    }
    // The time follows the zoom still to undo: from 270 to 540 it is 0.27 seconds, and 0 at full
    // size. Both tweens share it, so zoom and move end together.
    const double t = std::max(0.0f, cameraSizeMax - fdCamera->orthographicSize()) * 0.001;
    engine::Camera* cam = fdCamera;
    engine::Tweens::Kill(cam);
    engine::Tweens::Float(
        cam, [cam] { return cam->orthographicSize(); },
        [cam](float v) { cam->SetOrthographicSize(v); }, cameraSizeMax, t);
    engine::Tweens::Kill(transform());
    engine::Tweens::MoveXY(transform(), {0.0f, 0.0f}, t)
        .OnUpdate([this] { ClampCameraPosition(); })
        .OnComplete([this] {
            // Sets the exact final size and position before the event goes out, so listeners find
            // the camera at rest.
            ResetCameraSize();
            if (auto* events = GameManager::EventManager.Get()) {
                events->Dispatch(EventManager::HO_CAMERA_MOVE_COMPLETED);
            } else {
                GameManager::LogEmptySlot("EventManager", "HO_CAMERA_MOVE_COMPLETED_EVENT");
            }
        });
}

}  // namespace game
