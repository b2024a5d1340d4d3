#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ui/MultiShopModel.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

struct IAPProduct;

// A shop row that sells one catalogue item, for real money through the store
// or for one of the game's currencies, with its promotion and best-offer marks.
class StandardShopSlot final : public engine::Component {
public:
    static constexpr const char* PRICE_NOT_FOUND = "[price not found]";

    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Image> _resourceImage;
    engine::Ref<engine::Button> _realButton;
    engine::Ref<engine::Text> _realPriceText;
    engine::Ref<engine::Button> _currencyButton;
    engine::Ref<engine::Text> _currencyPriceText;
    engine::Ref<engine::Image> _currencyImage;
    engine::Ref<engine::GameObject> _rewardContainer;
    engine::Ref<engine::Image> _rewardImage;
    engine::Ref<engine::Text> _rewardValueText;
    engine::Ref<engine::GameObject> _promotionOverlay;
    engine::Ref<engine::Text> _discountValueText;
    engine::Ref<engine::Text> _discountTimeText;
    engine::Ref<engine::Image> _discountProgressBarImage;
    engine::Ref<engine::GameObject> _bestOfferFlag;
    engine::Ref<engine::GameObject> _oldPriceContainer;
    engine::Ref<engine::Text> _oldPriceText;
    engine::Ref<engine::GameObject> _infoPanel;
    engine::Ref<engine::GameObject> _pernamentEnergyPanel;
    // Takes the buttons' place on a lasting item the player owns already.
    engine::Ref<engine::Text> _ownedText;

    void Create(const ShopItem& data, std::shared_ptr<MultiShopModel::Events> actions);
    void SetupDiscount();
    void UpdateBestOffer();
    void FormatDiscount(int32_t timeInSeconds);
    void BuyProduct();
    void AddReward(const ShopItemReward& reward);
    void ShowReward(const ShopItemReward& reward);
    void OpenExternalShopWindow(ShopItem::Category category, int32_t minValue);
    void OpenClaimBookPopup();
    void OpenInfoPopup();
    void OnTimeTick(const std::string& id, int32_t seconds);
    void OnPromotionStart(const ShopItem& item);
    void OnPromotionEnd(const ShopItem& item);
    void OnPurchaseCompleted(const IAPProduct& product);
    void OnPurchaseFailed(const IAPProduct* product);

    // The row's layout under a list row; `tools` draws the tools tab's variant.
    static StandardShopSlot* BuildTemplate(engine::RectTransform* row, bool tools);
    // The real-money and the currency button, drawn at one place (the slot shows
    // the one its price needs); both buy the slot's product.
    struct PriceButtonsLook {
        engine::Vec2 at;
        engine::Vec2 size;
        float labelHeight;
        int fontSize;
        float iconSize;
        float priceX;
    };
    static void BuildPriceButtons(StandardShopSlot* slot, engine::Transform* parent,
                                  const PriceButtonsLook& look);

    const ShopItem& Data() const { return _data; }
    bool InPromotion() const;
    // The discount label's number: d x 100 to the nearest integer, halves to even.
    static int32_t DiscountPercent(double fraction);
    // Icons that fly for a reward amount: min(round(v x 25 / 20000 + 5), 50).
    static int32_t IconCount(int32_t value);
    // The badge's text: what the row gives, the energy an energy effect adds.
    static std::string RewardValueText(const ShopItemReward& reward);
    // A lasting item already owned: shown as owned, not for sale.
    bool IsOwned() const;

    // The row's picture and currency icon as the layout drew them, which a
    // fill that sets none of its own puts back.
    engine::SpritePtr layoutPicture;
    engine::SpritePtr layoutCurrencyIcon;
    engine::SpritePtr layoutRewardIcon;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetupPrice();
    ShopItem _data;
    std::shared_ptr<MultiShopModel::Events> _actions = std::make_shared<MultiShopModel::Events>();
    bool filled_ = false;
    std::vector<engine::Subscription> listeners_;
};

}  // namespace game
