// The main shop's template: a wide panel with the row list (and the tools
// tab's own list and counters), the info popup and the category tabs below;
// in a hidden-object scene a bar with the two currency counters on top.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/shop/ui/ExternalShopCategoryTab.h"
#include "game/shop/ui/ExternalShopScrollView.h"
#include "game/shop/ui/ExternalShopWindow.h"
#include "game/shop/ui/ExternalToolsShopScrollView.h"
#include "game/shop/ui/MultiShopSlot.h"
#include "game/shop/ui/ShopInfoPopup.h"
#include "game/shop/ui/ShopResourceSlot.h"
#include "game/shop/ui/ShopWindowFrame.h"
#include "game/shop/ui/StandardShopSlot.h"
#include "game/tutorial/TutorialMainShopTrigger.h"
#include "game/ui/ListView.h"
#include "game/ui/MainCurrencyPanel.h"
#include "game/ui/SpecialCurrencyPanel.h"
#include "game/ui/WindowLook.h"

#include <iterator>

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;
using C = ShopItem::Category;
using R = Config::Resources;

// Parts of the panel are placed from its centre, so its edges lie at 880 to each side and 460 up
// and down.
constexpr Vec2 kPanel{1760.0f, 920.0f};
// Tabs are set 340 apart, which leaves a gap of 20 between neighbours.
constexpr Vec2 kTab{320.0f, 120.0f};
// A row and its spacing take 210 + 18 = 228, so about two and a half rows fit in view, and the
// cut-off row hints that the list scrolls.
constexpr float kListHeight = 600.0f;
// Shorter than the main list by 110 to make room for the counters above it.
constexpr float kToolsListHeight = 490.0f;
constexpr engine::Color kGrey{0.45f, 0.40f, 0.36f, 1.0f};
constexpr engine::Color kInfoColor{0.98f, 0.93f, 0.82f, 1.0f};

template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// One entry of the tab table in BuildTemplate; its strings go to CategoryTab together with the
// shared look.
struct TabDef {
    C category;
    const char* name;
    const char* lockit;
    const char* icon;
};

// Shared by the tabs of the bar, which then differ just in category, name, text and icon.
constexpr ShopWindowFrame::TabLook kTabLook{kTab,          {-105.0f, 0.0f},  76.0f,
                                            {38.0f, 0.0f}, {210.0f, 100.0f}, false};

template <typename List>
List* BuildList(engine::Transform* panel, const char* name, float y, float height,
                engine::RectTransform* (*row)(engine::RectTransform*)) {
    // The list is 40 wider than a row, which leaves 20 on each side of a centred row. The List
    // parameter decides which scroll view type the caller gets back.
    return ShopWindowFrame::RowList<List>(panel, name, y,
                                          {ExternalShopScrollView::RowWidth + 40.0f, height}, row);
}

