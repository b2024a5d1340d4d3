/*
 * Keeps the player's energy topped up with a timer: when "EnergyRefill" ends, one unit is added
 * and the next period is armed while energy is below the limit. Energy changes arm the same timer,
 * and UpdateEnergy works out in one step what a stretch of absence would have brought. The timed
 * infinite state lives in a flag here and a record in the shop, with a second timer to end it.
 * Managers are looked up at each use, and a missing one mostly costs just its own part of the
 * work. ComputeMaxEnergyLimit has to run before the refill can start, as the limit begins at -1.
 */
#include "game/shop/EnergyManager.h"

#include "game/decoration/MapDecorationManager.h"

#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/Prefs.h"
#include "game/content/ContentManager.h"
#include "game/core/Common.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/shop/ShopManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace game {
namespace {

// Null when there is no content or the map has no feature record. Each caller brings its own
// fallback: 1 second for the refill period, 0 for the base energy and for the ad counter.
const GameParameters* Params() {
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    return feature != nullptr ? &feature->gameParameters : nullptr;
}

engine::Prefs* Store() {
    engine::IoSystem* io = engine::IoSystem::Current();
    return io != nullptr ? &io->prefs() : nullptr;
}

// Timer lengths are worked out in 64 bits and brought into 0 to 2147483647 here, so -5 becomes 0
// and 3000000000 becomes 2147483647 instead of wrapping to a negative number.
int32_t ToTimerSeconds(int64_t seconds) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max()));
}

bool OwnsPernamentEnergy() {
    return ShopManager::OwnsPernamentEnergy();
}

// Logs the empty slot under the name of the call that was meant, then gives null, so callers need
// no else branch of their own.
AnalyticsReporter* Analytics(std::string_view call) {
    if (AnalyticsManager* a = GameManager::AnalyticsManager.Get()) {
        return a;
    }
    GameManager::LogEmptySlot("AnalyticsManager", call);
    return nullptr;
}

AnalyticsReporter* Orvo(std::string_view call) {
    if (OrvoManager* o = GameManager::OrvoManager.Get()) {
        return o;
    }
    GameManager::LogEmptySlot("OrvoManager", call);
    return nullptr;
}

// The two reporters are tried independently; if one is missing, the other still gets the report.
void ReportSpend(const std::string& source) {
    if (AnalyticsReporter* a = Analytics("ReportSpendSpecialCurrency")) {
        a->ReportSpendSpecialCurrency(source);
    }
    if (AnalyticsReporter* o = Orvo("ReportSpendSpecialCurrency")) {
        o->ReportSpendSpecialCurrency(source);
    }
}

void Save() {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
}

}  // namespace

// ---- EnergyParamsData ----

std::string EnergyParamsData::ToString() const {
    return fmt::format("Date: {} | Counter: {}", ExtraEnergyDate, ExtraEnergyCounter);
}

std::string EnergyParamsData::ToJson() const {
    nlohmann::ordered_json j;
    j["ExtraEnergyDate"] = ExtraEnergyDate;
    j["ExtraEnergyCounter"] = ExtraEnergyCounter;
    return j.dump();
}

// Both keys must be there with the right type: a counter written as 3.0 or "3" is refused, while
// further keys are ignored. The date is taken as plain text; whether it parses is settled in
// SetExtraEnergyAdCounter.
std::optional<EnergyParamsData> EnergyParamsData::FromJson(std::string_view text) {
    auto parsed = engine::JsonUtil::Parse(text);
    if (!parsed.ok || !parsed.value.is_object()) {
        return std::nullopt;
    }
    const auto& v = parsed.value;
    auto date = v.find("ExtraEnergyDate");
    auto counter = v.find("ExtraEnergyCounter");
    if (date == v.end() || !date->is_string() || counter == v.end() ||
        !counter->is_number_integer()) {
        return std::nullopt;
    }
    EnergyParamsData d;
    d.ExtraEnergyDate = date->get<std::string>();
    d.ExtraEnergyCounter = counter->get<int32_t>();
    return d;
}

