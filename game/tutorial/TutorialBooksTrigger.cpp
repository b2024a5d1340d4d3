/*
 * Runs a three-part reading tour inside the loot box window. StartStep resets the parts and shows
 * the first text; each tap then reaches OnCircleBlendClicked, where currentStep decides which pair
 * of popup and overlay is hidden and which comes next, until the third tap completes the step.
 * Part does the showing for all three. BuildTemplate makes the objects, wires the taps and leaves
 * the tour inactive until StartStep.
 */
#include "game/tutorial/TutorialBooksTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/loot/LootBoxWindow.h"
#include "game/tutorial/TourParts.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {
namespace {

// Passes null through, so an empty button reference ends as a null target, which FrameOn ignores.
const engine::RectTransform* RectOf(const engine::Component* c) {
    return c != nullptr ? engine::RectTransform::Of(c->transform()) : nullptr;
}

}  // namespace

// Looked up through the parents at each use and not stored; null when the tour does not sit under
// such a window.
LootBoxWindow* TutorialBooksTrigger::Window() const {
    return gameObject()->GetComponentInParent<LootBoxWindow>();
}

void TutorialBooksTrigger::Part(TutorialPopup* shown, engine::Spotlight* overlay, const char* key,
                                const engine::RectTransform* target, engine::Vec2 hole) {
    // With a null target the overlay keeps its present place and size, which at first are those
    // from the template, and the text is still shown.
    TourParts::FrameOn(overlay, target, hole);
    ShowPopup(shown, key, true);
    SetDark(overlay);
    ShowHole(overlay, hole);
}

void TutorialBooksTrigger::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    // Set again at each start, so a tour that ran before begins with the first text.
    currentStep = 1;
    // The first popup and overlay are left out because Part brings them up below. The casts give
    // the list a single element type.
    for (engine::Component* c : {static_cast<engine::Component*>(popup2.Get()),
                                 static_cast<engine::Component*>(popup3.Get()),
                                 static_cast<engine::Component*>(circleBlend2.Get()),
                                 static_cast<engine::Component*>(circleBlend3.Get())}) {
        TourParts::Show(c, false);
    }
    // The two closed books, then what opens one, then the special book.
    LootBoxWindow* window = Window();
    // Frames the book's whole root, while the next two parts frame just an open button.
    Part(popup.Get(), circleBlend.Get(), "tutorial_books_0",
         window != nullptr ? window->normalBook.root.Get() : nullptr, Hole);
}

// The catcher and the three overlays share this handler, so a tap in the hole and a tap on the
// dark area both move the tour on by one text.
void TutorialBooksTrigger::OnCircleBlendClicked() {
    LootBoxWindow* window = Window();
    switch (currentStep) {
        case 1:
            TourParts::Show(popup.Get(), false);
            TourParts::Show(circleBlend.Get(), false);
            // Moved on before the next part is shown, so the state already matches what is on
            // screen.
            currentStep = 2;
            Part(popup2.Get(), circleBlend2.Get(), "tutorial_books_1",
                 window != nullptr ? RectOf(window->normalBook.openButton.Get()) : nullptr, Hole2);
            break;
        case 2:
            TourParts::Show(popup2.Get(), false);
            TourParts::Show(circleBlend2.Get(), false);
            currentStep = 3;
            Part(popup3.Get(), circleBlend3.Get(), "tutorial_books_2",
                 window != nullptr ? RectOf(window->specialBook.openButton.Get()) : nullptr, Hole3);
            break;
        case 3:
            // Leaves the range of handled steps before completing, so a further tap falls to the
            // default case and Complete is not called twice from here.
            currentStep = 4;
            Complete();
            break;
        default:
            break;
    }
}

TutorialBooksTrigger* TutorialBooksTrigger::BuildTemplate(engine::Transform* windowRoot) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialBooksTrigger");
    const engine::Vec2 centre{0.5f, 0.5f};
    // Created first so that it lies beneath the overlays and popups that follow.
    engine::Image* catcher = TourParts::HoleCatcher(root);
    // Placed over the books when each part starts.
    engine::Spotlight* overlay = TutorialTemplates::Overlay(
        root, "circleBlend", centre, {-400.0f, 10.0f}, Hole, {480.0f, 580.0f});
    engine::Spotlight* overlay2 = TutorialTemplates::Overlay(
        root, "circleBlend2", centre, {-400.0f, -345.0f}, Hole2, {510.0f, 165.0f});
    engine::Spotlight* overlay3 = TutorialTemplates::Overlay(
        root, "circleBlend3", centre, {400.0f, -345.0f}, Hole3, {510.0f, 165.0f});
    // Over the other book, below the titles and above the open buttons.
    const engine::Vec2 bubble{960.0f, 340.0f};
    TutorialPopup* p1 = TourParts::Popup(root, "popup", centre, {450.0f, 40.0f}, bubble);
    TutorialPopup* p2 = TourParts::Popup(root, "popup2", centre, {450.0f, 40.0f}, bubble);
    TutorialPopup* p3 = TourParts::Popup(root, "popup3", centre, {-450.0f, 40.0f}, bubble);

    auto* tour = root->gameObject()->AddComponent<TutorialBooksTrigger>();
    tour->popup = engine::Ref<TutorialPopup>(p1);
    tour->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    tour->popup2 = engine::Ref<TutorialPopup>(p2);
    tour->circleBlend2 = engine::Ref<engine::Spotlight>(overlay2);
    tour->popup3 = engine::Ref<TutorialPopup>(p3);
    tour->circleBlend3 = engine::Ref<engine::Spotlight>(overlay3);
    // Each tapped object carries its own button; binding them all to one handler leaves the choice
    // of what happens to currentStep.
    for (engine::Component* tapped :
         {static_cast<engine::Component*>(catcher), static_cast<engine::Component*>(overlay),
          static_cast<engine::Component*>(overlay2), static_cast<engine::Component*>(overlay3)}) {
        TutorialTemplates::Bind(tapped->gameObject()->GetComponent<engine::Button>(), tour,
                                &TutorialBooksTrigger::OnCircleBlendClicked);
    }
    // Stays off after building; StartStep switches it on.
    root->gameObject()->SetActive(false);
    return tour;
}

}  // namespace game
