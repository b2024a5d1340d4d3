/*
 * Keeps the daily reward calendar: which set is running, which day is current and whether it was
 * claimed. Init moves a loaded record on by the UTC date or creates a new one, so LoadData has to
 * come before it. A day is paid either by claiming the current one or by watching enough ads for a
 * later one, and both roads meet in PayDay, which hands out a single kind of reward. The ad
 * counters are stored in the prefs, apart from the player's save. Flying objects finish later, in
 * one of two bundle callbacks that share the pending id and path.
 */
#include "game/rewards/daily/DailyRewardManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/ContentManager.h"
#include "game/content/MapDatabase.h"
#include "game/core/Common.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/flying/FlyingObjectController.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/flying/FlyingObjectsBundleWait.h"
#include "game/hint/HintManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/save/PlayerGamePrefs.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace game {

namespace {

// Compares calendar dates, not elapsed time: 23:59 and 00:01 two minutes later are different days,
// while 00:01 and 23:59 of one date are the same.
bool SameUtcDate(int64_t a, int64_t b) {
    const engine::CivilTime x = Common::UTCTimestampToDateTime(a);
    const engine::CivilTime y = Common::UTCTimestampToDateTime(b);
    return x.year == y.year && x.month == y.month && x.day == y.day;
}

// Points at the live settings, so a caller that changes them must also save the prefs. Null when
// the player manager or its prefs are missing.
PlayerGamePrefsData* Settings() {
    PlayerManager* player = GameManager::PlayerManager.Get();
    PlayerGamePrefs* prefs = player != nullptr ? player->GetPlayerGamePrefs() : nullptr;
    return prefs != nullptr ? &prefs->Data() : nullptr;
}

void SavePlayer() {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
}

void AddResourceRow(const SceneReward& row) {
    // A row without a resource is an empty one and pays nothing.
    if (row.resource == Config::Resources::NONE) {
        return;
    }
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->AddResource(row.resource, row.value, "", true, false, true);
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
    }
}

}  // namespace

void DailyRewardManager::Awake() {
    GameManager::Register(GameManager::DailyRewardManager, this);
}

void DailyRewardManager::OnDestroy() {
    // The bundle wait is registered with `this`, so it must end before the object goes.
    StopListeningToBundle();
}

void DailyRewardManager::CheckCalendar() {
    DailyRewardManager* daily = GameManager::DailyRewardManager.Get();
    if (daily == nullptr) {
        GameManager::LogEmptySlot("DailyRewardManager", "Init");
        return;
    }
    // Comes before the reads below, which need the record Init prepares. Repeated calls cost
    // nothing, as Init returns at once after the first.
    daily->Init();
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        GameManager::LogEmptySlot("UIController", "ShowDailyWindow");
        return;
    }
    ui->SetDailyRewardIconParticleVisibility();
    if (daily->ShowWindow()) {
        if (const DailyRewardData* set = daily->GetCurrentSet()) {
            ui->ShowDailyWindow(DailyTab::Type::DAILY_REWARD, daily->GetCurrentDay(), *set);
        }
    }
}

// The price climbs by three ads a day and starts over each week: days 0, 1 and 2 cost 1, 4 and 7,
// day 5 costs 3 * 6 - 2 = 16, day 6 (p = 0) costs 19, and day 7 costs 1 again.
int32_t DailyRewardManager::AdsForDay(int32_t day) {
    const int32_t p = (day + 1) % 7;
    return p == 0 ? 19 : 3 * p - 2;
}

// Requiring MaxDays entries lets a current day below MaxDays index the set's days.
bool DailyRewardManager::IsUsable(const DailyRewardData& set) {
    return set.Type != DailyRewardData::DailyType::NONE &&
           static_cast<int32_t>(set.Days.size()) >= MaxDays;
}

// Null when the content manager or the current map is missing. The result points into the map's
// own records; it is not a copy.
const std::vector<DailyRewardData>* DailyRewardManager::Sets() const {
    const ContentManager* content = GameManager::ContentManager.Get();
    const MapDatabase* map = content != nullptr ? content->GetMap(GameManager::MapId) : nullptr;
    return map != nullptr ? &map->dailyRewards.Data : nullptr;
}

