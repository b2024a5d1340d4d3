/*
 * Builds promotion files as JSON, boots the game against a server folder holding them, and reads
 * back the live and saved state. The entry builders feed Boot, which writes the file under
 * root/server, points the content URL there and sets the clock. The saved game lives apart under
 * root/data, so a test can destroy the game and boot again on the same root to play a restart. The
 * readers of live state go through GameManager and need a booted game.
 */
#pragma once

#include "engine/io/AtomicFile.h"
#include "game/core/TimeManager.h"
#include "game/promotions/SpecialPromotionsManager.h"
#include "tests/game/shop/ShopBoot.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace game::promotest {

using Json = nlohmann::ordered_json;

// 2026-01-01 00:00:00 UTC.
constexpr int64_t MIDNIGHT = 1767225600;
constexpr int64_t HOUR = 3600;

// One product goes under all four store keys, so the entry names the same product whichever key is
// read.
inline Json Ids(const std::string& product) {
    return {{"GooglePlayPackageId", product},
            {"AppStorePackageId", product},
            {"AmazonStorePackageId", product},
            {"SteamStorePackageId", product}};
}

inline Json Item(int position, int resource, int hint, int amount, bool infinite = false,
                 int duration = -1, const std::string& icon = "promotion_coins") {
    return {{"ItemPosition", position}, {"Resource", resource},   {"Hint", hint},
            {"Amount", amount},         {"InfinityEnergy", infinite},
            {"InfinityEnergyDuration", duration}, {"IconName", icon}};
}

// The fixed bundle, sold under a product the store stand-in prices.
inline Json Fixed(const std::string& id, int frequency, int time, double discount = 0.3,
                  Json items = Json(), const std::string& product = "promotion_daily_deal") {
    // A default Json is null, which differs from an empty array: leaving out `items` gives 500
    // coins at position 0, while Json::array() stays a bundle with no items.
    if (items.is_null()) {
        items = Json::array({Item(0, static_cast<int>(Config::Resources::MAIN_CURRENCY), 3, 500)});
    }
    Json r = {{"DataType", 0},         {"Id", id},           {"FrequencyDisplay", frequency},
              {"Time", time},          {"DiscountValue", discount}, {"Items", items}};
    // Merges the store keys into the entry itself, beside Id and Time, rather than nesting them.
    r.update(Ids(product));
    return r;
}

inline Json Tier(int min, int max, const std::string& product) {
    Json t = {{"MinResources", min}, {"MaxResources", max}};
    t.update(Ids(product));
    return t;
}

inline Json Player(const std::string& id, Json tiers) {
    return {{"DataType", 1}, {"Id", id}, {"PlayerPackages", std::move(tiers)}};
}

// The ranges adjoin without overlap (449 then 450, 899 then 900), so a total from 250 to 100000
// falls in one tier; below 250 there is none.
inline Json SampleTiers() {
    return Json::array({Tier(250, 449, "promotion_builders_small"),
                        Tier(450, 899, "promotion_builders_medium"),
                        Tier(900, 100000, "promotion_builders_large")});
}

// A copy of the sample server whose promotions file holds `promotions` (with
// its mark), or is missing when `promotions` is null.
inline void ServerWithPromotions(const std::filesystem::path& to, const Json& promotions) {
    // The old folder goes first because the copy does not overwrite: a second boot on the same
    // root would otherwise fail on existing files.
    std::filesystem::remove_all(to);
    std::filesystem::copy(shoptest::GeneratedServerDir(), to,
                          std::filesystem::copy_options::recursive);
    const auto file = to / "lanternhall" / "SpecialPromotions.json";
    if (promotions.is_null()) {
        std::filesystem::remove(file);
        return;
    }
    // ASSERT_TRUE needs a void function and leaves just this one, so after a failed write Boot
    // still carries on.
    ASSERT_TRUE(engine::AtomicFile::Write(
        file, "\xEF\xBB\xBF" + Json({{"Promotions", promotions}}).dump(1)));
}

// The game up to the map with that promotions file, the clock at `now`; the
// data folder under `root` keeps its save from one run to the next.
inline std::unique_ptr<testsupport::TestGame> Boot(const std::filesystem::path& root,
                                                   const Json& promotions, int64_t now) {
    ServerWithPromotions(root / "server", promotions);
    shoptest::BootOptions o;
    o.contentUrl = "file://" + (root / "server").string();
    o.startUnixMs = now * 1000;
    return shoptest::BootShop(root / "data", o);
}

inline SpecialPromotionsManager& Promotions() {
    return *GameManager::SpecialPromotionsManager;
}

inline std::string CurrentId() {
    const SpecialPromotionData* p = Promotions().CurrentSpecialPromotion();
    return p != nullptr ? p->Id : std::string();
}

inline int32_t SecondsLeft() {
    return GameManager::TimeManager->GetSeconds(SpecialPromotionsManager::SPECIAL_PROMOTION_ID);
}

// Zero counts as a running timer; a negative result means there is none.
inline bool TimerRuns() {
    return GameManager::TimeManager->Exist(SpecialPromotionsManager::SPECIAL_PROMOTION_ID) >= 0;
}

// A missing record fails the test but still returns a default one, so the caller never
// dereferences an empty optional.
inline SpecialPromotionSaveData Saved(const std::filesystem::path& root) {
    SaveData d = shoptest::SavedGame(root / "data");
    EXPECT_TRUE(d.shopData && d.shopData->specialPromotionSaveData);
    return d.shopData && d.shopData->specialPromotionSaveData
               ? *d.shopData->specialPromotionSaveData
               : SpecialPromotionSaveData{};
}

// Lets game time pass in half-second frames, so each second ticks.
inline void Pass(testsupport::TestGame& game, double seconds) {
    // Half a second is exact in binary, so the count does not drift: 1.5 seconds make three steps.
    for (double t = 0.0; t < seconds; t += 0.5) {
        game.Step(0.5);
    }
}

}  // namespace game::promotest
