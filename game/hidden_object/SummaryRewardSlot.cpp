/*
 * Fills one slot of the summary with either a resource picture and its amount or a collection
 * item's picture and a label, and builds the object tree that such a slot lives in. BuildTemplate
 * makes the objects and stores references to the two images and the text; Create later writes
 * through those references, and Hide switches the whole slot off. Sprites and texts come from the
 * managers in GameManager, and a missing manager or widget leaves out just its own part.
 */
#include "game/hidden_object/SummaryRewardSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

#include <fmt/format.h>

namespace game {

namespace {

engine::SpritePtr Sprite(ResourceLoader::LoaderType table, const std::string& name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(table, name) : nullptr;
}

// Without a language manager the id itself is shown, so a label is not left blank.
std::string Lockit(const std::string& id) {
    LanguageManager* language = GameManager::LanguageManager.Get();
    return language != nullptr ? language->GetLockit(id) : id;
}

}  // namespace

// rewardData wins when both arguments are set. With both empty the slot is still switched on and
// marked inited, but keeps the sprites and text it had. Activation comes first because Hide may
// have switched the object off earlier.
void SummaryRewardSlot::Create(const std::optional<SceneReward>& rewardData,
                               const std::optional<CollectionRequirement>& collectionData) {
    gameObject()->SetActive(true);
    engine::Image* bg = resourceBgImage.Get();
    engine::Image* image = resourceImage.Get();
    engine::Text* text = resourceValueText.Get();
    if (bg != nullptr) {
        bg->gameObject()->SetActive(true);
    }
    if (image != nullptr) {
        image->gameObject()->SetActive(true);
    }
    if (rewardData) {
        if (bg != nullptr) {
            bg->SetSprite(Sprite(ResourceLoader::LoaderType::UI_ELEMENTS, SummaryRewardSlotBg));
        }
        // The record is needed just for its image name. If it can't be found, the picture stays as
        // it was while the amount is still written.
        const ContentManager* content = GameManager::ContentManager.Get();
        const Resource* resource =
            content != nullptr ? content->GetResource(rewardData->resource) : nullptr;
        if (image != nullptr && resource != nullptr) {
            image->SetSprite(Sprite(ResourceLoader::LoaderType::RESOURCE, resource->image));
        }
        if (text != nullptr) {
            // Sets the full size again, because an earlier collection fill of this slot may have
            // shrunk the text. An amount of 5 reads "x5".
            text->SetFontSize(VALUE_FONT_SIZE);
            text->SetText(fmt::format("x{}", rewardData->value));
        }
    } else if (collectionData) {
        if (bg != nullptr) {
            bg->SetSprite(Sprite(ResourceLoader::LoaderType::UI_ELEMENTS, SummaryCollectionSlotBg));
        }
        if (image != nullptr) {
            image->SetSprite(Sprite(ResourceLoader::LoaderType::COLLECTION, collectionData->id));
        }
        if (text != nullptr) {
            text->SetText(Lockit("collection"));
            // The word fits the slot's width, in every language.
            WindowHelpers::FitText(text, VALUE_FONT_SIZE, MIN_VALUE_FONT_SIZE);
        }
    }
    inited = true;
}

// Restores the scale of the background, and with it the picture, which is its child. Sprites, text
// and the inited flag stay as they are.
void SummaryRewardSlot::Reset() {
    if (engine::Image* bg = resourceBgImage.Get()) {
        bg->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

void SummaryRewardSlot::Hide() {
    gameObject()->SetActive(false);
}

std::string SummaryRewardSlot::ValueText() const {
    engine::Text* text = resourceValueText.Get();
    return text != nullptr ? text->text() : std::string();
}

// The picture hangs under the background and so follows its scale, while the label hangs under the
// root and does not. The reward background is a default that Create replaces for a collection
// item.
SummaryRewardSlot* SummaryRewardSlot::BuildTemplate(engine::Transform* parent,
                                                    const std::string& name) {
    engine::RectTransform* root = engine::RectTransform::Create(name, parent);
    root->SetSizeDelta({170.0f, 210.0f});
    engine::RectTransform* bgRt = engine::RectTransform::Create("Background", root);
    bgRt->SetSizeDelta({160.0f, 160.0f});
    bgRt->SetAnchoredPosition({0.0f, 20.0f});
    auto* bg = bgRt->gameObject()->AddComponent<engine::Image>();
    bg->SetSprite(Sprite(ResourceLoader::LoaderType::UI_ELEMENTS, SummaryRewardSlotBg));
    bg->raycastTarget = false;
    engine::RectTransform* imageRt = engine::RectTransform::Create("ResourceImage", bgRt);
    imageRt->SetSizeDelta({112.0f, 112.0f});
    auto* image = imageRt->gameObject()->AddComponent<engine::Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    engine::Text* value = WindowLook::Label(root, "ResourceValueText", {0.0f, -82.0f},
                                            {190.0f, 50.0f}, VALUE_FONT_SIZE);
    value->SetBold(true);
    auto* slot = root->gameObject()->AddComponent<SummaryRewardSlot>();
    slot->resourceImage = engine::Ref<engine::Image>(image);
    slot->resourceValueText = engine::Ref<engine::Text>(value);
    slot->resourceBgImage = engine::Ref<engine::Image>(bg);
    return slot;
}

}  // namespace game
