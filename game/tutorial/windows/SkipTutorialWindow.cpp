/*
 * Asks whether to play the tutorial: Yes starts step 1, No skips the whole tutorial. Show cuts off
 * other input at once and schedules ShowContent, which brings up the question itself after
 * DelayTime. Hide takes back what both of them changed in the shared interface, so a Show needs
 * its matching Hide. A completed answer ends in Close, which passes the removal to WindowHelpers.
 */
#include "game/tutorial/windows/SkipTutorialWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep1Controller.h"
#include "game/tutorial/windows/TutorialSkipActions.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {

void SkipTutorialWindow::Awake() {
    if (engine::GameObject* c = content.Get()) {
        c->SetActive(false);
    }
}

// The CanvasGroup is added the first time it is needed and found again by later calls, so repeated
// switching never piles up groups. Without an interface or a top canvas nothing happens.
void SkipTutorialWindow::SetTopCanvasInteractable(bool interactable) {
    UIController* ui = WindowHelpers::Ui();
    engine::Canvas* top = ui != nullptr ? ui->TopCanvas() : nullptr;
    if (top == nullptr) {
        return;
    }
    auto* group = top->gameObject()->GetComponent<engine::CanvasGroup>();
    if (group == nullptr) {
        group = top->gameObject()->AddComponent<engine::CanvasGroup>();
    }
    group->SetInteractable(interactable);
}

void SkipTutorialWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    // The back button and the top canvas are locked before the delay starts, not when the question
    // appears, so they cannot be used during the 2.5 seconds of waiting.
    GameManager::DisableBackButton = true;
    SetTopCanvasInteractable(false);
    if (engine::GameObject* c = content.Get()) {
        // The content can still be active from an earlier showing; it is switched off again so
        // that the pause comes before each question.
        c->SetActive(false);
    }
    Invoke(DelayTime, [this] { ShowContent(); });
}

// Gives null both when the manager is not registered and when its Step1 is unset; the callers
// treat the two cases alike.
TutorialStep1Controller* SkipTutorialWindow::FirstStep() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    return tutorial != nullptr ? tutorial->Step1.Get() : nullptr;
}

void SkipTutorialWindow::ShowContent() {
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowBlend();
        ui->HideTopPanel();
    }
    // Without a first step to play, the tutorial could never finish: only "No" is offered.
    if (engine::Button* yes = yesButton.Get()) {
        yes->gameObject()->SetActive(FirstStep() != nullptr);
    }
    if (engine::GameObject* c = content.Get()) {
        c->SetActive(true);
    }
}

// Undoes Show and ShowContent together. The back button flag is static on GameManager, so it would
// stay set after this window is gone if it were not cleared here.
void SkipTutorialWindow::Hide() {
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
    GameManager::DisableBackButton = false;
    SetTopCanvasInteractable(true);
}

void SkipTutorialWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::RemoveWindow();
}

void SkipTutorialWindow::OnYes() {
    TutorialStep1Controller* step1 = FirstStep();
    // ShowContent already hides "Yes" in this case, and this guards the call itself. Returning
    // before Close keeps the question open, so "No" can still be chosen.
    if (step1 == nullptr) {
        engine::Log::Warn("tutorial: no step 1 to start");
        return;
    }
    WindowHelpers::PlaySound("button_click");
    step1->StartStep();
    Close();
}

void SkipTutorialWindow::OnNo() {
    WindowHelpers::PlaySound("button_click");
    // The tutorial is ended first, because the calls after Close start parts of the map that
    // waited for it. CompleteTutorialWindow::OnYes tests for the map scene before them; this
    // question is asked at the map's start and does not.
    TutorialSkipActions::SkipAndReport();
    Close();
    TutorialSkipActions::ShowDailyReward();
    TutorialSkipActions::IntroduceGameEvents();
    TutorialSkipActions::ShowSpecialPromotionIcon();
}

engine::GameObject* SkipTutorialWindow::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* root = engine::RectTransform::Create("SkipTutorialWindow", parent);
    root->StretchToParent();
    // Takes the taps while the question is still hidden.
    WindowLook::Box(root, "Blocker", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f})
        ->rectTransform()
        ->StretchToParent();
    // The frame is a child of the root rather than the root itself, so the content can be hidden
    // while the window component and the blocker stay active through the pause.
    WindowLook::Parts parts =
        WindowLook::Frame(root, "Content", "tutorial_question_title", false, {1000.0f, 560.0f});
    WindowLook::Label(parts.panel, "Question", {0.0f, 40.0f}, {860.0f, 220.0f}, 42,
                      "tutorial_question");
    engine::Button* yes =
        WindowLook::PrimaryButton(parts.panel, "YesButton", "yes", {200.0f, -180.0f});
    engine::Button* no =
        WindowLook::SecondaryButton(parts.panel, "NoButton", "no", {-200.0f, -180.0f});
    auto* window = root->gameObject()->AddComponent<SkipTutorialWindow>();
    window->content = engine::Ref<engine::GameObject>(parts.root);
    window->yesButton = engine::Ref<engine::Button>(yes);
    // The content is assigned only after AddComponent, so an Awake that runs inside that call
    // finds it unset. The panel is therefore hidden directly here as well.
    parts.root->SetActive(false);
    engine::Ref<SkipTutorialWindow> self(window);
    yes->SetListener([self] {
        if (SkipTutorialWindow* w = self.Get()) {
            w->OnYes();
        }
    });
    no->SetListener([self] {
        if (SkipTutorialWindow* w = self.Get()) {
            w->OnNo();
        }
    });
    return root->gameObject();
}

}  // namespace game
