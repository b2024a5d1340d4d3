/*
 * Awake finds or adds the pan and zoom components, Start sizes the cameras for the screen, and
 * LateUpdate then derives the pan limits from the current zoom in every frame. Moves write the
 * town camera and the flying-object camera together and leave each its own z. Resize has to come
 * before the limits are used, since cameraSizeMax is zero until then and holds the x limit at
 * zero.
 */
#include "game/map/MapCamera.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/CameraPan.h"
#include "engine/input/CameraZoom.h"
#include "engine/render/Camera.h"
#include "game/map/MapSector.h"

#include <algorithm>

namespace game {
namespace {

// Returns the component already on the camera's object, or adds one. A missing camera gives null,
// which the setup helpers below accept.
template <typename T>
T* Ensure(engine::Camera* camera) {
    if (camera == nullptr) {
        return nullptr;
    }
    T* c = camera->gameObject()->GetComponent<T>();
    return c != nullptr ? c : camera->gameObject()->AddComponent<T>();
}

void SetupPan(engine::CameraPan* pan) {
    if (pan != nullptr) {
        pan->dampening = MapCamera::CameraDampening;
        pan->depth = -10.0f;
        pan->sensitivity = 1.0f;
    }
}

void SetupZoom(engine::CameraZoom* zoom, float min, float max) {
    if (zoom != nullptr) {
        zoom->dampening = MapCamera::CameraDampening;
        zoom->minZoom = min;
        zoom->maxZoom = max;
        zoom->clamp = true;
        // Resize comes through here too, so a resized window also asks for StartZoom again.
        zoom->SetZoom(MapCamera::StartZoom);
    }
}

}  // namespace

float MapCamera::SizeForScreen(engine::Vec2 mapOffset, int screenWidth, int screenHeight) {
    if (screenWidth <= 0) {
        return 0.0f;
    }
    // With no map offset at 1920 x 1080 this is 2048 * 1080 / 3840 = 576, a half height whose
    // matching half width is 1024.
    return (2.0f * mapOffset.x + 2.0f * MapHalfBase) * static_cast<float>(screenHeight) /
           (2.0f * static_cast<float>(screenWidth));
}

// The view's half width grows in step with its size and equals half.x at cameraSizeMax, so the x
// limit shrinks to zero there. With a maximum of 576 and no map offset, size 288 gives x = 0.5 *
// 1024 = 512 and y = 1024 - 288 = 736. The y limit turns negative once the size exceeds half.y.
engine::Vec2 MapCamera::LimitsFor(float size) const {
    engine::Vec2 half = HalfExtents();
    float x = cameraSizeMax > 0.0f ? (1.0f - size / cameraSizeMax) * half.x : 0.0f;
    return {x, half.y - size};
}

void MapCamera::Awake() {
    smoothMove = Ensure<engine::CameraPan>(_mapCamera.Get());
    smoothZoom = Ensure<engine::CameraZoom>(_mapCamera.Get());
    flyingObjectSmoothMove = Ensure<engine::CameraPan>(_flyingObjectCamera.Get());
    flyingObjectSmoothZoom = Ensure<engine::CameraZoom>(_flyingObjectCamera.Get());
    if (engine::Camera* fo = _flyingObjectCamera.Get()) {
        flyingObjectCameraTransform = fo->transform();
    }
    // The blur is only prepared here and stays off until SetBlurEnabled.
    if (engine::Camera* cam = _mapCamera.Get()) {
        engine::CameraBlur& blur = cam->blur();
        blur.iterations = 10;
        blur.downsample = 2;
        blur.updating = true;
        blur.enabled = false;
    }
}

void MapCamera::Start() {
    Resize();
    screenSize_ = engine::Screen::sizeChanged().Subscribe([this](int, int) {
        // Resize goes first because the clamp reads the new cameraSizeMax.
        Resize();
        ClampCameraPosition();
    });
}

void MapCamera::Resize() {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    const float size = SizeForScreen(_mapOffset, w, h);
    for (engine::Camera* cam : {_mapCamera.Get(), _flyingObjectCamera.Get()}) {
        if (cam != nullptr) {
            cam->SetOrthographicSize(size);
        }
    }
    // The interface camera's world is the screen's pixel space, the space of
    // the canvases the drops and the HUD live in.
    if (engine::Camera* ui = _mapUiCamera.Get()) {
        // A 1080 pixel high screen gets size 540 centred on (960, 540), so the view runs from 0 to
        // 1920 and from 0 to 1080.
        ui->SetOrthographicSize(static_cast<float>(h) * 0.5f);
        engine::Vec3 p = ui->transform()->position();
        ui->transform()->SetPosition(
            {static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, p.z});
    }
    // Both bounds must be stored before SetupZoom hands them on. A maximum of 576 gives a minimum
    // of 144.
    cameraSizeMax = size;
    cameraSizeMin = MinOrthoSizeFactor * size;
    SetupPan(smoothMove.Get());
    SetupZoom(smoothZoom.Get(), cameraSizeMin, cameraSizeMax);
    if (engine::Camera* cam = _mapCamera.Get(); cam != nullptr && flyingObjectCameraTransform) {
        engine::Vec3 p = cam->transform()->position();
        engine::Vec3 fo = flyingObjectCameraTransform->position();
        flyingObjectCameraTransform->SetPosition({p.x, p.y, fo.z});
    }
    SetupPan(flyingObjectSmoothMove.Get());
    SetupZoom(flyingObjectSmoothZoom.Get(), cameraSizeMin, cameraSizeMax);
    // Lets LateUpdate do its one-time alignment, which would copy an unsized camera before this
    // point.
    resized_ = true;
}

void MapCamera::LateUpdate() {
    engine::CameraZoom* zoom = smoothZoom.Get();
    engine::Camera* cam = _mapCamera.Get();
    if (zoom == nullptr || cam == nullptr) {
        return;
    }
    // Zooming in widens the room to pan, so the limits are worked out afresh each frame.
    clampOffset = LimitsFor(zoom->zoom());
    for (engine::CameraPan* pan : {smoothMove.Get(), flyingObjectSmoothMove.Get()}) {
        if (pan != nullptr) {
            pan->SetClampOffset(clampOffset);
        }
    }
    // Brings the flying-object camera onto the town camera once. The flag is public, so setting it
    // again asks for another alignment.
    if (correctPosition && resized_) {
        if (engine::Camera* fo = _flyingObjectCamera.Get()) {
            engine::Vec3 p = cam->transform()->position();
            engine::Vec3 old = fo->transform()->position();
            fo->transform()->SetPosition({p.x, p.y, old.z});
            fo->SetOrthographicSize(cam->orthographicSize());
        }
        correctPosition = false;
    }
}

void MapCamera::SetBothPositions(engine::Vec2 xy) {
    for (engine::Camera* c : {_mapCamera.Get(), _flyingObjectCamera.Get()}) {
        if (c != nullptr) {
            engine::Vec3 p = c->transform()->position();
            c->transform()->SetPosition({xy, p.z});
        }
    }
}

// Pulls the town camera back inside the limits and gives the flying-object camera the same point,
// so this also brings the two together.
void MapCamera::ClampCameraPosition() {
    engine::Camera* cam = _mapCamera.Get();
    if (cam == nullptr) {
        return;
    }
    engine::CameraZoom* zoom = smoothZoom.Get();
    offset = LimitsFor(zoom != nullptr ? zoom->zoom() : cam->orthographicSize());
    engine::Vec3 p = cam->transform()->position();
    // Inverted limits (a map shorter than the view) hold the middle.
    auto clampAxis = [](float v, float limit) {
        // std::clamp requires its lower bound not to exceed the upper one, which a negative limit
        // would break. A size of 1100 on a half height of 1024 gives -76, and the axis is held at
        // 0.
        return limit < 0.0f ? 0.0f : std::clamp(v, -limit, limit);
    };
    cameraPosition = {clampAxis(p.x, offset.x), clampAxis(p.y, offset.y), p.z};
    SetBothPositions(cameraPosition.xy());
}

void MapCamera::GotoPosition(engine::Vec3 pos) {
    SetBothPositions(pos.xy());
    // The clamp reads the position back from the camera, so the raw point has to be set first.
    ClampCameraPosition();
}

void MapCamera::GotoSector(MapSector* mapSector) {
    if (mapSector != nullptr) {
        GotoPosition(mapSector->Position());
    }
}

void MapCamera::GotoSectorWithAnimation(MapSector* mapSector,
                                        std::function<void()> onAnimationComplete) {
    // A missing sector counts as an arrival, so a caller waiting for the completion still goes on.
    if (mapSector == nullptr) {
        if (onAnimationComplete) {
            onAnimationComplete();
        }
        return;
    }
    GotoPositionWithAnimation(mapSector->Position(), std::move(onAnimationComplete));
}

void MapCamera::GotoPositionWithAnimation(engine::Vec3 target,
                                          std::function<void()> onAnimationComplete) {
    engine::Camera* cam = _mapCamera.Get();
    if (cam == nullptr) {
        if (onAnimationComplete) {
            onAnimationComplete();
        }
        return;
    }
    engine::Transform* mapT = cam->transform();
    // The flight time follows the distance: 1000 units take 0.5 s. The distance is taken in three
    // dimensions, so a target with another z adds to the time.
    const double duration = engine::Vec3::Distance(mapT->position(), target) / MoveTimeFactor;
    // Earlier tweens are stopped so that two flights don't write the same transform.
    engine::Tweens::Kill(mapT);
    if (flyingObjectCameraTransform) {
        engine::Tweens::Kill(flyingObjectCameraTransform.Get());
    }
    if (duration <= 0.0) {
        GotoPosition(target);
        if (onAnimationComplete) {
            onAnimationComplete();
        }
        return;
    }
    if (engine::Transform* fo = flyingObjectCameraTransform.Get()) {
        engine::Tweens::MoveX(fo, target.x, duration);
        engine::Tweens::MoveY(fo, target.y, duration);
    }
    engine::Tweens::MoveX(mapT, target.x, duration);
    // The tween may run on after this component is gone, so the reference is tested at each
    // update.
    engine::Ref<MapCamera> self(this);
    // Only this tween carries the clamp and the completion, so one flight completes once and not
    // once per axis.
    engine::Tweens::MoveY(mapT, target.y, duration)
        .OnUpdate([self] {
            if (MapCamera* c = self.Get()) {
                c->ClampCameraPosition();
            }
        })
        .OnComplete(std::move(onAnimationComplete));
}

engine::Vec3 MapCamera::GetPositionFromMapCameraToUICamera(engine::Vec3 pos) const {
    engine::Camera* map = _mapCamera.Get();
    engine::Camera* ui = _mapUiCamera.Get();
    if (map == nullptr || ui == nullptr) {
        return pos;
    }
    // Viewport coordinates are the common ground of two cameras with different sizes and
    // positions. The caller's z is put back afterwards, and without either camera the point
    // returns unchanged.
    engine::Vec3 viewport = map->WorldToViewportPoint(pos);
    engine::Vec3 world = ui->ViewportToWorldPoint(viewport);
    return {world.x, world.y, pos.z};
}

void MapCamera::SetBlurEnabled(bool enabled) {
    if (engine::Camera* cam = _mapCamera.Get()) {
        cam->SetBlurEnabled(enabled);
    }
}

void MapCamera::OffUpdateBlur() {
    if (engine::Camera* cam = _mapCamera.Get()) {
        cam->blur().updating = false;
    }
}

void MapCamera::EnableCameras(bool enable) {
    for (engine::Camera* c : {_mapCamera.Get(), _mapUiCamera.Get(), _flyingObjectCamera.Get()}) {
        if (c != nullptr) {
            c->SetEnabled(enable);
        }
    }
}

float MapCamera::GetZoomPercent() const {
    engine::Camera* cam = _mapCamera.Get();
    if (cam == nullptr) {
        return 0.0f;
    }
    float max = cameraSizeMax;
    // Before the first Resize the maximum is still zero, so it is computed from the screen. A size
    // of 288 against 576 gives 0.5, and the whole width in view gives 1.
    if (max == 0.0f) {
        max = SizeForScreen(_mapOffset, engine::Screen::width(), engine::Screen::height());
    }
    return max != 0.0f ? cam->orthographicSize() / max : 0.0f;
}

void MapCamera::ResetCameraParams() {
    for (engine::Camera* c : {_mapCamera.Get(), _flyingObjectCamera.Get()}) {
        if (c != nullptr) {
            c->SetOrthographicSize(cameraSizeMax);
        }
    }
    for (engine::CameraZoom* z : {smoothZoom.Get(), flyingObjectSmoothZoom.Get()}) {
        if (z != nullptr) {
            // The zoom component gets the same size as the camera, so the two agree from the
            // start.
            z->SetZoomImmediate(cameraSizeMax);
        }
    }
    SetBothPositions({0.0f, 0.0f});
}

}  // namespace game
