/*
 * Leads the player through four steps on one shop row: buy, two texts, deploy. Steps 1 and 4 wait
 * for a tap on a copied button that stands over the real one, while steps 2 and 3 move on with a
 * tap on the layers around. StartStep picks the row once and keeps it in slot_; the later steps
 * reuse it and still show their texts when it is empty. The popup, the overlay and the arrow serve
 * several steps, so each step has to set or hide them anew.
 */
#include "game/tutorial/TutorialFlyingObjectsTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/core/GameManager.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/flying/FlyingObjectShopSlot.h"
#include "game/shop/ui/InternalShopWindow.h"
#include "game/shop/ui/MultiShopSlot.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TourParts.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

#include <vector>

namespace game {
namespace {

// Both overloads turn null into null, which the placement helpers accept; the second one serves
// the arrow, held as an object and not as a component.
engine::RectTransform* RectOf(const engine::Component* c) {
    return c != nullptr ? engine::RectTransform::Of(c->transform()) : nullptr;
}

engine::RectTransform* RectOf(const engine::GameObject* go) {
    return go != nullptr ? engine::RectTransform::Of(go->transform()) : nullptr;
}

// The row's price button of its currency, or the other when that one is hidden.
const engine::Button* BuyButton(const FlyingObjectShopSlot* slot) {
    const engine::Button* special = slot->_specialCurrencyButton.Get();
    // Asks for the button's own flag, so the choice between the two holds even while a parent of
    // the row is hidden.
    if (special != nullptr && special->gameObject()->activeSelf()) {
        return special;
    }
    return slot->_mainCurrencyButton.Get();
}

// The copy over where the real control stands: with the real one's look
// while it shows, else with its own face.
void StandAt(engine::Button* copy, const engine::Component* real, engine::Spotlight* overlay,
             engine::GameObject* arrow) {
    // Without a real control nothing moves: the copy, the overlay and the arrow stay where they
    // last stood.
    if (copy == nullptr || real == nullptr) {
        return;
    }
    engine::RectTransform* copyRt = RectOf(copy);
    // When the real button is not showing yet, the copy keeps its present face and label and is
    // still moved to the button's place.
    if (real->gameObject()->activeInHierarchy()) {
        TargetCopy::Mirror(copy->gameObject(), real->gameObject());
    }
    // Has to come before the overlay and the arrow are set, since both are measured from the copy.
    TargetCopy::PlaceOver(copyRt, RectOf(real));
    if (overlay != nullptr) {
        TourParts::FrameOn(overlay, copyRt, TutorialFlyingObjectsTrigger::Hole);
    }
    TargetCopy::PointAt(RectOf(arrow), copyRt);
}

}  // namespace

// Looks for the active row that shows the manager's first object and otherwise settles for the
// first active row. If the rows are A (hidden), B and C, and C has the wanted id, B is remembered
// and then C is returned; if no id matched, the answer would be B. Null when no row is active.
FlyingObjectShopSlot* TutorialFlyingObjectsTrigger::FindSlot() const {
    const auto* window = gameObject()->GetComponentInParent<InternalShopWindow>();
    std::vector<MultiShopSlot*> rows;
    if (window != nullptr) {
        rows = window->gameObject()->GetComponentsInChildren<MultiShopSlot>();
    } else {
        // Outside a shop window there is no list to search, so a single row found in the scene is
        // the one candidate.
        if (auto* any = engine::GameObject::FindObjectOfType<MultiShopSlot>()) {
            rows.push_back(any);
        }
    }
    std::string first;
    // The manager may be absent and its list empty; the search then has no object to go by and
    // relies on the fallback row.
    if (const FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get()) {
        const std::vector<FlyingObject> objects = flying->GetFlyingObjects(false);
        first = objects.empty() ? std::string() : objects.front().id;
    }
    FlyingObjectShopSlot* found = nullptr;
    for (MultiShopSlot* row : rows) {
        FlyingObjectShopSlot* slot = row->_flyingObjectShopSlot.Get();
        if (slot == nullptr || !slot->gameObject()->activeInHierarchy()) {
            continue;
        }
        if (slot->Data().id == first) {
            return slot;
        }
        // Keeps the first usable row and does not let later ones replace it.
        found = found != nullptr ? found : slot;
    }
    return found;
}

void TutorialFlyingObjectsTrigger::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    currentStep = 1;
    // Chosen before the placement below and kept for the whole tour, so buying, finishing and
    // deploying concern the same row.
    slot_ = engine::Ref<FlyingObjectShopSlot>(FindSlot());
    // Parts of later steps are switched off here, as a tour started again may find them on.
    TourParts::Show(popup2.Get(), false);
    TourParts::Show(fakeBlend.Get(), false);
    TourParts::Show(deployFlyingObjectButton.Get(), false);
    engine::Spotlight* overlay = circleBlend.Get();
    if (FlyingObjectShopSlot* slot = slot_.Get()) {
        StandAt(buyFlyingObjectButton.Get(), BuyButton(slot), overlay, arrow.Get());
    }
    // False here and in step 4, which wait for a button; steps 2 and 3, where a tap around is
    // enough, pass true.
    ShowPopup(popup.Get(), "flying_objects_0", false);
    TourParts::Show(buyFlyingObjectButton.Get(), true);
    TourParts::Show(arrow.Get(), true);
    // Steps with a button to press use the light overlay, the reading steps the dark one.
    SetLight(overlay);
    ShowHole(overlay, Hole);
}

