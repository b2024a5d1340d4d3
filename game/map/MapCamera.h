#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <functional>

namespace engine {
class Camera;
class CameraPan;
class CameraZoom;
class Transform;
}  // namespace engine

namespace game {

class MapSector;

// The three cameras of the map scene: the town, the world-space interface
// above it and the flying objects, which follow the town camera. Sizes them to
// the map and the screen, keeps zoom and pan inside the map, flies to sectors,
// converts map points for the interface and owns the blur behind windows.
class MapCamera final : public engine::Component {
public:
    static constexpr float MinOrthoSizeFactor = 0.25f;
    static constexpr float CameraDampening = 10.0f;
    static constexpr float MoveTimeFactor = 2000.0f;
    static constexpr float StartZoom = 385.0f;
    static constexpr float MapHalfBase = 1024.0f;

    // Set by the scene builder before the object wakes.
    engine::Ref<engine::Camera> _mapCamera;
    engine::Ref<engine::Camera> _mapUiCamera;
    engine::Ref<engine::Camera> _flyingObjectCamera;
    // How far the map reaches past its 2048 x 2048 base on each side.
    engine::Vec2 _mapOffset;

    float cameraSizeMax = 0.0f;
    float cameraSizeMin = 0.0f;
    engine::Vec2 offset;
    engine::Vec3 cameraPosition;
    engine::Vec2 clampOffset;
    bool correctPosition = true;

    engine::Camera* MainCamera() const { return _mapCamera.Get(); }
    engine::Camera* MapUiCamera() const { return _mapUiCamera.Get(); }
    engine::Camera* FlyingObjectsCamera() const { return _flyingObjectCamera.Get(); }
    engine::CameraZoom* SmoothZoom() const { return smoothZoom.Get(); }
    engine::CameraPan* SmoothMove() const { return smoothMove.Get(); }

    // Half extents of the map in world units.
    engine::Vec2 HalfExtents() const {
        return {_mapOffset.x + MapHalfBase, _mapOffset.y + MapHalfBase};
    }
    // The orthographic size that shows the map's whole width on this screen.
    static float SizeForScreen(engine::Vec2 mapOffset, int screenWidth, int screenHeight);
    // Pan limits (+-x, +-y) at an orthographic size.
    engine::Vec2 LimitsFor(float size) const;

    // Animated flight; the completion may be empty.
    void GotoSectorWithAnimation(MapSector* mapSector, std::function<void()> onAnimationComplete);
    void GotoPositionWithAnimation(engine::Vec3 target, std::function<void()> onAnimationComplete);
    void GotoSector(MapSector* mapSector);
    void GotoPosition(engine::Vec3 pos);
    void ClampCameraPosition();
    engine::Vec3 GetPositionFromMapCameraToUICamera(engine::Vec3 pos) const;
    void SetBlurEnabled(bool enabled);
    void OffUpdateBlur();
    void EnableCameras(bool enable);
    float GetZoomPercent() const;
    void ResetCameraParams();
    // Sizes the cameras and sets up pan and zoom (done before the first frame).
    void Resize();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void SetBothPositions(engine::Vec2 xy);

    engine::Ref<engine::CameraZoom> smoothZoom;
    engine::Ref<engine::CameraPan> smoothMove;
    engine::Ref<engine::CameraZoom> flyingObjectSmoothZoom;
    engine::Ref<engine::CameraPan> flyingObjectSmoothMove;
    engine::Ref<engine::Transform> flyingObjectCameraTransform;
    bool resized_ = false;
    engine::Subscription screenSize_;  // a resized window sizes the cameras again
};

}  // namespace game
