#pragma once

#include "game/content/ContentManager.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "tests/game/shop/ShopBoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::collectionstest {

using R = Config::Resources;

// The fake clock's start, in UTC seconds.
constexpr int64_t T0 = 1767225600;
// The sample map's promotion table: a day at 30 %, two days at 50 %, twelve hours at 20 %.
constexpr int32_t kRowSeconds[] = {86400, 172800, 43200};

inline CollectionManager& Collections() {
    return *GameManager::CollectionManager;
}
inline MapDatabase& Map() {
    return *GameManager::ContentManager->maps.at("orvo");
}
inline TimeManager& Timers() {
    return *GameManager::TimeManager;
}
inline PlayerManager& Player() {
    return *GameManager::PlayerManager;
}

// A collection of five items "<id>_1".."<id>_5" needing `values` units each per
// level, `price` crystals per missing unit, paying coins and crystals.
inline Collection MakeCollection(const std::string& id, int32_t order, std::vector<int32_t> values,
                                 int32_t price = 5, int32_t coins = 100, int32_t gems = 4) {
    Collection c;
    c.id = id;
    c.order = order;
    c.items.clear();
    for (size_t i = 0; i < values.size(); ++i) {
        c.items.push_back({id + "_" + std::to_string(i + 1), values[i], price, id});
    }
    c.rewards = {{id + "_r1", R::MAIN_CURRENCY, coins},
                 {id + "_r2", R::SPECIAL_CURRENCY, gems},
                 {id + "_r3", R::NONE, -1}};
    return c;
}

// Every item of the collection held at its need for the current level.
inline void Complete(const Collection& c) {
    for (const CollectionRequirement& item : c.items) {
        const int32_t lacking = item.HowMuchObtain(Collections().GetLevel(c.id)) -
                                Collections().GetItemCollect(item.id);
        if (lacking > 0) {
            Collections().SetItemValue(c.id, item.id, lacking);
        }
    }
}

inline SaveData Saved(const std::filesystem::path& data) {
    return shoptest::SavedGame(data);
}
inline CollectionData SavedCollections(const std::filesystem::path& data) {
    SaveData d = Saved(data);
    EXPECT_TRUE(d.collectionData.has_value());
    return d.collectionData.value_or(CollectionData{});
}

// The save on the folder with its collection record replaced (a save of the
// map fixture when the folder has none yet).
inline void PlaceCollections(const std::filesystem::path& data, const CollectionData& record) {
    std::filesystem::create_directories(data);
    const auto path = data / std::string(PlayerManager::SaveFileName);
    if (!std::filesystem::exists(path)) {
        maptest::PlaceSave(data, "map_progress.json");
    }
    SaveData saved = Saved(data);
    saved.collectionData = record;
    ASSERT_TRUE(SaveFile::Write(path, data / "TempSave.dat", SaveFile::Encode(saved)));
}

// The game as the app starts it, up to the map, the clock at `now`.
inline std::unique_ptr<testsupport::TestGame> BootAt(const std::filesystem::path& data,
                                                     int64_t now = T0) {
    shoptest::BootOptions o;
    o.startUnixMs = now * 1000;
    return shoptest::BootShop(data, o);
}

}  // namespace game::collectionstest
