/*
 * Builds window objects in code: plain rects, pictures, labels and two kinds of button. Picture
 * and Label each take a rect from Rect and add a component to it, and the buttons stack on those,
 * with a sliced picture as the face and labels as its children. Pictures and labels ignore taps,
 * and the button builders switch taps back on for the face alone. No state is kept between calls.
 */
#include "game/map/SectorWindowParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LockitBehaviour.h"

namespace game {

engine::RectTransform* SectorWindowParts::Rect(const std::string& name, engine::Transform* parent,
                                               engine::Vec2 position, engine::Vec2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::Image* SectorWindowParts::Picture(const std::string& name, engine::Transform* parent,
                                          engine::Vec2 position, engine::Vec2 size,
                                          ResourceLoader::LoaderType type,
                                          const std::string& sprite, engine::Color fallback,
                                          bool sliced) {
    engine::RectTransform* rt = Rect(name, parent, position, size);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->raycastTarget = false;
    // The fallback goes on first, so a missing asset manager, an empty name or an unknown sprite
    // leaves a plain coloured box. A found sprite swaps it for white, so the fallback does not
    // tint it.
    image->SetColor(fallback);
    const AssetManager* assets = GameManager::AssetManager.Get();
    engine::SpritePtr s =
        assets != nullptr && !sprite.empty() ? assets->GetSprite(type, sprite) : nullptr;
    if (s) {
        image->SetSprite(std::move(s));
        image->SetColor(WHITE);
        // A sliced picture stretches to the full size, while the others keep their proportions
        // inside it.
        if (sliced) {
            image->SetType(engine::Image::Type::Sliced);
        } else {
            image->preserveAspect = true;
        }
    }
    return image;
}

engine::Text* SectorWindowParts::Label(const std::string& name, engine::Transform* parent,
                                       engine::Vec2 position, engine::Vec2 size, int fontSize,
                                       engine::Color color, const char* lockitId,
                                       engine::TextAnchor align) {
    engine::RectTransform* rt = Rect(name, parent, position, size);
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->alignment = align;
    text->raycastTarget = false;
    // Without an id the text stays empty for the caller to fill. Refresh comes after the id is
    // set, because the component was added without one.
    if (lockitId != nullptr) {
        auto* lockit = rt->gameObject()->AddComponent<LockitBehaviour>();
        lockit->lockitId = lockitId;
        lockit->Refresh();
    }
    return text;
}

engine::Button* SectorWindowParts::CaptionButton(const std::string& name, engine::Transform* parent,
                                                 engine::Vec2 position, engine::Vec2 size,
                                                 const char* sprite, const char* lockitId) {
    // The sprite name becomes a std::string, so it must not be null; an empty one gives the plain
    // green face.
    engine::Image* face =
        Picture(name, parent, position, size, ResourceLoader::LoaderType::UI_ELEMENTS, sprite,
                {0.36f, 0.69f, 0.25f, 1.0f}, true);
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    engine::Text* caption =
        Label("Label", face->transform(), {0.0f, 0.0f}, size, 40, WHITE, lockitId);
    caption->SetBold(true);
    return button;
}

engine::Button* SectorWindowParts::PriceButton(const std::string& name, engine::Transform* parent,
                                               engine::Vec2 position, engine::Vec2 size,
                                               const char* sprite, const char* lockitId,
                                               engine::Text** price) {
    engine::Image* face =
        Picture(name, parent, position, size, ResourceLoader::LoaderType::UI_ELEMENTS, sprite,
                {0.36f, 0.69f, 0.25f, 1.0f}, true);
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    // The caption scales with the width, but the gem and the price keep a fixed distance from the
    // right edge. At width 500 the caption spans -225 to 85, the gem 94 to 150 and the price 149
    // to 239, with the edge at 250.
    const float half = size.x * 0.5f;
    engine::Text* caption = Label("Label", face->transform(), {-size.x * 0.14f, 0.0f},
                                  {size.x * 0.62f, size.y}, 38, WHITE, lockitId);
    caption->SetBold(true);
    Picture("Gem", face->transform(), {half - 128.0f, 0.0f}, {56.0f, 56.0f},
            ResourceLoader::LoaderType::RESOURCE, "icon_special_currency");
    // Left-aligned, so the number starts beside the gem whatever its length.
    engine::Text* value = Label("Price", face->transform(), {half - 56.0f, 0.0f}, {90.0f, size.y},
                                40, WHITE, nullptr, engine::TextAnchor::MiddleLeft);
    value->SetBold(true);
    if (price != nullptr) {
        *price = value;
    }
    return button;
}

engine::GameObject* SectorWindowParts::StepHolder(const std::string& name,
                                                  engine::Transform* parent) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    // Stretched over the parent, so unlike the other builders it takes no position or size.
    rt->StretchToParent();
    return rt->gameObject();
}

}  // namespace game
