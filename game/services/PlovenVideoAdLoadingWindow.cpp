/*
 * Builds a window with a loading text and covers the scene behind it while it is shown. Show and
 * Hide mirror each other: the base class goes first, then the cover, then the window's object is
 * switched on or off.
 */
#include "game/services/PlovenVideoAdLoadingWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {

// In the hidden-object scene its facade puts its own backdrop behind the window
// (HOUIController.ShowBlend / HideBlend) once that scene exists.
void PlovenVideoAdLoadingWindow::Show() {
    BaseWindow::Show();
    // Without a UI controller only the cover is skipped and logged; the window is still activated
    // below.
    if (GameManager::UIController) {
        WindowHelpers::CoverScene();
    } else {
        GameManager::LogEmptySlot("HOUIController", "ShowBlend");
    }
    gameObject()->SetActive(true);
}

void PlovenVideoAdLoadingWindow::Hide() {
    BaseWindow::Hide();
    if (GameManager::UIController) {
        WindowHelpers::UncoverScene();
    } else {
        GameManager::LogEmptySlot("HOUIController", "HideBlend");
    }
    gameObject()->SetActive(false);
}

void PlovenVideoAdLoadingWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::RemoveWindow();
}

engine::GameObject* PlovenVideoAdLoadingWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts = WindowLook::Frame(parent, "PlovenVideoAdLoadingWindow",
                                                "loading_ad_window", false, {900.0f, 420.0f});
    // The component sits on the root, which makes the root the object that Show and Hide switch.
    parts.root->AddComponent<PlovenVideoAdLoadingWindow>();
    WindowLook::Label(parts.panel, "Description", {0.0f, -40.0f}, {780.0f, 160.0f}, 40, "loading");
    return parts.root;
}

}  // namespace game
