#pragma once

#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/platform/LocalStore.h"
#include "game/content/ContentManager.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "game/shop/PurchasingManager.h"
#include "game/shop/ShopManager.h"
#include "tests/game/map/MapHarness.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace game::shoptest {

using startup_test::GeneratedServerDir;

struct BootOptions {
    std::string contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    std::string serverUrl;
    int64_t startUnixMs = 1767225600000LL;
    engine::PlatformServices::Options platform;
    // Placed only when the folder has no save yet, so a restart keeps the game.
    std::string saveFixture = "map_progress.json";
    // The store's price list instead of the built-in one.
    std::optional<std::vector<engine::StoreProduct>> prices;
    // The daily gifts that pop up at the map start are closed, as a player would.
    bool closeDailyGifts = true;
};

// The game as the app starts it, up to the map's finished start-up (consent
// accepted when asked); the store has answered by then.
inline std::unique_ptr<testsupport::TestGame> BootShop(const std::filesystem::path& dataDir,
                                                       BootOptions o = {}) {
    startup_test::ResetStatics();
    std::filesystem::create_directories(dataDir);
    if (!o.saveFixture.empty() &&
        !engine::FileUtil::Exists(dataDir / std::string(PlayerManager::SaveFileName))) {
        maptest::PlaceSave(dataDir, o.saveFixture);
    }
    testsupport::TestGame::Options t;
    t.boot = true;
    t.contentUrl = o.contentUrl;
    t.serverUrl = o.serverUrl;
    t.dataDir = dataDir;
    t.startUnixMs = o.startUnixMs;
    t.platform = o.platform;
    auto game = std::make_unique<testsupport::TestGame>(t);
    if (o.prices) {
        game->platform()->store().SetCatalogue(*o.prices);
    }
    EXPECT_TRUE(startup_test::RunToMap(*game));
    game->StepFrames(3);
    if (o.closeDailyGifts) {
        maptest::CloseDailyGiftsWhenShown(*game);
    }
    return game;
}

// A copy of the generated server tree whose "Shop.json" is `items` (a BOM
// first, as the server's files have), or is missing when `items` is null.
inline void ServerWithShop(const std::filesystem::path& to, const nlohmann::ordered_json& items) {
    std::filesystem::copy(GeneratedServerDir(), to, std::filesystem::copy_options::recursive);
    const auto shop = to / "lanternhall" / "Shop.json";
    if (items.is_null()) {
        std::filesystem::remove(shop);
        return;
    }
    ASSERT_TRUE(engine::AtomicFile::Write(
        shop, "\xEF\xBB\xBF" + nlohmann::ordered_json({{"items", items}}).dump(1)));
}

inline nlohmann::ordered_json GeneratedRemoteShop() {
    std::string text = startup_test::ReadAll(GeneratedServerDir() / "lanternhall" / "Shop.json");
    return nlohmann::ordered_json::parse(text.substr(3));
}

inline ShopManager& ShopService() {
    return *GameManager::ShopManager;
}
inline PurchasingManager& Road() {
    return *GameManager::PurchasingManager;
}
inline engine::LocalStore& StandIn(testsupport::TestGame& game) {
    return game.platform()->store();
}
inline int32_t Amount(Config::Resources r) {
    return GameManager::PlayerManager->GetResource(r);
}
inline int32_t BasicEnergy() {
    return GameManager::ContentManager->GetAdditionalFeature("orvo")
        ->gameParameters.basicEnergyValue;
}

inline SaveData SavedGame(const std::filesystem::path& dataDir) {
    SaveFile::ReadResult r = SaveFile::Read(dataDir / std::string(PlayerManager::SaveFileName));
    EXPECT_TRUE(r.Ok()) << r.message;
    return r.data;
}
inline int32_t SavedAmount(const SaveData& data, Config::Resources r) {
    for (const ResourceData& row : data.resourceData) {
        if (row.type == static_cast<int32_t>(r)) {
            return row.value;
        }
    }
    return 0;
}
inline std::vector<std::string> SavedGrants(const SaveData& data) {
    return data.shopData ? data.shopData->grantedTransactions : std::vector<std::string>{};
}

// "service event" lines of the stand-ins' log, with a parameter when asked.
struct Logged {
    std::string service;
    std::string event;
    nlohmann::json params;
};
inline std::vector<Logged> AnalyticsLog(const std::filesystem::path& dataDir) {
    std::vector<Logged> out;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object()) {
            out.push_back({j.value("service", ""), j.value("event", ""),
                           j.value("params", nlohmann::json::object())});
        }
    }
    return out;
}
inline int CountLogged(const std::filesystem::path& dataDir, const std::string& service,
                       const std::string& event) {
    int n = 0;
    for (const Logged& l : AnalyticsLog(dataDir)) {
        n += l.service == service && l.event == event ? 1 : 0;
    }
    return n;
}

inline bool Holds(engine::LocalStore& store, const std::string& transactionId) {
    for (const auto& h : store.held()) {
        if (h.transactionId == transactionId) {
            return true;
        }
    }
    return false;
}

}  // namespace game::shoptest
