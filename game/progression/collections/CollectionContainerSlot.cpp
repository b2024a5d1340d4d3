/*
 * Fills one row of collections and keeps it in step with the collection manager. SetCollection
 * stores the collection, fills the item views and then derives the button face and the promotion
 * panel from those views. Awake subscribes to the manager and to the promotion viewer, and the
 * callbacks act only on a row that is active and has a collection. A normal claim and a bought
 * promotion both go through ObtainReward, followed by Reset and FlyRewards.
 */
#include "game/progression/collections/CollectionContainerSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/hidden_object/Material.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/progression/collections/CollectionItemUI.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/progression/collections/CollectionPromotionViewer.h"

#include <string>

namespace game {
namespace {

// Looks up the manager and logs under the name of the intended call when there is none. Methods
// that can do without the manager read the slot directly and stay silent.
CollectionManager* Collections(std::string_view call) {
    CollectionManager* collections = GameManager::CollectionManager.Get();
    if (collections == nullptr) {
        GameManager::LogEmptySlot("CollectionManager", call);
    }
    return collections;
}

// Gives null without an asset manager. SetCollection passes that on to the image, while
// CheckAvaibleBuy keeps the present face instead.
engine::SpritePtr Sprite(ResourceLoader::LoaderType type, const std::string& id) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(type, id) : nullptr;
}

}  // namespace

// The callbacks capture a bare this, so their handles are kept in the row itself. The viewer
// reference has to be set before this runs, because its event is subscribed only here; that
// happens first, so it does not depend on the collection manager.
void CollectionContainerSlot::Awake() {
    if (CollectionPromotionViewer* viewer = collectionPromotionViewer.Get()) {
        subscriptions_.push_back(viewer->OnBuyCompleted.Subscribe([this] { OnBuyPromotion(); }));
    }
    CollectionManager* collections = Collections("OnItemChange");
    if (collections == nullptr) {
        return;
    }
    // Handled by promoted and other rows alike: the row that lost the promotion has to hide its
    // panel and the one that gained it has to show it.
    subscriptions_.push_back(collections->OnPromotionChanged.Subscribe([this] {
        if (IsBound()) {
            SetupPromotion();
        }
    }));
    subscriptions_.push_back(
        collections->OnItemChange.Subscribe([this](const std::string&, int32_t) {
            // The item id is not looked at; a change to any item redraws the promoted row's price.
            if (!IsBound() || !IsPromoted()) {
                return;
            }
            SetupPromotion();
            // The promoted collection became complete: the promotion moves on.
            if (MissingPrice() == 0) {
                if (CollectionManager* c = GameManager::CollectionManager.Get()) {
                    c->FinishPromotion();
                }
            }
        }));
    subscriptions_.push_back(
        collections->OnCollectionReceived.Subscribe([this](const std::string& received) {
            // Only the claim of the promoted collection itself moves the promotion on.
            if (IsBound() && IsPromoted() && received == collectionId) {
                if (CollectionManager* c = GameManager::CollectionManager.Get()) {
                    c->FinishPromotion();
                }
            }
        }));
}

// Checks the row's own active flag, not whether its parents are active.
bool CollectionContainerSlot::IsBound() const {
    return myCollection.has_value() && gameObject()->activeSelf();
}

// A row without a collection has an empty id and is never promoted. A true result also means that
// the collection manager exists, which SetupPromotion relies on.
bool CollectionContainerSlot::IsPromoted() const {
    const CollectionManager* collections = GameManager::CollectionManager.Get();
    return collections != nullptr && collections->isPromotionActive() && !collectionId.empty() &&
           collections->currentPromotion().collectionId == collectionId;
}

// Adds up what the item views report, so the sum is only as current as the views: prices of 0, 30
// and 20 give 50. Hidden views are skipped because they can still hold an item of an earlier
// collection.
int32_t CollectionContainerSlot::MissingPrice() const {
    int32_t sum = 0;
    for (const engine::Ref<CollectionItemUI>& ref : collectionItems) {
        const CollectionItemUI* item = ref.Get();
        if (item != nullptr && item->gameObject()->activeSelf()) {
            sum += item->GetPrice();
        }
    }
    return sum;
}

// The id is stored before RewardMoney, which asks for the level by it.
void CollectionContainerSlot::SetCollection(const Collection& collection) {
    myCollection = collection;
    collectionId = collection.id;
    if (engine::Text* text = title.Get()) {
        text->SetText(MapServices::Lockit(collection.id));
    }
    RewardMoney();
    if (engine::Image* image = spriteRenderer.Get()) {
        image->SetSprite(collection.rewards.empty() ? nullptr
                                                    : Sprite(ResourceLoader::LoaderType::COLLECTION,
                                                             collection.rewards.front().id));
    }
    if (collection.items.size() > collectionItems.size()) {
        engine::Log::Warn("collections: \"{}\" has {} items for {} places", collection.id,
                          collection.items.size(), collectionItems.size());
    }
    // Runs over the views, not the items, so leftover views are hidden: 3 items in 5 places hide
    // the last two.
    for (size_t i = 0; i < collectionItems.size(); ++i) {
        CollectionItemUI* view = collectionItems[i].Get();
        if (view == nullptr) {
            continue;
        }
        const bool used = i < collection.items.size();
        view->gameObject()->SetActive(used);
        if (used) {
            view->SetItem(collection.items[i], this);
        }
    }
    if (engine::Button* button = buttonCollect.Get()) {
        button->gameObject()->SetName(COLLECT_BUTTON_PREFIX + collection.id);
    }
    // Both calls read the item views, so they have to follow the loop that fills them.
    CheckAvaibleBuy();
    SetupPromotion();
}