// An empty value makes the next Init create a calendar. Loading after Init replaces the record but
// does not move the day on again.
void DailyRewardManager::LoadData(const std::optional<DailyData>& data) {
    _dailyData = data;
}

// Looked up by id on each call, so no pointer into the content is kept. A match that is not usable
// gives null at once; the search does not go on.
const DailyRewardData* DailyRewardManager::GetCurrentSet() const {
    const std::vector<DailyRewardData>* sets = Sets();
    if (sets == nullptr || !_dailyData) {
        return nullptr;
    }
    for (const DailyRewardData& set : *sets) {
        if (set.Id == _dailyData->CurrentSet) {
            return IsUsable(set) ? &set : nullptr;
        }
    }
    return nullptr;
}

// The item drawn for this day when the set started, or nothing if the day has none or its draw
// failed.
std::optional<DailyCollectionData> DailyRewardManager::GetCurrentCollectionReward(
    int32_t day) const {
    if (!_dailyData) {
        return std::nullopt;
    }
    for (const DailyCollectionData& c : _dailyData->CollectionRewards) {
        if (c.Day == day) {
            return c;
        }
    }
    return std::nullopt;
}

void DailyRewardManager::Init() {
    if (_inited) {
        return;
    }
    // Set before the work, so a start that ends early below is not repeated by later calls.
    _inited = true;
    const int64_t now = Common::UTCNowTimestamp();
    if (!_dailyData) {
        // Zero stands for no claim so far.
        _dailyData = CreateDailyData(0);
        if (!_dailyData) {
            engine::Log::Error("daily rewards: the content offers no calendar set");
            return;
        }
        _dailyAdsContainerData = CreateDailyAdsData();
        _adsLoaded = true;
    } else if (!_dailyData->Completed || SameUtcDate(_dailyData->ClaimTimestamp, now)) {
        // The day does not move: it is either still unclaimed, however long ago it began, or was
        // claimed on today's date. The stored ad counters stay valid.
        TryLoadDailyAdsData();
    } else {
        // One step for a claimed day, whatever the gap: day 3 claimed and the game opened a week
        // later gives day 4. Missed dates neither skip days nor reset the set.
        _dailyData->CurrentDay += 1;
        if (_dailyData->CurrentDay >= MaxDays) {
            // The last claim time passes to the new record.
            if (std::optional<DailyData> next = CreateDailyData(_dailyData->ClaimTimestamp)) {
                _dailyData = std::move(next);
            } else {
                // No set to move to: the finished one starts again.
                _dailyData->CurrentDay = 0;
                // The drawn collection items are kept too, so the restarted set pays the same ones
                // again.
                _dailyData->Completed = false;
            }
        } else {
            _dailyData->Completed = false;
        }
        // Built after the step above, because the counters begin at the day after the current one.
        _dailyAdsContainerData = CreateDailyAdsData();
        _adsLoaded = true;
    }
    // A record from before sets were stored, or whose set left the content.
    if (GetCurrentSet() == nullptr) {
        const std::vector<DailyRewardData>* sets = Sets();
        const DailyRewardData* first = nullptr;
        if (sets != nullptr) {
            for (const DailyRewardData& set : *sets) {
                // The first usable set of any type will do here.
                if (IsUsable(set)) {
                    first = &set;
                    break;
                }
            }
        }
        if (first == nullptr) {
            engine::Log::Error("daily rewards: no usable set for \"{}\"; the calendar is off",
                               _dailyData->CurrentSet);
            // Leaves before `_showWindow` is set, so this start does not ask for the window.
            return;
        }
        // An empty id is an old record and is filled in silently; an id that was stored but cannot
        // be used is logged.
        if (!_dailyData->CurrentSet.empty()) {
            engine::Log::Error("daily rewards: set \"{}\" is not in the content, \"{}\" is used",
                               _dailyData->CurrentSet, first->Id);
        }
        // Only the id changes; the current day and its claimed state carry over.
        _dailyData->CurrentSet = first->Id;
    }
    SaveAdsData();
    _showWindow = true;
}

