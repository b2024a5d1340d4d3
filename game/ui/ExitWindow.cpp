/*
 * Asks whether to quit and wires the two answers. BuildTemplate makes the frame, the component and
 * both buttons; the quit button stops the engine and the stay button closes the window. Show
 * covers the scene and Hide uncovers it, so the two have to stay paired.
 */
#include "game/ui/ExitWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {

void ExitWindow::Show() {
    BaseWindow::Show();
    WindowHelpers::CoverScene();
    gameObject()->SetActive(true);
}

void ExitWindow::Hide() {
    BaseWindow::Hide();
    WindowHelpers::UncoverScene();
    gameObject()->SetActive(false);
}

void ExitWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

void ExitWindow::OnExitClick() {
    // Heard even when there is no current engine to quit.
    WindowHelpers::PlaySound("button_click");
    // Ends the run at once, without a save.
    if (engine::Engine* engine = engine::Engine::Current()) {
        engine->Quit();
    }
}

engine::GameObject* ExitWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "ExitWindow", "exit_title", false, {1000.0f, 560.0f});
    auto* window = parts.root->AddComponent<ExitWindow>();
    WindowLook::Label(parts.panel, "Description", {0.0f, 40.0f}, {860.0f, 220.0f}, 42, "exit_desc");
    engine::Button* quit =
        WindowLook::SecondaryButton(parts.panel, "QuitButton", "exit_button", {-200.0f, -180.0f});
    engine::Button* stay =
        WindowLook::PrimaryButton(parts.panel, "StayButton", "stay_button", {200.0f, -180.0f});
    // The listeners capture a Ref and not the raw pointer, so a tap after the window is destroyed
    // does nothing.
    engine::Ref<ExitWindow> self(window);
    quit->SetListener([self] {
        if (self) {
            self->OnExitClick();
        }
    });
    stay->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    return parts.root;
}

}  // namespace game
