/*
 * Presents a won book in a popup that opens and closes with animations, and reports when it has
 * been claimed. Show plays the opening clip and starts a routine that may begin a tutorial step
 * after a delay. Claim plays the closing clip, whose end event leads to OnAnimationCompleted; that
 * hides the popup and dispatches COMPLETED_EVENT. Hide is the silent way out and sends no event.
 * BuildTemplate ties these together by names: the clips address child objects by name, and the end
 * event finds its listener by function name.
 */
#include "game/loot/ClaimBookPopup.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapServices.h"
#include "game/map/SectorWindowParts.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialSpecialBookTrigger.h"

namespace game {
namespace {

// Links the event in CloseClip to the listener added in BuildTemplate. If the two names differed,
// the popup would never finish after a claim.
constexpr const char* kCompletedFunction = "OnAnimationCompleted";

}  // namespace

std::shared_ptr<engine::AnimationClip> ClaimBookPopup::OpenClip() {
    auto clip = std::make_shared<engine::AnimationClip>(OPEN_STATE);
    // The panel grows from 0.3 to 1.1 of its size in 0.25 s and settles at 1.0 by 0.4 s; halfway
    // through the growth, at 0.125 s, it stands at 0.7. The fade-in is done earlier, at 0.2 s.
    engine::AnimationCurve scale = engine::AnimationCurve::Linear(0.0f, 0.3f, 0.25f, 1.1f);
    scale.AddKey({0.4f, 1.0f});
    // Set after the third key is added, so that the settling part is a straight line too.
    scale.SetLinearTangents();
    // "Panel" must be the name of the child made in BuildTemplate; the empty path used for the
    // alpha means the root itself.
    clip->AddCurve("Panel", "localScale.x", scale);
    clip->AddCurve("Panel", "localScale.y", scale);
    clip->AddCurve("", "canvasAlpha", engine::AnimationCurve::Linear(0.0f, 0.0f, 0.2f, 1.0f));
    clip->SetLength(0.4f);
    return clip;
}

std::shared_ptr<engine::AnimationClip> ClaimBookPopup::CloseClip() {
    auto clip = std::make_shared<engine::AnimationClip>(CLOSE_STATE);
    engine::AnimationCurve scale = engine::AnimationCurve::Linear(0.0f, 1.0f, 0.3f, 0.3f);
    clip->AddCurve("Panel", "localScale.x", scale);
    clip->AddCurve("Panel", "localScale.y", scale);
    clip->AddCurve("", "canvasAlpha", engine::AnimationCurve::Linear(0.0f, 1.0f, 0.3f, 0.0f));
    engine::AnimationEvent end;
    // The same time as the clip's length, so the popup is switched off only when the shrinking and
    // fading are over. If one is changed, the other has to follow.
    end.time = 0.3f;
    end.function = kCompletedFunction;
    clip->AddEvent(end);
    clip->SetLength(0.3f);
    return clip;
}

void ClaimBookPopup::SetAnimator(bool enabled) {
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) {
        animator->SetEnabled(enabled);
    }
}

// The normal book wins when both flags are set. With neither set the old picture stays, though the
// animator is still switched on.
void ClaimBookPopup::SetBook(bool normalBook, bool specialBook) {
    SetAnimator(true);
    if (!normalBook && !specialBook) {
        return;
    }
    engine::Image* image = bookImage.Get();
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (image != nullptr && assets != nullptr) {
        image->SetSprite(assets->GetSprite(ResourceLoader::LoaderType::OTHER,
                                           normalBook ? NORMAL_BOOK : SPECIAL_BOOK));
    }
}

void ClaimBookPopup::Show() {
    MapServices::PlaySound("get_book");
    // The object and its animator come first, because OnAnimationCompleted and Hide leave both
    // switched off and the clip and the routine need them running.
    gameObject()->SetActive(true);
    SetAnimator(true);
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) {
        animator->Play(OPEN_STATE);
    }
    // Ends with the popup when it hides first.
    StartRoutine(StartTutorialStep());
}

engine::Routine ClaimBookPopup::StartTutorialStep() {
    co_await engine::Wait(TUTORIAL_DELAY);
    // Looked up after the wait, so the answer reflects the tutorial's state at that moment and not
    // when the popup opened.
    const NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "IsTutorialCompleted");
        co_return;
    }
    if (tutorial->IsTutorialCompleted(SPECIAL_BOOK_TUTORIAL)) {
        co_return;
    }
    // The argument includes inactive children, which the tour still is at this point.
    if (auto* tour = gameObject()->GetComponentInChildren<TutorialSpecialBookTrigger>(true)) {
        tour->StartStep();
    }
}

