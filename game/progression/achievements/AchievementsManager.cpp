/*
 * Turns progress counters into achievements and passes both on to the platform services. The
 * constructor builds the counters, then ties achievements to them through a table of counter index
 * and target. Authenticate starts the run: counters are recounted first, achievements are
 * initialised on those counts, and services that are ready get a full push while the others get
 * one from their sign-in handler. After that, single changes flow from the signals to each service
 * through OnStatChanged and OnAchievementComplete.
 */
#include "game/progression/achievements/AchievementsManager.h"

#include "game/core/GameManager.h"
#include "game/progression/achievements/AchievementStats.h"
#include "game/services/wrappers/IAchievements.h"
#include "game/services/wrappers/WrappersManager.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game {

namespace {

// One achievement that is reached by counting. For example {"unlock_sector_ii", 6, 5} becomes an
// Achievement on _stats[6], the UnlockedSectorsStat, with a total of 5.
struct Row {
    const char* name;
    size_t stat;  // index in the counters, in the order they are built
    int32_t total;
};

// The counters' order: collections, completed, played and mastered hidden
// objects, puzzles, cutscenes, unlocked and upgraded sectors, flying objects.
constexpr Row kRows[] = {
    {"complete_hidden_object_i", 1, 1},
    {"complete_hidden_object_ii", 1, 5},
    {"complete_hidden_object_iii", 1, 10},
    {"complete_hidden_object_iv", 1, 25},
    {"complete_hidden_object_v", 1, 50},
    {"play_hidden_object_i", 2, 50},
    {"play_hidden_object_ii", 2, 100},
    {"play_hidden_object_iii", 2, 250},
    {"play_hidden_object_iv", 2, 500},
    {"play_hidden_object_v", 2, 1000},
    {"master_hidden_object_i", 3, 1},
    {"master_hidden_object_ii", 3, 50},
    {"play_puzzles_i", 4, 1},
    {"play_cutscene_i", 5, 1},
    {"unlock_sector_i", 6, 1},
    {"unlock_sector_ii", 6, 5},
    {"unlock_sector_iii", 6, 10},
    {"unlock_sector_iv", 6, 25},
    {"upgrade_sector_i", 7, 1},
    {"upgrade_sector_ii", 7, 25},
    {"upgrade_sector_iii", 7, 50},
    {"upgrade_sector_iv", 7, 100},
    {"complete_collection_i", 0, 1},
    {"complete_collection_ii", 0, 5},
    {"complete_collection_iii", 0, 10},
    {"complete_collection_iv", 0, 25},
    {"acquire_flying_object_i", 8, 1},
    {"acquire_flying_object_ii", 8, 10},
};

// Fills in SteamId alone and leaves the rest of the identifier at its defaults. FindAchievement
// searches by this same name, so renaming a row also changes what callers must ask for.
AchievementIdentifier SteamName(const char* name) {
    AchievementIdentifier id;
    id.SteamId = name;
    return id;
}

}  // namespace

AchievementsManager::AchievementsManager() {
    // The position of each push is the index used in kRows. A new counter belongs at the end,
    // because one put in the middle would shift the later indexes and tie their achievements to
    // the wrong counts.
    _stats.push_back(std::make_unique<CompletedCollectionsStat>());
    _stats.push_back(std::make_unique<CompletedHiddenObjectsStat>());
    _stats.push_back(std::make_unique<PlayedHiddenObjectsStat>());
    _stats.push_back(std::make_unique<MasteredHiddenObjectsStat>());
    _stats.push_back(std::make_unique<PlayedPuzzlesStat>());
    _stats.push_back(std::make_unique<PlayedCutscenesStat>());
    _stats.push_back(std::make_unique<UnlockedSectorsStat>());
    _stats.push_back(std::make_unique<UpgradedSectorsStat>());
    _stats.push_back(std::make_unique<AcquiredFlyingObjectsStat>());
    for (const Row& row : kRows) {
        // The achievement gets a bare pointer to its counter. That holds because _stats is
        // declared before _achievements, so the counters are destroyed after the achievements that
        // point at them.
        _achievements.push_back(
            std::make_unique<Achievement>(SteamName(row.name), _stats[row.stat].get(), row.total));
    }
    // This achievement and the next have no counter and no total, so they stand outside the table
    // and bring the 28 rows up to 30 achievements.
    _achievements.push_back(
        std::make_unique<CompleteTutorialAchievement>(SteamName("complete_tutorial")));
    _achievements.push_back(
        std::make_unique<AcquireInfiniteEnergyAchievement>(SteamName("acquire_infinite_energy")));
    // The pointers stay good for the manager's whole life, since _stats and _achievements are not
    // changed after the constructor.
    for (const auto& stat : _stats) {
        _statList.push_back(stat.get());
    }
    for (const auto& achievement : _achievements) {
        _achievementList.push_back(achievement.get());
    }
}

