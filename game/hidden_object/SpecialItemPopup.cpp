/*
 * Plays a short pop animation that shows a found special object and then reports that it is over.
 * BuildTemplate makes an inactive popup whose animator holds the clip from PopClip. A caller picks
 * the picture with SetSpecialItem and starts the clip with Show; the clip's closing event leads to
 * OnAnimationCompleted, which hides the popup and dispatches COMPLETED_EVENT.
 */
#include "game/hidden_object/SpecialItemPopup.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/ui/WindowLook.h"

namespace game {

namespace {

constexpr const char* kCompletedFunction = "OnAnimationCompleted";

void Dispatch(const char* name) {
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Dispatch(name);
    } else {
        GameManager::LogEmptySlot("EventManager", "Dispatch");
    }
}

// Enabling also restarts the animator, so a popup shown again plays from the beginning and not
// from where it last stopped.
void SetAnimator(engine::GameObject* go, bool enabled) {
    if (auto* animator = go->GetComponent<engine::Animator>()) {
        animator->SetEnabled(enabled);
        if (enabled) {
            animator->Restart();
        }
    }
}

}  // namespace

std::shared_ptr<engine::AnimationClip> SpecialItemPopup::PopClip() {
    auto clip = std::make_shared<engine::AnimationClip>("pop");
    engine::AnimationCurve scale = engine::AnimationCurve::Linear(0.0f, 0.2f, 0.25f, 1.15f);
    scale.AddKey({0.4f, 1.0f});
    scale.AddKey({1.2f, 1.0f});
    scale.AddKey({1.45f, 0.3f});
    // Set after the last key is added, so that it covers the whole curve.
    scale.SetLinearTangents();
    clip->AddCurve("", "localScale.x", scale);
    clip->AddCurve("", "localScale.y", scale);
    engine::AnimationCurve alpha = engine::AnimationCurve::Linear(0.0f, 0.0f, 0.2f, 1.0f);
    alpha.AddKey({1.2f, 1.0f});
    alpha.AddKey({1.45f, 0.0f});
    alpha.SetLinearTangents();
    clip->AddCurve("", "canvasAlpha", alpha);
    engine::AnimationEvent end;
    // The fade ends at 1.45 s, so the popup is already invisible when the event fires. The event
    // sits exactly at the clip's length; a shorter clip would end before it.
    end.time = 1.5f;
    end.function = kCompletedFunction;
    clip->AddEvent(end);
    clip->SetLength(1.5f);
    return clip;
}

void SpecialItemPopup::SetSpecialItem(const std::string& specialItemId) {
    engine::Image* image = specialItemImage.Get();
    if (image == nullptr) {
        return;
    }
    // The image is switched on even when no asset manager is there to supply a sprite; it then
    // keeps the one it had.
    image->gameObject()->SetActive(true);
    if (const AssetManager* assets = GameManager::AssetManager.Get()) {
        image->SetSprite(
            assets->GetSprite(ResourceLoader::LoaderType::SPECIAL_OBJECTS, specialItemId));
    }
}

void SpecialItemPopup::Show() {
    gameObject()->SetActive(true);
    SetAnimator(gameObject(), true);
}

// Stops the popup early without dispatching COMPLETED_EVENT, so code waiting for that event gets
// nothing from this path.
void SpecialItemPopup::Hide() {
    SetAnimator(gameObject(), false);
    gameObject()->SetActive(false);
}

void SpecialItemPopup::OnAnimationCompleted() {
    SetAnimator(gameObject(), false);
    gameObject()->SetActive(false);
    // Dispatched last, so listeners find the popup already inactive and may show it again.
    Dispatch(COMPLETED_EVENT);
}

SpecialItemPopup* SpecialItemPopup::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* root = engine::RectTransform::Create("SpecialItemPopup", parent);
    root->SetSizeDelta({520.0f, 420.0f});
    root->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Image* panel =
        WindowLook::Box(root, "Panel", {0.0f, 0.0f}, {520.0f, 420.0f}, WindowLook::PANEL_COLOR);
    panel->raycastTarget = false;
    if (const AssetManager* assets = GameManager::AssetManager.Get()) {
        if (engine::SpritePtr frame =
                assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, "window_frame")) {
            panel->SetSprite(std::move(frame));
            panel->SetType(engine::Image::Type::Sliced);
            // White lets the frame sprite keep its own colours; without the sprite the panel stays
            // a flat PANEL_COLOR box.
            panel->SetColor(engine::Color::White());
        }
    }
    WindowLook::Label(panel->transform(), "Title", {0.0f, 150.0f}, {480.0f, 70.0f}, 44,
                      "special_item")
        ->SetBold(true);
    engine::RectTransform* imageRt = engine::RectTransform::Create("SpecialItemImage", root);
    imageRt->SetSizeDelta({240.0f, 240.0f});
    imageRt->SetAnchoredPosition({0.0f, -30.0f});
    auto* image = imageRt->gameObject()->AddComponent<engine::Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    auto* popup = root->gameObject()->AddComponent<SpecialItemPopup>();
    popup->specialItemImage = engine::Ref<engine::Image>(image);
    auto* animator = root->gameObject()->AddComponent<engine::Animator>();
    animator->AddState("Pop", PopClip());
    engine::Ref<SpecialItemPopup> self(popup);
    // The listener holds a Ref and checks it, so an event that arrives after the popup is gone
    // does nothing.
    animator->AddEventListener(kCompletedFunction, popup, [self](const engine::AnimationEvent&) {
        if (SpecialItemPopup* p = self.Get()) {
            p->OnAnimationCompleted();
        }
    });
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
