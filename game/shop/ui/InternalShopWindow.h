#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/shop/ui/InternalShopCategory.h"
#include "game/shop/ui/MultiShopModel.h"
#include "game/ui/BaseWindow.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class InternalShopCategoryTab;
class InternalShopScrollView;
class ShopInfoPopup;

// The map's shop of things placed on the town, paid with the game's own
// currencies: flying objects, statues and instant sector upgrades, one tab each.
class InternalShopWindow final : public BaseWindow {
public:
    using Category = InternalShopCategory;

    engine::Ref<InternalShopScrollView> _internalShopScrollView;
    engine::Ref<engine::GameObject> _bottomPanelWithTabs;
    std::vector<engine::Ref<InternalShopCategoryTab>> _bottomTabs;
    engine::Ref<engine::GameObject> flyingObjectsCounter;
    engine::Ref<engine::Text> flyingObjectsCounterText;
    engine::Ref<engine::GameObject> flyingObjectShopRedNotification;
    engine::Ref<ShopInfoPopup> _shopInfoPopup;

    void SetData(Category tab) { _currentTab = tab; }
    void ChangeTab(Category category);
    // Brings a row into view: an animated scroll after half a second.
    void GoToIndex(int32_t index);
    void Show() override;
    void Hide() override;
    void Close() override;
    void Create();
    void ResetTabs();
    void OnCategoryChanged(Category category);
    engine::Routine MakeSlots(std::vector<MultiShopModel> items);
    std::vector<MultiShopModel> CreateFlyingObjectItems();
    std::vector<MultiShopModel> CreateStatuesItems();
    std::vector<MultiShopModel> CreateSectorsItems();
    void SetFlyingObjectsCounter();
    void SetInternalShopRedNotification();
    void OnStoreFlyingObject();
    void OpenInfoPopup();
    void ShowFlyingObjectTutorialStep();

    // The flying-object attention rule, shared with the map's shop button.
    static bool FlyingObjectAttention();

    Category CurrentTab() const { return _currentTab; }
    Category PreviousTab() const { return _previousTab; }
    InternalShopCategoryTab* Tab(Category category) const;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<MultiShopModel::Events> NewEvents();

    Category _currentTab = Category::NONE;
    Category _previousTab = Category::NONE;
    engine::Signal<> _onOpenInfo;
    std::vector<engine::Subscription> tabSubscriptions_;
    engine::Subscription openInfo_;
    engine::Subscription storeFlyingObject_;
    engine::RoutineHandle makeSlots_;
};

}  // namespace game
