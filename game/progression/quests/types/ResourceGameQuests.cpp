/*
 * Measures resources and stars for five quest types, all driven by the same resource event. The
 * Reach quests and the scene quest copy the current amount into the progress, so what the player
 * had before counts. The Get quests keep a baseline from Initialize and add the difference at each
 * event, so only later changes count. The event says which resource changed but not by how much,
 * which is why handlers read the player's amount again.
 */
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/progression/quests/QuestDestinations.h"
#include "game/progression/quests/types/QuestSources.h"
#include "game/progression/quests/types/QuestTypes.h"
#include "game/save/PlayerManager.h"

#include <algorithm>

namespace game {

using questsources::Slot;
using R = Config::Resources;

namespace {

// Without a player manager this reads 0, the same as holding none.
int32_t Held(R resource) {
    const PlayerManager* player = Slot(GameManager::PlayerManager, "PlayerManager", "GetResource");
    return player != nullptr ? player->GetResource(resource) : 0;
}

int32_t MapStars() {
    const PlayerManager* player = Slot(GameManager::PlayerManager, "PlayerManager", "GetAllStars");
    return player != nullptr ? player->GetAllStars(GameManager::MapId) : 0;
}

template <typename Fn>
engine::Subscription ListenResources(Fn fn) {
    // Handlers get the resource alone; the event's other two arguments are dropped here. With no
    // event manager the returned subscription is empty and the quest keeps the progress Initialize
    // gave it.
    EventManager* events = Slot(GameManager::EventManager, "EventManager", "OnResourceChanged");
    if (events == nullptr) {
        return {};
    }
    return events->OnResourceChanged.Subscribe(
        [fn = std::move(fn)](R resource, const std::string&, bool) { fn(resource); });
}

// Prestige comes from play on the map itself; everything else the tools tab sells.
void ShowResourceShop(R resource) {
    if (resource == R::PRESTIGE) {
        QuestDestinations::CloseQuestWindow();
    } else {
        QuestDestinations::MainShopTools();
    }
}

void ShowNextLocation() {
    QuestDestinations::CloseQuestWindow();
    QuestDestinations::SuperPlay();
}

}  // namespace

void ReachGeneralResourcesGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    const int32_t held = Held(Requirement().Resource);
    // Enough in hand needs no subscription. The target is stored rather than the amount held: 120
    // held for a target of 100 gives 100.
    if (held >= Requirement().Value) {
        SetProgress(Requirement().Value);
        return;
    }
    SetProgress(held);
    subscription = ListenResources([this](R resource) {
        // The completeness test keeps a finished quest from falling back when the player spends
        // the resource. Until then progress follows the amount both ways: 70 held and 30 spent
        // leaves 40.
        if (resource == Requirement().Resource && !IsComplete()) {
            SetProgress(std::min(Held(resource), Requirement().Value));
        }
    });
}

void ReachGeneralResourcesGameQuest::Show() {
    ShowResourceShop(Requirement().Resource);
}

void GetResourcesGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    if (IsDaily()) {
        // One baseline per target, in the order of the targets, since OnResourceChanged uses one
        // index for targets, baselines and progresses. Clearing first keeps that match if
        // Initialize runs again.
        startResourcesValues.clear();
        for (const ::game::SkipPrice& target : DailyRequirement().Resources) {
            startResourcesValues.push_back(Held(target.Resource));
        }
    } else {
        startResourceValue = Held(Requirement().Resource);
    }
    subscription = ListenResources([this](R resource) { OnResourceChanged(resource); });
}

void GetResourcesGameQuest::OnResourceChanged(R resource) {
    if (!IsDaily()) {
        if (resource != Requirement().Resource) {
            return;
        }
        const int32_t now = Held(resource);
        // With a baseline of 50 and progress 10, a change to 65 gives 65 + 10 - 50 = 25. Spending
        // down to 40 leaves 25 but moves the baseline to 40, so a later rise to 45 adds 5, making
        // 30.
        if (now > startResourceValue) {
            SetProgress(now + Progress() - startResourceValue);
        }
        startResourceValue = now;
        return;
    }
    const std::vector<::game::SkipPrice>& targets = DailyRequirement().Resources;
    auto it = std::find_if(targets.begin(), targets.end(),
                           [resource](const ::game::SkipPrice& t) { return t.Resource == resource; });
    if (it == targets.end()) {
        return;
    }
    const size_t i = static_cast<size_t>(it - targets.begin());
    const int32_t now = Held(resource);
    // A copy is changed and handed back whole, so the quest's own list changes only through
    // SetProgresses.
    std::vector<int32_t> values = Progresses();
    if (startResourcesValues[i] < now) {
        values[i] += now - startResourcesValues[i];
    }
    SetProgresses(std::move(values));
    startResourcesValues[i] = now;
}

void GetResourcesGameQuest::Show() {
    ShowResourceShop(Requirement().Resource);
}

void ReachGeneralStarsGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    const int32_t stars = MapStars();
    // Stars already earned on the map count, capped at the target as in the resource quest.
    if (stars >= Requirement().Value) {
        SetProgress(Requirement().Value);
        return;
    }
    SetProgress(stars);
    subscription = ListenResources([this](R resource) {
        if (resource == R::STARS) {
            SetProgress(std::min(MapStars(), Requirement().Value));
        }
    });
}

void ReachGeneralStarsGameQuest::Show() {
    ShowNextLocation();
}

void GetStarsGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    startStars = MapStars();
    subscription = ListenResources([this](R resource) {
        if (resource == R::STARS) {
            const int32_t total = MapStars();
            // Progress 2 with a baseline of 10 and a new total of 13 gives 2 + 13 - 10 = 5; the
            // baseline then becomes 13, so the same stars are not added twice.
            SetProgress(Progress() + total - startStars);
            startStars = total;
        }
    });
}

void GetStarsGameQuest::Show() {
    ShowNextLocation();
}

namespace {

// An empty string stands for an unknown sector; both users of questSectorId test for it.
std::string SectorOf(const std::string& locationId) {
    const ContentManager* content =
        Slot(GameManager::ContentManager, "ContentManager", "GetSectorForLocation");
    const Sector* sector = content != nullptr
                               ? content->GetSectorForLocation(GameManager::MapId, locationId)
                               : nullptr;
    return sector != nullptr ? sector->id : std::string();
}

int32_t LocationStars(const std::string& sectorId, const std::string& locationId) {
    const PlayerManager* player = Slot(GameManager::PlayerManager, "PlayerManager", "GetStars");
    return player != nullptr ? player->GetStars(GameManager::MapId, sectorId, locationId) : 0;
}

}  // namespace

void GetHOSceneStarsGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    questSectorId = SectorOf(Requirement().Id);
    if (questSectorId.empty()) {
        // A location the map lacks never moves the quest.
        return;
    }
    // The location's star count is set, not added, so repeated events do no harm.
    SetProgress(LocationStars(questSectorId, Requirement().Id));
    subscription = ListenResources([this](R resource) {
        if (resource == R::STARS) {
            SetProgress(LocationStars(questSectorId, Requirement().Id));
        }
    });
}

void GetHOSceneStarsGameQuest::Show() {
    // Initialize returns before it finds the sector when the quest is already complete, so it is
    // looked up here on demand.
    if (questSectorId.empty()) {
        questSectorId = SectorOf(Requirement().Id);
    }
    QuestDestinations::FlyToLocation(questSectorId, Requirement().Id, true);
}

}  // namespace game
