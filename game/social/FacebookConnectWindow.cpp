/*
 * Runs a connect window that uses the UI controller's shared top panel instead of a bar of its
 * own. ShowBackdrop hides that panel, ShowFace sets it up with the reward counters once the player
 * is logged in, and HideBackdrop resets it. FlyReward prefers the map controller and falls back to
 * a drop controller found in the scene.
 */
#include "game/social/FacebookConnectWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/content/records/AdditionalFeature.h"
#include "game/core/GameManager.h"
#include "game/drops/SimpleDropController.h"
#include "game/hidden_object/HOUIController.h"
#include "game/map/MapController.h"
#include "game/social/FacebookRewardSlot.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowLook.h"
#include "game/ui/WindowManager.h"

namespace game {

// Each controller is looked up and handled on its own, so the backdrop works with either one
// present, with both or with neither.
void FacebookConnectWindow::ShowBackdrop() {
    if (HOUIController* ho = GameManager::HOUIController.Get()) {
        ho->ShowBlend();
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowBlend();
        ui->HideTopPanel();
    }
}

// Undoes ShowBackdrop call for call; a step added there needs its counterpart here, or the shared
// UI stays changed after the window has gone.
void FacebookConnectWindow::HideBackdrop() {
    if (HOUIController* ho = GameManager::HOUIController.Get()) {
        ho->HideBlend();
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
}

void FacebookConnectWindow::ShowFace(bool isLogged) {
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        return;
    }
    // Logged out there is nothing to claim yet, so the counters stay hidden behind the login face.
    if (!isLogged) {
        ui->HideTopPanel();
        return;
    }
    // The counters the rewards fly to, and no way out of the window but the claim.
    ui->SetupTopPanel({Config::Resources::MAIN_CURRENCY, Config::Resources::SPECIAL_CURRENCY,
                       Config::Resources::ENERGY, Config::Resources::PRESTIGE,
                       Config::Resources::STARS});
    ui->SetTopPanelButtonsVisibility(false, false);
}

bool FacebookConnectWindow::FlyReward(const FacebookReward& reward, engine::Vec3 from,
                                      bool notify) {
    if (MapController* map = GameManager::MapController.Get()) {
        // No target is passed here: the map controller's call takes only the start point and the
        // resource.
        map->MakeBoughtResourceAnimation(from, reward.type, AnimatedRewards, notify);
        return true;
    }
    if (auto* drops = engine::GameObject::FindObjectOfType<SimpleDropController>()) {
        // This call needs an explicit target, and the window keeps no counter positions, so the
        // icons fly off screen.
        drops->MakeBoughtResourceAnimation(from, OffScreen(), reward.type, AnimatedRewards, notify);
        return true;
    }
    // Neither controller exists, so nothing was started and the caller is told so.
    return false;
}

void FacebookConnectWindow::RemoveFromStack() {
    WindowManager* windows = GameManager::WindowManager.Get();
    if (windows == nullptr) {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
        return;
    }
    if (windows->IsLastWindow(this)) {
        windows->RemoveWindow();
    } else {
        // With another window last, removal goes by type, because the plain call cannot name the
        // window it should take.
        windows->RemoveWindowType<FacebookConnectWindow>();
    }
}

engine::GameObject* FacebookConnectWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts = WindowLook::Frame(parent, "FacebookConnectWindow",
                                                "facebook_connect_title", true, PANEL_SIZE);
    auto* window = parts.root->AddComponent<FacebookConnectWindow>();
    window->closeButton = engine::Ref<engine::Button>(parts.close);
    window->BuildCommon(parts.panel, AdditionalFeature::MaxFacebookRewards, PANEL_SIZE);
    return parts.root;
}

}  // namespace game
