/*
 * Holds the player's progress in memory and moves it to and from the save file. Init must run
 * first: it creates the owned objects, sets the paths and loads, which ends in LoadFrom for a
 * usable save or NewGame otherwise. Gameplay calls then change resources, sector records and
 * timers, and SaveData gathers the parts into one record and writes it through a temporary file.
 * kept_ holds the record last loaded and is handed to the parts at each save, while disableSave
 * stops SaveData when the file on disk must stay as it is.
 */
#include "game/save/PlayerManager.h"

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileUtil.h"
#include "engine/io/IoSystem.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/Prefs.h"
#include "game/content/MapDatabase.h"
#include "game/core/Common.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/rewards/daily/ReturnToGameGiftController.h"
#include "game/safe/SafeController.h"
#include "game/save/PlayerContent.h"
#include "game/save/SaveCbor.h"
#include "game/save/SaveFile.h"
#include "game/save/SaveStream.h"
#include "game/save/StartUpSaves.h"
#include "game/save/parts/SaveParts.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/services/SimpleGameServerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ShopManager.h"
#include "game/social/FacebookController.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/UIController.h"
#include "game/upgrade/UpgradeManager.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace game {

namespace {

// Seconds from 0001-01-01 to 1970-01-01: an unreadable end date reads as the
// earliest date, far in the past.
constexpr int64_t EARLIEST_UNIX_SECONDS = -62135596800LL;

// Null while no I/O system runs, so each caller checks the result and picks its own answer for
// that case.
engine::Prefs* Store() {
    engine::IoSystem* io = engine::IoSystem::Current();
    return io != nullptr ? &io->prefs() : nullptr;
}

std::string NowText() {
    return Helper::ToDateTimeText(Common::LocalNow());
}

// Turns a duration into the text of its end moment. A duration of 0 gives the current time, so
// such a countdown is over at once.
std::string TextIn(int64_t seconds) {
    return Helper::ToDateTimeText(Common::UTCNowTimestamp() + seconds, Common::Clock());
}

// Counters read from the save or content may sit at the edge of their type.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    // The sum is formed in 64 bits and then clamped: 2147483647 + 1 is 2147483648 there and comes
    // back as 2147483647.
    int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Every report goes to both reporters, the engine's first, then the gateway.
template <typename Report>
void ReportToBoth(std::string_view call, Report&& report) {
    // The two slots are independent: an empty one is logged and the other reporter still gets the
    // report.
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        report(static_cast<AnalyticsReporter&>(*analytics));
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", call);
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        report(static_cast<AnalyticsReporter&>(*orvo));
    } else {
        GameManager::LogEmptySlot("OrvoManager", call);
    }
}

}  // namespace

// For these locations GetSuperPlayData asks for one special object instead of all of them.
PlayerManager::PlayerManager()
    : locationsWithOneSpecialObjectNeeded{"lucys_trunk", "greenhouse", "henrys_house"} {}

// Destroying a unique_ptr needs the complete type it points to, which the includes above provide
// for this definition.
PlayerManager::~PlayerManager() = default;

void PlayerManager::Awake() {
    GameManager::Register(GameManager::PlayerManager, this);
}

void PlayerManager::OnApplicationPause(bool paused) {
    // Closing the desktop window pauses first, so this is the save on the way out.
    if (paused && IsInited()) {
        // Goes through StartUpSaves because a plain SaveData may return without writing when
        // StartUpSaves::Defer says so.
        StartUpSaves::SaveNow(*this);
    }
}

void PlayerManager::Init(const std::filesystem::path& dataFolder) {
    // The owned objects have to exist before LoadSaveData runs at the end, since loading hands the
    // parts of the record to their owners.
    safeController_ = std::make_unique<::game::SafeController>();
    returnToGameGiftController_ = std::make_unique<::game::ReturnToGameGiftController>();
    inventoryManager = std::make_unique<InventoryManager>(this);
    // A folder given by the caller wins; an empty one is replaced by the data root of the running
    // I/O system. With neither, both paths are bare file names relative to the working directory.
    std::filesystem::path folder = dataFolder;
    if (folder.empty()) {
        if (engine::IoSystem* io = engine::IoSystem::Current()) {
            folder = io->data().Root();
        }
    }
    saveDataFilePath = folder / std::string(SaveFileName);
    tempSaveDataFilePath = folder / std::string(TempSaveFileName);
    // A temporary save left by a kill between its write and its rename is never
    // read: the save file itself is the last complete save.
    if (engine::FileUtil::Exists(tempSaveDataFilePath)) {
        engine::Log::Info("removing {} left by an interrupted save", tempSaveDataFilePath.string());
        engine::FileUtil::Remove(tempSaveDataFilePath);
    }
    LoadSaveData();
}

// ---- resources ----

int32_t PlayerManager::GetResource(Config::Resources resource) const {
    // A resource has no entry until it is first added or set, and a missing entry counts as 0.
    for (const auto& [r, v] : resources) {
        if (r == resource) {
            return v;
        }
    }
    return 0;
}

// Changes a resource by a signed amount: the energy rules may refuse it, then the amount changes
// in memory, then events, the save and the reports follow in that order. The balance is not
// checked against 0, so a caller that spends has to check it beforehand.
void PlayerManager::AddResource(Config::Resources resource, int32_t value,
                                const std::string& sectorId, bool dispatchEvents, bool saveData,
                                bool animateTopPanel) {
    if (resource == Config::Resources::ENERGY) {
        // Permanent energy stops every energy change; infinite energy every spend.
        if (const ShopManager* shop = GameManager::ShopManager.Get()) {
            if (shop->SaveData().pernamentEnergy) {
                return;
            }
        } else {
            GameManager::LogEmptySlot("ShopManager", "saveData.pernamentEnergy");
        }
        // Only spending is blocked under infinite energy; gains still go through. An empty manager
        // slot is logged and blocks nothing.
        if (value < 0) {
            if (const EnergyManager* energy = GameManager::EnergyManager.Get()) {
                if (energy->InfinityEnergy()) {
                    return;
                }
            } else {
                GameManager::LogEmptySlot("EnergyManager", "InfinityEnergy");
            }
        }
    }
    int32_t amount = 0;
    bool found = false;
    // The sum uses unsigned arithmetic because signed overflow is undefined in C++. 5 plus -3
    // still gives 2, while 2147483647 plus 1 becomes -2147483648.
    for (auto& [r, v] : resources) {
        if (r == resource) {
            // Amounts wrap like the 32-bit integers they are saved as.
            v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(value));
            amount = v;
            found = true;
            break;
        }
    }
    if (!found) {
        // The first change of a resource creates its entry, with the change itself as the amount,
        // even a negative one.
        resources.emplace_back(resource, value);
        amount = value;
    }
    // The amount is already stored here, so a listener that calls GetResource sees the new value.
    // The first event names the resource, the second also carries the change.
    if (dispatchEvents) {
        if (EventManager* events = GameManager::EventManager.Get()) {
            events->DispatchOnResourceChanged(resource, sectorId, animateTopPanel);
            events->DispatchOnResourceWithValueChanged(resource, value);
        }
    }
    if (saveData) {
        SaveData();
    }
    // At most one of the three reports is sent. The energy one looks at the new amount, not at the
    // direction: dropping from 12 to 8 reports, and so does a gain from 3 to 7.
    if (resource == Config::Resources::MAIN_CURRENCY && value >= 1) {
        if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
            orvo->ReportCurrencyAccrual(value, std::string(Config::ResourceName(resource)));
        } else {
            GameManager::LogEmptySlot("OrvoManager", "ReportCurrencyAccrual");
        }
    } else if (resource == Config::Resources::ENERGY && amount <= 9) {
        ReportToBoth("ReportNoEnergy", [](AnalyticsReporter& r) { r.ReportNoEnergy(); });
    } else if (resource == Config::Resources::SPECIAL_CURRENCY && value < 0) {
        if (FacebookController* social = GameManager::FacebookController.Get()) {
            social->LogSpentCredits(value);
        } else {
            GameManager::LogEmptySlot("FacebookController", "LogSpentCredits");
        }
    }
}

