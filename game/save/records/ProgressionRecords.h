/*
 * Defines the saved records for quests, collections, dialogs, achievements, the library and
 * challenges. Most groups form small trees, for example CollectionData holding CollectionElement,
 * which holds CollectionItem, and children are tied to their parent by position in its list. Some
 * records use keys with a capital first letter and others do not, so a key must be copied exactly
 * as it stands. Fields() and extra work as in the other save records.
 */
#pragma once

#include "game/save/records/RecordField.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Older quest records; kept in the layout, written as none.
struct QuestActiveData {
    std::string mapId;
    std::string questId;
    // Nothing here keeps this list and questValue the same length, so code that pairs them by
    // index must check both sizes.
    std::vector<int32_t> questStartValue;
    std::vector<int32_t> questValue;
    RawJson extra;

    static constexpr auto Fields() {
        using R = QuestActiveData;
        return std::make_tuple(Field("mapId", &R::mapId), Field("questId", &R::questId),
                               Field("questStartValue", &R::questStartValue),
                               Field("questValue", &R::questValue));
    }
    bool operator==(const QuestActiveData&) const = default;
};

// Finished quests are bare ids without a map, whereas QuestCompleteData names the map as well.
struct QuestData {
    std::vector<std::string> questsFinished;
    std::vector<QuestActiveData> questsActiveData;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("questsFinished", &QuestData::questsFinished),
                               Field("questsActiveData", &QuestData::questsActiveData));
    }
    bool operator==(const QuestData&) const = default;
};

// A finished quest, identified by map and quest together. Its key "MapId" is a different key from
// the "mapId" of QuestActiveData.
struct QuestCompleteData {
    std::string MapId;
    std::string QuestId;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("MapId", &QuestCompleteData::MapId),
                               Field("QuestId", &QuestCompleteData::QuestId));
    }
    bool operator==(const QuestCompleteData&) const = default;
};

// The same id pair with a counter. A quest that moves to the completed list loses its Progress, as
// QuestCompleteData has no field for it.
struct QuestProgressData {
    std::string MapId;
    std::string QuestId;
    int32_t Progress = 0;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("MapId", &QuestProgressData::MapId),
                               Field("QuestId", &QuestProgressData::QuestId),
                               Field("Progress", &QuestProgressData::Progress));
    }
    bool operator==(const QuestProgressData&) const = default;
};

// Keeps finished and running quests in separate lists. The type does not stop a quest from
// standing in both, so moving one means removing it from Active as well as adding it to Completed.
struct NewQuestData {
    std::vector<QuestCompleteData> Completed;
    std::vector<QuestProgressData> Active;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("Completed", &NewQuestData::Completed),
                               Field("Active", &NewQuestData::Active));
    }
    bool operator==(const NewQuestData&) const = default;
};

// One item of a collection with its number. The item does not name its collection; only the
// enclosing CollectionElement does.
struct CollectionItem {
    std::string id;
    int32_t value = 0;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("id", &CollectionItem::id),
                               Field("value", &CollectionItem::value));
    }
    bool operator==(const CollectionItem&) const = default;
};

struct CollectionElement {
    std::string mapId;
    std::string collectionId;
    // Levels start at 1 here, not 0, so an element built without setting this is already on the
    // first level.
    int32_t collectionLevel = 1;
    std::vector<CollectionItem> collectionItem;
    RawJson extra;

    static constexpr auto Fields() {
        using R = CollectionElement;
        return std::make_tuple(Field("mapId", &R::mapId), Field("collectionId", &R::collectionId),
                               Field("collectionLevel", &R::collectionLevel),
                               Field("collectionItem", &R::collectionItem));
    }
    bool operator==(const CollectionElement&) const = default;
};

struct PromotionForCollectionSaveData {
    std::string collectionId;
    // A fresh record points at no entry. Check for -1 before using this as a vector index, where
    // it would convert to a huge unsigned value.
    int32_t index = -1;
    int64_t endTime = 0;
    RawJson extra;

    static constexpr auto Fields() {
        using R = PromotionForCollectionSaveData;
        return std::make_tuple(Field("collectionId", &R::collectionId), Field("index", &R::index),
                               Field("endTime", &R::endTime));
    }
    bool operator==(const PromotionForCollectionSaveData&) const = default;
};

