/*
 * Builds a tutorial step's popup in code and drives its fades. BuildTemplate assembles the object
 * tree, wires the component's references and leaves the result inactive; a caller then sets the
 * text and the arrow and calls Show. Show raises the alpha of a canvas group and, when asked,
 * starts the background fade once that has finished. Both fades are tweens keyed to the popup
 * itself, so a new Show or a Hide stops whichever is running. The tween callbacks hold a Ref and
 * check it, because the popup can be destroyed while a tween is alive.
 */
#include "game/tutorial/TutorialPopup.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialTemplates.h"

#include <algorithm>

namespace game {

// Fallback for a popup whose background was not wired: the image on its own object is taken.
// BuildTemplate sets the reference itself.
void TutorialPopup::Awake() {
    if (!backgroundImage) {
        backgroundImage = engine::Ref<engine::Image>(gameObject()->GetComponent<engine::Image>());
    }
}

// Finds the canvas group on first use, adds one if the object has none, and caches it.
// BuildTemplate attaches none, so the first Show of a built popup creates it. Callers use the
// result without a null check.
engine::CanvasGroup* TutorialPopup::Group() {
    if (!canvasGroup) {
        auto* group = gameObject()->GetComponent<engine::CanvasGroup>();
        if (group == nullptr) {
            group = gameObject()->AddComponent<engine::CanvasGroup>();
        }
        canvasGroup = engine::Ref<engine::CanvasGroup>(group);
    }
    return canvasGroup.Get();
}

void TutorialPopup::Show(bool animateBackground) {
    engine::CanvasGroup* group = Group();
    engine::Tweens::Kill(this);
    // The alpha goes to zero before activation, so the popup does not appear at full strength
    // before the first tween step.
    group->alpha = 0.0f;
    gameObject()->SetActive(true);
    engine::Ref<TutorialPopup> self(this);
    engine::Tweens::Value(this, 0.0f, 1.0f, NewTutorialManager::TutorialPopupAnimationTime,
                          [self](float a) {
                              if (TutorialPopup* p = self.Get()) {
                                  p->ChangeAlpha(a);
                              }
                          })
        .OnComplete([self, animateBackground] {
            // The dim waits for the fade-in to end, so the two run one after the other and not
            // together.
            TutorialPopup* p = self.Get();
            if (p != nullptr && animateBackground) {
                p->AnimateBackground();
            }
        });
}

// The alphas stay as they are. The next Show resets the group's alpha, while the background's goes
// back to zero only when AnimateBackground runs.
void TutorialPopup::Hide() {
    engine::Tweens::Kill(this);
    gameObject()->SetActive(false);
}

// Size and colour are set again with each text, so changes made to the label in between do not
// survive. Without a language manager the key itself is displayed, and without a label the call
// does nothing.
void TutorialPopup::SetDescription(std::string_view key) {
    engine::Text* text = descText.Get();
    if (text == nullptr) {
        return;
    }
    text->SetFontSize(DescriptionFontSize);
    LanguageManager* language = GameManager::LanguageManager.Get();
    text->SetText(language != nullptr ? language->GetLockit(key) : std::string(key));
    text->SetColor(engine::Color::Black());
}

void TutorialPopup::SetNextVisibility(bool visible) {
    if (engine::Image* next = nextImage.Get()) {
        next->gameObject()->SetActive(visible);
    }
}

void TutorialPopup::AnimateBackground() {
    if (!backgroundImage) {
        return;
    }
    // The colour comes first because it carries its own alpha: black set after the zero would undo
    // it. The fade then runs from 0 to 83/255, about a third.
    ChangeBackgroundColor(engine::Color::Black());
    ChangeBackgroundColorAlpha(0.0f);
    engine::Ref<TutorialPopup> self(this);
    engine::Tweens::Value(this, 0.0f, BackgroundAlpha,
                          NewTutorialManager::TutorialBackgroundAnimationTime, [self](float a) {
                              if (TutorialPopup* p = self.Get()) {
                                  p->ChangeBackgroundColorAlpha(a);
                              }
                          });
}

void TutorialPopup::ChangeAlpha(float alpha) {
    Group()->alpha = alpha;
}

void TutorialPopup::ChangeBackgroundColorAlpha(float alpha) {
    if (engine::Image* image = backgroundImage.Get()) {
        image->SetAlpha(alpha);
    }
}

void TutorialPopup::ChangeBackgroundColor(engine::Color color) {
    if (engine::Image* image = backgroundImage.Get()) {
        image->SetColor(color);
    }
}

void TutorialPopup::MoveBubble(engine::Vec2 anchor, engine::Vec2 position) {
    if (engine::RectTransform* rt = bubble.Get()) {
        // Centre also writes the size, so the present one is handed back to it. sizeDelta equals
        // the bubble's size only because its anchors coincide, which Centre itself ensures.
        TutorialTemplates::Centre(rt, anchor, position, rt->sizeDelta());
    }
}

void TutorialPopup::SetStaticZoveImage() {
    engine::GameObject* portrait = nullptr;
    // The portrait is found by object name, so the child that BuildTemplate makes has to keep the
    // name PlayerImage. The same constant also names the sprite requested below.
    gameObject()->VisitTree(true, [&](const engine::GameObject& go) {
        if (go.name() == PlayerImage) {
            portrait = const_cast<engine::GameObject*>(&go);
            return false;
        }
        return true;
    });
    if (portrait == nullptr) {
        return;
    }
    auto* image = portrait->GetComponent<engine::Image>();
    if (image == nullptr) {
        return;
    }
    // The animator is switched off before the sprite is set, since a running one could write its
    // own frame over it.
    if (auto* animator = portrait->GetComponent<engine::Animator>()) {
        animator->SetEnabled(false);
    }
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        image->SetSprite(
            assets->GetSprite(ResourceLoader::LoaderType::OTHER, std::string(PlayerImage)));
    }
}

