#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/promotions/SpecialPromotionData.h"
#include "game/promotions/SpecialPromotionsManager.h"
#include "game/ui/BaseWindow.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct IAPProduct;
class SpecialPromotionResource;
class SpecialPromotionSlot;

// The promotion window: two panels, one at a time, the fixed bundle of the
// current promotion and the personalised bundle, each with its countdown,
// discount badge, price and buy button. The goods come with the purchase
// road; the window plays their flights, closes after the fixed bundle and
// reports both purchases.
class SpecialPromotionWindow final : public BaseWindow {
public:
    // Seconds between the fixed bundle's purchase and the window's closing.
    static constexpr double CLOSE_DELAY_SECONDS = 1.0;
    static constexpr int32_t SPECIAL_PROMOTION_ICONS = 25;
    static constexpr int32_t PLAYER_PROMOTION_ICONS = 10;

    // Which panel opens first; flips on every close, for the whole run.
    static inline bool _showSpecialPromotion = true;

    engine::Ref<engine::GameObject> _specialPromotionPanel;
    engine::Ref<engine::GameObject> _playerPromotionPanel;
    engine::Ref<engine::Text> _promotionTimeText;
    engine::Ref<engine::GameObject> _discountPanel;
    engine::Ref<engine::Text> _discountValueText;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::Text> _priceText;
    engine::Ref<SpecialPromotionSlot> _leftSpecialPromotionSlot;
    engine::Ref<SpecialPromotionSlot> _centerSpecialPromotionSlot;
    engine::Ref<SpecialPromotionSlot> _rightSpecialPromotionSlot;
    engine::Ref<engine::Text> _playerPromotionTimeText;
    engine::Ref<engine::GameObject> _playerDiscountPanel;
    engine::Ref<engine::Text> _playerDiscountValueText;
    engine::Ref<engine::Button> _playerBuyButton;
    engine::Ref<engine::Text> _playerPriceText;
    engine::Ref<engine::Image> _ficheLeftImage;
    engine::Ref<engine::Text> _ficheLeftAmountText;
    engine::Ref<engine::Image> _ficheCenterImage;
    engine::Ref<engine::Text> _ficheCenterAmountText;
    engine::Ref<engine::Image> _ficheRightImage;
    engine::Ref<engine::Text> _ficheRightAmountText;
    std::vector<engine::Ref<SpecialPromotionResource>> _leftResourcesContainer;
    std::vector<engine::Ref<SpecialPromotionResource>> _centerResourcesContainer;
    std::vector<engine::Ref<SpecialPromotionResource>> _rightResourcesContainer;

    void Show() override;
    void Hide() override;
    void Close() override;
    void Previous();
    void Next();
    void Buy();
    void BuyPlayerPromotion();

    const std::optional<SpecialPromotionData>& SpecialPromotion() const {
        return _specialPromotion;
    }
    const std::vector<SpecialPromotionsManager::ResourceAmount>& PlayerResources() const {
        return _playerResources;
    }
    const std::optional<IAPPacket>& PlayerPacket() const { return _playerPacket; }

    // "{0}%" of the fraction, halves to even; empty when no badge shows.
    static std::string DiscountText(float discountValue);

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ShowPanel();
    engine::Routine CloseAfterPurchase();
    void Fill();
    void FillCards();
    void FillPrices();
    void SetCountdowns(int32_t seconds, bool visible);
    void SwitchPanel();
    void OnPurchaseCompleted(const IAPProduct& product);
    void OnTimeTick(const std::string& id, int32_t seconds);
    void OnTimeEnd(const std::string& id);
    void Report(const std::string& id) const;

    std::optional<SpecialPromotionData> _specialPromotion;
    std::vector<SpecialPromotionsManager::ResourceAmount> _playerResources;
    std::optional<IAPPacket> _playerPacket;
    engine::Subscription purchaseCompleted_;
    engine::Subscription purchaseFailed_;
    engine::Subscription tick_;
    engine::Subscription end_;
};

}  // namespace game
