/*
 * Shows how long a sector's upgrade still runs and lets the player finish it for special currency
 * or shorten it with an ad. SetSectorId has to come before Show, whose call to Create reads the
 * remaining seconds, fills the texts and finds the sector's UpgradeTooltip. That tooltip then
 * supplies the timer id and the total time for the ticks and the clock. SpeedUpUpgrade charges the
 * player, dispatches the finish and closes the window, while WatchAd leads to OnRewardGranted,
 * which shortens the upgrade and saves. The event subscriptions last from OnEnable to OnDisable.
 */
#include "game/map/upgrade/SpeedUpUpgradeWindow.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/records/ShopRecords.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/map/MapServices.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/map/tooltips/UpgradeTooltip.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/OrvoManager.h"
#include "game/shop/ui/AdWindowHelpers.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/upgrade/UpgradeManager.h"

#include <fmt/format.h>

namespace game {

float SpeedUpUpgradeWindow::ClockFill(int32_t rest, int32_t total) {
    // With 0 to 360 mapped linearly onto 60 to 300, a progress p becomes 60 + p * 240 / 360.
    // Taking off 60 and adding a sixth leaves p * 2/3 + 1/6, so an upgrade that is half done fills
    // 0.333 + 0.167 = 0.5 of the circle.
    return Helper::ConvertRange(0.0f, 360.0f, 60.0f, 300.0f,
                                UpgradeTooltip::Progress(rest, total)) -
           60.0f + 0.166666f;
}

void SpeedUpUpgradeWindow::OnEnable() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        // The event is raised for any sector, so both the map and the sector must match before the
        // window closes itself.
        subscriptions_.push_back(events->OnUpgradeSectorTimeFinish.Subscribe(
            [this](const std::string& mapId, const std::string& sectorId) {
                if (mapId == GameManager::MapId && sectorId == mySectorId) {
                    Close();
                }
            }));
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        subscriptions_.push_back(timers->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); }));
    }
}

void SpeedUpUpgradeWindow::OnDisable() {
    // The handlers capture this, so their subscriptions are dropped as soon as the window is
    // disabled; the arc's tween is stopped with them.
    subscriptions_.clear();
    clock_.Kill();
}

void SpeedUpUpgradeWindow::Show() {
    BaseWindow::Show();
    if (UIController* ui = MapServices::Ui("ShowBlend")) {
        ui->ShowBlend();
        ui->SetupTopPanel({Config::Resources::MAIN_CURRENCY, Config::Resources::SPECIAL_CURRENCY,
                           Config::Resources::ENERGY, Config::Resources::STARS,
                           Config::Resources::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, true);
    }
    // The texts and the clock are filled while the window is still to be activated, so it does not
    // appear with the values of an earlier sector.
    Create();
    if (engine::GameObject* sub = subCanvasPanel.Get()) {
        sub->SetActive(false);
    }
    gameObject()->SetActive(true);
    // The contents were switched off just above and come back at the end of the frame, so at first
    // the window shows its frame alone.
    StartRoutine(ShowSubCanvas());
}

engine::Routine SpeedUpUpgradeWindow::ShowSubCanvas() {
    co_await engine::EndOfFrame();
    // The Ref is read after the wait, since the panel may be gone by the time the routine resumes.
    if (engine::GameObject* sub = subCanvasPanel.Get()) {
        sub->SetActive(true);
    }
}

void SpeedUpUpgradeWindow::Hide() {
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    if (UIController* ui = MapServices::Ui("HideBlend")) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
}

void SpeedUpUpgradeWindow::Close() {
    BaseWindow::Close();
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    }
}

void SpeedUpUpgradeWindow::Create() {
    const UpgradeManager* upgrades = MapServices::Upgrades("GetRestUpgradeTime");
    const int32_t rest =
        upgrades != nullptr ? upgrades->GetRestUpgradeTime(GameManager::MapId, mySectorId) : 0;
    if (engine::Text* price = speedUpPriceText.Get()) {
        price->SetText(fmt::format("{}", Helper::GetUpgradeCost(rest)));
    }
    if (engine::Text* time = timeText.Get()) {
        time->SetText(Helper::FormatTime(rest));
    }
    if (engine::Text* prestige = prestigeValueText.Get()) {
        std::vector<SectorUpgradeReward> rewards;
        if (upgrades != nullptr) {
            rewards =
                upgrades->GetNextUpgradeLevelRewards(GameManager::MapId, GameManager::SectorId);
        }
        // Only the first reward is shown, so a value of 5 reads "+5". An empty list clears the
        // text, which would otherwise keep the previous amount.
        prestige->SetText(rewards.empty() ? std::string()
                                          : fmt::format("+{}", rewards.front().value));
    }
    // Cleared first, so that a sector without a tooltip does not go on using the one found for an
    // earlier sector.
    myUpradeTooltip.Reset();
    if (const TooltipController* tooltips = GameManager::TooltipController.Get()) {
        for (UpgradeTooltip* t : tooltips->GetAllUpgradeTooltips()) {
            if (t->MySectorId() == mySectorId) {
                myUpradeTooltip = engine::Ref<UpgradeTooltip>(t);
                break;
            }
        }
    }
    // This has to follow the search, because the clock takes the total time from the tooltip found
    // there.
    SetupClock(rest);
}

