/*
 * Builds and runs the notification settings page, a column of switches tied to the notification
 * manager. BuildTemplate creates the rows and stores their toggles in the window; Show then calls
 * Create, which sets the toggles from the manager's active list without raising their change
 * events. A switch flipped by the player goes through its handler to SwitchActivity and on to the
 * manager, and Hide asks the manager to save. If the manager's slot is empty, the page still opens
 * and closes, and the skipped call is logged.
 */
#include "game/services/NotificationWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/services/GameNotificationManager.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

#include <algorithm>
#include <vector>

namespace game {

void NotificationWindow::Show() {
    BaseWindow::Show();
    WindowHelpers::CoverScene();
    gameObject()->SetActive(true);
    Create();
}

// Runs on every Show, so the page picks up changes made while it was hidden. With no manager the
// list stays empty and the switches are set to off.
void NotificationWindow::Create() {
    std::vector<NotificationType> active;
    if (GameNotificationManager* notifications = GameManager::GameNotificationManager.Get()) {
        active = notifications->GetActiveNotification();
    } else {
        GameManager::LogEmptySlot("GameNotificationManager", "GetActiveNotification");
    }
    auto set = [&active](const engine::Ref<engine::Toggle>& toggle, NotificationType type) {
        // A toggle Ref that is empty or whose object is gone is skipped, so the remaining switches
        // are still filled.
        if (engine::Toggle* t = toggle.Get()) {
            // Filling the page is not the player's switch.
            t->SetIsOn(std::find(active.begin(), active.end(), type) != active.end(), false);
        }
    };
    set(energyReloadToggle, NotificationType::EnergyReload);
    set(upgradeCompletedToggle, NotificationType::UpgradeCompleted);
    set(rewardAvailableToggle, NotificationType::RewardAvailable);
    set(remindersToggle, NotificationType::Reminders);
}

void NotificationWindow::Hide() {
    BaseWindow::Hide();
    if (GameNotificationManager* notifications = GameManager::GameNotificationManager.Get()) {
        // The one place where this window asks for a save: the switch handlers pass the change on
        // without saving, so flips made while the page was open depend on this call.
        notifications->SaveData();
    } else {
        GameManager::LogEmptySlot("GameNotificationManager", "SaveData");
    }
    WindowHelpers::UncoverScene();
    gameObject()->SetActive(false);
}

void NotificationWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_close");
    // Two removals on purpose: the first takes this page, the second the settings window under it.
    // ShowSettings removes once and so lands on the settings window.
    WindowHelpers::RemoveWindow();
    WindowHelpers::RemoveWindow();
}

void NotificationWindow::ShowSettings() {
    WindowHelpers::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

void NotificationWindow::SwitchActivity(NotificationType type, bool value) {
    if (GameNotificationManager* notifications = GameManager::GameNotificationManager.Get()) {
        notifications->SwitchActivity(type, value);
    } else {
        GameManager::LogEmptySlot("GameNotificationManager", "SwitchActivity");
    }
}

// This handler and the three after it fix the type and share one signature, which lets a Row point
// to whichever it needs.
void NotificationWindow::SwitchEnergyReloadNotification(bool value) {
    SwitchActivity(NotificationType::EnergyReload, value);
}

void NotificationWindow::SwitchUpgradeCompletedNotification(bool value) {
    SwitchActivity(NotificationType::UpgradeCompleted, value);
}

void NotificationWindow::SwitchRewardAvailableNotification(bool value) {
    SwitchActivity(NotificationType::RewardAvailable, value);
}

void NotificationWindow::SwitchRemindersNotification(bool value) {
    SwitchActivity(NotificationType::Reminders, value);
}

namespace {

constexpr engine::Vec2 kTrackSize{150.0f, 70.0f};
constexpr engine::Vec2 kKnobSize{58.0f, 58.0f};
constexpr engine::Color kOffColor{0.62f, 0.58f, 0.52f, 1.0f};
constexpr engine::Color kKnobColor{1.0f, 1.0f, 1.0f, 1.0f};

// The shipped UI art where the lists have it; the plain colour stays otherwise.
void Dress(engine::Image* image, const char* spriteName) {
    // No asset manager and no such sprite are treated alike: the image keeps the plain colour and
    // size it was created with, so the switch stays usable without art.
    const AssetManager* assets = GameManager::AssetManager.Get();
    engine::SpritePtr sprite =
        assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, spriteName)
                          : nullptr;
    if (!sprite) {
        return;
    }
    image->SetSprite(std::move(sprite));
    image->SetType(engine::Image::Type::Sliced);
    // The image was created with a fallback colour, which would tint the sprite; white shows the
    // art unchanged.
    image->SetColor(engine::Color::White());
}

void Icon(engine::Transform* parent, const char* name, const char* spriteName,
          engine::Vec2 position) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    engine::SpritePtr sprite =
        assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, spriteName)
                          : nullptr;
    // Unlike Dress there is no plain fallback here: without its sprite no icon object is created,
    // and the row shows just its caption and switch.
    if (!sprite) {
        return;
    }
    engine::Image* icon =
        WindowLook::Box(parent, name, position, {80.0f, 80.0f}, engine::Color::White());
    icon->SetSprite(std::move(sprite));
    icon->preserveAspect = true;
    // The icon is decoration and must not catch touches.
    icon->raycastTarget = false;
}

