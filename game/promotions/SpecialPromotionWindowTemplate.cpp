// The promotion window's template: one frame with a close cross, two panels
// in it (the fixed bundle's three goods, the personalised bundle's three
// cards), each with a discount badge, a countdown and a buy button, and the
// arrows that switch between them.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/promotions/SpecialPromotionResource.h"
#include "game/promotions/SpecialPromotionSlot.h"
#include "game/promotions/SpecialPromotionWindow.h"
#include "game/ui/WindowLook.h"

#include <string>

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// Both inner panels and the arrows take their places from this size. PanelRoot uses the full width
// and 80 less height, so a panel is 1500 by 740, and Arrow puts its buttons 20 inside the side
// edges.
constexpr Vec2 kPanel{1500.0f, 820.0f};
constexpr Vec2 kSlot{310.0f, 340.0f};
constexpr float kSlotsY = 30.0f;
// Distance between slot centres, not the space between slots. With slots 310 wide, 360 leaves 50
// between neighbours, and the outer slots end at 360 + 155 = 515, well short of the arrows, which
// begin at 730 - 55 = 675.
constexpr float kSlotGap = 360.0f;
constexpr Color kBadge{0.85f, 0.20f, 0.18f, 1.0f};

// The card tints behind a resource's picture, by resource.
Color MarkerColor(Config::Resources r) {
    // Multiplying by 37 modulo 100 spreads neighbouring enum values over 0 to 0.99, so that
    // resources next to each other get clearly different tints. Values 1, 2 and 3 give h = 0.37,
    // 0.74 and 0.11; the first of these becomes roughly red 0.70, green 0.72, blue 0.64.
    const float h = static_cast<float>(static_cast<int32_t>(r) * 37 % 100) / 100.0f;
    return {0.55f + 0.4f * h, 0.85f - 0.35f * h, 0.45f + 0.3f * (1.0f - h), 1.0f};
}

engine::RectTransform* PanelRoot(engine::Transform* body, const char* name) {
    // Moving the centre by -40 and taking 80 off the height makes the panel span -410 to 330,
    // while the frame spans -410 to 410. One edge therefore coincides with the frame's and the
    // other leaves a strip of 80 free.
    engine::RectTransform* rt = P::Rect(name, body, {0.0f, -40.0f}, {kPanel.x, kPanel.y - 80.0f});
    // Both panels occupy the same rectangle and would cover each other, so each starts hidden and
    // the template itself shows neither.
    rt->gameObject()->SetActive(false);
    return rt;
}

// The red badge with the discount in its corner of the panel.
engine::GameObject* Badge(engine::Transform* panel, engine::Ref<engine::Text>& label) {
    // The badge's image is the parent of both labels, so switching the returned object on or off
    // takes the number and its caption with it.
    engine::Image* badge = P::Picture("DiscountPanel", panel, {600.0f, 230.0f}, {150.0f, 150.0f},
                                      Type::UI_ELEMENTS, "discount_badge", kBadge);
    badge->preserveAspect = true;
    badge->raycastTarget = false;
    engine::Text* text = P::Label("DiscountValue", badge->transform(), {0.0f, 12.0f},
                                  {140.0f, 64.0f}, 46, P::WHITE);
    text->SetBold(true);
    P::Label("Off", badge->transform(), {0.0f, -34.0f}, {140.0f, 36.0f}, 26, P::WHITE,
             "special_promotion_off");
    // Only the number is handed back, through the caller's reference, because the caption below it
    // stays the same for every discount.
    label = engine::Ref<engine::Text>(text);
    return badge->gameObject();
}