// Stores an absolute amount. Unlike AddResource it applies no energy rules, sends no reports and
// raises only the plain change event, since there is no difference to pass on.
void PlayerManager::SetResource(Config::Resources resource, int32_t value, bool dispatchEvents,
                                bool saveData, bool animateTopPanel) {
    bool found = false;
    for (auto& [r, v] : resources) {
        if (r == resource) {
            v = value;
            found = true;
            break;
        }
    }
    if (!found) {
        resources.emplace_back(resource, value);
    }
    if (dispatchEvents) {
        if (EventManager* events = GameManager::EventManager.Get()) {
            events->DispatchOnResourceChanged(resource, std::string(), animateTopPanel);
        }
    }
    if (saveData) {
        SaveData();
    }
}

// ---- maps, sectors, locations ----

std::vector<SectorData>* PlayerManager::FindMap(const std::string& mapId) {
    // The pointer leads into mapData itself. Do not hold it across an EnsureMap for another map,
    // which may add an entry and move the lists.
    for (auto& [id, list] : mapData) {
        if (id == mapId) {
            return &list;
        }
    }
    return nullptr;
}

const std::vector<SectorData>* PlayerManager::FindMap(const std::string& mapId) const {
    // Casting const away is sound because the search changes nothing; the result is const again on
    // return.
    return const_cast<PlayerManager*>(this)->FindMap(mapId);
}

// Returns the map's list and adds an empty one for an unknown id. An entry in mapData therefore
// does not mean that any sector of that map is unlocked.
std::vector<SectorData>& PlayerManager::EnsureMap(const std::string& mapId) {
    if (std::vector<SectorData>* list = FindMap(mapId)) {
        return *list;
    }
    mapData.emplace_back(mapId, std::vector<SectorData>{});
    return mapData.back().second;
}

SectorData PlayerManager::NewSectorData(const std::string& sectorId) {
    SectorData s;
    s.sectorId = sectorId;
    // A fresh sector starts with a default building record. One that came from a save may lack it,
    // which is why the building methods below check before they use it.
    s.buildingUpgrade = BuildingUpgrade{};
    return s;
}

SectorData* PlayerManager::GetSectorData(const std::string& mapId, const std::string& sectorId) {
    std::vector<SectorData>* list = FindMap(mapId);
    if (list == nullptr) {
        return nullptr;
    }
    for (SectorData& s : *list) {
        if (s.sectorId == sectorId) {
            return &s;
        }
    }
    return nullptr;
}

const SectorData* PlayerManager::GetSectorData(const std::string& mapId,
                                               const std::string& sectorId) const {
    return const_cast<PlayerManager*>(this)->GetSectorData(mapId, sectorId);
}

bool PlayerManager::IsSectorUnlocked(const std::string& mapId, const std::string& sectorId) const {
    // The record is the unlock: a sector counts as unlocked exactly while it has one, and
    // LockSector locks it by erasing the record.
    return GetSectorData(mapId, sectorId) != nullptr;
}

void PlayerManager::UnlockSector(const std::string& mapId, const std::string& sectorId) {
    // Once only: a second record would shadow the first, and a second unlock
    // would be reported and paid again.
    if (IsSectorUnlocked(mapId, sectorId)) {
        return;
    }
    // Stored before the event and the reports, so a listener that asks IsSectorUnlocked gets true.
    // SaveData is not called here; that is left to the caller.
    EnsureMap(mapId).push_back(NewSectorData(sectorId));
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->OnSectorUnlocked(mapId, sectorId);
    }
    ReportToBoth("ReportUnlockSector",
                 [&](AnalyticsReporter& r) { r.ReportUnlockSector(sectorId); });
}

// Erases the sector's record together with the scores of its locations. False means there was
// nothing to erase, which Patch_0002 uses to refund only a sector that was really unlocked. It
// raises no event and does not save.
bool PlayerManager::LockSector(const std::string& mapId, const std::string& sectorId) {
    std::vector<SectorData>* list = FindMap(mapId);
    if (list == nullptr) {
        return false;
    }
    auto it = std::find_if(list->begin(), list->end(),
                           [&](const SectorData& s) { return s.sectorId == sectorId; });
    if (it == list->end()) {
        return false;
    }
    list->erase(it);
    return true;
}

std::vector<SectorData>& PlayerManager::GetAllUnlockedSectors(const std::string& mapId) {
    // Callers get a reference they may change, so this shared list is emptied at each use;
    // otherwise one caller's additions would show up for the next.
    static std::vector<SectorData> none;
    if (mapId.empty()) {
        none.clear();
        return none;
    }
    return EnsureMap(mapId);
}

void PlayerManager::UnlockLocation(const std::string& mapId, const std::string& sectorId,
                                   const std::string& locationId) {
    // A location can be unlocked only inside an unlocked sector; for a locked one nothing is
    // stored or reported.
    SectorData* sector = GetSectorData(mapId, sectorId);
    if (sector == nullptr) {
        return;
    }
    // An existing record keeps its scores, so unlocking again costs no progress. The report below
    // is sent in both cases.
    if (GetLocationData(mapId, sectorId, locationId) == nullptr) {
        LocationData l;
        l.locationId = locationId;
        l.score = Config::UNLOCKED_LOCATION;
        l.totalScore = 0;
        sector->locationData.push_back(std::move(l));
    }
    ReportToBoth("ReportUnlockLocation",
                 [&](AnalyticsReporter& r) { r.ReportUnlockLocation(locationId); });
}

// Null when the sector is locked or the location has no record. The pointer leads into the
// sector's list, so a later addition to that list can invalidate it.
LocationData* PlayerManager::GetLocationData(const std::string& mapId, const std::string& sectorId,
                                             const std::string& locationId) {
    SectorData* sector = GetSectorData(mapId, sectorId);
    if (sector == nullptr) {
        return nullptr;
    }
    for (LocationData& l : sector->locationData) {
        if (l.locationId == locationId) {
            return &l;
        }
    }
    return nullptr;
}

const LocationData* PlayerManager::GetLocationData(const std::string& mapId,
                                                   const std::string& sectorId,
                                                   const std::string& locationId) const {
    return const_cast<PlayerManager*>(this)->GetLocationData(mapId, sectorId, locationId);
}

bool PlayerManager::IsLocationUnlocked(const std::string& mapId, const std::string& sectorId,
                                       const std::string& locationId) const {
    return GetLocationData(mapId, sectorId, locationId) != nullptr;
}

// ---- scores and stars ----

void PlayerManager::AddScore(const std::string& mapId, const std::string& sectorId,
                             const std::string& locationId, int32_t score) {
    // Creates whatever is missing on the way down, map, sector and location. A score thereby also
    // unlocks the sector and the location, without the event and reports of UnlockSector and
    // UnlockLocation.
    std::vector<SectorData>& list = EnsureMap(mapId);
    SectorData* sector = GetSectorData(mapId, sectorId);
    if (sector == nullptr) {
        list.push_back(NewSectorData(sectorId));
        // The pointer is taken after the push, because growing the vector can move its elements.
        sector = &list.back();
    }
    LocationData* location = GetLocationData(mapId, sectorId, locationId);
    if (location == nullptr) {
        LocationData l;
        l.locationId = locationId;
        l.score = score;
        l.totalScore = score;
        sector->locationData.push_back(std::move(l));
        return;
    }
    // score keeps the best single result and totalScore the sum of them. With a best of 300, a
    // total of 500 and a new score of 250, the best stays 300 and the total becomes 750. The total
    // wraps like the resource amounts.
    location->score = std::max(location->score, score);
    location->totalScore = static_cast<int32_t>(static_cast<uint32_t>(location->totalScore) +
                                                static_cast<uint32_t>(score));
}

