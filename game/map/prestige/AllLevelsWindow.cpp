/*
 * Opens and closes the window around its list. Show raises the blend, sets the top bar and has the
 * list refill itself on each opening, while Hide takes the blend and bar away again. Without a UI
 * controller those two steps are skipped and the list still opens. Close plays the click and has
 * WindowHelpers remove the window.
 */
#include "game/map/prestige/AllLevelsWindow.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/map/MapServices.h"
#include "game/map/prestige/AllLocationsScrollView.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

namespace game {

void AllLevelsWindow::Show() {
    BaseWindow::Show();
    UIController* ui = MapServices::Ui("ShowBlend");
    if (ui != nullptr) {
        ui->ShowBlend();
    }
    gameObject()->SetActive(true);
    if (ui != nullptr) {
        ui->SetupTopPanel({Config::Resources::ENERGY, Config::Resources::PRESTIGE,
                           Config::Resources::STARS});
        ui->SetTopPanelButtonsVisibility(false, true);
    }
    if (AllLocationsScrollView* list = _scrollView.Get()) {
        list->Create();
    }
}

void AllLevelsWindow::Hide() {
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    if (UIController* ui = MapServices::Ui("HideBlend")) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
}

void AllLevelsWindow::Close() {
    BaseWindow::Close();
    MapServices::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

}  // namespace game
