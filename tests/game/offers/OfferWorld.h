#pragma once

#include "engine/io/AtomicFile.h"
#include "game/offers/SpecialOffersManager.h"
#include "tests/game/shop/ShopBoot.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace game::offertest {

using Json = nlohmann::ordered_json;

// The fake clock's start, in UTC seconds.
constexpr int64_t T0 = 1767225600;

inline Json Reward(int type, const std::string& id, int amount,
                   const std::string& image = "wheel_coins") {
    return {{"Type", type}, {"Id", id}, {"Image", image}, {"Amount", amount}};
}

// An offer sold under one of the store stand-in's priced offer products.
inline Json Offer(const std::string& id, int limit, int64_t start, int64_t end,
                  const std::string& product = "offer_lucy_bundle", Json rewards = Json()) {
    if (rewards.is_null()) {
        rewards = Json::array({Reward(0, "MAIN_CURRENCY", 500)});
    }
    Json packets;
    for (const char* key : {"GooglePlayStoreId", "AmazonAppStoreId", "iOSAppStoreId", "SteamId",
                            "DefaultGooglePlayStoreId", "DefaultAmazonAppStoreId",
                            "DefaultiOSAppStoreId", "DefaultSteamId"}) {
        packets[key] = product;
    }
    return {{"Id", id},           {"BuyLimit", limit},  {"Character", "Lucy"},
            {"StartTimestamp", start}, {"EndTimestamp", end}, {"Packets", packets},
            {"Rewards", rewards}};
}

// A copy of the sample server whose offers file holds `offers` (with its
// mark), or is missing when `offers` is null.
inline void ServerWithOffers(const std::filesystem::path& to, const Json& offers) {
    std::filesystem::remove_all(to);
    std::filesystem::copy(shoptest::GeneratedServerDir(), to,
                          std::filesystem::copy_options::recursive);
    const auto file = to / "lanternhall" / "SpecialOffers_Orvo.json";
    if (offers.is_null()) {
        std::filesystem::remove(file);
        return;
    }
    ASSERT_TRUE(engine::AtomicFile::Write(
        file, "\xEF\xBB\xBF" + Json({{"SpecialOffers", offers}}).dump(1)));
}

// The game up to the map with that offers file, the clock at `now`.
inline std::unique_ptr<testsupport::TestGame> BootOffers(const std::filesystem::path& root,
                                                         const Json& offers, int64_t now = T0) {
    ServerWithOffers(root / "server", offers);
    shoptest::BootOptions o;
    o.contentUrl = "file://" + (root / "server").string();
    o.startUnixMs = now * 1000;
    return shoptest::BootShop(root / "data", o);
}

inline SpecialOffersManager& Offers() {
    return *GameManager::SpecialOffersManager;
}

inline std::vector<std::string> ActiveIds() {
    std::vector<std::string> out;
    for (const auto& o : Offers().GetActiveSpecialOffers()) {
        out.push_back(o->Id());
    }
    return out;
}

inline SpecialOffersData SavedOffers(const std::filesystem::path& root) {
    SaveData d = shoptest::SavedGame(root / "data");
    return d.specialOffersData.value_or(SpecialOffersData{});
}

inline std::vector<std::string> SavedActiveIds(const SpecialOffersData& d) {
    std::vector<std::string> out;
    for (const auto& a : d.activeSpecialOffers) {
        out.push_back(a.specialOfferId);
    }
    return out;
}

// Lets game time pass in half-second frames, so each second ticks.
inline void Pass(testsupport::TestGame& game, double seconds) {
    for (double t = 0.0; t < seconds; t += 0.5) {
        game.Step(0.5);
    }
}

// Buys the offer through the store stand-in and lets the purchase finish.
inline void BuyOffer(testsupport::TestGame& game, const std::string& id) {
    for (const auto& o : Offers().GetActiveSpecialOffers()) {
        if (o->Id() == id) {
            Offers().Buy(*o);
        }
    }
    game.StepFrames(3);
}

}  // namespace game::offertest
