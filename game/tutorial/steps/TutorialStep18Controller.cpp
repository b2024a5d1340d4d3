/*
 * Starts step 19 after the unlock, provided that both steps exist, step 18 is already completed
 * and step 19 is not.
 */
#include "game/tutorial/steps/TutorialStep18Controller.h"

#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep19Controller.h"

namespace game {

void TutorialStep18Controller::AfterUnlock() {
    NewTutorialManager* tutorial = Tutorial();
    if (tutorial == nullptr) {
        return;
    }
    if (tutorial->Step18 && tutorial->IsTutorialCompleted("step18") && tutorial->Step19 &&
        !tutorial->IsTutorialCompleted("step19")) {
        tutorial->Step19->StartStep();
    }
}

}  // namespace game