// A location without a record gives 0 here, so the answer alone does not tell an unknown location
// from a score of 0. The overload without a sector can, as it returns -1.
int32_t PlayerManager::GetScore(const std::string& mapId, const std::string& sectorId,
                                const std::string& locationId) const {
    const LocationData* l = GetLocationData(mapId, sectorId, locationId);
    return l != nullptr ? l->score : 0;
}

int32_t PlayerManager::GetTotalScore(const std::string& mapId, const std::string& sectorId,
                                     const std::string& locationId) const {
    const LocationData* l = GetLocationData(mapId, sectorId, locationId);
    return l != nullptr ? l->totalScore : 0;
}

// Walks the map's sectors in stored order and takes the first record with this id. -1 means that
// no sector holds one, which differs from a stored score of 0.
int32_t PlayerManager::GetScore(const std::string& mapId, const std::string& locationId) const {
    if (const std::vector<SectorData>* list = FindMap(mapId)) {
        for (const SectorData& s : *list) {
            for (const LocationData& l : s.locationData) {
                if (l.locationId == locationId) {
                    return l.score;
                }
            }
        }
    }
    return -1;
}

// Unlike the matching GetScore this returns 0, not -1, when there is no record, so totals can be
// added up without a check.
int32_t PlayerManager::GetTotalScore(const std::string& mapId,
                                     const std::string& locationId) const {
    if (const std::vector<SectorData>* list = FindMap(mapId)) {
        for (const SectorData& s : *list) {
            for (const LocationData& l : s.locationData) {
                if (l.locationId == locationId) {
                    return l.totalScore;
                }
            }
        }
    }
    return 0;
}

// Stars follow from the total over all plays, not from the best score. With thresholds 100, 200
// and 300, a total of 200 gives one star and 201 gives two. Cutscenes and minigames have none, and
// neither does a location whose content is not loaded.
int32_t PlayerManager::GetStars(const std::string& mapId, const std::string& sectorId,
                                const std::string& locationId) const {
    if (mapData.empty()) {
        return 0;
    }
    const Location* location = PlayerContent::GetLocation(mapId, sectorId, locationId);
    if (location == nullptr || location->isCutscene || location->isMiniGame) {
        return 0;
    }
    const LocationData* record = GetLocationData(mapId, sectorId, locationId);
    if (record == nullptr) {
        return 0;
    }
    // A total equal to a threshold does not yet earn that star.
    return static_cast<int32_t>(std::count_if(location->hoLocation.stars.begin(),
                                              location->hoLocation.stars.end(),
                                              [&](int32_t t) { return t < record->totalScore; }));
}

int32_t PlayerManager::GetAllStars(const std::string& mapId) const {
    int32_t stars = 0;
    if (const std::vector<SectorData>* list = FindMap(mapId)) {
        for (const SectorData& s : *list) {
            for (const LocationData& l : s.locationData) {
                // Each record is looked up again in the content, so the sum is 0 while the map's
                // content is not loaded, even if scores are stored.
                stars += GetStars(mapId, s.sectorId, l.locationId);
            }
        }
    }
    return stars;
}

// ---- content walks ----

std::vector<const Location*> PlayerManager::GetAllLocations() const {
    // The pointers lead into the content of the current map and hold only as long as that content
    // stays in place. The stable sort keeps the content's order among equal prestige levels.
    std::vector<const Location*> out;
    for (const Sector& s : PlayerContent::Sectors(GameManager::MapId)) {
        for (const Location& l : s.locations) {
            out.push_back(&l);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Location* a, const Location* b) {
        return a->prestigeLevel < b->prestigeLevel;
    });
    return out;
}

// Finds the unlocked hidden-object location with the highest prestige level; among equal levels
// the later one in content order wins. Empty when none is unlocked or the content is not loaded.
std::string PlayerManager::GetLastUnlockedLocation(const std::string& mapId) const {
    struct Entry {
        const Sector* sector;
        const Location* location;
    };
    std::vector<Entry> hos;
    for (const Sector& s : PlayerContent::Sectors(mapId)) {
        for (const Location& l : s.locations) {
            if (l.isHO) {
                hos.push_back({&s, &l});
            }
        }
    }
    std::stable_sort(hos.begin(), hos.end(), [](const Entry& a, const Entry& b) {
        return a.location->prestigeLevel < b.location->prestigeLevel;
    });
    std::string last;
    // Goes through the whole list instead of stopping at the first locked entry, since unlocks can
    // have gaps: with levels 1, 2 and 3 and only 1 and 3 unlocked, the answer is 3.
    for (const Entry& e : hos) {
        if (GetLocationData(mapId, e.sector->id, e.location->id) != nullptr) {
            last = e.location->id;
        }
    }
    return last;
}

SuperPlayData PlayerManager::GetSuperPlayData(const std::string& mapId) {
    // The sorted list is built once and kept for later calls. While no playable location is found
    // it stays empty, so the next call tries again.
    if (superPlayLocationDatas.empty()) {
        for (const Sector& s : PlayerContent::Sectors(mapId)) {
            for (const Location& l : s.locations) {
                if (!PlayerContent::IsPlayable(l)) {
                    continue;
                }
                int32_t prestige = 0;
                // A location without the row keeps prestige 0. It is logged but stays in the list
                // and sorts among the first.
                if (!PlayerContent::PrestigeRequirement(l, prestige)) {
                    engine::Log::Error("location {} has no PRESTIGE unlock requirement", l.id);
                }
                superPlayLocationDatas.push_back({prestige, l});
            }
        }
        std::stable_sort(superPlayLocationDatas.begin(), superPlayLocationDatas.end(),
                         [](const SuperPlayLocationData& a, const SuperPlayLocationData& b) {
                             return a.prestige < b.prestige;
                         });
    }
    SuperPlayData answer;
    if (superPlayLocationDatas.empty()) {
        return answer;
    }
    const Location& fallback = superPlayLocationDatas.back().location;
    // The last entry in prestige order is the answer when everything is done, so a caller gets a
    // location as long as the list is not empty.
    answer = {PlayerContent::GetSectorForLocation(mapId, fallback.id), fallback.id};
    for (const SuperPlayLocationData& entry : superPlayLocationDatas) {
        const Location& l = entry.location;
        std::string sectorId = PlayerContent::GetSectorForLocation(mapId, l.id);
        // Assumed done until something is found missing. A hidden-object location with no named
        // special object therefore counts as done and is passed over.
        bool done = true;
        if (l.isHO) {
            bool oneNeeded = std::find(locationsWithOneSpecialObjectNeeded.begin(),
                                       locationsWithOneSpecialObjectNeeded.end(),
                                       l.id) != locationsWithOneSpecialObjectNeeded.end();
            for (const std::string& item : l.hoLocation.specialObjects) {
                if (item.empty()) {
                    continue;
                }
                if (!inventoryManager->IsItemInInventory(mapId, sectorId, l.id, item, true)) {
                    done = false;
                }
                // For the listed locations the first non-empty item decides alone. Empty names
                // were skipped above and do not use up that one check.
                if (oneNeeded) {
                    break;
                }
            }
        } else if (l.isCutscene) {
            done = IsCutsceneWatched(l.id);
        } else if (l.isMiniGame) {
            done = IsMiniGamePlayed(l.id);
        }
        if (!done) {
            // The list is sorted by prestige, so the first unfinished entry is also the one with
            // the lowest requirement.
            return {sectorId, l.id};
        }
    }
    return answer;
}

// Asks for every named special object, also at the locations where GetSuperPlayData is content
// with one. It checks against the current map, and a location of no playable kind is never
// complete.
bool PlayerManager::IsLocationFullyCompleted(const Location& location,
                                             const std::string& sectorId) const {
    if (location.isHO) {
        for (const std::string& item : location.hoLocation.specialObjects) {
            if (!item.empty() && !inventoryManager->IsItemInInventory(GameManager::MapId, sectorId,
                                                                      location.id, item, true)) {
                return false;
            }
        }
        return true;
    }
    if (location.isCutscene) {
        return IsCutsceneWatched(location.id);
    }
    if (location.isMiniGame) {
        return IsMiniGamePlayed(location.id);
    }
    return false;
}

