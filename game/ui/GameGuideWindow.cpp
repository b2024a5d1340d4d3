/*
 * Shows three fixed texts under one another in a framed window with a close button. Show covers
 * the scene and Hide undoes that; Close plays its sound and hands the removal to WindowHelpers.
 */
#include "game/ui/GameGuideWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {

void GameGuideWindow::Show() {
    BaseWindow::Show();
    WindowHelpers::CoverScene();
    gameObject()->SetActive(true);
}

void GameGuideWindow::Hide() {
    BaseWindow::Hide();
    WindowHelpers::UncoverScene();
    gameObject()->SetActive(false);
}

void GameGuideWindow::Close() {
    WindowHelpers::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
}

engine::GameObject* GameGuideWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "GameGuideWindow", "game_guide_title", true, {1400.0f, 860.0f});
    auto* window = parts.root->AddComponent<GameGuideWindow>();
    const char* pages[] = {"game_guide_page_1", "game_guide_page_2", "game_guide_page_3"};
    // Labels 170 high stand 190 apart, at y 170, -20 and -210, which leaves a gap of 20. A further
    // page needs this bound changed as well as the array.
    for (int i = 0; i < 3; ++i) {
        WindowLook::Label(parts.panel, "Page" + std::to_string(i + 1),
                          {0.0f, 170.0f - 190.0f * static_cast<float>(i)}, {1240.0f, 170.0f}, 36,
                          pages[i]);
    }
    engine::Ref<GameGuideWindow> self(window);
    parts.close->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    return parts.root;
}

}  // namespace game
