/*
 * Builds and runs a small notice window with one text, whose OK button and close cross do the same
 * thing. Show covers the scene and Hide uncovers it, so the two must stay paired. Close does not
 * call Hide itself; it plays the click and asks for the window to be removed.
 */
#include "game/services/NoAdWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {

// The hidden-object scene's facade adds its own backdrop once that scene exists.
void NoAdWindow::Show() {
    BaseWindow::Show();
    WindowHelpers::CoverScene();
    gameObject()->SetActive(true);
}

void NoAdWindow::Hide() {
    BaseWindow::Hide();
    WindowHelpers::UncoverScene();
    gameObject()->SetActive(false);
}

void NoAdWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

engine::GameObject* NoAdWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "NoAdWindow", "no_ad_title", true, {1000.0f, 560.0f});
    auto* window = parts.root->AddComponent<NoAdWindow>();
    WindowLook::Label(parts.panel, "Description", {0.0f, 40.0f}, {860.0f, 220.0f}, 42,
                      "no_ad_desc");
    engine::Button* ok = WindowLook::PrimaryButton(parts.panel, "OkButton", "ok", {0.0f, -180.0f});
    // The listener outlives this function, so it holds a Ref and tests it on each click instead of
    // keeping the raw pointer.
    engine::Ref<NoAdWindow> self(window);
    auto close = [self] {
        if (self) {
            self->Close();
        }
    };
    ok->SetListener(close);
    // The frame can come without a close cross.
    if (parts.close != nullptr) {
        parts.close->SetListener(close);
    }
    return parts.root;
}

}  // namespace game
