/*
 * Shows the current map's collections in a window that covers the map. Show sets up the top panel,
 * switches off the map cameras hidden behind the window and hands the sorted rows to the list
 * after a short delay; Hide puts the panel and the cameras back. GoToCollection finds a row by
 * position, so it must ask for the collections in the same order as Show does.
 */
#include "game/progression/collections/CollectionsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/map/MapCamera.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/progression/collections/CollectionWindowScrollView.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

#include <vector>

namespace game {

void CollectionsWindow::SetMapCameras(bool enabled) {
    MapController* map = GameManager::MapController.Get();
    MapCamera* cameras = map != nullptr ? map->MapCamera() : nullptr;
    if (cameras == nullptr) {
        GameManager::LogEmptySlot("MapController", "MapCamera");
        return;
    }
    // The town and the flying objects are hidden behind the window; the world
    // interface camera stays as it is.
    for (engine::Camera* camera : {cameras->MainCamera(), cameras->FlyingObjectsCamera()}) {
        if (camera != nullptr) {
            camera->SetEnabled(enabled);
        }
    }
}

void CollectionsWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    if (UIController* ui = MapServices::Ui("SetupTopPanel")) {
        using R = Config::Resources;
        ui->SetupTopPanel({R::ENERGY, R::MAIN_CURRENCY, R::SPECIAL_CURRENCY});
        ui->SetTopPanelButtonsVisibility(false, true);
    }
    SetMapCameras(false);
    std::vector<CollectionModel> rows;
    if (const CollectionManager* collections = GameManager::CollectionManager.Get()) {
        // GetAllCollections returns a fresh vector that lives until the loop ends, so its elements
        // can be moved out without touching the manager's content.
        for (Collection& collection : collections->GetAllCollections(GameManager::MapId, true)) {
            rows.push_back({std::move(collection)});
        }
    } else {
        GameManager::LogEmptySlot("CollectionManager", "GetAllCollections");
    }
    if (CollectionWindowScrollView* list = _collectionWindowScrollView.Get()) {
        // Without a manager the rows are empty, and the list is still set.
        list->SetItems(std::move(rows), ItemsDelay);
    }
}

void CollectionsWindow::GoToCollection(const std::string& collectionId) {
    const CollectionManager* collections = GameManager::CollectionManager.Get();
    CollectionWindowScrollView* list = _collectionWindowScrollView.Get();
    if (collections == nullptr || list == nullptr || collectionId.empty()) {
        return;
    }
    // Sorted by order as in Show: an index from the unsorted list would scroll to another row.
    const std::vector<Collection> all = collections->GetAllCollections(GameManager::MapId, true);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].id == collectionId) {
            // When called together with Show, the rows arrive at 0.2 s and the scroll starts at
            // 0.5 s, so the target row is already in the list.
            list->ScrollTo(static_cast<int32_t>(i), ScrollDelay);
            return;
        }
    }
}

void CollectionsWindow::Hide() {
    BaseWindow::Hide();
    if (UIController* ui = MapServices::Ui("ResetTopPanel")) {
        ui->ResetTopPanel();
    }
    // Undoes the switch made in Show; without it the town would stay undrawn after the window is
    // gone.
    SetMapCameras(true);
    gameObject()->SetActive(false);
}

void CollectionsWindow::Close() {
    // The cameras and the top panel are restored in Hide, not in this method.
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
}

}  // namespace game
