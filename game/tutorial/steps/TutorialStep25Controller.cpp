#include "game/tutorial/steps/TutorialStep25Controller.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/tutorial/windows/TutorialSkipActions.h"
#include "game/ui/UIController.h"

namespace game {

void TutorialStep25Controller::StartStep() {
    SetTutorialMode(true);
    // Each window goes on top of the last, so the player meets them the
    // other way round: the guide, the events, the daily gifts, the list.
    TutorialSkipActions::ShowDailyReward();
    TutorialSkipActions::IntroduceGameEvents();
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        GameManager::LogEmptySlot("UIController", "ShowGameGuideWindow");
    } else {
        ui->ShowSpecialPromotionIcon();
        ui->ShowGameGuideWindow();
    }
    FinishStep();
}

void TutorialStep25Controller::FinishStep() {
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportTutorialCompleted();
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportTutorialCompleted");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportTutorialCompleted();
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportTutorialCompleted");
    }
    Complete();
}

void TutorialStep25Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

}  // namespace game
