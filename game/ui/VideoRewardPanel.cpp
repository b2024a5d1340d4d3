/*
 * Counts down one named timer of the time manager: each tick with its id shows the panel and
 * refreshes the text and bar, and its end hides the panel. The full period comes from the current
 * map's feature, read in Start, and is what OnTimeTick divides by. The subscriptions are held from
 * OnEnable to OnDisable.
 */
#include "game/ui/VideoRewardPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

namespace game {

void VideoRewardPanel::Start() {
    if (engine::Image* i = mobileIconImage.Get()) {
        i->gameObject()->SetActive(true);
    }
    if (engine::Image* i = pcIconImage.Get()) {
        i->gameObject()->SetActive(false);
    }
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    // Without content or a feature for this map, the field keeps its default of 1.
    if (feature != nullptr) {
        reducedEnergyTime = static_cast<float>(feature->gameParameters.reducedEnergyTime);
    }
}

void VideoRewardPanel::OnEnable() {
    // Start from an empty list, so that one enabling leaves a single pair of handlers.
    listeners_.clear();
    if (TimeManager* time = GameManager::TimeManager.Get()) {
        listeners_.push_back(time->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t s) { OnTimeTick(id, s); }));
        listeners_.push_back(
            time->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); }));
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
}

void VideoRewardPanel::OnDisable() {
    listeners_.clear();
}

void VideoRewardPanel::OnTimeTick(const std::string& id, int32_t seconds) {
    // The signal carries a timer id, so ticks of other timers must not touch this panel.
    if (id != REWARD_VIDEO_TIMER) {
        return;
    }
    gameObject()->SetActive(true);
    if (engine::Text* t = videoValueText.Get()) {
        t->SetText(Helper::FormatTime(seconds));
    }
    // The fill is the share of the period still left, so the bar shrinks: 30 seconds left of 120
    // gives 0.25.
    if (engine::Image* bar = videoProgressBar.Get()) {
        // A map without a period length shows a full bar rather than dividing by zero.
        bar->SetFillAmount(reducedEnergyTime > 0.0f
                               ? static_cast<float>(seconds) / reducedEnergyTime
                               : 1.0f);
    }
}

void VideoRewardPanel::OnTimeEnd(const std::string& id) {
    if (id == REWARD_VIDEO_TIMER) {
        gameObject()->SetActive(false);
    }
}

void VideoRewardPanel::OnIconTap() {
    WindowHelpers::PlaySound("button_click");
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowTopPanelInfoWindow(Config::Resources::ENERGY_REWARD_VIDEO);
    }
}

}  // namespace game
