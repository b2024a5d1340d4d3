/*
 * Keeps the player's flying objects from purchase through building, flight and rewards to sale,
 * along with path slots, promotions and a list of notification ids. Dates are stored as text and
 * compared with the clock; timers in TimeManager are set again from those dates after a load.
 * BuyFlyingObject makes a record, OnTimeEnd or a load past the end date finishes the build, and
 * the path functions tie the record to a slot. ResetPaths has to run before SetPaths, because only
 * existing slots can be marked. Records go out through ConvertToSaveData, notifications to the
 * preferences.
 */
#include "game/flying/FlyingObjectManager.h"

#include "game/content/ContentManager.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/flying/FlyingObjectController.h"
#include "game/flying/MapFlyingObject.h"
#include "game/map/MapController.h"
#include "game/rewards/daily/DailyRewardManager.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"

#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Writes a moment relative to now in the date text the records use; SecondsUntil reads it back.
// The offset is added to the UTC timestamp before the text is made.
std::string TextIn(int64_t seconds) {
    return Helper::ToDateTimeText(Common::UTCNowTimestamp() + seconds, Common::Clock());
}

// Seconds from now to a saved date text; negative once it has passed.
int64_t SecondsUntil(const std::string& text) {
    return Common::DateTimeToUTCTimestamp(Helper::ParseDateTime(text)) - Common::UTCNowTimestamp();
}

// Fits a 64-bit span into the 32-bit seconds a timer takes: -5 becomes 0, and 3000000000 becomes
// 2147483647 instead of wrapping to a negative number.
int32_t WholeSeconds(int64_t s) {
    return static_cast<int32_t>(std::clamp<int64_t>(s, 0, INT32_MAX));
}

// `call` is only the name written to the log when the slot is empty. The result can be null, so
// callers test it and go on without a timer; the saved dates still hold the truth.
TimeManager* Timers(const char* call) {
    TimeManager* timers = GameManager::TimeManager.Get();
    if (timers == nullptr) {
        GameManager::LogEmptySlot("TimeManager", call);
    }
    return timers;
}

// Works on its own copy, so the content list keeps its order. Objects with an equal `order` stay
// in the sequence in which they came.
std::vector<FlyingObject> ByOrder(std::vector<FlyingObject> list) {
    std::stable_sort(list.begin(), list.end(), [](const FlyingObject& a, const FlyingObject& b) {
        return a.order < b.order;
    });
    return list;
}

// Without a controller, or for an object that is not on the map, this gives a default Vec3, so a
// drop animation still gets a start point.
engine::Vec3 ObjectPosition(const std::string& id) {
    if (FlyingObjectController* controller = GameManager::FlyingObjectController.Get()) {
        if (MapFlyingObject* object = controller->GetMapFlyingObject(id)) {
            return object->CurrentPosition();
        }
    }
    return {};
}

// Adds each row to the player's resources and, with `drop`, also starts an animation from the
// object. The map is needed for the animation alone: if it is missing, the resources are still
// added.
void Pay(const std::vector<FlyingObjectReward>& rows, const std::string& id, bool drop,
         bool ownFactor) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
        return;
    }
    MapController* map = drop ? GameManager::MapController.Get() : nullptr;
    if (drop && map == nullptr) {
        GameManager::LogEmptySlot("MapController", "MakeDropAnimation");
    }
    for (const FlyingObjectReward& row : rows) {
        if (row.type == Config::Resources::NONE) {
            continue;
        }
        player->AddResource(row.type, row.value, std::string(), true, false, true);
        if (map != nullptr) {
            if (ownFactor) {
                // The last argument changes at 50: a row of 50 passes 5.0f, a row of 51 passes
                // 50.0f.
                map->MakeDropAnimation(row.type, row.value, ObjectPosition(id), false, std::nullopt,
                                       false, true, row.value <= 50 ? 5.0f : 50.0f);
            } else {
                map->MakeDropAnimation(row.type, row.value, ObjectPosition(id), false);
            }
        }
    }
}

}  // namespace