struct CollectionData {
    std::vector<CollectionElement> collections;
    // Starts empty, so a collection record without a promotion is normal and readers must test for
    // it.
    std::optional<PromotionForCollectionSaveData> promotion;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("collections", &CollectionData::collections),
                               Field("promotion", &CollectionData::promotion));
    }
    bool operator==(const CollectionData&) const = default;
};

// Ids of completed dialogs, in completion order (an id may repeat).
struct DialogData {
    // Because ids may repeat, the size counts completions and not distinct dialogs: "a", "b", "a"
    // gives 3 for two dialogs.
    std::vector<std::string> dialogs;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("dialogs", &DialogData::dialogs));
    }
    bool operator==(const DialogData&) const = default;
};

// Progress and the unlocked flag are stored separately, and the record does not derive one from
// the other. Code that raises progress has to set the flag itself.
struct AchievementData {
    std::string achievementId;
    int32_t progress = 0;
    bool unlocked = false;
    RawJson extra;

    static constexpr auto Fields() {
        using R = AchievementData;
        return std::make_tuple(Field("achievementId", &R::achievementId),
                               Field("progress", &R::progress), Field("unlocked", &R::unlocked));
    }
    bool operator==(const AchievementData&) const = default;
};

// Holds one entry per achievement in a list, not a map, so finding one by id means a search and
// duplicates are not ruled out.
struct AchievementsData {
    std::vector<AchievementData> achievements;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("achievements", &AchievementsData::achievements));
    }
    bool operator==(const AchievementsData&) const = default;
};

struct LibraryPartSaveData {
    std::string ChapterId;
    std::string PartId;
    // A new record counts as bought and unread. Code that records a part which is not bought must
    // set this to false explicitly.
    bool IsBought = true;
    bool IsRead = false;
    RawJson extra;

    static constexpr auto Fields() {
        using R = LibraryPartSaveData;
        return std::make_tuple(Field("ChapterId", &R::ChapterId), Field("PartId", &R::PartId),
                               Field("IsBought", &R::IsBought), Field("IsRead", &R::IsRead));
    }
    bool operator==(const LibraryPartSaveData&) const = default;
};

// Groups library parts under one person. The parts name only their chapter and part, so the person
// is known from this record alone.
struct LibraryPersonSaveData {
    std::string PersonId;
    std::vector<LibraryPartSaveData> Data;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("PersonId", &LibraryPersonSaveData::PersonId),
                               Field("Data", &LibraryPersonSaveData::Data));
    }
    bool operator==(const LibraryPersonSaveData&) const = default;
};

struct LibrarySaveData {
    // The key "Data" appears on two levels: here it lists persons, and inside each person it lists
    // parts, so a part is reached as Data[i].Data[j].
    std::vector<LibraryPersonSaveData> Data;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("Data", &LibrarySaveData::Data));
    }
    bool operator==(const LibrarySaveData&) const = default;
};

struct ChallengeLocationData {
    std::string Id;
    // Starts at 0, unlike the -1 in LocationData, so the score alone cannot tell an untouched
    // challenge location from one scored with 0.
    int32_t Score = 0;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("Id", &ChallengeLocationData::Id),
                               Field("Score", &ChallengeLocationData::Score));
    }
    bool operator==(const ChallengeLocationData&) const = default;
};

// State of one challenge, naming both the challenge and its event, so the same challenge can be
// told apart between two events.
struct ChallengeData {
    std::string ChallengeId;
    std::string EventId;
    // The default 0 lies before any positive current time, so a record left unset compares as
    // already over.
    int64_t EndTimestamp = 0;
    std::vector<ChallengeLocationData> Locations;
    // Starting at -1 makes last + 1 give 0, the first position, while no reward has been recorded.
    // After index 2 the same sum gives 3.
    int32_t LastRewardIndex = -1;
    RawJson extra;

    static constexpr auto Fields() {
        using R = ChallengeData;
        return std::make_tuple(Field("ChallengeId", &R::ChallengeId), Field("EventId", &R::EventId),
                               Field("EndTimestamp", &R::EndTimestamp),
                               Field("Locations", &R::Locations),
                               Field("LastRewardIndex", &R::LastRewardIndex));
    }
    bool operator==(const ChallengeData&) const = default;
};

// Holds a list, so several challenges can be saved side by side; their order carries no id, and a
// lookup has to compare ChallengeId or EventId.
struct ChallengeSaveData {
    std::vector<ChallengeData> Data;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("Data", &ChallengeSaveData::Data));
    }
    bool operator==(const ChallengeSaveData&) const = default;
};

}  // namespace game