// The collection days are drawn once, when the set starts. A day that draws
// nothing (no collections service, or content without such an item) pays its
// other fields.
std::vector<DailyCollectionData> DailyRewardManager::DrawCollectionDays(
    const DailyRewardData& set) const {
    using C = DailyRewardDay::CollectionRewardType;
    std::vector<DailyCollectionData> out;
    const CollectionManager* collections = GameManager::CollectionManager.Get();
    const std::string& mapId = GameManager::MapId;
    // A stream of their own, so a seeded run's other draws do not depend on them.
    engine::Random random = engine::Random::Stream("daily_collections");
    for (size_t i = 0; i < set.Days.size(); ++i) {
        const DailyRewardDay& day = set.Days[i];
        if (day.CollectionRewardTypeValue == C::None) {
            continue;
        }
        if (collections == nullptr) {
            GameManager::LogEmptySlot("CollectionManager", "DailyCollectionReward");
            // Without the service no day can draw, so one log line stands for the whole set.
            break;
        }
        DailyCollectionData record;
        // Zero-based, the same count as the calendar's current day.
        record.Day = static_cast<int32_t>(i);
        std::optional<CollectionRequirement> item;
        switch (day.CollectionRewardTypeValue) {
            case C::Selected:
                // The content names the element itself here, so the lookup merely finds its
                // collection and nothing is drawn from `random`.
                record.CollectionId =
                    collections->GetCollectionNameByElementId(mapId, day.CollectionRewardData);
                record.CollectionElementId = day.CollectionRewardData;
                break;
            case C::Necessary:
                item = collections->GetNecessaryCollectionItem(mapId, &random);
                break;
            case C::RandomFromCollection:
                item = collections->RandomCollectionItemFromCollection(
                    mapId, day.CollectionRewardData, &random);
                break;
            case C::Random:
                item = collections->RandomCollectionItem(mapId, &random);
                break;
            case C::None:
                break;
        }
        // Filled by the three drawing cases; the selected case has written the record already.
        if (item) {
            record.CollectionId = item->collectionId;
            record.CollectionElementId = item->id;
        }
        // Catches both an empty draw and a selected element whose collection was not found.
        // Skipping the record makes PaymentKind fall through to the day's other fields.
        if (record.CollectionId.empty() || record.CollectionElementId.empty()) {
            engine::Log::Error(
                "daily rewards: day {} of set \"{}\" draws no collection item; it pays its "
                "other fields",
                i, set.Id);
            continue;
        }
        out.push_back(std::move(record));
    }
    return out;
}

// Picks a set and opens it at day 0, unclaimed. `timestamp` is the claim time to carry over.
// Returns nothing when the map has no sets or no usable standard set is left to choose from.
std::optional<DailyData> DailyRewardManager::CreateDailyData(int64_t timestamp) {
    const std::vector<DailyRewardData>* sets = Sets();
    if (sets == nullptr) {
        return std::nullopt;
    }
    const DailyRewardData* chosen = nullptr;
    PlayerGamePrefsData* settings = Settings();
    if (settings != nullptr && settings->UseNewPlayerDailySet) {
        for (const DailyRewardData& set : *sets) {
            if (set.Type == DailyRewardData::DailyType::NEW_PLAYER && IsUsable(set)) {
                chosen = &set;
                break;
            }
        }
        if (chosen == nullptr) {
            engine::Log::Error("daily rewards: no new-player set, a standard one is given");
        }
        // Used up even when no new-player set was found, so the next calendar comes from the
        // standard sets.
        settings->UseNewPlayerDailySet = false;
        // The player manager can be used unchecked here: `settings` is not null, which already
        // needed it.
        if (PlayerGamePrefs* prefs = GameManager::PlayerManager->GetPlayerGamePrefs()) {
            prefs->Save();
        }
    }
    // Reached by ordinary players and by new ones whose set is missing.
    if (chosen == nullptr) {
        std::vector<const DailyRewardData*> pool;
        for (const DailyRewardData& set : *sets) {
            if (set.Type == DailyRewardData::DailyType::STANDARD && IsUsable(set)) {
                pool.push_back(&set);
            }
        }
        if (pool.empty()) {
            return std::nullopt;
        }
        engine::Random random = engine::Random::Stream("daily_set");
        // The pool has at least one entry at this point. The set just finished is not left out, so
        // it can be drawn again.
        chosen = pool[static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())))];
    }
    DailyData data;
    data.CurrentDay = 0;
    data.Completed = false;
    data.ClaimTimestamp = timestamp;
    data.CurrentSet = chosen->Id;
    // Drawn now and kept in the record, so later starts show and pay the same items.
    data.CollectionRewards = DrawCollectionDays(*chosen);
    return data;
}