void FlyingObjectManager::Awake() {
    GameManager::Register(GameManager::FlyingObjectManager, this);
}

void FlyingObjectManager::Start() {
    if (TimeManager* timers = Timers("OnTimeEnd")) {
        // The callback goes through a reference that it tests, not through a bare `this`, so a
        // call that finds the manager gone does nothing. OnDestroy also drops the subscription.
        engine::Ref<FlyingObjectManager> self(this);
        timeEnd_ = timers->OnTimeEnd.Subscribe([self](const std::string& id) {
            if (FlyingObjectManager* m = self.Get()) {
                m->OnTimeEnd(id);
            }
        });
    }
}

void FlyingObjectManager::OnDestroy() {
    timeEnd_.Reset();
}

void FlyingObjectManager::Save() const {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
}

// A linear search, null when the id has no record. The pointer leads into `flyingObjectData`, so
// do not keep it across a purchase, a sale or a load, which add or erase records.
FlyingObjectData* FlyingObjectManager::Find(const std::string& id) {
    for (auto& [key, data] : flyingObjectData) {
        if (key == id) {
            return &data;
        }
    }
    return nullptr;
}

// The const_cast only lets this share Find, which changes nothing itself; the result is const
// again.
const FlyingObjectData* FlyingObjectManager::GetFlyingObjectData(const std::string& id) const {
    return const_cast<FlyingObjectManager*>(this)->Find(id);
}

// ---- save -------------------------------------------------------------------------------

void FlyingObjectManager::LoadData(const std::optional<FlyingObjectContainerData>& data) {
    // With no saved part the present state stays as it is; nothing is cleared.
    if (!data) {
        return;
    }
    flyingObjectData.clear();
    currentPromotions.clear();
    extra_ = data->extra;
    if (!data->lastBuiltObjectId.empty()) {
        lastBuiltObjectId = data->lastBuiltObjectId;
    }
    const int currentYear = Common::LocalNow().year;
    for (const FlyingObjectData& saved : data->objects) {
        FlyingObjectData record = saved;
        engine::CivilTime next;
        // A reward date in a later year than the local clock shows is pulled back to now: with
        // 2030 on the clock, a date in 2031 becomes the present moment and the reward falls due.
        // An empty or unreadable date is left alone.
        if (!record.nextRewardTime.empty() &&
            Helper::TryParseDateTime(record.nextRewardTime, Common::Clock(), next) &&
            next.year > currentYear) {
            record.nextRewardTime = Helper::NowDateTimeText();
        }
        // If the save holds an id twice, one record remains, with the later values in the earlier
        // place.
        if (FlyingObjectData* existing = Find(record.id)) {
            *existing = record;
        } else {
            flyingObjectData.emplace_back(record.id, record);
        }
        CheckFlyingObjectStatus(record.id);
    }
    currentPromotions.insert(currentPromotions.end(), data->promotions.begin(),
                             data->promotions.end());
}

// Brings a build up to date with the clock. An empty end date means nothing is being built; a
// future one gets a timer for the rest, and one that is reached or past is finished here. With 90
// seconds left the timer is set to 90; with -20 the build ends at once.
void FlyingObjectManager::CheckFlyingObjectStatus(const std::string& id) {
    FlyingObjectData* record = Find(id);
    if (record == nullptr || record->endBuildingTime.empty()) {
        return;
    }
    int64_t left = SecondsUntil(record->endBuildingTime);
    if (left > 0) {
        if (TimeManager* timers = Timers("AddTimeEvent")) {
            timers->AddTimeEvent(id, WholeSeconds(left));
        }
        return;
    }
    lastBuiltObjectId = id;
    FinishBuildingFlyingObject(id);
    Save();
}

