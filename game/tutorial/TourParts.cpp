/*
 * Holds the small steps that the window tours have in common: switching parts on and off, laying
 * an overlay's hole over a target, fading in a plain dim, and building the popup and the tap
 * layer. The functions keep no state, and the ones that act on existing parts ignore null, so a
 * tour can pass on references that may be empty.
 */
#include "game/tutorial/TourParts.h"

#include "engine/anim/UiTweens.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {

void TourParts::Show(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

void TourParts::Show(engine::Component* c, bool shown) {
    if (c != nullptr) {
        c->gameObject()->SetActive(shown);
    }
}

void TourParts::FrameOn(engine::Spotlight* overlay, const engine::RectTransform* target,
                        engine::Vec2 hole) {
    if (overlay == nullptr || target == nullptr) {
        return;
    }
    // Size first, then position: CentreOn keeps the size it finds.
    TargetCopy::FrameHole(overlay->rectTransform(), target, hole);
    TargetCopy::CentreOn(overlay->rectTransform(), target);
}

void TourParts::FadeInDim(engine::Image* dim) {
    if (dim == nullptr) {
        return;
    }
    // Cleared before the object is shown, so it does not flash with the alpha of an earlier run
    // and the fade starts from zero each time.
    dim->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    dim->gameObject()->SetActive(true);
    engine::UiTweens::Alpha(dim, NewTutorialManager::SecondShapeFillColorAlpha,
                            NewTutorialManager::TutorialBackgroundAnimationTime);
}

TutorialPopup* TourParts::Popup(engine::Transform* root, const char* name, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size) {
    TutorialPopup* popup = TutorialPopup::BuildTemplate(root, name, anchor, position, size);
    // The reference may be empty, in which case there is nothing to hide.
    if (engine::Button* skip = popup->skipButton.Get()) {
        skip->gameObject()->SetActive(false);
    }
    return popup;
}

engine::Image* TourParts::HoleCatcher(engine::Transform* root) {
    // Tours create this before their dims and overlays, so that those siblings lie above it and it
    // gets the taps they let through.
    engine::Image* catcher = TutorialTemplates::Dim(root, "holeCatcher");
    catcher->gameObject()->SetActive(true);
    return catcher;
}

}  // namespace game
