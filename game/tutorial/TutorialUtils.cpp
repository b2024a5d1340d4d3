/*
 * Starts tutorial step 14 when the component is enabled, if the manager exists and the step is
 * due, and otherwise does nothing.
 */
#include "game/tutorial/TutorialUtils.h"

#include "game/core/GameManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep13Controller.h"
#include "game/tutorial/steps/TutorialStep14Controller.h"

namespace game {

void TutorialUtils::ShowTutorialStep14() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        return;
    }
    // Step14 is tested here before it is dereferenced below.
    if (tutorial->Step13 && tutorial->IsTutorialCompleted("step13") && tutorial->Step14 &&
        !tutorial->IsTutorialCompleted("step14")) {
        tutorial->Step14->StartStep();
    }
}

void TutorialUtils::OnEnable() {
    ShowTutorialStep14();
}

}  // namespace game
