/*
 * Runs the popup that announces an unlocked port and leads on to its building window. Create comes
 * with a sector id, which picks the texts and picture and is kept for later. Show swaps the top
 * panel for the blend and, if tutorial step 12 is due, prepares it at once and starts it at the
 * end of the frame. Hide undoes the panel changes, while Close asks the UI controller to close the
 * current window. ExploreLocation passes the kept id on through GameManager::SectorId.
 */
#include "game/map/building/UnlockBuildingUpgradeSectorWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapServices.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep12Controller.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

struct PortTexts {
    const char* sectorId;
    const char* name;
    const char* description;
};

constexpr PortTexts kPorts[] = {
    {"sector_3", "the_great_river_port", "river_port_desc"},
    {"sector_16", "garden_temple_port", "garden_temple_desc"},
};

// True only in the gap between the two steps: false before step11 is completed and again after
// step12 is.
bool StepTwelveDue(const NewTutorialManager& tutorial) {
    return tutorial.IsTutorialCompleted("step11") && !tutorial.IsTutorialCompleted("step12");
}

}  // namespace

void UnlockBuildingUpgradeSectorWindow::Create(const std::string& sectorId) {
    sectorId_ = sectorId;
    const PortTexts* port = nullptr;
    // Iterates by reference so that the kept pointer aims into the static table; a copy would be
    // gone after the loop. With "sector_16" it ends on the garden temple entry, and with an
    // unlisted id it stays null.
    for (const PortTexts& p : kPorts) {
        port = sectorId == p.sectorId ? &p : port;
    }
    engine::Image* image = locationImage.Get();
    engine::Text* name = locationNameText.Get();
    engine::Text* about = youHaveUnlockedText.Get();
    if (port == nullptr) {
        if (image != nullptr) {
            image->SetSprite(nullptr);
            image->gameObject()->SetActive(false);
        }
        if (name != nullptr) {
            name->SetText(std::string());
        }
        if (about != nullptr) {
            about->SetText(std::string());
        }
        return;
    }
    if (image != nullptr) {
        const AssetManager* assets = GameManager::AssetManager.Get();
        if (assets == nullptr) {
            GameManager::LogEmptySlot("AssetManager", "GetSprite");
        }
        image->SetSprite(assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::OTHER,
                                                               sectorId + "_port")
                                           : nullptr);
        // Needed because an earlier call with an unlisted id may have switched the image off.
        image->gameObject()->SetActive(true);
    }
    if (name != nullptr) {
        name->SetText(MapServices::Lockit(port->name));
        name->SetUpperCase(true);
    }
    if (about != nullptr) {
        about->SetText(MapServices::Lockit(port->description));
    }
}

void UnlockBuildingUpgradeSectorWindow::Show() {
    BaseWindow::Show();
    if (UIController* ui = MapServices::Ui("HideTopPanel")) {
        ui->HideTopPanel();
        ui->ShowBlend();
    }
    gameObject()->SetActive(true);
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "InitStep12");
        return;
    }
    // Done on each Show, due or not, and before Step12 is tested below.
    tutorial->InitStep12(step12.Get());
    if (StepTwelveDue(*tutorial) && tutorial->Step12) {
        tutorial->Step12->StartPreStep();
        StartRoutine(ShowTutorialStepWhenInPlace());
    }
}

engine::Routine UnlockBuildingUpgradeSectorWindow::ShowTutorialStepWhenInPlace() {
    co_await engine::EndOfFrame();
    ShowTutorialStep();
}

void UnlockBuildingUpgradeSectorWindow::ShowTutorialStep() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    // Checks everything again, since the tutorial's state may have changed between Show and the
    // end of the frame.
    if (tutorial != nullptr && StepTwelveDue(*tutorial) && tutorial->Step12) {
        tutorial->Step12->StartStep();
    }
}

void UnlockBuildingUpgradeSectorWindow::Hide() {
    BaseWindow::Hide();
    if (UIController* ui = MapServices::Ui("HideBlend")) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
    gameObject()->SetActive(false);
}

void UnlockBuildingUpgradeSectorWindow::Close() {
    BaseWindow::Close();
    if (UIController* ui = MapServices::Ui("CloseCurrentWindow")) {
        ui->CloseCurrentWindow();
    }
}

void UnlockBuildingUpgradeSectorWindow::ExploreLocation() {
    MapServices::PlaySound("button_click");
    // Comes before the opening below: CloseCurrentWindow names no window, so called later it could
    // hit the building window instead.
    Close();
    // The building window opens on the port this popup announced.
    if (!sectorId_.empty()) {
        GameManager::SectorId = sectorId_;
    }
    if (UIController* ui = MapServices::Ui("ShowSectorBuildingUpgradeWindow")) {
        ui->ShowSectorBuildingUpgradeWindow();
    }
}

}  // namespace game
