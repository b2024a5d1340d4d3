// The video and wheel rows of the main shop: picture, title and reward badge on
// the left, the watch-video or crystal button on the right, and the debug
// tools' grant, decline and unavailable buttons beside it.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/shop/ui/ExternalShopScrollView.h"
#include "game/shop/ui/SpecialRewardShopSlot.h"

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// Lets the template argument be deduced from the pointer, so the builders below can wrap a new
// widget without spelling out its type.
template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// Builds three small buttons that run the slot's grant, decline and unavailable handlers directly,
// with no video involved. The decline handler has an empty body, so that button changes nothing.
// The caller gets the panel's object back and stores it on the slot.
engine::GameObject* BuildDebugPanel(engine::Transform* parent, Vec2 at,
                                    SpecialRewardShopSlot* slot) {
    engine::RectTransform* rt = P::Rect("DebugAdPanel", parent, at, {300.0f, 44.0f});
    engine::Ref<SpecialRewardShopSlot> ref(slot);
    struct Def {
        const char* name;
        const char* text;
        void (SpecialRewardShopSlot::*call)();
    };
    const Def defs[] = {{"DebugGrant", "ok", &SpecialRewardShopSlot::DebugGrant},
                        {"DebugDecline", "no", &SpecialRewardShopSlot::DebugDecline},
                        {"DebugUnavailable", "n/a", &SpecialRewardShopSlot::DebugUnavailable}};
    // The centres fall at -100, 0 and 100. With boxes 92 wide this leaves gaps of 8, and the outer
    // edges at -146 and 146 stay inside the panel's width of 300.
    float x = -100.0f;
    for (const Def& d : defs) {
        engine::Image* box = P::Picture(d.name, rt, {x, 0.0f}, {92.0f, 40.0f}, Type::UI_ELEMENTS,
                                        "button_red", {0.8f, 0.3f, 0.25f, 1.0f}, true);
        box->raycastTarget = true;
        P::Label("Label", box->transform(), {0.0f, 0.0f}, {90.0f, 38.0f}, 24, P::WHITE)
            ->SetText(d.text);
        // The member pointer is copied out because d refers to the local table, which is gone by
        // the time a button is pressed. The slot is held through a Ref and tested on each press
        // for the same reason: it may not outlive the button.
        auto call = d.call;
        box->gameObject()->AddComponent<engine::Button>()->SetListener([ref, call] {
            if (SpecialRewardShopSlot* s = ref.Get()) {
                (s->*call)();
            }
        });
        x += 100.0f;
    }
    // The panel starts hidden, so a row shows it after an explicit SetActive(true) on the object
    // returned here.
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

}  // namespace

