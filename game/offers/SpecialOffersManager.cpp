/*
 * Fetches the list of timed offers, checks it and runs each offer from its start to its end. Load
 * passes the parsed offers to Recreate for the saved state, then to Schedule for the starts, and
 * subscribes to the store last. After that two fixed timer ids drive the flow: one fires for the
 * next start, the other for the nearest end, and their handlers set up the timer that follows. The
 * shared state is _activeSpecialOffers; code that adds or removes an offer there must call
 * UpdateSpecialOffers afterwards, or _nextToFinish and the end timer go stale.
 */
#include "game/offers/SpecialOffersManager.h"

#include "engine/core/Log.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/io/JsonReader.h"
#include "engine/io/JsonUtil.h"
#include "game/content/records/LootBoxRecords.h"
#include "game/core/Common.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LogUtil.h"
#include "game/core/TimeManager.h"
#include "game/map/MapController.h"
#include "game/save/PlayerManager.h"
#include "game/shop/IAPProduct.h"
#include "game/shop/PurchasingManager.h"

#include <algorithm>
#include <limits>
#include <set>

namespace game {
namespace {

// Bounds the count handed to the bought-resource animation: an Amount of 500 goes in as 50, one of
// 20 as 20.
constexpr int32_t kMaxIcons = 50;

// Saturates instead of wrapping. An end 3,000,000,000 seconds away becomes 2,147,483,647, where a
// plain cast would give a negative delay. Negative input within range passes through unchanged.
int32_t ClampSeconds(int64_t seconds) {
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The match is exact and case-sensitive. On false `out` is left untouched, so a caller must test
// the result before reading it.
bool ParseBook(const std::string& name, LootBoxType& out) {
    if (name == "NORMAL_BOX") {
        out = LootBoxType::NORMAL_BOX;
        return true;
    }
    if (name == "SPECIAL_BOX") {
        out = LootBoxType::SPECIAL_BOX;
        return true;
    }
    return false;
}

// The fields of one record; false when a key is missing or of another type.
bool ReadOffer(const nlohmann::json& j, SpecialOfferArgs& o, std::string& why) {
    if (!j.is_object()) {
        why = "not an object";
        return false;
    }
    // at() throws for a missing key and get() for a wrong type; the one catch below turns both
    // into a false result with a reason. Id is read first so that ParseOffers can still name the
    // offer in its log when a later field fails.
    try {
        o.Id = j.at("Id").get<std::string>();
        o.BuyLimit = j.at("BuyLimit").get<int32_t>();
        o.Character = j.at("Character").get<std::string>();
        o.StartTimestamp = j.at("StartTimestamp").get<int64_t>();
        o.EndTimestamp = j.at("EndTimestamp").get<int64_t>();
        const nlohmann::json& p = j.at("Packets");
        // Store ids are optional: a missing or non-string one becomes an empty string and does not
        // reject the offer. contains() has to come first, because operator[] on a const object
        // must not be given an absent key.
        auto id = [&](const char* key) {
            return p.contains(key) && p[key].is_string() ? p[key].get<std::string>()
                                                         : std::string();
        };
        if (!p.is_object()) {
            why = "\"Packets\" is not an object";
            return false;
        }
        o.Packets.GooglePlayStoreId = id("GooglePlayStoreId");
        o.Packets.AmazonAppStoreId = id("AmazonAppStoreId");
        o.Packets.iOSAppStoreId = id("iOSAppStoreId");
        o.Packets.SteamId = id("SteamId");
        o.Packets.DefaultGooglePlayStoreId = id("DefaultGooglePlayStoreId");
        o.Packets.DefaultAmazonAppStoreId = id("DefaultAmazonAppStoreId");
        o.Packets.DefaultiOSAppStoreId = id("DefaultiOSAppStoreId");
        o.Packets.DefaultSteamId = id("DefaultSteamId");
        const nlohmann::json& rows = j.at("Rewards");
        if (!rows.is_array()) {
            why = "\"Rewards\" is not a list";
            return false;
        }
        for (const nlohmann::json& row : rows) {
            SpecialOfferArgs::Reward r;
            int32_t type = row.at("Type").get<int32_t>();
            // The range is tested on the plain number, before the cast, so no value outside the
            // enum's range reaches the reward. NONE is the upper bound and is itself accepted.
            if (type < 0 || type > static_cast<int32_t>(StoreRewardCategory::NONE)) {
                why = "a reward has unknown type " + std::to_string(type);
                return false;
            }
            r.Type = static_cast<StoreRewardCategory>(type);
            r.Id = row.at("Id").get<std::string>();
            r.Image = row.at("Image").get<std::string>();
            r.Amount = row.at("Amount").get<int32_t>();
            o.Rewards.push_back(std::move(r));
        }
    } catch (const nlohmann::json::exception& e) {
        why = std::string("a field is missing or of the wrong type: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace

std::string SpecialOffersManager::SPECIAL_OFFERS_PACKAGE_URL_ORVO() {
    return Config::ContentBaseUrl() + "/lanternhall/SpecialOffers_Orvo.json";
}

std::string SpecialOffersManager::SPECIAL_OFFERS_PACKAGE_URL() {
    return Config::ContentBaseUrl() + "/lanternhall/SpecialOffers.json";
}

void SpecialOffersManager::Awake() {
    GameManager::Register(GameManager::SpecialOffersManager, this);
}

void SpecialOffersManager::OnDestroy() {
    // The listeners capture this, so they are dropped before the state they work on is cleared.
    _completedListener.Reset();
    _failedListener.Reset();
    _scheduleListener.Reset();
    _finishListener.Reset();
    _allSpecialOffersArgs.clear();
    _activeSpecialOffers.clear();
    _completedSpecialOffers.clear();
    _iapOfferInProgress.reset();
}

void SpecialOffersManager::DebugLog(std::string_view message) {
    engine::Log::Debug("{}", LogUtil::FormatMessage({0.2f, 0.8f, 0.9f, 1.0f}, message));
}

// Stops at the first rule that fails, so `why` holds one reason. Rewards that are neither RESOURCE
// nor BOOK only need an amount above 0, and an empty reward list passes.
bool SpecialOffersManager::CheckOffer(const SpecialOfferArgs& offer, std::string& why) {
    if (offer.Id.empty()) {
        why = "no id";
        return false;
    }
    // An offer's page countdown is named by its id: it must not take over a fixed timer.
    bool fixedTimer =
        offer.Id == SPECIAL_OFFER_FINISH_EVENT_ID || offer.Id == SPECIAL_OFFER_SCHEDULE_EVENT_ID;
    if (!fixedTimer) {
        // Without a TimeManager only the two ids of this class can be compared, and the offer is
        // judged on those alone.
        if (const TimeManager* timers = GameManager::TimeManager.Get()) {
            fixedTimer = timers->IsLasting(offer.Id);
        }
    }
    if (fixedTimer) {
        why = "its id is one of the game's timer ids";
        return false;
    }
    for (const SpecialOfferArgs::Reward& r : offer.Rewards) {
        if (r.Amount <= 0) {
            why = "a reward of \"" + r.Id + "\" has no amount above 0";
            return false;
        }
        if (r.Type == StoreRewardCategory::RESOURCE) {
            Config::Resources resource;
            // A name that parses to NONE is refused like one that does not parse, so a RESOURCE
            // reward that gets through names a real resource for OnPurchaseCompleted.
            if (!Config::TryParseResource(r.Id, resource) || resource == Config::Resources::NONE) {
                why = "a reward names no resource: \"" + r.Id + "\"";
                return false;
            }
        } else if (r.Type == StoreRewardCategory::BOOK) {
            LootBoxType book;
            if (!ParseBook(r.Id, book)) {
                why = "a reward names no book kind: \"" + r.Id + "\"";
                return false;
            }
        }
    }
    return true;
}

// `out` is written only at the end, so a text that fails leaves the caller's value as it was. A
// bad offer costs only itself, not the rest of the file.
bool SpecialOffersManager::ParseOffers(std::string_view text, SpecialOffersSerializable& out,
                                       std::string& error) {
    nlohmann::json j;
    // The depth-limited reader: the file comes from the network.
    if (!engine::JsonReader::ParseObject(text, j, &error)) {
        return false;
    }
    if (!j.contains("SpecialOffers") || !j["SpecialOffers"].is_array()) {
        error = "no \"SpecialOffers\" list";
        return false;
    }
    SpecialOffersSerializable checked;
    std::set<std::string> seen;
    size_t index = 0;
    for (const nlohmann::json& row : j["SpecialOffers"]) {
        SpecialOfferArgs offer;
        std::string why;
        bool ok = ReadOffer(row, offer, why) && CheckOffer(offer, why);
        // The id is recorded only for an offer that passed the checks. With a broken "a" followed
        // by two good ones, the first good "a" is kept and the second is refused as a repeat.
        if (ok && !seen.insert(offer.Id).second) {
            why = "its id was used by an earlier offer";
            ok = false;
        }
        if (ok) {
            checked.SpecialOffers.push_back(std::move(offer));
        } else {
            engine::Log::Error("content error: special offer {} (\"{}\") left out: {}", index,
                               offer.Id, why);
        }
        // Counts rows left out as well, so the number in the log is the zero-based position in the
        // file.
        ++index;
    }
    out = std::move(checked);
    return true;
}

void SpecialOffersManager::Init() {
    // The flag is set before the routine starts, because Load suspends while the request runs and
    // _isInited is still false then. A second load would append the same offers again.
    if (_initStarted) {
        return;
    }
    _initStarted = true;
    StartRoutine(Load());
}

// Only stores the record; Recreate applies it once the offers are known. It has to arrive before
// that, since nothing applies it a second time.
void SpecialOffersManager::LoadData(SpecialOffersData data) {
    _specialOffersData = std::move(data);
}

// Every way out sets _isInited, so code waiting for it goes on even without offers. Only the path
// that read the file sets _restored, which decides what SaveData returns.
engine::Routine SpecialOffersManager::Load() {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        engine::Log::Warn("offers: no network, no special offers this run");
        _nextToFinish.clear();
        _isInited = true;
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> request =
        io->http().Get(SPECIAL_OFFERS_PACKAGE_URL_ORVO());
    // The routine is suspended here until the request is done. A save made meanwhile takes the
    // unrestored branch of SaveData.
    co_await request;
    if (!request->Ok()) {
        // The saved record stays as loaded and goes back into every save of this run.
        engine::Log::Info("offers: \"{}\" {}, no special offers this run", request->Url(),
                          engine::HttpErrorName(request->Error()));
        _nextToFinish.clear();
        _isInited = true;
        co_return;
    }
    SpecialOffersSerializable file;
    std::string error;
    if (!ParseOffers(request->BodyText(), file, error)) {
        engine::Log::Warn("offers: \"{}\" is not an offers file ({}), no special offers this run",
                          request->Url(), error);
        _nextToFinish.clear();
        _isInited = true;
        co_return;
    }
    // The parsed offers now live in `file` and nothing below uses the request, so the response can
    // be released early.
    request.reset();
    for (SpecialOfferArgs& offer : file.SpecialOffers) {
        _allSpecialOffersArgs.push_back(std::make_shared<const SpecialOfferArgs>(std::move(offer)));
    }
    _restored = true;
    // Recreate must run before Schedule: CanTrigger looks at the completed and active lists. With
    // both still empty, a used-up offer would start again with its full limit.
    Recreate();
    Schedule();
    UpdateSpecialOffers();
    if (PurchasingManager* road = GameManager::PurchasingManager.Get()) {
        // Subscribed after the restore, so that a completed purchase finds its offer in the active
        // list and is counted there.
        _completedListener = road->OnItemPurchaseCompleted.Subscribe(
            [this](const IAPProduct& product) { OnPurchaseCompleted(product); });
        _failedListener = road->OnItemPurchaseFailed.Subscribe(
            [this](const IAPProduct* product) { OnPurchaseFailed(product); });
    } else {
        GameManager::LogEmptySlot("PurchasingManager", "OnItemPurchaseCompleted");
    }
    _isInited = true;
}

// Returns null for an unknown id and also for an empty one, since CheckOffer lets no empty id in.
// That is why callers can pass a cleared _nextToFinish without a test of their own.
std::shared_ptr<SpecialOffer> SpecialOffersManager::FindActive(const std::string& id) const {
    for (const auto& offer : _activeSpecialOffers) {
        if (offer->Id() == id) {
            return offer;
        }
    }
    return nullptr;
}

void SpecialOffersManager::Recreate() {
    if (!_specialOffersData) {
        return;
    }
    // Completed ids are taken over whole, even those the file no longer lists. Active ones need
    // their arguments from the file and are matched one by one.
    _completedSpecialOffers = _specialOffersData->completeSpecialOffers;
    for (const ActiveSpecialOfferData& saved : _specialOffersData->activeSpecialOffers) {
        auto args = std::find_if(_allSpecialOffersArgs.begin(), _allSpecialOffersArgs.end(),
                                 [&](const auto& a) { return a->Id == saved.specialOfferId; });
        // An offer gone from the file is dropped; one saved twice starts once.
        if (args == _allSpecialOffersArgs.end() || FindActive(saved.specialOfferId)) {
            continue;
        }
        // The saved limit is used, not BuyLimit: an offer saved with 2 purchases left resumes with
        // 2 even if the file says 3.
        auto offer = std::make_shared<SpecialOffer>(*args, saved.limit);
        _activeSpecialOffers.push_back(offer);
        OnSpecialOfferStart.Dispatch(*offer);
    }
    UpdateSpecialOffers();
}

// True for an offer that is neither running nor completed. Finish records only limited offers as
// completed, so for an unlimited one it is the window test in Schedule that prevents a restart
// after its end.
bool SpecialOffersManager::CanTrigger(const std::string& id) const {
    return !FindActive(id) &&
           std::find(_completedSpecialOffers.begin(), _completedSpecialOffers.end(), id) ==
               _completedSpecialOffers.end();
}

// Starts the offers whose window is already open and sets one timer for the nearest later start.
// With now at 100 and starts at 90, 150, 120 and 130, the first is triggered, 150 becomes the
// candidate, 120 replaces it, 130 is skipped and the timer gets 20 seconds.
void SpecialOffersManager::Schedule() {
    _scheduleListener.Reset();
    _nextScheduled.clear();
    const int64_t now = Common::UTCNowTimestamp();
    int64_t earliest = std::numeric_limits<int64_t>::max();
    std::shared_ptr<const SpecialOfferArgs> candidate;
    // A copy: Trigger raises events whose listeners run while we walk.
    const auto all = _allSpecialOffersArgs;
    for (const auto& args : all) {
        // The end is exclusive: an offer ending exactly now no longer starts. Skipping a start at
        // or after `earliest` loses nothing, because this method runs again when the timer fires;
        // of equal starts the first in file order goes first.
        if (!CanTrigger(args->Id) || now >= args->EndTimestamp ||
            args->StartTimestamp >= earliest) {
            continue;
        }
        // A start equal to now is not triggered here; it becomes the candidate with a delay of 0.
        if (args->StartTimestamp < now) {
            Trigger(args->Id);
        } else {
            candidate = args;
            earliest = args->StartTimestamp;
        }
    }
    if (!candidate) {
        return;
    }
    _nextScheduled = candidate->Id;
    TimeManager* timers = GameManager::TimeManager.Get();
    if (timers == nullptr) {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
        return;
    }
    timers->AddTimeEvent(std::string(SPECIAL_OFFER_SCHEDULE_EVENT_ID),
                         ClampSeconds(candidate->StartTimestamp - now));
    _scheduleListener =
        timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTriggerSpecialOffer(id); });
}

void SpecialOffersManager::OnTriggerSpecialOffer(const std::string& eventId) {
    // OnTimeEnd reports other timers too, so foreign ids are ignored.
    if (eventId != SPECIAL_OFFER_SCHEDULE_EVENT_ID) {
        return;
    }
    // Trigger comes first: Schedule clears _nextScheduled, and it passes over the offer just
    // started only because that one is active by then.
    Trigger(_nextScheduled);
    Schedule();
}

// Does nothing for an id that is running, completed or not in the loaded list. A new start gets
// the full BuyLimit.
void SpecialOffersManager::Trigger(const std::string& id) {
    if (!CanTrigger(id)) {
        return;
    }
    auto args = std::find_if(_allSpecialOffersArgs.begin(), _allSpecialOffersArgs.end(),
                             [&](const auto& a) { return a->Id == id; });
    if (args == _allSpecialOffersArgs.end()) {
        return;
    }
    auto offer = std::make_shared<SpecialOffer>(*args, (*args)->BuyLimit);
    _activeSpecialOffers.push_back(offer);
    // Done before the event, so that a listener asking for the shortest offer gets an answer that
    // includes the new one.
    UpdateSpecialOffers();
    OnSpecialOfferStart.Dispatch(*offer);
}

// Takes the old end timer down before looking for the next end. UpdateFinish returns early when no
// offer is active, so without this the timer of the last one would stay behind.
void SpecialOffersManager::UpdateSpecialOffers() {
    _finishListener.Reset();
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timers->RemoveTimeEvent(std::string(SPECIAL_OFFER_FINISH_EVENT_ID), false);
    } else {
        GameManager::LogEmptySlot("TimeManager", "RemoveTimeEvent");
    }
    UpdateParams();
    UpdateFinish();
}

void SpecialOffersManager::UpdateParams() {
    _nextToFinish.clear();
    int64_t earliest = std::numeric_limits<int64_t>::max();
    for (const auto& offer : _activeSpecialOffers) {
        // The strict comparison keeps the offer that started first when ends are equal: 300, 200,
        // 200 picks the second. The empty test lets the first offer in even if its end is the
        // largest possible value.
        if (_nextToFinish.empty() || offer->Args->EndTimestamp < earliest) {
            earliest = offer->Args->EndTimestamp;
            _nextToFinish = offer->Id();
        }
    }
}

// Relies on UpdateParams having just set _nextToFinish. With no active offer it leaves neither
// timer nor listener.
void SpecialOffersManager::UpdateFinish() {
    _finishListener.Reset();
    std::shared_ptr<SpecialOffer> next = FindActive(_nextToFinish);
    if (!next) {
        return;
    }
    TimeManager* timers = GameManager::TimeManager.Get();
    if (timers == nullptr) {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
        return;
    }
    timers->AddTimeEvent(std::string(SPECIAL_OFFER_FINISH_EVENT_ID),
                         ClampSeconds(next->Args->EndTimestamp - Common::UTCNowTimestamp()));
    _finishListener =
        timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnFinishSpecialOffer(id); });
}

void SpecialOffersManager::OnFinishSpecialOffer(const std::string& eventId) {
    if (eventId != SPECIAL_OFFER_FINISH_EVENT_ID) {
        return;
    }
    Finish(_nextToFinish);
}

// `id` can be a reference to _nextToFinish, which UpdateSpecialOffers rewrites, so after that call
// only `offer` may be used. The local pointer also keeps the offer alive for the event once it is
// erased from the list.
void SpecialOffersManager::Finish(const std::string& id) {
    std::shared_ptr<SpecialOffer> offer = FindActive(id);
    if (!offer) {
        return;
    }
    _activeSpecialOffers.erase(
        std::find(_activeSpecialOffers.begin(), _activeSpecialOffers.end(), offer));
    // Applies to an offer that ran out of time as well as to one that was used up; the entry keeps
    // CanTrigger false from then on.
    if (offer->IsLimited()) {
        _completedSpecialOffers.push_back(offer->Id());
    }
    // The timer and the next offer are settled before listeners hear of the end, and the save
    // follows so that the record holds the new completed id.
    UpdateSpecialOffers();
    OnSpecialOfferEnd.Dispatch(*offer);
    SaveGame();
}

void SpecialOffersManager::SaveGame() {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
}

void SpecialOffersManager::Buy(const SpecialOffer& offer) {
    PurchasingManager* road = GameManager::PurchasingManager.Get();
    if (road == nullptr) {
        GameManager::LogEmptySlot("PurchasingManager", "BuyProduct");
        return;
    }
    if (!road->IsPurchaseAvailable()) {
        return;
    }
    // Remembered before the store is called, because the result handlers recognise a purchase only
    // through this slot. The active object is preferred over a copy; the copy covers an offer that
    // is no longer active.
    std::shared_ptr<SpecialOffer> active = FindActive(offer.Id());
    _iapOfferInProgress = active ? active : std::make_shared<SpecialOffer>(offer);
    // Both result handlers compare against the same GooglePlayStoreId, so the three places must
    // keep using one field.
    road->BuyProduct(offer.Args->Packets.GooglePlayStoreId);
}

void SpecialOffersManager::OnPurchaseCompleted(const IAPProduct& product) {
    if (!_iapOfferInProgress ||
        product.Definition.id != _iapOfferInProgress->Args->Packets.GooglePlayStoreId) {
        return;
    }
    // This copy holds the offer through the events raised below, whatever their listeners do to
    // the slot.
    std::shared_ptr<SpecialOffer> offer = _iapOfferInProgress;
    bool normalBook = false;
    bool specialBook = false;
    // Resources are handed over one by one, while books only set a flag. Two NORMAL_BOX rewards
    // therefore raise a single OnBookIsBought with true and false.
    for (const SpecialOfferArgs::Reward& r : offer->Args->Rewards) {
        if (r.Type == StoreRewardCategory::RESOURCE) {
            Config::Resources resource;
            if (!Config::TryParseResource(r.Id, resource)) {
                continue;
            }
            if (MapController* map = GameManager::MapController.Get()) {
                map->MakeBoughtResourceAnimation({0.0f, 0.0f, 0.0f}, resource,
                                                 std::min(kMaxIcons, r.Amount), true);
            } else {
                GameManager::LogEmptySlot("MapController", "MakeBoughtResourceAnimation");
            }
        } else if (r.Type == StoreRewardCategory::BOOK) {
            LootBoxType book;
            if (ParseBook(r.Id, book)) {
                normalBook = normalBook || book == LootBoxType::NORMAL_BOX;
                specialBook = specialBook || book == LootBoxType::SPECIAL_BOX;
            }
        }
    }
    if (normalBook || specialBook) {
        OnBookIsBought.Dispatch(normalBook, specialBook);
    }
    // Looked up again because the offer may have ended while the store was busy; its rewards are
    // still handled above, but there is no limit left to count. A limited offer whose Limit is
    // down to 0 ends here, ahead of its end time.
    if (std::shared_ptr<SpecialOffer> active = FindActive(offer->Id())) {
        active->OnBought();
        if (active->IsLimited() && active->Limit <= 0) {
            Finish(active->Id());
        }
    }
    // Needed for a purchase that leaves the offer running, as only Finish saves by itself.
    SaveGame();
    _iapOfferInProgress.reset();
}

void SpecialOffersManager::OnPurchaseFailed(const IAPProduct* product) {
    // A failure without a product, or for a different one, leaves the pending offer in place.
    if (_iapOfferInProgress && product != nullptr &&
        product->Definition.id == _iapOfferInProgress->Args->Packets.GooglePlayStoreId) {
        _iapOfferInProgress.reset();
    }
}

SpecialOffersData SpecialOffersManager::SaveData() const {
    if (!_restored) {
        // Not read this run (still loading, or the file failed): the saved state goes back as it
        // was.
        return _specialOffersData.value_or(SpecialOffersData{});
    }
    SpecialOffersData data;
    if (_specialOffersData) {
        // `extra` is carried over from the loaded record, as the rebuilt one would otherwise lose
        // it.
        data.extra = _specialOffersData->extra;
    }
    data.completeSpecialOffers = _completedSpecialOffers;
    for (const auto& offer : _activeSpecialOffers) {
        // Unlimited offers have no count worth keeping; Schedule starts them again from the file
        // while their window is open.
        if (offer->IsLimited()) {
            data.activeSpecialOffers.push_back({offer->Id(), offer->Limit, {}});
        }
    }
    return data;
}

std::vector<std::shared_ptr<SpecialOffer>> SpecialOffersManager::GetActiveSpecialOffers() const {
    // Sorts a copy. The member has to stay in start order, which UpdateParams uses to settle equal
    // ends; the first entry here and GetShortestActiveSpecialOffer thus agree.
    std::vector<std::shared_ptr<SpecialOffer>> out = _activeSpecialOffers;
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a->Args->EndTimestamp < b->Args->EndTimestamp;
    });
    return out;
}

std::shared_ptr<SpecialOffer> SpecialOffersManager::GetShortestActiveSpecialOffer() const {
    if (_nextToFinish.empty()) {
        return nullptr;
    }
    return FindActive(_nextToFinish);
}

}  // namespace game
