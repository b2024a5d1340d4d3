#include "engine/io/Base64.h"
#include "tools/devserver/GameServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("gameserver_" + std::to_string(rd()));
        Start();
    }
    void TearDown() override {
        server_.reset();
        fs::remove_all(dir_);
    }
    void Start() {
        devserver::GameServer::Options o;
        o.database = dir_ / "game.sqlite";
        server_ = std::make_unique<devserver::GameServer>(o);
        std::string error;
        ASSERT_TRUE(server_->Start(0, &error)) << error;
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
    }
    std::string Register() {
        auto res =
            client_->Post("/server/register", R"({"platform":"Android"})", "application/json");
        EXPECT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        return json::parse(res->body)["playerId"];
    }
    static std::string Upload(const std::string& state) {
        return json({{"playerState", engine::Base64::Encode(std::string_view(state))}}).dump();
    }

    fs::path dir_;
    std::unique_ptr<devserver::GameServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(GameServerTest, KeepsTheLastSaveOnDiskAndServesItAsPlainJson) {
    std::string id = Register();
    ASSERT_TRUE(devserver::GameServer::IsValidPlayerId(id)) << id;
    auto up = client_->Post(("/server/savePlayerState/" + id).c_str(), Upload(R"({"a":1})"),
                            "application/json");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->status, 200);
    EXPECT_EQ(json::parse(up->body)["error"], "");

    // A new process on the same file still has it.
    Start();
    auto date = client_->Get(("/server/getLastSaveDate/" + id).c_str());
    ASSERT_TRUE(date);
    json answer = json::parse(date->body);
    EXPECT_EQ(answer["playerId"], id);
    EXPECT_FALSE(answer["lastSaveDate"].get<std::string>().empty());
    std::string url = answer["url"];
    std::string prefix = "http://127.0.0.1:" + std::to_string(server_->Port());
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    auto save = client_->Get(url.substr(prefix.size()).c_str());
    ASSERT_TRUE(save);
    EXPECT_EQ(save->status, 200);
    EXPECT_EQ(save->body, R"({"a":1})");
    EXPECT_EQ(server_->SaveUploads(id), 1);

    // A player without a save gets an empty address.
    std::string other = Register();
    auto none = client_->Get(("/server/getLastSaveDate/" + other).c_str());
    EXPECT_EQ(json::parse(none->body)["url"], "");
}

TEST_F(GameServerTest, RefusesBadIdsAndUploadsThatAreNotJson) {
    std::string id = Register();
    struct Case {
        std::string path;
        std::string body;
        int status;
    };
    std::string quote = "%27%3B%20DROP%20TABLE%20players%3B--";
    const std::vector<Case> cases = {
        {"/server/savePlayerState/", Upload("{}"), 400},
        {"/server/savePlayerState/" + quote, Upload("{}"), 400},
        {"/server/savePlayerState/" + std::string(32, 'A'), Upload("{}"), 400},
        {"/server/savePlayerState/" + std::string(32, 'a'), Upload("{}"), 404},
        {"/server/savePlayerState/" + id, "not json", 400},
        {"/server/savePlayerState/" + id, R"({"playerState":"***"})", 400},
        {"/server/savePlayerState/" + id, Upload("{\"a\":"), 400},
        {"/server/savePlayerState/" + id, Upload("[1]"), 400},
        {"/server/trackEvent/" + id + "/OpenShop", "", 400},
        {"/server/trackEvent/" + id + "/7", "", 400},
        {"/server/addPurchaseCompleted/" + id + "/" + quote, "", 400},
        {"/server/login/" + quote, "", 400},
        {"/server/login/" + std::string(32, 'b'), "", 404},
    };
    for (const Case& c : cases) {
        auto res = client_->Post(c.path.c_str(), c.body, "application/json");
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path << " " << c.body;
    }
    EXPECT_EQ(server_->SaveUploads(id), 0);
    EXPECT_FALSE(server_->LastSave(id));
    EXPECT_EQ(server_->PlayerCount(), 1);
    auto bad = client_->Post("/server/register", "{}", "application/json");
    EXPECT_EQ(bad->status, 400);
    EXPECT_EQ(server_->PlayerCount(), 1);
}

TEST_F(GameServerTest, CountsEventsAndPurchases) {
    std::string id = Register();
    for (const char* e : {"1", "2", "2"}) {
        auto res = client_->Post(("/server/trackEvent/" + id + "/" + e).c_str(), "",
                                 "application/x-www-form-urlencoded");
        EXPECT_EQ(res->status, 200);
    }
    auto res = client_->Post(("/server/addPurchaseCompleted/" + id + "/com.x.coins_1").c_str(), "",
                             "application/x-www-form-urlencoded");
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(server_->EventCount(id, 1), 1);
    EXPECT_EQ(server_->EventCount(id, 2), 2);
    EXPECT_EQ(server_->PurchaseCount(id, "com.x.coins_1"), 1);
}

}  // namespace
