/*
 * Fills, shows and closes the announcement of an unlocked location. The ids have to be set before
 * Show, which fills the content through Create and then starts any tutorial step that is due.
 * ExploreLocation closes the window and hands the location on through GameManager::SectorId and
 * the sector's saved record. Services are looked up on each call, and a missing one skips only the
 * work that needs it.
 */
#include "game/map/prestige/NewLocationInfoWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapServices.h"
#include "game/map/building/BuildingUpgradeWindow.h"
#include "game/map/upgrade/SectorUpgradeWindow.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep14Controller.h"
#include "game/tutorial/steps/TutorialStep15Controller.h"
#include "game/tutorial/steps/TutorialStep21Controller.h"
#include "game/tutorial/steps/TutorialStep22Controller.h"
#include "game/tutorial/steps/TutorialStep7Controller.h"
#include "game/tutorial/steps/TutorialStep8Controller.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"

namespace game {

// The content is filled before the object is activated, so the previous announcement is not seen
// first. Tutorial steps come last, when the window is already active.
void NewLocationInfoWindow::Show() {
    BaseWindow::Show();
    Create();
    if (UIController* ui = MapServices::Ui("ShowBlend")) {
        ui->ShowBlend();
    }
    gameObject()->SetActive(true);
    ShowTutorialStep();
}

void NewLocationInfoWindow::Create() {
    // The fallback is stored in the member, so ExploreLocation later uses the same id as the name
    // and picture.
    if (locationId.empty()) {
        locationId = GameManager::LocationId;
    }
    if (engine::Text* name = locationNameText.Get()) {
        name->SetText(MapServices::Lockit(locationId));
    }
    if (engine::Image* picture = mainImage.Get()) {
        const AssetManager* assets = GameManager::AssetManager.Get();
        // The sprite name is the id plus the suffix, so "loc_1" asks for "loc_1_unlocked".
        engine::SpritePtr sprite =
            assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::CHANGING,
                                                  locationId + UnlockedValue)
                              : nullptr;
        // Puzzles share one picture in the list's atlas.
        if (!sprite && assets != nullptr) {
            // Only the id is known here, not the kind of location, so this is tried for any id
            // without a sprite of its own.
            sprite = assets->GetSprite(ResourceLoader::LoaderType::CHANGING, "minigra_unlocked");
        }
        // Set even when no sprite was found, so an earlier location's picture does not stay.
        picture->SetSprite(std::move(sprite));
    }
    if (PlayerManager* player = MapServices::Player("GetLocationData")) {
        // Clears the flag in the player's own record through the returned pointer; a location
        // without a record is left alone.
        if (LocationData* data = player->GetLocationData(GameManager::MapId, sectorId, locationId)) {
            data->showAnimation = false;
        }
    }
    if (UIController* ui = MapServices::Ui("HideTopPanel")) {
        ui->HideTopPanel();
    }
}

// Undoes Show and Create: the blend goes first, then the window, and the top panel that Create hid
// returns last.
void NewLocationInfoWindow::Hide() {
    BaseWindow::Hide();
    UIController* ui = MapServices::Ui("HideBlend");
    if (ui != nullptr) {
        ui->HideBlend();
    }
    gameObject()->SetActive(false);
    if (ui != nullptr) {
        ui->ResetTopPanel();
    }
}

void NewLocationInfoWindow::Close() {
    BaseWindow::Close();
    if (UIController* ui = MapServices::Ui("CloseCurrentWindow")) {
        ui->CloseCurrentWindow();
    }
    // The upgrade window that led to the unlock must not come back under it.
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        // Each type is looked for first, so nothing is removed when that window is not there.
        if (windows->HasWindowType<SectorUpgradeWindow>()) {
            windows->RemoveWindowType<SectorUpgradeWindow>();
        }
        if (windows->HasWindowType<BuildingUpgradeWindow>()) {
            windows->RemoveWindowType<BuildingUpgradeWindow>();
        }
    } else {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindowType");
    }
}

void NewLocationInfoWindow::ExploreLocation() {
    MapServices::PlaySound("button_click");
    // The ids are read after this call, which relies on them being kept until the next
    // announcement.
    Close();
    GameManager::SectorId = sectorId;
    if (PlayerManager* player = MapServices::Player("GetSectorData")) {
        if (SectorData* data = player->GetSectorData(GameManager::MapId, sectorId)) {
            // The list opens scrolled to it.
            data->lastPlayedLocationId = locationId;
        }
    }
    // ShowChangingWindow takes no arguments, so the sector and the location are stored above
    // before it is called.
    if (UIController* ui = MapServices::Ui("ShowChangingWindow")) {
        ui->ShowChangingWindow();
    }
}

// Registers all hosted steps first and only then looks for due ones, since a start goes through
// the manager's registered step. The three checks are independent: starting one does not skip the
// next.
void NewLocationInfoWindow::ShowTutorialStep() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "InitStep8");
        return;
    }
    if (TutorialStep8Controller* c = step8.Get()) {
        tutorial->InitStep8(c);
    }
    if (TutorialStep15Controller* c = step15.Get()) {
        tutorial->InitStep15(c);
    }
    if (TutorialStep22Controller* c = step22.Get()) {
        tutorial->InitStep22(c);
    }
    // True only between two steps: with step7 done and step8 not, step8 is due; once step8 is done
    // it is not started again.
    auto due = [&](const char* done, const char* next) {
        return tutorial->IsTutorialCompleted(done) && !tutorial->IsTutorialCompleted(next);
    };
    // A step is looked at only while its host and the step before it are registered.
    if (tutorial->Step8 && tutorial->Step7 && due("step7", "step8")) {
        tutorial->Step8->StartStep();
    }
    if (tutorial->Step15 && tutorial->Step14 && due("step14", "step15")) {
        tutorial->Step15->StartStep();
    }
    if (tutorial->Step22 && tutorial->Step21 && due("step21", "step22")) {
        tutorial->Step22->StartStep();
    }
}

}  // namespace game