FlyingObjectContainerData FlyingObjectManager::ConvertToSaveData() const {
    FlyingObjectContainerData out;
    for (const auto& [id, data] : flyingObjectData) {
        out.objects.push_back(data);
    }
    out.promotions = currentPromotions;
    // What LoadData took into `extra_` goes back out unchanged, so loading and saving does not
    // lose it.
    out.extra = extra_;
    return out;
}

// Starts from an empty list, which is also what remains without an IoSystem. When the key does not
// exist yet, the empty list is stored to create it.
void FlyingObjectManager::LoadNotifications() {
    notifications = {};
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        return;
    }
    const std::string key(FlyingObjectsNotificationsKey);
    if (!io->prefs().HasKey(key)) {
        StoreNotifications();
        return;
    }
    // A damaged entry starts the list again rather than stopping the load.
    nlohmann::json j = nlohmann::json::parse(io->prefs().GetString(key), nullptr, false);
    // With exceptions turned off, a parse error returns a discarded value; that is not an object,
    // so it ends in the warning branch.
    if (j.is_object() && j.contains("ids") && j["ids"].is_array()) {
        for (const auto& v : j["ids"]) {
            // Entries that are not text are passed over, as get<std::string>() would throw on
            // them.
            if (v.is_string()) {
                notifications.ids.push_back(v.get<std::string>());
            }
        }
    } else {
        engine::Log::Warn("flying objects: unreadable {} preference, starting empty", key);
    }
}

void FlyingObjectManager::StoreNotifications() const {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        return;
    }
    nlohmann::json j;
    j["ids"] = notifications.ids;
    io->prefs().SetString(std::string(FlyingObjectsNotificationsKey), j.dump());
    io->prefs().Save();
}

// Each id is added once, and the preference is written only when the list has grown.
void FlyingObjectManager::AddNotification(const std::string& id) {
    if (CheckIfNotificationExist(id)) {
        return;
    }
    notifications.ids.push_back(id);
    StoreNotifications();
}

bool FlyingObjectManager::CheckIfNotificationExist(const std::string& id) const {
    return std::find(notifications.ids.begin(), notifications.ids.end(), id) !=
           notifications.ids.end();
}

// ---- content ----------------------------------------------------------------------------

const std::vector<FlyingObject>* FlyingObjectManager::Content(const std::string& mapId) const {
    const ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetFlyingObjects");
        return nullptr;
    }
    const FlyingObjects* objects = content->GetFlyingObjects(mapId);
    // Null stands both for a missing ContentManager and for a map with no flying-object content;
    // callers treat either as an empty list.
    return objects != nullptr ? &objects->objects : nullptr;
}

// Searches the current map's content only, so an id that belongs to another map gives null and a
// warning.
const FlyingObject* FlyingObjectManager::GetFlyingObject(const std::string& id) const {
    if (const auto* list = Content(GameManager::MapId)) {
        for (const FlyingObject& o : *list) {
            if (o.id == id) {
                return &o;
            }
        }
    }
    engine::Log::Warn("flying objects: no content record {}", id);
    return nullptr;
}

std::vector<FlyingObject> FlyingObjectManager::GetFlyingObjects(bool withDaily) const {
    std::vector<FlyingObject> out;
    if (const auto* list = Content(GameManager::MapId)) {
        for (const FlyingObject& o : *list) {
            if (withDaily || !o.isDailyReward) {
                out.push_back(o);
            }
        }
    }
    return ByOrder(std::move(out));
}

// Builds on the list without daily objects, so a daily object is left out even while its event is
// active. The result keeps the sorting by `order`.
std::vector<FlyingObject> FlyingObjectManager::GetFlyingObjectsWithGameEvents(
    const std::vector<std::string>& activeGameEvents) const {
    std::vector<FlyingObject> out;
    for (const FlyingObject& o : GetFlyingObjects(false)) {
        if (!o.gameEventId.empty() && std::find(activeGameEvents.begin(), activeGameEvents.end(),
                                                o.gameEventId) != activeGameEvents.end()) {
            out.push_back(o);
        }
    }
    return out;
}