bool PlayerManager::IsPlayingSector(const std::string& sectorId) const {
    // Looks only at the content of the fixed start map: a sector counts when it has at least one
    // location there, whatever the player has unlocked.
    const Sector* s = PlayerContent::GetSector(std::string(Config::START_MAP_ID_ORVO), sectorId);
    return s != nullptr && !s->locations.empty();
}

// ---- sector upgrades ----

void PlayerManager::StartUpgradeSector(const std::string& mapId, const std::string& sectorId) {
    SectorData* s = GetSectorData(mapId, sectorId);
    const Sector* content = PlayerContent::GetSector(mapId, sectorId);
    // The level comes from the save: widened before the step so a huge one cannot overflow.
    const int64_t nextLevel = s != nullptr ? static_cast<int64_t>(s->upgradeLevel) + 1 : 0;
    // A negative number turned into size_t would become a huge index, so it is raised to 0 first;
    // the test below still rejects it through nextLevel itself.
    const size_t next = static_cast<size_t>(std::max<int64_t>(nextLevel, 0));
    // With three upgrade rows, a sector at level 1 goes on to row 2, while one at level 2 would
    // need row 3 and is refused. A locked sector is refused before its null pointer is used.
    if (s == nullptr || content == nullptr || nextLevel < 0 || next >= content->upgrades.size()) {
        engine::Log::Error("StartUpgradeSector {}: no unlocked sector with a next level", sectorId);
        return;
    }
    s->startUpgradeTime = NowText();
    // The duration comes from the row of the level being built, unlike the building upgrade below,
    // which takes the row of the current level.
    s->endUpgradeTime = TextIn(content->upgrades[next].time);
    s->speedUpUpgradeCounter = 0;
}

// Raises the level and ends the countdown. It does not compare the end time with the clock: the
// caller decides when the upgrade is over. Empty time texts mean that none is running.
void PlayerManager::FinishUpgradeSector(const std::string& mapId, const std::string& sectorId) {
    SectorData* s = GetSectorData(mapId, sectorId);
    if (s == nullptr) {
        engine::Log::Error("FinishUpgradeSector {}: sector is locked", sectorId);
        return;
    }
    s->upgradeLevel = SaturatingAdd(s->upgradeLevel, 1);
    s->startUpgradeTime.clear();
    s->endUpgradeTime.clear();
    s->speedUpUpgradeCounter = 0;
    const int32_t level = s->upgradeLevel;
    ReportToBoth("ReportSectorUpgrade",
                 [&](AnalyticsReporter& r) { r.ReportSectorUpgrade(sectorId, level); });
}

void PlayerManager::ModifySpeedUpUpgradeCounter(const std::string& mapId,
                                                const std::string& sectorId) {
    // The count belongs to the running upgrade: StartUpgradeSector and FinishUpgradeSector both
    // set it back to 0. A locked sector is ignored.
    if (SectorData* s = GetSectorData(mapId, sectorId)) {
        s->speedUpUpgradeCounter = SaturatingAdd(s->speedUpUpgradeCounter, 1);
    }
}

void PlayerManager::StartUpgradeSectorBuilding(const std::string& mapId,
                                               const std::string& sectorId) {
    SectorData* s = GetSectorData(mapId, sectorId);
    const Sector* content = PlayerContent::GetSector(mapId, sectorId);
    // The current level is used as an index into the rows, so three rows allow levels 0 to 2.
    // Negative levels, which a save can contain, are refused before the cast.
    if (s == nullptr || content == nullptr || s->upgradeLevel < 0 ||
        static_cast<size_t>(s->upgradeLevel) >= content->upgrades.size()) {
        engine::Log::Error("StartUpgradeSectorBuilding {}: no level row", sectorId);
        return;
    }
    if (!s->buildingUpgrade) {
        s->buildingUpgrade = BuildingUpgrade{};
    }
    s->buildingUpgrade->startUpgradeTime = NowText();
    s->buildingUpgrade->endUpgradeTime =
        TextIn(content->upgrades[static_cast<size_t>(s->upgradeLevel)].time);
    // With the countdown running, the bubble for a ready upgrade no longer fits, so it is taken
    // away and the video one is shown. The times are already stored if there is no tooltip
    // controller.
    if (TooltipController* tooltips = GameManager::TooltipController.Get()) {
        tooltips->RemoveUpgradeReadyTooltip(mapId, sectorId);
        tooltips->AddVideoTooltip(mapId, sectorId);
    } else {
        GameManager::LogEmptySlot("TooltipController", "AddVideoTooltip");
    }
}

void PlayerManager::SetSectorBuildingUpgradeState(const std::string& mapId,
                                                  const std::string& sectorId,
                                                  BuildingUpgradeState state) {
    if (SectorData* s = GetSectorData(mapId, sectorId)) {
        // The part is created on demand, so the state is not lost on a record that was loaded
        // without one.
        if (!s->buildingUpgrade) {
            s->buildingUpgrade = BuildingUpgrade{};
        }
        s->buildingUpgrade->state = state;
    }
}

// A locked sector and one without a building record both answer DIALOG, so callers need no check
// of their own.
BuildingUpgradeState PlayerManager::GetBuildingUpgradeState(const std::string& mapId,
                                                            const std::string& sectorId) const {
    const SectorData* s = GetSectorData(mapId, sectorId);
    return s != nullptr && s->buildingUpgrade ? s->buildingUpgrade->state
                                              : BuildingUpgradeState::DIALOG;
}

// Puts the building back to level 0 for the next round. If another sector level can follow, a new
// countdown starts and gets its bubble; otherwise the times are cleared. In both cases the state
// becomes WAIT and the ready and video bubbles go away.
void PlayerManager::ResetSectorBuildingUpgradeLevel(const std::string& mapId,
                                                    const std::string& sectorId) {
    SectorData* s = GetSectorData(mapId, sectorId);
    if (s == nullptr) {
        engine::Log::Error("ResetSectorBuildingUpgradeLevel {}: sector is locked", sectorId);
        return;
    }
    if (!s->buildingUpgrade) {
        s->buildingUpgrade = BuildingUpgrade{};
    }
    BuildingUpgrade& b = *s->buildingUpgrade;
    b.buildingUpgradeLevel = 0;
    const Sector* content = PlayerContent::GetSector(mapId, sectorId);
    bool hasNext = false;
    // An empty manager slot leaves hasNext false, so the reset then ends without a new countdown.
    if (const UpgradeManager* upgrades = GameManager::UpgradeManager.Get()) {
        hasNext = upgrades->HasNextUpgradeLevel(mapId, sectorId);
    } else {
        GameManager::LogEmptySlot("UpgradeManager", "HasNextUpgradeLevel");
    }
    TooltipController* tooltips = GameManager::TooltipController.Get();
    if (tooltips == nullptr) {
        GameManager::LogEmptySlot("TooltipController", "AddUpgradeTooltip");
    }
    // HasNextUpgradeLevel answers for the level after this one, while the index used below is the
    // current level, so its range is checked here separately.
    if (hasNext && content != nullptr && s->upgradeLevel >= 0 &&
        static_cast<size_t>(s->upgradeLevel) < content->upgrades.size()) {
        b.startUpgradeTime = NowText();
        b.endUpgradeTime = TextIn(content->upgrades[static_cast<size_t>(s->upgradeLevel)].time);
        if (tooltips != nullptr) {
            // The last step's bubble, if any, would keep the old times.
            tooltips->RemoveUpgradeTooltip(mapId, sectorId);
            tooltips->AddUpgradeTooltip(mapId, sectorId, false, true, b.startUpgradeTime,
                                        b.endUpgradeTime);
        }
    } else {
        b.startUpgradeTime.clear();
        b.endUpgradeTime.clear();
    }
    b.state = BuildingUpgradeState::WAIT;
    if (tooltips != nullptr) {
        tooltips->RemoveUpgradeReadyTooltip(mapId, sectorId);
        tooltips->RemoveVideoTooltip(mapId, sectorId);
    }
}