// ---- EnergyManager ----

void EnergyManager::Awake() {
    GameManager::Register(GameManager::EnergyManager, this);
}

// Both handlers capture this object, so the subscriptions have to end with it.
void EnergyManager::OnDestroy() {
    timeEnd_.Reset();
    resourceChanged_.Reset();
}

int32_t EnergyManager::Energy() const {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr ? player->GetResource(Config::Resources::ENERGY) : 0;
}

int32_t EnergyManager::RefillPeriod() {
    const GameParameters* p = Params();
    return std::max(1, p != nullptr ? p->energyRefillTime : 1);
}

void EnergyManager::ArmRefill(int32_t seconds) {
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timers->AddTimeEvent(std::string(EnergyRefill), seconds);
    } else {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
    }
}

// The two sources are subscribed separately, so without a TimeManager energy changes are still
// followed, and the other way round.
void EnergyManager::ComputeEnergy() {
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timeEnd_ = timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeEnd");
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        resourceChanged_ =
            events->OnResourceChanged.Subscribe([this](Config::Resources r, const std::string& s,
                                                       bool a) { OnResourceChanged(r, s, a); });
    } else {
        GameManager::LogEmptySlot("EventManager", "OnResourceChanged");
    }
}

// While the limit is still -1, an energy of zero or more is not below it, so changes made before
// the map computes the limit arm nothing.
void EnergyManager::OnResourceChanged(Config::Resources resource, const std::string&, bool) {
    if (resource != Config::Resources::ENERGY) {
        return;
    }
    // Already running: AddTimeEvent keeps the running count.
    if (Energy() < _maxEnergyLimit) {
        ArmRefill(RefillPeriod());
    }
}

// Ends of all timers arrive here; ids other than the two energy ones belong to someone else and
// are passed over.
void EnergyManager::OnTimeEnd(const std::string& id) {
    if (id == InfinityEnergyId) {
        RemoveInfinityEnergy();
        return;
    }
    if (id != EnergyRefill) {
        return;
    }
    // The unit comes even when a purchase meanwhile lifted energy past the maximum.
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->AddResource(Config::Resources::ENERGY, 1, {}, true, true, false);
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
    }
    // Energy is read again after the unit was added. With a limit of 30, going from 28 to 29 arms
    // another period and going from 29 to 30 arms none. If the change event has armed the timer
    // already, this call leaves its count alone.
    if (Energy() < _maxEnergyLimit) {
        ArmRefill(RefillPeriod());
    }
}

// Example with a 60 second period, 20 seconds left on the timer and 150 seconds away: units fall
// due at 20, 80 and 140, so 3 are added, and the timer is armed with the 50 seconds left until
// 200.
void EnergyManager::UpdateEnergy(int32_t noFocusTime) {
    // The sums are done in 64 bits, because the limits of int32_t are valid values for noFocusTime
    // and subtracting or adding to them would overflow.
    const int64_t e = Energy();
    const int64_t m = _maxEnergyLimit;
    if (e >= m) {
        return;
    }
    TimeManager* timers = GameManager::TimeManager.Get();
    if (timers == nullptr) {
        GameManager::LogEmptySlot("TimeManager", "GetSeconds");
        return;
    }
    const std::string refill(EnergyRefill);
    const int64_t t = noFocusTime;
    // A timer that does not exist counts as one with nothing left to run.
    const int64_t r = timers->Exist(refill) >= 0 ? timers->GetSeconds(refill) : 0;
    // The running period outlasts the absence, so no unit is due: 50 seconds left and 20 away
    // leave 30. The old event must be removed first, since AddTimeEvent would otherwise keep its
    // running count.
    if (r - t >= 1) {
        timers->RemoveTimeEvent(refill, false);
        timers->AddTimeEvent(refill, ToTimerSeconds(r - t));
        return;
    }
    const int64_t period = RefillPeriod();
    // Time past the end of the running period. It is zero or more here, because the case of time
    // still left has returned above.
    const int64_t over = t - r;
    const int64_t k = over / period;
    // The running period gives one unit and each whole period after it one more, cut to what fits
    // under the limit. At 28 of 30 with k = 4, 5 units are due and 2 are added.
    const int64_t gain = e + k + 1 > m ? m - e : k + 1;
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->AddResource(Config::Resources::ENERGY, static_cast<int32_t>(gain), {}, true, true,
                            false);
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
    }
    // The change event may have armed a full period; the rest of the running one replaces it.
    timers->RemoveTimeEvent(refill, false);
    // At the limit no refill timer is left behind; the next energy change that drops below it arms
    // one through OnResourceChanged.
    if (Energy() >= m) {
        return;
    }
    // The part of a period already served is between 0 and period - 1, so the new timer runs for
    // at least 1 second and at most a full period.
    timers->AddTimeEvent(refill, ToTimerSeconds(period - (over - k * period)));
}

