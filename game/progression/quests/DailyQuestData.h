#pragma once

#include "game/save/records/RecordField.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The day's daily quest, kept in the preference store as JSON rather than in
// the save file.
struct DailyQuestData {
    // Local date and time of the last draw or restore, written with
    // Helper::ToDateTimeText; only its calendar day is compared.
    std::string Date;
    // Empty once the day's quest is collected or has expired.
    std::string QuestId;
    // Daily quests finished on Date.
    int32_t Counter = 0;
    std::vector<int32_t> Progresses;
    // The daily slot's background sprite, chosen once and kept.
    std::string Background;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("Date", &DailyQuestData::Date),
                               Field("QuestId", &DailyQuestData::QuestId),
                               Field("Counter", &DailyQuestData::Counter),
                               Field("Progresses", &DailyQuestData::Progresses),
                               Field("Background", &DailyQuestData::Background));
    }
    bool operator==(const DailyQuestData&) const = default;
};

}  // namespace game
