/*
 * Runs the shared course of the steps that have the player press the sector window's unlock
 * button. StartStep lays a copy over the real button and opens the popup named by PopupKey; the
 * tap on the copy completes the step, unlocks through the window and then calls AfterUnlock.
 * Derived steps supply the key and, if they need it, that last hook.
 */
#include "game/tutorial/steps/UnlockButtonStep.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/map/unlock/SectorUnlockWindow.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {

SectorUnlockWindow* UnlockButtonStep::Window() const {
    return gameObject()->GetComponentInParent<SectorUnlockWindow>();
}

void UnlockButtonStep::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    engine::Spotlight* overlay = circleBlend.Get();
    SectorUnlockWindow* window = Window();
    // Without a window the target stays null, but the copy, popup and hole are still shown.
    const engine::Button* real = window != nullptr ? window->unlockButton.Get() : nullptr;
    if (engine::Button* copy = unlockButton.Get()) {
        TargetCopy::Stand(copy->gameObject(), real != nullptr ? real->gameObject() : nullptr,
                          overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, Hole);
        copy->gameObject()->SetActive(true);
    }
    ShowPopup(popup.Get(), PopupKey(), false);
    SetLight(overlay);
    ShowHole(overlay, Hole);
}

void UnlockButtonStep::OnCircleBlendClicked() {
    Darken(circleBlend.Get(), darkerBlend);
}

void UnlockButtonStep::OnUnlockButtonClicked() {
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    // The window is looked up before the step goes inactive with it.
    SectorUnlockWindow* window = Window();
    // Completion comes before the unlock, so anything UnlockSector or AfterUnlock starts finds
    // this step already finished. AfterUnlock runs even if no window was found.
    Complete();
    if (window != nullptr) {
        window->UnlockSector();
    }
    AfterUnlock();
}

void UnlockButtonStep::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

// Called by Build on the freshly added component, so it fills this object's own refs. The root
// goes inactive last, and the step waits that way for StartStep.
void UnlockButtonStep::BuildParts(engine::RectTransform* root, engine::Vec2 unlockAt) {
    const engine::Vec2 centre{0.5f, 0.5f};
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", centre, unlockAt, Hole, {660.0f, 170.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "unlockButton", "button_green", centre,
                                                   unlockAt, {440.0f, 112.0f});
    // Over the list of what the unlock takes, clear of the button.
    TutorialPopup* p = TutorialPopup::BuildTemplate(root, "popup", centre, {0.0f, 60.0f});

    popup = engine::Ref<TutorialPopup>(p);
    circleBlend = engine::Ref<engine::Spotlight>(overlay);
    unlockButton = engine::Ref<engine::Button>(copy);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), this,
                            &UnlockButtonStep::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, this, &UnlockButtonStep::OnUnlockButtonClicked);
    BindSkip(p);
    root->gameObject()->SetActive(false);
}

}  // namespace game
