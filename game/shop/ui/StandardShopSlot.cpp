/*
 * Draws one shop row from a ShopItem and carries out its purchase. Create stores the item and
 * fills the row; SetupDiscount then sets price, discount and ownership, and runs again when a
 * promotion of that item starts or ends. BuyProduct hands store products to PurchasingManager,
 * whose events report the outcome, while items priced in game resources are paid, granted and
 * saved on the spot. Until Create has run, filled_ keeps purchases and events away from the empty
 * item. Managers can be absent, so lookups are checked before use.
 */
#include "game/shop/ui/StandardShopSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/drops/SimpleDropController.h"
#include "game/hidden_object/HOEnergyPanel.h"
#include "game/hidden_object/HOUIController.h"
#include "game/localization/LanguageManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/map/MapController.h"
#include "game/save/PlayerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/IAPProduct.h"
#include "game/shop/PurchasingManager.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/ui/MainCurrencyPanel.h"
#include "game/ui/SpecialCurrencyPanel.h"
#include "game/ui/UIController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using Behaviour = ShopItem::ItemBehaviour;
using R = Config::Resources;
using Loader = ResourceLoader::LoaderType;

// The result can be null, so a caller that wants to keep the layout's picture has to test it
// before setting it.
engine::SpritePtr Sprite(Loader type, const std::string& name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSprite");
        return nullptr;
    }
    return assets->GetSprite(type, name);
}

// Goes from the resource kind to its content record, and from there to the sprite named by the
// record's image. A missing manager or record gives null.
engine::SpritePtr ResourceSprite(R resource) {
    const ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetResource");
        return nullptr;
    }
    const Resource* r = content->GetResource(resource);
    return r != nullptr ? Sprite(Loader::RESOURCE, r->image) : nullptr;
}

// This helper and the ones down to SetSprite do nothing for an empty reference, so the row code
// can address a part that its layout lacks without testing for it first.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(active);
    }
}

void SetActive(const engine::Ref<engine::Text>& label, bool active) {
    if (engine::Text* t = label.Get()) {
        t->gameObject()->SetActive(active);
    }
}

void SetButtonActive(const engine::Ref<engine::Button>& b, bool active) {
    if (engine::Button* button = b.Get()) {
        button->gameObject()->SetActive(active);
    }
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->SetText(text);
    }
}

void SetSprite(const engine::Ref<engine::Image>& image, const engine::SpritePtr& sprite) {
    if (engine::Image* i = image.Get()) {
        i->SetSprite(sprite);
    }
}

// The face is the Image on the button's own object. When the sprite is not found, the old picture
// and its tint both stay, so the two still match.
void SetButtonSprite(const engine::Ref<engine::Button>& b, const char* name) {
    engine::Button* button = b.Get();
    engine::Image* face =
        button != nullptr ? button->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (face == nullptr) {
        return;
    }
    if (engine::SpritePtr s = Sprite(Loader::UI_ELEMENTS, name)) {
        face->SetSprite(s);
        // The sprite carries the colour; the layout's tint would darken it.
        face->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    }
}

void PlaySound(const char* name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name, 0.0f);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

// A missing store and an unknown product give the same placeholder, so the label does not keep the
// price of the item shown before.
std::string PriceText(const PurchasingManager* store, const std::string& productId) {
    if (store == nullptr) {
        return StandardShopSlot::PRICE_NOT_FOUND;
    }
    std::optional<IAPProduct> product = store->GetProduct(productId);
    return product ? product->Metadata.localizedPriceString
                   : std::string(StandardShopSlot::PRICE_NOT_FOUND);
}

// With no such panel in the scene the result is the plain origin, without the offset.
template <typename T>
engine::Vec3 PanelPosition(engine::Vec3 offset) {
    if (T* panel = engine::GameObject::FindObjectOfType<T>()) {
        return panel->transform()->position() + offset;
    }
    return {0.0f, 0.0f, 0.0f};
}

}  // namespace

// Rounds before the cast, which would otherwise cut 28.9999 down to 28. A fraction of 0.4008 gives
// 40. In the default rounding mode an exact half goes to the even neighbour, so 0.125 gives 12.
int32_t StandardShopSlot::DiscountPercent(double fraction) {
    return static_cast<int32_t>(std::nearbyint(fraction * 100.0));
}