void SpeedUpUpgradeWindow::SetupClock(int32_t rest) {
    const UpgradeTooltip* tooltip = myUpradeTooltip.Get();
    engine::Image* clock = blueCircleImage.Get();
    if (tooltip == nullptr || clock == nullptr) {
        return;
    }
    clock->SetFillAmount(ClockFill(rest, tooltip->TotalTime()));
}

void SpeedUpUpgradeWindow::OnTimeTick(const std::string& id, int32_t seconds) {
    const UpgradeTooltip* tooltip = myUpradeTooltip.Get();
    // Ticks arrive for every timer, and the tooltip's id picks out the one that belongs to this
    // upgrade. Without a tooltip the price and the time stay as Create left them.
    if (tooltip == nullptr || id != tooltip->RandomGuid()) {
        return;
    }
    if (engine::Text* price = speedUpPriceText.Get()) {
        price->SetText(fmt::format("{}", Helper::GetUpgradeCost(seconds)));
    }
    if (engine::Text* time = timeText.Get()) {
        time->SetText(Helper::FormatTime(seconds));
    }
    SetupClock(seconds);
}

bool SpeedUpUpgradeWindow::UpgradeRuns() const {
    const UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
    // A missing manager counts as no running upgrade, so neither a payment nor an ad reward goes
    // any further.
    return upgrades != nullptr && upgrades->IsUpgradeInProgress(GameManager::MapId, mySectorId);
}

void SpeedUpUpgradeWindow::SpeedUpUpgrade() {
    MapServices::PlaySound("button_click");
    // Finished meanwhile (a second press, the time ran out): nothing to pay for.
    if (!UpgradeRuns()) {
        return;
    }
    PlayerManager* player = MapServices::Player("AddResource");
    const UpgradeManager* upgrades = MapServices::Upgrades("GetRestUpgradeTime");
    if (player == nullptr || upgrades == nullptr) {
        return;
    }
    // The price is worked out again from the time left at the moment of the press, not taken from
    // the text on the button.
    const int32_t price =
        Helper::GetUpgradeCost(upgrades->GetRestUpgradeTime(GameManager::MapId, mySectorId));
    const int32_t have = player->GetResource(Config::Resources::SPECIAL_CURRENCY);
    if (have < price) {
        if (UIController* ui = MapServices::Ui("ShowMainShopWindow")) {
            // The shop is told how much is lacking: with 30 in hand and a price of 50 it gets 20.
            // Nothing is spent and this window stays open.
            ui->ShowMainShopWindow(static_cast<int32_t>(ShopItemEnums::Category::SPECIAL_CURRENCY),
                                   price - have);
        }
        return;
    }
    player->AddResource(Config::Resources::SPECIAL_CURRENCY, -price, std::string(), true, true,
                        false);
    GameManager::ShortTimeOfPrestigeAnimation = false;
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchSectorUpgradeFinish(GameManager::MapId, mySectorId, true);
    }
    Close();
}

void SpeedUpUpgradeWindow::WatchAd() {
    MapServices::PlaySound("button_click");
    AdWindowHelpers::ShowRewardedAdTo(this);
}

void SpeedUpUpgradeWindow::OnRewardGranted() {
    // Reported before the check below, so a watched ad counts even when the upgrade has already
    // ended.
    MapServices::ReportToBoth("ReportWatchAd",
                              [](AnalyticsReporter& r) { r.ReportWatchAd("speed_up_upgrade"); });
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportRewardVideoComplete();
    }
    // An ad that ends after the upgrade did cuts nothing.
    if (!UpgradeRuns()) {
        return;
    }
    if (UpgradeManager* upgrades = MapServices::Upgrades("ModifyRestUpgradeTime")) {
        upgrades->ModifyRestUpgradeTime(GameManager::MapId, mySectorId);
    }
    // Saved after the cut, so that the save holds the shortened time.
    if (PlayerManager* player = MapServices::Player("SaveData")) {
        player->SaveData();
    }
    const UpgradeTooltip* tooltip = myUpradeTooltip.Get();
    engine::Image* clock = blueCircleImage.Get();
    const TimeManager* timers = GameManager::TimeManager.Get();
    // The reward may come while the window is hidden. The cut above still stands then, and only
    // the animation is skipped.
    if (tooltip == nullptr || clock == nullptr || timers == nullptr ||
        !gameObject()->activeInHierarchy()) {
        return;
    }
    const float to = ClockFill(timers->GetSeconds(tooltip->RandomGuid()), tooltip->TotalTime());
    engine::Ref<engine::Image> arc(clock);
    // A second reward within the half second would otherwise leave two tweens writing to the same
    // arc. The new one starts from the current fill, so the arc does not jump.
    clock_.Kill();
    clock_ = engine::Tweens::Value(clock, clock->fillAmount(), to, ClockTweenTime,
                                   [arc](float v) {
                                       if (engine::Image* i = arc.Get()) {
                                           i->SetFillAmount(v);
                                       }
                                   })
                 .SetEase(engine::EaseType::OutBounce)
                 .Handle();
}

void SpeedUpUpgradeWindow::OnRewardUnavailable() {
    if (UIController* ui = MapServices::Ui("ShowNoAdWindow")) {
        ui->ShowNoAdWindow();
    }
}

}  // namespace game
