#include "game/loot/LootBoxManager.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"

#include <algorithm>

namespace game {

namespace {

bool IsBookKind(LootBoxType type) {
    return type == LootBoxType::NORMAL_BOX || type == LootBoxType::SPECIAL_BOX ||
           type == LootBoxType::NONE;
}

}  // namespace

void LootBoxManager::Awake() {
    // The newest manager takes the slot.
    GameManager::RegisterNewest(GameManager::LootBoxManager, this);
}

int32_t& LootBoxManager::Count(LootBoxType type) {
    auto it = std::find_if(lootBoxCount.begin(), lootBoxCount.end(),
                           [type](const auto& e) { return e.first == type; });
    if (it == lootBoxCount.end()) {
        lootBoxCount.emplace_back(type, 0);
        return lootBoxCount.back().second;
    }
    return it->second;
}

void LootBoxManager::Add(LootBoxType type, int32_t value) {
    int32_t& count = Count(type);
    count += value;
    OnLootBoxCountChange.Dispatch(type, count);
}

int32_t LootBoxManager::GetCount(LootBoxType type) const {
    for (const auto& [kind, count] : lootBoxCount) {
        if (kind == type) {
            return count;
        }
    }
    return 0;
}

int32_t LootBoxManager::GetMasteryLevel(const std::string& HOid) const {
    for (const auto& [id, level] : HOMasteryLevels) {
        if (id == HOid) {
            return level;
        }
    }
    return 0;
}

LootBoxType LootBoxManager::AddBox(const std::string& HOid) {
    if (lootBoxCount.empty()) {
        lootBoxCount.emplace_back(LootBoxType::SPECIAL_BOX, 0);
        lootBoxCount.emplace_back(LootBoxType::NORMAL_BOX, 0);
    }
    auto it = std::find_if(HOMasteryLevels.begin(), HOMasteryLevels.end(),
                           [&](const auto& e) { return e.first == HOid; });
    if (it == HOMasteryLevels.end()) {
        HOMasteryLevels.emplace_back(HOid, 1);
        Add(LootBoxType::NORMAL_BOX, 1);
        return LootBoxType::NORMAL_BOX;
    }
    int32_t& level = it->second;
    ++level;
    if (level <= LAST_NORMAL_LEVEL) {
        Add(LootBoxType::NORMAL_BOX, 1);
        return LootBoxType::NORMAL_BOX;
    }
    if (level == MAX_LEVEl) {
        Add(LootBoxType::SPECIAL_BOX, 1);
        // One step past the ladder, so the special book is given once.
        ++level;
        if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
            analytics->ReportFiveStars(HOid);
        } else {
            GameManager::LogEmptySlot("AnalyticsManager", "ReportFiveStars");
        }
        if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
            orvo->ReportFiveStars(HOid);
        } else {
            GameManager::LogEmptySlot("OrvoManager", "ReportFiveStars");
        }
        return LootBoxType::SPECIAL_BOX;
    }
    return LootBoxType::NONE;
}

void LootBoxManager::BuyLootBox(LootBoxType type, int32_t value) {
    int32_t& count = Count(type);
    count += value;
    const int32_t total = count;
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
    OnLootBoxCountChange.Dispatch(type, total);
}

void LootBoxManager::LoadData(const LootBoxElementData& data) {
    for (const LootBoxItem& item : data.LootBoxItems) {
        if (!IsBookKind(item.type)) {
            engine::Log::Warn("save: a book count of kind {} is not a book kind; dropped",
                              static_cast<int32_t>(item.type));
            continue;
        }
        Count(item.type) += item.count;
    }
    for (const HOMasteryLevel& m : data.HoMastery) {
        auto it = std::find_if(HOMasteryLevels.begin(), HOMasteryLevels.end(),
                               [&](const auto& e) { return e.first == m.id; });
        if (it != HOMasteryLevels.end()) {
            engine::Log::Warn("save: the mastery of \"{}\" is listed twice; the first is kept",
                              m.id);
            continue;
        }
        HOMasteryLevels.emplace_back(m.id, m.level);
    }
}

LootBoxElementData LootBoxManager::SaveData() const {
    LootBoxElementData data;
    for (const auto& [type, count] : lootBoxCount) {
        data.LootBoxItems.push_back({type, count, {}});
    }
    for (const auto& [id, level] : HOMasteryLevels) {
        data.HoMastery.push_back({id, level, {}});
    }
    return data;
}

}  // namespace game
