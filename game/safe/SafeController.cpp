/*
 * Runs a map's safes in turn: gains of the player also fill the current safe up to its caps, a
 * full safe starts a showing time, and when that ends or the safe is bought the next one starts
 * empty. LoadData has to come before the first Init, which turns the saved record into the working
 * state once and then listens for resource gains. Changes go from the working fields through
 * ConvertToSaveData into the record and from there to the player's save. While a purchase is paid
 * out, granting_ mutes both the gain handler and Save, so the payout neither fills a safe nor
 * writes a half-done state.
 */
#include "game/safe/SafeController.h"

#include "engine/core/Log.h"
#include "game/content/ContentManager.h"
#include "game/core/Common.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/save/PlayerManager.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

// Limits instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
int32_t ClampToInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

SafeController::SafeController() = default;
SafeController::~SafeController() = default;

// An empty result means the resource has no entry yet, which differs from an entry holding 0.
std::optional<int32_t> SafeController::StockOf(Config::Resources resource) const {
    for (const auto& [r, v] : currentSafeResources_) {
        if (r == resource) {
            return v;
        }
    }
    return std::nullopt;
}

// The first call reads the safes, restores the state and subscribes; later calls only look at the
// showing time again and notify. inited_ is set even if no safes were found, so the list is not
// read a second time.
void SafeController::Init() {
    if (!inited_) {
        if (ContentManager* content = GameManager::ContentManager.Get()) {
            if (const AdditionalFeature* feature =
                    content->GetAdditionalFeature(GameManager::MapId)) {
                safes_ = feature->safeContainer.safes;
            }
        } else {
            GameManager::LogEmptySlot("ContentManager", "GetAdditionalFeature");
        }
        inited_ = true;
        if (safes_.empty()) {
            return;  // no safe this run
        }
        // The saved state has to be restored before its showing time is judged, and listeners are
        // told only after both.
        ConvertAfterLoadData();
        ResetSafeResourcesAfterTimeUp();
        OnSafeInit.Dispatch();
        if (EventManager* events = GameManager::EventManager.Get()) {
            // Typed events outlive scene switches, so this lasts the run.
            resourceChanged_ = events->OnResourceWithValueChanged.Subscribe(
                [this](Config::Resources r, int32_t value) {
                    OnResourceWithValueChanged(r, value);
                });
        } else {
            GameManager::LogEmptySlot("EventManager", "OnResourceWithValueChanged");
        }
        return;
    }
    if (!safes_.empty()) {
        // An expired showing time is noticed here too, and one still running is registered with
        // the TimeManager again.
        ResetSafeResourcesAfterTimeUp();
        OnSafeInit.Dispatch();
    }
}