void TutorialFlyingObjectsTrigger::OnBuyFlyingObjectClicked() {
    // A second tap after the step has moved on does nothing, so the tour buys once per run.
    if (currentStep != 1) {
        return;
    }
    // Hidden before the purchase, so step 2 starts with these parts already out of the way.
    TourParts::Show(circleBlend.Get(), false);
    TourParts::Show(buyFlyingObjectButton.Get(), false);
    TourParts::Show(popup.Get(), false);
    TourParts::Show(arrow.Get(), false);
    // The tour goes on whatever this bought.
    if (FlyingObjectShopSlot* slot = slot_.Get()) {
        slot->BuyInTutorial();
    }
    StartStep2();
}

void TutorialFlyingObjectsTrigger::StartStep2() {
    currentStep = 2;
    ShowPopup(popup2.Get(), "flying_objects_1", true);
    // This text speaks of no single control, so a plain dim takes the place of the overlay with a
    // hole. The dim's own button carries the tap that leads to step 3.
    TourParts::FadeInDim(fakeBlend.Get());
}

void TutorialFlyingObjectsTrigger::StartStep3() {
    currentStep = 3;
    TourParts::Show(popup2.Get(), false);
    TourParts::Show(fakeBlend.Get(), false);
    engine::Spotlight* overlay = circleBlend.Get();
    if (FlyingObjectShopSlot* slot = slot_.Get()) {
        // The row as it builds: its time left and its finish button.
        TourParts::FrameOn(overlay, RectOf(slot->_finishButton.Get()), Hole);
    }
    ShowPopup(popup.Get(), "flying_objects_2", true);
    TourParts::Show(arrow.Get(), false);
    SetDark(overlay);
    ShowHole(overlay, Hole);
}

void TutorialFlyingObjectsTrigger::StartStep4() {
    currentStep = 4;
    TourParts::Show(popup.Get(), false);
    // Taken off screen before it is moved from the finish button to the deploy button.
    TourParts::Show(circleBlend.Get(), false);
    TourParts::Show(arrow.Get(), true);
    engine::Spotlight* overlay = circleBlend.Get();
    if (FlyingObjectShopSlot* slot = slot_.Get()) {
        // Moves the copy, the overlay and the arrow together; the copy is switched on below, once
        // it is in place.
        StandAt(deployFlyingObjectButton.Get(), slot->_readyToDeployButton.Get(), overlay,
                arrow.Get());
    }
    ShowPopup(popup.Get(), "flying_objects_4", false);
    TourParts::Show(deployFlyingObjectButton.Get(), true);
    SetLight(overlay);
    ShowHole(overlay, Hole);
}

// Shared by the catcher, the dim and the overlay. In the two button steps a tap beside the button
// does not advance the tour; it darkens the overlay, with a separate flag for each of those steps.
void TutorialFlyingObjectsTrigger::OnCircleBlendClicked() {
    switch (currentStep) {
        case 1:
            Darken(circleBlend.Get(), darkerBlend);
            break;
        case 2:
            StartStep3();
            break;
        case 3:
            StartStep4();
            break;
        case 4:
            Darken(circleBlend.Get(), darkerBlend2);
            break;
        default:
            break;
    }
}