// ---- watched list ----

bool PlayerManager::ContainsWatched(const std::string& id) const {
    return std::find(watchedCutscenes.begin(), watchedCutscenes.end(), id) !=
           watchedCutscenes.end();
}

void PlayerManager::AddWatchedCutscene(const std::string& id) {
    // An id is kept once. A repeat also leaves unlockLocationRequirements alone, so a mark set by
    // RefreshData in the meantime is not replaced.
    if (ContainsWatched(id)) {
        return;
    }
    watchedCutscenes.push_back(id);
    unlockLocationRequirements = "cutscene";
}

bool PlayerManager::IsCutsceneWatched(const std::string& id) const {
    return ContainsWatched(id);
}

// ---- ad cooldowns ----

namespace {

// The current map's parameters count; before a map is set, those of the last scene are used. Null
// means its content is not loaded: the cooldown setters then use 0 seconds and the rating window
// is not shown.
const GameParameters* CurrentParameters(const std::string& lastSceneId) {
    const std::string& map = GameManager::MapId.empty() ? lastSceneId : GameManager::MapId;
    const GameParameters* p = PlayerContent::GetGameParameters(map);
    if (p == nullptr) {
        engine::Log::Debug("no content for map {}: ad cooldowns count 0 seconds", map);
    }
    return p;
}

}  // namespace

// Seconds until the stored end: positive while the countdown runs, 0 or negative once it is over.
// An end at 1000 s gives 1 at 998500 ms and 0 at 1000500 ms. An empty or unreadable text gives a
// large negative number, so a broken date cannot block an ad.
int64_t PlayerManager::RestSeconds(const std::string& endText) const {
    const engine::WallClock& clock = Common::Clock();
    engine::CivilTime end;
    int64_t endSeconds = EARLIEST_UNIX_SECONDS;
    if (!endText.empty() && Helper::TryParseDateTime(endText, clock, end)) {
        endSeconds = Common::DateTimeToUTCTimestamp(end);
    }
    // Whole seconds, the fraction cut off towards zero.
    return (endSeconds * 1000 - clock.NowUnixMs()) / 1000;
}

// Starts the countdown now. Both moments are stored as text, and the end is fixed here, so a later
// change of the content's duration does not affect a countdown that already runs.
void PlayerManager::SetRewardVideoTime() {
    const GameParameters* p = CurrentParameters(lastSceneId);
    rewardVideoTime.rewardVideoStartTime = NowText();
    rewardVideoTime.rewardVideoEndTime = TextIn(p != nullptr ? p->reducedEnergyTime : 0);
}

// Only reads: without a stored end it reports the time as long past. The shop slot getters below
// start a countdown in that case instead.
int64_t PlayerManager::GetRewardVideoRestTime() const {
    return RestSeconds(rewardVideoTime.rewardVideoEndTime);
}

void PlayerManager::SetRewardSpecialBookShopSlotVideoTime() {
    const GameParameters* p = CurrentParameters(lastSceneId);
    if (!rewardSpecialBookShopSlotVideoTime) {
        rewardSpecialBookShopSlotVideoTime = RewardSpecialBookShopSlotVideoTime{};
    }
    rewardSpecialBookShopSlotVideoTime->rewardVideoStartTime = NowText();
    rewardSpecialBookShopSlotVideoTime->rewardVideoEndTime =
        TextIn(p != nullptr ? p->specialBookAdShopSlotVideoTimeInSeconds : 0);
}

int64_t PlayerManager::GetRewardSpecialBookShopSlotVideoRestTime() {
    // The first question starts the countdown, so a slot that was never set answers with about its
    // full duration rather than as ready. The change stays in memory until the next save.
    if (!rewardSpecialBookShopSlotVideoTime ||
        rewardSpecialBookShopSlotVideoTime->rewardVideoEndTime.empty()) {
        SetRewardSpecialBookShopSlotVideoTime();
    }
    return RestSeconds(rewardSpecialBookShopSlotVideoTime->rewardVideoEndTime);
}

namespace {

// Shared by the three shop slots below: makes the record if it is absent and overwrites both
// times, so a countdown still running begins anew.
void StartSlot(std::optional<RewardAdShopSlotData>& slot, int32_t seconds) {
    if (!slot) {
        slot = RewardAdShopSlotData{};
    }
    slot->startTime = NowText();
    slot->endTime = TextIn(seconds);
}

}  // namespace

void PlayerManager::SetMainCurrencyAdShopSlotVideoTime() {
    const GameParameters* p = CurrentParameters(lastSceneId);
    StartSlot(mainCurrencyRewardAdShopSlotData,
              p != nullptr ? p->mainCurrencyAdShopSlotVideoTimeInSeconds : 0);
}

int64_t PlayerManager::GetMainCurrencyAdShopSlotVideoTime() {
    // Follows the book slot's rule: an absent or empty end is set now, which also makes the
    // dereference below valid. The two getters after this one do the same for their own slots.
    if (!mainCurrencyRewardAdShopSlotData || mainCurrencyRewardAdShopSlotData->endTime.empty()) {
        SetMainCurrencyAdShopSlotVideoTime();
    }
    return RestSeconds(mainCurrencyRewardAdShopSlotData->endTime);
}

void PlayerManager::SetSpecialCurrencyAdShopSlotVideoTime() {
    const GameParameters* p = CurrentParameters(lastSceneId);
    StartSlot(specialCurrencyRewardAdShopSlotData,
              p != nullptr ? p->specialCurrencyAdShopSlotVideoTimeInSeconds : 0);
}

int64_t PlayerManager::GetSpecialCurrencyAdShopSlotVideoTime() {
    if (!specialCurrencyRewardAdShopSlotData ||
        specialCurrencyRewardAdShopSlotData->endTime.empty()) {
        SetSpecialCurrencyAdShopSlotVideoTime();
    }
    return RestSeconds(specialCurrencyRewardAdShopSlotData->endTime);
}

void PlayerManager::SetWheelOfFortuneAdShopSlotVideoTime() {
    const GameParameters* p = CurrentParameters(lastSceneId);
    StartSlot(wheelOfFortuneAdShopSlotData,
              p != nullptr ? p->wheelOfFortuneAdShopSlotVideoInSeconds : 0);
}

int64_t PlayerManager::GetWheelOfFortuneAdShopSlotVideoTime() {
    if (!wheelOfFortuneAdShopSlotData || wheelOfFortuneAdShopSlotData->endTime.empty()) {
        SetWheelOfFortuneAdShopSlotVideoTime();
    }
    return RestSeconds(wheelOfFortuneAdShopSlotData->endTime);
}

// ---- preference marks ----

bool PlayerManager::CheckIfCanShowSpecialBook() const {
    engine::Prefs* prefs = Store();
    // The key being there is the whole mark; its value is not read. Without a preference store the
    // answer is no.
    return prefs != nullptr && prefs->HasKey(UnlockSpecialBookId);
}

void PlayerManager::SetSpecialBookShowed() {
    if (engine::Prefs* prefs = Store()) {
        // Writes the key that CheckIfCanShowSpecialBook looks for, so that check answers true from
        // now on. It lives in the preference store, not in the save, and is flushed at once
        // without waiting for SaveData.
        prefs->SetInt(UnlockSpecialBookId, 0);
        prefs->Save();
    }
}

bool PlayerManager::CheckIfCanShowMainAndSpecialCurrencyAdSlot() const {
    engine::Prefs* prefs = Store();
    return prefs != nullptr && prefs->HasKey(UnlockMainAndSpecialCurrencyId);
}

void PlayerManager::SetUnlockMainAndSpecialCurrencyAdSlot() {
    if (engine::Prefs* prefs = Store()) {
        prefs->SetInt(UnlockMainAndSpecialCurrencyId, 0);
        prefs->Save();
    }
}

