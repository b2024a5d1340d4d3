/*
 * Drives a booted game from launch to the map, through a sector's location list and back from
 * other scenes, and reads the results. Tests boot with BootAt, open a list, tap a row's button
 * through the input and then compare the live state with the save file on disk. The helpers find
 * the map, the windows and the player through the game's static managers, so they serve one
 * running game at a time.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/loader/SceneLoader.h"
#include "game/map/changing/ChangingSlot.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/map/changing/ChangingWindowScrollView.h"
#include "game/save/SaveFile.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace game::launchtest {

using namespace maptest;

// BootToMap against another content server.
inline std::unique_ptr<testsupport::TestGame> BootAt(const std::string& contentUrl,
                                                     const std::filesystem::path& dataDir,
                                                     const std::string& saveFixture = {},
                                                     const std::string& newsletterUrl = {}) {
    ResetStatics();
    // The save has to lie in the data directory before Boot starts the game on it. An empty
    // fixture name places none.
    if (!saveFixture.empty()) {
        PlaceSave(dataDir, saveFixture);
    }
    auto game = Boot(contentUrl, dataDir, false, newsletterUrl);
    bool ok = Until(
        *game,
        [] {
            GameLoader* loader = Loader();
            return loader != nullptr && loader->orvoGDPRPopup &&
                   loader->orvoGDPRPopup->gameObject()->activeInHierarchy();
        },
        4000, "the consent popup");
    // If the consent popup never came, there is nothing to accept and the wait for the map is
    // skipped. The game is returned all the same, so a caller should check Map() before using it.
    if (ok) {
        Loader()->orvoGDPRPopup->Accept();
        Until(
            *game, [] { return Map() != nullptr && Map()->startedUp() && Map()->onTargetSector; },
            4000, "the map's start-up");
    }
    game->StepSeconds(1.5);
    return game;
}

// The map's start-up after a return from another scene.
inline bool BackOnMap(testsupport::TestGame& game) {
    // Map() is asked anew on each poll, as the loaded scene brings its own controller; pointers
    // kept from the earlier map must not be used after this.
    game.LoadScene(Config::MAP_SCENE_ID);
    return Until(
        game, [] { return Map() != nullptr && Map()->startedUp() && Map()->onTargetSector; }, 600,
        "the map again");
}

inline ChangingWindow* ListWindow() {
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr || !ui->windowsCreator) {
        return nullptr;
    }
    // The cast also turns a missing window into null, so callers have one check to make.
    return dynamic_cast<ChangingWindow*>(ui->windowsCreator->Get(WindowType::ChangingWindow));
}

// Opens the sector's location list and waits for its rows and its scroll.
inline ChangingWindow* OpenList(testsupport::TestGame& game, const std::string& sectorId) {
    // ShowChangingWindow takes no sector, so the static id must be set before the call.
    GameManager::SectorId = sectorId;
    GameManager::UIController->ShowChangingWindow();
    game.StepSeconds(1.5);
    return ListWindow();
}

// Passes a null window on as a null row, so a test can assert on the row alone.
inline ChangingSlot* Row(ChangingWindow* window, int index) {
    return window != nullptr ? window->changingWindowScrollView->GetSlot(index) : nullptr;
}

// Where a UI object's centre is on the screen.
inline engine::Vec2 ScreenCenterOf(const engine::Component* c) {
    // Pending layout is applied first, or the centre could be that of an earlier frame. The object
    // needs a RectTransform and a canvas above it; neither is checked. The root canvas does the
    // mapping, so nested canvases work too.
    engine::Canvas::ForceUpdateCanvases();
    auto* rt = c->gameObject()->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = c->gameObject()->GetComponentInParent<engine::Canvas>();
    return canvas->rootCanvas()->CanvasToScreen().Apply(rt->WorldCenter());
}

// A player's tap, through the input: the click lands with a clean touch.
inline void TapUi(testsupport::TestGame& game, const engine::Component* c) {
    game.Tap(ScreenCenterOf(c));
}

inline int ActiveScene(testsupport::TestGame& game) {
    return game.engine().scenes().activeSceneIndex();
}

inline SaveData ReadSave(const std::filesystem::path& dataDir) {
    SaveFile::ReadResult read = SaveFile::Read(dataDir / std::string(PlayerManager::SaveFileName));
    // A fatal assertion cannot be used in a function that returns a value, so a failed read marks
    // the test as failed and still returns what was read.
    EXPECT_TRUE(read.Ok()) << read.message;
    return read.data;
}

inline int32_t SavedResource(const SaveData& data, Config::Resources resource) {
    for (const ResourceData& r : data.resourceData) {
        if (r.type == static_cast<int32_t>(resource)) {
            return r.value;
        }
    }
    // A resource without a record reads as 0, the same as one saved at 0.
    return 0;
}

inline std::string SavedLastPlayed(const SaveData& data, const std::string& sectorId) {
    if (!data.mapData) {
        return {};
    }
    for (const MapData& map : data.mapData->mapDataList) {
        for (const SectorData& sector : map.sectorData) {
            if (sector.sectorId == sectorId) {
                return sector.lastPlayedLocationId;
            }
        }
    }
    // Empty stands alike for no map data, an unknown sector and a sector with no location played
    // yet.
    return {};
}

inline float OverlayFill() {
    MapController* map = GameManager::MapController.Get();
    SceneLoader* overlay = map != nullptr ? map->sceneLoader.Get() : nullptr;
    // -1 means there is no overlay or no bar, which keeps it apart from a bar that is empty at 0.
    return overlay != nullptr && overlay->progressImage ? overlay->progressImage->fillAmount()
                                                        : -1.0f;
}

// The live value; set beside SavedResource it shows whether a payment has also reached the disk.
inline int32_t Energy() {
    return GameManager::PlayerManager->GetResource(Config::Resources::ENERGY);
}

}  // namespace game::launchtest
