#include "app/GameWiring.h"

#include "engine/anim/UiTweens.h"
#include "engine/core/Engine.h"
#include "engine/input/Gestures.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/LocalStore.h"
#include "engine/ui/EventSystem.h"
#include "game/shop/StorePayments.h"
#include "game/tools/DebugController.h"

namespace app {

GameWiring::GameWiring(engine::Engine& engine, engine::Prefs& prefs, Options options) {
    options.platform.dataDir = options.game.dataDir;
    if (options.platform.contentRoot.empty()) {
        options.platform.contentRoot = LANTERNHALL_SERVER_ROOT;
    }
    platform_ = std::make_unique<engine::PlatformServices>(engine, prefs, options.platform);
    platform_->device().SetAppVersion(LANTERNHALL_VERSION);
    // Store receipts are checked with the store's public key: the stand-in's here.
    game::StorePayments::SetReceiptKey(platform_->store().ReceiptKey());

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
