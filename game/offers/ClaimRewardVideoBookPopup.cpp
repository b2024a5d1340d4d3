/*
 * Shows a book popup and closes it through an animation. Awake adds whatever the host's template
 * lacks: the canvas group, the panel reference and an animator with both clips. Show plays the
 * opening clip, and Claim plays the closing one, whose end event calls
 * OnAnimationRewardVideoCompleted; that tells the host and then hides the popup. The clips find
 * the panel by its name, so a renamed panel would no longer scale.
 */
#include "game/offers/ClaimRewardVideoBookPopup.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapServices.h"

namespace game {
namespace {

// Used both for the event in the closing clip and for the listener in Awake; they must match or
// the popup would stay open after closing.
constexpr const char* kCompletedFunction = "OnAnimationRewardVideoCompleted";
constexpr const char* kPanel = "Panel";

}  // namespace

// The panel grows from 0.6 to 1.05 in 0.2 seconds and settles at 1 by 0.3; halfway up, at 0.1, it
// is at 0.825. The fade-in is done at 0.15.
std::shared_ptr<engine::AnimationClip> ClaimRewardVideoBookPopup::OpenClip() {
    auto clip = std::make_shared<engine::AnimationClip>(OPEN_STATE);
    engine::AnimationCurve scale = engine::AnimationCurve::Linear(0.0f, 0.6f, 0.2f, 1.05f);
    scale.AddKey({0.3f, 1.0f});
    // Comes after AddKey so that the added key gets straight tangents too.
    scale.SetLinearTangents();
    clip->AddCurve(kPanel, "localScale.x", scale);
    clip->AddCurve(kPanel, "localScale.y", scale);
    clip->AddCurve("", "canvasAlpha", engine::AnimationCurve::Linear(0.0f, 0.0f, 0.15f, 1.0f));
    clip->SetLength(0.3f);
    return clip;
}

std::shared_ptr<engine::AnimationClip> ClaimRewardVideoBookPopup::CloseClip() {
    auto clip = std::make_shared<engine::AnimationClip>(CLOSE_STATE);
    engine::AnimationCurve scale = engine::AnimationCurve::Linear(0.0f, 1.0f, 0.3f, 0.5f);
    clip->AddCurve(kPanel, "localScale.x", scale);
    clip->AddCurve(kPanel, "localScale.y", scale);
    clip->AddCurve("", "canvasAlpha", engine::AnimationCurve::Linear(0.0f, 1.0f, 0.3f, 0.0f));
    engine::AnimationEvent end;
    // The event sits at the clip's very end, when the popup has faded to zero, so hiding it causes
    // no visible jump.
    end.time = 0.3f;
    end.function = kCompletedFunction;
    clip->AddEvent(end);
    clip->SetLength(0.3f);
    return clip;
}

void ClaimRewardVideoBookPopup::Awake() {
    // The hosts' templates give the look; the popup brings its animations.
    if (gameObject()->GetComponent<engine::CanvasGroup>() == nullptr) {
        gameObject()->AddComponent<engine::CanvasGroup>();
    }
    // A panel already assigned by the host is kept; the lookup by name is the fallback.
    if (!subCanvasTransform) {
        if (engine::Transform* panel = transform()->Find(kPanel)) {
            subCanvasTransform =
                engine::Ref<engine::RectTransform>(engine::RectTransform::Of(panel));
        }
    }
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    // States and listener are added only along with a new animator, so one supplied by the host
    // must bring its own states and pass on the closing event.
    if (animator == nullptr) {
        animator = gameObject()->AddComponent<engine::Animator>();
        animator->AddState(OPEN_STATE, OpenClip());
        animator->AddState(CLOSE_STATE, CloseClip());
        engine::Ref<ClaimRewardVideoBookPopup> self(this);
        animator->AddEventListener(kCompletedFunction, this, [self](const engine::AnimationEvent&) {
            if (ClaimRewardVideoBookPopup* p = self.Get()) {
                p->OnAnimationRewardVideoCompleted();
            }
        });
    }
}

void ClaimRewardVideoBookPopup::SetBook(const char* sprite) {
    if (engine::Image* image = _bookImage.Get()) {
        if (AssetManager* assets = GameManager::AssetManager.Get()) {
            image->SetSprite(assets->GetSprite(ResourceLoader::LoaderType::OTHER, sprite));
        } else {
            GameManager::LogEmptySlot("AssetManager", "GetSprite");
        }
    }
}

void ClaimRewardVideoBookPopup::SetSpecialBook() {
    // The flag records the choice even when there is no image or asset manager to show it.
    special_ = true;
    SetBook(SPECIAL_BOOK);
}

void ClaimRewardVideoBookPopup::SetNormalBook() {
    special_ = false;
    SetBook(NORMAL_BOOK);
}

void ClaimRewardVideoBookPopup::Show() {
    MapServices::PlaySound("get_book");
    gameObject()->SetActive(true);
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) {
        // Hide switches the animator off, so it has to be on again before the clip can play.
        animator->SetEnabled(true);
        animator->Play(OPEN_STATE);
    }
    StartRoutine(CenterSubCanvas());
}

engine::Routine ClaimRewardVideoBookPopup::CenterSubCanvas() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (engine::RectTransform* panel = subCanvasTransform.Get()) {
        // Anchors go first because the position is measured from them; zero then means the middle
        // of the parent.
        panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        panel->SetAnchoredPosition({0.0f, 0.0f});
    }
}

void ClaimRewardVideoBookPopup::Claim() {
    MapServices::PlaySound("promotion");
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    // With no animator or an inactive popup the closing clip could not deliver its event, so
    // completion is called directly and the host still hears.
    if (animator == nullptr || !gameObject()->activeInHierarchy()) {
        OnAnimationRewardVideoCompleted();
        return;
    }
    animator->Play(CLOSE_STATE);
}

void ClaimRewardVideoBookPopup::OnAnimationRewardVideoCompleted() {
    // Listeners run while the popup is still active, so IsShown can still be true for them.
    OnPopupClose.Dispatch();
    Hide();
}

void ClaimRewardVideoBookPopup::Hide() {
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) {
        animator->SetEnabled(false);
    }
    gameObject()->SetActive(false);
}

bool ClaimRewardVideoBookPopup::IsShown() const {
    return gameObject()->activeSelf();
}

}  // namespace game
