#include "app/GameWiring.h"

#include "engine/anim/UiTweens.h"
#include "engine/core/Engine.h"
#include "engine/input/Gestures.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/EventSystem.h"
#include "game/tools/DebugController.h"

namespace app {

GameWiring::GameWiring(engine::Engine& engine, engine::Prefs& prefs, Options options) {
    options.platform.dataDir = options.game.dataDir;
    if (options.platform.contentRoot.empty()) {
        options.platform.contentRoot = LANTERNHALL_SERVER_ROOT;
    }
    platform_ = std::make_unique<engine::PlatformServices>(engine, prefs, options.platform);
    platform_->device().SetAppVersion(LANTERNHALL_VERSION);

    // Touches over UI are told apart by the UI's own raycast.
    engine::Gestures::SetOverUiQuery(
        [](engine::Vec2 p) { return engine::EventSystem::IsPointOverUI(p); });
    engine::UiTweens::RegisterAnimationProperties();

    game::DebugController::SetEnabled(options.debugTools);

    game::Boot(engine, options.game);
}

GameWiring::~GameWiring() {
    engine::Gestures::SetOverUiQuery(nullptr);
}

}  // namespace app