std::string StandardShopSlot::RewardValueText(const ShopItemReward& reward) {
    // Energy effects carry no amount of their own: the row shows what they add.
    switch (reward.ItemBehaviour) {
        case Behaviour::SingleFullEnergy:
            return fmt::format("+{0}",
                               EnergyManager::EnergyEffectAmount(StoreBehaviour::SINGLE_ENERGY));
        case Behaviour::DoubleFullEnergy:
            return fmt::format("+{0}",
                               EnergyManager::EnergyEffectAmount(StoreBehaviour::DOUBLE_ENERGY));
        default:
            return fmt::format("+{0}", reward.Value);
    }
}

// One lasting-energy reward in the list is enough, and an empty list gives false. The ownership
// flag is not tied to this item's id, so two items carrying such a reward become owned together.
bool StandardShopSlot::IsOwned() const {
    const bool lasting = std::any_of(_data.rewards.begin(), _data.rewards.end(), [](const auto& r) {
        return r.ItemBehaviour == Behaviour::PernamentFullEnergy;
    });
    return lasting && ShopManager::OwnsPernamentEnergy();
}

// The number of icons that fly to the counter: 5 plus one for each 800 units, at most 50. A value
// of 1000 gives 1.25 + 5 = 6.25, so 6 icons; 36000 gives 45 + 5 = 50, and larger values stay
// there.
int32_t StandardShopSlot::IconCount(int32_t value) {
    const double n = std::nearbyint(static_cast<double>(value * 25) / 20000.0 + 5.0);
    return static_cast<int32_t>(std::min(n, 50.0));
}

// Clearing first avoids a second set of handlers, which would run each event twice. The managers
// are looked up separately, so a missing one costs just its own events. The handlers capture a
// bare this, so they must not outlive the enabled row; OnDisable drops them.
void StandardShopSlot::OnEnable() {
    listeners_.clear();
    if (TimeManager* time = GameManager::TimeManager.Get()) {
        listeners_.push_back(time->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t s) { OnTimeTick(id, s); }));
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
    if (ShopManager* shop = GameManager::ShopManager.Get()) {
        listeners_.push_back(
            shop->OnPromotionStart.Subscribe([this](const ShopItem& i) { OnPromotionStart(i); }));
        listeners_.push_back(
            shop->OnPromotionEnd.Subscribe([this](const ShopItem& i) { OnPromotionEnd(i); }));
    } else {
        GameManager::LogEmptySlot("ShopManager", "OnPromotionStart");
    }
    if (PurchasingManager* store = GameManager::PurchasingManager.Get()) {
        listeners_.push_back(store->OnItemPurchaseCompleted.Subscribe(
            [this](const IAPProduct& p) { OnPurchaseCompleted(p); }));
        listeners_.push_back(store->OnItemPurchaseFailed.Subscribe(
            [this](const IAPProduct* p) { OnPurchaseFailed(p); }));
    } else {
        GameManager::LogEmptySlot("PurchasingManager", "OnItemPurchaseCompleted");
    }
}

void StandardShopSlot::OnDisable() {
    listeners_.clear();
}

