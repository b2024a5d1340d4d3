/*
 * Defines the settings records: notification switches, volumes and other device-side preferences,
 * and the PC display mode. PlayerGamePrefsData embeds NotificationsData, whose lists hold enum
 * values, which makes the enumerator numbers part of the file format. The member defaults are the
 * settings a new record starts with.
 */
#pragma once

#include "game/save/records/RecordField.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

// Kinds of local notification the player can switch.
enum class NotificationType : int32_t {
    EnergyReload = 0,
    UpgradeCompleted = 1,
    RewardAvailable = 2,
    Reminders = 3,
    // None has a number of its own and is in the default list, so a fresh Types has five entries
    // for four real kinds.
    None = 4,
};

// One scheduled notification.
enum class NotificationId : int32_t {
    EnergyReloadReady = 0,
    SectorUpgradeCompleted = 1,
    TheGreatRiverPortUpgrade = 2,
    TheTreeOfLifeUpgradeReady = 3,
    AnotherQuestIsComplete = 4,
    NewFlyingObjectAvailable = 5,
    NewMagicalCreatureAvailable = 6,
    ExploreNewScene = 7,
    YourCollectionIsNewReady = 8,
    AdventuresAwaitYou = 9,
    LongTimeNoSee = 10,
    ZoveIsLookingForYou = 11,
    SolveFascinatingMysteries = 12,
    LanternhallNeedsYou = 13,
    JoinZoveInLanternhall = 14,
    ExploreTheMysteriousWorld = 15,
    ThisLandNeedsYourHelp = 16,
    // None sits after the last real id. A new id should take 18 or higher, because moving None
    // would change what a stored 17 means.
    None = 17,
};

// A new record switches every kind on (None included) and schedules nothing.
struct NotificationsData {
    // A kind is on when it is listed, so an empty list means everything is off and is not the same
    // as a fresh record.
    std::vector<NotificationType> Types = {
        NotificationType::EnergyReload, NotificationType::UpgradeCompleted,
        NotificationType::RewardAvailable, NotificationType::Reminders, NotificationType::None};
    std::vector<NotificationId> Ids;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("Types", &NotificationsData::Types),
                               Field("Ids", &NotificationsData::Ids));
    }
    bool operator==(const NotificationsData&) const = default;
};

// The device-side settings file.
struct PlayerGamePrefsData {
    bool UseNewPlayerDailySet = true;
    float MusicVolume = 0.5f;
    float SfxVolume = 0.5f;
    bool ShowLibraryLockedWindow = false;
    // The member has the same name as its type, so the type is written with its full ::game:: path
    // to keep the two apart. It starts engaged, but the optional can be empty and needs a test.
    std::optional<::game::NotificationsData> NotificationsData = ::game::NotificationsData{};
    bool CampaignInvestReward = false;
    RawJson extra;

    static constexpr auto Fields() {
        using R = PlayerGamePrefsData;
        return std::make_tuple(Field("UseNewPlayerDailySet", &R::UseNewPlayerDailySet),
                               Field("MusicVolume", &R::MusicVolume),
                               Field("SfxVolume", &R::SfxVolume),
                               Field("ShowLibraryLockedWindow", &R::ShowLibraryLockedWindow),
                               Field("NotificationsData", &R::NotificationsData),
                               Field("CampaignInvestReward", &R::CampaignInvestReward));
    }
    // The volumes are compared exactly as floats, so even a tiny rounding difference makes two
    // records unequal.
    bool operator==(const PlayerGamePrefsData&) const = default;
};

struct PCSettingsData {
    bool Fullscreen = true;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("Fullscreen", &PCSettingsData::Fullscreen));
    }
    bool operator==(const PCSettingsData&) const = default;
};

}  // namespace game
