/*
 * Fills a panel for one collection and pays out its first reward. Create copies the collection and
 * the held items into the panel, and Refresh compares the two copies slot by slot to decide
 * whether the reward button shows. GetReward pays, empties the items both in the collection
 * manager and in the copy, then refreshes. BuildTemplate makes the view tree and wires the
 * references the other methods read; Create has to run before Refresh or GetReward does anything.
 */
#include "game/progression/collections/CollectionContainer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapServices.h"
#include "game/map/SectorWindowParts.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/save/PlayerManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace game {
namespace {

// An unset reference is skipped, so callers need not check that a part of the view exists.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) {
        go->SetActive(shown);
    }
}

}  // namespace

// Holding more than needed also counts as complete. With 3 held of 5 the text is "3/5", the
// picture is faded and tinted and the buy button shows; with 5 of 5 the picture is opaque and
// white and the button is hidden.
void CollectionSlot::Create(const CollectionRequirement& item, int32_t held) {
    complete_ = held >= item.value;
    if (engine::Text* text = count.Get()) {
        text->SetText(fmt::format("{0}/{1}", held, item.value));
    }
    if (engine::Image* picture = image.Get()) {
        const AssetManager* assets = GameManager::AssetManager.Get();
        picture->SetSprite(assets != nullptr
                               ? assets->GetSprite(ResourceLoader::LoaderType::COLLECTION, item.id)
                               : nullptr);
        // Only the alpha is replaced; the picture keeps its own red, green and blue, and the tint
        // is set separately.
        engine::Color color = picture->color();
        color.a = complete_ ? 1.0f : MISSING_ALPHA;
        picture->SetColor(color);
        picture->SetTint(complete_ ? engine::Color::White() : MISSING_TINT);
    }
    SetShown(buyButton, !complete_);
    if (engine::Text* text = price.Get()) {
        text->SetText(std::to_string(item.price));
    }
}

void CollectionRewardSlot::Create(const CollectionReward& reward) {
    if (engine::Text* label = text.Get()) {
        label->SetText(fmt::format("+{0} {1}", reward.value, MapServices::Lockit(reward.id)));
    }
}

// Returns the amount of the first entry with this id. An item without an entry counts as 0, so its
// slot reads as missing rather than failing.
int32_t CollectionContainer::Held(const std::string& itemId) const {
    for (const CollectionItem& item : items_) {
        if (item.id == itemId) {
            return item.value;
        }
    }
    return 0;
}

// Both arguments are copied, so the panel does not follow later changes to the caller's data; a
// new call is needed to show them.
void CollectionContainer::Create(const Collection& collectionData,
                                 const std::vector<CollectionItem>& collectionItems) {
    collection_ = collectionData;
    items_ = collectionItems;
    if (engine::Text* text = title.Get()) {
        text->SetText(MapServices::Lockit(collectionData.id));
    }
    if (engine::Text* text = rewardButtonText.Get()) {
        text->SetText(MapServices::Lockit(GET_REWARD_LOCKIT));
    }
    // Without rewards the slot is hidden, and front() is not called on an empty list.
    if (CollectionRewardSlot* reward = rewardSlot.Get(); reward != nullptr) {
        const bool any = !collectionData.rewards.empty();
        reward->gameObject()->SetActive(any);
        if (any) {
            reward->Create(collectionData.rewards.front());
        }
    }
    Refresh();
}

void CollectionContainer::Refresh() {
    if (!collection_) {
        return;
    }
    // Starts true and is cleared by the first incomplete slot. Slots beyond the collection's items
    // are hidden and do not count: with 3 items, slots 3 and up leave the result alone.
    bool all = true;
    for (size_t i = 0; i < slots.size(); ++i) {
        CollectionSlot* slot = slots[i].Get();
        if (slot == nullptr) {
            continue;
        }
        const bool used = i < collection_->items.size();
        slot->gameObject()->SetActive(used);
        if (!used) {
            continue;
        }
        const CollectionRequirement& item = collection_->items[i];
        // Create has to come before IsComplete, which returns the result of the slot's last
        // Create.
        slot->Create(item, Held(item.id));
        all = all && slot->IsComplete();
    }
    SetShown(rewardButton, all);
}

