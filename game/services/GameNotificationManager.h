#pragma once

#include "engine/core/Component.h"
#include "game/save/records/SettingsRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Push reminders scheduled on the device. This edition schedules none: every
// scheduling call does nothing and no kind reads as switched on. The push
// texts and their emoji decorations are kept for the edition that does.
class GameNotificationManager final : public engine::Component {
public:
    using NotificationType = ::game::NotificationType;
    using NotificationId = ::game::NotificationId;

    static constexpr int32_t EXTRA_TIME_IN_SECONDS = 30;
    static constexpr std::string_view NOTIFICATION_PROFILE = "kwzd";

    // The ten emoji of the push texts, E0 to E9, in UTF-8.
    static constexpr std::string_view EMOTICONS[10] = {
        "\U0001F320", "\U0001F64B", "\U0001F48E", "\U0001F52E", "\U0001F386",
        "\U0001F4EC", "\U0001F388", "\U0001F409", "\U0001F43C", "\U0001F3F0",
    };

    void Init() {}
    void CreateNotifications() {}
    void RemoveNotifications() {}
    void CreateNotification(NotificationId, int32_t /*seconds*/, const std::string& /*title*/,
                            const std::string& /*message*/) {}
    void SwitchActivity(NotificationType, bool) {}
    void SaveData() {}
    // The kinds switched on: none in this edition.
    std::vector<NotificationType> GetActiveNotification() const { return {}; }

    // Fills the emoji lists of "push_1_title" .. "push_17_content".
    void CreateEmoticons();
    // The localized push text cut before its first escaped surrogate ("\ud...")
    // or at-sign, followed by a blank and each of its emoji; an id without emoji
    // gives the localized text as it is.
    std::string FixEmoticons(const std::string& lockitId) const;

    const std::vector<std::string>& UpgradeBuildingSectors() const {
        return _upgradeBuildingSectors;
    }
    const std::map<std::string, std::vector<std::string>>& Emoticons() const {
        return _emoticonsDict;
    }

protected:
    void Awake() override;

private:
    std::vector<std::string> _upgradeBuildingSectors = {"sector_3", "sector_16"};
    std::map<std::string, std::vector<std::string>> _emoticonsDict;
};

}  // namespace game
