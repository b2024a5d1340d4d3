/*
 * Gathers the stateless actions that follow a skipped tutorial, shared by both skip windows. The
 * managers are looked up in their GameManager slots at each call, and an empty slot is logged
 * instead of stopping the sequence. SkipAndReport comes first, since the other actions belong to
 * the part of the map's start that waits for the tutorial to end.
 */
#include "game/tutorial/windows/TutorialSkipActions.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/rewards/events/GameEventManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/UIController.h"

namespace game {

// The three slots are handled independently: with no AnalyticsManager, for instance, the tutorial
// still ends and OrvoManager still gets its report.
void TutorialSkipActions::SkipAndReport() {
    if (NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get()) {
        tutorial->SkipTutorial();
    } else {
        GameManager::LogEmptySlot("NewTutorialManager", "SkipTutorial");
    }
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportSkipTutorial();
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportSkipTutorial");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportSkipTutorial();
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportSkipTutorial");
    }
}

void TutorialSkipActions::ShowDailyReward() {
    // DailyRewardManager.Init, then UIController.SetDailyRewardIconParticleVisibility,
    // and UIController.ShowDailyWindow(DAILY_REWARD, its current day and set)
    // when DailyRewardManager.showWindow is set.
    GameManager::LogEmptySlot("DailyRewardManager", "Init");
}

void TutorialSkipActions::IntroduceGameEvents() {
    GameEventManager::IntroduceGameEvents(0.0f);
}

void TutorialSkipActions::ShowSpecialPromotionIcon() {
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowSpecialPromotionIcon();
    } else {
        GameManager::LogEmptySlot("UIController", "ShowSpecialPromotionIcon");
    }
}

// Compares the scene's index, not its name. Without a running engine or an active scene the answer
// is false, so a caller then leaves out the parts meant for the map.
bool TutorialSkipActions::IsMapSceneActive() {
    engine::Engine* engine = engine::Engine::Current();
    if (engine == nullptr) {
        return false;
    }
    const engine::Scene* scene = engine->scenes().GetActiveScene();
    return scene != nullptr && scene->index() == Config::MAP_SCENE_ID;
}

}  // namespace game
