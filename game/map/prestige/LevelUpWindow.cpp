/*
 * Shows the rewards of the levels gained and pays them out once. Create must set the level before
 * Show, which sums the rewards into the slots and switches off the slots it does not need. Close
 * runs Claim, which pays what the active slots hold, and removes the window after a delay. The
 * slots thus carry the amounts from display to payment, and claimed_ guards the payment until the
 * next Show.
 */
#include "game/map/prestige/LevelUpWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/map/ResourceAmountViewer.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

std::vector<SceneReward> LevelUpWindow::SumLevelRewards(int32_t from, int32_t to) {
    std::vector<SceneReward> rows;
    const ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetLevelRewards");
        return rows;
    }
    // Levels below 1 are skipped, and a start above the end gives an empty list. If level 4 pays
    // 10 of a resource and level 5 pays 20 of it, the result is one row of 30.
    for (int32_t level = std::max(from, 1); level <= to; ++level) {
        for (const SceneReward& row : content->GetLevelRewards(level)) {
            if (row.resource == Config::Resources::NONE) {
                continue;
            }
            auto same = std::find_if(rows.begin(), rows.end(), [&](const SceneReward& r) {
                return r.resource == row.resource;
            });
            if (same != rows.end()) {
                same->value += row.value;
            } else {
                rows.push_back({row.resource, row.value, false, -1});
            }
        }
    }
    return rows;
}

int32_t LevelUpWindow::DropCount(int32_t amount, int32_t levelsGained) {
    const double share =
        static_cast<double>(amount) / static_cast<double>(std::max(levelsGained, 1));
    // 5 over 2 levels is 2.5 and gives 2, 7 over 2 is 3.5 and gives 4, and 1 over 4 rounds to 0
    // and is raised to 1. The maximum above also keeps a gain of 0 from dividing by zero.
    return std::max<int32_t>(1, static_cast<int32_t>(std::nearbyint(share)));
}

void LevelUpWindow::Create(int32_t level) {
    _level = level;
}

void LevelUpWindow::Show() {
    BaseWindow::Show();
    // Stays set until Hide clears it, so each Show needs its Hide.
    GameManager::DisableBackButton = true;
    claimed_ = false;
    if (UIController* ui = MapServices::Ui("SetupTopPanel")) {
        ui->SetupTopPanel({Config::Resources::MAIN_CURRENCY, Config::Resources::SPECIAL_CURRENCY,
                           Config::Resources::ENERGY, Config::Resources::STARS,
                           Config::Resources::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, false);
        ui->ShowBlend();
    }
    gameObject()->SetActive(true);
    if (engine::GameObject* sub = subCanvasPanel.Get()) {
        sub->SetActive(false);
    }
    // The panel comes back a frame later, when the level text and the slots below are already set.
    StartRoutine(ShowSubPanel());
    if (engine::Button* claim = claimButton.Get()) {
        claim->SetInteractable(true);
    }
    if (engine::Text* level = _levelValueText.Get()) {
        level->SetText(fmt::format("{}", _level));
    }
    const PlayerManager* player = MapServices::Player("PlayerLevel");
    // Starts after the level already saved: a player at 3 who reaches 5 gets the rewards of 4 and
    // 5. Without a player the sum starts at level 1.
    const int32_t from = (player != nullptr ? player->PlayerLevel() : 0) + 1;
    const std::vector<SceneReward> rows = SumLevelRewards(from, _level);
    for (size_t i = 0; i < _rewardsSlots.size(); ++i) {
        ResourceAmountViewer* slot = _rewardsSlots[i].Get();
        if (slot == nullptr) {
            continue;
        }
        const bool used = i < rows.size();
        if (used) {
            slot->UpdateView(rows[i].resource, rows[i].value, false);
        }
        // This is more than display, since Claim pays a slot only if it is active.
        slot->gameObject()->SetActive(used);
    }
}

engine::Routine LevelUpWindow::ShowSubPanel() {
    co_await engine::NextFrame();
    if (engine::GameObject* sub = subCanvasPanel.Get()) {
        sub->SetActive(true);
    }
}

void LevelUpWindow::Hide() {
    BaseWindow::Hide();
    GameManager::DisableBackButton = false;
    if (UIController* ui = MapServices::Ui("ResetTopPanel")) {
        ui->ResetTopPanel();
        ui->HideBlend();
    }
    gameObject()->SetActive(false);
    for (const auto& ref : _rewardsSlots) {
        if (ResourceAmountViewer* slot = ref.Get()) {
            slot->gameObject()->SetActive(false);
        }
    }
}

void LevelUpWindow::Close() {
    // A second press during the closing second must not pay the rewards again.
    if (claimed_) {
        return;
    }
    BaseWindow::Close();
    Claim();
    StartRoutine(RemoveAfterDelay());
}

void LevelUpWindow::Claim() {
    claimed_ = true;
    if (engine::Button* claim = claimButton.Get()) {
        claim->SetInteractable(false);
    }
    PlayerManager* player = MapServices::Player("AddResource");
    if (player == nullptr) {
        return;
    }
    // Read before the new level is stored; afterwards the difference would be 0 and a slot would
    // drop its full amount in icons.
    const int32_t oldLevel = player->PlayerLevel();
    player->SetPlayerLevel(_level);
    MapController* map = MapServices::Map("MakeBoughtResourceAnimation");
    for (const auto& ref : _rewardsSlots) {
        ResourceAmountViewer* slot = ref.Get();
        // Tests the slot's own flag, so an inactive parent does not stop a reward from being paid.
        if (slot == nullptr || !slot->gameObject()->activeSelf()) {
            continue;
        }
        player->AddResource(slot->Resource(), slot->Amount(), {}, true, false, true);
        if (map != nullptr) {
            map->MakeBoughtResourceAnimation(slot->transform()->position(), slot->Resource(),
                                             DropCount(slot->Amount(), _level - oldLevel), true);
        }
    }
    // One save after the loop stores the new level together with all the rewards.
    player->SaveData();
}

engine::Routine LevelUpWindow::RemoveAfterDelay() {
    // The window stays up for RemoveDelay after the claim, with its button already disabled.
    co_await engine::Wait(RemoveDelay);
    WindowHelpers::RemoveWindow();
}

}  // namespace game
