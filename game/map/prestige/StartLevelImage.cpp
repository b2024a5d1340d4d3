/*
 * Shows a building's picture with its level written underneath. Build makes the objects and wires
 * the component, and Create then fills it with a sprite name and a level. The picture and text
 * helpers are static and use no instance, so other views can call them too.
 */
#include "game/map/prestige/StartLevelImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/map/SectorWindowParts.h"

#include <fmt/format.h>

#include <cctype>

namespace game {
// Without an image or an asset manager nothing changes, and the old picture stays.
void StartLevelImage::SetPicture(engine::Image* image, const std::string& img) {
    if (image == nullptr) {
        return;
    }
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSprite");
        return;
    }
    image->SetSprite(assets->GetSprite(ResourceLoader::LoaderType::BUILDING_UPGRADE, img));
    // Build gives the image a tan colour; white removes that tint so the sprite shows in its own
    // colours.
    image->SetColor(engine::Color::White());
}

// A text of "level 3" becomes "Level 3". Without a language manager the bare number is returned,
// which upper-casing leaves alone.
std::string StartLevelImage::LevelText(int32_t value) {
    const LanguageManager* language = GameManager::LanguageManager.Get();
    std::string text = language != nullptr
                           ? language->GetLockit("level_value", {fmt::format("{}", value)})
                           : fmt::format("{}", value);
    // Only a plain letter is raised; a multi-byte first letter stays as written.
    if (!text.empty() && static_cast<unsigned char>(text[0]) < 0x80) {
        // The cast keeps the argument in the range std::toupper accepts; a negative char would be
        // undefined.
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return text;
}

void StartLevelImage::Create(const std::string& img, int32_t value) {
    SetPicture(image.Get(), img);
    if (engine::Text* label = valueText.Get()) {
        label->SetText(LevelText(value));
    }
}

// The component lives on the new object under `parent`; the returned pointer is for filling it.
StartLevelImage* StartLevelImage::Build(engine::Transform* parent) {
    engine::RectTransform* root = SectorWindowParts::Rect("StartLevelImage", parent, {0.0f, 0.0f},
                                                          {220.0f, 220.0f});
    auto* self = root->gameObject()->AddComponent<StartLevelImage>();
    engine::Image* picture = SectorWindowParts::Picture(
        "Image", root, {0.0f, 20.0f}, {200.0f, 170.0f}, ResourceLoader::LoaderType::BUILDING_UPGRADE,
        "", {0.8f, 0.72f, 0.58f, 1.0f});
    picture->preserveAspect = true;
    self->image = engine::Ref<engine::Image>(picture);
    self->valueText = engine::Ref<engine::Text>(
        SectorWindowParts::Label("Value", root, {0.0f, -90.0f}, {220.0f, 40.0f}, 30));
    self->valueText->SetBold(true);
    return self;
}

}  // namespace game
