#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ui/MultiShopModel.h"
#include "game/ui/BaseWindow.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ExternalShopCategoryTab;
class ExternalShopScrollView;
class ExternalToolsShopScrollView;
class ShopInfoPopup;

// The main shop: a full-screen window with a tab per catalogue category, each
// a list of rows that sell for money or for the game's currencies. A caller
// short of a currency opens its tab with the shortfall as the least pack.
class ExternalShopWindow final : public BaseWindow {
public:
    using Category = ShopItem::Category;

    engine::Ref<ExternalShopScrollView> _externalShopScrollView;
    engine::Ref<ExternalToolsShopScrollView> _externalToolsShopScrollView;
    engine::Ref<engine::GameObject> _bottomPanelWithTabs;
    std::vector<engine::Ref<ExternalShopCategoryTab>> _bottomTabs;
    engine::Ref<engine::GameObject> _hoTopPanel;
    engine::Ref<engine::GameObject> _resourcePanel;
    engine::Ref<ShopInfoPopup> _shopInfoPopup;
    // The popup of a special book just won (a ClaimRewardVideoBookPopup).
    engine::Ref<engine::GameObject> _claimBookPopup;

    void SetData(Category tab, int32_t minValue) {
        _currentTab = tab;
        _minValue = minValue;
    }
    void ChangeTab(Category category);
    void Show() override;
    void Hide() override;
    void Close() override;
    void Create();
    void ResetTabs();
    void OnCategoryChanged(Category category);
    engine::Routine MakeSlots(std::vector<MultiShopModel> items);
    void OpenInfoPopup();
    void OpenClaimBookPopup();
    // The book popup has closed: the rows come back up to date.
    void OnBookPopupClosed();
    void ScrollToNextSlot();
    // The tools counter of that resource, 60 units to its left; not found while
    // the window is hidden or has no such counter.
    std::pair<bool, engine::Vec3> GetResourcePositionForTools(Config::Resources resource) const;
    void ShowTutorialStep();

    // The rows the current tab would list, in order: its video and wheel rows
    // (by the player's stars and the map's settings), then its catalogue items.
    std::vector<MultiShopModel> BuildRows() const;
    std::vector<MultiShopModel> AdRows() const;

    Category CurrentTab() const { return _currentTab; }
    Category PreviousTab() const { return _previousTab; }
    int32_t MinValue() const { return _minValue; }
    ExternalShopCategoryTab* Tab(Category category) const;
    // The list of the current tab.
    ExternalShopScrollView* CurrentList() const;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Category _currentTab = Category::NONE;
    int32_t _minValue = -1;
    engine::Signal<> _onOpenInfo;
    engine::Signal<> _onClaimBook;
    Category _previousTab = Category::NONE;
    std::vector<engine::Subscription> subscriptions_;
    engine::RoutineHandle makeSlots_;
};

}  // namespace game
