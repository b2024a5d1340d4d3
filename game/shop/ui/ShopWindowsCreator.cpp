/*
 * Makes the shop windows from a list of template functions and keeps a reference to each by kind.
 * The position in the list is the ShopWindowType value, which ties DefaultTemplates, the loop in
 * Create and the switch in Store together, so a new kind has to be added to the enum, its count
 * and the two functions. Create does its work once, on the first call that finds the list filled,
 * be it from Awake or from the builder.
 */
#include "game/shop/ui/ShopWindowsCreator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/flying/SellFlyingObjectWindow.h"
#include "game/monetizr/MonetizrShopWindow.h"
#include "game/promotions/SpecialPromotionWindow.h"
#include "game/shop/ui/EnergyWindow.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/InternalShopWindow.h"
#include "game/shop/ui/PromotionWindow.h"
#include "game/shop/ui/ShopInfoWindow.h"
#include "game/ui/BaseWindow.h"

#include <algorithm>

namespace game {

void ShopWindowsCreator::Awake() {
    Create();
}

::game::ShopInfoWindow* ShopWindowsCreator::ShopInfoWindow() const {
    // Null means either that no window was stored or that the stored one is of another class; one
    // test by the caller covers both.
    return dynamic_cast<::game::ShopInfoWindow*>(shopInfoWindow_.Get());
}

::game::ExternalShopWindow* ShopWindowsCreator::ExternalShopWindow() const {
    return dynamic_cast<::game::ExternalShopWindow*>(externalShopWindow_.Get());
}

::game::InternalShopWindow* ShopWindowsCreator::InternalShopWindow() const {
    return dynamic_cast<::game::InternalShopWindow*>(internalShopWindow_.Get());
}

void ShopWindowsCreator::Store(ShopWindowType type, BaseWindow* window) {
    switch (type) {
        case ShopWindowType::EnergyWindow:
            SetEnergyWindow(window);
            break;
        case ShopWindowType::MonetizrShopWindow:
            SetMonetizrShopWindow(window);
            break;
        case ShopWindowType::PromotionWindow:
            SetPromotionWindow(window);
            break;
        case ShopWindowType::InternalShopWindow:
            SetInternalShopWindow(window);
            break;
        case ShopWindowType::SellFlyingObjectWindow:
            SetSellFlyingObjectWindow(window);
            break;
        case ShopWindowType::ShopInfoWindow:
            SetShopInfoWindow(window);
            break;
        case ShopWindowType::SpecialPromotionWindow:
            SetSpecialPromotionWindow(window);
            break;
        case ShopWindowType::ExternalShopWindow:
            SetExternalShopWindow(window);
            break;
        // These kinds have no member: an object made for them is still parented and hidden, but no
        // accessor returns it.
        case ShopWindowType::FREE_WINDOW_2:
        case ShopWindowType::FREE_WINDOW_3:
        case ShopWindowType::None:
            break;
    }
}

void ShopWindowsCreator::Create() {
    if (created_ || windows.empty()) {
        return;  // the builder fills the list later and calls again
    }
    // Set before the loop, so that a call to Create from inside a template returns at once instead
    // of building the windows twice.
    created_ = true;
    // Entries past the enum are ignored: of 12 templates the first 10 are used, while a list of 3
    // makes kinds 0 to 2 only.
    const size_t count = std::min(windows.size(), static_cast<size_t>(SHOP_WINDOW_TYPE_COUNT));
    for (size_t i = 0; i < count; ++i) {
        if (!windows[i]) {
            continue;
        }
        engine::GameObject* go = windows[i](transform());
        if (go == nullptr) {
            continue;
        }
        if (go->transform()->parent() != transform()) {
            go->transform()->SetParent(transform(), false);
        }
        // Position and scale are relative to the parent, so they are reset only after the parent
        // is settled.
        go->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        go->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
            rt->StretchToParent();
        }
        const auto type = static_cast<ShopWindowType>(i);
        BaseWindow* window = go->GetComponent<BaseWindow>();
        // The two free kinds may lack a window. For the others the error is logged and null is
        // stored, so the accessor returns null.
        if (window == nullptr && type != ShopWindowType::FREE_WINDOW_2 &&
            type != ShopWindowType::FREE_WINDOW_3) {
            engine::Log::Error("shop windows: template {} holds no window", i);
        }
        Store(type, window);
        go->SetActive(false);
    }
}

std::vector<WindowTemplate> ShopWindowsCreator::DefaultTemplates() {
    // One entry for each index from 0 to 9. Those not assigned below, 4 and 7, stay empty and
    // Create skips them.
    std::vector<WindowTemplate> out(static_cast<size_t>(SHOP_WINDOW_TYPE_COUNT));
    out[static_cast<size_t>(ShopWindowType::PromotionWindow)] = &PromotionWindow::BuildTemplate;
    out[static_cast<size_t>(ShopWindowType::EnergyWindow)] = &EnergyWindow::BuildTemplate;
    out[static_cast<size_t>(ShopWindowType::InternalShopWindow)] =
        &InternalShopWindow::BuildTemplate;
    out[static_cast<size_t>(ShopWindowType::ShopInfoWindow)] = &ShopInfoWindow::BuildTemplate;
    out[static_cast<size_t>(ShopWindowType::MonetizrShopWindow)] =
        &MonetizrShopWindow::BuildTemplate;
    out[static_cast<size_t>(ShopWindowType::ExternalShopWindow)] =
        &ExternalShopWindow::BuildTemplate;
    out[static_cast<size_t>(ShopWindowType::SellFlyingObjectWindow)] =
        &SellFlyingObjectWindow::BuildTemplate;
    out[static_cast<size_t>(ShopWindowType::SpecialPromotionWindow)] =
        &SpecialPromotionWindow::BuildTemplate;
    return out;
}

}  // namespace game