// Shows the first reward's value times the collection's level: 100 at level 3 reads "300". Without
// a manager the level counts as 1, and without rewards the text is emptied.
void CollectionContainerSlot::RewardMoney() {
    engine::Text* text = rewardMoney.Get();
    if (text == nullptr || !myCollection) {
        return;
    }
    const CollectionManager* collections = GameManager::CollectionManager.Get();
    const int32_t level = collections != nullptr ? collections->GetLevel(collectionId) : 1;
    text->SetText(myCollection->rewards.empty()
                      ? std::string()
                      : std::to_string(myCollection->rewards.front().value * level));
}

// Shows either the collect button or the promotion panel, never both, since the two share one
// place in the row.
void CollectionContainerSlot::SetupPromotion() {
    const bool promoted = IsPromoted();
    if (engine::Button* button = buttonCollect.Get()) {
        button->gameObject()->SetActive(!promoted);
    }
    CollectionPromotionViewer* viewer = collectionPromotionViewer.Get();
    if (viewer == nullptr) {
        return;
    }
    viewer->gameObject()->SetActive(promoted);
    if (!promoted) {
        return;
    }
    const CollectionManager* collections = GameManager::CollectionManager.Get();
    // Used without a null check because IsPromoted has just returned true. A missing promotion row
    // means no discount, and a missing time manager means 0 seconds.
    const PromotionForCollectionData* row = collections->CurrentPromotionRow();
    const float discount = row != nullptr ? row->discount : 0.0f;
    const TimeManager* timers = GameManager::TimeManager.Get();
    const int32_t seconds =
        timers != nullptr ? timers->GetSeconds(CollectionManager::CollectionPromotionId) : 0;
    viewer->UpdateView(CollectionManager::PromotionPrice(MissingPrice(), discount), discount,
                       seconds);
}

// Changes only the picture of the button. It stays clickable while grey, which is why GetReward
// checks the items again.
void CollectionContainerSlot::CheckAvaibleBuy() {
    bool all = true;
    for (const engine::Ref<CollectionItemUI>& ref : collectionItems) {
        const CollectionItemUI* item = ref.Get();
        if (item != nullptr && item->gameObject()->activeSelf() && !item->IsCollected()) {
            all = false;
        }
    }
    engine::Button* button = buttonCollect.Get();
    engine::Image* face =
        button != nullptr ? button->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (face != nullptr) {
        if (engine::SpritePtr sprite =
                Sprite(ResourceLoader::LoaderType::UI_ELEMENTS, all ? GREEN_BUTTON : GREY_BUTTON)) {
            face->SetSprite(std::move(sprite));
        }
    }
}

void CollectionContainerSlot::GetReward() {
    MapServices::PlaySound("button_click");
    for (const engine::Ref<CollectionItemUI>& ref : collectionItems) {
        const CollectionItemUI* item = ref.Get();
        if (item != nullptr && item->gameObject()->activeSelf() && !item->IsCollected()) {
            return;
        }
    }
    CollectionManager* collections = Collections("ObtainReward");
    if (collections == nullptr || collectionId.empty()) {
        return;
    }
    // The claim comes before Reset, which reads the level again for the reward text.
    collections->ObtainReward(collectionId, false);
    Reset();
    FlyRewards();
}

// Unlike GetReward this does not ask for collected items, as the promotion is bought while some
// are missing. The flag passed to ObtainReward tells the two kinds of claim apart.
void CollectionContainerSlot::OnBuyPromotion() {
    if (!IsBound() || !IsPromoted()) {
        return;
    }
    MapServices::PlaySound("button_click");
    if (CollectionManager* collections = Collections("ObtainReward")) {
        collections->ObtainReward(collectionId, true);
    }
    Reset();
    FlyRewards();
}

void CollectionContainerSlot::Reset() {
    RewardMoney();
    for (const engine::Ref<CollectionItemUI>& ref : collectionItems) {
        if (CollectionItemUI* item = ref.Get();
            item != nullptr && item->gameObject()->activeSelf()) {
            item->Clear();
        }
    }
}

// Starts one animation per reward of the collection, from the reward picture's position. Purely
// visual: it grants nothing, and is skipped when the manager, map or picture is absent.
void CollectionContainerSlot::FlyRewards() {
    const CollectionManager* collections = GameManager::CollectionManager.Get();
    MapController* map = MapServices::Map("MakeBoughtResourceAnimation");
    const engine::Image* from = spriteRenderer.Get();
    if (collections == nullptr || map == nullptr || from == nullptr) {
        return;
    }
    for (const CollectionReward& reward :
         collections->GetReward(collectionId).value_or(std::vector<CollectionReward>{})) {
        map->MakeBoughtResourceAnimation(from->transform()->position(), reward.type, REWARD_ICONS,
                                         false);
    }
}

}  // namespace game
