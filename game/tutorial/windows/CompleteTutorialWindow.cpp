/*
 * Builds and runs the yes/no panel that confirms skipping the tutorial. BuildTemplate returns the
 * panel inactive with its buttons already wired; Show and Hide switch it and, in a hidden object
 * scene, switch the camera blur along with it. Yes ends the tutorial through TutorialSkipActions,
 * while No only hides the panel.
 */
#include "game/tutorial/windows/CompleteTutorialWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HoCamera.h"
#include "game/tutorial/windows/TutorialSkipActions.h"
#include "game/ui/WindowLook.h"

namespace game {

bool CompleteTutorialWindow::InHiddenObjectScene() {
    return static_cast<bool>(GameManager::HOSceneLogic);
}

void CompleteTutorialWindow::SetSceneCameraBlur(bool enabled) {
    // Both callers test for the scene logic first, so in practice the log below tells of a logic
    // that has no camera.
    HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
    ::game::HoCamera* camera = logic != nullptr ? logic->HoCamera() : nullptr;
    if (camera != nullptr) {
        camera->SetBlurEnabled(enabled);
    } else {
        GameManager::LogEmptySlot("HOSceneLogic", "HoCamera.SetBlurEnabled");
    }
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
    // The daily reward and the game events belong to the map, so a skip confirmed in another scene
    // leaves them out. The promotion icon is asked for in either case.
    if (TutorialSkipActions::IsMapSceneActive()) {
        TutorialSkipActions::ShowDailyReward();
        TutorialSkipActions::IntroduceGameEvents();
    }
    TutorialSkipActions::ShowSpecialPromotionIcon();
}

engine::GameObject* CompleteTutorialWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts = WindowLook::Frame(parent, "CompleteTutorialWindow",
                                                "tutorial_skip_title", false, {1000.0f, 560.0f});
    // The step below must not take taps while the question is open.
    engine::Image* blocker = WindowLook::Box(parts.root->transform(), "Blocker", {0.0f, 0.0f},
                                             {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.35f});
    blocker->rectTransform()->StretchToParent();
    // The blocker is created after the panel, so it has to be moved behind it; in front it would
    // take the taps meant for the two buttons.
    blocker->transform()->SetAsFirstSibling();
    WindowLook::Label(parts.panel, "Question", {0.0f, 40.0f}, {860.0f, 220.0f}, 42,
                      "tutorial_skip_question");
    engine::Button* yes =
        WindowLook::PrimaryButton(parts.panel, "YesButton", "yes", {200.0f, -180.0f});
    engine::Button* no =
        WindowLook::SecondaryButton(parts.panel, "NoButton", "no", {-200.0f, -180.0f});
    auto* window = parts.root->AddComponent<CompleteTutorialWindow>();
    // The listeners hold a Ref and test it at each press, so a press after the window is gone does
    // nothing.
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
