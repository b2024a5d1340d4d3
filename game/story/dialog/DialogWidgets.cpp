/*
 * Builds the parts of the dialog windows in code: portraits, name clouds, the text panel with its
 * button, and the item picture. Each part starts in Box as a placed RectTransform with an Image,
 * and then gets its colour, art and children. A plain colour must be set before Dress, which
 * replaces it with white only when the sprite is found. Labels and the button are handed back
 * through pointer parameters that are written unchecked, so callers must pass valid addresses.
 */
#include "game/story/dialog/DialogWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using Type = ResourceLoader::LoaderType;

// Seen only while the cloud has no sprite.
constexpr engine::Color CLOUD_COLOR{1.0f, 1.0f, 0.97f, 1.0f};
constexpr engine::Color NAME_COLOR{0.35f, 0.18f, 0.10f, 1.0f};
constexpr engine::Vec2 NEXT_SIZE{130.0f, 110.0f};
constexpr float NEXT_MARGIN = 30.0f;
constexpr float TEXT_MARGIN = 40.0f;

}  // namespace

engine::Image* DialogWidgets::Box(engine::Transform* parent, std::string name, engine::Vec2 anchor,
                                  engine::Vec2 position, engine::Vec2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create(std::move(name), parent);
    rt->Place(anchor, position, size);
    return rt->gameObject()->AddComponent<engine::Image>();
}

// The loader type comes in as an int, which keeps ResourceLoader out of the header, and is cast
// back here.
void DialogWidgets::Dress(engine::Image* image, int loaderType, std::string_view sprite,
                          bool sliced) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    engine::SpritePtr found =
        assets != nullptr ? assets->GetSprite(static_cast<Type>(loaderType), std::string(sprite))
                          : nullptr;
    // A missing asset manager and an unknown sprite end alike: the image keeps its colour and
    // type.
    if (!found) {
        return;
    }
    image->SetSprite(std::move(found));
    if (sliced) {
        image->SetType(engine::Image::Type::Sliced);
    }
    // White leaves the sprite's own colours untinted.
    image->SetColor(engine::Color::White());
}

engine::Image* DialogWidgets::Portrait(engine::Transform* parent, std::string name,
                                       engine::Vec2 anchor, engine::Vec2 position,
                                       engine::Vec2 size) {
    engine::Image* image = Box(parent, std::move(name), anchor, position, size);
    // A picture takes no raycasts, so it does not catch a tap meant for something behind it.
    image->raycastTarget = false;
    image->gameObject()->SetActive(false);
    return image;
}

engine::Image* DialogWidgets::Cloud(engine::Transform* parent, std::string name,
                                    engine::Vec2 anchor, engine::Vec2 position,
                                    engine::Text** nameLabel) {
    engine::Image* cloud = Box(parent, std::move(name), anchor, position, CLOUD_SIZE);
    cloud->SetColor(CLOUD_COLOR);
    cloud->raycastTarget = false;
    Dress(cloud, static_cast<int>(Type::DIALOG), "dialog_cloud", false);
    // Above the cloud's tail.
    engine::Text* label = WindowLook::Label(cloud->transform(), "Name", {0.0f, 14.0f},
                                            {CLOUD_SIZE.x - 50.0f, 80.0f}, 44);
    // The label is a child of the cloud, so it appears and disappears with it.
    label->SetColor(NAME_COLOR);
    label->SetBold(true);
    *nameLabel = label;
    cloud->gameObject()->SetActive(false);
    return cloud;
}

engine::RectTransform* DialogWidgets::TextPanel(engine::Transform* parent, engine::Vec2 size,
                                                engine::Text** text, engine::Button** next) {
    engine::Image* panel = Box(parent, "TextPanel", BOTTOM, {0.0f, 24.0f}, size);
    panel->SetColor(WindowLook::PANEL_COLOR);
    Dress(panel, static_cast<int>(Type::UI_ELEMENTS), "window_frame", true);
    // The text from the left margin up to a gap before the button.
    const float right = size.x * 0.5f - NEXT_MARGIN - NEXT_SIZE.x - NEXT_MARGIN;
    // Both edges are measured from the panel's middle. For a width of 1000 they are -460 and 310,
    // which makes a label 770 wide centred at -75. The margins and the button take 230 in all, so
    // the panel must be wider than that.
    const float left = -size.x * 0.5f + TEXT_MARGIN;
    engine::Text* line =
        WindowLook::Label(panel->transform(), "DialogText", {(left + right) * 0.5f, 0.0f},
                          {right - left, size.y - 60.0f}, 40);
    line->alignment = engine::TextAnchor::MiddleLeft;
    *text = line;

    // The anchor is also the pivot, so the offset places the button's bottom right corner. In a
    // panel 250 high, the 110 high button sits 70 above the bottom edge, with 70 left over it.
    engine::Image* button = Box(panel->transform(), std::string(NEXT_BUTTON_NAME), {1.0f, 0.0f},
                                {-NEXT_MARGIN, (size.y - NEXT_SIZE.y) * 0.5f}, NEXT_SIZE);
    button->SetColor(WindowLook::PRIMARY_COLOR);
    Dress(button, static_cast<int>(Type::UI_ELEMENTS), "button_green", true);
    *next = button->gameObject()->AddComponent<engine::Button>();
    engine::Image* arrow = Box(button->transform(), "Arrow", CENTER, {4.0f, 0.0f}, {72.0f, 72.0f});
    // The arrow lies over the button, and ignoring raycasts lets a tap on it reach the button.
    arrow->raycastTarget = false;
    arrow->SetColor(engine::Color::White());
    Dress(arrow, static_cast<int>(Type::UI_ELEMENTS), "icon_play", false);
    return panel->rectTransform();
}

engine::Image* DialogWidgets::ItemPicture(engine::Transform* parent, engine::Vec2 anchor,
                                          engine::Vec2 position, engine::Vec2 size) {
    engine::Image* item = Box(parent, "SpecialObject", anchor, position, size);
    item->raycastTarget = false;
    // Box gives it neither sprite nor colour, so it stays inactive until a picture has been set.
    item->gameObject()->SetActive(false);
    return item;
}

}  // namespace game
