#include "game/Game.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

void Boot(engine::Engine& engine, const GameSettings& settings) {
    engine::Log::Info("data folder: {}", settings.dataDir);
    auto& scenes = engine.scenes();
    // The intro comes first when it is built; else the loader scene.
    for (int first : {0, 1}) {
        if (scenes.HasScene(first)) {
            scenes.LoadScene(first);
            return;
        }
    }
    engine::Log::Debug("no game scene is registered yet; running an empty frame loop");
}

}  // namespace game
