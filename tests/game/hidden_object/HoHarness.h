#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneBuilder.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HOUIController.h"
#include "game/hidden_object/HoCamera.h"
#include "game/hidden_object/HoItem.h"
#include "game/hidden_object/HoPanel.h"
#include "game/save/PlayerManager.h"
#include "game/story/dialog/DialogManager.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace game::hotest {

using namespace startup_test;

// The game booted as the app does, on the map after consent.
inline std::unique_ptr<testsupport::TestGame> BootToMap(const std::filesystem::path& dataDir,
                                                        int width = 1920, int height = 1080) {
    ResetStatics();
    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    o.dataDir = dataDir;
    o.width = width;
    o.height = height;
    auto game = std::make_unique<testsupport::TestGame>(o);
    EXPECT_TRUE(RunToMap(*game));
    return game;
}

// Fetches a location's bundle through the real bundle manager, which caches
// its layouts and atlas as a launch from the map does.
inline bool FetchLocation(testsupport::TestGame& game, const std::string& locationId) {
    AssetBundleManager* bundles = GameManager::AssetBundleManager.Get();
    ContentManager* content = GameManager::ContentManager.Get();
    EventManager* events = GameManager::EventManager.Get();
    if (bundles == nullptr || content == nullptr || events == nullptr) {
        return false;
    }
    const Sector* sector = content->GetSectorForLocation(GameManager::MapId, locationId);
    const Location* location =
        sector != nullptr ? content->GetLocation(GameManager::MapId, sector->id, locationId)
                          : nullptr;
    if (location == nullptr) {
        return false;
    }
    bool done = false;
    bool failed = false;
    engine::Subscription ok = events->OnAssetBundleDownloadCompleted.Subscribe(
        [&](const std::string& id, int32_t) { done = done || id == locationId; });
    engine::Subscription bad = events->OnAssetBundleDownloadError.Subscribe(
        [&](const std::string& id) { failed = failed || id == locationId; });
    bundles->Get(locationId, location->hoLocation.GetVersionCount(), Config::GAME_SCENE_ID);
    return Until(
               game, [&] { return done || failed; }, 4000, "the bundle of " + locationId) &&
           done;
}

// What a launch sets before scene 3 loads: the location, its sector and the
// layout version (0 for one version, else the player's stars up to 4).
inline void SetLaunchState(const std::string& locationId) {
    ContentManager* content = GameManager::ContentManager.Get();
    const Sector* sector = content->GetSectorForLocation(GameManager::MapId, locationId);
    GameManager::LocationId = locationId;
    GameManager::SectorId = sector != nullptr ? sector->id : std::string();
    const Location* location =
        content->GetLocation(GameManager::MapId, GameManager::SectorId, locationId);
    const int32_t versions = location != nullptr ? location->hoLocation.GetVersionCount() : 1;
    int32_t stars = 0;
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        stars = player->GetStars(GameManager::MapId, GameManager::SectorId, locationId);
    }
    GameManager::SceneVersion = versions < 2 ? 0 : std::min(stars, 4);
}

// A player who has seen the location's dialogs: the play goes straight to the
// start screen and to its results. The dialog tests play them.
inline void MarkDialogsSeen(const std::string& locationId) {
    ContentManager* content = GameManager::ContentManager.Get();
    DialogManager* dialogs = GameManager::DialogManager.Get();
    const Sector* sector = content->GetSectorForLocation(GameManager::MapId, locationId);
    const Location* location =
        sector != nullptr ? content->GetLocation(GameManager::MapId, sector->id, locationId)
                          : nullptr;
    if (dialogs == nullptr || location == nullptr) {
        return;
    }
    for (const std::string& id :
         {location->hoLocation.dialogIdBefore, location->hoLocation.dialogIdAfter}) {
        if (!id.empty()) {
            dialogs->completedDialogs.push_back(id);
        }
    }
}

inline HOSceneBuilder* Builder() {
    return engine::GameObject::FindObjectOfType<HOSceneBuilder>(true);
}

inline HOSceneLogic* Logic() {
    return GameManager::HOSceneLogic.Get();
}

inline HoPanel* Panel() {
    return GameManager::HOPanel.Get();
}

// Loads scene 3 by number and steps until its picture is built and the play
// is set up (the start screen shows).
inline bool LoadScene3(testsupport::TestGame& game) {
    game.LoadScene(Config::GAME_SCENE_ID);
    return game.RunUntil(
        [] {
            HOSceneBuilder* b = Builder();
            return b != nullptr && b->started() && GameManager::HOSceneLogic;
        },
        600, "scene 3's picture");
}

// Takes back what the play's set-up did to the picture: the start screen and
// its backdrop go, every item is in the picture, unchosen and untappable, and
// the panel lists nothing. Taps then reach the picture, and no find or miss
// counts (the play has not started).
inline void UndoPlaySetUp() {
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ForceHideStartScreen();
        ui->HideBlend();
        ui->SetHUDVisibility(true);
    }
    for (HoItem* item : Builder()->hoItemList) {
        item->gameObject()->SetActive(true);
        item->SetActive(false);
        item->SetCanBeTaken(false);
        item->SetColliderActivity(false);
    }
    HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
    logic->searchHOItemList.clear();
    logic->specialItemsList.clear();
    Panel()->CreateSlots(logic->searchHOItemList, HoType::Type::WORDS);
}

// Scene 3 with the bare picture of the location: a plain word play is set up
// (never a split picture) and taken back.
inline bool LoadPicture(testsupport::TestGame& game) {
    GameManager::LoopedHoModes = {static_cast<int32_t>(HoType::Type::WORDS)};
    GameManager::CurrentLoopedHoModeIndex = 0;
    if (!LoadScene3(game)) {
        return false;
    }
    UndoPlaySetUp();
    return true;
}

inline bool LaunchPicture(testsupport::TestGame& game, const std::string& locationId) {
    if (!FetchLocation(game, locationId)) {
        return false;
    }
    SetLaunchState(locationId);
    MarkDialogsSeen(locationId);
    return LoadPicture(game);
}

inline HoItem* ItemNamed(const std::string& id) {
    for (HoItem* item : Builder()->hoItemList) {
        if (item->Id() == id) {
            return item;
        }
    }
    return nullptr;
}

// The screen point of a world point through the picture's main camera.
inline engine::Vec2 OnScreen(engine::Vec3 world) {
    return Logic()->HoCamera()->HOCamera()->WorldToScreenPoint(world.xy());
}

// Items counted by OnItemSelected while it lives.
class SelectedItems {
public:
    SelectedItems() {
        sub_ = GameManager::EventManager->OnItemSelected.Subscribe(
            [this](HoItem* item) { items.push_back(item); });
    }
    std::vector<HoItem*> items;

private:
    engine::Subscription sub_;
};

}  // namespace game::hotest
