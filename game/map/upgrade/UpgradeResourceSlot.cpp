/*
 * Fills one cost row and keeps it in step with the player's balance. Create has to run first: it
 * stores the cost, connects the button and sets the icon and name, then calls UpdateSlot.
 * UpdateSlot compares the balance with the need and sets the count, the bar and the way to the
 * shop from that one result. It can be called again whenever the balance changes.
 */
#include "game/map/upgrade/UpgradeResourceSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/ShopRecords.h"
#include "game/core/GameManager.h"
#include "game/map/MapServices.h"
#include "game/ui/UIController.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

void UpgradeResourceSlot::Create(const SectorUpgradeResource& row) {
    data = row;
    myButton = engine::Ref<engine::Button>(gameObject()->GetComponent<engine::Button>());
    if (engine::Button* button = myButton.Get()) {
        engine::Ref<UpgradeResourceSlot> self(this);
        button->SetListener([self] {
            if (UpgradeResourceSlot* s = self.Get()) {
                s->GoToShop();
            }
        });
    }
    const ContentManager* content = GameManager::ContentManager.Get();
    const Resource* resource = content != nullptr ? content->GetResource(row.type) : nullptr;
    if (engine::Image* icon = iconImage.Get()) {
        const AssetManager* assets = GameManager::AssetManager.Get();
        // An unknown resource gives the row no sprite and an empty name, but its count and bar
        // still work.
        icon->SetSprite(
            assets != nullptr && resource != nullptr
                ? assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, resource->image)
                : nullptr);
    }
    if (engine::Text* name = nameText.Get()) {
        name->SetText(resource != nullptr ? MapServices::Lockit(resource->id) : std::string());
    }
    UpdateSlot();
}

bool UpgradeResourceSlot::IsFull() const {
    // Reads the balance afresh, so the answer can be ahead of what the row shows until UpdateSlot
    // runs again.
    return MapServices::Have(data.type) >= data.value;
}

void UpgradeResourceSlot::UpdateSlot() {
    const int32_t have = MapServices::Have(data.type);
    const bool full = have >= data.value;
    if (engine::Text* count = countText.Get()) {
        count->SetColor(full ? fullColor : emptyColor);
        // The shown amount stops at the need: 12 of 20 reads "12/20" with the bar at 0.6, while 25
        // of 20 reads "20/20" with a full bar.
        count->SetText(fmt::format("{}/{}", full ? data.value : have, data.value));
    }
    if (engine::Image* progress = progressImage.Get()) {
        if (const AssetManager* assets = GameManager::AssetManager.Get()) {
            progress->SetSprite(
                assets->GetSprite(ResourceLoader::LoaderType::OTHER,
                                  full ? FullSlotImageName : ProgressSlotImageName));
        }
        // The test for a need above zero keeps the division from dividing by zero.
        progress->SetFillAmount(
            full ? 1.0f
                 : (data.value > 0 ? static_cast<float>(have) / static_cast<float>(data.value)
                                   : 1.0f));
    }
    // A balance below zero covers nothing; paying it would hand resources out.
    currentCount = full ? data.value : std::max(0, have);
    if (engine::Button* button = myButton.Get()) {
        button->SetEnabled(!full);
    }
    if (engine::GameObject* mark = goToShopImage.Get()) {
        mark->SetActive(!full);
    }
}

void UpgradeResourceSlot::GoToShop() {
    UIController* ui = MapServices::Ui("ShowMainShopWindow");
    if (ui == nullptr) {
        return;
    }
    // Main currency has a tab of its own; every other material leads to the tools.
    const auto tab = data.type == Config::Resources::MAIN_CURRENCY
                         ? ShopItemEnums::Category::MAIN_CURRENCY
                         : ShopItemEnums::Category::TOOLS;
    ui->ShowMainShopWindow(static_cast<int32_t>(tab), -1);
}

}  // namespace game
