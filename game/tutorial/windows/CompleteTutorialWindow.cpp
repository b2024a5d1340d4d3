#include "game/tutorial/windows/CompleteTutorialWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/tutorial/windows/TutorialSkipActions.h"
#include "game/ui/WindowLook.h"

namespace game {

bool CompleteTutorialWindow::InHiddenObjectScene() {
    return static_cast<bool>(GameManager::HOSceneLogic);
}

void CompleteTutorialWindow::SetSceneCameraBlur(bool /*enabled*/) {
    // The scene camera's blur is HoCamera.SetBlurEnabled, reached through the
    // hidden-object scene's HOUIController.
    GameManager::LogEmptySlot("HOUIController", "HoCamera.SetBlurEnabled");
}

void CompleteTutorialWindow::Show() {
    gameObject()->SetActive(true);
    if (InHiddenObjectScene()) {
        SetSceneCameraBlur(true);
    }
}

void CompleteTutorialWindow::Hide() {
    gameObject()->SetActive(false);
    if (InHiddenObjectScene()) {
        SetSceneCameraBlur(false);
    }
}

void CompleteTutorialWindow::OnYes() {
    TutorialSkipActions::SkipAndReport();
    Hide();
    if (TutorialSkipActions::IsMapSceneActive()) {
        TutorialSkipActions::ShowDailyReward();
        TutorialSkipActions::IntroduceGameEvents();
    }
    TutorialSkipActions::ShowSpecialPromotionIcon();
}

engine::GameObject* CompleteTutorialWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts = WindowLook::Frame(parent, "CompleteTutorialWindow",
                                                "tutorial_skip_title", false, {1000.0f, 560.0f});
    WindowLook::Label(parts.panel, "Question", {0.0f, 40.0f}, {860.0f, 220.0f}, 42,
                      "tutorial_skip_question");
    engine::Button* yes =
        WindowLook::PrimaryButton(parts.panel, "YesButton", "yes", {200.0f, -180.0f});
    engine::Button* no =
        WindowLook::SecondaryButton(parts.panel, "NoButton", "no", {-200.0f, -180.0f});
    auto* window = parts.root->AddComponent<CompleteTutorialWindow>();
    engine::Ref<CompleteTutorialWindow> self(window);
    yes->SetListener([self] {
        if (CompleteTutorialWindow* w = self.Get()) {
            w->OnYes();
        }
    });
    no->SetListener([self] {
        if (CompleteTutorialWindow* w = self.Get()) {
            w->OnNo();
        }
    });
    parts.root->SetActive(false);
    return parts.root;
}

}  // namespace game
