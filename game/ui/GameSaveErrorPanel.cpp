/*
 * Shows and hides a save-failure notice by switching its own object on and off. That active flag
 * is the only record of being shown, and the time of the last closing holds back the next Show.
 */
#include "game/ui/GameSaveErrorPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {

bool GameSaveErrorPanel::IsShown() const {
    return gameObject()->activeSelf();
}

void GameSaveErrorPanel::Show() {
    // Closed at second 100, the panel ignores calls until second 160; at exactly 60 seconds the
    // test lets it through.
    if (IsShown() || engine::Time::time() - _lastTime < DELAY) {
        return;
    }
    gameObject()->SetActive(true);
    transform()->SetAsLastSibling();
}

void GameSaveErrorPanel::Close() {
    _lastTime = engine::Time::time();
    WindowHelpers::PlaySound("button_click");
    gameObject()->SetActive(false);
}

engine::GameObject* GameSaveErrorPanel::BuildTemplate(engine::Transform* parent) {
    // Small and a little below the middle, so the top bar stays readable above it
    // on a 1280x720 screen too.
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "GameSaveErrorPanel", "save_error_title", true, {900.0f, 440.0f});
    parts.panel->SetAnchoredPosition({0.0f, -30.0f});
    auto* panel = parts.root->AddComponent<GameSaveErrorPanel>();
    WindowLook::Label(parts.panel, "Description", {0.0f, 10.0f}, {820.0f, 160.0f}, 38,
                      "save_error_desc");
    engine::Button* ok = WindowLook::PrimaryButton(parts.panel, "OkButton", "ok", {0.0f, -150.0f});
    engine::Ref<GameSaveErrorPanel> self(panel);
    auto close = [self] {
        if (self) {
            self->Close();
        }
    };
    ok->SetListener(close);
    if (parts.close != nullptr) {
        parts.close->SetListener(close);
    }
    // IsShown reads the active flag, so a panel left active here would make the first Show return
    // early.
    parts.root->SetActive(false);
    return parts.root;
}

}  // namespace game
