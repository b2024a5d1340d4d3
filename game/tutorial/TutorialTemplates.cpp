/*
 * Creates the UI pieces that tutorial steps are built from, such as pictures, labels, buttons,
 * overlays and arrows. The builders make a RectTransform under the given parent, directly or
 * through Picture, and either place it with Centre or stretch it. Overlays, dims, arrows and
 * button copies come back inactive for a step to switch on, while pictures, labels and small
 * buttons stay active. Taps are wired afterwards, on the button that a piece carries.
 */
#include "game/tutorial/TutorialTemplates.h"

#include "engine/anim/Tween.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LockitBehaviour.h"

#include <algorithm>

namespace game {

// Null when there is no asset manager or the name is empty, which lets Picture make an image
// without a sprite.
engine::SpritePtr TutorialTemplates::Sprite(const std::string& name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr && !name.empty()
               ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, name)
               : nullptr;
}

// With both anchors on one point, sizeDelta is the real size, and with the pivot in the middle,
// position is the offset of the centre. Anchor (1, 0), position (-62, 58) and size (72, 72) cover
// 26 to 98 in from the right edge and 22 to 94 up from the bottom.
void TutorialTemplates::Centre(engine::RectTransform* rt, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size) {
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
}

engine::Image* TutorialTemplates::Picture(engine::Transform* parent, const std::string& name,
                                          const std::string& sprite, engine::Vec2 anchor,
                                          engine::Vec2 position, engine::Vec2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    Centre(rt, anchor, position, size);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    if (engine::SpritePtr s = Sprite(sprite)) {
        image->SetSprite(std::move(s));
    }
    return image;
}

engine::Text* TutorialTemplates::Label(engine::Transform* parent, const std::string& name,
                                       engine::Vec2 size, int fontSize, const std::string& lockit) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    Centre(rt, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(true);
    text->SetColor(engine::Color::White());
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    if (!lockit.empty()) {
        auto* l = rt->gameObject()->AddComponent<LockitBehaviour>();
        // The id goes in before Refresh, so that the refresh works with it. An empty lockit skips
        // the component and leaves the label without text.
        l->lockitId = lockit;
        l->Refresh();
    }
    return text;
}

engine::Button* TutorialTemplates::SmallButton(engine::Transform* parent, const std::string& name,
                                               const std::string& lockit, engine::Vec2 anchor,
                                               engine::Vec2 position, engine::Vec2 size) {
    engine::Image* face = Picture(parent, name, "button_blue", anchor, position, size);
    face->SetType(engine::Image::Type::Sliced);
    // Without its sprite the face gets a flat blue, so the button can still be seen.
    if (!face->sprite()) {
        face->SetColor({0.29f, 0.54f, 0.82f, 1.0f});
    }
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    // The label is 24 narrower and 8 lower than the face: 220 by 66 gives 196 by 58. It is no
    // raycast target, so a tap on the words does not stop at the text.
    Label(face->transform(), "Label", {size.x - 24.0f, size.y - 8.0f}, 34, lockit);
    return button;
}

engine::RectTransform* TutorialTemplates::StepRoot(engine::Transform* parent,
                                                   const std::string& name) {
    // The root is left active; the caller switches it off once the step is assembled.
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    rt->StretchToParent();
    return rt;
}

engine::Spotlight* TutorialTemplates::Overlay(engine::Transform* parent, const std::string& name,
                                              engine::Vec2 anchor, engine::Vec2 position,
                                              engine::Vec2 holeFraction, engine::Vec2 holeSize) {
    // The hole is a fraction of the overlay, so the overlay's size is the wanted hole divided by
    // that fraction: a hole 450 wide at 0.02 needs 22500. A zero fraction takes the minimum side,
    // which avoids a division by zero and passes the check below.
    engine::Vec2 size{holeFraction.x > 0.0f ? holeSize.x / holeFraction.x : MIN_OVERLAY_SIDE,
                      holeFraction.y > 0.0f ? holeSize.y / holeFraction.y : MIN_OVERLAY_SIDE};
    if (size.x < MIN_OVERLAY_SIDE || size.y < MIN_OVERLAY_SIDE) {
        // Only a warning: the overlay keeps the computed size. It is centred on its target and not
        // on the screen, so a target near one edge needs a large overlay to cover the opposite
        // corner.
        engine::Log::Warn("tutorial overlay {} is {}x{}: it may not reach the screen's corners",
                          name, size.x, size.y);
    }
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    Centre(rt, anchor, position, size);
    auto* spot = rt->gameObject()->AddComponent<engine::Spotlight>();
    spot->fillColor = OVERLAY_COLOR;
    spot->outlineColor = OVERLAY_COLOR;
    // Fully cut out at first, the same state that ShowHole starts from.
    spot->SetCutout({1.0f, 1.0f});
    // Until its hole opens the overlay is clear but closed: a tap meant for
    // the town or the window below it is a miss.
    spot->blocksWhenClear = true;
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    // The overlay's look is its own alphas: no pressed tint.
    button->colors.pressed = engine::Color::White();
    rt->gameObject()->SetActive(false);
    return spot;
}

engine::Spotlight* TutorialTemplates::FullOverlay(engine::Transform* parent,
                                                  const std::string& name) {
    // Zero fractions make both sides MIN_OVERLAY_SIDE, centred on the parent; the zero hole size
    // is not used.
    return Overlay(parent, name, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
}

engine::GameObject* TutorialTemplates::Arrow(engine::Transform* parent, const std::string& name,
                                             engine::Vec2 anchor, engine::Vec2 position,
                                             float degrees) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    Centre(rt, anchor, position, {110.0f, 130.0f});
    rt->SetLocalRotation(degrees);
    // The rotation sits on the outer object and the bobbing on this child, so the icon moves along
    // the arrow's own axis at any angle.
    engine::Image* icon =
        Picture(rt, "Icon", "tutorial_arrow", {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 130.0f});
    icon->raycastTarget = false;
    // An endless bob: 22 units in 0.45 s and the same way back, 0.9 s for a full cycle.
    engine::UiTweens::AnchoredY(icon->rectTransform(), 22.0f, 0.45)
        .SetEase(engine::EaseType::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

engine::Image* TutorialTemplates::Dim(engine::Transform* parent, const std::string& name) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    rt->StretchToParent();
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    // Starts clear, so activating the dim changes nothing on screen until its alpha is raised.
    image->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    // White as the pressed colour keeps a tap from tinting the dim.
    button->colors.pressed = engine::Color::White();
    rt->gameObject()->SetActive(false);
    return image;
}

engine::Button* TutorialTemplates::Copy(engine::Transform* parent, const std::string& name,
                                        const std::string& face, engine::Vec2 anchor,
                                        engine::Vec2 position, engine::Vec2 size) {
    engine::Image* image = Picture(parent, name, face, anchor, position, size);
    // Slicing relies on the sprite's border, so a face without one keeps the image's default type.
    // The first test covers a face whose sprite was not found.
    if (image->sprite() && image->sprite()->HasBorder()) {
        image->SetType(engine::Image::Type::Sliced);
    }
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    image->gameObject()->SetActive(false);
    return button;
}

// A null button is ignored, and fn is then dropped without being called.
void TutorialTemplates::BindFn(engine::Button* button, std::function<void()> fn) {
    if (button != nullptr) {
        button->SetListener(std::move(fn));
    }
}

}  // namespace game
