/*
 * Rebuilds an inventory view for one location: old slots are destroyed, the title is set, then a
 * slot is made per item id the content manager returns. Slots come from the slotTemplate callback
 * and fill themselves through InventorySlot::Create, which gets the same location data. Without
 * slotsContent nothing happens at all; without slotTemplate the view ends up with a title and no
 * slots.
 */
#include "game/hidden_object/InventoryContainer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/InventoryItem.h"
#include "game/hidden_object/InventorySlot.h"
#include "game/localization/LanguageManager.h"

#include <vector>

namespace game {

void InventoryContainer::Create(const InventoryItem& data) {
    engine::GameObject* content = slotsContent.Get();
    if (content == nullptr) {
        return;
    }
    // The children are gathered first, so destroying them cannot disturb the walk over the child
    // list.
    std::vector<engine::GameObject*> old;
    for (size_t i = 0; i < content->transform()->childCount(); ++i) {
        old.push_back(content->transform()->GetChild(i)->gameObject());
    }
    for (engine::GameObject* child : old) {
        engine::Destroy(child);
    }
    if (engine::Text* title = titleText.Get()) {
        LanguageManager* language = GameManager::LanguageManager.Get();
        // With no language manager the raw id stands in for the translated name.
        auto text = [language](const std::string& id) {
            return language != nullptr ? language->GetLockit(id) : id;
        };
        title->SetText(text(data.locationId) + " - " + text(data.sectorId));
    }
    if (!slotTemplate) {
        return;
    }
    for (const std::string& id : ContentManager::GetInventoryItems(data.items)) {
        engine::GameObject* slot = slotTemplate(content->transform());
        if (slot == nullptr) {
            continue;
        }
        slot->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        if (auto* s = slot->GetComponent<InventorySlot>()) {
            s->Create(id, data);
        }
    }
}

}  // namespace game
