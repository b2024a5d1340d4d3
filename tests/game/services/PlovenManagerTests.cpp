/*
 * Tests how PlovenManager obtains its configuration and what its report methods leave behind. The
 * fixture serves a JSON file from a temporary folder and points the content address at that server
 * before the run and the manager are created. Init then downloads the file or takes the fallback
 * record, and the tests pump frames until a value appears. The last test also starts a game server
 * and counts the events that reach it. Both server addresses are static settings, so each is put
 * back after use.
 */
#include "game/services/PlovenManager.h"

#include "engine/platform/Store.h"
#include "game/core/Config.h"
#include "tests/game/services/OnlineTestWorld.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace game {
namespace {

using onlinetest::OnlineRun;
using Failure = testsupport::TestHttpServer::Failure;

// The path is used both to count requests and to inject failures; WriteConfig has to write the
// file that matches it.
constexpr const char* kConfigPath = "/lanternhall/QuenfoldConfig.json";
// The UTF-8 byte-order mark, which the configuration file may start with and still be accepted.
const std::string kBom = "\xEF\xBB\xBF";

// The second publisher's manager on the loader's object of a run, against a
// content server that holds its configuration file.
class PlovenManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(content.path() / "lanternhall");
        WriteConfig(kBom + R"({"MinLocationsPlayed": 4, "InterstitialAdFrequency": 3})");
        server = std::make_unique<testsupport::TestHttpServer>(content.path());
        ASSERT_TRUE(server->IsRunning());
        Config::SetContentBaseUrl(server->Url(""));
        run = std::make_unique<OnlineRun>(data.path());
        ploven = run->go->AddComponent<PlovenManager>();
        // Adding the component is enough to make it the manager that GameManager hands out; Init
        // has not run yet.
        ASSERT_EQ(GameManager::PlovenManager.Get(), ploven);
    }
    void TearDown() override {
        run.reset();
        Config::SetContentBaseUrl(Config::DefaultContentBaseUrl());
    }

    void WriteConfig(const std::string& text) {
        // Binary mode writes the text byte for byte, and the temporary stream closes at the end of
        // the statement, so the file is complete before the next request.
        std::ofstream(content.path() / "lanternhall" / "QuenfoldConfig.json",
                      std::ios::binary | std::ios::trunc)
            << text;
    }
    // A manager of its own for one run of Init, as a fresh start would have.
    std::optional<QuenfoldConfigData> ConfigAfterInit() {
        // A manager that has been through Init does not download again, so each call needs a new
        // one.
        auto* manager = engine::GameObject::Create("Ploven")->AddComponent<PlovenManager>();
        manager->Init();
        // A timeout is not reported here; it shows as an empty optional, which the caller checks.
        run->Pump([manager] { return manager->QuenfoldConfigData.has_value(); });
        return manager->QuenfoldConfigData;
    }

    testsupport::TempDir content;
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestHttpServer> server;
    std::unique_ptr<OnlineRun> run;
    PlovenManager* ploven = nullptr;
};

TEST_F(PlovenManagerTest, InitTwiceDownloadsTheConfigurationOnce) {
    EXPECT_FALSE(ploven->QuenfoldConfigData) << "nothing before Init";
    ploven->Init();
    ploven->Init();
    EXPECT_TRUE(ploven->Inited());
    ASSERT_TRUE(run->Pump([this] { return ploven->QuenfoldConfigData.has_value(); }));
    // The fixture's file starts with the byte-order mark, so reading 4 and 3 from it covers that
    // case too.
    EXPECT_EQ(*ploven->QuenfoldConfigData, (QuenfoldConfigData{4, 3}));
    ploven->Init();
    // Ten more frames give an unwanted second download time to reach the server before the hits
    // are counted.
    run->game->StepFrames(10);
    EXPECT_EQ(server->HitCount(kConfigPath), 1);
}

TEST_F(PlovenManagerTest, OfflineTakesTheFallbackWithoutARequest) {
    run->game->SetOnline(false);
    ploven->Init();
    // No frame is stepped before this check: offline, the fallback is in place when Init returns.
    ASSERT_TRUE(ploven->QuenfoldConfigData);
    EXPECT_EQ(*ploven->QuenfoldConfigData, PlovenManager::FallbackConfig());
    EXPECT_EQ(ploven->QuenfoldConfigData->MinLocationsPlayed, 1000000);
    EXPECT_EQ(ploven->QuenfoldConfigData->InterstitialAdFrequency, 1000000);
    run->game->StepFrames(10);
    EXPECT_EQ(server->HitCount(kConfigPath), 0);
}