DailyAdsContainerData DailyRewardManager::CreateDailyAdsData() const {
    DailyAdsContainerData out;
    // The current day gets no counter, since it is claimed without ads. With current day 2 the
    // list begins at day 3, which costs 10 ads, then day 4 with 13.
    for (int32_t d = GetCurrentDay() + 1; d < MaxDays; ++d) {
        out.Data.push_back({d, AdsForDay(d), false});
    }
    return out;
}

void DailyRewardManager::TryLoadDailyAdsData() {
    // Set on the fallback roads too: rebuilt counters count as loaded, so GetDailyAdsData does not
    // come back here and replace them.
    _adsLoaded = true;
    engine::IoSystem* io = engine::IoSystem::Current();
    const std::string key(DAILY_ADS_DATA_PLAYER_PREFS);
    if (io == nullptr || !io->prefs().HasKey(key)) {
        _dailyAdsContainerData = CreateDailyAdsData();
        return;
    }
    // With exceptions turned off, broken text gives a discarded value, which fails the object test
    // below.
    const nlohmann::json j = nlohmann::json::parse(io->prefs().GetString(key), nullptr, false);
    DailyAdsContainerData loaded;
    bool ok = j.is_object() && j.contains("Data") && j["Data"].is_array();
    if (ok) {
        for (const nlohmann::json& row : j["Data"]) {
            // A missing key reads as null and fails the integer test. The object test has to come
            // first, because value() throws on other kinds. One bad row rejects the whole list.
            if (!row.is_object() || !row.value("Day", nlohmann::json()).is_number_integer() ||
                !row.value("Ads", nlohmann::json()).is_number_integer()) {
                ok = false;
                break;
            }
            loaded.Data.push_back({row["Day"].get<int32_t>(), row["Ads"].get<int32_t>(),
                                   row.value("Completed", false)});
        }
    }
    if (!ok) {
        engine::Log::Warn("daily rewards: unreadable ad counters, rebuilt");
        _dailyAdsContainerData = CreateDailyAdsData();
        return;
    }
    // Replaced once all rows have been read, so a bad list leaves no half-filled counters behind.
    _dailyAdsContainerData = std::move(loaded);
}

// Writes the whole list over the stored one and flushes the prefs. The player's save is a separate
// step, made by SavePlayer.
void DailyRewardManager::SaveAdsData() {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        return;
    }
    nlohmann::json rows = nlohmann::json::array();
    for (const DailyAdsData& a : _dailyAdsContainerData.Data) {
        rows.push_back({{"Day", a.Day}, {"Ads", a.Ads}, {"Completed", a.Completed}});
    }
    io->prefs().SetString(std::string(DAILY_ADS_DATA_PLAYER_PREFS),
                          nlohmann::json{{"Data", rows}}.dump());
    io->prefs().Save();
}

// Returns a copy, so changing it does not change the counter. A day without a counter gets a
// full-price one, which stays in memory until the next SaveAdsData.
DailyAdsData DailyRewardManager::GetDailyAdsData(int32_t day) {
    if (!_adsLoaded) {
        TryLoadDailyAdsData();
    }
    for (const DailyAdsData& a : _dailyAdsContainerData.Data) {
        if (a.Day == day) {
            return a;
        }
    }
    _dailyAdsContainerData.Data.push_back({day, AdsForDay(day), false});
    return _dailyAdsContainerData.Data.back();
}

DailyAdsData DailyRewardManager::UpdateDailyAdsData(int32_t day) {
    // Called for its side effect: it adds the day's record if there is none, so the search below
    // finds one.
    GetDailyAdsData(day);
    auto& list = _dailyAdsContainerData.Data;
    auto it = std::find_if(list.begin(), list.end(), [day](const auto& a) { return a.Day == day; });
    DailyAdsData record = *it;
    list.erase(it);
    // Takes one ad off: 4 becomes 3, and 1 becomes 0, which completes the day.
    record.Ads -= 1;
    if (record.Ads <= 0) {
        record.Completed = true;
    }
    // The record moves to the end, so the list is not in day order; look days up by their number,
    // not by position.
    list.push_back(record);
    SaveAdsData();
    return record;
}