std::vector<FlyingObject> FlyingObjectManager::GetFlyingObjectsWithoutGameEvents() const {
    std::vector<FlyingObject> out;
    for (const FlyingObject& o : GetFlyingObjects(false)) {
        if (o.gameEventId.empty()) {
            out.push_back(o);
        }
    }
    return out;
}

// Asks with `true`, since GetFlyingObjects(false) would have removed the very objects wanted here.
std::vector<FlyingObject> FlyingObjectManager::GetDailyFlyingObjects() const {
    std::vector<FlyingObject> out;
    for (const FlyingObject& o : GetFlyingObjects(true)) {
        if (o.isDailyReward && o.gameEventId.empty()) {
            out.push_back(o);
        }
    }
    return out;
}

// Gives 0 when the content is missing; ResetPaths then makes no slots and GetAvailablePath answers
// -1.
int32_t FlyingObjectManager::GetMaxFlyingObjectsOnMap() const {
    const ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetFlyingObjects");
        return 0;
    }
    const FlyingObjects* objects = content->GetFlyingObjects(GameManager::MapId);
    return objects != nullptr ? objects->maxObjectsOnMap : 0;
}

float FlyingObjectManager::GetTimeToSpecialCurrencyFactor() const {
    const ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetFlyingObjects");
        return 0.0f;
    }
    const FlyingObjects* objects = content->GetFlyingObjects(GameManager::MapId);
    return objects != nullptr ? objects->timeToSpecialCurrency : 0.0f;
}

std::vector<FlyingObject> FlyingObjectManager::GetPaymentItems(const std::string& mapId) const {
    std::vector<FlyingObject> out;
    if (const auto* list = Content(mapId)) {
        for (const FlyingObject& o : *list) {
            // A set counts only when all three store ids are filled: two store ids and no bonus
            // ids leave the object out, while a full bonus set alone is enough to keep it.
            bool store = !o.googlePlayPackageId.empty() && !o.appstorePackageId.empty() &&
                         !o.amazonStorePackageId.empty();
            bool bonus = !o.bonusGooglePlayPackageId.empty() && !o.bonusAppstorePackageId.empty() &&
                         !o.bonusAmazonStorePackageId.empty();
            if (store || bonus) {
                out.push_back(o);
            }
        }
    }
    return out;
}

// Every requirement has to be met, and exactly the required value is enough: 10 stars pass a
// requirement of 10, 9 do not. Daily objects skip the check, and an object without requirements
// counts as unlocked.
bool FlyingObjectManager::CheckIfFlyingObjectIsUnlocked(const std::string& id) const {
    const FlyingObject* object = GetFlyingObject(id);
    if (object == nullptr) {
        return false;
    }
    if (object->isDailyReward) {
        return true;
    }
    const PlayerManager* player = GameManager::PlayerManager.Get();
    for (const FlyingObjectReward& row : object->unlockRequirements) {
        if (row.type == Config::Resources::NONE) {
            continue;
        }
        if (player == nullptr) {
            GameManager::LogEmptySlot("PlayerManager", "GetAllStars");
            return false;
        }
        int32_t have = row.type == Config::Resources::STARS
                           ? player->GetAllStars(GameManager::MapId)
                           : player->GetResource(row.type);
        if (have < row.value) {
            return false;
        }
    }
    return true;
}

// ---- owned ------------------------------------------------------------------------------