void SafeController::ConvertAfterLoadData() {
    // The saved id wins, then the first configured safe; the marker NO_CURRENT_SAFE stands in when
    // neither gives an id.
    if (safeSaveData_.currentSafeId) {
        currentSafeId_ = *safeSaveData_.currentSafeId;
    } else if (!safes_.empty() && !safes_.front().safeId.empty()) {
        currentSafeId_ = safes_.front().safeId;
    } else {
        currentSafeId_ = NO_CURRENT_SAFE;
    }
    // Values below 1 all become -1, the mark for no showing time, so the later tests for greater
    // than 0 are enough.
    startTimeValue_ = safeSaveData_.startTimeValue < 1 ? -1 : safeSaveData_.startTimeValue;
    targetTimeValue_ = safeSaveData_.targetTimeValue < 1 ? -1 : safeSaveData_.targetTimeValue;
    currentSafeResources_.clear();
    for (const SafePartSaveData& part : safeSaveData_.safePartSaveData) {
        bool known = false;
        for (auto& [r, v] : currentSafeResources_) {
            if (r == part.currentSafeResourceKey) {
                v = part.currentNumberOfSafeResource;  // a repeated key keeps its last value
                known = true;
            }
        }
        if (!known) {
            currentSafeResources_.emplace_back(part.currentSafeResourceKey,
                                               part.currentNumberOfSafeResource);
        }
    }
    // With a target of -1 this is far below zero and counts as not running.
    int64_t remaining = targetTimeValue_ - Common::UTCNowTimestamp();
    if (!IsConfigured(currentSafeId_)) {
        // Content changed under the save: start over with the first safe.
        currentSafeId_ = safes_.empty() ? std::string(NO_CURRENT_SAFE) : safes_.front().safeId;
        ResetSafeResources();
        // The reset has cleared the target, so the old value must not be used: a countdown of the
        // vanished safe would otherwise fill the new one.
        remaining = targetTimeValue_ - Common::UTCNowTimestamp();
    }
    const Safe* safe = GetSafe(currentSafeId_);
    std::vector<std::pair<Config::Resources, int32_t>> kept;
    // Fits the saved stocks to the present configuration. With a cap of 100, a stock of 140
    // becomes 100 and a stock of 60 stays 60, or becomes 100 while the showing time runs.
    for (auto [r, v] : currentSafeResources_) {
        const int32_t cap = GetSafeResourceMaxNumber(currentSafeId_, r);
        // Drops resources the safe no longer holds; their cap is -1 and must not reach the min
        // below.
        if (GetSafeResource(currentSafeId_, r) == Config::Resources::NONE) {
            continue;
        }
        if (remaining > 0) {
            v = std::max(v, cap);
        }
        kept.emplace_back(r, std::min(v, cap));
    }
    currentSafeResources_ = std::move(kept);
    if (remaining > 0 && safe != nullptr) {
        // A safe inside its showing time is always full.
        for (const SafeResource& sr : safe->safeResources) {
            if (!StockOf(sr.resource)) {
                currentSafeResources_.emplace_back(sr.resource, sr.maxNumber);
            }
        }
    }
    // No time event is added here because Init calls ResetSafeResourcesAfterTimeUp next, which
    // registers the running countdown itself.
    CheckIfSafeIsFull(false);
    ConvertToSaveData();
    Save();
}

// The value is treated as the amount gained, not as the new total. Gains that arrive while
// GrantPurchase pays out are ignored.
void SafeController::OnResourceWithValueChanged(Config::Resources resources, int32_t value) {
    if (granting_) {
        return;
    }
    SetNumberOfActualSafeResource(resources, value);
    CheckIfSafeIsFull(true);
    ConvertToSaveData();
    Save();
}

// Only stores the record, or a default one if there is no save; the working fields change in Init.
void SafeController::LoadData(const std::optional<SafeSaveData>& data) {
    safeSaveData_ = data.value_or(SafeSaveData{});
}

void SafeController::ConvertToSaveData() {
    safeSaveData_.currentSafeId = currentSafeId_;
    safeSaveData_.startTimeValue = startTimeValue_;
    safeSaveData_.targetTimeValue = targetTimeValue_;
    // The list is rebuilt from the working state, so entries from an earlier call must go first or
    // they would pile up.
    safeSaveData_.safePartSaveData.clear();
    for (const auto& [r, v] : currentSafeResources_) {
        SafePartSaveData part;
        part.currentSafeResourceKey = r;
        part.currentNumberOfSafeResource = v;
        safeSaveData_.safePartSaveData.push_back(std::move(part));
    }
}

int32_t SafeController::GetSafesCount() const {
    return static_cast<int32_t>(safes_.size());
}

// The pointer leads into safes_ and holds as long as that list is not replaced. It is null for an
// unknown id, so callers have to check it.
const Safe* SafeController::GetSafe(const std::string& safeId) const {
    for (const Safe& safe : safes_) {
        if (safe.safeId == safeId) {
            return &safe;
        }
    }
    return nullptr;
}

const Safe* SafeController::GetSafe(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= safes_.size()) {
        return nullptr;
    }
    return &safes_[static_cast<size_t>(index)];
}

std::string SafeController::GetSafeId(int32_t index) const {
    const Safe* safe = GetSafe(index);
    return safe != nullptr ? safe->safeId : std::string();
}

