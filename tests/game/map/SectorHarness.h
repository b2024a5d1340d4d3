#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/map/clouds/CloudsController.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/map/tooltips/UpgradeTooltip.h"
#include "game/map/unlock/SectorUnlockWindow.h"
#include "game/map/upgrade/SectorUpgradeWindow.h"
#include "game/map/upgrade/SpeedUpUpgradeWindow.h"
#include "game/save/PlayerManager.h"
#include "game/ui/MobileBlurBlend.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "game/upgrade/UpgradeManager.h"
#include "tests/game/map/LaunchHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace game::sectortest {

using namespace launchtest;
using R = Config::Resources;

// A save with the tutorial done: the start sector and the market owned at
// level 0, 12 stars, 20 sector coins, 100 gems and 4 wood.
inline constexpr const char* kProgress = "sector_progress.json";

inline PlayerManager* Player() {
    return GameManager::PlayerManager.Get();
}
inline UpgradeManager* Upgrades() {
    return GameManager::UpgradeManager.Get();
}
inline TooltipController* Tooltips() {
    return GameManager::TooltipController.Get();
}
inline WindowsCreator* Windows() {
    return GameManager::UIController->windowsCreator.Get();
}
inline int32_t Have(R r) {
    return Player()->GetResource(r);
}

// The live content record, for a test to reshape before it opens a window.
inline Sector& ContentSectorRecord(const std::string& id) {
    for (Sector& s : GameManager::ContentManager->maps.at("orvo")->sectors) {
        if (s.id == id) {
            return s;
        }
    }
    ADD_FAILURE() << "no sector " << id;
    static Sector none;
    return none;
}

inline void SetPrice(R resource, int32_t price) {
    GameManager::ContentManager->resources[resource].price = price;
}

inline void SetSpeedUpSeconds(int32_t seconds) {
    GameManager::ContentManager->maps.at("orvo")
        ->additionalFeature.gameParameters.speedUpUpgradeTimeInSeconds = seconds;
}

// A level's cost rows, the empty rows after them as the content has them.
inline void SetCost(SectorUpgrade& level, std::vector<SectorUpgradeResource> rows) {
    rows.resize(SectorUpgrade::MAX_RESOURCE_DATA, SectorUpgradeResource{});
    level.resources = std::move(rows);
}

inline bool Stacked(WindowType type) {
    return GameManager::UIController->IsWindowStacked(type);
}

inline bool Shown(const engine::Component* c) {
    return c != nullptr && c->gameObject()->activeInHierarchy();
}

inline int SoundStarts(const std::string& sound) {
    return Starts(sound);
}

// One service's events in the analytics log, each as "name" or as
// "name:value" with its first text parameter.
inline std::vector<std::string> Reports(const std::filesystem::path& dataDir,
                                        const std::string& service) {
    std::vector<std::string> out;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || j.value("service", "") != service) {
            continue;
        }
        std::string entry = j.value("event", "");
        const auto params = j.value("params", nlohmann::json::object());
        for (const auto& value : params) {
            if (value.is_string()) {
                // Appended in two steps: gcc 12 warns falsely on ":" + text.
                entry.push_back(':');
                entry.append(value.get_ref<const std::string&>());
                break;
            }
        }
        out.push_back(entry);
    }
    return out;
}

// The game booted again on the same data folder, its clocks starting at that time.
inline std::unique_ptr<testsupport::TestGame> RebootAt(const std::filesystem::path& dataDir,
                                                       int64_t startUnixMs) {
    ResetStatics();
    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    o.dataDir = dataDir;
    o.startUnixMs = startUnixMs;
    auto game = std::make_unique<testsupport::TestGame>(o);
    Until(
        *game,
        [] {
            GameLoader* loader = Loader();
            if (loader != nullptr && loader->orvoGDPRPopup &&
                loader->orvoGDPRPopup->gameObject()->activeInHierarchy()) {
                loader->orvoGDPRPopup->Accept();
            }
            return Map() != nullptr && Map()->startedUp() && Map()->onTargetSector;
        },
        6000, "the map after a restart");
    game->StepSeconds(1.5);
    CloseDailyGifts(*game);
    return game;
}

// Puts the wall clock on its next whole second, so rest times come out whole.
inline void AlignToSecond(testsupport::TestGame& game) {
    const int64_t ms = game.wallClock().NowUnixMs();
    game.wallClock().SetNowUnixMs((ms / 1000 + 1) * 1000);
}

inline int Count(const std::vector<std::string>& events, const std::string& entry) {
    return static_cast<int>(std::count(events.begin(), events.end(), entry));
}

}  // namespace game::sectortest