// The stamp and the flag go together: at a later start Init moves on if the flag is set and the
// stamp falls on another date.
void DailyRewardManager::ClaimDailyData() {
    if (!_dailyData) {
        return;
    }
    _dailyData->ClaimTimestamp = Common::UTCNowTimestamp();
    _dailyData->Completed = true;
}

// Returns false and pays nothing when there is no calendar, no usable set or the day is already
// claimed, so a second call on the same day has no effect.
bool DailyRewardManager::ClaimCurrentDay() {
    if (!_dailyData || _dailyData->Completed || GetCurrentSet() == nullptr) {
        return false;
    }
    // Marked before paying, because PayDay can save the player midway (PlaceFlyingObject does) and
    // the day should count as claimed by then.
    ClaimDailyData();
    PayDay(_dailyData->CurrentDay);
    SavePlayer();
    return true;
}

// Counts one watched ad. For day 1, which costs 4, three calls bring the counter down to 1 and the
// fourth pays the day and completes it. A completed day comes back unchanged and is not paid
// again.
DailyAdsData DailyRewardManager::CountAdForDay(int32_t day) {
    DailyAdsData record = GetDailyAdsData(day);
    if (record.Completed) {
        return record;
    }
    // The same test that UpdateDailyAdsData makes after its subtraction. The two must agree, or a
    // day could be completed without pay or paid while still open.
    if (record.Ads - 1 <= 0) {
        // Paid and saved first: a counter written as bought always has its reward.
        PayDay(day);
        SavePlayer();
    }
    return UpdateDailyAdsData(day);
}

// Decides without changing anything. A day with several fields filled pays the first kind in this
// order: collection item, books, flying object, hints, resources.
DailyRewardManager::Paid DailyRewardManager::PaymentKind(int32_t day) const {
    const DailyRewardData* set = GetCurrentSet();
    if (set == nullptr || day < 0 || day >= static_cast<int32_t>(set->Days.size())) {
        return Paid::Nothing;
    }
    const DailyRewardDay& d = set->Days[static_cast<size_t>(day)];
    // Asks for the drawn record, not the day's collection type, so a day that drew nothing goes on
    // to the next kinds.
    if (GetCurrentCollectionReward(day)) {
        return Paid::Collection;
    }
    if (d.Book != LootBoxType::NONE) {
        return Paid::Books;
    }
    if (!d.FlyingObjectId.empty()) {
        const FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get();
        // An object the player already owns is swapped for the alternative. Without the manager
        // the answer stays FlyingObject, and PlaceFlyingObject logs the gap.
        return flying != nullptr && flying->IsFlyingObjectBought(d.FlyingObjectId)
                   ? Paid::AlternativeReward
                   : Paid::FlyingObject;
    }
    if (d.HintType != DailyRewardDay::HINT_NONE) {
        return Paid::Hints;
    }
    return Paid::Resources;
}

// Pays the one kind that PaymentKind names and returns it. The kind is returned even if the
// service that should pay is missing and just a log line was written. Saving is left to the
// caller.
DailyRewardManager::Paid DailyRewardManager::PayDay(int32_t day) {
    const Paid kind = PaymentKind(day);
    if (kind == Paid::Nothing) {
        return kind;
    }
    // Any kind but Nothing means that the set exists and `day` is inside it.
    const DailyRewardDay& d = GetCurrentSet()->Days[static_cast<size_t>(day)];
    switch (kind) {
        case Paid::Collection:
            if (CollectionManager* collections = GameManager::CollectionManager.Get()) {
                // Has a value, because the same lookup led PaymentKind to choose this case.
                const std::optional<DailyCollectionData> record = GetCurrentCollectionReward(day);
                collections->SetItemValue(record->CollectionId, record->CollectionElementId,
                                          d.CollectionsAmount);
            } else {
                GameManager::LogEmptySlot("CollectionManager", "SetItemValue");
            }
            break;
        case Paid::Books:
            if (LootBoxManager* books = GameManager::LootBoxManager.Get()) {
                books->BuyLootBox(d.Book, d.BooksAmount);
            } else {
                GameManager::LogEmptySlot("LootBoxManager", "BuyLootBox");
            }
            break;
        case Paid::AlternativeReward:
            AddResourceRow(d.AlternativeReward);
            break;
        case Paid::FlyingObject:
            PlaceFlyingObject(d.FlyingObjectId);
            break;
        case Paid::Hints:
            if (HintManager* hints = GameManager::HintManager.Get()) {
                hints->AddHint(static_cast<HintManager::HintType>(d.HintType), d.HintsAmount);
            } else {
                GameManager::LogEmptySlot("HintManager", "AddHint");
            }
            break;
        case Paid::Resources:
            // All rows of the day are paid, unlike the other kinds, which make a single grant.
            for (const SceneReward& row : d.Rewards) {
                AddResourceRow(row);
            }
            break;
        case Paid::Nothing:
            break;
    }
    return kind;
}

