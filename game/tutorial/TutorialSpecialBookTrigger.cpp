/*
 * Runs a one-step tour on a book claim popup: an overlay opens a hole at the claim button, and a
 * copy of that button takes the tap. StartStep puts the copy in place, then shows the overlay, the
 * text and the hole. Taps that miss reach OnCircleBlendClicked, which darkens the overlay; a tap
 * on the copy ends the tour and passes the claim on to the hosting popup. BuildTemplate creates
 * the pieces and binds these handlers.
 */
#include "game/tutorial/TutorialSpecialBookTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/loot/ClaimBookPopup.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TourParts.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {

ClaimBookPopup* TutorialSpecialBookTrigger::Popup() const {
    return gameObject()->GetComponentInParent<ClaimBookPopup>();
}

void TutorialSpecialBookTrigger::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    engine::Spotlight* overlay = circleBlend.Get();
    if (engine::Button* copy = realClaimButton.Get()) {
        // Stays null when no ClaimBookPopup is found above the tour; the copy is shown even then.
        const engine::GameObject* real = nullptr;
        if (ClaimBookPopup* host = Popup()) {
            real = host->gameObject()->FindChild("Panel/ClaimBookButton");
        }
        TargetCopy::Stand(copy->gameObject(), real,
                          overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, Hole);
        copy->gameObject()->SetActive(true);
    }
    TourParts::Show(overlay, true);
    ShowPopup(popup.Get(), "tutorial_step_book_claim", false);
    // The light alphas are in place before ShowHole activates the overlay and starts the delay, so
    // the hole opens in an overlay that already has its look.
    SetLight(overlay);
    ShowHole(overlay, Hole);
}

void TutorialSpecialBookTrigger::OnCircleBlendClicked() {
    // darkerBlend lets the first miss start the fade and makes later ones do nothing.
    Darken(circleBlend.Get(), darkerBlend);
}

void TutorialSpecialBookTrigger::OnRealClaimButtonClicked() {
    // The host is looked up before Complete switches this object off. Claim comes last, so it runs
    // after the tour has ended.
    ClaimBookPopup* host = Popup();
    Complete();
    if (host != nullptr) {
        host->Claim();
    }
}

TutorialSpecialBookTrigger* TutorialSpecialBookTrigger::BuildTemplate(
    engine::Transform* popupRoot) {
    engine::RectTransform* root =
        TutorialTemplates::StepRoot(popupRoot, "TutorialSpecialBookTrigger");
    const engine::Vec2 centre{0.5f, 0.5f};
    // The popup's claim button; the copy moves onto it when the tour starts.
    const engine::Vec2 claimAt{0.0f, -210.0f};
    engine::Image* catcher = TourParts::HoleCatcher(root);
    // The hole measures 450 by 150 around a 300 by 100 copy, which leaves 75 free at each side and
    // 25 above and below. With Hole at 0.02 by 0.01 the overlay becomes 22500 by 15000.
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", centre, claimAt, Hole, {450.0f, 150.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "realClaimButton", "green_button", centre,
                                                   claimAt, {300.0f, 100.0f});
    // Above the popup's panel, below the summary's top.
    TutorialPopup* p = TourParts::Popup(root, "popup", centre, {0.0f, 400.0f}, {1100.0f, 250.0f});

    auto* tour = root->gameObject()->AddComponent<TutorialSpecialBookTrigger>();
    tour->popup = engine::Ref<TutorialPopup>(p);
    tour->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    tour->realClaimButton = engine::Ref<engine::Button>(copy);
    // Catcher and overlay differ in type, so they are cast to their common base to share one list;
    // a tap on either counts as a miss.
    for (engine::Component* tapped :
         {static_cast<engine::Component*>(catcher), static_cast<engine::Component*>(overlay)}) {
        TutorialTemplates::Bind(tapped->gameObject()->GetComponent<engine::Button>(), tour,
                                &TutorialSpecialBookTrigger::OnCircleBlendClicked);
    }
    TutorialTemplates::Bind(copy, tour, &TutorialSpecialBookTrigger::OnRealClaimButtonClicked);
    root->gameObject()->SetActive(false);
    return tour;
}

}  // namespace game