bool PlayerManager::CheckIfCanShowEntranceChallengeWindow(const std::string& challengeId) const {
    engine::Prefs* prefs = Store();
    // Here the key works the other way round: its presence turns the window off, and without a
    // store the window may be shown.
    return prefs == nullptr || !prefs->HasKey(challengeId);
}

void PlayerManager::DisableEntranceWindowForChallenge(const std::string& challengeId) {
    if (engine::Prefs* prefs = Store()) {
        // The challenge id itself is the key, so it shares one namespace with the other preference
        // keys and must not equal any of them.
        prefs->SetInt(challengeId, 0);
        prefs->Save();
    }
}

// ---- rating and newsletter ----

bool PlayerManager::CheckIfCanShowRatingWindow() {
    const GameParameters* p = CurrentParameters(lastSceneId);
    if (p == nullptr) {
        return false;
    }
    int32_t stars = GetResource(Config::Resources::STARS);
    // 0 means that no goal is set yet. With a requirement of 10 and an interval of 5, a first call
    // at 12 stars sets the goal to 17 and answers false, while one at 8 stars sets it to 10.
    if (nextStarsRating == 0) {
        nextStarsRating = p->ratingStarsRequirement;
        if (stars >= nextStarsRating) {
            nextStarsRating = SaturatingAdd(stars, p->ratingStarsInterval);
        }
    }
    if (stars < nextStarsRating) {
        return false;
    }
    // The step is added to the old goal, not to the stars held: a goal of 10 passed with 11 stars
    // and an interval of 5 becomes 15.
    nextStarsRating = SaturatingAdd(nextStarsRating, p->ratingStarsInterval);
    return true;
}

NewsletterInfo& PlayerManager::GetNewsletterInfo() {
    // Created at first access, so even a caller that only reads leaves a default record behind.
    // The reference points into the optional and must not be kept across a reload.
    if (!newsletterInfo) {
        newsletterInfo = NewsletterInfo{};
    }
    return *newsletterInfo;
}

void PlayerManager::SetNewsletterEmail(const std::string& email) {
    GetNewsletterInfo().email = email;
}

void PlayerManager::SetNewsletterRewardAwarded(bool awarded) {
    GetNewsletterInfo().rewardAwarded = awarded;
}

void PlayerManager::RefreshData() {
    // Replaces the mark with the one the inventory gives, including a "cutscene" left by
    // AddWatchedCutscene.
    unlockLocationRequirements = inventoryManager->GetInventoryState();
}

// ---- the save ----

bool PlayerManager::IsSaveExist() const {
    // The path is empty until Init has set it; the answer is then no.
    return !saveDataFilePath.empty() && engine::FileUtil::Exists(saveDataFilePath);
}

void PlayerManager::ShowSaveErrorMessage() {
    // The report goes out first, so it does not depend on a UI being there.
    ReportToBoth("ReportSaveError", [](AnalyticsReporter& r) { r.ReportSaveError(); });
    // Only the map has a UI facade; elsewhere the report is all.
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowSaveGameErrorPanel();
    } else {
        GameManager::LogEmptySlot("UIController", "ShowSaveGameErrorPanel");
    }
}

namespace {

// A part's field of the record, streamed from where the part lives.
template <typename T>
void PutPart(SaveCbor::RecordWriter& root, std::string_view key, const PartValue<T>& part) {
    // An absent part is still passed to the writer under its key, as an empty optional. Leaving
    // the key out would break the sequence of fields that the writer follows.
    if (part.has_value()) {
        root.Field(key, *part);
    } else {
        root.Field(key, std::optional<T>());
    }
}

}  // namespace

// The parts in the record's order; each part's file says where it comes from.
game::SaveData PlayerManager::BuildSaveData() {
    using namespace saveparts;
    // The record last loaded goes to each part beside the live state, so that a part can draw on
    // either. This whole-record form serves the upload and the fallback of the streamed writer, so
    // a new part has to be added both here and in AppendRecord.
    const game::SaveData& k = kept_;
    game::SaveData d;
    d.playerInfo = PlayerInfoPart::Write(*this, k).Take();
    d.mapData = MapPart::Write(*this, k).Take();
    // The next four parts are dereferenced without a check, so their Write has to return a value
    // every time.
    d.hintData = *OldHintsPart::Write(*this, k).Take();
    d.hintsData = *HintsPart::Write(*this, k).Take();
    d.inventoryData = *InventoryPart::Write(*this, k).Take();
    d.resourceData = *ResourcesPart::Write(*this, k).Take();
    d.questData = QuestPart::Write(*this, k).Take();
    d.newQuestData = NewQuestPart::Write(*this, k).Take();
    d.collectionData = CollectionPart::Write(*this, k).Take();
    d.dialogData = DialogPart::Write(*this, k).Take();
    d.watchedCutscenes = WatchedCutscenesPart::Write(*this, k).Take();
    d.LootBoxElementData = LootBoxPart::Write(*this, k).Take();
    d.shopData = ShopPart::Write(*this, k).Take();
    d.flyingObjectData = FlyingObjectPart::Write(*this, k).Take();
    d.gameEventsData = GameEventsPart::Write(*this, k).Take();
    d.effectsData = EffectsPart::Write(*this, k).Take();
    d.specialOffersData = SpecialOffersPart::Write(*this, k).Take();
    d.mapDecorationData = MapDecorationPart::Write(*this, k).Take();
    d.achievementsData = AchievementsPart::Write(*this, k).Take();
    d.dailyData = DailyPart::Write(*this, k).Take();
    d.videoSaveData = VideoPart::Write(*this, k).Take();
    d.librarySaveData = LibraryPart::Write(*this, k).Take();
    d.safeSaveData = SafePart::Write(*this, k).Take();
    d.returnToGameGiftSaveData = ReturnToGameGiftPart::Write(*this, k).Take();
    d.challengeSaveData = ChallengePart::Write(*this, k).Take();
    // Carried over unchanged from the loaded record, so that saving does not drop it. AppendRecord
    // passes the same data to its writer.
    d.extra = k.extra;
    return d;
}

namespace {

// BuildSaveData's parts in its order, written as CBOR as they come. False when
// the record gained or moved a field that this writer does not know yet.
bool AppendRecord(const PlayerManager& p, const game::SaveData& k, SaveCbor::Writer& out) {
    using namespace saveparts;
    // Taken from the record type itself, so a field added there shows up in this list without a
    // change here. The calls below have to follow its order.
    static constexpr auto kRoot = SaveCbor::FieldNames<game::SaveData>();
    bool ok = true;
    SaveCbor::RecordWriter root(out, kRoot, k.extra);
    PutPart(root, PlayerInfoPart::Key, PlayerInfoPart::Write(p, k));
    // This part, the inventory and the watched list write straight into the output instead of
    // building a record first. Key and value are then two separate steps, and each Key must be
    // followed by exactly one value.
    root.Key(MapPart::Key);
    // The call stands before the && on purpose: with ok first, an earlier failure would skip the
    // encoding and leave a key without its value.
    ok = MapPart::Encode(p, k, out) && ok;
    PutPart(root, OldHintsPart::Key, OldHintsPart::Write(p, k));
    PutPart(root, HintsPart::Key, HintsPart::Write(p, k));
    root.Key(InventoryPart::Key);
    InventoryPart::Encode(p, out);
    PutPart(root, ResourcesPart::Key, ResourcesPart::Write(p, k));
    PutPart(root, QuestPart::Key, QuestPart::Write(p, k));
    PutPart(root, NewQuestPart::Key, NewQuestPart::Write(p, k));
    PutPart(root, CollectionPart::Key, CollectionPart::Write(p, k));
    PutPart(root, DialogPart::Key, DialogPart::Write(p, k));
    root.Key(WatchedCutscenesPart::Key);
    ok = WatchedCutscenesPart::Encode(p, k, out) && ok;
    PutPart(root, LootBoxPart::Key, LootBoxPart::Write(p, k));
    PutPart(root, ShopPart::Key, ShopPart::Write(p, k));
    PutPart(root, FlyingObjectPart::Key, FlyingObjectPart::Write(p, k));
    PutPart(root, GameEventsPart::Key, GameEventsPart::Write(p, k));
    PutPart(root, EffectsPart::Key, EffectsPart::Write(p, k));
    PutPart(root, SpecialOffersPart::Key, SpecialOffersPart::Write(p, k));
    PutPart(root, MapDecorationPart::Key, MapDecorationPart::Write(p, k));
    PutPart(root, AchievementsPart::Key, AchievementsPart::Write(p, k));
    PutPart(root, DailyPart::Key, DailyPart::Write(p, k));
    PutPart(root, VideoPart::Key, VideoPart::Write(p, k));
    PutPart(root, LibraryPart::Key, LibraryPart::Write(p, k));
    PutPart(root, SafePart::Key, SafePart::Write(p, k));
    PutPart(root, ReturnToGameGiftPart::Key, ReturnToGameGiftPart::Write(p, k));
    PutPart(root, ChallengePart::Key, ChallengePart::Write(p, k));
    // End comes first for the same reason, so the record is closed even when a part has already
    // failed.
    return root.End() && ok;
}

constexpr std::string_view kSlowWay = "save: the record's fields changed; writing it the slow way";

}  // namespace

