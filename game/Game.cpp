#include "game/Game.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/render/UnreadablePicture.h"
#include "engine/script/ScriptRunner.h"
#include "game/content/AssetBundleManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LoaderScene.h"
#include "game/hidden_object/HOScene.h"
#include "game/loader/IntroScene.h"
#include "game/map/MapScene.h"
#include "game/minigames/puzzles/PuzzleScene.h"
#include "game/minigames/wheel/WheelScene.h"
#include "game/rewards/news/NewsletterService.h"
#include "game/save/PCSettings.h"
#include "game/services/SimpleGameServerManager.h"
#include "game/story/CutsceneScene.h"
#include "game/tools/CutsceneTest.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"

namespace game {

void Boot(engine::Engine& engine, const GameSettings& settings) {
    engine::Log::Info("data folder: {}", settings.dataDir);
    AssetBundleManager::SetDataFolder(settings.dataDir);
    SimpleGameServerManager::SetServerAddress(settings.serverUrl);
    NewsletterService::SetBaseAddress(settings.newsletterUrl);
    CutsceneTest::SetVideoUrl(settings.videoTestUrl);
    if (!settings.contentUrl.empty()) {
        Config::SetContentBaseUrl(settings.contentUrl);
    }
    // A failing play script names the window on top of the stack.
    engine::ScriptRunner::SetTopWindowHook([] {
        WindowManager* windows = GameManager::WindowManager.Get();
        return windows != nullptr ? windows->GetLastWindowName() : std::string();
    });
    // The layout check keeps the map's world bubbles clear of the top bar.
    engine::ScriptRunner::SetTopBarHook([]() -> engine::GameObject* {
        UIController* ui = GameManager::UIController.Get();
        TopPanelController* top = ui != nullptr ? ui->TopPanelController() : nullptr;
        return top != nullptr ? top->gameObject() : nullptr;
    });
    // A downloaded atlas page is decoded when first drawn; one that fails then is
    // shown as a placeholder and its bundle fetched again.
    engine::SetUnreadablePictureHandler(&AssetBundleManager::OnUnreadablePage);
    // The desktop settings (full screen) are read once, before any window needs them.
    if (engine::IoSystem* io = engine::IoSystem::Current()) {
        PCSettings::Init(io->prefs());
    }
    auto& scenes = engine.scenes();
    RegisterIntroScene(scenes);
    RegisterGameScenes(scenes);
    RegisterMapScene(scenes);
    RegisterHOScene(scenes);
    RegisterCutsceneScene(scenes);
    RegisterPuzzleScene(scenes);
    WOF::RegisterWheelOfFortuneScene(scenes);
    // The intro comes first when it is built; else the loader scene.
    for (int first : {0, 1}) {
        if (scenes.HasScene(first)) {
            scenes.LoadScene(first);
            return;
        }
    }
    engine::Log::Debug("no game scene is registered; running an empty frame loop");
}

}  // namespace game
