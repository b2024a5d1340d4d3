#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace game {

class HOSceneLogic;
class HoItem;

// One camera of a split picture: it shows one half, follows one-finger drags
// and two-finger pinches, and stays inside its half.
class FdCamera final : public engine::Component {
public:
    enum class CameraDirection : int32_t { LEFT = 0, RIGHT = 1, NONE = 2 };

    static constexpr float HALF_VIEW_WIDTH = 555.0f;
    static constexpr float PICTURE_WIDTH = 2220.0f;
    static constexpr float HALF_PICTURE_HEIGHT = 720.0f;

    CameraDirection direction = CameraDirection::NONE;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<HOSceneLogic> hoSceneLogic;
    float orthoCamSpeed = 1.0f;
    float cameraSpeed = 0.3f;
    float cameraSizeMax = 0.0f;
    float cameraSizeMin = 0.0f;
    engine::Camera* fdCamera = nullptr;

    engine::Camera* FdCameraObject() const { return fdCamera; }

    void MoveToPosition(engine::Vec3 p);
    void MoveToItemAndHint(HoItem* item);
    void MoveToItemAndTake(HoItem* item);
    void ResetCameraSize();
    void ResetCameraSizeWithAnimation();
    void ClampCameraPosition();

    // The picture's full width, whatever the screen's shape.
    static float SizeFor(int width, int height);
    // Where a camera of this side may stand at this size: x within [minX,
    // maxX], y within +-yLimit (0 when the view is taller than the picture).
    struct Range {
        float minX = 0.0f;
        float maxX = 0.0f;
        float yLimit = 0.0f;
    };
    static Range RangeFor(CameraDirection side, float size, float sizeMax);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void MoveTo(engine::Vec2 target, HoItem* hintAtEnd);
    bool Mirrored() const;
};

}  // namespace game