// May run again on the same row for another item. The row works on its own copy of the item. Null
// actions become an empty Events object, which leaves the popup calls without effect.
void StandardShopSlot::Create(const ShopItem& data,
                              std::shared_ptr<MultiShopModel::Events> actions) {
    _data = data;
    _actions = actions ? std::move(actions) : std::make_shared<MultiShopModel::Events>();
    filled_ = true;

    // A lockitId takes precedence over the item's id as text key. Without a language manager the
    // raw key is shown, so the title still changes with the item.
    const std::string& key = _data.lockitId.empty() ? _data.id : _data.lockitId;
    if (const LanguageManager* language = GameManager::LanguageManager.Get()) {
        SetText(_titleText, language->GetLockit(key));
    } else {
        GameManager::LogEmptySlot("LanguageManager", "GetLockit");
        SetText(_titleText, key);
    }

    // Stands in for the first reward of an item that has none. It is static so that first can be a
    // reference in both cases, and it draws as "+0" with the layout's reward icon.
    static const ShopItemReward kNoReward(R::NONE, Behaviour::None, 0);
    const ShopItemReward& first = _data.rewards.empty() ? kNoReward : _data.rewards.front();

    // A recycled row starts from the layout's pictures, so no row keeps the
    // picture or icon of the item it showed before.
    SetSprite(_resourceImage, layoutPicture);
    SetSprite(_rewardImage, layoutRewardIcon);
    SetSprite(_currencyImage, layoutCurrencyIcon);

    // Tools are pictured by the resource they give; other categories use imageId, or the item's id
    // when that is empty. A sprite that is not found leaves the layout's picture set just above.
    if (_data.category != ShopItem::Category::TOOLS) {
        const std::string& picture = _data.imageId.empty() ? _data.id : _data.imageId;
        if (engine::SpritePtr s = Sprite(Loader::SHOP, picture)) {
            SetSprite(_resourceImage, s);
        }
    } else if (first.Type != R::NONE) {
        if (engine::SpritePtr s = ResourceSprite(first.Type)) {
            SetSprite(_resourceImage, s);
        }
    }

    // The badge describes the first reward alone. Further rewards of the item are still granted
    // and animated by the loops in BuyProduct and OnPurchaseCompleted.
    switch (first.ItemBehaviour) {
        case Behaviour::SingleFullEnergy:
        case Behaviour::DoubleFullEnergy:
            SetSprite(_rewardImage, ResourceSprite(R::ENERGY));
            break;
        case Behaviour::Book:
            SetSprite(_rewardImage, Sprite(Loader::OTHER, "special_book"));
            break;
        case Behaviour::None:
            if (first.Type != R::NONE) {
                SetSprite(_rewardImage, ResourceSprite(first.Type));
            }
            break;
        case Behaviour::PernamentFullEnergy:
            break;
    }
    SetText(_rewardValueText, RewardValueText(first));
    const bool permanent = first.ItemBehaviour == Behaviour::PernamentFullEnergy;
    // The amount badge and the lasting-energy panel replace each other. Both are set on each call,
    // because a recycled row may have been showing the other one.
    SetActive(_rewardContainer, !permanent);
    SetActive(_pernamentEnergyPanel, permanent);
    SetActive(_infoPanel, false);
    SetupDiscount();
}

// Both ids must match, so the same item listed under another discount does not count. The list is
// read anew on each call, which lets drawing and buying follow the promotion's current state
// instead of a stored flag.
bool StandardShopSlot::InPromotion() const {
    const ShopManager* shop = GameManager::ShopManager.Get();
    if (shop == nullptr) {
        return false;
    }
    for (const ShopItem* item : shop->ActivePromotionItems()) {
        if (item != nullptr && item->id == _data.id && item->discountId == _data.discountId) {
            return true;
        }
    }
    return false;
}

// SetupPrice has to come first: it switches a buy button on, and the owned case then hides both
// buttons and the promotion parts. In the opposite order an owned item would show a buy button
// again. The owned label is set either way, so it disappears when the row is reused.
void StandardShopSlot::SetupDiscount() {
    SetupPrice();
    const bool owned = filled_ && IsOwned();
    SetActive(_ownedText, owned);
    if (owned) {
        SetButtonActive(_realButton, false);
        SetButtonActive(_currencyButton, false);
        SetActive(_promotionOverlay, false);
        SetActive(_oldPriceContainer, false);
    }
}

