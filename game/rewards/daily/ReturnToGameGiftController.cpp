/*
 * Keeps track of which return gift is in turn and looks up its details in the current map's
 * content. LoadData must come before Init, which takes the saved id over or falls back on the
 * first gift. After that, SetCurrentGiftId moves the turn on and ConvertToSaveData copies it into
 * the save record. The lookups work by id or by position and answer with empty values when there
 * is no such gift.
 */
#include "game/rewards/daily/ReturnToGameGiftController.h"

#include "engine/core/Log.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"

#include <algorithm>

namespace game {

void ReturnToGameGiftController::LoadData(const std::optional<ReturnToGameGiftSaveData>& data) {
    // A save without this record becomes a default one. CurrentGiftId is not touched until Init
    // reads the record.
    returnToGameGiftSaveData_ = data.value_or(ReturnToGameGiftSaveData{});
}

void ReturnToGameGiftController::ConvertToSaveData() {
    // CurrentGiftId is the working value and the record only follows it, so this has to run before
    // the record is written out.
    returnToGameGiftSaveData_.currentGiftId = CurrentGiftId;
}

void ReturnToGameGiftController::Init() {
    if (inited_) {
        return;
    }
    // Set before the lookup, so a run that finds no content is not tried again by a later call.
    inited_ = true;
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        auto map = content->maps.find(GameManager::MapId);
        if (map != content->maps.end() && map->second) {
            // Shares the map's ownership: the list lives as long as this needs it.
            gifts_ = std::shared_ptr<const Gifts>(
                map->second, &map->second->additionalFeature.returnToGameGiftContainer.gifts);
        }
    } else {
        GameManager::LogEmptySlot("ContentManager", "GetAdditionalFeature");
    }
    // Everything below may call front() on the list because an absent or empty one ends here, with
    // CurrentGiftId left as it was.
    if (GetGiftsCount() == 0) {
        return;  // no gift this run
    }
    CurrentGiftId = returnToGameGiftSaveData_.currentGiftId;
    if (GetGift(CurrentGiftId) == nullptr) {
        // A new game, or a gift the content no longer has: the first one.
        if (!CurrentGiftId.empty()) {
            engine::Log::Info("return gift: \"{}\" is gone, \"{}\" is in turn", CurrentGiftId,
                              gifts_->front().giftId);
        }
        CurrentGiftId = gifts_->front().giftId;
        // The record is updated before SaveData, so that the replacement id is what gets saved.
        ConvertToSaveData();
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            player->SaveData();
        } else {
            GameManager::LogEmptySlot("PlayerManager", "SaveData");
        }
    }
}

int32_t ReturnToGameGiftController::GetGiftsCount() const {
    return gifts_ ? static_cast<int32_t>(gifts_->size()) : 0;
}

const ReturnToGameGift* ReturnToGameGiftController::GetGift(const std::string& giftId) const {
    if (!gifts_) {
        return nullptr;
    }
    // The first match wins, so ids should be unique. The pointer leads into the shared list and
    // holds as long as that list does.
    auto it = std::find_if(gifts_->begin(), gifts_->end(),
                           [&](const ReturnToGameGift& g) { return g.giftId == giftId; });
    return it == gifts_->end() ? nullptr : &*it;
}

// Gives back the same id when the gift exists and an empty string otherwise, so it also serves as
// a test.
std::string ReturnToGameGiftController::GetGiftId(const std::string& giftId) const {
    const ReturnToGameGift* g = GetGift(giftId);
    return g != nullptr ? g->giftId : std::string();
}

Config::Resources ReturnToGameGiftController::GetResource(const std::string& giftId) const {
    const ReturnToGameGift* g = GetGift(giftId);
    return g != nullptr ? g->resource : Config::Resources::NONE;
}

int32_t ReturnToGameGiftController::GetNumberOfResource(const std::string& giftId) const {
    const ReturnToGameGift* g = GetGift(giftId);
    return g != nullptr ? g->numberOfResource : 0;
}

int32_t ReturnToGameGiftController::GetTimeToCollectGift(const std::string& giftId) const {
    const ReturnToGameGift* g = GetGift(giftId);
    return g != nullptr ? g->timeToCollectGift : 0;
}

const ReturnToGameGift* ReturnToGameGiftController::GetGift(int32_t index) const {
    // An absent list counts as 0 gifts, so this range test also keeps the line below from using a
    // null list.
    if (index < 0 || index >= GetGiftsCount()) {
        return nullptr;
    }
    return &(*gifts_)[static_cast<size_t>(index)];
}

std::string ReturnToGameGiftController::GetGiftId(int32_t index) const {
    const ReturnToGameGift* g = GetGift(index);
    return g != nullptr ? g->giftId : std::string();
}

Config::Resources ReturnToGameGiftController::GetResource(int32_t index) const {
    const ReturnToGameGift* g = GetGift(index);
    return g != nullptr ? g->resource : Config::Resources::NONE;
}

int32_t ReturnToGameGiftController::GetNumberOfResource(int32_t index) const {
    const ReturnToGameGift* g = GetGift(index);
    return g != nullptr ? g->numberOfResource : 0;
}

int32_t ReturnToGameGiftController::GetTimeToCollectGift(int32_t index) const {
    const ReturnToGameGift* g = GetGift(index);
    return g != nullptr ? g->timeToCollectGift : 0;
}

// Moves to the next gift and wraps round: with three gifts, position 2 leads to (2 + 1) % 3 = 0. A
// lone gift follows itself, and an id not in the list stays as it is. Only the working id changes
// here, not the save record.
void ReturnToGameGiftController::SetCurrentGiftId() {
    const int32_t count = GetGiftsCount();
    for (int32_t i = 0; i < count; ++i) {
        if (GetGiftId(i) == CurrentGiftId) {
            CurrentGiftId = GetGiftId((i + 1) % count);
            // Leaving at once matters: the next pass would match the new id and move on again, so
            // from the first of three gifts the loop would end back at the first.
            return;
        }
    }
}

}  // namespace game
