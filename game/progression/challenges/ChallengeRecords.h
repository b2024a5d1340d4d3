#pragma once

#include "game/content/records/LocationRecords.h"
#include "game/content/records/LootBoxRecords.h"
#include "game/core/Config.h"
#include "game/hint/HintManager.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The records of the remote challenge file. Each constructor default stands
// for a key the file leaves out; a list in the file replaces the default list
// whole. Enumerations are their numbers, as the file writes them.

struct ChallengeResource {
    // Empty: the resource's own icon.
    std::string IconName;
    Config::Resources Type = Config::Resources::NONE;
    int32_t Amount = -1;
};

struct ChallengeReward {
    enum class CollectionReward : int32_t {
        SELECTED = 0,
        NECESSARY = 1,
        RANDOM_FROM_COLLECTION = 2,
        RANDOM = 3,
        NONE = 4,
    };

    std::vector<ChallengeResource> Resources;
    LootBoxType BookType = LootBoxType::NONE;
    int32_t BooksAmount = -1;
    HintManager::HintType HintType = HintManager::HintType::NONE;
    int32_t HintsAmount = -1;
    std::string FlyingObjectId;
    std::string MapDecorationId;
    // Part of the file; nothing reads them.
    std::string SectorOverlayId;
    std::string SectorId;
    CollectionReward CollectionRewardType = CollectionReward::NONE;
    std::string CollectionRewardData;
    int32_t CollectionElementsAmount = -1;
};

// One reward tier; only the first reward of a tier is shown and granted.
struct ChallengeRewardsGroup {
    int32_t StarsValue = -1;
    std::vector<ChallengeReward> Rewards = std::vector<ChallengeReward>(1);
};

struct HOChallengeLocation {
    // A hidden-object location of the current map; also the key of its saved score.
    std::string Id;
    // The search modes that successive plays cycle through.
    std::vector<HoType::Type> Types = {HoType::Type::NONE};
    // Seconds a play may take; negative: no limit.
    int32_t Time = -1;
    // Whether the layout version (and the item count) follows the stars won.
    bool StarsVersion = true;
    int32_t Version = 0;
};

struct ChallengeLocation {
    static constexpr int32_t STARS = 5;
    // Only HO can be played.
    enum class LocationType : int32_t {
        HO = 0,
        PUZZLE = 1,
        MEMORY_GAME = 2,
        SOLITAIRE = 3,
        NONE = 4
    };

    LocationType Type = LocationType::NONE;
    HOChallengeLocation HoChallengeLocation;
    int32_t GameCostValue = -1;
    Config::Resources GameCostResource = Config::Resources::ENERGY;
    // Ascending scores at which the stars are earned.
    std::vector<int32_t> PointThresholds = std::vector<int32_t>(STARS, -1);

    bool IsHO() const { return Type == LocationType::HO; }
};

struct Challenge {
    std::string Id = "New Challenge";
    // UTC seconds: the first second of the challenge and the first one after it.
    int64_t StartTimestamp = -1;
    int64_t EndTimestamp = -1;
    // Empty for a main challenge; any other value makes an event challenge.
    std::string EventId;
    std::string Character;
    std::string StarImageId;
    std::string AllStarsPanelId;
    std::string TrophyImageId;
    std::vector<ChallengeLocation> Locations;
    std::vector<ChallengeRewardsGroup> RewardsGroup;

    bool IsMain() const { return EventId.empty(); }
};

struct ChallengeContainer {
    std::vector<Challenge> Data;

    // Reads the challenge file. A leading byte-order mark is dropped when it
    // is there. A challenge whose id cannot serve as a timer and preference
    // key, or repeats an earlier id, is left out with a content error; an
    // enumeration number out of range reads as the field's default. False,
    // with the reason, for a text that is not a challenge file.
    static bool Parse(std::string_view text, ChallengeContainer& out, std::string& error);
    // As Parse, but only the challenges that run at `now` (UTC seconds) are
    // read into records; the file is still checked whole. `nextStart` is the
    // first start after `now` of those left out, INT64_MAX when none starts later.
    static bool ParseRunning(std::string_view text, int64_t now, ChallengeContainer& out,
                             int64_t& nextStart, std::string& error);
    // Empty when the id can name a challenge, else why not.
    static std::string IdProblem(std::string_view id);
};

}  // namespace game