std::vector<FlyingObjectData> FlyingObjectManager::GetFlyingObjectDatas() const {
    // The dates are turned into numbers once, before the sort, instead of in each comparison.
    // Records bought at the same second keep the order in which they are stored.
    std::vector<std::pair<int64_t, FlyingObjectData>> timed;
    for (const auto& [id, data] : flyingObjectData) {
        timed.emplace_back(Common::DateTimeToUTCTimestamp(Helper::ParseDateTime(data.boughtTime)),
                           data);
    }
    std::stable_sort(timed.begin(), timed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<FlyingObjectData> out;
    for (auto& [t, data] : timed) {
        out.push_back(std::move(data));
    }
    return out;
}

bool FlyingObjectManager::IsFlyingObjectBought(const std::string& id) const {
    const FlyingObjectData* d = GetFlyingObjectData(id);
    return d != nullptr && !d->boughtTime.empty();
}

// An empty end date means the build is finished. A date has to be strictly past, so with 0 seconds
// left the answer is still false.
bool FlyingObjectManager::ReadyToDeploy(const std::string& id) const {
    const FlyingObjectData* d = GetFlyingObjectData(id);
    return d != nullptr && (d->endBuildingTime.empty() || SecondsUntil(d->endBuildingTime) < 0);
}

// Paths count from 0, so 0 is a real place on the map; RemoveFlyingObjectFromMap writes -1 for
// none.
bool FlyingObjectManager::IsFlyingObjectPlacedOnMap(const std::string& id) const {
    const FlyingObjectData* d = GetFlyingObjectData(id);
    return d != nullptr && d->path >= 0;
}

bool FlyingObjectManager::IsAnyFlyingObjectOnMap() const {
    return std::any_of(flyingObjectData.begin(), flyingObjectData.end(),
                       [](const auto& e) { return e.second.path >= 0; });
}

// ---- changes ----------------------------------------------------------------------------

void FlyingObjectManager::BuyFlyingObject(const std::string& id) {
    const FlyingObject* object = GetFlyingObject(id);
    // Without a content record there is no building time to go by, and an id that is already owned
    // keeps its record and dates.
    if (object != nullptr && Find(id) == nullptr) {
        FlyingObjectData record;
        record.id = id;
        record.boughtTime = Helper::NowDateTimeText();
        record.isNew = true;
        if (object->isDailyReward) {
            // A daily object has no building phase: its end date is the purchase date, so no timer
            // is needed and ReadyToDeploy turns true as soon as the clock is past it.
            record.endBuildingTime = record.boughtTime;
            flyingObjectData.emplace_back(id, record);
        } else {
            record.endBuildingTime = TextIn(object->buildingTime);
            flyingObjectData.emplace_back(id, record);
            if (TimeManager* timers = Timers("AddTimeEvent")) {
                timers->AddTimeEvent(id, object->buildingTime);
            }
        }
        OnBuyFlyingObject(id);
    }
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportFlyingObjectBought(id);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportFlyingObjectBought");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportFlyingObjectBought(id);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportFlyingObjectBought");
    }
}

// Clearing the end date is what marks the build as finished. Saving is left to the caller, as
// OnTimeEnd and CheckFlyingObjectStatus do right after it.
void FlyingObjectManager::FinishBuildingFlyingObject(const std::string& id) {
    if (FlyingObjectData* record = Find(id)) {
        record->endBuildingTime.clear();
    }
    // A build finished early (a reward grant) leaves no timer that would show it as
    // still building in the hangar.
    if (TimeManager* timers = GameManager::TimeManager.Get();
        timers != nullptr && timers->Exist(id) >= 0) {
        timers->RemoveTimeEvent(id, false);
    }
    lastBuiltObjectId = id;
    OnBuildingFinish();
}

// TimeManager also carries the reward and promotion timers started here, so an id without a record
// is passed over.
void FlyingObjectManager::OnTimeEnd(const std::string& id) {
    if (Find(id) == nullptr) {
        return;
    }
    FinishBuildingFlyingObject(id);
    Save();
}

