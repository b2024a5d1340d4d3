#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/shop/ui/EnergyVideoWindow.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class TutorialStep24Controller;

// Offers a rewarded video that makes scenes cheaper for a while. The
// location list hands it the action that starts that period; opened without
// one (the hidden-object scene) the window starts the period itself.
class AdEnergyWindow final : public EnergyVideoWindow {
public:
    static constexpr const char* REWARD_VIDEO_TIMER = "rewardVideoTime";

    engine::Ref<engine::GameObject> debugAdPanel;
    engine::Ref<engine::GameObject> subCanvasPanel;
    engine::Ref<engine::Text> descText;
    engine::Ref<engine::Button> watchAdButton;
    engine::Ref<engine::Button> premiumButton;
    engine::Ref<engine::Text> premiumButtonValueText;
    engine::Ref<engine::GameObject> pcTopPanel;
    // Kept for the opener; the window never runs it.
    std::function<void()> onRewardGranted;
    // Run instead of the window's own grant when set.
    std::function<void()> onRewardGrantedOrvo;
    engine::Ref<TutorialStep24Controller> step24;

    void Show() override;
    void Hide() override;
    void SetRewardGrantedCallback(std::function<void()> callback) {
        onRewardGranted = std::move(callback);
    }
    void SetRewardGrantedCallbackOrvo(std::function<void()> callback) {
        onRewardGrantedOrvo = std::move(callback);
    }
    void OnRewardGranted() override;
    void OnRewardUnavailable() override;

    // The description's minutes: seconds / 3600 x 60, to the nearest whole
    // number, halves to the even one.
    static int32_t PeriodMinutes(int32_t reducedEnergyTime);

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    void Fill();
    void ShowTutorialStep();
    engine::Routine ShowInnerPanel();

    engine::RoutineHandle innerPanel_;
};

}  // namespace game
