#include "game/ui/VideoRewardPanel.h"

#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

namespace game {

void VideoRewardPanel::OnIconTap() {
    WindowHelpers::PlaySound("button_click");
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowTopPanelInfoWindow(Config::Resources::ENERGY_REWARD_VIDEO);
    }
}

}  // namespace game