// The caption ends at -160 + 150 = -10 and the time begins at 160 - 150 = 10. Right and left
// alignment make the two texts meet at this gap of 20, however long the translation or the time
// is.
engine::Text* Countdown(engine::Transform* panel) {
    P::Label("EndsIn", panel, {-160.0f, -200.0f}, {300.0f, 56.0f}, 38, P::TEXT_COLOR,
             "special_offer_ends", engine::TextAnchor::MiddleRight);
    engine::Text* time = P::Label("Time", panel, {160.0f, -200.0f}, {300.0f, 56.0f}, 42,
                                  P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    time->SetBold(true);
    return time;
}

engine::Button* BuyButton(engine::Transform* panel, engine::Ref<engine::Text>& price) {
    engine::Button* buy = P::CaptionButton("BuyButton", panel, {0.0f, -290.0f}, {440.0f, 110.0f},
                                           "button_green", nullptr);
    // The caption is looked up by the child name "Label" and used without a test, so the name must
    // match the one CaptionButton gives its text. Arrow relies on the same name.
    engine::Text* label =
        buy->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    label->SetFontSize(50);
    // Stays on the button until a real price is written through the reference stored in price.
    label->SetText("[price not found]");
    price = engine::Ref<engine::Text>(label);
    return buy;
}

SpecialPromotionSlot* ItemSlot(engine::Transform* panel, const char* name, float x) {
    engine::Image* back = P::Picture(name, panel, {x, kSlotsY}, kSlot, Type::UI_ELEMENTS, "slot",
                                     {0.85f, 0.78f, 0.66f, 1.0f}, true);
    // The component sits on the slot's background, and its four references are filled at the end
    // of this function, once the children exist.
    auto* slot = back->gameObject()->AddComponent<SpecialPromotionSlot>();
    engine::Image* picture = P::Picture("RewardImage", back->transform(), {0.0f, 40.0f},
                                        {200.0f, 200.0f}, Type::SPECIAL_PROMOTIONS, "");
    picture->preserveAspect = true;
    engine::Text* amount = P::Label("Amount", back->transform(), {0.0f, -115.0f}, {290.0f, 70.0f},
                                    54, P::TEXT_COLOR);
    amount->SetBold(true);
    engine::Text* time = P::Label("TimeAmount", back->transform(), {0.0f, -100.0f},
                                  {290.0f, 52.0f}, 42, P::TEXT_COLOR);
    time->SetBold(true);
    engine::Text* unlimited = P::Label("Unlimited", back->transform(), {0.0f, -142.0f},
                                       {290.0f, 40.0f}, 30, {0.2f, 0.45f, 0.7f, 1.0f},
                                       "special_promotion_unlimited");
    // The time and the "unlimited" line lie over the same strip as the amount: the amount covers
    // -80 to -150, these two -74 to -126 and -122 to -162. They start hidden so that a new slot
    // shows only the amount.
    time->gameObject()->SetActive(false);
    unlimited->gameObject()->SetActive(false);
    slot->_rewardImage = engine::Ref<engine::Image>(picture);
    slot->_amountText = engine::Ref<engine::Text>(amount);
    slot->_timeAmountText = engine::Ref<engine::Text>(time);
    slot->_unlimitedText = engine::Ref<engine::Text>(unlimited);
    return slot;
}

// One card of the personalised bundle: a tinted plate per resource (its
// marks), the resource's picture and its amount.
void Card(engine::Transform* panel, const char* name, float x, engine::Ref<engine::Image>& image,
          engine::Ref<engine::Text>& amount,
          std::vector<engine::Ref<SpecialPromotionResource>>& markers) {
    engine::Image* back = P::Picture(name, panel, {x, kSlotsY}, kSlot, Type::UI_ELEMENTS, "slot",
                                     {0.85f, 0.78f, 0.66f, 1.0f}, true);
    // CUTSCENE is the exclusive upper bound, so a resource placed after it in the enum gets no
    // mark. The loop also needs the values below it to run from 0 without gaps.
    for (int32_t i = 0; i < static_cast<int32_t>(Config::Resources::CUTSCENE); ++i) {
        const auto r = static_cast<Config::Resources>(i);
        if (r == Config::Resources::MAIN_CURRENCY) {
            continue;
        }
        engine::Image* mark = P::Picture("Mark_" + std::to_string(i), back->transform(),
                                         {0.0f, 40.0f}, {230.0f, 230.0f}, Type::UI_ELEMENTS,
                                         "slot", MarkerColor(r), true);
        // The mark is decoration and must not catch the pointer.
        mark->raycastTarget = false;
        auto* marker = mark->gameObject()->AddComponent<SpecialPromotionResource>();
        marker->_resource = r;
        // All marks of a card share one position, so they start hidden; _resource tells them apart
        // when one is to be shown.
        mark->gameObject()->SetActive(false);
        markers.emplace_back(marker);
    }
    // Created after the marks so that it lies in front of them. At 200 against their 230 it leaves
    // a tinted rim of 15 on each side.
    engine::Image* picture = P::Picture("ResourceImage", back->transform(), {0.0f, 40.0f},
                                        {200.0f, 200.0f}, Type::RESOURCE, "");
    picture->preserveAspect = true;
    engine::Text* label = P::Label("Amount", back->transform(), {0.0f, -115.0f}, {290.0f, 70.0f},
                                   54, P::TEXT_COLOR);
    label->SetBold(true);
    image = engine::Ref<engine::Image>(picture);
    amount = engine::Ref<engine::Text>(label);
}

// Each panel gets its own pair of arrows, since a hidden panel hides its children too.
void Arrow(SpecialPromotionWindow& window, engine::Transform* panel, bool left) {
    // The sign mirrors one formula for both sides: 1500 / 2 - 20 puts the arrows at -730 and 730.
    const float side = left ? -1.0f : 1.0f;
    engine::Button* arrow =
        P::CaptionButton(left ? "PreviousButton" : "NextButton", panel,
                         {side * (kPanel.x / 2.0f - 20.0f), kSlotsY}, {110.0f, 110.0f},
                         "button_blue", nullptr);
    engine::Text* mark =
        arrow->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    mark->SetText(left ? "<" : ">");
    mark->SetFontSize(72);
    // The listener keeps this reference rather than the window parameter and asks it again on each
    // click, so a click after the window is gone does nothing.
    engine::Ref<SpecialPromotionWindow> self(&window);
    arrow->SetListener([self, left] {
        if (SpecialPromotionWindow* w = self.Get()) {
            left ? w->Previous() : w->Next();
        }
    });
}

}  // namespace

