/*
 * Looks the services up in GameManager's slots afresh on every call and keeps no state of its own.
 * The getters that take a call name go through Take, which logs an empty slot and hands back null,
 * so callers must test the result. The helpers that answer with a value log nothing and fall back
 * instead: a null sector, no sound, the id as its own text, an amount of zero. The two reporter
 * getters are silent as well, since ReportToBoth in the header does the logging for them.
 */
#include "game/map/MapServices.h"

#include "game/audio/AudioManager.h"
#include "game/content/ContentManager.h"
#include "game/localization/LanguageManager.h"
#include "game/map/MapController.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/ui/UIController.h"
#include "game/upgrade/UpgradeManager.h"

namespace game {
namespace {

template <typename T>
T* Take(const engine::Ref<T>& slot, std::string_view name, std::string_view call) {
    T* service = slot.Get();
    if (service == nullptr) {
        GameManager::LogEmptySlot(name, call);
    }
    return service;
}

}  // namespace

PlayerManager* MapServices::Player(std::string_view call) {
    return Take(GameManager::PlayerManager, "PlayerManager", call);
}

UpgradeManager* MapServices::Upgrades(std::string_view call) {
    return Take(GameManager::UpgradeManager, "UpgradeManager", call);
}

TooltipController* MapServices::Tooltips(std::string_view call) {
    return Take(GameManager::TooltipController, "TooltipController", call);
}

UIController* MapServices::Ui(std::string_view call) {
    return Take(GameManager::UIController, "UIController", call);
}

MapController* MapServices::Map(std::string_view call) {
    return Take(GameManager::MapController, "MapController", call);
}

const Sector* MapServices::ContentSector(const std::string& mapId, const std::string& sectorId) {
    ContentManager* content = GameManager::ContentManager.Get();
    return content != nullptr ? content->GetSector(mapId, sectorId) : nullptr;
}

void MapServices::PlaySound(std::string_view name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name, 0.0f);
    }
}

std::string MapServices::Lockit(const std::string& id) {
    LanguageManager* language = GameManager::LanguageManager.Get();
    return language != nullptr ? language->GetLockit(id) : id;
}

// Zero stands both for a player who owns none and for an empty player slot, so a caller cannot
// tell the two apart.
int32_t MapServices::Have(Config::Resources resource) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr ? player->GetResource(resource) : 0;
}

AnalyticsReporter* MapServices::Analytics() {
    return GameManager::AnalyticsManager.Get();
}

AnalyticsReporter* MapServices::Orvo() {
    return GameManager::OrvoManager.Get();
}

}  // namespace game
