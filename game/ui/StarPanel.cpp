/*
 * Writes the star total of the current map into its label and, on a tap, opens the info window for
 * stars.
 */
#include "game/ui/StarPanel.h"

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

#include <fmt/format.h>

namespace game {

void StarPanel::UpdateView() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    // If the label or the player manager is missing, the panel keeps its old text.
    if (engine::Text* label = starValueText.Get(); label != nullptr && player != nullptr) {
        label->SetText(fmt::format("{}", player->GetAllStars(GameManager::MapId)));
    }
}

void StarPanel::OnIconTap() {
    WindowHelpers::PlaySound("button_click");
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowTopPanelInfoWindow(Config::Resources::STARS);
    }
}

}  // namespace game
