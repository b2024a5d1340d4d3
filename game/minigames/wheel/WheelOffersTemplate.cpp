// The two offers beside the wheel: the next spin above, the double reward
// below, each with its debug tools' grant, decline and unavailable buttons.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/minigames/wheel/WheelOffers.h"
#include "game/shop/ui/AdWindowHelpers.h"

namespace game::WOF {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using L = ResourceLoader::LoaderType;

// WheelScene::Build gives its WatchAdButton the same 300 by 104 by hand, and AdController lays
// containers of this size over that button, so change both together.
constexpr Vec2 kButtonSize{300.0f, 104.0f};
constexpr engine::Color kGold{1.0f, 0.92f, 0.45f, 1.0f};

// Deduces the type from the pointer, so the assignments below need not spell out each component
// class.
template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// Makes the picture only. A face reacts to taps once the caller adds a Button to the same object,
// as the watch and spend faces do below.
engine::Image* ButtonFace(const std::string& name, engine::Transform* parent, Vec2 at,
                          const char* sprite, engine::Color fallback) {
    engine::Image* face =
        P::Picture(name, parent, at, kButtonSize, L::UI_ELEMENTS, sprite, fallback, true);
    // The face has to be a raycast target, or the Button added to it would receive no taps.
    face->raycastTarget = true;
    return face;
}

// A crystal and its price, centred on the button.
engine::Text* PriceOn(engine::Transform* button) {
    P::Picture("Crystal", button, {-55.0f, 0.0f}, {64.0f, 64.0f}, L::RESOURCE, "crystal");
    // No text key is passed, because the price is a number written later through the returned
    // label. Left alignment keeps a short price beside the crystal instead of drifting to the
    // middle of its box.
    engine::Text* price = P::Label("Price", button, {45.0f, 0.0f}, {120.0f, 80.0f}, 48, P::WHITE,
                                   nullptr, engine::TextAnchor::MiddleLeft);
    price->SetBold(true);
    return price;
}

// A video icon and "Watch ad", centred on the button.
void WatchOn(engine::Transform* button) {
    P::Picture("VideoIcon", button, {-108.0f, 0.0f}, {64.0f, 64.0f}, L::RESOURCE, "video_ad");
    P::Label("Title", button, {32.0f, 0.0f}, {196.0f, 80.0f}, 30, P::WHITE, "watch_ad")
        ->SetBold(true);
}

// The round badge on a button's corner with a count in it.
engine::Text* Badge(const std::string& name, engine::Transform* button) {
    // The badge is centred near the upper right corner: half of the 300 by 104 button is 150
    // across and 52 up, so about three quarters of the disc hangs outside the face.
    engine::Image* badge = P::Picture(name, button, {150.0f, 50.0f}, {64.0f, 64.0f}, L::UI_ELEMENTS,
                                      "button_red", {0.85f, 0.2f, 0.2f, 1.0f}, true);
    engine::Text* count =
        P::Label("Count", badge->transform(), {0.0f, 0.0f}, {60.0f, 46.0f}, 28, P::WHITE);
    count->SetBold(true);
    // Returns the label, not the disc; a caller that needs the whole badge goes to the label's
    // parent.
    return count;
}

}  // namespace

// Dresses a container and a button that already exist. The button must carry an Image and a Button
// before the call, since both are fetched from it here and the Button is used without a null test.
engine::GameObject* AdController::BuildTemplate(engine::RectTransform* container,
                                                engine::RectTransform* watchAdButton) {
    auto* offer = container->gameObject()->AddComponent<AdController>();
    P::Label("Title", container, {0.0f, 90.0f}, {400.0f, 56.0f}, 34, kGold,
             "wheel_of_fortune_next_spin")
        ->SetBold(true);
    engine::Transform* button = watchAdButton;
    offer->_oneMoreButtonImage = RefOf(watchAdButton->gameObject()->GetComponent<engine::Image>());
    // The video face and the crystal price are built one over the other at the button's centre, so
    // just one of the two containers should be active at a time. The video face is the one that
    // starts visible.
    engine::RectTransform* mobile = P::Rect("MobileContainer", button, {0.0f, 0.0f}, kButtonSize);
    WatchOn(mobile);
    offer->_mobileContainer = RefOf(mobile->gameObject());
    engine::RectTransform* pc = P::Rect("PcContainer", button, {0.0f, 0.0f}, kButtonSize);
    offer->_premiumValueText = RefOf(PriceOn(pc));
    pc->gameObject()->SetActive(false);
    offer->_pcContainer = RefOf(pc->gameObject());
    offer->_counterText = RefOf(Badge("CounterOneMoreButton", button));
    // Badge returned the number inside the disc, so one step up to the parent gives the object
    // that shows or hides both.
    offer->_counterOneMoreButton = RefOf(offer->_counterText->transform()->parent()->gameObject());
    offer->_underText = RefOf(P::Label("UnderText", container, {0.0f, -95.0f}, {410.0f, 64.0f}, 24,
                                       P::WHITE, "wheel_of_fortune_next_spin_ad"));
    // The listeners keep a Ref and test it before each call, so a tap that arrives once the Ref is
    // empty does nothing.
    engine::Ref<AdController> self(offer);
    watchAdButton->gameObject()->GetComponent<engine::Button>()->SetListener([self] {
        if (self) {
            self->WatchAd();
        }
    });
    // The three callbacks are told apart by position alone: grant, decline, unavailable.
    offer->_debugAdPanel = RefOf(AdWindowHelpers::BuildDebugPanel(
        container, 0.0f, -148.0f,
        [self] {
            if (self) {
                self->DebugGrant();
            }
        },
        [self] {
            if (self) {
                self->DebugDecline();
            }
        },
        [self] {
            if (self) {
                self->DebugUnavailable();
            }
        }));
    return container->gameObject();
}