// The steps depend on their order. The reward is paid while the object can still give a start
// point, and the path is freed before the record is erased, because the record holds the path
// number. The save comes after the erase, so the sold object is not written back.
void FlyingObjectManager::SellFlyingObject(const std::string& id, bool dropOnMap) {
    OnSellFlyObject(id);
    if (const FlyingObject* object = GetFlyingObject(id)) {
        Pay(object->sellRewards, id, dropOnMap, false);
    }
    if (IsFlyingObjectPlacedOnMap(id)) {
        RemoveFlyingObjectFromMap(id);
    }
    flyingObjectData.erase(std::remove_if(flyingObjectData.begin(), flyingObjectData.end(),
                                          [&](const auto& e) { return e.first == id; }),
                           flyingObjectData.end());
    Save();
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportFlyingObjectSell(id);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportFlyingObjectSell");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportFlyingObjectSold(id);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportFlyingObjectSold");
    }
    OnSellFlyingObject();
}

// A new object has a reward waiting before any date is set. After that an empty date means no
// cycle is running, and a set date has to be strictly past.
bool FlyingObjectManager::HasFlyingObjectReward(const std::string& id) const {
    const FlyingObjectData* d = GetFlyingObjectData(id);
    if (d == nullptr) {
        return false;
    }
    if (d->isNew) {
        return true;
    }
    if (d->nextRewardTime.empty()) {
        return false;
    }
    return SecondsUntil(d->nextRewardTime) < 0;
}

// Starts a cycle for an object that has none and otherwise resumes the one whose date is saved, so
// calling it again does not push the reward further away.
void FlyingObjectManager::StartFlyingObjectReward(const std::string& id) {
    FlyingObjectData* d = Find(id);
    const FlyingObject* object = GetFlyingObject(id);
    if (d == nullptr || object == nullptr) {
        return;
    }
    TimeManager* timers = Timers("AddTimeEvent");
    const std::string timer = RewardTimerId(id);
    if (d->nextRewardTime.empty()) {
        // A new object gets a date 1 second ahead, any other one a full `rewardTime`. `isNew` has
        // to be read here before the next line clears it, so the short wait is given once.
        d->nextRewardTime = TextIn(d->isNew ? 1 : object->rewardTime);
        d->isNew = false;
        if (timers != nullptr) {
            timers->AddTimeEvent(timer, object->rewardTime);
        }
        Save();
        return;
    }
    // The saved date stays and only the timer is set, for the time that is left. Once the date has
    // passed no timer is needed, as HasFlyingObjectReward already says yes.
    int64_t left = SecondsUntil(d->nextRewardTime);
    if (left > 0 && timers != nullptr) {
        timers->AddTimeEvent(timer, WholeSeconds(left));
    }
}

// Does not check that the reward is due; the caller has to ask HasFlyingObjectReward first. The
// next date counts from now, not from the old date: with a `rewardTime` of 3600, a reward taken
// two hours late is followed by the next one in 3600 seconds, and the missed time pays nothing
// extra.
void FlyingObjectManager::FinishFlyingObjectReward(const std::string& id) {
    FlyingObjectData* d = Find(id);
    const FlyingObject* object = GetFlyingObject(id);
    if (d == nullptr || object == nullptr) {
        return;
    }
    Pay(object->rewards, id, true, true);
    d->nextRewardTime = TextIn(object->rewardTime);
    if (TimeManager* timers = Timers("AddTimeEvent")) {
        timers->AddTimeEvent(RewardTimerId(id), object->rewardTime);
    }
    Save();
}

// ---- paths ------------------------------------------------------------------------------

void FlyingObjectManager::ResetPaths() {
    // Makes the slots anew, all free: a maximum of 3 gives 0, 1 and 2. Earlier marks are lost, so
    // SetPaths has to follow to take the slots of objects already on the map.
    paths.clear();
    for (int32_t i = 0; i < GetMaxFlyingObjectsOnMap(); ++i) {
        paths.emplace_back(i, false);
    }
}

