/*
 * Shows four texts in the shop window: an opening one over a plain dim, then one for each of three
 * tabs, which the tour opens itself. Each tap reaches OnCircleBlendClicked, which clears the part
 * on show and lets TabPart set up the next, with currentStep as the shared state; the fourth tap
 * completes the step. One popup and one overlay serve the three tabs, while the opening text has
 * its own popup.
 */
#include "game/tutorial/TutorialMainShopTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/tutorial/TourParts.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {

// Null when no such window is above the tour; TabPart then leaves the tabs alone and still shows
// its text.
ExternalShopWindow* TutorialMainShopTrigger::Window() const {
    return gameObject()->GetComponentInParent<ExternalShopWindow>();
}

void TutorialMainShopTrigger::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    currentStep = 1;
    // The tab parts are hidden first, so that a repeated start shows just the opening text and its
    // dim.
    TourParts::Show(arrow.Get(), false);
    TourParts::Show(popup.Get(), false);
    TourParts::Show(circleBlend.Get(), false);
    ShowPopup(popup2.Get(), "tutorial_shop_0", true);
    TourParts::FadeInDim(fakeBlend.Get());
}

// Records the step, opens the tab, then brings up the text and the hole. `tab` is a
// ShopItem::Category passed as an int and cast back here.
void TutorialMainShopTrigger::TabPart(int step, int tab, const char* key) {
    currentStep = step;
    if (ExternalShopWindow* window = Window()) {
        window->ChangeTab(static_cast<ShopItem::Category>(tab));
    }
    // The hole stays where the template anchors the overlay, over the
    // list's first rows, whatever the tab lists there.
    engine::Spotlight* overlay = circleBlend.Get();
    if (overlay != nullptr) {
        // Put back each time to the place BuildTemplate stored. Unlike the other tours, there is
        // no target to measure, so the hole does not follow the list.
        overlay->rectTransform()->SetAnchoredPosition(overlayAnchor_);
    }
    ShowPopup(popup.Get(), key, true);
    SetDark(overlay);
    ShowHole(overlay, Hole);
}

// Steps 1 to 3 lead to the next tab, and TabPart itself raises currentStep; step 4 ends the tour.
void TutorialMainShopTrigger::OnCircleBlendClicked() {
    using C = ShopItem::Category;
    switch (currentStep) {
        case 1:
            TourParts::Show(popup2.Get(), false);
            TourParts::Show(fakeBlend.Get(), false);
            TabPart(2, static_cast<int>(C::MAIN_CURRENCY), "tutorial_shop_1");
            break;
        case 2:
            // The same popup and overlay come back for the next tab, so they are taken down before
            // its text is set.
            TourParts::Show(popup.Get(), false);
            TourParts::Show(circleBlend.Get(), false);
            TabPart(3, static_cast<int>(C::SPECIAL_CURRENCY), "tutorial_shop_2");
            break;
        case 3:
            TourParts::Show(popup.Get(), false);
            TourParts::Show(circleBlend.Get(), false);
            TabPart(4, static_cast<int>(C::BOOKS), "tutorial_shop_3");
            break;
        case 4:
            // Set before Complete, so a late tap lands in the default case.
            currentStep = 5;
            Complete();
            break;
        default:
            break;
    }
}

TutorialMainShopTrigger* TutorialMainShopTrigger::BuildTemplate(engine::Transform* windowRoot) {
    engine::RectTransform* root =
        TutorialTemplates::StepRoot(windowRoot, "TutorialMainShopTrigger");
    const engine::Vec2 centre{0.5f, 0.5f};
    // Over the buy button of the list's first row.
    const engine::Vec2 rowsAt{560.0f, 112.0f};
    // The catcher comes first and so lies under the dim and the overlay, taking the taps that pass
    // through the hole.
    engine::Image* catcher = TourParts::HoleCatcher(root);
    engine::Image* dim = TutorialTemplates::Dim(root, "fakeBlend");
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", centre, rowsAt, Hole, {400.0f, 300.0f});
    engine::GameObject* arrow = TutorialTemplates::Arrow(root, "arrow", centre, {560.0f, 260.0f});
    // Over the rows' pictures and names, left of their buy buttons.
    const engine::Vec2 bubble{1000.0f, 320.0f};
    TutorialPopup* p2 = TourParts::Popup(root, "popup2", centre, {-170.0f, 40.0f}, bubble);
    TutorialPopup* p1 = TourParts::Popup(root, "popup", centre, {-170.0f, 40.0f}, bubble);

    auto* tour = root->gameObject()->AddComponent<TutorialMainShopTrigger>();
    tour->popup = engine::Ref<TutorialPopup>(p1);
    tour->popup2 = engine::Ref<TutorialPopup>(p2);
    tour->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    tour->fakeBlend = engine::Ref<engine::Image>(dim);
    tour->arrow = engine::Ref<engine::GameObject>(arrow);
    // The same point the overlay was built at, which TabPart needs to put it back.
    tour->overlayAnchor_ = rowsAt;
    // Whichever layer is on top at the moment, its tap ends up in the one handler.
    for (engine::Component* tapped :
         {static_cast<engine::Component*>(catcher), static_cast<engine::Component*>(overlay),
          static_cast<engine::Component*>(dim)}) {
        TutorialTemplates::Bind(tapped->gameObject()->GetComponent<engine::Button>(), tour,
                                &TutorialMainShopTrigger::OnCircleBlendClicked);
    }
    // Off until StartStep shows it.
    root->gameObject()->SetActive(false);
    return tour;
}

}  // namespace game