int32_t SafeController::GetDurationOfShowingSafe(const std::string& safeId) const {
    const Safe* safe = GetSafe(safeId);
    return safe != nullptr ? safe->durationOfShowingSafe : 0;
}

int32_t SafeController::GetSafeResourceMaxNumber(const std::string& safeId,
                                                 Config::Resources resource) const {
    if (const Safe* safe = GetSafe(safeId)) {
        for (const SafeResource& sr : safe->safeResources) {
            if (sr.resource == resource) {
                return sr.maxNumber;
            }
        }
    }
    // -1 marks an unknown safe or resource, so that a configured cap of 0 stays distinguishable.
    return -1;
}

// Works as a membership test: it returns the resource itself if the safe holds it and NONE if not.
Config::Resources SafeController::GetSafeResource(const std::string& safeId,
                                                  Config::Resources resource) const {
    if (const Safe* safe = GetSafe(safeId)) {
        for (const SafeResource& sr : safe->safeResources) {
            if (sr.resource == resource) {
                return resource;
            }
        }
    }
    return Config::Resources::NONE;
}

Config::Resources SafeController::GetSafeResourceByResourceIndex(const std::string& safeId,
                                                                 int32_t resourceIndex) const {
    const Safe* safe = GetSafe(safeId);
    if (safe == nullptr || resourceIndex < 0 ||
        static_cast<size_t>(resourceIndex) >= safe->safeResources.size()) {
        return Config::Resources::NONE;
    }
    return safe->safeResources[static_cast<size_t>(resourceIndex)].resource;
}

std::vector<Config::Resources> SafeController::GetListOfSafeResources(
    const std::string& safeId) const {
    std::vector<Config::Resources> out;
    if (const Safe* safe = GetSafe(safeId)) {
        for (const SafeResource& sr : safe->safeResources) {
            out.push_back(sr.resource);
        }
    }
    return out;
}

// Adds to the stock despite its name. Amounts of 0 or less are ignored, so spending never drains
// the safe.
void SafeController::SetNumberOfActualSafeResource(Config::Resources resource,
                                                   int32_t numberOfSafeResource) {
    if (numberOfSafeResource <= 0 || safes_.empty() ||
        GetSafeResource(currentSafeId_, resource) == Config::Resources::NONE) {
        return;
    }
    const int32_t cap = GetSafeResourceMaxNumber(currentSafeId_, resource);
    for (auto& [r, v] : currentSafeResources_) {
        if (r == resource) {
            // The sum is made in 64 bits so that it cannot overflow before the cap applies: 90
            // plus 25 with a cap of 100 gives 100.
            v = std::min(ClampToInt(static_cast<int64_t>(v) + numberOfSafeResource), cap);
            return;
        }
    }
    currentSafeResources_.emplace_back(resource, std::min(numberOfSafeResource, cap));
}

bool SafeController::IsCurrentSafeFull() const {
    const Safe* safe = GetSafe(currentSafeId_);
    // A resource without an entry means the safe is not full, so fewer entries than configured
    // resources settle it early.
    if (safe == nullptr || currentSafeResources_.size() < safe->safeResources.size()) {
        return false;
    }
    for (const SafeResource& sr : safe->safeResources) {
        std::optional<int32_t> stock = StockOf(sr.resource);
        if (!stock || *stock < sr.maxNumber) {
            return false;
        }
    }
    return true;
}

