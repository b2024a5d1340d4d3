#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ChangingWindowScrollView;
class TutorialStep16Controller;
class TutorialStep23Controller;
class TutorialStep25Controller;

// The location list of the selected sector: one row per location, where the
// player starts hidden-object scenes, stories and puzzles, and the button that
// buys a period of cheaper energy with a rewarded video.
class ChangingWindow final : public BaseWindow {
public:
    // Width of the window canvas; set once by the UI facade after the map starts.
    static inline float CanvasSizeX = 0.0f;
    // CanvasSizeX, or the canvas's own width while the facade has not measured
    // it yet; 0 without an interface canvas.
    static float MeasuredCanvasWidth();
    static constexpr float BgSpriteWidth = 1920.0f;
    static constexpr float BgSpriteHeight = 1440.0f;
    static constexpr int32_t ScrollWaitFrames = 2;
    static constexpr double ScrollDelay = 0.3;
    static constexpr float ScrollTime = 0.6f;
    static constexpr const char* RewardVideoTimer = "rewardVideoTime";

    engine::Ref<engine::GameObject> rewardVideoButton;
    engine::Ref<ChangingWindowScrollView> changingWindowScrollView;
    engine::Ref<engine::RectTransform> bgImageRectTransform;
    engine::Ref<engine::GameObject> plate;
    engine::Ref<engine::GameObject> slate;
    engine::Ref<engine::GameObject> premium;
    // The sector's name on the plate.
    engine::Ref<engine::Text> titleText;
    engine::Ref<TutorialStep16Controller> step16;
    engine::Ref<TutorialStep23Controller> step23;
    engine::Ref<TutorialStep25Controller> step25;

    int32_t lastPlayedSlotIndex = 0;
    int32_t animationIndex = -1;

    void Show() override;
    void Hide() override;
    void Close() override;

    void Create();
    void CheckRewardVideoButtonVisibility();
    engine::Routine SetScrollViewPos(int32_t index);
    void WatchRewardVideo();
    void OnRewardGranted() { OnRewardGrantedOrvo(); }
    void OnRewardGrantedOrvo();
    void OnTimeEnd(const std::string& id);
    void OnSmoothScrollToComplete();
    void ShowTutorialStep();

    // Input stays off while the list scrolls to a row.
    bool IsInputPausedForScroll() const { return pausedForScroll_ > 0; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PauseInput();
    void ResumeInput();

    engine::Subscription infinityEnergyChanged_;
    engine::Subscription timeEnd_;
    int32_t pausedForScroll_ = 0;
};

}  // namespace game