AchievementsManager::~AchievementsManager() = default;

void AchievementsManager::Awake() {
    GameManager::Register(GameManager::AchievementsManager, this);
}

void AchievementsManager::OnDestroy() {
    // The services outlive this run's manager only while their own manager lives.
    if (!GameManager::WrappersManager) {
        // With the slot empty the services may already be gone, so the stored pointers are dropped
        // without being used.
        _waiting.clear();
        return;
    }
    for (IAchievements* wrapper : Wrappers()) {
        // The handler captures this manager and must not outlive it. Stored pointers are only
        // compared with the current list, and a service is called only if it is still in that
        // list.
        if (std::find(_waiting.begin(), _waiting.end(), wrapper) != _waiting.end()) {
            wrapper->SetOnSignedIn(nullptr);
        }
    }
    _waiting.clear();
}

// Gives an empty list when the slot is empty, so the callers' loops simply do nothing and need no
// check of their own.
std::vector<IAchievements*> AchievementsManager::Wrappers() {
    if (WrappersManager* wrappers = GameManager::WrappersManager.Get()) {
        return wrappers->GetWrappers<IAchievements>();
    }
    GameManager::LogEmptySlot("WrappersManager", "GetWrappers");
    return {};
}

void AchievementsManager::Authenticate() {
    if (_isAuthenticated) {
        return;
    }
    // Must come before SignIn, so that the sign-in handlers are in place when a service answers.
    // The flag above keeps a later call from subscribing to the signals a second time.
    Initialize();
    for (IAchievements* wrapper : Wrappers()) {
        wrapper->SignIn();
    }
    _isAuthenticated = true;
}

// Counters go first because the achievements should start from finished counts. In both loops the
// subscription precedes Initialize, so whatever is raised during it is passed on too.
void AchievementsManager::Initialize() {
    for (const auto& stat : _stats) {
        _listeners.push_back(
            stat->OnStatChanged.Subscribe([this](AchievementStat& s) { OnStatChanged(s); }));
        stat->Initialize();
    }
    for (const auto& achievement : _achievements) {
        _listeners.push_back(achievement->OnComplete.Subscribe(
            [this](Achievement& a) { OnAchievementComplete(a); }));
        achievement->Initialize();
    }
    for (IAchievements* wrapper : Wrappers()) {
        if (wrapper->AchievementsReady()) {
            PushAll(*wrapper);
        } else {
            // A service that is not ready gets its full push later, when the handler runs. It is
            // noted in _waiting so that OnDestroy knows whose handler to take away.
            wrapper->SetOnSignedIn([this](IAuthenticate* who) { OnSignedIn(who); });
            _waiting.push_back(wrapper);
        }
    }
}

void AchievementsManager::PushAll(IAchievements& wrapper) {
    wrapper.UpdateStats(_statList);
    wrapper.UpdateAchievements(_achievementList);
}

void AchievementsManager::OnStatChanged(const AchievementStat& stat) {
    for (IAchievements* wrapper : Wrappers()) {
        wrapper->UpdateStat(stat);
    }
}

void AchievementsManager::OnAchievementComplete(const Achievement& achievement) {
    for (IAchievements* wrapper : Wrappers()) {
        wrapper->UpdateAchievement(achievement);
    }
}

void AchievementsManager::OnSignedIn(IAuthenticate* wrapper) {
    // The handler is given the general sign-in interface, so the cast finds the achievement side
    // of the same object. Anything without that side is ignored.
    if (auto* achievements = dynamic_cast<IAchievements*>(wrapper)) {
        PushAll(*achievements);
    }
}

// A linear search that compares ids exactly. The returned object still belongs to the manager, so
// callers must not delete it or keep it longer than the manager lives.
const AchievementStat* AchievementsManager::FindStat(const std::string& id) const {
    for (const AchievementStat* stat : _statList) {
        if (stat->Id() == id) {
            return stat;
        }
    }
    return nullptr;
}

const Achievement* AchievementsManager::FindAchievement(const std::string& steamId) const {
    for (const Achievement* achievement : _achievementList) {
        if (achievement->Identifier().SteamId == steamId) {
            return achievement;
        }
    }
    return nullptr;
}

}  // namespace game
