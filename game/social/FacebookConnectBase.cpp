/*
 * Drives a window through two faces, logged out and logged in, and pays out a map's rewards on the
 * second. Show subscribes to the log-in status and calls Create, which resets the window and fills
 * the cells from the map's feature record. A log-in swaps the buttons and raises the global
 * DisableBackButton flag, which makes Close turn back early. Claim grants the rewards, saves, and
 * waits for the last icons to land before OnRewardsReceived lowers the flag and closes. Derived
 * windows supply the backdrop, the icon flight and the removal from the stack.
 */
#include "game/social/FacebookConnectBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/social/FacebookController.h"
#include "game/social/FacebookRewardSlot.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

#include <algorithm>

namespace game {

void FacebookConnectBase::Show() {
    BaseWindow::Show();
    // Dropped before the lookup, so a repeated Show holds no old subscription even when the
    // controller is missing.
    statusListener_.Reset();
    if (FacebookController* social = GameManager::FacebookController.Get()) {
        statusListener_ = social->OnFacebookStatusChanged.Subscribe(
            [this](bool isLogged) { OnFacebookStatusChanged(isLogged); });
    } else {
        GameManager::LogEmptySlot("FacebookController", "OnFacebookStatusChanged");
    }
    ShowBackdrop();
    // Filled before the window is switched on, so it does not appear with the cells or buttons of
    // an earlier showing.
    Create();
    gameObject()->SetActive(true);
    StartRoutine(ShowSubCanvas());
}

engine::Routine FacebookConnectBase::ShowSubCanvas() {
    co_await engine::EndOfFrame();
    if (engine::GameObject* panel = subCanvasPanel.Get()) {
        panel->SetActive(true);
    }
}

void FacebookConnectBase::SetActive(const engine::Ref<engine::Button>& button, bool active) {
    if (engine::Button* b = button.Get()) {
        b->gameObject()->SetActive(active);
    }
}

// Puts the window back to its logged-out face and rebuilds the reward list for the current map.
// Clearing claimed_ here is what lets Claim work again on the next showing.
void FacebookConnectBase::Create() {
    claimed_ = false;
    if (engine::Text* message = messageText.Get()) {
        message->gameObject()->SetActive(true);
    }
    SetActive(facebookButton, true);
    SetActive(closeButton, true);
    SetActive(claimButton, false);
    ShowFace(false);
    // All cells are hidden first because an earlier showing may have filled more of them: going
    // from three rewards to two would otherwise leave the third on screen.
    for (const auto& slot : rewardSlots) {
        if (FacebookRewardSlot* s = slot.Get()) {
            s->Hide();
        }
    }
    facebookRewards.clear();
    const ContentManager* content = GameManager::ContentManager.Get();
    // A missing content manager and a map without a record end the same way, with an empty list,
    // on which Claim pays nothing and closes at once.
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    if (feature != nullptr) {
        for (const FacebookReward& reward : feature->facebookRewards) {
            // Skipping NONE rows here keeps the list free of holes, so reward i belongs to cell i
            // both below and in Claim.
            if (reward.type != Config::Resources::NONE) {
                facebookRewards.push_back(reward);
            }
        }
    } else {
        engine::Log::Debug("connect window: no feature record for map \"{}\"", GameManager::MapId);
    }
    if (facebookRewards.size() > rewardSlots.size()) {
        engine::Log::Warn("connect window: {} rewards for {} cells; the rest are granted unseen",
                          facebookRewards.size(), rewardSlots.size());
    }
    for (size_t i = 0; i < facebookRewards.size() && i < rewardSlots.size(); ++i) {
        if (FacebookRewardSlot* s = rewardSlots[i].Get()) {
            s->Create(facebookRewards[i].type, facebookRewards[i].value);
        }
    }
    // Capped at the number of cells, since LayOutCells indexes rewardSlots without a check of its
    // own.
    LayOutCells(std::min(facebookRewards.size(), rewardSlots.size()));
}

// Needs shown to be no more than rewardSlots.size(). Three cells make a row of 3 x 190 + 2 x 30 =
// 630, so the centres fall at -315 + 95 = -220, then 0 and 220. One cell lands at 0. The max keeps
// the gap total from going negative when nothing is shown.
void FacebookConnectBase::LayOutCells(size_t shown) {
    const float n = static_cast<float>(shown);
    const float rowWidth = n * CELL_SIZE.x + std::max(0.0f, n - 1.0f) * CELL_GAP;
    for (size_t i = 0; i < shown; ++i) {
        FacebookRewardSlot* slot = rewardSlots[i].Get();
        auto* rt =
            slot != nullptr ? dynamic_cast<engine::RectTransform*>(slot->transform()) : nullptr;
        if (rt != nullptr) {
            const float x = -rowWidth * 0.5f + CELL_SIZE.x * 0.5f +
                            static_cast<float>(i) * (CELL_SIZE.x + CELL_GAP);
            rt->SetAnchoredPosition({x, CELL_ROW_Y});
        }
    }
}

void FacebookConnectBase::Login() {
    WindowHelpers::PlaySound("button_click");
    FacebookController* social = GameManager::FacebookController.Get();
    if (social == nullptr) {
        GameManager::LogEmptySlot("FacebookController", "Login");
        return;
    }
    // The face does not change here. It waits for the controller's status signal, which leads to
    // OnFacebookStatusChanged.
    if (!social->IsLoggedIn()) {
        social->Login();
    }
}

void FacebookConnectBase::OnFacebookStatusChanged(bool isLogged) {
    if (engine::Text* message = messageText.Get()) {
        message->gameObject()->SetActive(!isLogged);
    }
    // The close button goes away together with the log-in button, leaving the claim button as the
    // way on.
    SetActive(facebookButton, !isLogged);
    SetActive(closeButton, !isLogged);
    SetActive(claimButton, isLogged);
    ShowFace(isLogged);
    if (isLogged) {
        // Once logged in the window is left only by claiming.
        GameManager::DisableBackButton = true;
    }
}

// Where a reward's icons start. Rewards beyond the last cell, or whose cell is gone, start from
// the window's own position, so they can still fly.
engine::Vec3 FacebookConnectBase::CellPosition(size_t index) const {
    if (index < rewardSlots.size()) {
        if (const FacebookRewardSlot* slot = rewardSlots[index].Get()) {
            return slot->GetPosition();
        }
    }
    return transform()->position();
}

engine::Vec3 FacebookConnectBase::OffScreen() {
    // Screen points start at the bottom left: this is (-W/2 - 100, H/2 + 100) from the centre.
    return {-100.0f, static_cast<float>(engine::Screen::height()) + 100.0f, 0.0f};
}

void FacebookConnectBase::Claim() {
    // One claim per showing: a second tap while the icons fly would grant the rewards again.
    if (claimed_) {
        return;
    }
    claimed_ = true;
    WindowHelpers::PlaySound("button_click");
    PlayerManager* player = GameManager::PlayerManager.Get();
    EventManager* events = GameManager::EventManager.Get();
    // Ends up true only if the last reward's icons took off and there is an event manager to
    // report their landing.
    bool notifying = false;
    for (size_t i = 0; i < facebookRewards.size(); ++i) {
        const FacebookReward& reward = facebookRewards[i];
        if (player != nullptr) {
            // Granted before the icons fly, so the payout does not depend on the animation
            // finishing.
            player->AddResource(reward.type, reward.value, std::string(), true, false, true);
        } else {
            GameManager::LogEmptySlot("PlayerManager", "AddResource");
        }
        const bool last = i + 1 == facebookRewards.size();
        // Subscribed before FlyReward is called, so a landing reported during that call is not
        // missed. Only the last reward asks for notice, which gives one landing to wait for.
        if (last && events != nullptr) {
            dropListener_ = events->OnDropCompleted.Subscribe(
                [this](const std::string& s, const std::string& l, Config::Resources r) {
                    OnDropCompleted(s, l, r);
                });
        }
        const bool flew = FlyReward(reward, CellPosition(i), last);
        if (last) {
            notifying = flew && events != nullptr;
        }
    }
    if (player != nullptr) {
        // One save after the loop covers all the rewards.
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
    // Nothing flies (no reward, or no host for the icons): no landing would
    // ever let the player out, so the window closes now.
    if (!notifying) {
        dropListener_.Reset();
        OnRewardsReceived();
    }
}

void FacebookConnectBase::OnDropCompleted(const std::string& sectorId,
                                          const std::string& locationId,
                                          Config::Resources /*resource*/) {
    if (!sectorId.empty() || !locationId.empty()) {
        return;  // a sector's or a location's drop, not ours
    }
    // Let go at the first match, so a later drop with both ids empty does not close the window a
    // second time.
    dropListener_.Reset();
    OnRewardsReceived();
}

void FacebookConnectBase::OnRewardsReceived() {
    // Must come before Close, which returns early while the flag is up and would leave the window
    // on the stack.
    GameManager::DisableBackButton = false;
    Close();
}

void FacebookConnectBase::Hide() {
    BaseWindow::Hide();
    statusListener_.Reset();
    HideBackdrop();
    if (engine::GameObject* panel = subCanvasPanel.Get()) {
        panel->SetActive(false);
    }
    gameObject()->SetActive(false);
}

void FacebookConnectBase::Close() {
    BaseWindow::Close();
    // The flag goes up at log-in, not at Claim, so closing is held back from that moment until
    // OnRewardsReceived.
    if (GameManager::DisableBackButton) {
        return;  // the rewards are still flying
    }
    WindowHelpers::PlaySound("button_close");
    RemoveFromStack();
}

// Call once per window, since the cells are appended to rewardSlots. closeButton must be set
// beforehand, because the wiring at the end skips a missing one.
void FacebookConnectBase::BuildCommon(engine::Transform* panel, int32_t cells,
                                      engine::Vec2 panelSize) {
    engine::RectTransform* sub = engine::RectTransform::Create("SubCanvasPanel", panel);
    sub->StretchToParent();
    sub->gameObject()->SetActive(false);
    subCanvasPanel = engine::Ref<engine::GameObject>(sub->gameObject());
    // Heights are measured from the panel's centre. For a panel 800 high, top is 400, the message
    // sits at 200 and the buttons at -400 + 110 = -290.
    const float top = panelSize.y * 0.5f;
    engine::Text* message =
        WindowLook::Label(sub, "Message", {0.0f, top - 200.0f}, {panelSize.x - 140.0f, 110.0f}, 40,
                          "facebook_connect_desc");
    messageText = engine::Ref<engine::Text>(message);

    for (int32_t i = 0; i < cells; ++i) {
        rewardSlots.emplace_back(
            FacebookRewardSlot::BuildTemplate(sub, {0.0f, CELL_ROW_Y}, CELL_SIZE));
    }
    // Spreads out all the cells for now. Create centres the row again for the number actually
    // filled.
    LayOutCells(rewardSlots.size());

    const float buttonsY = -top + 110.0f;
    engine::Button* login =
        WindowLook::PrimaryButton(sub, "LoginButton", "connect", {0.0f, buttonsY});
    facebookButton = engine::Ref<engine::Button>(login);
    // Shares the log-in button's spot, which works because the status handler shows just one of
    // the two at a time.
    engine::Button* claim =
        WindowLook::PrimaryButton(sub, "ClaimButton", "collect", {0.0f, buttonsY});
    claim->gameObject()->SetActive(false);
    claimButton = engine::Ref<engine::Button>(claim);

    engine::Ref<FacebookConnectBase> self(this);
    login->SetListener([self] {
        if (self) {
            self->Login();
        }
    });
    claim->SetListener([self] {
        if (self) {
            self->Claim();
        }
    });
    if (engine::Button* close = closeButton.Get()) {
        close->SetListener([self] {
            if (self) {
                self->Close();
            }
        });
    }
}

}  // namespace game
