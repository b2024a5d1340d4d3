// The internal shop's template: a wide panel with the list of rows, the
// flying-object counter above it, the info popup and the three tabs below.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/shop/ui/InternalShopCategoryTab.h"
#include "game/shop/ui/InternalShopScrollView.h"
#include "game/shop/ui/InternalShopWindow.h"
#include "game/shop/ui/MultiShopSlot.h"
#include "game/shop/ui/ShopInfoPopup.h"
#include "game/shop/ui/ShopWindowFrame.h"
#include "game/tutorial/TutorialFlyingObjectsTrigger.h"
#include "game/ui/ListView.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// The window's outer size; the counter, the tab bar and its width are derived from it, so a change
// here moves them too.
constexpr Vec2 kPanel{1720.0f, 900.0f};
constexpr Vec2 kTab{420.0f, 120.0f};
// A row takes 300 plus 20 spacing, so this height shows a little under two rows at once.
constexpr float kListHeight = 580.0f;

template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// The fixed data of one tab; the build loop turns each entry into a button in the order listed.
struct TabDef {
    InternalShopCategory category;
    const char* name;
    const char* lockit;
    const char* icon;
};

constexpr ShopWindowFrame::TabLook kTabLook{kTab,          {-140.0f, 0.0f},  80.0f,
                                            {50.0f, 0.0f}, {280.0f, 100.0f}, true};
constexpr engine::Color kInfoColor{0.98f, 0.93f, 0.82f, 1.0f};

}  // namespace

// Builds the object tree and fills the public references that the window's methods read later. A
// reference left unset here makes the matching step there do nothing, without an error.
engine::GameObject* InternalShopWindow::BuildTemplate(engine::Transform* parent) {
    // Lives until the function returns, so it spans the whole build, including the wiring of
    // references.
    engine::AwakeBatch batch;
    auto [parts, window] = ShopWindowFrame::Frame<InternalShopWindow>(
        parent, "InternalShopWindow", "internal_shop_title", kPanel, -50.0f);
    engine::RectTransform* panel = parts.panel;
    // Half the panel height, 450, as positions are measured from the centre: the counter lands at
    // y 340 and the tab bar at -365.
    const float top = kPanel.y * 0.5f;

    // The view is 40 wider than a row, 1600 against 1560. BuildInternalShopRow is passed as the
    // function that makes the rows, so it must match this list's row size.
    window->_internalShopScrollView = RefOf(ShopWindowFrame::RowList<InternalShopScrollView>(
        panel, "ScrollView", 10.0f, {InternalShopScrollView::RowWidth + 40.0f, kListHeight},
        &MultiShopSlot::BuildInternalShopRow));

    engine::Image* counter =
        P::Picture("FlyingObjectsCounter", panel, {-640.0f, top - 110.0f}, {300.0f, 70.0f},
                   Type::UI_ELEMENTS, "slot", {0.85f, 0.78f, 0.66f, 1.0f}, true);
    window->flyingObjectsCounter = engine::Ref<engine::GameObject>(counter->gameObject());
    window->flyingObjectsCounterText =
        RefOf(P::Label("Count", counter->transform(), {0.0f, 0.0f}, {280.0f, 64.0f}, 36));
    // Hidden until the flying-object tab is chosen, when SetFlyingObjectsCounter activates it.
    counter->gameObject()->SetActive(false);

    engine::RectTransform* bar =
        ShopWindowFrame::TabBar(panel, -top + 85.0f, {kPanel.x - 80.0f, kTab.y});
    window->_bottomPanelWithTabs = engine::Ref<engine::GameObject>(bar->gameObject());
    const TabDef tabs[] = {
        {InternalShopCategory::FLYING_OBJECTS, "FlyingObjectsTab", "tab_flying_objects",
         "icon_energy"},
        {InternalShopCategory::STATUES, "StatuesTab", "tab_statues", "icon_prestige"},
        {InternalShopCategory::SECTORS, "SectorsTab", "tab_sectors", "icon_hammer"},
    };
    // Tab centres fall at -460, 0 and 460. The step of 460 is the tab width of 420 plus a gap of
    // 40; a fourth tab would need a new start value and a check against the bar width of 1640.
    float x = -460.0f;
    for (const TabDef& def : tabs) {
        ShopWindowFrame::TabParts face;
        auto* tab = ShopWindowFrame::CategoryTab<InternalShopCategoryTab>(
            bar, def.name, x, def.icon, def.lockit, kTabLook, def.category, &face);
        tab->_circleParticle = engine::Ref<engine::GameObject>(face.sparkle->gameObject());
        // Off until Create asks the map which tabs deserve a sparkle.
        face.sparkle->gameObject()->SetActive(false);
        window->_bottomTabs.push_back(RefOf(tab));
        // Only this tab carries a dot, near its upper right corner; SetInternalShopRedNotification
        // later switches it by the attention rule.
        if (def.category == InternalShopCategory::FLYING_OBJECTS) {
            engine::Image* dot =
                P::Picture("RedNotification", tab->transform(), {190.0f, 45.0f}, {44.0f, 44.0f},
                           Type::UI_ELEMENTS, "icon_crest", {0.85f, 0.2f, 0.15f, 1.0f});
            dot->SetColor({0.85f, 0.2f, 0.15f, 1.0f});
            // Lets a tap on the dot go through to the tab beneath it.
            dot->raycastTarget = false;
            window->flyingObjectShopRedNotification =
                engine::Ref<engine::GameObject>(dot->gameObject());
            dot->gameObject()->SetActive(false);
        }
        x += 460.0f;
    }

    window->_shopInfoPopup =
        RefOf(ShopWindowFrame::InfoPopup(panel, 10.0f, kInfoColor, "internal_shop_info"));
    // Over everything of the window, inactive until the hangar tour starts.
    TutorialFlyingObjectsTrigger::BuildTemplate(parts.root->transform());
    return parts.root;
}

}  // namespace game
