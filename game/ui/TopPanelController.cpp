/*
 * Runs the resource bar: a lookup from resource to game object decides which elements are visible.
 * CreateBar fills that lookup once from the public list, has the counters attached and subscribes
 * to window events. The show and hide methods need it to have run, as they work on the lookup and
 * not on the list. Windows opening and closing reach the prestige tooltip through those events,
 * while the close and settings buttons act through the window manager and the UI controller.
 */
#include "game/ui/TopPanelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/ui/PrestigePanel.h"
#include "game/ui/TopBarElements.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"

namespace game {

const std::vector<Config::Resources>& TopPanelController::StandardElements() {
    static const std::vector<Config::Resources> standard = {
        Config::Resources::MAIN_CURRENCY, Config::Resources::SPECIAL_CURRENCY,
        Config::Resources::ENERGY, Config::Resources::STARS, Config::Resources::PRESTIGE};
    return standard;
}

void TopPanelController::Awake() {
    CreateBar();
}

bool TopPanelController::CreateBar() {
    if (created_) {
        return true;
    }
    // Set before the work, so whichever of Awake and an outside caller comes first builds the bar
    // and the other returns at once. `elements` must be complete by that first call, since later
    // additions are not read.
    created_ = true;
    for (const TopElement& e : elements) {
        // emplace keeps the entry already there and reports false for a repeated resource.
        // Building then stops here, with no counters attached and no events subscribed.
        if (!dictElements.emplace(e.resource, e.element).second) {
            engine::Log::Error("top bar: two elements for resource {}",
                               static_cast<int>(e.resource));
            return false;
        }
    }
    TopBarElements::Attach(*this);
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Add(EventManager::WINDOW_SHOW, this,
                    &TopPanelController::SetPrestigeIconVisibilityOnWindowShow);
        events->Add(EventManager::WINDOW_HIDE, this,
                    &TopPanelController::SetPrestigeIconVisibilityOnWindowHide);
        subscribed_ = true;
    }
    return true;
}

void TopPanelController::OnDestroy() {
    if (!subscribed_) {
        return;
    }
    // The handlers are bound to this object, so they have to leave an event manager that outlives
    // it.
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Remove(EventManager::WINDOW_SHOW, this,
                       &TopPanelController::SetPrestigeIconVisibilityOnWindowShow);
        events->Remove(EventManager::WINDOW_HIDE, this,
                       &TopPanelController::SetPrestigeIconVisibilityOnWindowHide);
    }
}

void TopPanelController::SetElementActive(Config::Resources element, bool active) {
    auto it = dictElements.find(element);
    if (it == dictElements.end()) {
        // The scene must hold every element a window lists.
        engine::Log::Error("top bar: no element for resource {}", static_cast<int>(element));
        return;
    }
    if (engine::GameObject* go = it->second.Get()) {
        go->SetActive(active);
    }
}

void TopPanelController::Show(const std::vector<Config::Resources>& list) {
    gameObject()->SetActive(true);
    // Everything goes off first, so the list replaces the earlier set instead of adding to it. A
    // listed resource without an element is logged, and the rest of the list still shows.
    for (auto& [resource, element] : dictElements) {
        if (engine::GameObject* go = element.Get()) {
            go->SetActive(false);
        }
    }
    for (Config::Resources r : list) {
        SetElementActive(r, true);
    }
}

void TopPanelController::SetStandard() {
    Show(StandardElements());
}

// Adds one element to what is visible and, unlike Show, does not activate a hidden bar.
void TopPanelController::ShowElement(Config::Resources element) {
    SetElementActive(element, true);
}

void TopPanelController::HideElement(Config::Resources element) {
    SetElementActive(element, false);
}

engine::GameObject* TopPanelController::GetTopElement(Config::Resources element) const {
    auto it = dictElements.find(element);
    if (it == dictElements.end()) {
        engine::Log::Error("top bar: no element for resource {}", static_cast<int>(element));
        return nullptr;
    }
    // Can still be null with no error logged, when the entry's reference is empty.
    return it->second.Get();
}

void TopPanelController::Hide() {
    if (gameObject()->activeSelf()) {
        gameObject()->SetActive(false);
    }
}

void TopPanelController::SetButtonsVisibility(bool settingButtonVisible, bool closeButtonVisible) {
    if (engine::GameObject* go = settingsObject.Get()) {
        go->SetActive(settingButtonVisible);
    }
    if (engine::GameObject* go = closeObject.Get()) {
        go->SetActive(closeButtonVisible);
    }
}

void TopPanelController::CloseCurrentWindow() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound("button_close", 0.0f);
    }
    // The sound has played by now, but a disabled Back key blocks this button too: OnClose is not
    // dispatched and no window is removed.
    if (GameManager::DisableBackButton) {
        return;
    }
    OnClose.Dispatch();
    // Like the Back key: the window is popped, its own Close does not run.
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    }
}

void TopPanelController::ShowSettingsPanel() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound("button_click", 0.0f);
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowSettingsWindow();
    }
}

PrestigePanel* TopPanelController::GetPrestigePanel() const {
    // A missing element is no error here, unlike in GetTopElement: the window events call this for
    // bars without prestige as well.
    auto it = dictElements.find(Config::Resources::PRESTIGE);
    engine::GameObject* go = it != dictElements.end() ? it->second.Get() : nullptr;
    return go != nullptr ? go->GetComponent<PrestigePanel>() : nullptr;
}

void TopPanelController::SetPrestigeIconVisibilityOnWindowShow() {
    if (PrestigePanel* panel = GetPrestigePanel()) {
        panel->SetInfoTooltipVisibility(false);
    }
}

void TopPanelController::SetPrestigeIconVisibilityOnWindowHide() {
    WindowManager* windows = GameManager::WindowManager.Get();
    // While another window is still open the tooltip stays as it is. After the last one has gone,
    // the panel's ShowInfoTooltip flag decides whether it returns.
    if (windows != nullptr && windows->HasWindows()) {
        return;
    }
    if (PrestigePanel* panel = GetPrestigePanel()) {
        panel->SetInfoTooltipVisibility(PrestigePanel::ShowInfoTooltip);
    }
}

}  // namespace game
