#include "game/tutorial/windows/TutorialSkipActions.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/tutorial/NewTutorialManager.h"

namespace game {
namespace {

void Run(const std::function<void()>& fn, const char* what) {
    if (fn) {
        fn();
    } else {
        engine::Log::Debug("tutorial: {} not available, skipped", what);
    }
}

}  // namespace

void TutorialSkipActions::SkipAndReport() {
    if (NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get()) {
        tutorial->SkipTutorial();
    } else {
        engine::Log::Warn("tutorial: no tutorial manager, skip not recorded");
    }
    Run(links.reportSkipTutorial, "skip report");
}

void TutorialSkipActions::ShowDailyReward() {
    Run(links.showDailyReward, "daily reward");
}

void TutorialSkipActions::IntroduceGameEvents() {
    Run(links.introduceGameEvents, "game events");
}

void TutorialSkipActions::ShowSpecialPromotionIcon() {
    Run(links.showSpecialPromotionIcon, "promotion icon");
}

bool TutorialSkipActions::IsMapSceneActive() {
    engine::Engine* engine = engine::Engine::Current();
    if (engine == nullptr) {
        return false;
    }
    const engine::Scene* scene = engine->scenes().GetActiveScene();
    return scene != nullptr && scene->index() == Config::MAP_SCENE_ID;
}

}  // namespace game