// A full safe leads to one of three outcomes: a running showing time is left alone, a missing one
// is started, and an expired one moves on to the next safe.
void SafeController::CheckIfSafeIsFull(bool addTimeEvent) {
    if (!IsCurrentSafeFull()) {
        return;
    }
    const int64_t now = Common::UTCNowTimestamp();
    if (targetTimeValue_ - now > 0) {
        return;  // the showing time runs already
    }
    // With a duration of 3600, a safe filled at 1000 gets the target 4600; a check at 4600 or
    // later finds nothing left and falls through to the reset below.
    if (startTimeValue_ <= 0) {
        const int32_t duration = GetDurationOfShowingSafe(currentSafeId_);
        startTimeValue_ = now;
        targetTimeValue_ = now + duration;
        if (addTimeEvent) {
            if (TimeManager* timers = GameManager::TimeManager.Get()) {
                timers->AddTimeEvent(currentSafeId_, duration);
            } else {
                GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
            }
        }
        return;
    }
    // The id has to change first, because ResetSafeResources copies it into the save record and
    // writes it.
    ResetCurrentSafeId();
    ResetSafeResources();
}

void SafeController::ResetSafeResourcesAfterTimeUp() {
    const int64_t rest = targetTimeValue_ - Common::UTCNowTimestamp();
    if (rest > 0) {
        if (TimeManager* timers = GameManager::TimeManager.Get()) {
            timers->AddTimeEvent(currentSafeId_, ClampToInt(rest));
        } else {
            GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
        }
    } else if (startTimeValue_ > 0) {
        ResetCurrentSafeId();
        ResetSafeResources();
    }
}

void SafeController::ResetCurrentSafeId() {
    for (size_t i = 0; i < safes_.size(); ++i) {
        if (safes_[i].safeId == currentSafeId_) {
            // The last safe is followed by the first: with three safes, index 2 gives (2 + 1) % 3
            // = 0. A single safe follows itself. This path does not save and leaves that to the
            // ResetSafeResources call that follows.
            currentSafeId_ = safes_[(i + 1) % safes_.size()].safeId;
            return;
        }
    }
    if (!safes_.empty()) {
        currentSafeId_ = safes_.front().safeId;
    }
    Save();
}

void SafeController::ResetSafeResources() {
    currentSafeResources_.clear();
    targetTimeValue_ = -1;
    startTimeValue_ = -1;
    ConvertToSaveData();
    Save();
}

// An empty string means the purchase can be granted; otherwise the text names the first obstacle.
// Before Init the list of safes is empty, so that case is tested first to give the fitting reason.
std::string SafeController::WhyNotGrantable(const std::string& safeId) const {
    if (!inited_) {
        return "the safe is set up at the first map start";
    }
    if (!IsConfigured(safeId)) {
        return "the map has no safe \"" + safeId + "\"";
    }
    if (GameManager::PlayerManager.Get() == nullptr) {
        return "the player state (PlayerManager) is not there";
    }
    return {};
}

// Pays the configured caps whatever the current stock is, and also for a safe that is not the
// current one. safeId is read again after currentSafeId_ has moved on, so it must not refer to
// that field.
void SafeController::GrantPurchase(const std::string& safeId) {
    const Safe* safe = GetSafe(safeId);
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (safe == nullptr || player == nullptr) {
        engine::Log::Warn("safe: purchase of \"{}\" names no safe of this map; nothing granted",
                          safeId);
        return;
    }
    // From here until the flag is cleared Save does nothing, so this method brings the record up
    // to date but does not write it.
    granting_ = true;
    // What was for sale: a full safe holds each cap.
    for (const SafeResource& sr : safe->safeResources) {
        if (sr.maxNumber > 0) {
            player->AddResource(sr.resource, sr.maxNumber, std::string(), true, false, true);
        }
    }
    if (safeId == currentSafeId_) {
        ResetCurrentSafeId();
        ResetSafeResources();
        if (TimeManager* timers = GameManager::TimeManager.Get()) {
            // The bought safe's countdown ends; its listeners see it is no longer current.
            timers->RemoveTimeEvent(safeId, true);
        } else {
            GameManager::LogEmptySlot("TimeManager", "RemoveTimeEvent");
        }
    }
    ConvertToSaveData();
    granting_ = false;
}

bool SafeController::IsConfigured(const std::string& safeId) const {
    return GetSafe(safeId) != nullptr;
}

void SafeController::Save() {
    if (granting_) {
        return;
    }
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
}

}  // namespace game