// The new limit is stored before UpdateEnergy runs, because the catch-up is capped by it. Without
// map parameters the base is 0 and the statues' bonus alone makes up the limit.
void EnergyManager::ComputeMaxEnergyLimit(bool firstComputing) {
    const GameParameters* p = Params();
    int32_t limit = p != nullptr ? p->basicEnergyValue : 0;
    // Every bought statue adds the Value of its first IncreaseEnergyLimit row.
    if (const MapDecorationManager* statues = GameManager::MapDecorationManager.Get()) {
        limit += statues->BoughtEnergyBonus();
    } else {
        GameManager::LogEmptySlot("MapDecorationManager", "GetAllMapDecorations");
    }
    _maxEnergyLimit = limit;

    // Stays 0 when this is not the first computing or there is no player to give a save time.
    int64_t away = 0;
    if (firstComputing) {
        if (const PlayerManager* player = GameManager::PlayerManager.Get()) {
            const int64_t saved = Common::DateTimeToUTCTimestamp(player->EnergySaveTime());
            away = Common::UTCNowTimestamp() - saved;
        }
    }
    // The difference is clamped before it is narrowed: a save time a hundred years back gives over
    // 3 billion seconds, which int32_t cannot hold.
    UpdateEnergy(static_cast<int32_t>(std::clamp<int64_t>(away, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max())));
    // Sent after the catch-up, so listeners read both the new limit and the refilled energy. It
    // goes out even if the limit came out the same.
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Dispatch(EventManager::MAX_ENERGY_LIMIT_CHANGED);
    }
}

void EnergyManager::CheckInfinityEnergyStatus() {
    // The window lives in the shop's record; on when start < now < end, with
    // "InfinityEnergyId" armed for the rest.
    _infinityEnergy = false;
    if (ShopManager* shop = GameManager::ShopManager.Get()) {
        std::optional<InfinityEnergyData>& record = shop->SaveData().infinityEnergyData;
        // An empty record is put in place first, so the tests below can read its fields.
        if (!record) {
            record = InfinityEnergyData{};
        }
        const int64_t now = Common::UTCNowTimestamp();
        if ((record->startTimestamp != 0 || record->endTimestamp != 0) &&
            record->startTimestamp < now && now < record->endTimestamp) {
            _infinityEnergy = true;
            if (TimeManager* timers = GameManager::TimeManager.Get()) {
                const std::string id(InfinityEnergyId);
                // A leftover timer would keep its own count, so it is removed before the rest of
                // the window is armed. With a window from 1000 to 4600 and a present time of 2000,
                // that is 2600 seconds.
                timers->RemoveTimeEvent(id, false);
                timers->AddTimeEvent(id, ToTimerSeconds(record->endTimestamp - now));
            } else {
                GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
            }
        }
    } else {
        // Without the shop there is no record, so it is off.
        GameManager::LogEmptySlot("ShopManager", "saveData.infinityEnergyData");
    }
    // Raised for off as well as on, so listeners can set themselves up from this one signal at
    // start-up.
    OnInfinityEnergyStatusChanged.Dispatch();
}

