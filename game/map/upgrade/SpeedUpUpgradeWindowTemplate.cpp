// The speed-up window's template: the clock of the running upgrade, the
// prestige it brings, and the premium finish and the ad beside it.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/MapServices.h"
#include "game/map/SectorWindowParts.h"
#include "game/map/upgrade/SpeedUpUpgradeWindow.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

constexpr Vec2 kPanel{1060.0f, 700.0f};
constexpr Vec2 kClock{300.0f, 300.0f};
// Shared by both buttons. They are centred at -40 and -180, so a height of 112 leaves 28 between
// them; anything above 140 would make them overlap.
constexpr Vec2 kButton{420.0f, 112.0f};

template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

}  // namespace

engine::GameObject* SpeedUpUpgradeWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "SpeedUpUpgradeWindow", "speed_up", true, kPanel);
    auto* window = parts.root->AddComponent<SpeedUpUpgradeWindow>();
    engine::RectTransform* panel = parts.panel;
    panel->SetAnchoredPosition({0.0f, -44.0f});
    // The clock, the texts and both buttons hang from this rect, because Show hides it for the
    // first frame. The title and the close button belong to the frame and stay visible meanwhile.
    engine::RectTransform* sub = P::Rect("SubCanvas", panel, {0.0f, -40.0f}, {kPanel.x, 560.0f});
    window->subCanvasPanel = engine::Ref<engine::GameObject>(sub->gameObject());

    // The clock: its face, the arc that grows as the upgrade goes on, the time below.
    const Vec2 clockAt{-250.0f, 40.0f};
    P::Picture("ClockFace", sub, clockAt, kClock, Type::UI_ELEMENTS, "clock_face",
               {0.95f, 0.92f, 0.85f, 1.0f});
    // The arc takes the same centre and size as the face and is created after it, so that it lies
    // on top.
    engine::Image* arc = P::Picture("BlueCircle", sub, clockAt, kClock, Type::UI_ELEMENTS,
                                    "clock_arc", {0.29f, 0.54f, 0.82f, 1.0f});
    arc->preserveAspect = false;
    // ClockFill returns a share of the full circle, so the arc has to be a filled image with the
    // Radial360 method for SetFillAmount to draw it.
    arc->SetType(engine::Image::Type::Filled);
    arc->SetFillMethod(engine::Image::FillMethod::Radial360);
    window->blueCircleImage = RefOf(arc);
    // The clock's lower edge is at 40 - 150 = -110 and the label's upper edge at -156 + 30 = -126,
    // which leaves 16 between them.
    window->timeText =
        RefOf(P::Label("Time", sub, {clockAt.x, clockAt.y - 196.0f}, {320.0f, 60.0f}, 44));
    window->timeText->SetBold(true);

    // What the upgrade brings.
    P::Label("Description", sub, {230.0f, 200.0f}, {480.0f, 80.0f}, 32, P::TEXT_COLOR,
             "speed_up_description")
        ->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
    P::Picture("PrestigeIcon", sub, {170.0f, 96.0f}, {80.0f, 80.0f}, Type::RESOURCE,
               "icon_prestige");
    window->prestigeValueText =
        RefOf(P::Label("Prestige", sub, {290.0f, 96.0f}, {160.0f, 70.0f}, 48, P::TEXT_COLOR,
                       nullptr, engine::TextAnchor::MiddleLeft));
    window->prestigeValueText->SetBold(true);

    engine::Text* price = nullptr;
    window->speedUpButton = RefOf(P::PriceButton("SpeedUpButton", sub, {230.0f, -40.0f}, kButton,
                                                 "button_blue", "finish_now", &price));
    // PriceButton hands the label back through the pointer, so it can only be stored after that
    // call.
    window->speedUpPriceText = RefOf(price);
    engine::Button* ad = P::CaptionButton("WatchAdButton", sub, {230.0f, -180.0f}, kButton,
                                          "button_green", "watch_ad");
    // The caption moves 40 to the right to make room for the video icon, which spans -182 to -118
    // on a button reaching from -210 to 210.
    if (auto* caption = ad->gameObject()->GetComponentInChildren<engine::Text>()) {
        caption->rectTransform()->SetAnchoredPosition({40.0f, 0.0f});
    }
    P::Picture("Video", ad->transform(), {-kButton.x * 0.5f + 60.0f, 0.0f}, {64.0f, 64.0f},
               Type::RESOURCE, "video_ad");
    window->watchAdButton = RefOf(ad);

    engine::Ref<SpeedUpUpgradeWindow> self(window);
    window->speedUpButton->SetListener([self] {
        if (self) {
            self->SpeedUpUpgrade();
        }
    });
    ad->SetListener([self] {
        if (self) {
            self->WatchAd();
        }
    });
    parts.close->SetListener([self] {
        if (self) {
            // The sound is played here and not in Close, because Close also runs when the time is
            // up or the upgrade has been paid for, without a press on this button.
            MapServices::PlaySound("button_close");
            self->Close();
        }
    });
    return parts.root;
}

}  // namespace game