TutorialPopup* TutorialPopup::BuildTemplate(engine::Transform* parent, const std::string& name,
                                            engine::Vec2 anchor, engine::Vec2 position,
                                            engine::Vec2 size) {
    engine::RectTransform* root = engine::RectTransform::Create(name, parent);
    root->StretchToParent();
    // The dim behind the bubble: clear until a step fades it in. It lets taps
    // through to the overlay below.
    auto* background = root->gameObject()->AddComponent<engine::Image>();
    background->SetColor(engine::Color::Clear());
    background->raycastTarget = false;

    engine::Image* bubble =
        TutorialTemplates::Picture(root, "Bubble", "tutorial_bubble", anchor, position, size);
    bubble->SetType(engine::Image::Type::Sliced);
    bubble->raycastTarget = false;

    // The portrait is a square with at least 20 units free above and below, capped at 290. A
    // bubble height of 330 gives exactly 290 and a height of 250 gives 210. A height of 40 or less
    // would leave no positive side.
    const float portraitSize = std::min(size.y - 40.0f, 290.0f);
    // The sprite name is empty on purpose of order: SetStaticZoveImage fills the image in further
    // down, once the component exists.
    engine::Image* portrait = TutorialTemplates::Picture(
        bubble->rectTransform(), std::string(PlayerImage), "", {0.0f, 0.5f},
        {30.0f + portraitSize * 0.5f, 0.0f}, {portraitSize, portraitSize});
    portrait->preserveAspect = true;
    portrait->raycastTarget = false;

    // The text between the portrait and the right edge, under the skip
    // control's strip and left of the next arrow.
    const float textLeft = 50.0f + portraitSize;
    // For the default 1100 by 330 the portrait is 290, so the text starts at 340 and is 640 wide
    // and 220 high. It spans 340 to 980 across and 25 to 245 up from the bottom left corner. That
    // leaves 120 at the right, where the arrow takes 26 to 98, and 85 at the top, where the skip
    // control takes 17 to 83.
    const float textWidth = size.x - textLeft - 120.0f;
    const float textHeight = size.y - 110.0f;
    engine::RectTransform* textRt =
        engine::RectTransform::Create("Description", bubble->transform());
    TutorialTemplates::Centre(textRt, {0.0f, 0.0f},
                              {textLeft + textWidth * 0.5f, 25.0f + textHeight * 0.5f},
                              {textWidth, textHeight});
    auto* text = textRt->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(DescriptionFontSize);
    text->SetColor(engine::Color::Black());
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
    text->raycastTarget = false;

    engine::Image* next =
        TutorialTemplates::Picture(bubble->rectTransform(), "NextImage", "tutorial_next",
                                   {1.0f, 0.0f}, {-62.0f, 58.0f}, {72.0f, 72.0f});
    next->raycastTarget = false;
    next->gameObject()->SetActive(false);

    // The skip control in the bubble's top right corner.
    engine::Button* skip = TutorialTemplates::SmallButton(
        bubble->rectTransform(), "TutorialSkipButton", "tutorial_skip", {1.0f, 1.0f},
        {-140.0f, -50.0f}, {220.0f, 66.0f});

    auto* popup = root->gameObject()->AddComponent<TutorialPopup>();
    popup->descText = engine::Ref<engine::Text>(text);
    popup->nextImage = engine::Ref<engine::Image>(next);
    popup->backgroundImage = engine::Ref<engine::Image>(background);
    popup->skipButton = engine::Ref<engine::Button>(skip);
    popup->bubble = engine::Ref<engine::RectTransform>(bubble->rectTransform());
    // Searches the popup's own tree, so the component has to be attached and the portrait in place
    // by now.
    popup->SetStaticZoveImage();
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
