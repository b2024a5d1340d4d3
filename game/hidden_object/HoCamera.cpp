/*
 * Fits the hidden-object picture to the screen and moves the view over it. Awake looks up the
 * components on the same object, Start sizes the cameras and sets the zoom limits, and LateUpdate
 * then decides each frame whether panning is allowed and how far. cameraSizeMax is the fully
 * zoomed-out size that the zoom, pan and reset code compare against. When a CameraZoom exists it
 * drives the main camera's size; otherwise the size is set directly. The video methods share one
 * player that stays disabled between playbacks.
 */
#include "game/hidden_object/HoCamera.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/CameraPan.h"
#include "engine/input/CameraZoom.h"
#include "engine/input/Input.h"
#include "engine/io/IoSystem.h"
#include "engine/render/Camera.h"
#include "game/audio/VideoSound.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HoItem.h"
#include "game/hidden_object/PostprocessController.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec2;
using engine::Vec3;

bool HoCamera::IsTabletScreen(int width, int height) {
    // Height over width in landscape: 1024x768 gives 0.75 and counts as a tablet, 1920x1080 gives
    // 0.5625 and does not. The width test comes first to avoid dividing by zero.
    return width > 0 && static_cast<float>(height) / static_cast<float>(width) >= TABLET_RATIO;
}

float HoCamera::SizeFor(int width, int height) {
    if (width <= 0 || IsTabletScreen(width, height)) {
        return TABLET_SIZE;
    }
    // An orthographic size is half the visible height, so half the picture width is scaled by
    // height over width. At 1920x1080 that is 1110 * 0.5625 = 624.375, which makes the visible
    // width exactly 2220.
    return PICTURE_WIDTH * 0.5f * static_cast<float>(height) / static_cast<float>(width);
}

Vec2 HoCamera::ClampOffsetFor(float zoom, float aspect) {
    // Half of what the view leaves uncovered on each axis. At zoom 312.1875 and aspect 16:9 the
    // view is 1110 by 624.375, so it may move 555 sideways and about 407.8 up or down. The result
    // is negative where the view is larger than the picture, so callers raise it to 0.
    return {(PICTURE_WIDTH - 2.0f * zoom * aspect) * 0.5f, (PICTURE_HEIGHT - 2.0f * zoom) * 0.5f};
}

void HoCamera::Awake() {
    hoCamera = gameObject()->GetComponent<engine::Camera>();
    smoothZoom = gameObject()->GetComponent<engine::CameraZoom>();
    smoothMove = gameObject()->GetComponent<engine::CameraPan>();
    _videoPlayer = gameObject()->GetComponent<engine::VideoPlayer>();
    if (_videoPlayer != nullptr) {
        _videoPlayer->SetEnabled(false);
    }
    if (hoCamera != nullptr) {
        // The blur is configured here but left off; SetBlurEnabled later just flips the flags.
        engine::CameraBlur& blur = hoCamera->blur();
        blur.iterations = 10;
        blur.downsample = 2;
        blur.updating = true;
        blur.enabled = false;
    }
}

void HoCamera::Start() {
    isTablet = IsTabletScreen(engine::Screen::width(), engine::Screen::height());
    // Must run before the zoom setup below, which copies the size limits it computes.
    ResizeCamera();
    if (smoothMove != nullptr) {
        smoothMove->dampening = CameraDampening;
        smoothMove->depth = -10.0f;
        smoothMove->sensitivity = 1.0f;
        // The view starts fully zoomed out; LateUpdate turns the pan on once the zoom target drops
        // below the maximum.
        smoothMove->SetEnabled(false);
    }
    if (smoothZoom != nullptr) {
        smoothZoom->dampening = CameraDampening;
        smoothZoom->minZoom = cameraSizeMin;
        smoothZoom->maxZoom = cameraSizeMax;
        smoothZoom->clamp = true;
        smoothZoom->SetZoomImmediate(cameraSizeMax);
    }
    touchActive_ = true;
    oldSmoothMoveEnabled = false;
    engine::Input::SetMultiTouchEnabled(true);
}

void HoCamera::ResizeCamera() {
    const float size = SizeFor(engine::Screen::width(), engine::Screen::height());
    cameraSizeMax = size;
    // Half the size means the closest view magnifies the picture twice.
    cameraSizeMin = size * 0.5f;
    for (engine::Camera* c : {uiCamera.Get(), itemCamera.Get()}) {
        if (c != nullptr) {
            c->SetOrthographicSize(size);
        }
    }
    // With a CameraZoom present the main camera is left alone here, and Start passes the size
    // through SetZoomImmediate instead.
    if (hoCamera != nullptr && smoothZoom == nullptr) {
        hoCamera->SetOrthographicSize(size);
    }
}

float HoCamera::Zoom() const {
    return hoCamera != nullptr ? hoCamera->orthographicSize() : cameraSizeMax;
}

float HoCamera::Aspect() const {
    return hoCamera != nullptr ? hoCamera->aspect() : engine::Screen::aspect();
}

