#pragma once

#include "engine/core/Object.h"
#include "game/save/records/SettingsRecords.h"
#include "game/ui/BaseWindow.h"

namespace engine {
class GameObject;
class Toggle;
class Transform;
}  // namespace engine

namespace game {

// The notification settings page, reached from the settings window: one switch
// per kind of push reminder. This edition schedules no reminders, so the page
// always shows every switch off and switching changes nothing.
class NotificationWindow final : public BaseWindow {
public:
    engine::Ref<engine::Toggle> energyReloadToggle;
    engine::Ref<engine::Toggle> upgradeCompletedToggle;
    engine::Ref<engine::Toggle> rewardAvailableToggle;
    engine::Ref<engine::Toggle> remindersToggle;

    void Show() override;
    void Hide() override;
    // The close cross: this page and the settings window under it go together.
    void Close() override;

    // Each switch shows whether its kind is on.
    void Create();
    void SwitchEnergyReloadNotification(bool value);
    void SwitchUpgradeCompletedNotification(bool value);
    void SwitchRewardAvailableNotification(bool value);
    void SwitchRemindersNotification(bool value);
    // The back button: back to the settings window.
    void ShowSettings();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    static void SwitchActivity(NotificationType type, bool value);
};

}  // namespace game