// Starts a window, or lengthens the one that is running, in both the shop's record and the timer.
// With an end at 5000, 1400 seconds left and 3600 bought, the end moves to 8600 and the timer to
// 5000.
void EnergyManager::ApplyInfinityEnergy(int32_t durationInSeconds) {
    TimeManager* timers = GameManager::TimeManager.Get();
    const std::string id(InfinityEnergyId);
    const int64_t now = Common::UTCNowTimestamp();
    if (ShopManager* shop = GameManager::ShopManager.Get()) {
        std::optional<InfinityEnergyData>& record = shop->SaveData().infinityEnergyData;
        if (_infinityEnergy) {
            // The state can be on without a record when it was applied while the shop was absent.
            // The window then starts now with no length, and the line below adds the bought time.
            if (!record) {
                record = InfinityEnergyData{now, now, {}};
            }
            record->endTimestamp += durationInSeconds;
        } else {
            record = InfinityEnergyData{now, now + durationInSeconds, {}};
        }
    } else {
        // The timer carries the state for this run only.
        GameManager::LogEmptySlot("ShopManager", "saveData.infinityEnergyData");
    }
    if (timers == nullptr) {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
    } else if (_infinityEnergy) {
        // The time left has to be read before the event is removed.
        const int64_t left = timers->GetSeconds(id);
        timers->RemoveTimeEvent(id, false);
        timers->AddTimeEvent(id, ToTimerSeconds(int64_t{durationInSeconds} + left));
    } else {
        timers->RemoveTimeEvent(id, false);
        timers->AddTimeEvent(id, ToTimerSeconds(durationInSeconds));
    }
    // Set only after the record and the timer are done, since both tell an extension from a new
    // window by the old value.
    _infinityEnergy = true;
    OnInfinityEnergyStatusChanged.Dispatch();
    Save();
}

// The shop's record is left as it is; once its end has passed, CheckInfinityEnergyStatus reads it
// as off.
void EnergyManager::RemoveInfinityEnergy() {
    _infinityEnergy = false;
    OnInfinityEnergyStatusChanged.Dispatch();
}

// With a base of 30 this gives 30 for single and 60 for double. ApplyEnergyEffect works out the
// same amounts itself, so a change to one must be made in the other.
int32_t EnergyManager::EnergyEffectAmount(StoreBehaviour energyEffect) {
    const GameParameters* p = Params();
    const int32_t basic = p != nullptr ? p->basicEnergyValue : 0;
    switch (energyEffect) {
        case StoreBehaviour::SINGLE_ENERGY:
            return basic;
        case StoreBehaviour::DOUBLE_ENERGY:
            return 2 * basic;
        default:
            return 0;
    }
}

// Every branch ends in a save, also the one for effects that add no energy here.
void EnergyManager::ApplyEnergyEffect(StoreBehaviour energyEffect, bool withAnimation) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    const GameParameters* p = Params();
    const int32_t basic = p != nullptr ? p->basicEnergyValue : 0;
    switch (energyEffect) {
        case StoreBehaviour::PERNAMENT_ENERGY: {
            // Read before the flag is set further down, so that a first purchase can be told from
            // a repeated one. The spend is reported both times, the infinity report goes out for
            // the first alone.
            const bool owned = OwnsPernamentEnergy();
            if (!owned) {
                if (AnalyticsReporter* a = Analytics("ReportInfinityEnergy")) {
                    a->ReportInfinityEnergy();
                }
            }
            if (AnalyticsReporter* a = Analytics("ReportSpendSpecialCurrency")) {
                a->ReportSpendSpecialCurrency("infinity_energy");
            }
            if (!owned) {
                if (AnalyticsReporter* o = Orvo("ReportInfinityEnergy")) {
                    o->ReportInfinityEnergy();
                }
            }
            if (AnalyticsReporter* o = Orvo("ReportSpendSpecialCurrency")) {
                o->ReportSpendSpecialCurrency("infinity_energy");
            }
            if (ShopManager* shop = GameManager::ShopManager.Get()) {
                shop->SaveData().pernamentEnergy = true;
            } else {
                GameManager::LogEmptySlot("ShopManager", "saveData.pernamentEnergy");
            }
            // Lifts energy up to the limit but does not cut an amount that is already above it.
            if (player != nullptr && Energy() < _maxEnergyLimit) {
                player->SetResource(Config::Resources::ENERGY, _maxEnergyLimit, true, false, false);
            }
            if (EventManager* events = GameManager::EventManager.Get()) {
                events->OnPernamentEnergyBuyed.Dispatch();
            }
            Save();
            return;
        }
        case StoreBehaviour::DOUBLE_ENERGY:
        case StoreBehaviour::SINGLE_ENERGY: {
            const bool twice = energyEffect == StoreBehaviour::DOUBLE_ENERGY;
            // The amount is not capped by the limit here: at 25 of 30, a double effect with a base
            // of 30 asks for 60 more.
            if (player != nullptr) {
                player->AddResource(Config::Resources::ENERGY, twice ? 2 * basic : basic, {}, true,
                                    true, withAnimation);
            } else {
                GameManager::LogEmptySlot("PlayerManager", "AddResource");
            }
            ReportSpend(twice ? "double_energy" : "single_energy");
            Save();
            return;
        }
        default:
            Save();
            return;
    }
}