float HoCamera::GetZoomPercent() const {
    // Runs from 1 for the full view down to 0.5 at the closest. Before ResizeCamera has set a
    // maximum it answers 1 instead of dividing by zero.
    return cameraSizeMax > 0.0f ? Zoom() / cameraSizeMax : 1.0f;
}

void HoCamera::LateUpdate() {
    // The pinch's target leads the camera, except on the frame an animated
    // zoom ends, when it still holds the tween's last step: the larger of the
    // two tells whether the view is zoomed in.
    const float target = std::max(smoothZoom != nullptr ? smoothZoom->zoom() : Zoom(), Zoom());
    // An animated zoom-out owns the camera until it ends.
    const bool animating = hoCamera != nullptr && engine::Tweens::IsTweening(hoCamera);
    // A fully zoomed-out picture shows its whole width: nothing to pan.
    const bool panAllowed = touchActive_ && !animating && target < cameraSizeMax;
    if (smoothMove != nullptr) {
        smoothMove->SetEnabled(panAllowed);
        // Recomputed each frame because the room to move grows as the player zooms in.
        clampOffset = ClampOffsetFor(Zoom(), Aspect());
        // On a screen of ratio 0.68 the full size is 754.8, so the vertical offset is (1440 -
        // 1509.6) / 2 = -34.8; raising it to 0 pins the view to the centre on that axis.
        smoothMove->SetClampOffset({std::max(clampOffset.x, 0.0f), std::max(clampOffset.y, 0.0f)});
    }
    // True on the frame a pinch reaches full size: panning was allowed, now is not, and neither a
    // touch switch-off nor a tween explains it. The view then glides back to the centre.
    if (oldSmoothMoveEnabled && !panAllowed && touchActive_ && !animating) {
        ResetCameraSizeWithAnimation();
    }
    oldSmoothMoveEnabled = panAllowed;
}

void HoCamera::SetTouchActivity(bool on) {
    touchActive_ = on;
    if (smoothMove != nullptr) {
        smoothMove->SetEnabled(on && (smoothZoom == nullptr || smoothZoom->zoom() < cameraSizeMax));
    }
    if (smoothZoom != nullptr) {
        smoothZoom->SetEnabled(on);
    }
    // Records the state just set, so LateUpdate does not take switching touch off and on for the
    // end of a pinch.
    oldSmoothMoveEnabled = smoothMove != nullptr && smoothMove->enabled();
}

void HoCamera::ResetCameraSizeWithAnimation() {
    const float current = Zoom();
    // One millisecond per unit of size still to go: from 312 to 624 takes 0.312 s. Move and zoom
    // share this time, so they end together; at full size it is 0.
    const double t = std::max(0.0f, cameraSizeMax - current) * 0.001;
    const Vec3 p = transform()->position();
    // Stops an earlier pan to an item from pulling against the move to the centre.
    engine::Tweens::Kill(transform());
    engine::Tweens::Move(transform(), {0.0f, 0.0f, p.z}, t);
    // Captures nothing and reads the event manager slot when it fires, so it does not depend on
    // this camera still existing.
    auto done = [] {
        if (auto* events = GameManager::EventManager.Get()) {
            events->Dispatch(EventManager::HO_CAMERA_MOVE_COMPLETED);
        } else {
            GameManager::LogEmptySlot("EventManager", "HO_CAMERA_MOVE_COMPLETED_EVENT");
        }
    };
    if (smoothZoom != nullptr) {
        smoothZoom->ZoomTo(cameraSizeMax, t).OnComplete(done);
    } else {
        // Without a zoom component there is no size tween to wait for, but listeners still get the
        // event after the same time.
        engine::Tweens::DelayedCall(this, t, done);
    }
}

// Jumps to the full centred view at once and, unlike the animated reset, dispatches no event.
void HoCamera::Reset() {
    if (smoothZoom != nullptr) {
        smoothZoom->SetZoomImmediate(cameraSizeMax);
    } else if (hoCamera != nullptr) {
        hoCamera->SetOrthographicSize(cameraSizeMax);
    }
    const Vec3 p = transform()->position();
    if (smoothMove != nullptr) {
        smoothMove->SetPosition({0.0f, 0.0f});
    } else {
        transform()->SetPosition({0.0f, 0.0f, p.z});
    }
}

void HoCamera::ClampCameraPosition() {
    const float zoom = Zoom();
    offset = ClampOffsetFor(zoom, Aspect());
    // std::clamp needs its lower bound not above the upper one, which a negative limit would
    // break.
    const Vec2 limit{std::max(offset.x, 0.0f), std::max(offset.y, 0.0f)};
    Vec3 p = transform()->position();
    p.x = std::clamp(p.x, -limit.x, limit.x);
    p.y = std::clamp(p.y, -limit.y, limit.y);
    transform()->SetPosition(p);
    // The item camera copies the view's x, y and size but keeps its own depth, so items it draws
    // line up with the picture.
    if (engine::Camera* item = itemCamera.Get()) {
        Vec3 ip = item->transform()->position();
        item->transform()->SetPosition({p.x, p.y, ip.z});
        item->SetOrthographicSize(zoom);
    }
}

