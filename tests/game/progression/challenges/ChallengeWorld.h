#pragma once

#include "engine/core/GameObject.h"
#include "engine/io/AtomicFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Common.h"
#include "game/core/TimeManager.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/TestHttpServer.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::challengetest {

using Json = nlohmann::ordered_json;
using Type = ChallengeManager::ChallengeType;

// The fake clock's start, in UTC seconds.
constexpr int64_t T0 = 1767225600;

inline Json HoLocation(const std::string& id, Json types = Json::array({0}), int time = -1,
                       bool starsVersion = true, int version = 0,
                       Json thresholds = Json::array({100, 400, 900, 1200, 1500}), int cost = 10) {
    return {{"Type", 0},
            {"HoChallengeLocation",
             {{"Id", id},
              {"Types", types},
              {"Time", time},
              {"StarsVersion", starsVersion},
              {"Version", version}}},
            {"GameCostValue", cost},
            {"GameCostResource", 5},
            {"PointThresholds", thresholds}};
}

inline Json Tier(int stars) {
    return {
        {"StarsValue", stars},
        {"Rewards", Json::array({{{"Resources", Json::array({{{"Type", 2}, {"Amount", 50}}})}}})}};
}

// A challenge on lucys_trunk with three tiers; `eventId` empty for a main one.
inline Json ChallengeJson(const std::string& id, int64_t start, int64_t end,
                          const std::string& eventId = "", Json locations = Json()) {
    if (locations.is_null()) {
        locations = Json::array({HoLocation("lucys_trunk")});
    }
    return {{"Id", id},
            {"StartTimestamp", start},
            {"EndTimestamp", end},
            {"EventId", eventId},
            {"Character", "Lucy"},
            {"StarImageId", "challenge_star"},
            {"AllStarsPanelId", "challenge_all_stars"},
            {"TrophyImageId", "challenge_trophy"},
            {"Locations", locations},
            {"RewardsGroup", Json::array({Tier(5), Tier(10), Tier(15)})}};
}

inline std::string WithBom(const std::string& text) {
    return "\xEF\xBB\xBF" + text;
}

inline std::string File(const Json& challenges) {
    return WithBom(Json({{"Data", challenges}}).dump(1));
}

// A copy of the sample server under `root`/server whose challenge file holds
// `text` (missing when empty), served over HTTP.
class ChallengeServer {
public:
    ChallengeServer(const std::filesystem::path& root, const std::string& text) {
        dir_ = root / "server";
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(shoptest::GeneratedServerDir(), dir_,
                              std::filesystem::copy_options::recursive);
        SetFile(text);
        http_ = std::make_unique<testsupport::TestHttpServer>(dir_);
    }
    void SetFile(const std::string& text) {
        const auto file = dir_ / "lanternhall" / "Challenge.json";
        std::filesystem::remove(file);
        if (!text.empty()) {
            EXPECT_TRUE(engine::AtomicFile::Write(file, text));
        }
    }
    testsupport::TestHttpServer& http() { return *http_; }
    std::string Url() const { return http_->Url(""); }
    static constexpr const char* PATH = "/lanternhall/Challenge.json";

private:
    std::filesystem::path dir_;
    std::unique_ptr<testsupport::TestHttpServer> http_;
};

// The game up to the map from that server, the clock at `now`; the save
// fixture only when the data folder has no save yet.
inline std::unique_ptr<testsupport::TestGame> BootChallenges(
    const std::filesystem::path& dataDir, const std::string& url, int64_t now = T0,
    const std::string& saveFixture = "map_progress.json") {
    shoptest::BootOptions o;
    o.contentUrl = url;
    o.startUnixMs = now * 1000;
    o.saveFixture = saveFixture;
    return shoptest::BootShop(dataDir, o);
}

inline ChallengeManager& Challenges() {
    return *GameManager::ChallengeManager;
}

inline std::string MainId() {
    const game::Challenge* c = Challenges().GetMainChallenge();
    return c != nullptr ? c->Id : std::string();
}

inline std::string EventId() {
    const game::Challenge* c = Challenges().GetEventChallenge();
    return c != nullptr ? c->Id : std::string();
}

inline TimeManager& Timers() {
    return *GameManager::TimeManager;
}

// The first location of the slot's challenge, as its list's slot hands it over.
inline ChallengeLocation FirstLocation(Type type) {
    const game::Challenge* c = Challenges().GetChallenge(type);
    EXPECT_NE(c, nullptr);
    return c != nullptr && !c->Locations.empty() ? c->Locations.front() : ChallengeLocation{};
}

// A player's tap on a piece of the interface, at its centre on the screen.
inline void TapUi(testsupport::TestGame& game, const engine::Component* c) {
    engine::Canvas::ForceUpdateCanvases();
    auto* rt = c->gameObject()->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = c->gameObject()->GetComponentInParent<engine::Canvas>();
    game.Tap(canvas->rootCanvas()->CanvasToScreen().Apply(rt->WorldCenter()));
}

// Lets game time pass in half-second frames, so each second ticks.
inline void Pass(testsupport::TestGame& game, double seconds) {
    for (double t = 0.0; t < seconds; t += 0.5) {
        game.Step(0.5);
    }
}

// Lets game time pass until the wall clock reads `unixSeconds`.
inline void PassUntil(testsupport::TestGame& game, int64_t unixSeconds) {
    while (Common::UTCNowTimestamp() < unixSeconds) {
        game.Step(0.5);
    }
}

inline ChallengeSaveData SavedChallenges(const std::filesystem::path& dataDir) {
    SaveData d = shoptest::SavedGame(dataDir);
    return d.challengeSaveData.value_or(ChallengeSaveData{});
}

inline const ChallengeData* Record(const ChallengeSaveData& d, const std::string& id) {
    for (const ChallengeData& r : d.Data) {
        if (r.ChallengeId == id) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace game::challengetest