engine::GameObject* SpecialPromotionWindow::BuildTemplate(engine::Transform* parent) {
    // Lives until the function returns and so spans every AddComponent below, including those in
    // the helpers. Keep it ahead of the first one.
    engine::AwakeBatch batch;
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "SpecialPromotionWindow", "special_promotion_title", true, kPanel);
    // Added before any panel is built, because the helpers write straight into this component's
    // fields.
    auto* window = parts.root->AddComponent<SpecialPromotionWindow>();
    engine::Ref<SpecialPromotionWindow> self(window);
    parts.close->SetListener([self] {
        if (self) {
            self->Close();
        }
    });
    engine::Transform* body = parts.panel;

    engine::RectTransform* special = PanelRoot(body, "SpecialPromotionPanel");
    window->_specialPromotionPanel = engine::Ref<engine::GameObject>(special->gameObject());
    window->_leftSpecialPromotionSlot =
        engine::Ref<SpecialPromotionSlot>(ItemSlot(special, "LeftSlot", -kSlotGap));
    window->_centerSpecialPromotionSlot =
        engine::Ref<SpecialPromotionSlot>(ItemSlot(special, "CenterSlot", 0.0f));
    window->_rightSpecialPromotionSlot =
        engine::Ref<SpecialPromotionSlot>(ItemSlot(special, "RightSlot", kSlotGap));
    // One call fills two fields: the returned object is the whole badge, and the number's label
    // goes into _discountValueText.
    window->_discountPanel = engine::Ref<engine::GameObject>(Badge(special, window->_discountValueText));
    window->_promotionTimeText = engine::Ref<engine::Text>(Countdown(special));
    engine::Button* buy = BuyButton(special, window->_priceText);
    window->_buyButton = engine::Ref<engine::Button>(buy);
    buy->SetListener([self] {
        if (self) {
            self->Buy();
        }
    });
    Arrow(*window, special, true);
    Arrow(*window, special, false);

    // Built from the same helpers at the same coordinates as the first panel, so badge, countdown,
    // button and arrows do not jump when the panels are switched. Its buy button calls
    // BuyPlayerPromotion instead of Buy.
    engine::RectTransform* player = PanelRoot(body, "PlayerPromotionPanel");
    window->_playerPromotionPanel = engine::Ref<engine::GameObject>(player->gameObject());
    P::Label("Subtitle", player, {0.0f, 240.0f}, {1000.0f, 56.0f}, 38, P::TEXT_COLOR,
             "special_promotion_player");
    // Each card fills its own list of marks, so the three cards can show different resources at
    // the same time.
    Card(player, "LeftCard", -kSlotGap, window->_ficheLeftImage, window->_ficheLeftAmountText,
         window->_leftResourcesContainer);
    Card(player, "CenterCard", 0.0f, window->_ficheCenterImage, window->_ficheCenterAmountText,
         window->_centerResourcesContainer);
    Card(player, "RightCard", kSlotGap, window->_ficheRightImage, window->_ficheRightAmountText,
         window->_rightResourcesContainer);
    window->_playerDiscountPanel =
        engine::Ref<engine::GameObject>(Badge(player, window->_playerDiscountValueText));
    window->_playerPromotionTimeText = engine::Ref<engine::Text>(Countdown(player));
    engine::Button* playerBuy = BuyButton(player, window->_playerPriceText);
    window->_playerBuyButton = engine::Ref<engine::Button>(playerBuy);
    playerBuy->SetListener([self] {
        if (self) {
            self->BuyPlayerPromotion();
        }
    });
    Arrow(*window, player, true);
    Arrow(*window, player, false);
    return parts.root;
}

}  // namespace game
