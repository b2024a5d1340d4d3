#include "game/Game.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Reachability.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LoaderScene.h"
#include "game/loader/GameLoader.h"
#include "game/loader/IntroScene.h"
#include "game/map/MapController.h"
#include "game/map/MapScene.h"
#include "game/save/PlayerContent.h"
#include "game/services/OrvoManager.h"
#include "game/services/SimpleGameServerManager.h"

namespace game {

namespace {

// The loader reaches the online services through their slots.
void WireStartUp() {
    GameLoader::links.setGDPR = [] {
        if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
            orvo->SetGDPR();
        }
    };
}

}  // namespace

void Boot(engine::Engine& engine, const GameSettings& settings) {
    engine::Log::Info("data folder: {}", settings.dataDir);
    AssetBundleManager::SetDataFolder(settings.dataDir);
    SimpleGameServerManager::SetServerAddress(settings.serverUrl);
    if (!settings.contentUrl.empty()) {
        Config::SetContentBaseUrl(settings.contentUrl);
    }
    GameManager::SetReachabilityProbe([] {
        engine::IoSystem* io = engine::IoSystem::Current();
        return io == nullptr || io->reachability().IsReachable();
    });
    // The player state reads the content database through the content service.
    PlayerContent::database = [](const std::string& mapId) -> const MapDatabase* {
        ContentManager* content = GameManager::ContentManager.Get();
        return content != nullptr ? content->GetMap(mapId) : nullptr;
    };
    auto& scenes = engine.scenes();
    WireStartUp();
    RegisterIntroScene(scenes);
    RegisterGameScenes(scenes);
    RegisterMapScene(scenes);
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
