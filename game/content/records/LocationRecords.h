/*
 * Describes a playable location as one value that carries its hidden-object, cutscene and puzzle
 * parts together, with flags telling which apply. Lists in the hidden-object part start at a fixed
 * length filled with default rows, and content fills some of them. The Get methods that return by
 * value strip the unfilled rows, while direct field access still sees them. Everything is held by
 * value, so copying a location copies all its lists.
 */
#pragma once

#include "game/content/records/CutsceneLocation.h"
#include "game/content/records/MiniGameLocation.h"
#include "game/content/records/SceneRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Holder of the search-mode enumeration.
struct HoType {
    // The order carries meaning: IsChallengeMode tests a range, so the challenge modes must stay
    // next to each other.
    enum class Type : int32_t {
        WORDS = 0,
        IMAGES = 1,
        SHAPES = 2,
        ANAGRAM = 3,
        DISAPPEARING = 4,
        MIRROR_X = 5,
        MIRROR_B = 6,
        PROMPT = 7,
        DIFFERENCES = 8,
        RANDOM = 9,
        SPECIAL_ITEM = 10,
        LOOPED_MODES = 11,
        WORDS_WITHOUT_LETTERS = 12,
        BLINDS = 13,
        CHALLENGE_WORD = 14,
        CHALLENGE_IMAGE = 15,
        CHALLENGE_SHAPE = 16,
        CHALLENGE_ANAGRAM = 17,
        CHALLENGE_DISAPPEARING = 18,
        CHALLENGE_MIRROR_X = 19,
        CHALLENGE_WORD_WITHOUT_LETTERS = 20,
        TEST = 21,
        NONE = 22,
    };
    // Covers values 14 to 20 inclusive, so TEST (21) and NONE (22) are not challenge modes. A new
    // challenge mode placed after NONE would be missed unless the bounds change too.
    static constexpr bool IsChallengeMode(Type t) {
        return t >= Type::CHALLENGE_WORD && t <= Type::CHALLENGE_WORD_WITHOUT_LETTERS;
    }
};

// A search mode that joins the mode loop once its location can be unlocked.
struct HoModeData {
    HoType::Type type = HoType::Type::NONE;
    std::string locationId;
};

// The hidden-object part of a location: layouts, costs, rewards and scoring.
struct HOLocation {
    // Sets the starting length of the padded lists below; the vectors can still be resized, so
    // loops should use their actual size.
    static constexpr int32_t MAX_MISSION_DATA = 5;

    std::vector<UnlockLocationRequirement> unlockRequirements =
        std::vector<UnlockLocationRequirement>(MAX_MISSION_DATA);
    std::string dialogBackgroundId;
    std::string dialogVideoId;
    std::string dialogIdBefore;
    std::string dialogIdAfter;
    std::vector<std::string> versions = std::vector<std::string>(MAX_MISSION_DATA);
    HoType::Type hoType = HoType::Type::NONE;
    bool useFlashLight = false;
    std::vector<SceneReward> rewards = std::vector<SceneReward>(MAX_MISSION_DATA);
    // Unlike rewards, this list starts empty and has no padding rows.
    std::vector<SceneReward> levelUpRewards;
    std::vector<SceneRequiredResource> requiredResources =
        std::vector<SceneRequiredResource>(MAX_MISSION_DATA);
    std::vector<std::string> wheelsOfFortune = std::vector<std::string>(MAX_MISSION_DATA);
    // Five entries of 5. The constructor call is needed because the braced form {MAX_MISSION_DATA,
    // 5} would build a list of just two elements.
    std::vector<int32_t> wheelOfFortuneRepeats = std::vector<int32_t>(MAX_MISSION_DATA, 5);
    std::vector<std::string> specialObjects = std::vector<std::string>(MAX_MISSION_DATA);
    std::vector<bool> lastItem = std::vector<bool>(MAX_MISSION_DATA, false);
    std::vector<std::string> collectionItems = std::vector<std::string>(MAX_MISSION_DATA);
    int32_t sceneTime = -1;
    int32_t itemScore = -1;
    int32_t timeScore = -1;
    int32_t hintScore = -1;
    int32_t precisionScore = -1;
    int32_t itemCountMin = -1;
    int32_t itemCountMax = -1;
    std::vector<int32_t> stars = std::vector<int32_t>(MAX_MISSION_DATA, -1);
    int32_t extraLeaderboardScore = 0;
    std::string eventId;
    std::string hoMusicId;

    std::vector<SceneReward> GetSceneReward() const;
    std::vector<std::string> GetNonEmptySpecialObjects() const;
    // Returns the stored list with its empty entries and original positions, unlike
    // GetNonEmptySpecialObjects. The reference is valid only while this record exists.
    const std::vector<std::string>& GetSpecialObjects() const { return specialObjects; }
    bool IsSpecialItem(const std::string& id) const;
    // Entries are counted, not positions: only non-empty ones ship a layout.
    int32_t GetVersionCount() const;
    std::vector<UnlockLocationRequirement> GetUnlockRequirements() const;
    std::vector<SceneRequiredResource> GetSceneRequiredResource() const;
    void FillListLatItem();
};

// One playable location of a sector, holding one of three kinds.
struct Location {
    enum class PostprocessType : int32_t { Default = 0, Sepia = 1 };

    std::string id = "New Location";
    // The three kind flags are independent, and a new location starts as hidden-object. Setting
    // isCutscene or isMiniGame does not clear this one, so whoever changes the kind must do so.
    bool isHO = true;
    HOLocation hoLocation;
    bool isCutscene = false;
    CutsceneLocation cutsceneLocation;
    bool isMiniGame = false;
    MiniGameLocation miniGameLocation;
    int32_t prestigeLevel = 1;
    PostprocessType postprocessType = PostprocessType::Default;

    // Plain value semantics make a copy independent already.
    Location DeepCopy() const { return *this; }
};

}  // namespace game
