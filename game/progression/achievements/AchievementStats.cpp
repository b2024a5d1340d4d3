/*
 * Recounts the player's progress from the current game state, then keeps each counter going by
 * adding one per matching game event. The Initialize methods share one shape: subscribe, write the
 * recount silently with SetCount, then call the base step, which raises the change signal if the
 * count is not 0. Location counts go through ForEachLocation, the others ask a manager directly. A
 * manager that is not there is logged and the counter still starts, with 0 where the recount
 * depended on it.
 */
#include "game/progression/achievements/AchievementStats.h"

#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/save/PlayerManager.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace game {

namespace {

// The latest counter made of a kind is its Instance; a destroyed one leaves it.
template <typename T>
void Forget(T* self) {
    // If counter B is made before A of the same kind is destroyed, Instance already points to B,
    // and A's destructor must not clear it.
    if (T::Instance == self) {
        T::Instance = nullptr;
    }
}

// `call` is only text for the log. The result can be null, so callers test it before subscribing;
// Player works the same way.
EventManager* Events(const char* call) {
    EventManager* events = GameManager::EventManager.Get();
    if (events == nullptr) {
        GameManager::LogEmptySlot("EventManager", call);
    }
    return events;
}

PlayerManager* Player(const char* call) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", call);
    }
    return player;
}

// The last threshold the content sets (unset rows are -1); none: never mastered.
bool IsMastered(const HOLocation& ho, int32_t totalScore) {
    // Walks from the back to skip unset rows. With stars 100, 200, -1 the threshold is 200, so a
    // total of 250 is mastered and 150 is not.
    for (auto it = ho.stars.rbegin(); it != ho.stars.rend(); ++it) {
        if (*it >= 0) {
            return totalScore >= *it;
        }
    }
    return false;
}

// A location unlocked from the map has a record before its first play, with the
// unlocked mark for a score; only a scored play counts as progress.
bool HasProgress(const LocationData& data) {
    return data.score > 0;
}

// Calls fn(location, saved record or null) for every location of the player's map.
void ForEachLocation(const PlayerManager& player,
                     const std::function<void(const Location&, const LocationData*)>& fn) {
    ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetSectors");
        return;
    }
    const std::string mapId = player.GetMapId();
    const std::vector<Sector>* sectors = content->GetSectors(mapId);
    // No sector list for this map means no calls at all, which leaves the callers' counts at 0.
    if (sectors == nullptr) {
        return;
    }
    for (const Sector& sector : *sectors) {
        for (const Location& location : sector.locations) {
            fn(location, player.GetLocationData(mapId, sector.id, location.id));
        }
    }
}

// The hidden-object locations with a scored play; `mastered` keeps only those
// at their last star threshold.
int32_t CountHiddenObjects(bool mastered) {
    const PlayerManager* player = Player("GetLocationData");
    if (player == nullptr) {
        return 0;
    }
    int32_t n = 0;
    ForEachLocation(*player, [&](const Location& location, const LocationData* data) {
        // Two different fields are used: HasProgress looks at score, the mastery test at
        // totalScore. A location without a record is never counted.
        if (location.isHO && data != nullptr && HasProgress(*data) &&
            (!mastered || IsMastered(location.hoLocation, data->totalScore))) {
            ++n;
        }
    });
    return n;
}

// Puzzle or story locations in the one list of played and watched ids.
int32_t CountPlayed(bool puzzles) {
    const PlayerManager* player = Player("IsCutsceneWatched");
    if (player == nullptr) {
        return 0;
    }
    int32_t n = 0;
    ForEachLocation(*player, [&](const Location& location, const LocationData*) {
        // The conditional binds looser than &&, so each branch is a complete test: the location's
        // own flag first, then the player's record for that kind.
        if (puzzles ? location.isMiniGame && player->IsMiniGamePlayed(location.id)
                    : location.isCutscene && player->IsCutsceneWatched(location.id)) {
            ++n;
        }
    });
    return n;
}

}  // namespace