void FlyingObjectManager::SetPaths() {
    FlyingObjectController* controller = GameManager::FlyingObjectController.Get();
    // Copied: putting an object on the map may save, which reads the records.
    std::vector<std::pair<std::string, int32_t>> onMap;
    for (const auto& [id, data] : flyingObjectData) {
        if (data.path >= 0) {
            onMap.emplace_back(id, data.path);
        }
    }
    for (const auto& [id, path] : onMap) {
        // The slot is marked even without a controller, so GetAvailablePath does not offer a path
        // that a record already claims.
        OccupyPath(path);
        if (controller != nullptr) {
            controller->AddToMap(id, path, false);
        } else {
            GameManager::LogEmptySlot("FlyingObjectController", "AddToMap");
        }
    }
}

// Gives the lowest free index, since ResetPaths adds them in rising order. The result is -1 when
// all are taken or no slots were made, so test it before placing an object.
int32_t FlyingObjectManager::GetAvailablePath() const {
    for (const auto& [index, taken] : paths) {
        if (!taken) {
            return index;
        }
    }
    return -1;
}

// Changes the record and the slot only. The visible object comes from
// FlyingObjectController::AddToMap, and saving is left to the caller.
void FlyingObjectManager::PlaceFlyingObjectOnMap(const std::string& id, int32_t path) {
    if (FlyingObjectData* d = Find(id)) {
        d->path = path;
    }
    OccupyPath(path);
}

void FlyingObjectManager::OccupyPath(int32_t path) {
    for (auto& [index, taken] : paths) {
        if (index == path) {
            taken = true;
        }
    }
}

void FlyingObjectManager::FreePath(int32_t path) {
    for (auto& [index, taken] : paths) {
        if (index == path) {
            taken = false;
        }
    }
}

void FlyingObjectManager::RemoveFlyingObjectFromMap(const std::string& id) {
    FlyingObjectData* d = Find(id);
    if (d == nullptr) {
        return;
    }
    // The slot has to be freed while the record still holds its number; after the next line
    // FreePath would get -1 and match nothing.
    FreePath(d->path);
    d->path = -1;
    // With the date gone, the next placement starts a fresh reward cycle and does not pick up the
    // old one.
    d->nextRewardTime.clear();
    if (TimeManager* timers = Timers("RemoveTimeEvent")) {
        timers->RemoveTimeEvent(RewardTimerId(id), false);
    }
}

// Only the slots go. The records keep their path numbers, from which SetPaths can mark the slots
// again after ResetPaths.
void FlyingObjectManager::Clear() {
    paths.clear();
}

// ---- discounts --------------------------------------------------------------------------

std::vector<FlyingObject> FlyingObjectManager::GetPromotionItems(const std::string& mapId) const {
    std::vector<FlyingObject> out;
    if (const auto* list = Content(mapId)) {
        for (const FlyingObject& o : *list) {
            // All three parts are needed: an object with a discount id but 0 hours or a value of 0
            // is not a promotion.
            if (!o.discountId.empty() && o.discountTime > 0 && o.discountValue > 0.0f) {
                out.push_back(o);
            }
        }
    }
    return out;
}

bool FlyingObjectManager::CheckIfAllFlyingObjectsAreInPromotion(const std::string& mapId) const {
    const auto* list = Content(mapId);
    // Compares counts, which works because the promotion items are a subset of the same list. An
    // empty or missing list gives 0 on both sides and so true.
    return GetPromotionItems(mapId).size() == (list != nullptr ? list->size() : 0);
}