// Creates the background first, then the slot component on it, because the parts that follow are
// stored straight into the slot's fields. Positions are centre offsets from the parent, so a
// part's left edge is its x minus half its width. Both variants share their horizontal layout; the
// small one changes heights, the picture size and some vertical offsets.
SpecialRewardShopSlot* SpecialRewardShopSlot::BuildTemplate(engine::RectTransform* row,
                                                            bool small) {
    const float height = small ? 180.0f : ExternalShopScrollView::RowHeight;
    const Vec2 size{ExternalShopScrollView::RowWidth, height};
    engine::Image* back =
        P::Picture(small ? "SmallSpecialRewardShopSlot" : "SpecialRewardShopSlot", row,
                   {0.0f, 0.0f}, size, Type::UI_ELEMENTS, "slot", {0.93f, 0.86f, 0.62f, 1.0f}, true);
    back->raycastTarget = true;
    // The whole row is a button too; its component takes it when it wakes.
    auto* rowButton = back->gameObject()->AddComponent<engine::Button>();
    auto* slot = back->gameObject()->AddComponent<SpecialRewardShopSlot>();
    slot->_slotButton = RefOf(rowButton);
    engine::Transform* t = back->transform();

    const float pic = small ? 150.0f : 190.0f;
    engine::Image* frame = P::Picture("PictureFrame", t, {-650.0f, 0.0f}, {pic, pic},
                                      Type::UI_ELEMENTS, "slot", {0.98f, 0.95f, 0.85f, 1.0f}, true);
    slot->_resourceImage = RefOf(P::Picture("Picture", frame->transform(), {0.0f, 0.0f},
                                            {pic - 30.0f, pic - 30.0f}, Type::SHOP,
                                            "main_currency_shop_ad"));

    // The texts start clear of the picture's frame (its right edge at -555).
    slot->_titleText = RefOf(P::Label("Title", t, {-255.0f, small ? 35.0f : 45.0f},
                                      {530.0f, 64.0f}, 44, P::TEXT_COLOR, nullptr,
                                      engine::TextAnchor::MiddleLeft));
    slot->_titleText->SetBold(true);

    // Has the same centre and width as the title, so both begin at -255 - 265 = -520. The icon's
    // left edge inside it is -230 - 35 = -265, which is the container's own left edge, and so
    // lines up with the title text.
    engine::RectTransform* reward = P::Rect("RewardContainer", t, {-255.0f, -40.0f},
                                            {530.0f, 80.0f});
    slot->_rewardContainer = engine::Ref<engine::GameObject>(reward->gameObject());
    slot->_rewardImage = RefOf(P::Picture("RewardIcon", reward, {-230.0f, 0.0f}, {70.0f, 70.0f},
                                          Type::RESOURCE, "icon_main_currency"));
    slot->_rewardValueText = RefOf(P::Label("RewardValue", reward, {20.0f, 0.0f},
                                            {390.0f, 70.0f}, 44, P::TEXT_COLOR, nullptr,
                                            engine::TextAnchor::MiddleLeft));
    slot->_rewardValueText->SetBold(true);

    // Shared by the video button and the crystal button: they lie exactly on top of each other, so
    // a row must have at most one of them active.
    const Vec2 buttonAt{560.0f, small ? -10.0f : -22.0f};
    const Vec2 buttonSize{360.0f, 118.0f};
    engine::Image* watch = P::Picture("WatchAdButton", t, buttonAt, buttonSize, Type::UI_ELEMENTS,
                                      "green_button", {0.31f, 0.66f, 0.23f, 1.0f}, true);
    watch->raycastTarget = true;
    slot->_watchAdButton = RefOf(watch->gameObject()->AddComponent<engine::Button>());
    slot->_watchAdImage = RefOf(P::Picture("VideoIcon", watch->transform(), {-120.0f, 0.0f},
                                           {76.0f, 76.0f}, Type::RESOURCE, "video_ad"));
    slot->_watchAdTitleText =
        RefOf(P::Label("Title", watch->transform(), {40.0f, 12.0f}, {260.0f, 64.0f}, 40,
                       P::WHITE));
    slot->_watchAdTitleText->SetBold(true);
    slot->_watchAdValueText = RefOf(P::Label("Value", watch->transform(), {40.0f, -34.0f},
                                             {260.0f, 40.0f}, 28, P::WHITE));

    engine::Image* paid = P::Picture("CurrencyButton", t, buttonAt, buttonSize, Type::UI_ELEMENTS,
                                     "gold_button", {0.94f, 0.72f, 0.2f, 1.0f}, true);
    paid->raycastTarget = true;
    slot->_currencyButton = RefOf(paid->gameObject()->AddComponent<engine::Button>());
    slot->_currencyImage = RefOf(P::Picture("Currency", paid->transform(), {-75.0f, 0.0f},
                                            {70.0f, 70.0f}, Type::RESOURCE, "crystal"));
    slot->_currencyPriceText =
        RefOf(P::Label("Price", paid->transform(), {58.0f, 0.0f}, {170.0f, 110.0f}, 44, P::WHITE,
                       nullptr, engine::TextAnchor::MiddleLeft));
    slot->_currencyPriceText->SetBold(true);
    // The template starts in its video form. A row paid with crystals has to switch this button on
    // and the video button off.
    paid->gameObject()->SetActive(false);

    // Placed just under the row's top edge: for the small variant 180 * 0.5 - 24 = 66, so the
    // panel, 44 high, spans 44 to 88 below an edge at 90.
    slot->_debugAdPanel = engine::Ref<engine::GameObject>(
        BuildDebugPanel(t, {560.0f, height * 0.5f - 24.0f}, slot));

    engine::Ref<SpecialRewardShopSlot> self(slot);
    // A press on the row itself, the video button or the crystal button ends in the same call.
    // GetReward takes no argument, so it has to choose what to do from the slot's own state, not
    // from the button pressed.
    for (engine::Button* b : {rowButton, slot->_watchAdButton.Get(), slot->_currencyButton.Get()}) {
        b->SetListener([self] {
            if (self) {
                self->GetReward();
            }
        });
    }
    return slot;
}

}  // namespace game
