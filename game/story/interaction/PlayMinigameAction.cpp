/*
 * Ties a minigame's life to a story step. Execute starts the minigame and listens for its finished
 * signal, which calls Finish. Both ways out, Finish and Break, drop that subscription and clean
 * the minigame before the base class ends the step.
 */
#include "game/story/interaction/PlayMinigameAction.h"

#include "game/story/interaction/MinigameController.h"

namespace game::Cutscene {

void PlayMinigameAction::Execute() {
    TapScreenAction::Execute();
    MinigameController* controller = _controller.Get();
    if (controller == nullptr) {
        return;
    }
    // Subscribed before Init, so a minigame that reports itself solved while starting is still
    // heard.
    solved_ = controller->OnMinigameFinished.Subscribe([this] { Finish(); });
    controller->Init();
}

void PlayMinigameAction::Finish() {
    solved_.Reset();
    if (MinigameController* controller = _controller.Get()) {
        controller->Clean();
    }
    TapScreenAction::Finish();
}

void PlayMinigameAction::Break() {
    solved_.Reset();
    if (MinigameController* controller = _controller.Get()) {
        controller->Clean();
    }
    TapScreenAction::Break();
}

bool PlayMinigameAction::IsValid(const engine::Finger& finger) {
    return Overlaps(finger, _colliders);
}

bool PlayMinigameAction::IsHintAvailable() {
    // Without a controller no hint is offered.
    MinigameController* controller = _controller.Get();
    return controller != nullptr && controller->IsHintAvailable();
}

void PlayMinigameAction::UseHint(HintController& controller) {
    if (MinigameController* minigame = _controller.Get()) {
        minigame->UseHint(controller);
    }
}

}  // namespace game::Cutscene
