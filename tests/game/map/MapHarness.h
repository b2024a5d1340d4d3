#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "game/loader/OrvoGDPRPopup.h"
#include "game/map/MapCamera.h"
#include "game/map/MapController.h"
#include "game/map/MapSector.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace game::maptest {

using namespace startup_test;

// Writes a save record given as JSON in tests/data/save into the data folder.
inline void PlaceSave(const std::filesystem::path& dataDir, const std::string& fixture) {
    std::filesystem::path p = std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "save" / fixture;
    SaveData data;
    std::string error;
    ASSERT_TRUE(SaveFile::FromJsonText(ReadAll(p), data, error)) << error;
    std::filesystem::path save = dataDir / std::string(PlayerManager::SaveFileName);
    ASSERT_TRUE(SaveFile::Write(save, dataDir / "TempSave.dat", SaveFile::Encode(data)));
}

inline MapController* Map() {
    return GameManager::MapController.Get();
}

// The daily gifts pop up at a map start once the tutorial is done; a player
// closes them to get to the map.
inline void CloseDailyGifts(testsupport::TestGame& game) {
    UIController* ui = GameManager::UIController.Get();
    WindowManager* windows = GameManager::WindowManager.Get();
    if (ui == nullptr || windows == nullptr || !ui->windowsCreator) {
        return;
    }
    if (windows->IsLastWindow(ui->windowsCreator->Get(WindowType::DailyWindow))) {
        windows->RemoveWindow();
        game.StepSeconds(0.5);
    }
}

// The same once the gifts have had their moment to pop up (a map start's
// other windows come first); nothing when they do not come.
inline void CloseDailyGiftsWhenShown(testsupport::TestGame& game, double maxSeconds = 1.0) {
    UIController* ui = GameManager::UIController.Get();
    WindowManager* windows = GameManager::WindowManager.Get();
    if (ui == nullptr || windows == nullptr || !ui->windowsCreator) {
        return;
    }
    for (double waited = 0.0; waited < maxSeconds; waited += 0.1) {
        if (windows->IsLastWindow(ui->windowsCreator->Get(WindowType::DailyWindow))) {
            break;
        }
        game.StepSeconds(0.1);
    }
    CloseDailyGifts(game);
}

// Boots the game as the app does, accepts consent and waits for the map with
// its first camera flight done.
inline std::unique_ptr<testsupport::TestGame> BootToMap(const std::filesystem::path& dataDir,
                                                        const std::string& saveFixture = {}) {
    ResetStatics();
    if (!saveFixture.empty()) {
        PlaceSave(dataDir, saveFixture);
    }
    auto game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, dataDir);
    bool ok = Until(
        *game,
        [] {
            GameLoader* loader = Loader();
            return loader != nullptr && loader->orvoGDPRPopup &&
                   loader->orvoGDPRPopup->gameObject()->activeInHierarchy();
        },
        4000, "the consent popup");
    if (ok) {
        Loader()->orvoGDPRPopup->Accept();
        ok = Until(
            *game, [] { return Map() != nullptr && Map()->startedUp() && Map()->onTargetSector; },
            4000, "the map's start-up");
    }
    // The first flight to the suggested sector.
    game->StepSeconds(1.5);
    CloseDailyGifts(*game);
    return game;
}

inline MapSector* SectorObject(const std::string& id) {
    auto it = MapController::sectors.find(id);
    return it != MapController::sectors.end() ? it->second.Get() : nullptr;
}

// A screen point inside the sector's tap area (its outline is convex).
inline engine::Vec2 ScreenPointOf(const MapSector& sector) {
    const engine::PolygonCollider2D* c = sector.Collider();
    engine::Vec2 sum{};
    const auto& path = c->GetPath(0);
    for (engine::Vec2 p : path) {
        sum = sum + p;
    }
    engine::Vec2 local{sum.x / path.size(), sum.y / path.size()};
    engine::Vec3 world = sector.transform()->TransformPoint({local, 0.0f});
    return Map()->MapCamera()->MainCamera()->WorldToScreenPoint(world.xy());
}

// Flies the camera over the sector and taps it.
inline void TapSector(testsupport::TestGame& game, const std::string& id) {
    MapSector* sector = SectorObject(id);
    ASSERT_NE(sector, nullptr) << id;
    Map()->MapCamera()->GotoSector(sector);
    game.StepFrames(2);
    game.Tap(ScreenPointOf(*sector));
    game.StepFrames(2);
}

// Starts of a sound since the log was last cleared (built-in clips keep their file's extension).
inline int Starts(const std::string& sound) {
    int n = 0;
    for (const auto& e : engine::AudioSystem::Current().nullBackend()->events()) {
        if (e.kind == engine::NullAudioBackend::Event::Kind::Started &&
            (e.clip == sound || e.clip == sound + ".wav")) {
            ++n;
        }
    }
    return n;
}

inline int MapMusicStarts() {
    return Starts("map_music_1") + Starts("map_music_2") + Starts("map_music_3");
}

// Collects log lines that contain a text.
class LogCapture {
public:
    explicit LogCapture(std::string needle) : needle_(std::move(needle)) {
        previous_ = engine::Log::Level();
        engine::Log::SetLevel(engine::LogLevel::Debug);
        id_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view m) {
            if (m.find(needle_) != std::string_view::npos) {
                lines.emplace_back(m);
            }
        });
    }
    ~LogCapture() {
        engine::Log::RemoveSink(id_);
        engine::Log::SetLevel(previous_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    size_t Count(std::string_view part) const {
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    std::vector<std::string> lines;

private:
    std::string needle_;
    engine::LogLevel previous_;
    int id_ = 0;
};

}  // namespace game::maptest