void StandardShopSlot::SetupPrice() {
    // A valid packet means the item is sold through the platform store; otherwise its price is an
    // amount of a game resource. Exactly one of the two buttons is switched on accordingly.
    const IAPPacket& packet = _data.GetPacket();
    const bool valid = packet.IsValid();
    SetButtonActive(_realButton, valid);
    SetButtonActive(_currencyButton, !valid);
    const PurchasingManager* store = GameManager::PurchasingManager.Get();
    if (valid && store == nullptr) {
        GameManager::LogEmptySlot("PurchasingManager", "GetProduct");
    }
    // Regular terms use the default store product, or currency and price. The button faces and
    // promotion parts are reset here too, since this branch also runs after a promotion ends.
    if (!InPromotion()) {
        if (valid) {
            SetText(_realPriceText, PriceText(store, packet.DefaultGooglePlayStoreId));
        } else {
            if (_data.currency == R::SPECIAL_CURRENCY) {
                SetSprite(_currencyImage, Sprite(Loader::RESOURCE, "crystal"));
            }
            SetText(_currencyPriceText, fmt::format("{0}", _data.price));
        }
        SetButtonSprite(_realButton, "gold_button");
        SetButtonSprite(_currencyButton, "gold_button");
        SetActive(_promotionOverlay, false);
        SetActive(_oldPriceContainer, false);
        // The mark belongs to promotions only; a recycled row drops the last item's.
        SetActive(_bestOfferFlag, false);
        return;
    }

    // The fraction taken off the regular price. It stays 0 when there is nothing to compare, and
    // the label then reads "-0%".
    double d = 0.0;
    if (valid) {
        std::optional<IAPProduct> current =
            store != nullptr ? store->GetProduct(packet.GooglePlayStoreId) : std::nullopt;
        std::optional<IAPProduct> regular =
            store != nullptr ? store->GetProduct(packet.DefaultGooglePlayStoreId) : std::nullopt;
        SetText(_realPriceText,
                current ? current->Metadata.localizedPriceString : std::string(PRICE_NOT_FOUND));
        SetText(_oldPriceText,
                regular ? regular->Metadata.localizedPriceString : std::string(PRICE_NOT_FOUND));
        // Both prices must be known and the regular one non-zero, or the division has no meaning.
        // A price of 2.99 against 4.99 gives 1 - 0.599 = 0.401, shown as "-40%".
        if (current && regular && regular->Metadata.localizedPrice != 0.0) {
            d = static_cast<float>(1.0 - current->Metadata.localizedPrice /
                                             regular->Metadata.localizedPrice);
        }
    } else {
        if (_data.bonusCurrency == R::SPECIAL_CURRENCY) {
            SetSprite(_currencyImage, Sprite(Loader::RESOURCE, "crystal"));
        }
        SetText(_currencyPriceText, fmt::format("{0}", _data.bonusPrice));
        SetText(_oldPriceText, fmt::format("{0}", _data.price));
        // Guards the division against a zero price. The casts matter: with whole numbers 75 / 100
        // would be 0, while here it is 0.75, so d is 0.25 and the label reads "-25%".
        if (_data.price != 0) {
            d = 1.0 - static_cast<double>(_data.bonusPrice) / static_cast<double>(_data.price);
        }
    }
    SetText(_discountValueText, fmt::format("-{0}%", DiscountPercent(d)));
    UpdateBestOffer();
    SetButtonSprite(_realButton, "blue_button");
    SetButtonSprite(_currencyButton, "blue_button");
    // The timer is keyed by discountId, the id OnTimeTick compares with. Reading it here fills the
    // countdown at once instead of leaving old text until the next tick; without a time manager it
    // shows zero.
    int32_t seconds = 0;
    if (const TimeManager* time = GameManager::TimeManager.Get()) {
        seconds = time->GetSeconds(_data.discountId);
    } else {
        GameManager::LogEmptySlot("TimeManager", "GetSeconds");
    }
    FormatDiscount(seconds);
    SetActive(_promotionOverlay, true);
    SetActive(_oldPriceContainer, true);
}

// Compares by item id with the shop's choice for the current map and this item's category. No
// choice, or no shop manager, turns the mark off.
void StandardShopSlot::UpdateBestOffer() {
    const ShopManager* shop = GameManager::ShopManager.Get();
    if (shop == nullptr) {
        GameManager::LogEmptySlot("ShopManager", "GetBestOfferShopItemInCategory");
        SetActive(_bestOfferFlag, false);
        return;
    }
    const ShopItem* best = shop->GetBestOfferShopItemInCategory(GameManager::MapId, _data.category);
    SetActive(_bestOfferFlag, best != nullptr && best->id == _data.id);
}

// The bar shows the share of the promotion still left: 1800 seconds of a 7200 second span fill
// 0.25 of it. The timestamps must therefore be in seconds as well. A zero or negative span gives
// an empty bar and avoids the division.
void StandardShopSlot::FormatDiscount(int32_t timeInSeconds) {
    SetText(_discountTimeText, Helper::FormatTime(timeInSeconds));
    if (engine::Image* bar = _discountProgressBarImage.Get()) {
        const double span = static_cast<double>(_data.endTimestamp - _data.startTimestamp);
        bar->SetFillAmount(span > 0.0 ? static_cast<float>(timeInSeconds / span) : 0.0f);
    }
}