void TutorialFlyingObjectsTrigger::OnDeployFlyingObjectClicked() {
    // Ignores taps from outside the last step, so Deploy cannot run early or a second time while
    // the step is unchanged.
    if (currentStep != 4) {
        return;
    }
    // Read into a local before Complete, so that the deploy below does not depend on the tour's
    // own members after the step has ended.
    FlyingObjectShopSlot* slot = slot_.Get();
    Complete();
    if (slot != nullptr) {
        slot->Deploy();
    }
}

TutorialFlyingObjectsTrigger* TutorialFlyingObjectsTrigger::BuildTemplate(
    engine::Transform* windowRoot) {
    engine::RectTransform* root =
        TutorialTemplates::StepRoot(windowRoot, "TutorialFlyingObjectsTrigger");
    const engine::Vec2 centre{0.5f, 0.5f};
    // The first row's price button; moved onto it when the tour starts.
    const engine::Vec2 buttonAt{520.0f, 150.0f};
    // Creation order sets what lies on top: the catcher at the bottom, then the dim and the
    // overlay, then the copied buttons, which must stay above the overlay to get their taps.
    engine::Image* catcher = TourParts::HoleCatcher(root);
    engine::Image* dim = TutorialTemplates::Dim(root, "fakeBlend");
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", centre, buttonAt, Hole, {570.0f, 250.0f});
    // The look and label given here are a fallback, replaced when StandAt mirrors a real button
    // that is showing.
    engine::Button* buy = TutorialTemplates::Copy(root, "buyFlyingObjectButton", "button_green",
                                                  centre, buttonAt, {380.0f, 120.0f});
    TutorialTemplates::Label(buy->transform(), "Label", {340.0f, 100.0f}, 40, "buy");
    engine::Button* deploy = TutorialTemplates::Copy(
        root, "deployFlyingObjectButton", "button_green", centre, buttonAt, {380.0f, 120.0f});
    TutorialTemplates::Label(deploy->transform(), "Label", {340.0f, 100.0f}, 40, "deploy");
    // Starts 140 above the button's centre, at y = 290, until PointAt moves it.
    engine::GameObject* arrow =
        TutorialTemplates::Arrow(root, "arrow", centre, {buttonAt.x, buttonAt.y + 140.0f});
    // Low in the window, clear of the first row and of the tabs.
    TutorialPopup* p1 = TourParts::Popup(root, "popup", {0.5f, 0.0f}, {-200.0f, 420.0f});
    TutorialPopup* p2 = TourParts::Popup(root, "popup2", {0.5f, 0.5f}, {0.0f, 0.0f});

    auto* tour = root->gameObject()->AddComponent<TutorialFlyingObjectsTrigger>();
    tour->popup = engine::Ref<TutorialPopup>(p1);
    tour->popup2 = engine::Ref<TutorialPopup>(p2);
    tour->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    tour->fakeBlend = engine::Ref<engine::Image>(dim);
    tour->buyFlyingObjectButton = engine::Ref<engine::Button>(buy);
    tour->arrow = engine::Ref<engine::GameObject>(arrow);
    tour->deployFlyingObjectButton = engine::Ref<engine::Button>(deploy);
    // These three share the step handler; the two copied buttons get handlers of their own below,
    // because a tap on them acts on the row.
    for (engine::Component* tapped :
         {static_cast<engine::Component*>(catcher), static_cast<engine::Component*>(overlay),
          static_cast<engine::Component*>(dim)}) {
        TutorialTemplates::Bind(tapped->gameObject()->GetComponent<engine::Button>(), tour,
                                &TutorialFlyingObjectsTrigger::OnCircleBlendClicked);
    }
    TutorialTemplates::Bind(buy, tour, &TutorialFlyingObjectsTrigger::OnBuyFlyingObjectClicked);
    TutorialTemplates::Bind(deploy, tour,
                            &TutorialFlyingObjectsTrigger::OnDeployFlyingObjectClicked);
    // Left inactive so that nothing shows or takes taps before StartStep.
    root->gameObject()->SetActive(false);
    return tour;
}

}  // namespace game
