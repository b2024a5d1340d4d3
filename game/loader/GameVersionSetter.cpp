/*
 * Fills two labels once at start, one from the platform's app version and one from a stored
 * preference; a label that is not set is skipped.
 */
#include "game/loader/GameVersionSetter.h"

#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Text.h"

namespace game {

std::string GameVersionSetter::VersionText() {
    engine::PlatformServices* platform = engine::PlatformServices::Current();
    // Without platform services the label reads just "v".
    return "v" + (platform != nullptr ? platform->device().appVersion() : std::string());
}

std::string GameVersionSetter::PlayerIdText() {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr || !io->prefs().HasKey(PlayerIdKey)) {
        return {};
    }
    std::string id = io->prefs().GetString(PlayerIdKey);
    // A missing key and an empty stored id both give empty text, so the prefix never stands alone.
    return id.empty() ? std::string() : "Player Id: " + id;
}

void GameVersionSetter::Start() {
    if (engine::Text* version = _gameVersionText.Get()) {
        version->SetText(VersionText());
    }
    if (engine::Text* player = _playerIdText.Get()) {
        player->SetText(PlayerIdText());
    }
}

}  // namespace game