// The click sounds even when the purchase goes no further. Ownership is tested again here, not
// just by hiding the buttons, because it can change after the row was last drawn.
void StandardShopSlot::BuyProduct() {
    PlaySound("button_click");
    if (!filled_) {
        return;
    }
    if (IsOwned()) {
        engine::Log::Debug("shop: \"{}\" is owned already, not bought again", _data.id);
        return;
    }
    const IAPPacket& packet = _data.GetPacket();
    // Read once, so the product id, or the currency and its price, all come from the same terms.
    const bool promotion = InPromotion();
    if (packet.IsValid()) {
        PurchasingManager* store = GameManager::PurchasingManager.Get();
        if (store == nullptr) {
            GameManager::LogEmptySlot("PurchasingManager", "BuyProduct");
            return;
        }
        // Nothing is granted or saved on this path. The outcome comes back through the store's
        // completed and failed events.
        store->BuyProduct(promotion ? packet.GooglePlayStoreId : packet.DefaultGooglePlayStoreId);
        return;
    }
    const R currency = promotion ? _data.bonusCurrency : _data.currency;
    const int32_t price = promotion ? _data.bonusPrice : _data.price;
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "GetResource");
        return;
    }
    const int32_t have = player->GetResource(currency);
    if (have < price) {
        // A lack of crystals opens the shop at their category with the missing amount: a price of
        // 120 with 50 in hand passes 70. A lack of another currency just ends the purchase.
        if (currency == R::SPECIAL_CURRENCY) {
            OpenExternalShopWindow(ShopItem::Category::SPECIAL_CURRENCY, price - have);
        }
        return;
    }
    // The price comes off before the rewards are added, and the save after the loop covers both,
    // so the payment and what it bought are stored together.
    player->AddResource(currency, -price, {}, true, false, false);
    for (const ShopItemReward& row : _data.rewards) {
        AddReward(row);
        ShowReward(row);
    }
    player->SaveData();
    // A lasting-energy reward can make the item owned, so the buttons and the owned label are
    // worked out again.
    SetupDiscount();
}

// Grants one reward of an item paid in game resources; OnPurchaseCompleted does not call it.
// Energy behaviours go through EnergyManager and ignore the reward's value. A missing manager is
// logged and the loop in BuyProduct still goes on to the next reward.
void StandardShopSlot::AddReward(const ShopItemReward& reward) {
    switch (reward.ItemBehaviour) {
        case Behaviour::SingleFullEnergy:
        case Behaviour::DoubleFullEnergy:
        case Behaviour::PernamentFullEnergy: {
            const StoreBehaviour effect = reward.ItemBehaviour == Behaviour::SingleFullEnergy
                                              ? StoreBehaviour::SINGLE_ENERGY
                                          : reward.ItemBehaviour == Behaviour::DoubleFullEnergy
                                              ? StoreBehaviour::DOUBLE_ENERGY
                                              : StoreBehaviour::PERNAMENT_ENERGY;
            if (EnergyManager* energy = GameManager::EnergyManager.Get()) {
                energy->ApplyEnergyEffect(effect, true);
            } else {
                GameManager::LogEmptySlot("EnergyManager", "ApplyEnergyEffect");
            }
            break;
        }
        case Behaviour::Book:
            // A count of zero or less grants nothing; plain resources below follow the same rule.
            if (reward.Value > 0) {
                if (LootBoxManager* books = GameManager::LootBoxManager.Get()) {
                    books->BuyLootBox(LootBoxType::SPECIAL_BOX, reward.Value);
                } else {
                    GameManager::LogEmptySlot("LootBoxManager", "BuyLootBox");
                }
            }
            break;
        case Behaviour::None:
            if (reward.Type != R::NONE && reward.Value > 0) {
                if (PlayerManager* player = GameManager::PlayerManager.Get()) {
                    player->AddResource(reward.Type, reward.Value, {}, true, false, false);
                } else {
                    GameManager::LogEmptySlot("PlayerManager", "AddResource");
                }
            }
            break;
    }
}

