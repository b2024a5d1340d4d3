/*
 * Shows one resource by pushing a stored kind and amount into an icon and a label. UpdateView sets
 * everything at once, background and icon scale included, while SetResource and SetAmount change
 * one value and redraw only its part. Each reference is tested before use, so a viewer that lacks
 * a part simply leaves it out. Create builds and wires a viewer but gives it no resource, so its
 * caller still has to fill it.
 */
#include "game/map/ResourceAmountViewer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"

#include <fmt/format.h>

namespace game {
namespace {

engine::SpritePtr Sprite(ResourceLoader::LoaderType type, const std::string& name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(type, name) : nullptr;
}

}  // namespace

void ResourceAmountViewer::UpdateView(Config::Resources resource, int32_t amount, bool main) {
    _resource = resource;
    _amount = amount;
    main_ = main;
    UpdateImage();
    UpdateAmount();
    if (_updateBackground) {
        engine::Image* background =
            _backgroundImage ? _backgroundImage.Get() : gameObject()->GetComponent<engine::Image>();
        if (background != nullptr) {
            // The tint and the image type change only once the slot picture is found. White then
            // removes the tint Create gave the box; without a picture the plain tinted box stays.
            if (engine::SpritePtr s = Sprite(ResourceLoader::LoaderType::UI_ELEMENTS,
                                             main ? "special_item_slot" : "basic_item_slot")) {
                background->SetSprite(std::move(s));
                background->SetType(engine::Image::Type::Sliced);
                background->SetColor(engine::Color::White());
            }
        }
    }
    if (engine::Image* icon = _resourceImage.Get()) {
        // The scale is written for ordinary resources too, so a viewer reused after a main one
        // returns to 1. An icon 62 wide shows at about 80.6 as the main one.
        const float scale = main ? MainIconScale : 1.0f;
        icon->transform()->SetLocalScale({scale, scale, 1.0f});
    }
}

void ResourceAmountViewer::SetResource(Config::Resources resource) {
    _resource = resource;
    UpdateImage();
}

void ResourceAmountViewer::SetAmount(int32_t amount) {
    _amount = amount;
    UpdateAmount();
}

void ResourceAmountViewer::UpdateImage() {
    engine::Image* icon = _resourceImage.Get();
    if (icon == nullptr) {
        return;
    }
    const ContentManager* content = GameManager::ContentManager.Get();
    const ::game::Resource* record = content != nullptr ? content->GetResource(_resource) : nullptr;
    // An unknown resource clears the icon, so the previous picture never stays beside a new
    // amount.
    icon->SetSprite(record != nullptr ? Sprite(ResourceLoader::LoaderType::RESOURCE, record->image)
                                      : nullptr);
}

void ResourceAmountViewer::UpdateAmount() {
    if (engine::Text* label = _resourceAmountText.Get()) {
        label->SetText(fmt::format("{}", _amount));
    }
}

// UpdateView does not undo this, so a viewer that is reused keeps its grey icon.
void ResourceAmountViewer::Grayout() {
    if (engine::Image* icon = _resourceImage.Get()) {
        icon->SetGrayscale(1.0f);
    }
}

// Create leaves _collectedImage unset, so on such a viewer this does nothing until the field is
// filled.
void ResourceAmountViewer::MarkAsCollected() {
    if (engine::Image* mark = _collectedImage.Get()) {
        mark->gameObject()->SetActive(true);
    }
}

// All measures are shares of the size. At 90 the icon is 55.8 square and raised by 7.2, the label
// is 30.6 high and lowered by as much, and the font size of 23.4 is cut to 23.
ResourceAmountViewer* ResourceAmountViewer::Create(engine::Transform* parent, float size) {
    engine::RectTransform* root = engine::RectTransform::Create("ResourceAmountViewer", parent);
    root->SetSizeDelta({size, size});
    auto* background = root->gameObject()->AddComponent<engine::Image>();
    background->SetColor({0.85f, 0.78f, 0.66f, 1.0f});
    // None of the three parts takes pointer hits, so a click on the viewer reaches whatever lies
    // beneath it.
    background->raycastTarget = false;

    engine::RectTransform* iconRt = engine::RectTransform::Create("Icon", root);
    iconRt->SetSizeDelta({size * 0.62f, size * 0.62f});
    iconRt->SetAnchoredPosition({0.0f, size * 0.08f});
    auto* icon = iconRt->gameObject()->AddComponent<engine::Image>();
    icon->raycastTarget = false;
    icon->preserveAspect = true;

    engine::RectTransform* amountRt = engine::RectTransform::Create("Amount", root);
    amountRt->SetSizeDelta({size, size * 0.34f});
    amountRt->SetAnchoredPosition({0.0f, -size * 0.34f});
    auto* amount = amountRt->gameObject()->AddComponent<engine::Text>();
    amount->SetFontSize(static_cast<int>(size * 0.26f));
    amount->SetBold(true);
    amount->SetColor({0.25f, 0.16f, 0.10f, 1.0f});
    amount->alignment = engine::TextAnchor::MiddleCenter;
    amount->raycastTarget = false;

    auto* viewer = root->gameObject()->AddComponent<ResourceAmountViewer>();
    viewer->_resourceImage = engine::Ref<engine::Image>(icon);
    viewer->_resourceAmountText = engine::Ref<engine::Text>(amount);
    viewer->_backgroundImage = engine::Ref<engine::Image>(background);
    return viewer;
}

}  // namespace game