TEST_F(PlovenManagerTest, AnythingButACompleteRecordGivesTheFallback) {
    const QuenfoldConfigData fallback = PlovenManager::FallbackConfig();
    struct Case {
        const char* what;
        Failure failure;
        std::string body;
        QuenfoldConfigData expected;
    };
    const std::string good = R"({"MinLocationsPlayed": 7, "InterstitialAdFrequency": 2})";
    // The four rows with an injected failure have the good body on disk, so what they test is the
    // failure and not the text. The record is taken whole or not at all: one missing or mistyped
    // field gives the fallback for both values. 4294967296 is 2 to the power of 32, one more than
    // an unsigned 32-bit integer can hold.
    const std::vector<Case> cases = {
        {"a plain answer", Failure::None, good, {7, 2}},
        {"an answer after the byte-order mark", Failure::None, kBom + good, {7, 2}},
        {"an error status", Failure::Status500, good, fallback},
        {"no such file", Failure::Status404, good, fallback},
        {"a dropped connection", Failure::Drop, good, fallback},
        {"a cut answer", Failure::Truncate, good, fallback},
        {"text that is not JSON", Failure::None, "<html>maintenance</html>", fallback},
        {"a JSON list", Failure::None, "[7, 2]", fallback},
        {"a field missing", Failure::None, R"({"MinLocationsPlayed": 7})", fallback},
        {"a field of text", Failure::None,
         R"({"MinLocationsPlayed": "7", "InterstitialAdFrequency": 2})", fallback},
        {"a number too big", Failure::None,
         R"({"MinLocationsPlayed": 4294967296, "InterstitialAdFrequency": 2})", fallback},
    };
    for (const Case& c : cases) {
        server->ClearFailures();
        server->SetFailure(kConfigPath, c.failure);
        WriteConfig(c.body);
        std::optional<QuenfoldConfigData> config = ConfigAfterInit();
        ASSERT_TRUE(config) << c.what;
        EXPECT_EQ(*config, c.expected) << c.what;
    }
}

// The reports only prepare the edition's parameter sets; three also tell the
// game server.
TEST_F(PlovenManagerTest, ReportsFillBothParameterSetsAndThreeReachTheGameServer) {
    using Params = PlovenManager::AttributionParams;
    ploven->ReportSectorUpgrade("sector_46", 3);
    EXPECT_EQ(ploven->AttributionEventData(),
              (Params{{"sector_id", "sector_46"}, {"upgrade_level", "3"}}));
    EXPECT_EQ(ploven->AnalyticsEventData(),
              (PlovenManager::AnalyticsParams{{"sector_id", std::string("sector_46")},
                                              {"upgrade_level", std::string("3")}}));
    // Each report starts from empty sets.
    ploven->ReportUnlockLocation("greenhouse");
    EXPECT_EQ(ploven->AttributionEventData(), (Params{{"location_id", "greenhouse"}}));
    EXPECT_EQ(ploven->AnalyticsEventData().size(), 1u);
    ploven->ReportFacebookLogin();
    EXPECT_TRUE(ploven->AttributionEventData().empty());
    EXPECT_TRUE(ploven->AnalyticsEventData().empty());
    // A watched ad goes on to the attribution step, which empties its set.
    ploven->ReportWatchAd("hint");
    EXPECT_TRUE(ploven->AttributionEventData().empty());
    EXPECT_EQ(ploven->AnalyticsEventData(),
              (PlovenManager::AnalyticsParams{{"source", std::string("hint")}}));
    int called = 0;
    ploven->RequiresDataConsentOptIn([&] { ++called; }, [&] { ++called; });
    EXPECT_EQ(called, 0);

    devserver::GameServer::Options o;
    testsupport::TempDir db;
    o.database = db.path() / "game.sqlite";
    devserver::GameServer gameServer(o);
    std::string error;
    ASSERT_TRUE(gameServer.Start(0, &error)) << error;
    SimpleGameServerManager::SetServerAddress(gameServer.BaseUrl());
    run->client->Init();
    run->client->RegisterOrLogin();
    // The player id is read only after this wait, when the login request is no longer pending.
    ASSERT_TRUE(run->Idle());
    const std::string id = run->client->PlayerId();
    ploven->ReportAttemptToPurchase("com.lanternhall.coins_1");
    EXPECT_EQ(ploven->AttributionEventData(), (Params{{"product_id", "com.lanternhall.coins_1"}}));
    ploven->ReportPurchaseCompleted("com.lanternhall.coins_1");
    ploven->ReportRewardVideoComplete();
    ploven->ReportInterstitialAdComplete();
    ASSERT_TRUE(run->Idle());
    SimpleGameServerManager::SetServerAddress("");
    // The counts are exact, so an event counted twice fails here just as a lost one does.
    EXPECT_EQ(gameServer.EventCount(id, 3), 1);
    EXPECT_EQ(gameServer.EventCount(id, 1), 1);
    EXPECT_EQ(gameServer.EventCount(id, 0), 1);
    EXPECT_EQ(gameServer.PurchaseCount(id, "com.lanternhall.coins_1"), 1);
    gameServer.Stop();
}

}  // namespace
}  // namespace game