// The tools tab's counters, one per material its packs give.
engine::GameObject* BuildResourcePanel(engine::Transform* panel, float y) {
    engine::Image* back = P::Picture("ResourcePanel", panel, {0.0f, y}, {1200.0f, 96.0f},
                                     Type::UI_ELEMENTS, "slot", {0.85f, 0.78f, 0.66f, 1.0f}, true);
    // The two arrays are matched by index, so a new material needs an entry in both, in the same
    // place, and room in the panel.
    const R tools[] = {R::HAMMER, R::NAILS, R::WOOD, R::BRICK};
    const char* icons[] = {"icon_hammer", "icon_nails", "icon_wood", "icon_brick"};
    // The four counters land at -450, -150, 150 and 450. At 260 wide they reach 580 to each side,
    // inside the panel's 600.
    float x = -450.0f;
    for (size_t i = 0; i < std::size(tools); ++i) {
        const R r = tools[i];
        // GetResourcePositionForTools searches the direct children of this panel, so a counter
        // must not be wrapped in another object.
        engine::RectTransform* counter =
            P::Rect("Counter", back->transform(), {x, 0.0f}, {260.0f, 80.0f});
        auto* slot = counter->gameObject()->AddComponent<ShopResourceSlot>();
        // The resource type is what tells one counter from another when a position is looked up.
        slot->type = r;
        P::Picture("Icon", counter, {-70.0f, 0.0f}, {70.0f, 70.0f}, Type::RESOURCE, icons[i]);
        engine::Text* value = P::Label("Value", counter, {45.0f, 0.0f}, {150.0f, 70.0f}, 40,
                                       P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
        value->SetBold(true);
        value->SetText("0");
        slot->value = RefOf(value);
        x += 300.0f;
    }
    // Starts hidden; OnCategoryChanged shows it for the tools tab and hides it for the others.
    back->gameObject()->SetActive(false);
    return back->gameObject();
}

// The coin and crystal counters a hidden-object scene has no top bar for.
engine::GameObject* BuildHoTopPanel(engine::Transform* root) {
    engine::RectTransform* bar = P::Rect("HoTopPanel", root, {0.0f, 0.0f}, {700.0f, 90.0f});
    // Both anchors sit at the top middle of the root, so the bar keeps its distance from the upper
    // edge whatever the screen height. The position is set afterwards because it is measured from
    // the anchors.
    bar->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    bar->SetAnchoredPosition({0.0f, -60.0f});
    struct Def {
        const char* name;
        const char* icon;
        float x;
    };
    // The counters are 320 wide and centred 180 to each side, so they span 20 to 340 and stay
    // within the bar's half width of 350.
    for (const Def& d : {Def{"MainCurrencyPanel", "icon_main_currency", -180.0f},
                         Def{"SpecialCurrencyPanel", "icon_special_currency", 180.0f}}) {
        engine::Image* back =
            P::Picture(d.name, bar, {d.x, 0.0f}, {320.0f, 84.0f}, Type::UI_ELEMENTS, "top_bar",
                       {0.35f, 0.25f, 0.19f, 1.0f}, true);
        P::Picture("Icon", back->transform(), {-115.0f, 0.0f}, {72.0f, 72.0f}, Type::RESOURCE,
                   d.icon);
        engine::Text* value =
            P::Label("Value", back->transform(), {35.0f, 0.0f}, {200.0f, 70.0f}, 38, P::WHITE);
        value->SetText("0");
        // The sign of x also selects the component: the left counter becomes the main currency
        // panel and the right one the special currency panel. Moving a counter across the middle
        // would change what it is.
        if (d.x < 0.0f) {
            back->gameObject()->AddComponent<MainCurrencyPanel>()->currencyValueText = RefOf(value);
        } else {
            back->gameObject()->AddComponent<SpecialCurrencyPanel>()->valueText = RefOf(value);
        }
    }
    // Hidden until Create finds a HOUIController.
    bar->gameObject()->SetActive(false);
    return bar->gameObject();
}

}  // namespace

