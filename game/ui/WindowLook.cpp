/*
 * Builds the shared window parts in code: each part is a new RectTransform under the given parent,
 * with Image, Text or Button components added to its object. Box and Label are the base pieces;
 * the buttons and Frame are put together from them, and Dress swaps a box's plain colour for a
 * sprite when the art can be found. No state is kept between calls: Frame hands its pieces back in
 * Parts, and the others return the component they made.
 */
#include "game/ui/WindowLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LockitBehaviour.h"

namespace game {
namespace {

// The shipped UI art, stretched by its borders; the plain colour stays where
// the art is missing (tests without the built-in lists).
void Dress(engine::Image* image, const char* spriteName) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    engine::SpritePtr sprite =
        assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, spriteName)
                          : nullptr;
    if (!sprite) {
        return;
    }
    image->SetSprite(std::move(sprite));
    image->SetType(engine::Image::Type::Sliced);
    // White takes the place of the fill colour set by Box, which would otherwise stay on the image
    // together with the sprite.
    image->SetColor(engine::Color::White());
}

// A colour that equals neither constant, as with SECONDARY_COLOR, gets the blue sprite, so a new
// button colour needs its own case here to have its own art.
const char* ButtonSprite(engine::Color color) {
    if (color == WindowLook::PRIMARY_COLOR) {
        return "button_green";
    }
    if (color == WindowLook::CLOSE_COLOR) {
        return "button_red";
    }
    return "button_blue";
}

}  // namespace

engine::Image* WindowLook::Box(engine::Transform* parent, std::string name, engine::Vec2 position,
                               engine::Vec2 size, engine::Color color) {
    engine::RectTransform* rt = engine::RectTransform::Create(std::move(name), parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Text* WindowLook::Label(engine::Transform* parent, std::string name, engine::Vec2 position,
                                engine::Vec2 size, int fontSize, std::string_view lockitId) {
    engine::RectTransform* rt = engine::RectTransform::Create(std::move(name), parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(TEXT_COLOR);
    text->alignment = engine::TextAnchor::MiddleCenter;
    // Keeps the text out of raycasts, so it can't catch a press meant for the button image it lies
    // on.
    text->raycastTarget = false;
    // Without an id no LockitBehaviour is added and the caller sets the text, as CloseButton does.
    // With one, Refresh is called here because the id is assigned only after the component was
    // added.
    if (!lockitId.empty()) {
        auto* lockit = rt->gameObject()->AddComponent<LockitBehaviour>();
        lockit->lockitId = std::string(lockitId);
        lockit->Refresh();
    }
    return text;
}

// The colour does two jobs: it fills the box and it is the key by which ButtonSprite picks the
// art.
engine::Button* WindowLook::MakeButton(engine::Transform* parent, std::string name,
                                       std::string_view lockitId, engine::Vec2 position,
                                       engine::Color color) {
    engine::Image* image = Box(parent, std::move(name), position, BUTTON_SIZE, color);
    Dress(image, ButtonSprite(color));
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    engine::Text* label =
        Label(image->transform(), "Label", {0.0f, 0.0f}, BUTTON_SIZE, 40, lockitId);
    // Label has already set TEXT_COLOR, so white must come after it returns.
    label->SetColor(engine::Color::White());
    label->SetBold(true);
    return button;
}

engine::Button* WindowLook::PrimaryButton(engine::Transform* parent, std::string name,
                                          std::string_view lockitId, engine::Vec2 position) {
    return MakeButton(parent, std::move(name), lockitId, position, PRIMARY_COLOR);
}

engine::Button* WindowLook::SecondaryButton(engine::Transform* parent, std::string name,
                                            std::string_view lockitId, engine::Vec2 position) {
    return MakeButton(parent, std::move(name), lockitId, position, SECONDARY_COLOR);
}

WindowLook::Parts WindowLook::Frame(engine::Transform* parent, std::string name,
                                    std::string_view titleLockit, bool closeButton,
                                    engine::Vec2 panelSize) {
    Parts parts;
    engine::RectTransform* root = engine::RectTransform::Create(std::move(name), parent);
    root->StretchToParent();
    parts.root = root->gameObject();

    engine::Image* panel = Box(root, "Panel", {0.0f, 0.0f}, panelSize, PANEL_COLOR);
    Dress(panel, "window_frame");
    parts.panel = panel->rectTransform();
    // Half the height is the panel's upper edge: 340 for the default 680. The bar's centre then
    // lies at 340 - 78 = 262 and its 104 of height runs from 210 to 314, while its width of 1100 -
    // 56 leaves 28 free on either side.
    const float top = panelSize.y * 0.5f;
    // Inset, so the frame's rim shows round the title.
    engine::Image* bar = Box(parts.panel, "TitleBar", {0.0f, top - 78.0f},
                             {panelSize.x - 56.0f, 104.0f}, TITLE_BAR_COLOR);
    parts.title = Label(bar->transform(), "Title", {0.0f, 0.0f}, {panelSize.x - 200.0f, 110.0f}, 52,
                        titleLockit);
    parts.title->SetColor(engine::Color::White());
    parts.title->SetBold(true);
    // When no button is asked for, parts.close stays null. Otherwise it sits level with the title
    // bar, at x = 550 - 80 = 470 for the default width.
    if (closeButton) {
        parts.close =
            CloseButton(parts.panel, "CloseButton", {panelSize.x * 0.5f - 80.0f, top - 78.0f});
    }
    return parts;
}

// Doesn't go through MakeButton, which fixes the size at BUTTON_SIZE: this one is a 90 by 90
// square, and its X is plain text without a lockit id.
engine::Button* WindowLook::CloseButton(engine::Transform* parent, std::string name,
                                        engine::Vec2 position) {
    engine::Image* close = Box(parent, std::move(name), position, {90.0f, 90.0f}, CLOSE_COLOR);
    Dress(close, "button_red");
    auto* button = close->gameObject()->AddComponent<engine::Button>();
    engine::Text* x = Label(close->transform(), "X", {0.0f, 0.0f}, {90.0f, 90.0f}, 48);
    x->SetText("X");
    x->SetColor(engine::Color::White());
    return button;
}

}  // namespace game
