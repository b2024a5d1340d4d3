/*
 * Walks the player through seven sub-steps of a story scene, with currentStep as the state that
 * the tap handlers check. Sub-steps 1, 6 and 7 dim the whole screen and go on at any tap; 2 shows
 * a hand repeating a drag; 3, 4 and 5 light up a hint button, the wood and the rake. Taps on the
 * copies are passed to the story controller, which is looked up anew each time. Sub-steps 1 and 4
 * lead straight into the next one, while the other starts are left to the caller. Finishing 7
 * completes the step and runs the callback given to StartStep7.
 */
#include "game/tutorial/steps/TutorialStep15AndHalfController.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/core/GameManager.h"
#include "game/story/scripted/Cutscene01Part2Controller.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

#include <utility>

namespace game {

namespace {

using M = NewTutorialManager;

// The wood's and the rake's size in the story's picture.
constexpr engine::Vec2 kItemSize{320.0f, 240.0f};
// Used for both the hint's overlay and its copy, so the two rectangles match.
constexpr engine::Vec2 kHintSize{172.0f, 172.0f};
constexpr engine::Vec2 kHandSize{160.0f, 200.0f};

// Takes a bare game object, which is how the arrow is passed. The template below serves references
// to components and reaches their game object first. Both do nothing on null.
void SetShown(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

template <typename T>
void SetShown(const engine::Ref<T>& c, bool shown) {
    if (T* p = c.Get()) {
        p->gameObject()->SetActive(shown);
    }
}

}  // namespace

// Searches the scene on every call and may give null, so each caller checks the result and the
// sub-steps can still be shown without the story.
Cutscene::Cutscene01Part2Controller* TutorialStep15AndHalfController::Story() {
    return engine::GameObject::FindObjectOfType<Cutscene::Cutscene01Part2Controller>();
}

engine::Vec2 TutorialStep15AndHalfController::ParentSize() const {
    // Sizes may be out of date until the canvases are laid out, and the positions worked out from
    // this one would then be wrong. The layout is therefore forced before the size is read.
    engine::Canvas::ForceUpdateCanvases();
    engine::GameObject* parent = gameObject()->parentObject();
    const engine::RectTransform* rt =
        parent != nullptr ? engine::RectTransform::Of(parent->transform()) : nullptr;
    // Without a parent rectangle the size falls back to 1920 by 1080, the same size that
    // BuildTemplate assumes when it places the items.
    return rt != nullptr ? rt->size() : engine::Vec2{1920.0f, 1080.0f};
}

engine::Vec2 TutorialStep15AndHalfController::ItemPosition() const {
    const engine::Vec2 size = ParentSize();
    // ItemPlace is a fraction of half the parent's size, measured from its centre. A value of 0.5
    // across a width of 1920 gives 0.5 * 1920 * 0.5 = 480 units right of the centre, and 1 would
    // be the right edge.
    return {ItemPlace.x * size.x * 0.5f, ItemPlace.y * size.y * 0.5f};
}

// ---- sub-step 1: the whole screen dims, any tap goes on ----

void TutorialStep15AndHalfController::StartStep() {
    SetTutorialMode(true);
    currentStep = 1;
    gameObject()->SetActive(true);
    DeactivateHand();
    SetShown(arrow.Get(), false);
    // The parts of the later sub-steps are hidden first, so that only the full dim and the popup
    // are seen, whatever state the objects were in.
    for (engine::Spotlight* s : {circleBlend2.Get(), circleBlend3.Get(), circleBlend4.Get()}) {
        HideOverlay(s);
    }
    // The list holds pointers to the references, so the loop works on the members themselves and
    // not on copies of them.
    for (const engine::Ref<engine::Button>* copy : {&hintButtonCopy, &woodsButton, &rakeButton}) {
        SetShown(*copy, false);
    }
    ShowFull("cutscene_tutorial_step_1");
}

void TutorialStep15AndHalfController::ShowFull(const char* key) {
    // Sub-steps 1, 6 and 7 all come through here and share circleBlend, the overlay without a
    // hole. They pass true to ShowPopup, where the sub-steps with something to press or drag pass
    // false.
    FadeInFull(circleBlend.Get(), M::FirstShapeOutlineColorAlpha, M::FirstShapeFillColorAlpha);
    ShowPopup(popup.Get(), key, true);
}

void TutorialStep15AndHalfController::HideOverlay(engine::Spotlight* overlay) {
    if (overlay != nullptr) {
        // A fade may still be running on the overlay. It is ended first, so that it does not go on
        // changing an overlay that is already hidden.
        engine::Tweens::Kill(overlay);
        overlay->gameObject()->SetActive(false);
    }
}

void TutorialStep15AndHalfController::OnCircleBlendClicked() {
    // All four overlays report to this one handler, so currentStep decides what a tap means. In 3,
    // 4 and 5 a tap beside the hole only darkens that overlay, each with its own flag; in 1, 6 and
    // 7 it moves the tour on.
    switch (currentStep) {
        case 1:
            FinishStep();
            StartStep2();
            break;
        case 3:
            Darken(circleBlend2.Get(), darkerBlend);
            break;
        case 4:
            Darken(circleBlend3.Get(), darkerBlend2);
            break;
        case 5:
            Darken(circleBlend4.Get(), darkerBlend3);
            break;
        case 6:
            FinishStep6();
            break;
        case 7:
            FinishStep7();
            break;
        default:
            // Sub-step 2 shows no overlay: the player plays the story.
            break;
    }
}

void TutorialStep15AndHalfController::FinishStep() {
    // The arrow is switched on for sub-step 2, which follows at once and points it at the bag.
    SetShown(arrow.Get(), true);
    HideOverlay(circleBlend.Get());
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
}

// ---- sub-step 2: the crowbar, with the hand showing the drag ----

void TutorialStep15AndHalfController::StartStep2() {
    currentStep = 2;
    startAnchoredPosition = HandStart;
    firstAnchoredPosition = HandFirst;
    // The second leg keeps the x of the first, so the hand moves straight up or down. The hand is
    // anchored to the bottom centre, so half the height is the middle of the screen: 1080 gives
    // 540 plus HandSecondRise.
    secondAnchoredPosition = {HandFirst.x, ParentSize().y * 0.5f + HandSecondRise};
    // The arrow marks the bag the crowbar waits in.
    Cutscene::Cutscene01Part2Controller* story = Story();
    engine::Button* slot = story != nullptr ? story->inventoryButton.Get() : nullptr;
    if (engine::GameObject* a = arrow.Get()) {
        // Without the story or its button the arrow stays where it was, and the hand and the popup
        // are still shown.
        if (slot != nullptr) {
            TargetCopy::PointAt(engine::RectTransform::Of(a->transform()),
                                engine::RectTransform::Of(slot->transform()));
        }
    }
    ActivateHandAnimation();
    ShowPopup(popup.Get(), "cutscene_tutorial_step_2", false);
}

void TutorialStep15AndHalfController::ActivateHandAnimation() {
    engine::RectTransform* hand = tutorialHand.Get();
    if (hand == nullptr) {
        return;
    }
    // This method also restarts the loop, so a tween left from an earlier round is ended before
    // the hand is hidden and put back at its start. Otherwise two tweens could pull the hand at
    // once.
    engine::Tweens::Kill(hand);
    DeactivateHand();
    hand->SetAnchoredPosition(startAnchoredPosition);
    // The callbacks run later, when the step may be gone. They hold a reference and check it
    // instead of using a bare this.
    engine::Ref<TutorialStep15AndHalfController> self(this);
    // The hand stays hidden during the delay and appears in OnStart, when it begins to move. The
    // end of this leg starts the second, and the end of the second calls ActivateHandAnimation
    // again, so the drag repeats until its tween is killed.
    engine::UiTweens::AnchoredPosition(hand, firstAnchoredPosition, HandFirstTime)
        .SetDelay(HandDelay)
        .OnStart([self] {
            if (TutorialStep15AndHalfController* s = self.Get()) {
                s->ActivateHand();
            }
        })
        .OnComplete([self] {
            if (TutorialStep15AndHalfController* s = self.Get()) {
                s->OnFirstStepAnimationComplete();
            }
        });
}

void TutorialStep15AndHalfController::OnFirstStepAnimationComplete() {
    engine::RectTransform* hand = tutorialHand.Get();
    if (hand == nullptr) {
        return;
    }
    engine::Ref<TutorialStep15AndHalfController> self(this);
    engine::UiTweens::AnchoredPosition(hand, secondAnchoredPosition, HandSecondTime)
        .OnComplete([self] {
            if (TutorialStep15AndHalfController* s = self.Get()) {
                s->ActivateHandAnimation();
            }
        });
}

void TutorialStep15AndHalfController::ActivateHand() {
    SetShown(tutorialHand, true);
}

void TutorialStep15AndHalfController::DeactivateHand() {
    SetShown(tutorialHand, false);
}

void TutorialStep15AndHalfController::DeactivateHandAnimation() {
    // Killing the tween breaks the loop, since the next leg is started only from OnComplete. The
    // hand keeps its place and visibility; callers hide it separately.
    if (engine::RectTransform* hand = tutorialHand.Get()) {
        engine::Tweens::Kill(hand);
    }
}

void TutorialStep15AndHalfController::FinishStep2() {
    // The tween goes first and the hand after it, so a late OnStart cannot show the hand again.
    // The arrow is left on, because sub-step 3 uses it too.
    DeactivateHandAnimation();
    DeactivateHand();
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
}

// ---- sub-step 3: the hint ----

void TutorialStep15AndHalfController::StartStep3() {
    currentStep = 3;
    Cutscene::Cutscene01Part2Controller* story = Story();
    if (story != nullptr) {
        // The story's own objects are switched off while the hint is taught, so the player cannot
        // act on them early. StartStep4 switches them on again, as does FinishAfterSkip if the
        // tour is cut short.
        story->SetTutorialObjectsCollidersState(false);
    }
    engine::Spotlight* overlay = circleBlend2.Get();
    engine::Button* real = story != nullptr ? story->hintButton.Get() : nullptr;
    if (engine::Button* copy = hintButtonCopy.Get()) {
        engine::GameObject* a = arrow.Get();
        // The arrow is passed along here, so Stand gets the copy, the overlay and the arrow
        // together with the real hint button as their target.
        TargetCopy::Stand(copy->gameObject(), real != nullptr ? real->gameObject() : nullptr,
                          overlay != nullptr ? overlay->rectTransform() : nullptr,
                          a != nullptr ? engine::RectTransform::Of(a->transform()) : nullptr,
                          HintHole);
        copy->gameObject()->SetActive(true);
    }
    SetShown(arrow.Get(), true);
    SetLight(overlay);
    ShowHole(overlay, HintHole);
    ShowPopup(popup.Get(), "cutscene_tutorial_step_3", false);
}

void TutorialStep15AndHalfController::OnHintButtonClicked() {
    if (currentStep != 3) {
        return;
    }
    if (Cutscene::Cutscene01Part2Controller* story = Story()) {
        // The story uses the hint while currentStep is still 3. It remains 3 after FinishStep3 as
        // well, and StartStep4 depends on that. A missing story is logged and the sub-step closes
        // anyway.
        story->UseHint();
    } else {
        GameManager::LogEmptySlot("Cutscene01Part2Controller", "UseHint");
    }
    FinishStep3();
}

void TutorialStep15AndHalfController::FinishStep3() {
    HideOverlay(circleBlend2.Get());
    SetShown(hintButtonCopy, false);
    SetShown(arrow.Get(), false);
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
}

// ---- sub-steps 4 and 5: the wood, then the rake under it ----

void TutorialStep15AndHalfController::ShowItemStep(engine::Spotlight* overlay, engine::Button* copy,
                                                   const char* key) {
    // The wood and the rake have no real button to align with, so the overlay and the copy are
    // placed from the parent's current size. This replaces the positions given in BuildTemplate,
    // which fit only a 1920 by 1080 parent.
    const engine::Vec2 at = ItemPosition();
    if (overlay != nullptr) {
        overlay->rectTransform()->SetAnchoredPosition(at);
    }
    if (copy != nullptr) {
        engine::RectTransform::Of(copy->transform())->SetAnchoredPosition(at);
        copy->gameObject()->SetActive(true);
        // The arrow is aimed after the copy has been moved, because it takes its place from the
        // copy's rectangle.
        if (engine::GameObject* a = arrow.Get()) {
            TargetCopy::PointAt(engine::RectTransform::Of(a->transform()),
                                engine::RectTransform::Of(copy->transform()));
            a->SetActive(true);
        }
    }
    SetLight(overlay);
    ShowHole(overlay, ItemHole);
    ShowPopup(popup.Get(), key, false);
}

void TutorialStep15AndHalfController::StartStep4() {
    // Only sub-step 3 can lead here, so a repeated or late call does not bring the wood back once
    // the tour has moved on.
    if (currentStep != 3) {
        return;
    }
    currentStep = 4;
    if (Cutscene::Cutscene01Part2Controller* story = Story()) {
        story->SetTutorialObjectsCollidersState(true);
    }
    ShowItemStep(circleBlend3.Get(), woodsButton.Get(), "cutscene_tutorial_step_4");
}

void TutorialStep15AndHalfController::OnWoodsButtonClicked() {
    if (currentStep != 4) {
        return;
    }
    FinishStep4();
    // The rake's sub-step is set up before the story reacts, so currentStep is already 5 during
    // OnWoodSelected and a second tap on the wood is ignored.
    StartStep5();
    // The story's own selection moves the wood and frees the rake.
    if (Cutscene::Cutscene01Part2Controller* story = Story()) {
        story->OnWoodSelected();
    }
}

void TutorialStep15AndHalfController::FinishStep4() {
    // The arrow is not hidden here, unlike in FinishStep3 and FinishStep5, because StartStep5
    // follows at once and aims it at the rake's copy.
    HideOverlay(circleBlend3.Get());
    SetShown(woodsButton, false);
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
}

void TutorialStep15AndHalfController::StartStep5() {
    currentStep = 5;
    ShowItemStep(circleBlend4.Get(), rakeButton.Get(), "cutscene_tutorial_step_5");
}

void TutorialStep15AndHalfController::OnGetRakeButtonClicked() {
    if (currentStep != 5) {
        return;
    }
    // The overlay, copy and arrow are cleared before the story takes the rake, so they do not
    // cover its flight. currentStep stays 5 until StartStep6 is called.
    FinishStep5();
    // The story flies the rake into the bag and then starts sub-step 6.
    if (Cutscene::Cutscene01Part2Controller* story = Story()) {
        story->OnRakeSelected();
    }
}

void TutorialStep15AndHalfController::FinishStep5() {
    HideOverlay(circleBlend4.Get());
    SetShown(rakeButton, false);
    SetShown(arrow.Get(), false);
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
}

// ---- sub-steps 6 and 7: read, use the rake, read ----

void TutorialStep15AndHalfController::StartStep6() {
    currentStep = 6;
    SetShown(arrow.Get(), false);
    ShowFull("cutscene_tutorial_step_6");
}

void TutorialStep15AndHalfController::FinishStep6() {
    // This only clears the screen and does not start sub-step 7, which needs a callback and so
    // waits for its own call.
    HideOverlay(circleBlend.Get());
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
}

void TutorialStep15AndHalfController::StartStep7(std::function<void()> onLastStepComplete) {
    currentStep = 7;
    // Kept until FinishStep7 or FinishAfterSkip runs it, so the caller's next action follows
    // either way out of the tour.
    onFinishLastStep = std::move(onLastStepComplete);
    SetShown(arrow.Get(), false);
    ShowFull("cutscene_tutorial_step_7");
}

void TutorialStep15AndHalfController::FinishStep7() {
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    HideOverlay(circleBlend.Get());
    // The step is completed before the callback runs, so whatever the callback starts finds this
    // step finished.
    Complete();
    RunLastStepCallback();
}

void TutorialStep15AndHalfController::RunLastStepCallback() {
    // The callback is taken out of the member before it is called, leaving one that does nothing.
    // A second call, even from inside the callback, therefore does not run it again. The check
    // covers a callback that was never set or was passed in empty.
    std::function<void()> callback = std::exchange(onFinishLastStep, [] {});
    if (callback) {
        callback();
    }
}

// ---- skip ----

void TutorialStep15AndHalfController::FinishAfterSkip() {
    // A skip can come during sub-step 3, while the story's objects are switched off, so they are
    // switched on again before the callback hands control back.
    if (Cutscene::Cutscene01Part2Controller* story = Story()) {
        story->SetTutorialObjectsCollidersState(true);
    }
    DeactivateHandAnimation();
    DeactivateHand();
    RunLastStepCallback();
}

void TutorialStep15AndHalfController::SkipTutorial() {
    // The story shows the window, and nothing is cleaned up at this point: stopping the hand and
    // restoring the objects is left to FinishAfterSkip. Without a story the call does nothing.
    if (Cutscene::Cutscene01Part2Controller* story = Story()) {
        story->ShowCompleteTutorialWindow();
    }
}

// ---- template ----

TutorialStep15AndHalfController* TutorialStep15AndHalfController::BuildTemplate(
    engine::Transform* parent) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(parent, "TutorialStep15AndHalf");
    const engine::Vec2 centre{0.5f, 0.5f};
    engine::Spotlight* full = TutorialTemplates::FullOverlay(root, "circleBlend");
    // The hint button sits in the bottom right corner; its copy is moved over it.
    engine::Spotlight* hint = TutorialTemplates::Overlay(root, "circleBlend2", {1.0f, 0.0f},
                                                         {-130.0f, 114.0f}, HintHole, kHintSize);
    // Half of 1920 and half of 1080, so this matches what ItemPosition gives for that size. The
    // wood and the rake share the spot, since the rake lies under the wood.
    const engine::Vec2 item{ItemPlace.x * 960.0f, ItemPlace.y * 540.0f};
    engine::Spotlight* wood =
        TutorialTemplates::Overlay(root, "circleBlend3", centre, item, ItemHole, kItemSize);
    engine::Spotlight* rake =
        TutorialTemplates::Overlay(root, "circleBlend4", centre, item, ItemHole, kItemSize);
    engine::Button* hintCopy = TutorialTemplates::Copy(root, "hintButtonCopy", "", {1.0f, 0.0f},
                                                       {-130.0f, 114.0f}, kHintSize);
    // The wood and the rake show through their holes: their copies only take the tap.
    auto clearCopy = [&](const char* name) {
        // Clearing the colour makes the copy invisible while its button still takes the tap. The
        // image is used without a check, so Copy must provide one.
        engine::Button* b = TutorialTemplates::Copy(root, name, "", centre, item, kItemSize);
        b->gameObject()->GetComponent<engine::Image>()->SetColor(engine::Color::Clear());
        return b;
    };
    engine::Button* woodCopy = clearCopy("woodsButton");
    engine::Button* rakeCopy = clearCopy("rakeButton");
    engine::GameObject* pointer = TutorialTemplates::Arrow(root, "arrow", centre, {0.0f, 0.0f});
    engine::Image* hand = TutorialTemplates::Picture(root, "tutorialHand", "tutorial_hand",
                                                     {0.5f, 0.0f}, HandStart, kHandSize);
    // The hand moves over the things the player has to drag, so it must not catch the touches
    // meant for them.
    hand->raycastTarget = false;
    hand->gameObject()->SetActive(false);
    // Along the top, clear of the door, the bag, the wood and the hint.
    TutorialPopup* bubble =
        TutorialPopup::BuildTemplate(root, "popup", {0.5f, 1.0f}, {-120.0f, -200.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep15AndHalfController>();
    step->popup = engine::Ref<TutorialPopup>(bubble);
    step->circleBlend = engine::Ref<engine::Spotlight>(full);
    step->circleBlend2 = engine::Ref<engine::Spotlight>(hint);
    step->circleBlend3 = engine::Ref<engine::Spotlight>(wood);
    step->circleBlend4 = engine::Ref<engine::Spotlight>(rake);
    step->arrow = engine::Ref<engine::GameObject>(pointer);
    step->tutorialHand = engine::Ref<engine::RectTransform>(hand->rectTransform());
    step->hintButtonCopy = engine::Ref<engine::Button>(hintCopy);
    step->woodsButton = engine::Ref<engine::Button>(woodCopy);
    step->rakeButton = engine::Ref<engine::Button>(rakeCopy);
    // One handler serves all four overlays; it tells them apart by currentStep and not by the
    // overlay that was tapped.
    for (engine::Spotlight* s : {full, hint, wood, rake}) {
        TutorialTemplates::Bind(s->gameObject()->GetComponent<engine::Button>(), step,
                                &TutorialStep15AndHalfController::OnCircleBlendClicked);
    }
    TutorialTemplates::Bind(hintCopy, step, &TutorialStep15AndHalfController::OnHintButtonClicked);
    TutorialTemplates::Bind(woodCopy, step, &TutorialStep15AndHalfController::OnWoodsButtonClicked);
    TutorialTemplates::Bind(rakeCopy, step,
                            &TutorialStep15AndHalfController::OnGetRakeButtonClicked);
    step->BindSkip(bubble);
    // The root is switched off last, after the references and taps are in place, and StartStep
    // switches it on.
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