void HoCamera::MoveToItemAndHint(HoItem* item) {
    // No tween starts here: the current view is just pulled back inside the picture before the
    // hint, even when the item is null.
    ClampCameraPosition();
    if (item != nullptr) {
        item->Hint();
    }
}

void HoCamera::MoveToItemAndTake(HoItem* item) {
    if (item == nullptr) {
        return;
    }
    const Vec3 from = transform()->position();
    const Vec2 to = item->ItemPosition().xy();
    // One millisecond per unit of distance, so an item 500 units away is reached in 0.5 s. The
    // item itself is not changed here.
    const double t = Vec2::Distance(from.xy(), to) * 0.001;
    engine::Tweens::Kill(transform());
    engine::Tweens::MoveXY(transform(), to, t)
        .OnUpdate([this] { ClampCameraPosition(); })
        .OnComplete([this] { ClampCameraPosition(); });
}

Vec3 HoCamera::GetPositionFromHOCameraToItemCamera(Vec3 p) const {
    engine::Camera* item = itemCamera.Get();
    if (hoCamera == nullptr || item == nullptr) {
        return p;
    }
    // Going through viewport coordinates makes the result hold even when the two cameras differ in
    // position or size. The depth is put back to the input's afterwards.
    Vec3 viewport = hoCamera->WorldToViewportPoint(p);
    Vec3 world = item->ViewportToWorldPoint(viewport);
    world.z = p.z;
    return world;
}

void HoCamera::ShowItemCamera() {
    if (engine::Camera* item = itemCamera.Get()) {
        item->gameObject()->SetActive(true);
    }
}

void HoCamera::DeactivateItemCamera() {
    if (engine::Camera* item = itemCamera.Get()) {
        item->gameObject()->SetActive(false);
    }
}

void HoCamera::SetBlurEnabled(bool on) {
    if (hoCamera != nullptr) {
        hoCamera->blur().enabled = on;
        if (on) {
            // OffUpdateBlur may have frozen the blur earlier, so switching it on also resumes
            // updating.
            hoCamera->blur().updating = true;
        }
    }
}

void HoCamera::OffUpdateBlur() {
    if (hoCamera != nullptr) {
        hoCamera->blur().updating = false;
    }
}

void HoCamera::EnableCameras(bool on) {
    for (engine::Camera* c : {itemCamera.Get(), uiCamera.Get(), hoCamera}) {
        if (c != nullptr) {
            c->SetEnabled(on);
        }
    }
}

void HoCamera::PlayVideo(std::function<void()> onVideoStart, std::function<void()> onVideoError) {
    // Both subscriptions are made before Play so that an early start or error is not missed.
    // Callers must have checked the player for null; empty callbacks are accepted.
    videoStarted_ = _videoPlayer->started.Subscribe([start = std::move(onVideoStart)](auto&) {
        if (start) {
            start();
        }
    });
    videoError_ = _videoPlayer->errorReceived.Subscribe(
        [error = std::move(onVideoError)](auto&, const auto&) {
            if (error) {
                error();
            }
        });
    RouteVideoSound(*_videoPlayer);
    _videoPlayer->Play();
}

void HoCamera::StartVideo(const std::string& url, engine::VideoPlayer::AspectRatio aspectRatio,
                          std::function<void()> onVideoStart, std::function<void()> onVideoError) {
    // Without a player the call ends silently and neither callback runs.
    if (_videoPlayer == nullptr) {
        return;
    }
    // Awake and StopVideo leave the player disabled, so it is enabled before it gets a source.
    _videoPlayer->SetEnabled(true);
    _videoPlayer->SetUrl(url);
    _videoPlayer->SetAspectRatio(aspectRatio);
    PlayVideo(std::move(onVideoStart), std::move(onVideoError));
}

void HoCamera::StartVideoClip(const std::string& clip, engine::VideoPlayer::AspectRatio aspectRatio,
                              std::function<void()> onVideoStart,
                              std::function<void()> onVideoError) {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (_videoPlayer == nullptr || io == nullptr) {
        return;
    }
    _videoPlayer->SetEnabled(true);
    _videoPlayer->SetClip(io->resources(), clip);
    _videoPlayer->SetAspectRatio(aspectRatio);
    PlayVideo(std::move(onVideoStart), std::move(onVideoError));
}

void HoCamera::StopVideo() {
    // Dropped before the player is disabled, so stopping cannot set off the callbacks.
    videoStarted_.Reset();
    videoError_.Reset();
    if (_videoPlayer != nullptr) {
        _videoPlayer->SetEnabled(false);
    }
}

PostprocessController* HoCamera::GetPostprocessController() const {
    return gameObject()->GetComponent<PostprocessController>();
}

}  // namespace game