engine::Bytes PlayerManager::EncodeSave() {
    // The new save is expected to be about as large as the last one; the added 4096 bytes leave
    // room for growth.
    SaveCbor::Writer out(lastSaveSize_ + 4096);
    // Space for the header goes in first, because it can be completed only when the payload is
    // there. SealInPlace does that without copying the payload.
    const uint8_t header[SaveFile::HEADER_SIZE] = {};
    out.Raw(header, sizeof header);
    // On false the bytes so far are dropped and the file is encoded again from a whole record,
    // which costs more but does not depend on the fixed field order.
    if (!AppendRecord(*this, kept_, out)) {
        engine::Log::Error("{}", kSlowWay);
        return SaveFile::Encode(BuildSaveData());
    }
    engine::Bytes file = out.Take();
    SaveFile::SealInPlace(file);
    return file;
}

// Does not look at disableSave. That lets SaveDataFromServer and ApplyTutorialPatch write while
// SaveData itself is blocked or not yet possible.
bool PlayerManager::WriteRecord(const game::SaveData& data, std::string& error) {
    return WriteFile(SaveFile::Encode(data), error);
}

bool PlayerManager::WriteFile(const engine::Bytes& file, std::string& error) {
    engine::IoResult r = SaveFile::Write(saveDataFilePath, tempSaveDataFilePath, file);
    if (!r) {
        error = r.error;
        // Otherwise the leftover would look to the next Init like a save that was interrupted.
        engine::FileUtil::Remove(tempSaveDataFilePath);
        return false;
    }
    // Updated only after success, so the size hint for the next encoding is that of a file that
    // was really written.
    lastSaveSize_ = file.size();
    return true;
}

// Writes the current state and, if uploads are on, also sends it as JSON. False covers a failed
// write as well as one that was not attempted; only the failed write is reported to the player.
bool PlayerManager::SaveData() {
    // Defer comes last, so StartUpSaves is asked only about a save that would otherwise take
    // place.
    if (disableSave || !IsInited() || StartUpSaves::Defer(*this)) {
        return false;
    }
    SimpleGameServerManager* server = GameManager::SimpleGameServerManager.Get();
    // The JSON copy costs about as much as the write; it is made only for an upload.
    const bool upload = server != nullptr && SimpleGameServerManager::IsEnabled();
    std::string json;
    std::string error;
    bool ok = false;
    // Exceptions from building, encoding or writing end as a failed save with a message, so
    // callers need to look only at the result.
    try {
        if (upload) {
            // An upload needs the whole record in memory for its JSON text, so the same record is
            // also used for the file and nothing is gathered twice.
            game::SaveData data = BuildSaveData();
            json = SaveFile::ToJsonText(data);
            ok = WriteRecord(data, error);
        } else {
            // Streamed: the disk writes each chunk while the next is encoded.
            bool known = true;
            {
                // The buffer is lent to the stream and taken back below, so its memory is reused
                // from save to save.
                SaveStream stream(saveDataFilePath, tempSaveDataFilePath, std::move(saveBuffer_));
                engine::IoResult r = stream.Open();
                if (r) {
                    // On false the stream holds an incomplete record and is not committed, so the
                    // save file is not replaced by it.
                    known = AppendRecord(*this, kept_, stream.Out());
                    if (known) {
                        r = stream.Commit();
                    }
                }
                saveBuffer_ = stream.TakeBuffer();
                // For an unknown record there is no outcome yet; ok and error are then set by the
                // fallback below.
                if (known) {
                    ok = r.ok;
                    error = r.error;
                    lastSaveSize_ = ok ? stream.Size() : lastSaveSize_;
                }
            }  // an uncommitted stream takes its temporary file with it
            // Runs only after the stream is gone: WriteRecord uses the same temporary path, and
            // the stream's clean-up would otherwise remove the new file.
            if (!known) {
                engine::Log::Error("{}", kSlowWay);
                ok = WriteRecord(BuildSaveData(), error);
            }
        }
    } catch (const std::exception& e) {
        error = e.what();
        // The exception may have come in the middle of a write, so a temporary file can be left.
        engine::FileUtil::Remove(tempSaveDataFilePath);
    }
    if (!ok) {
        engine::Log::Error("save failed, the previous save is kept: {}", error);
        ShowSaveErrorMessage();
    }
    if (server == nullptr) {
        GameManager::LogEmptySlot("SimpleGameServerManager", "SavePlayerState");
    } else if (!json.empty()) {
        server->SavePlayerState(json);
    }
    // The device settings are saved along with each attempt, whether or not the main save worked.
    if (playerGamePrefs) {
        playerGamePrefs->Save();
    }
    return ok;
}

bool PlayerManager::SaveDataFromServer(const std::string& jsonPlayerState) {
    // Set before anything else and left on for all outcomes. The state in memory is not the
    // restored one, so a later SaveData in this run would write over the restored file.
    disableSave = true;
    game::SaveData data;
    std::string error;
    // The text is read into a local record first; if it is refused, neither the file nor the state
    // in memory has been touched.
    if (!SaveFile::FromRestoredJsonText(jsonPlayerState, data, error)) {
        engine::Log::Warn("restored save not used, the save stays as it is: {}", error);
        return false;
    }
    if (!WriteRecord(data, error)) {
        engine::Log::Error("restored save not written, the previous save is kept: {}", error);
        return false;
    }
    return true;
}

// Works out whether the tutorial is done and stores the answer in the loaded record. False makes
// LoadSaveData start a new game; that includes the case of no loaded save.
bool PlayerManager::ApplyTutorialPatch(std::optional<game::SaveData>& loaded) {
    if (!loaded) {
        return false;
    }
    if (!loaded->playerInfo) {
        loaded->playerInfo = PlayerInfo{};
    }
    PlayerInfo& info = *loaded->playerInfo;
    // Records with a patch number above 3 carry the flag themselves and are trusted as they are.
    // For 3 and below it is derived again from the level and the tutorial's own record.
    if (info.patch > 3) {
        return info.isTutorialCompleted;
    }
    bool completed = true;
    // From level 5 on the tutorial counts as done without a look at the store. Below that, only a
    // stored list of ids that lacks the last step says otherwise; a missing key, unreadable text
    // or absent list leaves the answer true.
    if (info.playerLevel < 5) {
        engine::Prefs* prefs = Store();
        // The record the tutorial's start-up wrote a moment ago is not one of an
        // old version: an old save without a record counts as completed.
        ::game::NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
        bool stored = tutorial == nullptr || tutorial->HadStoredRecord();
        if (stored && prefs != nullptr && prefs->HasKey(NewTutorialManager::TutorialKey)) {
            auto parsed =
                engine::JsonUtil::Parse(prefs->GetString(NewTutorialManager::TutorialKey));
            const nlohmann::json* ids =
                parsed.ok ? engine::JsonUtil::FindArray(parsed.value, "ids") : nullptr;
            // Elements of the array are JSON values, so the step id is wrapped as one before the
            // comparison.
            if (ids != nullptr) {
                completed = std::find(ids->begin(), ids->end(),
                                      nlohmann::json(NewTutorialManager::LastStepId)) != ids->end();
            }
        }
    }
    info.isTutorialCompleted = completed;
    std::string error;
    // The patch number is not raised here, so until PatchManager has done that, the next load
    // derives the flag again. A failed write is only logged, as this run already has the answer in
    // memory.
    if (!WriteRecord(*loaded, error)) {
        engine::Log::Error("converted save not written back: {}", error);
    }
    return completed;
}

