/*
 * Shows a message window over the blend, with the top panel hidden while it is up. Hide undoes
 * what Show did to the blend and the top panel, so the two have to stay in step. Both buttons end
 * in Close, which plays a sound and asks the window manager to remove the window. BuildTemplate
 * creates the window and connects those buttons.
 */
#include "game/shop/ui/ShopInfoWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowLook.h"
#include "game/ui/WindowManager.h"

namespace game {
namespace {

void PlaySound(const char* name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name, 0.0f);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

}  // namespace

void ShopInfoWindow::Show() {
    BaseWindow::Show();
    UIController* ui = GameManager::UIController.Get();
    // The controller is optional: without it the window still opens, just without the blend and
    // the top panel change.
    if (ui != nullptr) {
        ui->ShowBlend();
    }
    gameObject()->SetActive(true);
    if (ui != nullptr) {
        ui->HideTopPanel();
    }
}

void ShopInfoWindow::Hide() {
    BaseWindow::Hide();
    UIController* ui = GameManager::UIController.Get();
    if (ui != nullptr) {
        ui->HideBlend();
    }
    gameObject()->SetActive(false);
    if (ui != nullptr) {
        ui->ResetTopPanel();
    }
}

void ShopInfoWindow::Close() {
    BaseWindow::Close();
    PlaySound("button_close");
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    } else {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
    }
}

// A press on OK plays two sounds, the click here and then the closing sound from Close.
void ShopInfoWindow::OnOK() {
    PlaySound("button_click");
    Close();
}

engine::GameObject* ShopInfoWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "ShopInfoWindow", "shop_info_title", true, {900.0f, 520.0f});
    auto* window = parts.root->AddComponent<ShopInfoWindow>();
    WindowLook::Label(parts.panel, "Message", {0.0f, 40.0f}, {780.0f, 220.0f},
                                           36, "shop_info_message");
    engine::Button* ok = WindowLook::PrimaryButton(parts.panel, "OkButton", "ok", {0.0f, -170.0f});
    // Both listeners share this Ref and test it, so a press after the window is destroyed does
    // nothing.
    engine::Ref<ShopInfoWindow> self(window);
    ok->SetListener([self] {
        if (self) {
            self->OnOK();
        }
    });
    parts.close->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    return parts.root;
}

}  // namespace game