void CollectionContainer::GetReward() {
    if (!collection_ || collection_->rewards.empty()) {
        return;
    }
    const CollectionReward& first = collection_->rewards.front();
    if (PlayerManager* player = MapServices::Player("AddResource")) {
        player->AddResource(first.type, first.value, std::string(), true, true, false);
    }
    CollectionManager* collections = GameManager::CollectionManager.Get();
    for (CollectionItem& item : items_) {
        // The player's own record is emptied with the panel's copy.
        if (collections != nullptr && collections->GetItem(item.id) != nullptr) {
            // The held count is passed negated, for example -7 when 7 are held, so the record ends
            // at nothing. Items unknown to the manager are skipped, yet their copy here is still
            // zeroed.
            collections->SetItemValue(collection_->id, item.id,
                                      -collections->GetItemCollect(item.id));
        }
        item.value = 0;
    }
    Refresh();
    // Refresh alone would show the button again for a collection whose needs are all met at zero
    // held, so it is hidden explicitly after it.
    SetShown(rewardButton, false);
}

// Builds the panel under the parent and returns its root object. The texts and pictures that
// depend on a collection are left for Create to fill.
engine::GameObject* CollectionContainer::BuildTemplate(engine::Transform* parent) {
    using P = SectorWindowParts;
    using Type = ResourceLoader::LoaderType;
    engine::AwakeBatch batch;
    engine::Image* panel =
        P::Picture("CollectionContainer", parent, {0.0f, 0.0f}, {1100.0f, 460.0f},
                   Type::UI_ELEMENTS, "window_frame", {0.98f, 0.93f, 0.82f, 1.0f}, true);
    auto* container = panel->gameObject()->AddComponent<CollectionContainer>();
    engine::Transform* t = panel->transform();
    engine::Text* title = P::Label("Title", t, {0.0f, 170.0f}, {900.0f, 60.0f}, 44);
    title->SetBold(true);
    container->title = engine::Ref<engine::Text>(title);
    // One slot for each possible item, placed 170 apart from -420: index 2 lands at -420 + 2 * 170
    // = -80. The order of slots matches the order of the collection's items, because Refresh pairs
    // them by index.
    for (int i = 0; i < Collection::MAX_COLLECTION_DATA; ++i) {
        engine::RectTransform* root =
            P::Rect("CollectionSlot" + std::to_string(i), t,
                    {-420.0f + static_cast<float>(i) * 170.0f, 20.0f}, {150.0f, 220.0f});
        auto* slot = root->gameObject()->AddComponent<CollectionSlot>();
        engine::Image* image =
            P::Picture("Image", root, {0.0f, 40.0f}, {120.0f, 120.0f}, Type::COLLECTION, "");
        engine::Text* count = P::Label("Count", root, {0.0f, -40.0f}, {150.0f, 40.0f}, 32);
        engine::Button* buy = P::PriceButton("BuyButton", root, {0.0f, -88.0f}, {150.0f, 56.0f},
                                             "button_blue", nullptr, nullptr);
        slot->image = engine::Ref<engine::Image>(image);
        slot->count = engine::Ref<engine::Text>(count);
        slot->buyButton = engine::Ref<engine::GameObject>(buy->gameObject());
        // The price text is found by name inside the button, and the result is used unchecked, so
        // PriceButton has to create a child named "Price" that carries a Text.
        slot->price = engine::Ref<engine::Text>(
            buy->transform()->Find("Price")->gameObject()->GetComponent<engine::Text>());
        container->slots.emplace_back(slot);
    }
    engine::RectTransform* rewardRoot =
        P::Rect("CollectionRewardSlot", t, {430.0f, 20.0f}, {200.0f, 120.0f});
    auto* reward = rewardRoot->gameObject()->AddComponent<CollectionRewardSlot>();
    reward->text =
        engine::Ref<engine::Text>(P::Label("Text", rewardRoot, {0.0f, 0.0f}, {200.0f, 120.0f}, 34));
    container->rewardSlot = engine::Ref<CollectionRewardSlot>(reward);
    engine::Button* button = P::CaptionButton("RewardButton", t, {0.0f, -160.0f}, {340.0f, 100.0f},
                                              "button_green", nullptr);
    engine::Ref<CollectionContainer> self(container);
    // The listener holds a reference and resolves it at click time, so a click does nothing if the
    // container cannot be resolved.
    button->SetListener([self] {
        if (CollectionContainer* c = self.Get()) {
            c->GetReward();
        }
    });
    container->rewardButton = engine::Ref<engine::GameObject>(button->gameObject());
    container->rewardButtonText = engine::Ref<engine::Text>(
        button->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>());
    return panel->gameObject();
}

}  // namespace game
