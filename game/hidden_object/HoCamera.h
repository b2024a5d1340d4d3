#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/video/VideoPlayer.h"

#include <functional>
#include <string>

namespace engine {
class Camera;
class CameraPan;
class CameraZoom;
}  // namespace engine

namespace game {

class HoItem;
class PostprocessController;

// The cameras of a normal (not split) picture: the main camera over the
// picture with pinch zoom and drag pan kept inside it, the item camera that
// draws taken items above the interface, and the interface camera. Also the
// blur behind windows and the video player of the dialogs.
class HoCamera final : public engine::Component {
public:
    static constexpr float CameraDampening = 10.0f;
    static constexpr float PICTURE_WIDTH = 2220.0f;
    static constexpr float PICTURE_HEIGHT = 1440.0f;
    static constexpr float TABLET_SIZE = 720.0f;
    static constexpr float TABLET_RATIO = 0.69f;

    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Camera> itemCamera;
    float cameraSizeMax = 0.0f;
    float cameraSizeMin = 0.0f;
    engine::Camera* hoCamera = nullptr;
    engine::CameraZoom* smoothZoom = nullptr;
    engine::CameraPan* smoothMove = nullptr;
    bool isTablet = false;
    engine::Vec2 offset{};
    engine::Vec2 clampOffset{};
    bool oldSmoothMoveEnabled = false;
    engine::VideoPlayer* _videoPlayer = nullptr;

    engine::Camera* UICamera() const { return uiCamera.Get(); }
    engine::Camera* ItemCamera() const { return itemCamera.Get(); }
    engine::Camera* HOCamera() const { return hoCamera; }
    float CameraSizeMax() const { return cameraSizeMax; }
    // On switches both the pan and the zoom on, off switches both off.
    void SetTouchActivity(bool on);
    bool TouchActivity() const { return touchActive_; }

    void MoveToItemAndHint(HoItem* item);
    void MoveToItemAndTake(HoItem* item);
    void ResetCameraSizeWithAnimation();
    void Reset();
    void ClampCameraPosition();
    // Zoom divided by the largest zoom.
    float GetZoomPercent() const;
    // The same screen spot in the item camera's world.
    engine::Vec3 GetPositionFromHOCameraToItemCamera(engine::Vec3 p) const;

    void ShowItemCamera();
    void DeactivateItemCamera();
    void SetBlurEnabled(bool on);
    void OffUpdateBlur();
    // The item, interface and main cameras together.
    void EnableCameras(bool on);

    void StartVideo(const std::string& url, engine::VideoPlayer::AspectRatio aspectRatio,
                    std::function<void()> onVideoStart, std::function<void()> onVideoError);
    // A clip of the built-in assets ("Video/built_in_dialog_video").
    void StartVideoClip(const std::string& clip, engine::VideoPlayer::AspectRatio aspectRatio,
                        std::function<void()> onVideoStart, std::function<void()> onVideoError);
    void StopVideo();

    PostprocessController* GetPostprocessController() const;

    // Sizes the three cameras for the screen.
    void ResizeCamera();
    static bool IsTabletScreen(int width, int height);
    // The picture's full height on a tablet, its full width otherwise.
    static float SizeFor(int width, int height);
    // How far the view may move from the centre at this zoom and aspect.
    static engine::Vec2 ClampOffsetFor(float zoom, float aspect);

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void PlayVideo(std::function<void()> onVideoStart, std::function<void()> onVideoError);
    float Zoom() const;
    float Aspect() const;

    bool touchActive_ = false;
    engine::Subscription videoStarted_;
    engine::Subscription videoError_;
};

}  // namespace game