// Gives the object first and puts it on the map second. Ownership is settled before this returns;
// the placement ends later in OnFlyingObjectsLoaded or OnFlyingObjectsNotLoaded.
void DailyRewardManager::PlaceFlyingObject(const std::string& id) {
    FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get();
    if (flying == nullptr) {
        GameManager::LogEmptySlot("FlyingObjectManager", "BuyFlyingObject");
        return;
    }
    flying->BuyFlyingObject(id);
    flying->FinishBuildingFlyingObject(id);
    // Owned and built in the save at once; the placement may wait for the bundle.
    SavePlayer();
    const int32_t path = flying->GetAvailablePath();
    UIController* ui = GameManager::UIController.Get();
    // No path is free: the object is already owned, so the hangar is shown and nothing waits for
    // the bundle.
    if (path < 0) {
        if (ui != nullptr) {
            ui->ShowHangarWindow();
        } else {
            GameManager::LogEmptySlot("UIController", "ShowHangarWindow");
        }
        return;
    }
    // Reserved before the wait, so nothing else is given this path while the bundle loads. The
    // failure callback frees it again.
    flying->OccupyPath(path);
    // The bundle callbacks take no arguments, so the id and path travel in these members.
    _placingFlyingObject = id;
    _availablePath = path;
    if (ui != nullptr) {
        ui->SetTopLoadingPanelVisibility(true);
    }
    if (!WaitForFlyingObjectsBundle(this, &DailyRewardManager::OnFlyingObjectsLoaded,
                                    &DailyRewardManager::OnFlyingObjectsNotLoaded)) {
        // A wait that could not start ends like a failed load, which frees the path and hides the
        // loading panel.
        OnFlyingObjectsNotLoaded();
    }
}

// Must name the same two callbacks as the wait in PlaceFlyingObject.
void DailyRewardManager::StopListeningToBundle() {
    StopWaitingForFlyingObjectsBundle(this, &DailyRewardManager::OnFlyingObjectsLoaded,
                                      &DailyRewardManager::OnFlyingObjectsNotLoaded);
}

void DailyRewardManager::OnFlyingObjectsLoaded() {
    // Both callbacks are dropped first, so one wait has one outcome.
    StopListeningToBundle();
    const std::string id = std::move(_placingFlyingObject);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    _placingFlyingObject.clear();
    if (FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get()) {
        flying->PlaceFlyingObjectOnMap(id, _availablePath);
    }
    if (FlyingObjectController* controller = GameManager::FlyingObjectController.Get()) {
        controller->AddToMap(id, _availablePath, true);
    } else {
        GameManager::LogEmptySlot("FlyingObjectController", "AddToMap");
    }
    // A second save, as the first one was made before the object had its place on the map.
    SavePlayer();
    // Comes after both placement calls, which are what the bundle was loaded for.
    ReleaseFlyingObjectsBundle();
    // The daily window gives way to the map, where the new object flies.
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->SetTopLoadingPanelVisibility(false);
    }
}

void DailyRewardManager::OnFlyingObjectsNotLoaded() {
    StopListeningToBundle();
    engine::Log::Warn("daily rewards: flying object \"{}\" stays unplaced, its bundle did not load",
                      _placingFlyingObject);
    // Its reserved path is free again; the object waits in the hangar.
    FreeUnplacedFlyingObjectPath(_placingFlyingObject, _availablePath);
    // Cleared last, since the log line and the freeing of the path above still read these members.
    _placingFlyingObject.clear();
    _availablePath = -1;
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->SetTopLoadingPanelVisibility(false);
    }
}

}  // namespace game