engine::GameObject* ExternalShopWindow::BuildTemplate(engine::Transform* parent) {
    // Lives to the end of the function, so it spans the adding of the components below and the
    // filling of their fields.
    engine::AwakeBatch batch;
    auto [parts, window] = ShopWindowFrame::Frame<ExternalShopWindow>(
        parent, "ExternalShopWindow", "main_shop_title", kPanel, -50.0f);
    engine::RectTransform* panel = parts.panel;
    // Half the panel height, 460: top minus a value measures down from the upper edge, and -top
    // plus a value measures up from the lower one.
    const float top = kPanel.y * 0.5f;

    // Centred at 10 and 600 high, the list covers -290 to 310.
    window->_externalShopScrollView = RefOf(BuildList<ExternalShopScrollView>(
        panel, "ScrollView", 10.0f, kListHeight, &MultiShopSlot::BuildExternalShopRow));
    // Centred at -45 and 490 high, this list covers -290 to 200, so both lists share the same
    // lower edge and just the upper one moves. Change its height and centre together to keep that.
    window->_externalToolsShopScrollView = RefOf(BuildList<ExternalToolsShopScrollView>(
        panel, "ToolsScrollView", -45.0f, kToolsListHeight, &MultiShopSlot::BuildExternalShopRow));
    // The main list is the one left active; OnCategoryChanged later keeps exactly one of the two
    // shown.
    window->_externalToolsShopScrollView->gameObject()->SetActive(false);
    // The centre is at 460 - 186 = 274, so the 96 high panel covers 226 to 322 and clears the top
    // of the tools list by 26.
    window->_resourcePanel =
        engine::Ref<engine::GameObject>(BuildResourcePanel(panel, top - 186.0f));

    // The centre is at -460 + 80 = -380, so the bar covers -440 to -320 and stays 30 below the
    // lists.
    engine::RectTransform* bar =
        ShopWindowFrame::TabBar(panel, -top + 80.0f, {kPanel.x - 80.0f, kTab.y});
    window->_bottomPanelWithTabs = engine::Ref<engine::GameObject>(bar->gameObject());
    // The order here is the order of the tabs from left to right.
    const TabDef tabs[] = {
        {C::MAIN_CURRENCY, "MainCurrencyTab", "tab_main_currency", "icon_main_currency"},
        {C::SPECIAL_CURRENCY, "SpecialCurrencyTab", "tab_special_currency",
         "icon_special_currency"},
        {C::ENERGY, "EnergyTab", "tab_energy", "icon_energy"},
        {C::BOOKS, "BooksTab", "tab_books", "icon_special_item"},
        {C::TOOLS, "ToolsTab", "tab_tools", "icon_hammer"},
    };
    // Five tabs at a step of 340 run from -680 to 680. With 320 wide tabs the outer edges reach
    // 840, exactly half of the 1680 wide bar, so a sixth tab would need a new step or size.
    float x = -680.0f;
    for (const TabDef& def : tabs) {
        // The window finds, listens to and deselects tabs through this vector, so a tab left out
        // of it would not respond.
        window->_bottomTabs.push_back(RefOf(ShopWindowFrame::CategoryTab<ExternalShopCategoryTab>(
            bar, def.name, x, def.icon, def.lockit, kTabLook, def.category)));
        x += 340.0f;
    }

    // Centred at the same height as the main list, so it opens over the rows.
    window->_shopInfoPopup =
        RefOf(ShopWindowFrame::InfoPopup(panel, 10.0f, kInfoColor, "main_shop_info"));
    // A child of the root and not of the panel, since it hangs from the top of the whole window.
    window->_hoTopPanel = engine::Ref<engine::GameObject>(BuildHoTopPanel(parts.root->transform()));
    window->_claimBookPopup = engine::Ref<engine::GameObject>(
        ShopWindowFrame::ClaimBookPopup(parts.root->transform(), 0.0f,
                                        ClaimRewardVideoBookPopup::SPECIAL_BOOK)
            ->gameObject());
    // Over everything of the window, inactive until the shop tour starts.
    TutorialMainShopTrigger::BuildTemplate(parts.root->transform());
    return parts.root;
}

// One row of either list: a catalogue item, its tools variant below it.
void StandardShopSlot::BuildPriceButtons(StandardShopSlot* slot, engine::Transform* parent,
                                         const PriceButtonsLook& look) {
    // The two buttons and the owned label share one position as alternatives for the same spot.
    // Just the label is hidden here; both buttons leave this method active, so whoever fills the
    // slot has to choose between them.
    engine::Image* real = P::Picture("RealButton", parent, look.at, look.size, Type::UI_ELEMENTS,
                                     "gold_button", {0.94f, 0.72f, 0.2f, 1.0f}, true);
    // The picture must accept raycasts for the button on it to receive taps.
    real->raycastTarget = true;
    slot->_realButton = RefOf(real->gameObject()->AddComponent<engine::Button>());
    slot->_realPriceText = RefOf(P::Label("Price", real->transform(), {0.0f, 0.0f},
                                          {320.0f, look.labelHeight}, look.fontSize, P::WHITE));
    slot->_realPriceText->SetBold(true);

    engine::Image* paid =
        P::Picture("CurrencyButton", parent, look.at, look.size, Type::UI_ELEMENTS, "gold_button",
                   {0.94f, 0.72f, 0.2f, 1.0f}, true);
    paid->raycastTarget = true;
    slot->_currencyButton = RefOf(paid->gameObject()->AddComponent<engine::Button>());
    slot->_currencyImage =
        RefOf(P::Picture("Currency", paid->transform(), {-75.0f, 0.0f},
                         {look.iconSize, look.iconSize}, Type::RESOURCE, "icon_main_currency"));
    // Keeps the sprite the template was built with, so it is still known after the image shows
    // another one.
    slot->layoutCurrencyIcon = slot->_currencyImage->sprite();
    // Left-aligned beside the icon, so the price grows away from it as it gets longer.
    slot->_currencyPriceText =
        RefOf(P::Label("Price", paid->transform(), {look.priceX, 0.0f}, {170.0f, look.labelHeight},
                       look.fontSize, P::WHITE, nullptr, engine::TextAnchor::MiddleLeft));
    slot->_currencyPriceText->SetBold(true);

    slot->_ownedText = RefOf(P::Label("Owned", parent, look.at, {look.size.x, look.labelHeight},
                                      look.fontSize, P::TEXT_COLOR, "shop_owned"));
    slot->_ownedText->SetBold(true);
    slot->_ownedText->gameObject()->SetActive(false);

    // The listeners hold a ref and check it on each tap, so a tap after the slot is gone does
    // nothing.
    engine::Ref<StandardShopSlot> self(slot);
    // Both buttons call the same BuyProduct without saying which was tapped, so the way of payment
    // has to come from the slot's own data.
    for (engine::Button* b : {slot->_realButton.Get(), slot->_currencyButton.Get()}) {
        b->SetListener([self] {
            if (self) {
                self->BuyProduct();
            }
        });
    }
}