CompletedCollectionsStat::CompletedCollectionsStat() : AchievementStat("completed_collections") {
    Instance = this;
}
CompletedCollectionsStat::~CompletedCollectionsStat() {
    Forget(this);
}
void CompletedCollectionsStat::Initialize() {
    int32_t count = 0;
    if (CollectionManager* collections = GameManager::CollectionManager.Get()) {
        _event = collections->OnCollectionReceived.Subscribe(
            [this](const std::string&) { Increment(); });
        // Each claim raised the level by one; a damaged level below 1 counts none.
        for (const auto& [id, level] : collections->GetCollectionLevels()) {
            // Levels 3, 1 and 0 add 2, 0 and 0, which makes 2 claims.
            count += std::max(level - 1, 0);
        }
    } else {
        GameManager::LogEmptySlot("CollectionManager", "OnCollectionReceived");
    }
    // SetCount raises nothing. SetProgress here would tell listeners once, and the base step below
    // would tell them again.
    SetCount(count);
    AchievementStat::Initialize();
}

CompletedHiddenObjectsStat::CompletedHiddenObjectsStat()
    : AchievementStat("completed_hidden_objects") {
    Instance = this;
}
CompletedHiddenObjectsStat::~CompletedHiddenObjectsStat() {
    Forget(this);
}
void CompletedHiddenObjectsStat::Initialize() {
    if (EventManager* events = Events("OnHOComplete")) {
        _event = events->OnHOComplete.Subscribe([this](const std::string&) { Increment(); });
    }
    SetCount(CountHiddenObjects(false));
    AchievementStat::Initialize();
}

PlayedHiddenObjectsStat::PlayedHiddenObjectsStat() : AchievementStat("played_hidden_objects") {
    Instance = this;
}
PlayedHiddenObjectsStat::~PlayedHiddenObjectsStat() {
    Forget(this);
}
void PlayedHiddenObjectsStat::Initialize() {
    if (EventManager* events = Events("OnHOPlayed")) {
        _event = events->OnHOPlayed.Subscribe([this](const std::string&) { Increment(); });
    }
    // Begins with the same number as CompletedHiddenObjectsStat; the two can differ only
    // afterwards, because they follow different events.
    SetCount(CountHiddenObjects(false));
    AchievementStat::Initialize();
}

MasteredHiddenObjectsStat::MasteredHiddenObjectsStat()
    : AchievementStat("mastered_hidden_objects") {
    Instance = this;
}
MasteredHiddenObjectsStat::~MasteredHiddenObjectsStat() {
    Forget(this);
}
void MasteredHiddenObjectsStat::Initialize() {
    if (EventManager* events = Events("OnHOPlayed")) {
        _event = events->OnHOPlayed.Subscribe(
            [this](const std::string& locationId) { OnHOPlayed(locationId); });
    }
    // The recount takes each mastered location once, from the saved total scores.
    SetCount(CountHiddenObjects(true));
    AchievementStat::Initialize();
}
// The event carries only an id, so the location and its thresholds are looked up in the player's
// current map. The total is read from the record at that moment; the play must be stored before
// the event is raised, or a threshold reached by it goes unnoticed.
void MasteredHiddenObjectsStat::OnHOPlayed(const std::string& locationId) {
    const PlayerManager* player = Player("GetTotalScore");
    if (player == nullptr) {
        return;
    }
    bool mastered = false;
    ForEachLocation(*player, [&](const Location& location, const LocationData* data) {
        if (location.id == locationId && location.isHO && data != nullptr &&
            IsMastered(location.hoLocation, data->totalScore)) {
            mastered = true;
        }
    });
    // The walk does not stop at a match, so the result is gathered in a flag and one event adds at
    // most one.
    if (mastered) {
        Increment();
    }
}

