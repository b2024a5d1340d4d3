/*
 * Ties the button's clicks to OnHint from Awake to OnDestroy and holds the points of the current
 * hint.
 */
#include "game/story/HintController.h"

#include "engine/ui/Button.h"

namespace game::Cutscene {

void HintController::Awake() {
    EnableHint();
}

void HintController::OnDestroy() {
    DisableHint();
}

void HintController::EnableHint() {
    if (engine::Button* button = _trigger.Get()) {
        triggerClick_ = button->onClick.Subscribe([this] { OnHintTriggerTap(); });
    }
}

void HintController::DisableHint() {
    triggerClick_.Reset();
}

void HintController::OnHintTriggerTap() {
    OnHint.Dispatch();
}

void HintController::Use(engine::Vec3 destination) {
    Use(std::vector<engine::Vec3>{destination});
}

void HintController::Use(const std::vector<engine::Vec3>& destinations) {
    // Ends the previous hint first, so none of its routines runs on into the new one.
    Break();
    destinations_ = destinations;
}

void HintController::Break() {
    StopAllRoutines();
    destinations_.clear();
}

}  // namespace game::Cutscene