// Builds one slot in the given row. The tools flag changes just the object's name and the first
// picture; the layout is the same for both kinds.
StandardShopSlot* StandardShopSlot::BuildTemplate(engine::RectTransform* row, bool tools) {
    // Taken from the list's own constants, so the slot and the row spacing cannot drift apart.
    const Vec2 size{ExternalShopScrollView::RowWidth, ExternalShopScrollView::RowHeight};
    engine::Image* back =
        P::Picture(tools ? "ToolShopSlot" : "StandardShopSlot", row, {0.0f, 0.0f}, size,
                   Type::UI_ELEMENTS, "slot", {0.85f, 0.78f, 0.66f, 1.0f}, true);
    auto* slot = back->gameObject()->AddComponent<StandardShopSlot>();
    engine::Transform* t = back->transform();

    // The row is laid out in columns from its centre: picture -745 to -555, title and reward -530
    // to -30, promotion 40 to 340, price 390 to 730, within a half width of 780. Widening one
    // column means checking its neighbours.
    engine::Image* frame = P::Picture("PictureFrame", t, {-650.0f, 0.0f}, {190.0f, 190.0f},
                                      Type::UI_ELEMENTS, "slot", {0.95f, 0.9f, 0.8f, 1.0f}, true);
    slot->_resourceImage =
        RefOf(P::Picture("Picture", frame->transform(), {0.0f, 0.0f}, {160.0f, 160.0f},
                         Type::RESOURCE, tools ? "icon_hammer" : "icon_main_currency"));
    slot->layoutPicture = slot->_resourceImage->sprite();

    slot->_titleText = RefOf(P::Label("Title", t, {-280.0f, 45.0f}, {500.0f, 64.0f}, 44,
                                      P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft));
    slot->_titleText->SetBold(true);

    // Shares its place with the permanent energy text below, so the two are meant to be shown one
    // at a time; this one starts visible.
    engine::RectTransform* reward =
        P::Rect("RewardContainer", t, {-280.0f, -40.0f}, {500.0f, 80.0f});
    slot->_rewardContainer = engine::Ref<engine::GameObject>(reward->gameObject());
    slot->_rewardImage = RefOf(P::Picture("RewardIcon", reward, {-215.0f, 0.0f}, {70.0f, 70.0f},
                                          Type::RESOURCE, "icon_main_currency"));
    slot->layoutRewardIcon = slot->_rewardImage->sprite();
    slot->_rewardValueText =
        RefOf(P::Label("RewardValue", reward, {40.0f, 0.0f}, {400.0f, 70.0f}, 44, P::TEXT_COLOR,
                       nullptr, engine::TextAnchor::MiddleLeft));
    slot->_rewardValueText->SetBold(true);

    engine::Text* permanent =
        P::Label("PernamentEnergyPanel", t, {-280.0f, -40.0f}, {500.0f, 70.0f}, 34, P::TEXT_COLOR,
                 "shop_permanent_energy", engine::TextAnchor::MiddleLeft);
    slot->_pernamentEnergyPanel = engine::Ref<engine::GameObject>(permanent->gameObject());
    permanent->gameObject()->SetActive(false);

    // The promotion's badge, remaining time and bar between the title and the price.
    engine::RectTransform* promo = P::Rect("PromotionOverlay", t, {190.0f, 0.0f}, {300.0f, 190.0f});
    // The badge, the time and the bar are children of this one object, so a single switch shows or
    // hides the whole promotion.
    slot->_promotionOverlay = engine::Ref<engine::GameObject>(promo->gameObject());
    engine::Image* badge =
        P::Picture("DiscountBadge", promo, {0.0f, 50.0f}, {180.0f, 76.0f}, Type::UI_ELEMENTS,
                   "button_red", {0.82f, 0.31f, 0.25f, 1.0f}, true);
    slot->_discountValueText = RefOf(
        P::Label("Discount", badge->transform(), {0.0f, 0.0f}, {170.0f, 70.0f}, 40, P::WHITE));
    slot->_discountValueText->SetBold(true);
    slot->_discountTimeText =
        RefOf(P::Label("Time", promo, {0.0f, -18.0f}, {290.0f, 50.0f}, 32, P::TEXT_COLOR));
    // The track has the same place and size as the fill made after it, so the unfilled part shows
    // through as the bar runs down.
    P::Picture("TimeBarBack", promo, {0.0f, -62.0f}, {260.0f, 26.0f}, Type::UI_ELEMENTS,
               "progress_bar", {0.23f, 0.23f, 0.28f, 1.0f}, true);
    engine::Image* fill =
        P::Picture("TimeBar", promo, {0.0f, -62.0f}, {260.0f, 26.0f}, Type::UI_ELEMENTS,
                   "progress_fill", {0.94f, 0.75f, 0.25f, 1.0f});
    // A horizontal fill cuts the picture off at the current amount, where changing the width would
    // squeeze it.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    slot->_discountProgressBarImage = RefOf(fill);
    promo->gameObject()->SetActive(false);

    // Covers 57 to 107 in height, so it lies across the top of the picture frame, which ends at
    // 95. It is made after the frame in order to be drawn over it.
    engine::Image* flag =
        P::Picture("BestOfferFlag", t, {-650.0f, 82.0f}, {200.0f, 50.0f}, Type::UI_ELEMENTS,
                   "button_red", {0.82f, 0.31f, 0.25f, 1.0f}, true);
    P::Label("Label", flag->transform(), {0.0f, 0.0f}, {190.0f, 46.0f}, 28, P::WHITE, "best_offer")
        ->SetBold(true);
    slot->_bestOfferFlag = engine::Ref<engine::GameObject>(flag->gameObject());
    flag->gameObject()->SetActive(false);

    // Covers 47 to 97 in height, while the price button below ends at 37, so the two keep a gap of
    // 10.
    engine::RectTransform* old = P::Rect("OldPriceContainer", t, {560.0f, 72.0f}, {300.0f, 50.0f});
    slot->_oldPriceText =
        RefOf(P::Label("OldPrice", old, {0.0f, 0.0f}, {300.0f, 50.0f}, 34, kGrey));
    // The line has a fixed width of 160 and does not follow the length of the price text.
    P::Picture("Strike", old, {0.0f, 0.0f}, {160.0f, 5.0f}, Type::UI_ELEMENTS, "",
               {0.8f, 0.2f, 0.15f, 1.0f});
    slot->_oldPriceContainer = engine::Ref<engine::GameObject>(old->gameObject());
    old->gameObject()->SetActive(false);

    // The values are matched by position, so they must follow the member order of
    // PriceButtonsLook.
    BuildPriceButtons(slot, t, {{560.0f, -22.0f}, {340.0f, 118.0f}, 110.0f, 44, 70.0f, 58.0f});
    return slot;
}

}  // namespace game
