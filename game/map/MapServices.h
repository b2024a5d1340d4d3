#pragma once

#include "game/core/Config.h"
#include "game/core/GameManager.h"

#include <string>
#include <string_view>

namespace game {

class AnalyticsReporter;
class AudioManager;
class ContentManager;
class MapController;
class PlayerManager;
struct Sector;
class TooltipController;
class UIController;
class UpgradeManager;

// The slots the sector windows, tooltips and the upgrade rules reach, each
// logging the call it skips when its slot is empty.
class MapServices {
public:
    static PlayerManager* Player(std::string_view call);
    static UpgradeManager* Upgrades(std::string_view call);
    static TooltipController* Tooltips(std::string_view call);
    static UIController* Ui(std::string_view call);
    static MapController* Map(std::string_view call);
    static const Sector* ContentSector(const std::string& mapId, const std::string& sectorId);
    static void PlaySound(std::string_view name);
    // The lockit text, or the id itself without localization.
    static std::string Lockit(const std::string& id);
    static int32_t Have(Config::Resources resource);

    // Every report goes to both reporters, the engine's first, then the gateway.
    template <typename Report>
    static void ReportToBoth(std::string_view call, Report&& report) {
        if (AnalyticsReporter* analytics = Analytics()) {
            report(*analytics);
        } else {
            GameManager::LogEmptySlot("AnalyticsManager", call);
        }
        if (AnalyticsReporter* orvo = Orvo()) {
            report(*orvo);
        } else {
            GameManager::LogEmptySlot("OrvoManager", call);
        }
    }

private:
    static AnalyticsReporter* Analytics();
    static AnalyticsReporter* Orvo();
};

}  // namespace game
