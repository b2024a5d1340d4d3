#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shop/ui/ShopWindowType.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowsCreator.h"

#include <vector>

namespace game {

class BaseWindow;
class ExternalShopWindow;
class InternalShopWindow;
class ShopInfoWindow;

// The map scene's shop windows: each made once from its template when the
// scene's interface is created, hidden, and kept until the scene goes.
class ShopWindowsCreator final : public engine::Component {
public:
    // Indexed by ShopWindowType; an empty entry makes no window.
    std::vector<WindowTemplate> windows;

    // Runs when the object wakes; a later call does nothing.
    void Create();

    BaseWindow* EnergyWindow() const { return energyWindow_.Get(); }
    BaseWindow* MonetizrShopWindow() const { return monetizrShopWindow_.Get(); }
    BaseWindow* PromotionWindow() const { return promotionWindow_.Get(); }
    BaseWindow* SellFlyingObjectWindow() const { return sellFlyingObjectWindow_.Get(); }
    ::game::ShopInfoWindow* ShopInfoWindow() const;
    BaseWindow* SpecialPromotionWindow() const { return specialPromotionWindow_.Get(); }
    ::game::ExternalShopWindow* ExternalShopWindow() const;
    ::game::InternalShopWindow* InternalShopWindow() const;

    void SetEnergyWindow(BaseWindow* w) { energyWindow_ = engine::Ref<BaseWindow>(w); }
    void SetMonetizrShopWindow(BaseWindow* w) { monetizrShopWindow_ = engine::Ref<BaseWindow>(w); }
    void SetPromotionWindow(BaseWindow* w) { promotionWindow_ = engine::Ref<BaseWindow>(w); }
    void SetSellFlyingObjectWindow(BaseWindow* w) {
        sellFlyingObjectWindow_ = engine::Ref<BaseWindow>(w);
    }
    void SetShopInfoWindow(BaseWindow* w) { shopInfoWindow_ = engine::Ref<BaseWindow>(w); }
    void SetSpecialPromotionWindow(BaseWindow* w) {
        specialPromotionWindow_ = engine::Ref<BaseWindow>(w);
    }
    void SetExternalShopWindow(BaseWindow* w) { externalShopWindow_ = engine::Ref<BaseWindow>(w); }
    void SetInternalShopWindow(BaseWindow* w) { internalShopWindow_ = engine::Ref<BaseWindow>(w); }

    // The templates of the shop windows that exist, at their entries.
    static std::vector<WindowTemplate> DefaultTemplates();

protected:
    void Awake() override;

private:
    void Store(ShopWindowType type, BaseWindow* window);

    bool created_ = false;
    engine::Ref<BaseWindow> energyWindow_;
    engine::Ref<BaseWindow> monetizrShopWindow_;
    engine::Ref<BaseWindow> promotionWindow_;
    engine::Ref<BaseWindow> sellFlyingObjectWindow_;
    engine::Ref<BaseWindow> shopInfoWindow_;
    engine::Ref<BaseWindow> specialPromotionWindow_;
    engine::Ref<BaseWindow> externalShopWindow_;
    engine::Ref<BaseWindow> internalShopWindow_;
};

}  // namespace game