// A sliding switch: the grey track with its knob on the left while off; the
// green track with the knob on the right shows while on.
engine::Toggle* Switch(engine::Transform* parent, const std::string& name, engine::Vec2 position) {
    engine::Image* track = WindowLook::Box(parent, name, position, kTrackSize, kOffColor);
    Dress(track, "progress_bar");
    // The knob's centre lies half the free width from the middle, less a margin of 6: (150 - 58) /
    // 2 = 46, so x is -40 here and +40 for the on knob. Its outer edge is then at 69 of the
    // track's 75, which leaves 6 units of track showing.
    engine::Image* offKnob =
        WindowLook::Box(track->transform(), "Knob",
                        {-(kTrackSize.x - kKnobSize.x) * 0.5f + 6.0f, 0.0f}, kKnobSize, kKnobColor);
    Dress(offKnob, "slot");
    // The knobs and the green overlay let touches through to the track, the object that carries
    // the Toggle.
    offKnob->raycastTarget = false;
    // The overlay has the full track size and is created after the grey knob, so while shown it
    // covers the whole off state. Its own knob is its child and appears and disappears with it.
    engine::Image* on = WindowLook::Box(track->transform(), "On", {0.0f, 0.0f}, kTrackSize,
                                        WindowLook::PRIMARY_COLOR);
    Dress(on, "button_green");
    on->raycastTarget = false;
    engine::Image* onKnob =
        WindowLook::Box(on->transform(), "Knob", {(kTrackSize.x - kKnobSize.x) * 0.5f - 6.0f, 0.0f},
                        kKnobSize, kKnobColor);
    Dress(onKnob, "slot");
    onKnob->raycastTarget = false;
    auto* toggle = track->gameObject()->AddComponent<engine::Toggle>();
    toggle->graphic = engine::Ref<engine::Graphic>(on);
    // The overlay is created active, so it is matched to the toggle's starting state here, before
    // any change has happened.
    on->gameObject()->SetActive(toggle->isOn());
    return toggle;
}

// One line of the page. The two member pointers say which window field receives the toggle and
// which handler its changes go to, so a new kind of notification needs a field, a handler, a table
// entry and a line in Create.
struct Row {
    const char* name;
    const char* lockitId;
    const char* icon;
    engine::Ref<engine::Toggle> NotificationWindow::*toggle;
    void (NotificationWindow::*handler)(bool);
};

}  // namespace

engine::GameObject* NotificationWindow::BuildTemplate(engine::Transform* parent) {
    const engine::Vec2 panelSize{1100.0f, 820.0f};
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "NotificationWindow", "notifications", true, panelSize);
    auto* window = parts.root->AddComponent<NotificationWindow>();
    engine::Ref<NotificationWindow> self(window);
    engine::Transform* panel = parts.panel;

    const Row rows[] = {
        {"EnergyReload", "notification_energy_reload", "icon_bolt",
         &NotificationWindow::energyReloadToggle,
         &NotificationWindow::SwitchEnergyReloadNotification},
        {"UpgradeCompleted", "notification_upgrade_completed", "icon_crest",
         &NotificationWindow::upgradeCompletedToggle,
         &NotificationWindow::SwitchUpgradeCompletedNotification},
        {"RewardAvailable", "notification_reward_available", "icon_gem",
         &NotificationWindow::rewardAvailableToggle,
         &NotificationWindow::SwitchRewardAvailableNotification},
        {"Reminders", "notification_reminders", "icon_star", &NotificationWindow::remindersToggle,
         &NotificationWindow::SwitchRemindersNotification},
    };
    // Rows are placed 115 apart going down: 215, 100, -15 and -130. A fifth would land at -245,
    // close to the back button at -310, so the layout needs a change before the table grows.
    float y = 215.0f;
    for (const Row& row : rows) {
        const std::string name = row.name;
        Icon(panel, (name + "Icon").c_str(), row.icon, {-420.0f, y});
        engine::Text* label = WindowLook::Label(panel, name + "Caption", {-60.0f, y},
                                                {560.0f, 80.0f}, 40, row.lockitId);
        label->alignment = engine::TextAnchor::MiddleLeft;
        engine::Toggle* toggle = Switch(panel, name + "Toggle", {390.0f, y});
        // Create finds the toggles through these fields; a row whose field is not set would never
        // be filled.
        window->*row.toggle = engine::Ref<engine::Toggle>(toggle);
        // Copied out because the rows array is local and is gone by the time a switch is flipped.
        auto handler = row.handler;
        toggle->onValueChanged.Add([self, handler](bool on) {
            if (NotificationWindow* w = self.Get()) {
                (w->*handler)(on);
            }
        });
        y -= 115.0f;
    }

    engine::Button* back =
        WindowLook::SecondaryButton(panel, "BackButton", "back", {0.0f, -310.0f});
    // Back leaves through ShowSettings, which removes this page alone; the cross below goes
    // through Close, which also removes the window beneath.
    back->SetListener([self] {
        if (self) {
            self->ShowSettings();
        }
    });
    if (parts.close != nullptr) {
        parts.close->SetListener([self] {
            if (self) {
                self->Close();
            }
        });
    }
    return parts.root;
}

}  // namespace game