// Unlike the next-spin offer, this one makes its own buttons: a watch button and a currency panel
// in the same place, with the panel hidden at first.
engine::GameObject* BonusAdController::BuildTemplate(engine::RectTransform* container) {
    auto* offer = container->gameObject()->AddComponent<BonusAdController>();
    P::Label("Title", container, {0.0f, 98.0f}, {400.0f, 56.0f}, 32, kGold,
             "wheel_of_fortune_double_reward")
        ->SetBold(true);
    offer->_rewardImage = RefOf(P::Picture("RewardImage", container, {-70.0f, 25.0f},
                                           {90.0f, 90.0f}, L::WHEEL_OF_FORTUNE, ""));
    // The box is square, so a prize picture of other proportions is fitted inside it instead of
    // being stretched.
    offer->_rewardImage->preserveAspect = true;
    // The glow: the same amount in gold, just behind the white one.
    engine::Text* glow =
        P::Label("RewardAmountGlow", container, {63.0f, 22.0f}, {170.0f, 84.0f}, 58,
                 {0.95f, 0.7f, 0.2f, 0.8f}, nullptr, engine::TextAnchor::MiddleLeft);
    glow->SetBold(true);
    offer->_rewardAmountGlowText = RefOf(glow);
    // Sits 3 left of and 3 above the glow, with the same box, font size and alignment, so the gold
    // shows as an edge at the lower right. Both labels need the same text.
    engine::Text* amount = P::Label("RewardAmount", container, {60.0f, 25.0f}, {170.0f, 84.0f}, 58,
                                    P::WHITE, nullptr, engine::TextAnchor::MiddleLeft);
    amount->SetBold(true);
    offer->_rewardAmountText = RefOf(amount);

    // Shared by the watch button and the currency panel, so that one can take the other's place
    // without a shift in the layout.
    const Vec2 buttonAt{0.0f, -72.0f};
    engine::Ref<BonusAdController> self(offer);
    engine::Image* watch = ButtonFace("BonusWatchAdButton", container, buttonAt, "blue_button",
                                      {0.25f, 0.52f, 0.85f, 1.0f});
    WatchOn(watch->transform());
    offer->_adsCounterText = RefOf(Badge("AdsCounter", watch->transform()));
    auto* watchButton = watch->gameObject()->AddComponent<engine::Button>();
    watchButton->SetListener([self] {
        if (self) {
            self->WatchAd();
        }
    });
    offer->_watchAdButton = RefOf(watchButton);

    engine::RectTransform* panel =
        P::Rect("SpecialCurrencyPanel", container, buttonAt, kButtonSize);
    offer->_specialCurrencyPanel = RefOf(panel->gameObject());
    // Placed at zero because its parent, the panel, already stands at buttonAt.
    engine::Image* spend = ButtonFace("BonusSpendButton", panel, {0.0f, 0.0f}, "green_button",
                                      {0.31f, 0.66f, 0.23f, 1.0f});
    offer->_premiumValueText = RefOf(PriceOn(spend->transform()));
    auto* spendButton = spend->gameObject()->AddComponent<engine::Button>();
    spendButton->SetListener([self] {
        if (self) {
            self->SpendCurrency();
        }
    });
    offer->_spendCurrencyButton = RefOf(spendButton);
    // Too few crystals: the same price on a grey face that takes no tap.
    engine::Image* inactive =
        ButtonFace("InactiveButton", panel, {0.0f, 0.0f}, "grey_button", {0.6f, 0.6f, 0.6f, 1.0f});
    // This face has its own price label, so a price change must be written here as well as to the
    // spend button's. No Button is added to it.
    offer->_inactiveValueText = RefOf(PriceOn(inactive->transform()));
    inactive->gameObject()->SetActive(false);
    offer->_inactiveButton = RefOf(inactive->gameObject());
    // Hiding the panel leaves its children's own states alone: when it is shown again, the spend
    // face appears and the grey one stays off until it is switched on itself.
    panel->gameObject()->SetActive(false);

    offer->_debugAdPanel = RefOf(AdWindowHelpers::BuildDebugPanel(
        container, 0.0f, -145.0f,
        [self] {
            if (self) {
                self->DebugGrant();
            }
        },
        [self] {
            if (self) {
                self->DebugDecline();
            }
        },
        [self] {
            if (self) {
                self->DebugUnavailable();
            }
        }));
    return container->gameObject();
}

}  // namespace game::WOF