// Ends with a record in memory and, if there is a preference store, the same record saved. Without
// the store a new day's record is made.
void EnergyManager::SetExtraEnergyAdCounter() {
    if (extraEnergyAdCounterInited) {
        return;
    }
    const GameParameters* p = Params();
    const int32_t limit = p != nullptr ? p->extraEnergyAdCounter : 0;
    const engine::CivilTime now = Common::LocalNow();
    engine::Prefs* prefs = Store();
    std::optional<EnergyParamsData> stored;
    if (prefs != nullptr && prefs->HasKey(EnergyParamsData::EnergyParamsDataKey)) {
        stored =
            EnergyParamsData::FromJson(prefs->GetString(EnergyParamsData::EnergyParamsDataKey));
        if (!stored) {
            engine::Log::Warn("energy: \"{}\" does not read; a new day's record starts",
                              EnergyParamsData::EnergyParamsDataKey);
        }
    }
    // Only year, month and day are compared. A record from 23:50 is out of date at 00:10, and a
    // date that does not parse counts as another day.
    bool today = false;
    if (stored) {
        engine::CivilTime date;
        today = Helper::TryParseDateTime(stored->ExtraEnergyDate, Common::Clock(), date) &&
                date.year == now.year && date.month == now.month && date.day == now.day;
    }
    // Today's record keeps what is left of its counter, so a restart on the same day does not hand
    // out the allowance again.
    if (today) {
        EnergyParams = stored;
    } else {
        EnergyParams = EnergyParamsData{Helper::ToDateTimeText(now), limit};
    }
    SaveEnergyParamsData();
    extraEnergyAdCounterInited = true;
}

bool EnergyManager::CanUseExtraEnergy() const {
    return GetExtraEnergyCounter() > 0;
}

// Gives 0 before SetExtraEnergyAdCounter has run, so CanUseExtraEnergy is false until then.
int32_t EnergyManager::GetExtraEnergyCounter() const {
    return EnergyParams ? EnergyParams->ExtraEnergyCounter : 0;
}

// Does not test the counter, so callers ask CanUseExtraEnergy first. The new count is written at
// once, so that a restart goes on from it.
void EnergyManager::UseExtraEnergy() {
    if (!EnergyParams) {
        return;
    }
    EnergyParams->ExtraEnergyCounter -= 1;
    SaveEnergyParamsData();
}

void EnergyManager::SaveEnergyParamsData() {
    engine::Prefs* prefs = Store();
    if (prefs == nullptr || !EnergyParams) {
        return;
    }
    prefs->SetString(EnergyParamsData::EnergyParamsDataKey, EnergyParams->ToJson());
    prefs->Save();
}

}  // namespace game
