// The internal shop's template: a wide panel with the list of rows, the
// flying-object counter above it, the info popup and the three tabs below.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/shop/ui/InternalShopCategoryTab.h"
#include "game/shop/ui/InternalShopScrollView.h"
#include "game/shop/ui/InternalShopWindow.h"
#include "game/shop/ui/MultiShopSlot.h"
#include "game/shop/ui/ShopInfoPopup.h"
#include "game/ui/ListView.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

constexpr Vec2 kPanel{1720.0f, 900.0f};
constexpr Vec2 kTab{420.0f, 120.0f};
constexpr float kListHeight = 580.0f;

template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

struct TabDef {
    InternalShopCategory category;
    const char* name;
    const char* lockit;
    const char* icon;
};

InternalShopCategoryTab* BuildTab(engine::Transform* bar, const TabDef& def, float x) {
    engine::Image* face = P::Picture(def.name, bar, {x, 0.0f}, kTab, Type::UI_ELEMENTS,
                                     "button_blue", {0.29f, 0.54f, 0.82f, 1.0f}, true);
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    // The sparkle sits behind the icon, so it never hides the caption.
    engine::Image* sparkle =
        P::Picture("CircleParticle", face->transform(), {-140.0f, 0.0f}, {120.0f, 120.0f},
                   Type::UI_ELEMENTS, "icon_star", {1.0f, 0.85f, 0.3f, 0.8f});
    sparkle->raycastTarget = false;
    P::Picture("Icon", face->transform(), {-140.0f, 0.0f}, {80.0f, 80.0f}, Type::RESOURCE,
               def.icon)
        ->raycastTarget = false;
    engine::Text* caption = P::Label("Label", face->transform(), {50.0f, 0.0f}, {280.0f, 100.0f},
                                     38, P::WHITE, def.lockit);
    caption->SetBold(true);
    auto* tab = face->gameObject()->AddComponent<InternalShopCategoryTab>();
    tab->_category = def.category;
    tab->_circleParticle = engine::Ref<engine::GameObject>(sparkle->gameObject());
    sparkle->gameObject()->SetActive(false);
    engine::Ref<InternalShopCategoryTab> self(tab);
    button->SetListener([self] {
        if (self) {
            self->SelectCategory();
        }
    });
    return tab;
}

InternalShopScrollView* BuildList(engine::Transform* panel) {
    engine::Image* view = P::Picture("ScrollView", panel, {0.0f, 10.0f},
                                     {InternalShopScrollView::RowWidth + 40.0f, kListHeight},
                                     Type::UI_ELEMENTS, "", {0.0f, 0.0f, 0.0f, 0.0f});
    view->raycastTarget = true;
    return AddListView<InternalShopScrollView>(view->rectTransform(),
                                               &MultiShopSlot::BuildInternalShopRow);
}

ShopInfoPopup* BuildInfoPopup(engine::Transform* panel) {
    engine::Image* back = P::Picture("ShopInfoPopup", panel, {0.0f, 10.0f}, {900.0f, 420.0f},
                                     Type::UI_ELEMENTS, "window_frame",
                                     {0.98f, 0.93f, 0.82f, 1.0f}, true);
    back->raycastTarget = true;
    P::Label("Message", back->transform(), {0.0f, 60.0f}, {800.0f, 200.0f}, 36, P::TEXT_COLOR,
             "internal_shop_info");
    auto* popup = back->gameObject()->AddComponent<ShopInfoPopup>();
    engine::Button* ok = P::CaptionButton("CloseInfoButton", back->transform(), {0.0f, -130.0f},
                                          {300.0f, 100.0f}, "button_green", "ok");
    engine::Ref<ShopInfoPopup> self(popup);
    ok->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    back->gameObject()->SetActive(false);
    return popup;
}

}  // namespace

engine::GameObject* InternalShopWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "InternalShopWindow", "internal_shop_title", true, kPanel);
    auto* window = parts.root->AddComponent<InternalShopWindow>();
    engine::RectTransform* panel = parts.panel;
    panel->SetAnchoredPosition({0.0f, -50.0f});
    const float top = kPanel.y * 0.5f;

    window->_internalShopScrollView = RefOf(BuildList(panel));

    engine::Image* counter = P::Picture("FlyingObjectsCounter", panel, {-640.0f, top - 110.0f},
                                        {300.0f, 70.0f}, Type::UI_ELEMENTS, "slot",
                                        {0.85f, 0.78f, 0.66f, 1.0f}, true);
    window->flyingObjectsCounter = engine::Ref<engine::GameObject>(counter->gameObject());
    window->flyingObjectsCounterText =
        RefOf(P::Label("Count", counter->transform(), {0.0f, 0.0f}, {280.0f, 64.0f}, 36));
    counter->gameObject()->SetActive(false);

    engine::RectTransform* bar = P::Rect("BottomPanelWithTabs", panel, {0.0f, -top + 85.0f},
                                         {kPanel.x - 80.0f, kTab.y});
    window->_bottomPanelWithTabs = engine::Ref<engine::GameObject>(bar->gameObject());
    const TabDef tabs[] = {
        {InternalShopCategory::FLYING_OBJECTS, "FlyingObjectsTab", "tab_flying_objects",
         "icon_energy"},
        {InternalShopCategory::STATUES, "StatuesTab", "tab_statues", "icon_prestige"},
        {InternalShopCategory::SECTORS, "SectorsTab", "tab_sectors", "icon_hammer"},
    };
    float x = -460.0f;
    for (const TabDef& def : tabs) {
        InternalShopCategoryTab* tab = BuildTab(bar, def, x);
        window->_bottomTabs.push_back(RefOf(tab));
        if (def.category == InternalShopCategory::FLYING_OBJECTS) {
            engine::Image* dot = P::Picture("RedNotification", tab->transform(), {190.0f, 45.0f},
                                            {44.0f, 44.0f}, Type::UI_ELEMENTS, "icon_crest",
                                            {0.85f, 0.2f, 0.15f, 1.0f});
            dot->SetColor({0.85f, 0.2f, 0.15f, 1.0f});
            dot->raycastTarget = false;
            window->flyingObjectShopRedNotification =
                engine::Ref<engine::GameObject>(dot->gameObject());
            dot->gameObject()->SetActive(false);
        }
        x += 460.0f;
    }

    window->_shopInfoPopup = RefOf(BuildInfoPopup(panel));

    engine::Ref<InternalShopWindow> self(window);
    parts.close->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    return parts.root;
}

}  // namespace game