PlayedPuzzlesStat::PlayedPuzzlesStat() : AchievementStat("played_puzzles") {
    Instance = this;
}
PlayedPuzzlesStat::~PlayedPuzzlesStat() {
    Forget(this);
}
void PlayedPuzzlesStat::Initialize() {
    if (EventManager* events = Events("OnPuzzleComplete")) {
        _event = events->OnPuzzleComplete.Subscribe([this](const std::string&) { Increment(); });
    }
    // Puzzles and cutscenes share CountPlayed; the argument picks the kind, true for puzzles.
    SetCount(CountPlayed(true));
    AchievementStat::Initialize();
}

PlayedCutscenesStat::PlayedCutscenesStat() : AchievementStat("played_cutscenes") {
    Instance = this;
}
PlayedCutscenesStat::~PlayedCutscenesStat() {
    Forget(this);
}
void PlayedCutscenesStat::Initialize() {
    if (EventManager* events = Events("OnCutsceneComplete")) {
        _event = events->OnCutsceneComplete.Subscribe([this](const std::string&) { Increment(); });
    }
    SetCount(CountPlayed(false));
    AchievementStat::Initialize();
}

UnlockedSectorsStat::UnlockedSectorsStat() : AchievementStat("unlocked_sectors") {
    Instance = this;
}
UnlockedSectorsStat::~UnlockedSectorsStat() {
    Forget(this);
}
void UnlockedSectorsStat::Initialize() {
    if (EventManager* events = Events("OnSectorUnlocked")) {
        _event = events->OnSectorUnlocked.Subscribe(
            [this](const std::string&, const std::string&) { Increment(); });
    }
    int32_t count = 0;
    if (PlayerManager* player = Player("GetAllUnlockedSectors")) {
        // Covers only the map the player is on.
        count = static_cast<int32_t>(player->GetAllUnlockedSectors(player->GetMapId()).size());
    }
    SetCount(count);
    AchievementStat::Initialize();
}

UpgradedSectorsStat::UpgradedSectorsStat() : AchievementStat("upgraded_sectors") {
    Instance = this;
}
UpgradedSectorsStat::~UpgradedSectorsStat() {
    Forget(this);
}
void UpgradedSectorsStat::Initialize() {
    if (EventManager* events = Events("OnUpgradeSectorFinish")) {
        _event = events->OnUpgradeSectorFinish.Subscribe(
            [this](const std::string&, const std::string&, bool) { Increment(); });
    }
    int32_t count = 0;
    if (PlayerManager* player = Player("GetAllUnlockedSectors")) {
        for (const SectorData& sector : player->GetAllUnlockedSectors(player->GetMapId())) {
            // Sums levels, not sectors, to agree with one step per finished upgrade: levels 2, 0
            // and 3 give 5. A negative level counts as 0 and cannot lower the sum.
            count += std::max(sector.upgradeLevel, 0);
        }
    }
    SetCount(count);
    AchievementStat::Initialize();
}

AcquiredFlyingObjectsStat::AcquiredFlyingObjectsStat()
    : AchievementStat("acquired_flying_objects") {
    Instance = this;
}
AcquiredFlyingObjectsStat::~AcquiredFlyingObjectsStat() {
    Forget(this);
}
void AcquiredFlyingObjectsStat::Initialize() {
    int32_t count = 0;
    // Both the event and the recount come from this manager, so without it the counter starts at 0
    // and has nothing to move it.
    if (FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get()) {
        _event = flying->OnBuyFlyingObject.Subscribe([this](const std::string&) { Increment(); });
        // Each entry in the manager's list counts as one object, in step with the one added per
        // purchase event.
        count = static_cast<int32_t>(flying->GetFlyingObjectDatas().size());
    } else {
        GameManager::LogEmptySlot("FlyingObjectManager", "OnBuyFlyingObject");
    }
    SetCount(count);
    AchievementStat::Initialize();
}

}  // namespace game
