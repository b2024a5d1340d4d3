/*
 * Opens the place or window where a quest can be advanced: flights go through MapController, most
 * windows through UIController, and the daily videos also need DailyRewardManager. Each call looks
 * its manager up afresh and, when the slot is empty, logs the dropped request and returns, so a
 * quest can ask for a destination without checking the scene first. Nothing is kept between calls.
 */
#include "game/progression/quests/QuestDestinations.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/rewards/daily/DailyModels.h"
#include "game/rewards/daily/DailyRewardManager.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ui/InternalShopWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"

namespace game {
namespace {

// Logs the empty slot itself, so callers only test the result; `call` names the dropped request
// for that message.
UIController* Ui(std::string_view call) {
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        GameManager::LogEmptySlot("UIController", call);
    }
    return ui;
}

MapController* Map(std::string_view call) {
    MapController* map = GameManager::MapController.Get();
    if (map == nullptr) {
        GameManager::LogEmptySlot("MapController", call);
    }
    return map;
}

void Fly(MapController::AnimationData data) {
    if (MapController* map = Map("GotoPlaceWithAnimation")) {
        map->GotoPlaceWithAnimation(data);
    }
}

void ScrollInternalShop(int index) {
    // A negative index means the caller has no item to point at, and the shop stays where it
    // opened.
    if (index < 0) {
        return;
    }
    UIController* ui = Ui("InternalShopWindow");
    if (ui == nullptr) {
        return;
    }
    if (InternalShopWindow* shop = ui->InternalShopWindow()) {
        shop->GoToIndex(index);
    }
}

}  // namespace

void QuestDestinations::FlyToSector(const std::string& sectorId, bool upgradeWindow,
                                    bool unlockWindow) {
    MapController::AnimationData data;
    data.SectorId = sectorId;
    data.DisplayUpgradeWindow = upgradeWindow;
    data.DisplayUnlockWindow = unlockWindow;
    // The request carries the window's removal with it, so no separate CloseQuestWindow is made
    // here.
    data.RemoveCurrentWindow = true;
    Fly(data);
}

void QuestDestinations::FlyToLocation(const std::string& sectorId, const std::string& locationId,
                                      bool unlockWindow) {
    MapController::AnimationData data;
    data.SectorId = sectorId;
    data.LocationId = locationId;
    data.DisplayChangingWindow = true;
    data.DisplayUnlockWindow = unlockWindow;
    data.RemoveCurrentWindow = true;
    Fly(data);
}

void QuestDestinations::CloseQuestWindow() {
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    } else {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
    }
}

void QuestDestinations::SuperPlay() {
    if (MapController* map = Map("SuperPlay")) {
        map->SuperPlay();
    }
}

void QuestDestinations::MainShopTools() {
    if (UIController* ui = Ui("ShowMainShopWindow")) {
        ui->ShowMainShopWindow(static_cast<int32_t>(ShopItemEnums::Category::TOOLS), -1);
    }
}

void QuestDestinations::Collection(const std::string& collectionId) {
    if (UIController* ui = Ui("ShowCollection")) {
        ui->ShowCollection(collectionId);
    }
}

void QuestDestinations::CollectionWindow() {
    if (UIController* ui = Ui("ShowCollectionWindow")) {
        ui->ShowCollectionWindow();
    }
}

void QuestDestinations::Hangar(int index) {
    if (UIController* ui = Ui("ShowHangarWindow")) {
        // The window is opened before the scroll, because ScrollInternalShop works on the shop
        // window that the UI controller then hands out.
        ui->ShowHangarWindow();
        ScrollInternalShop(index);
    }
}

void QuestDestinations::MapDecorations(int index) {
    if (UIController* ui = Ui("ShowMapDecorationWindow")) {
        ui->ShowMapDecorationWindow();
        ScrollInternalShop(index);
    }
}

void QuestDestinations::Books() {
    if (UIController* ui = Ui("ShowLootBox")) {
        ui->ShowLootBox();
    }
}

void QuestDestinations::DailyVideos() {
    // Closed before the checks below, so the quest window goes away even when no daily window can
    // be shown.
    CloseQuestWindow();
    DailyRewardManager* daily = GameManager::DailyRewardManager.Get();
    if (daily == nullptr) {
        GameManager::LogEmptySlot("DailyRewardManager", "GetCurrentSet");
        return;
    }
    // The calendar may not have been set up yet, so it is prepared before its current set is asked
    // for.
    if (!daily->Inited()) {
        daily->Init();
    }
    const DailyRewardData* set = daily->GetCurrentSet();
    // The set is dereferenced when the window is opened, so a null one has to stop here.
    if (set == nullptr) {
        engine::Log::Warn("quests: the daily calendar has no set to show its videos");
        return;
    }
    if (UIController* ui = Ui("ShowDailyWindow")) {
        ui->ShowDailyWindow(DailyTab::Type::VIDEO, daily->GetCurrentDay(), *set);
    }
}

}  // namespace game
