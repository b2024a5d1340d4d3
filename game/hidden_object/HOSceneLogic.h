#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/content/records/LocationRecords.h"

#include <cstdint>
#include <vector>

namespace engine {
class Camera;
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

class FdCamera;
class Flashlight;
class FloatingTextController;
class HoCamera;
class HoItem;
class HoObjectCounter;
class HoPanel;
class HoTimer;
class ReelCombo;

// The controller of one play of a hidden-object scene, registered in its
// GameManager slot while scene 3 is loaded. It holds the scene's parts, lays
// out the split picture of find-the-differences, decides which camera a tap
// goes through, and starts or stops counting taps.
class HOSceneLogic final : public engine::Component {
public:
    enum class FDGameMode : int32_t { LEFT = 0, RIGHT = 1, MIXED = 2, NONE = 3 };
    enum class HOGameState : int32_t { Start = 0, Play = 1, End = 2 };

    static constexpr float PrecisionAge = 0.1f;
    static constexpr int32_t MaxMistakes = 4;
    static constexpr const char* PlayerName = "You";
    static constexpr float HALF_PICTURE_WIDTH = 1110.0f;
    static constexpr float PICTURE_WIDTH = 2220.0f;
    static constexpr int LEFT_LAYER = Config::LEFT_FD_CAMERA_LAYER;
    static constexpr int RIGHT_LAYER = Config::RIGHT_FD_CAMERA_LAYER;

    engine::Ref<HoPanel> hoPanel;
    engine::Ref<game::HoCamera> hoCamera;
    engine::Ref<ReelCombo> _reelCombo;
    engine::Ref<HoTimer> _hoTimer;
    engine::Ref<HoObjectCounter> hoObjectCounter;
    engine::Ref<FdCamera> fdLeftCamera;
    engine::Ref<FdCamera> fdRightCamera;
    engine::Ref<Flashlight> flashLight;
    engine::Ref<FloatingTextController> floatingTextController;
    const Location* currentLocation = nullptr;
    std::vector<HoItem*> searchHOItemList;
    std::vector<HoItem*> specialItemsList;
    int32_t cacheStar = 0;
    bool sceneStarted = false;
    HoType::Type hoType = HoType::Type::NONE;
    FDGameMode fdGameMode = FDGameMode::NONE;
    bool fdMirror = false;
    int32_t mistakeCounter = 0;
    HOGameState currentHOState = HOGameState::Start;

    HoType::Type CurrentHoType() const { return hoType; }
    game::HoCamera* HoCamera() const { return hoCamera.Get(); }
    std::vector<HoItem*>& SearchHOItemList() { return searchHOItemList; }
    bool FdMirror() const { return fdMirror; }
    FdCamera* FdLeftCamera() const { return fdLeftCamera.Get(); }
    FdCamera* FdRightCamera() const { return fdRightCamera.Get(); }
    Flashlight* FlashLight() const { return flashLight.Get(); }
    const Location* CurrentLocation() const { return currentLocation; }
    bool SceneStarted() const { return sceneStarted; }
    HOGameState CurrentHoState() const { return currentHOState; }
    void SetCurrentHoState(HOGameState state) { currentHOState = state; }

    // Starts or resumes counting taps; with newTime the timer starts afresh.
    void StartGame(bool newTime);
    void StopGame();

    // Puts each scenery sprite in the left half and its copy in the right one,
    // then the items to find and the special objects.
    void BuildFdScene(const std::vector<engine::GameObject*>& decoList);
    // Places items in a half by the play's side rule; returns the same list.
    std::vector<HoItem*>& PrepareFdItems(std::vector<HoItem*>& items);
    // The same picture point in the other half.
    engine::Vec3 GetMirrorItemPosition(const HoItem& item) const;

    // The camera a tap at this screen point goes through: in a split picture
    // the difference camera whose view holds the point, else the main camera.
    engine::Camera* TapCamera(engine::Vec2 screenPoint) const;
    // The topmost tap area at the point, through that camera only.
    engine::Collider2D* HitTest(engine::Vec2 screenPoint) const;

protected:
    void Awake() override;

private:
    bool PlaceOnLeft(bool previousLeft);
};

}  // namespace game
