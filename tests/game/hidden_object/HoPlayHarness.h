#pragma once

#include "engine/core/Time.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/hidden_object/FdCamera.h"
#include "game/hidden_object/HOStartScreen.h"
#include "game/hidden_object/HOUIController.h"
#include "game/hidden_object/HOWindowsCreator.h"
#include "game/hidden_object/SpecialItemWindow.h"
#include "game/save/SaveFile.h"
#include "game/ui/WindowManager.h"
#include "tests/game/hidden_object/HoHarness.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace game::hoplay {

using namespace hotest;

inline HOUIController* Ui() {
    return GameManager::HOUIController.Get();
}

inline HOStartScreen* StartScreen() {
    return Ui()->hoStartScreen.Get();
}

inline SpecialItemWindow* SpecialWindow() {
    return Ui()->windowsCreator->SpecialItemWindow();
}

// The game on the map with a saved game from tests/data/save; with debug
// tools when asked.
inline std::unique_ptr<testsupport::TestGame> BootWith(const std::filesystem::path& dataDir,
                                                       const std::string& fixture,
                                                       bool debugTools = false) {
    ResetStatics();
    if (!fixture.empty()) {
        maptest::PlaceSave(dataDir, fixture);
    }
    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    o.dataDir = dataDir;
    o.debugTools = debugTools;
    auto game = std::make_unique<testsupport::TestGame>(o);
    EXPECT_TRUE(RunToMap(*game));
    return game;
}

// Scene 3 of the location, set up with the given search-mode rotation, on
// its start screen.
inline bool OpenLocation(testsupport::TestGame& game, const std::string& locationId,
                         std::vector<HoType::Type> modes = {HoType::Type::WORDS},
                         int32_t modeIndex = 0) {
    if (!FetchLocation(game, locationId)) {
        return false;
    }
    SetLaunchState(locationId);
    MarkDialogsSeen(locationId);
    GameManager::LoopedHoModes.clear();
    for (HoType::Type m : modes) {
        GameManager::LoopedHoModes.push_back(static_cast<int32_t>(m));
    }
    GameManager::CurrentLoopedHoModeIndex = modeIndex;
    return LoadScene3(game);
}

inline engine::Vec2 CentreOf(const engine::Component* c) {
    engine::Canvas::ForceUpdateCanvases();
    auto* rt = c->gameObject()->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = c->gameObject()->GetComponentInParent<engine::Canvas>();
    return canvas->rootCanvas()->CanvasToScreen().Apply(rt->WorldCenter());
}

// The player's tap on the start screen, and the play's start a moment later.
inline bool TapStartScreen(testsupport::TestGame& game) {
    HOStartScreen* screen = StartScreen();
    if (screen == nullptr || !screen->gameObject()->activeInHierarchy()) {
        ADD_FAILURE() << "the start screen is not shown";
        return false;
    }
    game.Tap(CentreOf(screen));
    game.StepSeconds(0.2);
    return Logic()->CurrentHoState() == HOSceneLogic::HOGameState::Play;
}

inline bool StartPlay(testsupport::TestGame& game, const std::string& locationId,
                      std::vector<HoType::Type> modes = {HoType::Type::WORDS}) {
    return OpenLocation(game, locationId, std::move(modes)) && TapStartScreen(game);
}

// Where a tap reaches the item: through its half's camera in a split picture.
inline engine::Vec2 ScreenPointOf(const HoItem* item) {
    HOSceneLogic* logic = Logic();
    engine::Camera* camera = logic->HoCamera()->HOCamera();
    if (logic->CurrentHoType() == HoType::Type::DIFFERENCES) {
        camera =
            (item->IsFdLeft() ? logic->FdLeftCamera() : logic->FdRightCamera())->FdCameraObject();
    }
    return camera->WorldToScreenPoint(item->ItemPosition().xy());
}

// An item the player can tap now: listed, and its tap area on.
inline HoItem* TappableItem() {
    for (HoItem* item : Logic()->searchHOItemList) {
        if (Panel()->CanItemBeTaken(item) && item->ItemCollider() != nullptr &&
            item->ItemCollider()->IsHittable()) {
            return item;
        }
    }
    return nullptr;
}