void ClaimBookPopup::Claim() {
    MapServices::PlaySound("promotion");
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) {
        animator->Play(CLOSE_STATE);
    } else {
        // With no animator there is no end event to wait for, so the claim is completed at once.
        OnAnimationCompleted();
    }
}

void ClaimBookPopup::OnAnimationCompleted() {
    SetAnimator(false);
    // Switched off before the event goes out, so a listener finds the popup hidden and can show it
    // again for the next book without this method hiding it afterwards.
    gameObject()->SetActive(false);
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Dispatch(COMPLETED_EVENT);
    } else {
        GameManager::LogEmptySlot("EventManager", "Dispatch");
    }
}

// Whoever waits for COMPLETED_EVENT is not told about this; it suits closing the popup without a
// claim.
void ClaimBookPopup::Hide() {
    SetAnimator(false);
    gameObject()->SetActive(false);
}

bool ClaimBookPopup::IsShown() const {
    return gameObject()->activeSelf();
}

ClaimBookPopup* ClaimBookPopup::BuildTemplate(engine::Transform* parent) {
    using P = SectorWindowParts;
    using Type = ResourceLoader::LoaderType;
    engine::AwakeBatch batch;
    engine::RectTransform* root = engine::RectTransform::Create("ClaimBookPopup", parent);
    root->StretchToParent();
    // Carries the alpha that both clips animate on the root, so shade and panel fade together.
    root->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Image* shade = P::Picture("Shade", root, {0.0f, 0.0f}, {0.0f, 0.0f}, Type::UI_ELEMENTS,
                                      "", {0.0f, 0.0f, 0.0f, 0.55f});
    shade->rectTransform()->StretchToParent();
    shade->raycastTarget = true;
    engine::Image* panel =
        P::Picture("Panel", root, {0.0f, 0.0f}, {620.0f, 600.0f}, Type::UI_ELEMENTS, "window_frame",
                   {0.98f, 0.93f, 0.82f, 1.0f}, true);
    panel->raycastTarget = true;
    P::Label("Title", panel->transform(), {0.0f, 225.0f}, {560.0f, 70.0f}, 46, P::TEXT_COLOR,
             "claim_book_title")
        ->SetBold(true);
    engine::Image* glow = P::Picture("Glow", panel->transform(), {0.0f, 25.0f}, {330.0f, 330.0f},
                                     Type::OTHER, "books_glow", {1.0f, 0.85f, 0.4f, 0.4f});
    glow->preserveAspect = false;
    // The normal book is the starting picture; SetBook replaces it through bookImage.
    engine::Image* book = P::Picture("Book", panel->transform(), {0.0f, 25.0f}, {270.0f, 270.0f},
                                     Type::OTHER, NORMAL_BOOK);
    book->preserveAspect = true;
    engine::Button* claim = P::CaptionButton("ClaimBookButton", panel->transform(), {0.0f, -210.0f},
                                             {300.0f, 100.0f}, "green_button", "claim");
    // Over the panel, inactive until the claim tour starts.
    TutorialSpecialBookTrigger::BuildTemplate(root);
    auto* popup = root->gameObject()->AddComponent<ClaimBookPopup>();
    popup->bookImage = engine::Ref<engine::Image>(book);
    engine::Ref<ClaimBookPopup> self(popup);
    claim->SetListener([self] {
        if (ClaimBookPopup* p = self.Get()) {
            p->Claim();
        }
    });
    auto* animator = root->gameObject()->AddComponent<engine::Animator>();
    animator->AddState(OPEN_STATE, OpenClip());
    animator->AddState(CLOSE_STATE, CloseClip());
    // The listener sits on the animator, not on one clip, but only CloseClip carries the event, so
    // opening does not trigger it. Like the claim button it goes through a Ref and does nothing
    // once the popup is gone.
    animator->AddEventListener(kCompletedFunction, popup, [self](const engine::AnimationEvent&) {
        if (ClaimBookPopup* p = self.Get()) {
            p->OnAnimationCompleted();
        }
    });
    // Hidden until Show, which is also what makes IsShown answer false for a fresh popup.
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
