/*
 * Shows how many units of one collection requirement the player holds against the current level's
 * need, and sells the missing units for special currency. SetItem stores the requirement and its
 * row, then Refresh redraws the labels, state objects and picture. The counts are not cached:
 * Held, Needed and GetPrice ask CollectionManager at each call. The subscription made in Awake
 * runs Refresh again when the manager announces a change of the stored id. BuyCollection checks
 * the balance, has the manager fill the units, then takes the payment.
 */
#include "game/progression/collections/CollectionItemUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/Material.h"
#include "game/map/MapServices.h"
#include "game/progression/collections/CollectionContainerSlot.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ShopItem.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

#include <fmt/format.h>
#include <algorithm>

namespace game {
namespace {

CollectionManager* Collections(std::string_view call) {
    CollectionManager* collections = GameManager::CollectionManager.Get();
    if (collections == nullptr) {
        GameManager::LogEmptySlot("CollectionManager", call);
    }
    return collections;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) {
        go->SetActive(shown);
    }
}

}  // namespace

void CollectionItemUI::Awake() {
    if (CollectionManager* collections = Collections("OnItemChange")) {
        itemChange_ = collections->OnItemChange.Subscribe([this](const std::string& id, int32_t) {
            // OnItemChange carries the id of whichever item changed, so other items are filtered
            // out here. Before SetItem the stored id is empty and nothing is redrawn.
            if (!coletionItem.id.empty() && id == coletionItem.id) {
                Refresh();
            }
        });
    }
}

// The row's id wins while the row exists; the id inside the requirement is the fallback. Needed
// and BuyItem both go through here, so they use the level of the same collection.
std::string CollectionItemUI::CollectionId() const {
    if (const CollectionContainerSlot* slot = collectionSlot.Get()) {
        return slot->CollectionId();
    }
    return coletionItem.collectionId;
}

int32_t CollectionItemUI::Held() const {
    const CollectionManager* collections = GameManager::CollectionManager.Get();
    return collections != nullptr ? collections->GetItemCollect(coletionItem.id) : 0;
}

// Without a manager the level counts as 1 and Held gives 0, so the view shows the item as wholly
// missing instead of failing.
int32_t CollectionItemUI::Needed() const {
    const CollectionManager* collections = GameManager::CollectionManager.Get();
    const int32_t level = collections != nullptr ? collections->GetLevel(CollectionId()) : 1;
    return coletionItem.HowMuchObtain(level);
}

// Surplus units never make the price negative. With 6 needed, 4 held and a unit price of 10 this
// gives 20; with 8 held it gives 0, which BuyCollection takes as nothing to buy.
int32_t CollectionItemUI::GetPrice() const {
    const int32_t missing = Needed() - Held();
    return missing > 0 ? missing * coletionItem.price : 0;
}

void CollectionItemUI::SetItem(const CollectionRequirement& item, CollectionContainerSlot* slot) {
    coletionItem = item;
    collectionSlot = engine::Ref<CollectionContainerSlot>(slot);
    if (engine::Image* picture = image.Get()) {
        const AssetManager* assets = GameManager::AssetManager.Get();
        picture->SetSprite(assets != nullptr
                               ? assets->GetSprite(ResourceLoader::LoaderType::COLLECTION, item.id)
                               : nullptr);
    }
    if (engine::Button* buy = buttonBuy.Get()) {
        buy->gameObject()->SetName(BUY_BUTTON_PREFIX + item.id);
    }
    Refresh();
}

// Needed after a claim because ObtainReward announces the item changes before it raises the level.
// A refresh run by those signals still works with the old level's need.
void CollectionItemUI::Clear() {
    Refresh();
}

void CollectionItemUI::Refresh() {
    const int32_t held = Held();
    const int32_t needed = Needed();
    isCollected = needed - held <= 0;
    if (engine::Text* label = count.Get()) {
        // The held number is capped at the need, so 8 held of 6 reads "6/6".
        label->SetText(fmt::format("{0}/{1}", std::min(held, needed), needed));
        WindowHelpers::FitText(label, COUNT_FONT_SIZE, MIN_FONT_SIZE);
        label->SetColor(isCollected ? blueColor : greyColor);
    }
    ShowState(isCollected);
    SetPlainImage(isCollected);
    // The full number at every fill: a bare thousands figure would read as a tiny price.
    if (engine::Text* label = price.Get()) {
        label->SetText(std::to_string(GetPrice()));
        WindowHelpers::FitText(label, PRICE_FONT_SIZE, MIN_FONT_SIZE);
    }
    // Comes last, so the row makes its check after isCollected and the labels are up to date.
    if (CollectionContainerSlot* slot = collectionSlot.Get()) {
        slot->CheckAvaibleBuy();
    }
}

void CollectionItemUI::ShowState(bool collected) {
    SetShown(stateCollection[0], collected);
    SetShown(stateCollection[1], !collected);
}

void CollectionItemUI::SetPlainImage(bool plain) {
    engine::Image* picture = image.Get();
    if (plain) {
        // Dropping the material makes the grayscale amount below 0, which restores the colours.
        material_.reset();
    } else if (!material_) {
        const CollectionContainerSlot* slot = collectionSlot.Get();
        const Material* grey = slot != nullptr ? slot->GetGreyMaterial() : nullptr;
        // The copy is made once and kept until the item turns plain. Without a row or a grey
        // material it starts from the default shader, and the property is set to 1 if the material
        // lacks it.
        material_ = grey != nullptr ? grey->Copy() : Material::WithShader(Material::DefaultShader);
        if (!material_->HasProperty(GRAYSCALE_PROPERTY)) {
            material_->SetFloat(GRAYSCALE_PROPERTY, 1.0f);
        }
    }
    if (picture != nullptr) {
        picture->SetGrayscale(material_ ? material_->GetFloat(GRAYSCALE_PROPERTY) : 0.0f);
    }
}

void CollectionItemUI::BuyCollection() {
    // Read before BuyItem, since the price drops to 0 once the units are filled.
    const int32_t cost = GetPrice();
    if (cost <= 0) {
        return;
    }
    PlayerManager* player = MapServices::Player("GetResource");
    CollectionManager* collections = Collections("BuyItem");
    // Both managers must exist before anything changes, because BuyItem takes no payment itself.
    if (player == nullptr || collections == nullptr) {
        return;
    }
    const int32_t have = player->GetResource(Config::Resources::SPECIAL_CURRENCY);
    if (have < cost) {
        MapServices::PlaySound("button_click");
        if (UIController* ui = MapServices::Ui("ShowMainShopWindow")) {
            // The shop gets the shortfall, not the full price: a cost of 50 with 30 in hand passes
            // 20.
            ui->ShowMainShopWindow(static_cast<int32_t>(ShopItem::Category::SPECIAL_CURRENCY),
                                   cost - have);
        }
        return;
    }
    MapServices::PlaySound("promotion");
    const int32_t needed = Needed();
    collections->BuyItem(CollectionId(), coletionItem);
    // The view is also set directly here, as the signal from BuyItem reaches it only if Awake
    // found a manager to subscribe to.
    ShowState(true);
    if (engine::Text* label = count.Get()) {
        label->SetText(fmt::format("{0}/{0}", needed));
    }
    player->AddResource(Config::Resources::SPECIAL_CURRENCY, -cost, std::string(), true, true,
                        false);
    isCollected = true;
    SetPlainImage(true);
    if (CollectionContainerSlot* slot = collectionSlot.Get()) {
        slot->CheckAvaibleBuy();
    }
}

}  // namespace game
