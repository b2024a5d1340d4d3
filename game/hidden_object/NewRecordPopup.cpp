/*
 * Shows a popup that plays an animation, hides itself and then announces that it is done. Show
 * activates the object and restarts its animator; the animator's event leads to
 * OnAnimationCompleted, which switches both off and dispatches COMPLETED_EVENT. BuildTemplate
 * assembles the object and connects that event.
 */
#include "game/hidden_object/NewRecordPopup.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/SpecialItemPopup.h"
#include "game/ui/WindowLook.h"

namespace game {

namespace {

void SetAnimator(engine::GameObject* go, bool enabled) {
    if (auto* animator = go->GetComponent<engine::Animator>()) {
        animator->SetEnabled(enabled);
        // Restarting makes a repeated Show play from the beginning rather than go on from where
        // the last one stopped.
        if (enabled) {
            animator->Restart();
        }
    }
}

}  // namespace

void NewRecordPopup::Show() {
    gameObject()->SetActive(true);
    SetAnimator(gameObject(), true);
}

// Ends the popup early without dispatching COMPLETED_EVENT, so code waiting for that event gets
// nothing from this path.
void NewRecordPopup::Hide() {
    SetAnimator(gameObject(), false);
    gameObject()->SetActive(false);
}

void NewRecordPopup::OnAnimationCompleted() {
    SetAnimator(gameObject(), false);
    // Hidden before the event goes out, so a handler that calls Show again is not undone by this
    // line.
    gameObject()->SetActive(false);
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Dispatch(COMPLETED_EVENT);
    } else {
        GameManager::LogEmptySlot("EventManager", "Dispatch");
    }
}

NewRecordPopup* NewRecordPopup::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* root = engine::RectTransform::Create("NewRecordPopup", parent);
    root->SetSizeDelta({560.0f, 160.0f});
    root->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Image* plate = WindowLook::Box(root, "Plate", {0.0f, 0.0f}, {560.0f, 150.0f},
                                           {0.85f, 0.30f, 0.22f, 1.0f});
    plate->raycastTarget = false;
    engine::Text* label = WindowLook::Label(plate->transform(), "Label", {0.0f, 0.0f},
                                            {540.0f, 140.0f}, 64, "new_record");
    label->SetColor(engine::Color::White());
    label->SetBold(true);
    auto* popup = root->gameObject()->AddComponent<NewRecordPopup>();
    auto* animator = root->gameObject()->AddComponent<engine::Animator>();
    animator->AddState("Pop", SpecialItemPopup::PopClip());
    // The listener holds a Ref and checks it on each call instead of capturing the bare popup
    // pointer.
    engine::Ref<NewRecordPopup> self(popup);
    // The name must match the event raised by the clip, or the popup would stay up and report
    // nothing.
    animator->AddEventListener("OnAnimationCompleted", popup,
                               [self](const engine::AnimationEvent&) {
                                   if (NewRecordPopup* p = self.Get()) {
                                       p->OnAnimationCompleted();
                                   }
                               });
    // Starts inactive, so nothing is seen until Show.
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