// Reads the save and picks one of three ways. An unreadable file ends the load with saving off; a
// usable one with the tutorial done goes to LoadFrom; a missing, damaged or unfinished one leads
// to NewGame, with an existing file moved aside first.
void PlayerManager::LoadSaveData() {
    std::optional<game::SaveData> loaded;
    // A damaged file that could not be moved aside still lies under the save's
    // name: it is neither deleted nor written over in this run.
    bool damagedInPlace = false;
    // Cleared first, so that a second load does not show the damage found by an earlier one.
    saveDamaged_ = false;
    damagedSaveCopy_.clear();
    SaveFile::ReadResult read = SaveFile::Read(saveDataFilePath);
    if (read.status == SaveFile::Status::Unreadable) {
        // Not damage: the bytes may be fine (another user's file, a failing card).
        // Moving it aside or starting a new game over it would lose it; this run
        // writes nothing and the loader tells the player and quits.
        engine::Log::Error(
            "save file {} cannot be read ({}); it is left as it is and the "
            "game stops without saving",
            saveDataFilePath.string(), read.message);
        saveUnreadable_ = true;
        saveProblem_ = read.message;
        disableSave = true;
        // The device settings have their own file and are loaded even now. The return then skips
        // both LoadFrom and NewGame, so no part receives any data.
        playerGamePrefs = std::make_unique<PlayerGamePrefs>(saveDataFilePath.parent_path());
        playerGamePrefs->Load();
        return;
    }
    if (read.status == SaveFile::Status::Corrupt) {
        std::filesystem::path aside = SaveFile::MoveAside(saveDataFilePath, Common::Clock());
        // An empty path from MoveAside means that the file could not be moved.
        damagedInPlace = aside.empty();
        saveDamaged_ = true;
        // The file name of an empty path is empty too, so the name is set only when a copy really
        // exists.
        damagedSaveCopy_ = aside.filename().string();
        if (damagedInPlace) {
            engine::Log::Error(
                "save file {} is damaged ({}) and could not be moved aside; it is kept as it "
                "is and this run starts a new game that is not saved",
                saveDataFilePath.string(), read.message);
        } else {
            engine::Log::Error("save file {} is damaged ({}); kept as {}; starting a new game",
                               saveDataFilePath.string(), read.message, aside.string());
        }
    } else if (read.Ok()) {
        loaded = std::move(read.data);
    }

    // Also entered when nothing was loaded, so a game that starts after a missing or damaged save
    // does not continue old tutorial progress.
    if (!ApplyTutorialPatch(loaded)) {
        if (::game::NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get()) {
            // The running manager clears its own state; only without one is its key deleted
            // directly from the store.
            tutorial->RemoveProgress();
        } else if (engine::Prefs* prefs = Store()) {
            prefs->DeleteKey(NewTutorialManager::TutorialKey);
            prefs->Save();
        }
        // An unfinished tutorial starts over on a fresh game. The save it leaves
        // is kept aside whole, never deleted: purchases may be in it.
        if (loaded && IsSaveExist()) {
            std::filesystem::path aside =
                SaveFile::MoveAside(saveDataFilePath, Common::Clock(), "restart");
            if (aside.empty()) {
                engine::Log::Error(
                    "save file {} of an unfinished tutorial could not be put aside; it is "
                    "kept as it is and this run starts a new game that is not saved",
                    saveDataFilePath.string());
                damagedInPlace = true;
            } else {
                engine::Log::Info(
                    "the tutorial was not finished: a new game starts; the old "
                    "save is kept as {}",
                    aside.string());
            }
        }
        // From here on the unfinished save is treated like no save, which leads to NewGame below.
        loaded.reset();
    }
    // Has to come before NewGame, whose last step is a SaveData that would write over the file
    // still lying under the save's name.
    if (damagedInPlace) {
        disableSave = true;
    }

    // Created before either way of starting, because a SaveData during the start also saves these
    // settings.
    playerGamePrefs = std::make_unique<PlayerGamePrefs>(saveDataFilePath.parent_path());
    playerGamePrefs->Load();

    if (loaded) {
        LoadFrom(*loaded);
        return;
    }
    NewGame();
}

// Each part hands its record to its owner, in the order the owners need them.
void PlayerManager::LoadFrom(const game::SaveData& data) {
    using namespace saveparts;
    // Stored before the parts are read, because a save during loading already passes kept_ to each
    // part. With the old value there, such a save could write outdated data.
    kept_ = data;
    PlayerInfoPart::Read(*this, data);
    MapPart::Read(*this, data);
    OldHintsPart::Read(*this, data);
    HintsPart::Read(*this, data);
    InventoryPart::Read(*this, data);
    ResourcesPart::Read(*this, data);
    QuestPart::Read(*this, data);
    NewQuestPart::Read(*this, data);
    CollectionPart::Read(*this, data);
    DialogPart::Read(*this, data);
    WatchedCutscenesPart::Read(*this, data);
    LootBoxPart::Read(*this, data);
    ShopPart::Read(*this, data);
    GameEventsPart::Read(*this, data);
    EffectsPart::Read(*this, data);
    SpecialOffersPart::Read(*this, data);
    MapDecorationPart::Read(*this, data);
    AchievementsPart::Read(*this, data);
    DailyPart::Read(*this, data);
    VideoPart::Read(*this, data);
    LibraryPart::Read(*this, data);
    ChallengePart::Read(*this, data);
    ReturnToGameGiftPart::Read(*this, data);
    SafePart::Read(*this, data);
    // Last: its owner may save while it loads.
    FlyingObjectPart::Read(*this, data);
}

void PlayerManager::NewGame() {
    using namespace saveparts;
    // Starts from an empty record, so nothing of a save loaded or refused earlier can return
    // through kept_. The same object is then passed to each Default, which can fill in its part.
    kept_ = game::SaveData{};
    // The parts that are records only first, so a save from a step below writes them.
    QuestPart::Default(*this, kept_);
    NewQuestPart::Default(*this, kept_);
    CollectionPart::Default(*this, kept_);
    DialogPart::Default(*this, kept_);
    LootBoxPart::Default(*this, kept_);
    ShopPart::Default(*this, kept_);
    GameEventsPart::Default(*this, kept_);
    EffectsPart::Default(*this, kept_);
    SpecialOffersPart::Default(*this, kept_);
    AchievementsPart::Default(*this, kept_);
    DailyPart::Default(*this, kept_);
    VideoPart::Default(*this, kept_);
    LibraryPart::Default(*this, kept_);
    ReturnToGameGiftPart::Default(*this, kept_);
    ChallengePart::Default(*this, kept_);
    OldHintsPart::Default(*this, kept_);
    InventoryPart::Default(*this, kept_);
    WatchedCutscenesPart::Default(*this, kept_);
    // Then those that start their owners, in the order the owners need.
    MapDecorationPart::Default(*this, kept_);
    PlayerInfoPart::Default(*this, kept_);
    MapPart::Default(*this, kept_);
    HintsPart::Default(*this, kept_);
    ResourcesPart::Default(*this, kept_);
    FlyingObjectPart::Default(*this, kept_);
    SafePart::Default(*this, kept_);

    // Puts the new game on disk right away. With disableSave set, or when StartUpSaves defers it,
    // the call writes nothing and the game goes on in memory.
    SaveData();
}

}  // namespace game