// Brings the saved promotions into line with the map's content: discounts with a new id begin,
// known ones resume, and records of items without a discount are removed. The result is saved
// once, at the end.
void FlyingObjectManager::StartPromotions(const std::string& mapId) {
    TimeManager* timers = Timers("AddTimeEvent");
    std::vector<FlyingObject> discounted = GetPromotionItems(mapId);
    for (const FlyingObject& o : discounted) {
        if (IsNewPromotionForItem(o.discountId, o.id)) {
            // The item's old record has to go before the new one is added, or GetPromotionByItemId
            // would go on finding the old one first.
            RemovePromotionForItem(o.id);
            if (GetPromotionById(o.discountId) == nullptr) {
                AddPromotionData(o.discountId, o.id, o.discountTime);
            }
            if (timers != nullptr) {
                timers->AddTimeEvent(o.discountId, o.discountTime * 3600);
            }
        } else if (const PromotionData* p = GetPromotionById(o.discountId)) {
            // The same discount keeps its saved end date, so a restart does not lengthen it. If it
            // has run out, no timer is set but the record stays, which keeps the discount from
            // starting over.
            int64_t left = SecondsUntil(p->endTime);
            if (left > 0 && timers != nullptr) {
                timers->AddTimeEvent(o.discountId, WholeSeconds(left));
            }
        }
    }
    if (const auto* list = Content(mapId)) {
        for (const FlyingObject& o : *list) {
            bool isDiscounted = std::any_of(discounted.begin(), discounted.end(),
                                            [&](const FlyingObject& d) { return d.id == o.id; });
            if (!isDiscounted) {
                // Once this record is gone, the same discount id counts as new if the content
                // brings it back.
                RemovePromotionForItem(o.id);
            }
        }
    }
    Save();
}

// Expired promotions can still have a record, so finding one is not enough; the end date has to
// lie ahead.
bool FlyingObjectManager::CheckIfPromotionIsActive(const std::string& itemId) const {
    const PromotionData* p = GetPromotionByItemId(itemId);
    return p != nullptr && SecondsUntil(p->endTime) > 0;
}

// Compares ids and not dates: an expired promotion with the same id is not new, while a changed id
// is new even if the old one is still running.
bool FlyingObjectManager::IsNewPromotionForItem(const std::string& promotionId,
                                                const std::string& itemId) const {
    const PromotionData* p = GetPromotionByItemId(itemId);
    return p == nullptr || p->id != promotionId;
}

void FlyingObjectManager::RemovePromotionForItem(const std::string& itemId) {
    currentPromotions.erase(
        std::remove_if(currentPromotions.begin(), currentPromotions.end(),
                       [&](const PromotionData& p) { return p.itemId == itemId; }),
        currentPromotions.end());
}

void FlyingObjectManager::AddPromotionData(const std::string& id, const std::string& itemId,
                                           int32_t hours) {
    PromotionData p;
    p.id = id;
    p.itemId = itemId;
    // The hours are widened to 64 bits before the multiplication; 48 hours give 172800 seconds.
    p.endTime = TextIn(static_cast<int64_t>(hours) * 3600);
    currentPromotions.push_back(std::move(p));
}

// The pointer leads into `currentPromotions` and must not be used after a promotion is added or
// removed. The first match is returned.
const PromotionData* FlyingObjectManager::GetPromotionById(const std::string& promotionId) const {
    for (const PromotionData& p : currentPromotions) {
        if (p.id == promotionId) {
            return &p;
        }
    }
    return nullptr;
}

const PromotionData* FlyingObjectManager::GetPromotionByItemId(const std::string& itemId) const {
    for (const PromotionData& p : currentPromotions) {
        if (p.itemId == itemId) {
            return &p;
        }
    }
    return nullptr;
}

// When the state of the calendar is not known, with no manager or one not yet set up, the answer
// is no and the bundle stays loaded.
bool FlyingObjectManager::CanUnloadFlyingObjectsAssetBundle() const {
    // The new player's calendar gives flying objects often: the bundle stays.
    const DailyRewardManager* daily = GameManager::DailyRewardManager.Get();
    if (daily == nullptr) {
        GameManager::LogEmptySlot("DailyRewardManager", "GetCurrentSet");
        return false;
    }
    if (!daily->Inited()) {
        return false;
    }
    const DailyRewardData* set = daily->GetCurrentSet();
    // Having no current set allows the unload; the null test also has to come first, as the type
    // is read through the pointer.
    return set == nullptr || set->Type != DailyRewardData::DailyType::NEW_PLAYER;
}

}  // namespace game
