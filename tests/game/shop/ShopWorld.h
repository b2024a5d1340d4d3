/*
 * Builds a small shop world for tests: a running test game, platform services and five manager
 * components on one game object, with the remote catalogue read through a file URL from a
 * temporary folder. A test shapes rows with the free helpers, serves them as the remote file or
 * hands them over as a map's own shop, then loads the catalogue and looks at the components
 * directly. Rows must be served before the load, because the load runs the request to its end. A
 * separate log sink collects warnings for tests that expect one.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/IoSystem.h"
#include "engine/platform/LocalStore.h"
#include "engine/platform/PlatformServices.h"
#include "game/content/ContentManager.h"
#include "game/content/MapDatabase.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/shop/PurchasingManager.h"
#include "game/shop/ShopManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace game::shoptest {

// 2026-01-01 00:00 UTC, the test clock's start.
constexpr int64_t kNow = 1767225600;

// One catalogue row as the remote file writes it.
inline nlohmann::ordered_json Row(const std::string& id, int category, int32_t value) {
    return {{"category", category},
            {"id", id},
            {"lockitId", "shop_" + id},
            {"imageId", "shop_" + id},
            {"rewards", nlohmann::ordered_json::array(
                            {{{"Type", 2}, {"ItemBehaviour", 4}, {"Value", value}}})}};
}

// Sets all four store package ids to the row's own id, so a row "coins_small" goes by that same id
// in whichever store is asked.
inline nlohmann::ordered_json MoneyRow(const std::string& id, int category, int32_t value) {
    nlohmann::ordered_json r = Row(id, category, value);
    for (const char* k : {"googlePlayPackageId", "appStorePackageId", "amazonStorePackageId",
                          "steamStorePackageId"}) {
        r[k] = id;
    }
    return r;
}

// The row is taken by value, so the caller's row stays as it was and can be used for several
// promotions. The times are written as given, with no check that start comes before end.
inline nlohmann::ordered_json Promoted(nlohmann::ordered_json row, const std::string& discountId,
                                       int64_t start, int64_t end) {
    row["discountId"] = discountId;
    row["startTimestamp"] = start;
    row["endTimestamp"] = end;
    return row;
}

// Copies the ids in the order given, so a test can compare order as well as content and keep the
// result after the items are gone. The pointers must not be null.
inline std::vector<std::string> Ids(const std::vector<const ShopItem*>& items) {
    std::vector<std::string> out;
    for (const ShopItem* i : items) {
        out.push_back(i->id);
    }
    return out;
}

// The shop's services on the test clock, each a real object in its slot, with
// the store stand-in; the remote catalogue is a file of a temporary content
// server folder.
class ShopWorld {
public:
    explicit ShopWorld(int64_t nowUnix = kNow) {
        GameManager::ResetRunState();
        testsupport::TestGame::Options o;
        // nowUnix is in seconds and this option in milliseconds: 1767225600 becomes 1767225600000.
        o.startUnixMs = nowUnix * 1000;
        game = std::make_unique<testsupport::TestGame>(o);
        engine::PlatformServices::Options po;
        po.dataDir = game->dataDir();
        platform =
            std::make_unique<engine::PlatformServices>(game->engine(), game->io().prefs(), po);
        // Set before the components are added, so they find the temporary folder from the start.
        // The setting outlives this object, which is why the destructor puts the default back.
        Config::SetContentBaseUrl("file://" + server.path().string());
        go = engine::GameObject::Create("GameManager");
        events = go->AddComponent<EventManager>();
        timers = go->AddComponent<TimeManager>();
        content = go->AddComponent<ContentManager>();
        shop = go->AddComponent<ShopManager>();
        purchasing = go->AddComponent<PurchasingManager>();
        GameManager::MapId = "orvo";
    }
    ~ShopWorld() {
        // The object goes first and one frame is run, so work left to that frame still finds the
        // platform and the game. The platform was built on the game's engine and prefs, so it is
        // released before the game.
        engine::Destroy(go);
        game->Step();
        platform.reset();
        game.reset();
        Config::SetContentBaseUrl(Config::DefaultContentBaseUrl());
        GameManager::ResetRunState();
    }
    ShopWorld(const ShopWorld&) = delete;
    ShopWorld& operator=(const ShopWorld&) = delete;

    // The remote "Shop.json", with the byte-order mark the server's files carry.
    void ServeShop(const nlohmann::ordered_json& items) {
        ServeText("\xEF\xBB\xBF" + nlohmann::ordered_json({{"items", items}}).dump());
    }
    // The text is written unchanged, so broken JSON can be served too. A failed ASSERT leaves only
    // this function, and the calling test runs on.
    void ServeText(const std::string& text) {
        ASSERT_TRUE(engine::AtomicFile::Write(server.path() / "lanternhall" / "Shop.json", text));
    }
    // The map's content shop.
    void ContentShop(const nlohmann::ordered_json& items, const std::string& mapId = "orvo") {
        auto db = std::make_shared<MapDatabase>();
        db->id = mapId;
        Shop s;
        std::string error;
        ASSERT_TRUE(ShopManager::ParseCatalogue(nlohmann::ordered_json({{"items", items}}).dump(),
                                                s, error))
            << error;
        db->shop = std::move(s);
        content->OnContentDownloaded(mapId, db);
    }
    // Start-up's step: the remote request, until it has ended.
    void LoadCatalogue() {
        shop->Init();
        ASSERT_TRUE(game->RunUntil([&] { return shop->Inited(); }, 600, "the shop's request"));
    }
    // Exist gives a negative number for an unknown id, so 0 counts as found.
    bool HasTimer(const std::string& id) const { return timers->Exist(id) >= 0; }
    std::vector<std::string> Active() const { return Ids(shop->ActivePromotionItems()); }

    testsupport::TempDir server;
    std::unique_ptr<testsupport::TestGame> game;
    std::unique_ptr<engine::PlatformServices> platform;
    // This and the component pointers below are not owned here; they are valid only until the
    // destructor destroys the object.
    engine::GameObject* go = nullptr;
    EventManager* events = nullptr;
    TimeManager* timers = nullptr;
    ContentManager* content = nullptr;
    ShopManager* shop = nullptr;
    PurchasingManager* purchasing = nullptr;
};

// Log lines at warning and above that contain a text.
class Warnings {
public:
    explicit Warnings(std::string needle) : needle_(std::move(needle)) {
        // The sink holds this object's address, so it must be removed in the destructor and the
        // class must not be copied.
        id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view m) {
            if (level >= engine::LogLevel::Warn && m.find(needle_) != std::string_view::npos) {
                lines.emplace_back(m);
            }
        });
    }
    ~Warnings() { engine::Log::RemoveSink(id_); }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;
    std::vector<std::string> lines;

private:
    std::string needle_;
    int id_ = 0;
};

}  // namespace game::shoptest
