/*
 * Supplies the behaviour that the energy video windows inherit: closing, requesting a video and
 * building the buttons for it. Listeners made by Call hold a checked reference to the window, so a
 * click or a video answer that arrives after the window is gone does nothing. Calls go through the
 * base class and reach the derived window's outcome methods by virtual dispatch.
 */
#include "game/shop/ui/EnergyVideoWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/map/SectorWindowParts.h"
#include "game/shop/ui/AdWindowHelpers.h"
#include "game/ui/WindowManager.h"

namespace game {

namespace {

using P = SectorWindowParts;

// Shared by the watch and buy buttons, which therefore cover each other exactly; a window shows
// one at a time.
constexpr engine::Vec2 kButtonAt{0.0f, -220.0f};
constexpr engine::Vec2 kButtonSize{420.0f, 120.0f};

void PlaySound(const char* name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name, 0.0f);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

}  // namespace

// Takes the window off through WindowManager after the base class has done its part. It does not
// call Hide itself, and without a manager the request is only logged.
void EnergyVideoWindow::Close() {
    BaseWindow::Close();
    PlaySound("button_close");
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    } else {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
    }
}

// Returns once the video is requested; nothing is granted here. The answer comes later through one
// of the OnReward methods.
void EnergyVideoWindow::WatchAd() {
    PlaySound("button_click");
    AdWindowHelpers::ShowRewardedAdTo(this);
}

// Captures a reference instead of `this`, and looks it up at each call. A virtual method such as
// Close still resolves to the derived window's override.
std::function<void()> EnergyVideoWindow::Call(void (EnergyVideoWindow::*fn)()) {
    engine::Ref<EnergyVideoWindow> self(this);
    return [self, fn] {
        if (EnergyVideoWindow* w = self.Get()) {
            (w->*fn)();
        }
    };
}

engine::Button* EnergyVideoWindow::BuildWatchButton(engine::RectTransform* inner) {
    engine::Button* watch = P::CaptionButton("WatchAdButton", inner, kButtonAt, kButtonSize,
                                             "green_button", "watch_ad");
    watch->SetListener(Call(&EnergyVideoWindow::WatchAd));
    return watch;
}

// Unlike BuildWatchButton, this sets no listener.
engine::Button* EnergyVideoWindow::BuildPremiumButton(engine::RectTransform* inner,
                                                      engine::Text** price) {
    return P::PriceButton("PremiumButton", inner, kButtonAt, kButtonSize, "gold_button", "buy",
                          price);
}

engine::GameObject* EnergyVideoWindow::BuildDebugPanel(engine::RectTransform* inner) {
    // The watch button is 420 wide and reaches x = 210; the debug panel is 300 wide around 360, so
    // it starts at 210 and the two touch without overlapping.
    return AdWindowHelpers::BuildDebugPanel(
        inner, 360.0f, kButtonAt.y, Call(&EnergyVideoWindow::DebugGrant),
        Call(&EnergyVideoWindow::DebugDecline), Call(&EnergyVideoWindow::DebugUnavailable));
}

}  // namespace game
