#include "engine/core/Log.h"
#include "tests/game/services/OnlineTestWorld.h"

#include <httplib.h>

#include <thread>

namespace game {
namespace {

using onlinetest::OnlineRun;
using onlinetest::ReadSave;
using R = Config::Resources;

class GameServerClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = MakeServer();
        ASSERT_TRUE(server->Start(0, &error)) << error;
        SimpleGameServerManager::SetServerAddress(server->BaseUrl());
    }
    void TearDown() override { SimpleGameServerManager::SetServerAddress(""); }

    std::unique_ptr<devserver::GameServer> MakeServer() {
        devserver::GameServer::Options o;
        o.database = dbDir.path() / "game.sqlite";
        return std::make_unique<devserver::GameServer>(o);
    }
    // The first map start of a run.
    void MapStarts(OnlineRun& run) {
        run.client->Init();
        run.client->RegisterOrLogin();
        ASSERT_TRUE(run.Idle());
    }

    testsupport::TempDir dbDir;
    testsupport::TempDir dataDir;
    std::unique_ptr<devserver::GameServer> server;
    std::string error;
};

TEST_F(GameServerClientTest, RegistersOnTheFirstRunAndLogsInOnTheNext) {
    std::vector<std::string> log;
    int sink =
        engine::Log::AddSink([&](engine::LogLevel, std::string_view m) { log.emplace_back(m); });
    std::string id;
    std::string secret;
    {
        OnlineRun run(dataDir.path());
        MapStarts(run);
        id = run.client->PlayerId();
        EXPECT_TRUE(devserver::GameServer::IsValidPlayerId(id)) << id;
        EXPECT_EQ(run.game->io().prefs().GetString(SimpleGameServerManager::GameServerPlayerIdKey),
                  id);
        secret = run.game->io().prefs().GetString(SimpleGameServerManager::GameServerSecretKey);
        EXPECT_TRUE(devserver::GameServer::IsValidPlayerId(secret)) << secret;
        EXPECT_NE(secret, id);
        EXPECT_EQ(server->PlayerCount(), 1);
        EXPECT_EQ(server->LoginCount(id), 0);

        run.Restart();
        // Until the map starts the id is not read, even though it is stored.
        EXPECT_EQ(run.client->PlayerId(), "");
        MapStarts(run);
        EXPECT_EQ(run.client->PlayerId(), id);
    }
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(server->PlayerCount(), 1);
    // The login counted: the next run sent the kept secret along.
    EXPECT_EQ(server->LoginCount(id), 1);
    // Neither the id nor the secret is written out whole.
    for (const std::string& line : log) {
        EXPECT_EQ(line.find(id), std::string::npos) << line;
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST_F(GameServerClientTest, EverySaveUploadsThatSavesJson) {
    OnlineRun run(dataDir.path());
    MapStarts(run);
    const std::string id = run.client->PlayerId();
    for (int i = 1; i <= 3; ++i) {
        run.player->AddResource(R::MAIN_CURRENCY, 10);
        ASSERT_TRUE(run.Idle());
        EXPECT_EQ(server->SaveUploads(id), i);
        auto uploaded = server->LastSave(id);
        ASSERT_TRUE(uploaded);
        // The upload is the JSON of the very record that went to the file.
        EXPECT_EQ(*uploaded, SaveFile::ToJsonText(ReadSave(run.savePath())));
    }
}

TEST_F(GameServerClientTest, EventsAndPurchasesReachTheServerAsNumbers) {
    OnlineRun run(dataDir.path());
    run.orvo->Init();
    MapStarts(run);
    const std::string id = run.client->PlayerId();
    run.client->TrackEvent(SimpleGameServerManager::ServerEvent::OpenShop);
    run.client->TrackEvent(SimpleGameServerManager::ServerEvent::OpenShop);
    run.orvo->ReportRewardVideoComplete();
    run.orvo->ReportAttemptToPurchase("com.lanternhall.coins_1");
    run.orvo->ReportPurchaseCompleted("com.lanternhall.coins_1");
    ASSERT_TRUE(run.Idle());
    EXPECT_EQ(server->EventCount(id, 2), 2);
    EXPECT_EQ(server->EventCount(id, 1), 1);
    EXPECT_EQ(server->EventCount(id, 3), 1);
    EXPECT_EQ(server->PurchaseCount(id, "com.lanternhall.coins_1"), 1);
}

TEST_F(GameServerClientTest, ServerDownKeepsSavingLocallyAndTheNextSaveUploadsEverything) {
    OnlineRun run(dataDir.path());
    MapStarts(run);
    const std::string id = run.client->PlayerId();
    const int port = server->Port();
    server->Stop();
    server.reset();

    int before = run.player->GetResource(R::MAIN_CURRENCY);
    for (int i = 0; i < 5; ++i) {
        run.player->AddResource(R::MAIN_CURRENCY, 1);
    }
    // Nothing waits for the server: every upload is still on its way.
    EXPECT_EQ(run.client->PendingRequests(), 5);
    ASSERT_TRUE(run.Idle());
    run.Restart();
    EXPECT_EQ(run.player->GetResource(R::MAIN_CURRENCY), before + 5);
    MapStarts(run);  // login fails quietly; the id stays
    EXPECT_EQ(run.client->PlayerId(), id);

    // Back up on the same port and data: nothing was queued, the next save carries it all.
    server = MakeServer();
    ASSERT_TRUE(server->Start(port, &error)) << error;
    EXPECT_EQ(server->SaveUploads(id), 0);
    run.player->AddResource(R::MAIN_CURRENCY, 1);
    ASSERT_TRUE(run.Idle());
    EXPECT_EQ(server->SaveUploads(id), 1);
    EXPECT_EQ(*server->LastSave(id), SaveFile::ToJsonText(ReadSave(run.savePath())));
}

TEST_F(GameServerClientTest, FailedRegistrationIsTriedAgainNextRun) {
    const int port = server->Port();
    server->Stop();
    OnlineRun run(dataDir.path());
    MapStarts(run);
    EXPECT_EQ(run.client->PlayerId(), "");
    EXPECT_FALSE(run.game->io().prefs().HasKey(SimpleGameServerManager::GameServerPlayerIdKey));
    // A save before any registration goes out with an empty id and is refused.
    run.player->AddResource(R::MAIN_CURRENCY, 1);
    ASSERT_TRUE(run.Idle());

    server = MakeServer();
    ASSERT_TRUE(server->Start(port, &error)) << error;
    run.Restart();
    MapStarts(run);
    EXPECT_FALSE(run.client->PlayerId().empty());
    EXPECT_EQ(server->PlayerCount(), 1);
}

TEST_F(GameServerClientTest, WithoutAnAddressTheClientStaysOffAndSaysSoOnce) {
    SimpleGameServerManager::SetServerAddress("");
    std::vector<std::string> log;
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view m) {
        if (level >= engine::LogLevel::Info) {
            log.emplace_back(m);
        }
    });
    {
        OnlineRun run(dataDir.path());
        MapStarts(run);
        run.player->AddResource(R::MAIN_CURRENCY, 1);
        run.client->TrackEvent(SimpleGameServerManager::ServerEvent::OpenShop);
        EXPECT_EQ(run.client->PendingRequests(), 0);
        EXPECT_EQ(run.client->PlayerId(), "");
    }
    engine::Log::RemoveSink(sink);
    int mentions = 0;
    for (const std::string& line : log) {
        mentions += line.find("game-server client is off") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(mentions, 1);
    EXPECT_EQ(server->PlayerCount(), 0);
}

TEST(GameServerAddressTest, OnlyPlainOriginsAreTakenAndCompared) {
    struct Case {
        const char* address;
        bool accepted;
    };
    for (const Case& c : std::vector<Case>{{"http://127.0.0.1:8081", true},
                                           {"https://game.example.org/", true},
                                           {"ftp://127.0.0.1", false},
                                           {"http://127.0.0.1:8081/server", false},
                                           {"http://user@127.0.0.1", false},
                                           {"127.0.0.1:8081", false},
                                           {"http://127.0.0.1:99999", false}}) {
        EXPECT_EQ(SimpleGameServerManager::SetServerAddress(c.address), c.accepted) << c.address;
        EXPECT_EQ(SimpleGameServerManager::IsEnabled(), c.accepted) << c.address;
    }
    ASSERT_TRUE(SimpleGameServerManager::SetServerAddress("http://127.0.0.1:8081/"));
    EXPECT_EQ(SimpleGameServerManager::ServerUrl(), "http://127.0.0.1:8081/server");
    struct Target {
        const char* url;
        bool own;
    };
    for (const Target& t :
         std::vector<Target>{{"http://127.0.0.1:8081/server/playerState/ab", true},
                             {"HTTP://127.0.0.1:8081/x", true},
                             {"http://127.0.0.1:8082/server/playerState/ab", false},
                             {"https://127.0.0.1:8081/x", false},
                             {"http://127.0.0.1:8081@evil.example/x", false},
                             {"http://evil.example/?http://127.0.0.1:8081/", false},
                             {"file:///etc/passwd", false}}) {
        EXPECT_EQ(SimpleGameServerManager::IsOnServerHost(t.url), t.own) << t.url;
    }
    SimpleGameServerManager::SetServerAddress("");
}

// Registration answers from a server of another make.
TEST(GameServerRegistrationTest, OnlyAnAnswerWithAnIdAndNoErrorIsStored) {
    struct Case {
        int status;
        std::string body;
        std::string stored;
    };
    std::vector<Case> cases = {
        {200, R"({"playerId":"p-1","error":""})", "p-1"},
        {200, R"({"playerId":"p-1","error":"busy"})", ""},
        {200, R"({"playerId":"","error":""})", ""},
        {200, "not json", ""},
        {500, R"({"playerId":"p-1","error":""})", ""},
        {200, R"({"playerId":"../../etc","error":""})", ""},
    };
    for (const Case& c : cases) {
        httplib::Server fake;
        std::string contentType;
        std::string body;
        fake.Post("/server/register", [&](const httplib::Request& req, httplib::Response& res) {
            contentType = req.get_header_value("Content-Type");
            body = req.body;
            res.status = c.status;
            res.set_content(c.body, "application/json");
        });
        int port = fake.bind_to_any_port("127.0.0.1");
        std::thread thread([&] { fake.listen_after_bind(); });
        SimpleGameServerManager::SetServerAddress("http://127.0.0.1:" + std::to_string(port));
        {
            testsupport::TempDir data;
            OnlineRun run(data.path());
            run.client->Init();
            run.client->RegisterOrLogin();
            ASSERT_TRUE(run.Idle());
            EXPECT_EQ(run.client->PlayerId(), c.stored) << c.body;
            EXPECT_EQ(run.game->io().prefs().HasKey(SimpleGameServerManager::GameServerPlayerIdKey),
                      !c.stored.empty())
                << c.body;
        }
        EXPECT_EQ(contentType, "application/json");
        EXPECT_EQ(body, R"({"platform":"Android"})");
        fake.stop();
        thread.join();
    }
    SimpleGameServerManager::SetServerAddress("");
}

}  // namespace
}  // namespace game