// Presentation only: balances do not change here. A book opens the claim popup, and other rewards
// fly as icons from this row to a counter. A reward without a resource type has nothing to fly and
// is skipped.
void StandardShopSlot::ShowReward(const ShopItemReward& reward) {
    if (reward.ItemBehaviour == Behaviour::Book) {
        OpenClaimBookPopup();
        return;
    }
    if (reward.Type == R::NONE) {
        return;
    }
    const int32_t n = IconCount(reward.Value);
    engine::Vec3 from = transform()->position();
    if (_data.category == ShopItem::Category::TOOLS) {
        from.y += 360.0f;
    }
    // With a map loaded, its controller gets just the start point and no target. The code below
    // serves scenes without one and has to find the target itself.
    if (MapController* map = GameManager::MapController.Get()) {
        map->MakeBoughtResourceAnimation(from, reward.Type, n, true);
        return;
    }
    engine::Vec3 to;
    switch (reward.Type) {
        case R::ENERGY:
            to = PanelPosition<HOEnergyPanel>({25.0f, 20.0f, 0.0f});
            break;
        case R::SPECIAL_CURRENCY:
            to = PanelPosition<SpecialCurrencyPanel>({40.0f, 20.0f, 0.0f});
            break;
        case R::MAIN_CURRENCY:
            to = PanelPosition<MainCurrencyPanel>({50.0f, 20.0f, 0.0f});
            break;
        default: {
            HOUIController* ho = GameManager::HOUIController.Get();
            ExternalShopWindow* shop = ho != nullptr ? ho->ExternalShopWindow() : nullptr;
            std::pair<bool, engine::Vec3> found =
                shop != nullptr ? shop->GetResourcePositionForTools(reward.Type)
                                : std::pair<bool, engine::Vec3>{false, {}};
            if (found.first) {
                to = found.second;
            } else {
                // The shop window has no place for this resource, so the icons leave past the top
                // left corner, 100 units beyond each edge. On a 1920 by 1080 screen the target is
                // (-1060, 640), with the depth of the starting point.
                const auto w = static_cast<float>(engine::Screen::width());
                const auto h = static_cast<float>(engine::Screen::height());
                to = {-w / 2.0f - 100.0f, h / 2.0f + 100.0f, from.z};
            }
            break;
        }
    }
    // Without a drop controller the animation is left out; the reward itself does not depend on
    // it.
    if (auto* drops = engine::GameObject::FindObjectOfType<SimpleDropController>()) {
        drops->MakeBoughtResourceAnimation(from, to, reward.Type, n, true);
    }
}

// Tries the UIController first and the hidden-object one when that is absent, so at most one
// window opens. BuyProduct passes its shortfall as minValue.
void StandardShopSlot::OpenExternalShopWindow(ShopItem::Category category, int32_t minValue) {
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowMainShopWindow(static_cast<int32_t>(category), minValue);
    } else if (HOUIController* ho = GameManager::HOUIController.Get()) {
        ho->ShowMainShopWindow(static_cast<int32_t>(category), minValue);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowMainShopWindow");
    }
}

// Tests the shared Events object and then its callback, since either may be unset; the book is
// then granted without a popup.
void StandardShopSlot::OpenClaimBookPopup() {
    if (_actions && _actions->OnClaimBook) {
        _actions->OnClaimBook();
    }
}

void StandardShopSlot::OpenInfoPopup() {
    if (_actions && _actions->OnOpenInfo) {
        _actions->OnOpenInfo();
    }
}

// Ticks of other timers arrive here as well, so the id is compared. The test for an empty
// discountId stops an item without a discount from answering a tick whose id is empty.
void StandardShopSlot::OnTimeTick(const std::string& id, int32_t seconds) {
    if (filled_ && !_data.discountId.empty() && id == _data.discountId) {
        FormatDiscount(seconds);
    }
}

// A change to this item affects its price, buttons and overlay, so all of that is redrawn. A
// change to another item can still alter which one the shop names as best offer, so there the mark
// alone is checked.
void StandardShopSlot::OnPromotionStart(const ShopItem& item) {
    if (!filled_) {
        return;
    }
    if (item.id == _data.id) {
        SetupDiscount();
    } else {
        UpdateBestOffer();
    }
}

// The same handler fits both events because it asks InPromotion for the current state and does not
// assume that a promotion has begun.
void StandardShopSlot::OnPromotionEnd(const ShopItem& item) {
    OnPromotionStart(item);
}

// The store reports purchases to each listening row, so a row has to recognise its own product.
// Both ids are accepted: a purchase begun at the promotion price may complete after the promotion
// has ended. An empty id is refused first, as it would match a packet whose ids are empty.
void StandardShopSlot::OnPurchaseCompleted(const IAPProduct& product) {
    if (!filled_) {
        return;
    }
    const IAPPacket& packet = _data.GetPacket();
    const std::string& id = product.Definition.id;
    if (id.empty() || (id != packet.GooglePlayStoreId && id != packet.DefaultGooglePlayStoreId)) {
        return;
    }
    // Plays the animations or opens the book popup, without adding anything to the player's
    // resources.
    for (const ShopItemReward& row : _data.rewards) {
        ShowReward(row);
    }
}

// Nothing needs undoing here: BuyProduct leaves the row and the player's resources untouched
// before it hands a purchase to the store.
void StandardShopSlot::OnPurchaseFailed(const IAPProduct*) {}

}  // namespace game