// A player's tap on an item; true when the tap took it. A split picture shows
// part of its half: its camera first pans to an item out of view, as the
// player's drag would.
inline bool TapItem(testsupport::TestGame& game, HoItem* item) {
    HOSceneLogic* logic = Logic();
    if (logic->CurrentHoType() == HoType::Type::DIFFERENCES) {
        FdCamera* fd = item->IsFdLeft() ? logic->FdLeftCamera() : logic->FdRightCamera();
        if (!fd->FdCameraObject()->ScreenPointInViewport(ScreenPointOf(item))) {
            fd->MoveToItemAndTake(item);
            game.StepSeconds(1.5);
        }
    }
    const auto before = Logic()->searchHOItemList.size();
    game.Tap(ScreenPointOf(item));
    return Logic()->searchHOItemList.size() < before;
}

// Finds the items the panel lists, one tap each, `gap` seconds apart, until
// the search ends; false when it does not.
inline bool FindAll(testsupport::TestGame& game, double gap = 0.5) {
    for (int round = 0; round < 200; ++round) {
        if (Logic()->CurrentHoState() == HOSceneLogic::HOGameState::End) {
            return true;
        }
        if (HoItem* item = TappableItem()) {
            TapItem(game, item);
        }
        game.StepSeconds(gap);
    }
    return Logic()->CurrentHoState() == HOSceneLogic::HOGameState::End;
}

// A tap on a point of the picture that holds no item.
inline engine::Vec2 EmptyPoint() {
    for (float x = -1000.0f; x <= 1000.0f; x += 40.0f) {
        for (float y = -250.0f; y <= 600.0f; y += 40.0f) {
            const engine::Vec2 screen = OnScreen({x, y, 0.0f});
            if (Logic()->HitTest(screen) == nullptr &&
                !engine::EventSystem::IsPointOverUI(screen)) {
                bool nearItem = false;
                for (HoItem* item : Builder()->hoItemList) {
                    nearItem = nearItem ||
                               (item->ItemPosition().xy() - engine::Vec2{x, y}).Length() < 150.0f;
                }
                if (!nearItem) {
                    return screen;
                }
            }
        }
    }
    ADD_FAILURE() << "no empty point in the picture";
    return {};
}

// The special-object phase: its window shows 2.5 s after the last item and
// the player closes it.
inline bool CloseSpecialWindow(testsupport::TestGame& game) {
    game.StepSeconds(2.7);
    SpecialItemWindow* window = SpecialWindow();
    if (window == nullptr || !window->gameObject()->activeInHierarchy()) {
        ADD_FAILURE() << "no special-object window";
        return false;
    }
    engine::Button* ok = nullptr;
    for (engine::Button* b : window->gameObject()->GetComponentsInChildren<engine::Button>()) {
        if (b->gameObject()->name() == "SpecialItemOkButton") {
            ok = b;
        }
    }
    if (ok == nullptr) {
        ADD_FAILURE() << "the special-object window has no OK button";
        return false;
    }
    game.Tap(CentreOf(ok));
    game.StepSeconds(0.5);
    return !window->gameObject()->activeInHierarchy();
}

// Then the player finds the object.
inline bool FindSpecialObject(testsupport::TestGame& game) {
    if (!CloseSpecialWindow(game)) {
        return false;
    }
    HoItem* special = TappableItem();
    if (special == nullptr) {
        ADD_FAILURE() << "the special object cannot be tapped";
        return false;
    }
    return TapItem(game, special);
}

// Steps until the play's results reach the summary.
inline bool RunToResults(testsupport::TestGame& game) {
    return game.RunUntil([] { return Ui()->LastSummary().has_value(); }, 600, "the results");
}

inline SaveData ReadSaveOf(const std::filesystem::path& dataDir) {
    SaveFile::ReadResult read = SaveFile::Read(dataDir / std::string(PlayerManager::SaveFileName));
    EXPECT_TRUE(read.Ok()) << read.message;
    return read.data;
}

inline int32_t SavedResource(const SaveData& data, Config::Resources resource) {
    for (const ResourceData& r : data.resourceData) {
        if (r.type == static_cast<int32_t>(resource)) {
            return r.value;
        }
    }
    return 0;
}

inline const LocationData* SavedLocation(const SaveData& data, const std::string& locationId) {
    if (!data.mapData) {
        return nullptr;
    }
    for (const MapData& map : data.mapData->mapDataList) {
        for (const SectorData& sector : map.sectorData) {
            for (const LocationData& l : sector.locationData) {
                if (l.locationId == locationId) {
                    return &l;
                }
            }
        }
    }
    return nullptr;
}

}  // namespace game::hoplay
