// The scoring side of the scene controller: the play's score, the stars and
// book it brings, and its rewards, each saved.

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HOScoring.h"
#include "game/hidden_object/HoTimer.h"
#include "game/loot/LootBoxManager.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/tutorial/NewTutorialManager.h"

#include <algorithm>
#include <string_view>

namespace game {

namespace {

// SetScore compares GameManager::LocationId with this id, so the tutorial branch applies in this
// one location.
constexpr std::string_view TutorialLocation = "lucys_trunk";

}  // namespace

// Without a location the rate per second is 0, and the call still goes through HOScoring with that
// rate.
int32_t HOSceneLogic::GetTimeScore(int32_t sceneTime, int32_t remainingTime) const {
    const int32_t perSecond =
        currentLocation != nullptr ? currentLocation->hoLocation.timeScore : 0;
    return HOScoring::GetTimeScore(perSecond, sceneTime, remainingTime);
}

// hintScore and precisionScore are inputs here as well as results: FinalScore reads the values
// left by the play and its parts then overwrite them. A second call would therefore start from the
// already converted values.
void HOSceneLogic::SetScore() {
    if (currentLocation == nullptr) {
        return;
    }
    const HOLocation& ho = currentLocation->hoLocation;
    const HoTimer* timer = _hoTimer.Get();
    const int32_t left =
        HOScoring::RemainingSeconds(timer != nullptr ? timer->GetRemainingTime() : 0.0f);
    // A timed challenge counts from its own time.
    const int32_t limit = ChallengeTimeLimit();
    // Zero is a valid limit; only -1 falls back to the location's time. With a limit of 90 and a
    // sceneTime of 300, 90 is used, the same number StartGame gave the timer.
    const int32_t sceneTime = limit >= 0 ? limit : ho.sceneTime;
    const HOScoring::ScoreParts parts =
        HOScoring::FinalScore(itemScore, GetTimeScore(sceneTime, left), hintScore, precisionScore);
    timeScore = parts.timeScore;
    hintScore = parts.hintScore;
    precisionScore = parts.precisionScore;
    score = parts.score;

    const NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    const PlayerManager* player = GameManager::PlayerManager.Get();
    const bool tutorialRuns = tutorial != nullptr && !tutorial->IsAllCompleted();
    // The cap needs an unfinished tutorial, the trunk location and a player who holds no stars
    // yet. The empty check guards front(), which is undefined on an empty vector.
    if (tutorialRuns && GameManager::LocationId == TutorialLocation && player != nullptr &&
        player->GetResource(Config::Resources::STARS) == 0 && !ho.stars.empty()) {
        score = HOScoring::TutorialCap(score, ho.stars.front());
    }
}

// Expects SetScore to have filled score. The order matters: the first-time check reads the old
// total, then the score is added, and only then do the star queries see the new result.
void HOSceneLogic::AddScore() {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr || currentLocation == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "AddScore");
        return;
    }
    const HOLocation& ho = currentLocation->hoLocation;
    const std::string& map = GameManager::MapId;
    const std::string& sector = GameManager::SectorId;
    const std::string& location = GameManager::LocationId;
    // A total of zero or less means the location has not scored before, so the event is reported
    // once. After the AddScore call below, this test could no longer tell a first play from a
    // later one.
    if (player->GetTotalScore(map, sector, location) <= 0 && !ho.eventId.empty()) {
        if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
            analytics->ReportEvent(ho.eventId);
        }
        if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
            orvo->ReportEvent(ho.eventId, false);
        }
    }
    player->AddScore(map, sector, location, score);
    // The star resource is set to the map's recounted total rather than increased, so replaying a
    // location cannot count its stars twice.
    player->SetResource(Config::Resources::STARS, player->GetAllStars(map), true, true, false);
    // One book per play, however many stars it gained.
    addedLootBoxType = LootBoxType::NONE;
    // cacheStar holds the stars from before the play. Going from 1 to 3 adds one box; staying at 3
    // adds none and leaves the type at NONE.
    if (player->GetStars(map, sector, location) > cacheStar) {
        if (LootBoxManager* books = GameManager::LootBoxManager.Get()) {
            addedLootBoxType = books->AddBox(location);
        } else {
            GameManager::LogEmptySlot("LootBoxManager", "AddBox");
        }
    }
    player->SaveData();
}

std::vector<SceneReward> HOSceneLogic::GetPlayerRewards(int32_t count, float fraction) {
    if (currentLocation == nullptr) {
        return {};
    }
    return HOScoring::GetPlayerRewards(currentLocation->hoLocation.GetSceneReward(), count,
                                       fraction, engine::Random::Global());
}

// Credits the rewards to the player and returns the same list for display. It reads score and
// itemCount, so the play must be scored first; without a location or player the result is empty
// and nothing is credited.
RewardObject HOSceneLogic::AddRewards() {
    RewardObject result;
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (currentLocation == nullptr || player == nullptr) {
        return result;
    }
    // itemCount is the number really listed, which GenerateRandomItem may have lowered, so the
    // fraction is measured against what this play could reach.
    maxAvailableScore = HOScoring::MaxAvailableScore(currentLocation->hoLocation, itemCount);
    const float fraction = HOScoring::Fraction(score, maxAvailableScore);

    engine::Random& random = engine::Random::Global();
    float collectionProbability = 0.0f;
    if (const ContentManager* content = GameManager::ContentManager.Get()) {
        if (const AdditionalFeature* feature = content->GetAdditionalFeature(GameManager::MapId)) {
            collectionProbability = feature->gameParameters.collectionProbability;
        }
    }
    int32_t base = HOScoring::BASE_REWARDS;
    // A probability of 0.25 puts the threshold at 0.75, so draws from 0.75 up bring a collection
    // item. With no feature for the map the probability stays 0 and the threshold is 1.0.
    if (random.Value() >= 1.0f - collectionProbability) {
        if (CollectionManager* collections = GameManager::CollectionManager.Get()) {
            // The drawn item takes the place of one reward.
            if (std::optional<CollectionRequirement> item =
                    collections->RandomCollectionItem(GameManager::MapId)) {
                collections->SetItemValue(item->collectionId, item->id, 1);
                player->SaveData();
                result.SetCollection(std::move(item));
                // Lowered only once an item was really drawn; if the manager returns none, the
                // full base count stands.
                --base;
            }
        } else {
            GameManager::LogEmptySlot("CollectionManager", "RandomCollectionItem");
        }
    }
    const int32_t count = HOScoring::RewardCount(base, fraction);
    std::vector<SceneReward> rewards = GetPlayerRewards(count, fraction);

    // StartGame clears the flag, so a multiplier left over from an earlier play is dropped unless
    // this play assigned its own.
    if (!GameManager::IsComboMultiplierAssigned) {
        GameManager::ComboMultiplier = 0;
    }
    const int32_t multiplier = HOScoring::RewardMultiplier(GameManager::ComboMultiplier);
    for (SceneReward& reward : rewards) {
        const int32_t amount =
            HOScoring::Multiply(HOScoring::RewardAmount(reward, fraction, random), multiplier);
        // The list keeps the multiplied amount, so the returned rewards match what AddResource
        // credits.
        reward.value = amount;
        player->AddResource(reward.resource, amount, std::string(), true, false, false);
    }
    player->SaveData();
    result.rewards = std::move(rewards);
    return result;
}

}  // namespace game
