#include "engine/io/Base64.h"
#include "tools/devserver/GameServer.h"
#include "tools/devserver/TrickleClients.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <vector>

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
        if (!current_.empty()) {
            ActAs(current_);
        }
    }
    // A new player; the client then sends that install's secret.
    std::string Register() {
        auto res =
            client_->Post("/server/register", R"({"platform":"Android"})", "application/json");
        EXPECT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        json answer = json::parse(res->body);
        std::string id = answer["playerId"];
        secrets_[id] = answer.value("secret", "");
        EXPECT_TRUE(devserver::GameServer::IsValidPlayerId(secrets_[id]));
        ActAs(id);
        return id;
    }
    void ActAs(const std::string& id) {
        current_ = id;
        client_->set_default_headers({{devserver::GameServer::SecretHeader, secrets_[id]}});
    }
    static std::string Upload(const std::string& state) {
        return json({{"playerState", engine::Base64::Encode(std::string_view(state))}}).dump();
    }
    // The smallest record the game's restore takes.
    static std::string CompleteSave(const std::string& playerId = "device-1") {
        return json({{"playerInfo", {{"playerId", playerId}, {"patch", 4}}},
                     {"mapData", {{"mapDataList", json::array()}}},
                     {"resourceData", json::array()}})
            .dump();
    }

    fs::path dir_;
    std::unique_ptr<devserver::GameServer> server_;
    std::unique_ptr<httplib::Client> client_;
    std::map<std::string, std::string> secrets_;
    std::string current_;
};

TEST_F(GameServerTest, KeepsTheLastSaveOnDiskAndServesItAsPlainJson) {
    std::string id = Register();
    ASSERT_TRUE(devserver::GameServer::IsValidPlayerId(id)) << id;
    auto up = client_->Post(("/server/savePlayerState/" + id).c_str(), Upload(CompleteSave()),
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
    EXPECT_EQ(save->body, CompleteSave());
    EXPECT_EQ(server_->SaveUploads(id), 1);

    // A player without a save gets an empty address.
    std::string other = Register();
    ASSERT_NE(other, id);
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
        {"/server/savePlayerState/" + std::string(32, 'a'), Upload(CompleteSave()), 404},
        {"/server/savePlayerState/" + id, "not json", 400},
        {"/server/savePlayerState/" + id, R"({"playerState":"***"})", 400},
        {"/server/savePlayerState/" + id, Upload("{\"a\":"), 400},
        {"/server/savePlayerState/" + id, Upload("[1]"), 400},
        // JSON, but not a save the game's restore would take.
        {"/server/savePlayerState/" + id, Upload(R"({"a":1})"), 400},
        {"/server/savePlayerState/" + id,
         Upload(R"({"playerInfo":{"playerId":"x","patch":4},"mapData":{"mapDataList":[]}})"), 400},
        {"/server/savePlayerState/" + id,
         Upload(R"({"playerInfo":{"playerId":"","patch":4},"mapData":{"mapDataList":[]},)"
                R"("resourceData":[]})"),
         400},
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

// Linear complexity of a bit sequence (Berlekamp-Massey over GF(2)): the length
// of the shortest linear recurrence that produces it. A generator whose output
// bits are linear in its state (Mersenne Twister, xorshift, an LCG's low bits)
// stays at or below its state size however long the sequence; random bits stay
// near half the length.
int LinearComplexity(const std::vector<uint8_t>& s) {
    const size_t n = s.size();
    const size_t words = n / 64 + 2;
    std::vector<uint64_t> reversed(words, 0);
    for (size_t j = 0; j < n; ++j) {
        if (s[n - 1 - j] != 0) {
            reversed[j / 64] |= 1ull << (j % 64);
        }
    }
    auto xorShifted = [&](std::vector<uint64_t>& c, const std::vector<uint64_t>& b, size_t m) {
        size_t ws = m / 64;
        size_t bs = m % 64;
        for (size_t w = words; w-- > ws;) {
            uint64_t v = b[w - ws] << bs;
            if (bs != 0 && w - ws >= 1) {
                v |= b[w - ws - 1] >> (64 - bs);
            }
            c[w] ^= v;
        }
    };
    std::vector<uint64_t> c(words, 0);
    std::vector<uint64_t> b(words, 0);
    c[0] = b[0] = 1;
    size_t length = 0;
    size_t m = 1;
    for (size_t k = 0; k < n; ++k) {
        // Discrepancy: sum of c[i] * s[k - i] for i = 0..length; s[k - i] = reversed[n-1-k+i].
        const size_t off = n - 1 - k;
        uint64_t acc = 0;
        for (size_t w = 0; w * 64 <= length; ++w) {
            size_t bit = off + 64 * w;
            size_t q = bit / 64;
            size_t sh = bit % 64;
            uint64_t window = q < words ? reversed[q] >> sh : 0;
            if (sh != 0 && q + 1 < words) {
                window |= reversed[q + 1] << (64 - sh);
            }
            acc ^= c[w] & window;
        }
        if (__builtin_parityll(acc) == 0) {
            ++m;
        } else if (2 * length <= k) {
            std::vector<uint64_t> t = c;
            xorShifted(c, b, m);
            length = k + 1 - length;
            b = std::move(t);
            m = 1;
        } else {
            xorShifted(c, b, m);
            ++m;
        }
    }
    return static_cast<int>(length);
}

// Bit `bit` of every hex digit of the ids, in order.
std::vector<uint8_t> DigitBits(const std::vector<std::string>& ids, int bit) {
    std::vector<uint8_t> out;
    for (const std::string& id : ids) {
        for (char ch : id) {
            int digit = ch <= '9' ? ch - '0' : ch - 'a' + 10;
            out.push_back(static_cast<uint8_t>((digit >> bit) & 1));
        }
    }
    return out;
}

TEST_F(GameServerTest, PlayerIdsDoNotFollowFromEarlierOnes) {
    // Registration hands out valid, distinct ids, also across a restart.
    std::set<std::string> seen;
    for (int i = 0; i < 10; ++i) {
        std::string id = Register();
        ASSERT_TRUE(devserver::GameServer::IsValidPlayerId(id)) << id;
        EXPECT_TRUE(seen.insert(id).second) << id;
    }
    Start();
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(seen.insert(Register()).second);
    }

    // 1,500 ids in a row: 48,000 digits. Were they drawn from one generator whose
    // state carries from id to id (the state of a 64-bit Mersenne Twister is
    // 19,968 bits), every bit column would have a linear complexity of at most
    // that, and the earlier ids would give the next ones away. Drawn afresh from
    // the system's source they reach about half the length, 24,000.
    std::vector<std::string> ids;
    for (int i = 0; i < 1500; ++i) {
        ids.push_back(devserver::GameServer::NewPlayerId());
        ASSERT_TRUE(devserver::GameServer::IsValidPlayerId(ids.back()));
    }
    for (int bit = 0; bit < 4; ++bit) {
        std::vector<uint8_t> bits = DigitBits(ids, bit);
        EXPECT_GT(LinearComplexity(bits), static_cast<int>(bits.size() / 2) - 64) << "bit " << bit;
    }

    // The check itself sees through a seeded generator of that kind.
    std::mt19937_64 seeded(0x1234abcdu);
    std::vector<std::string> predictable;
    for (int i = 0; i < 1500; ++i) {
        std::string id;
        for (int d = 0; d < 32; ++d) {
            id.push_back("0123456789abcdef"[seeded() & 15u]);
        }
        predictable.push_back(id);
    }
    EXPECT_LE(LinearComplexity(DigitBits(predictable, 0)), 19968);
}

TEST_F(GameServerTest, UploadLimitHoldsForChunkedBodies) {
    devserver::GameServer::Options o;
    o.database = dir_ / "small.sqlite";
    o.maxUploadBytes = 64 * 1024;
    devserver::GameServer small(o);
    std::string error;
    ASSERT_TRUE(small.Start(0, &error)) << error;
    httplib::Client client("127.0.0.1", small.Port());
    auto reg = client.Post("/server/register", R"({"platform":"Android"})", "application/json");
    ASSERT_TRUE(reg);
    std::string id = json::parse(reg->body)["playerId"];
    client.set_default_headers(
        {{devserver::GameServer::SecretHeader, json::parse(reg->body)["secret"]}});

    // A body sent in chunks, with no length up front, ten times the limit.
    const std::string body = Upload(CompleteSave() + std::string(640 * 1024, ' '));
    auto chunked = client.Post(("/server/savePlayerState/" + id).c_str(),
                               [&](size_t offset, httplib::DataSink& sink) {
                                   if (offset >= body.size()) {
                                       sink.done();
                                       return true;
                                   }
                                   size_t n = std::min<size_t>(8192, body.size() - offset);
                                   return sink.write(body.data() + offset, n);
                               },
                               "application/json");
    // The server answers 413 or closes on the sender part way; either way nothing is kept.
    if (chunked) {
        EXPECT_EQ(chunked->status, 413);
    }
    EXPECT_FALSE(small.LastSave(id));
    EXPECT_EQ(small.SaveUploads(id), 0);

    // The same with a length: refused by the length.
    auto sized = client.Post(("/server/savePlayerState/" + id).c_str(), body, "application/json");
    if (sized) {
        EXPECT_EQ(sized->status, 413);
    }
    EXPECT_FALSE(small.LastSave(id));

    // Within the limit, chunked or not, it is stored.
    const std::string fits = Upload(CompleteSave());
    auto ok = client.Post(("/server/savePlayerState/" + id).c_str(),
                          [&](size_t offset, httplib::DataSink& sink) {
                              if (offset >= fits.size()) {
                                  sink.done();
                                  return true;
                              }
                              return sink.write(fits.data() + offset,
                                                std::min<size_t>(100, fits.size() - offset));
                          },
                          "application/json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200) << ok->body;
    EXPECT_EQ(small.SaveUploads(id), 1);
}

TEST_F(GameServerTest, RefusesADeeplyNestedSave) {
    std::string id = Register();
    // A complete record carrying 100,000 nested arrays under a key of its own.
    std::string deep = CompleteSave();
    deep.pop_back();
    deep += R"(,"extra":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    auto res =
        client_->Post(("/server/savePlayerState/" + id).c_str(), Upload(deep), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_NE(res->body.find("nested"), std::string::npos) << res->body;
    EXPECT_FALSE(server_->LastSave(id));
}

// Eight workers, so the limits, not spare threads, keep the server answering.
TEST_F(GameServerTest, SlowClientsAreDroppedAndCannotStopOtherRequests) {
    using namespace std::chrono_literals;
    auto options = [&](const char* name, std::chrono::milliseconds limit) {
        devserver::GameServer::Options o;
        o.database = dir_ / name;
        o.readTimeout = 400ms;
        o.requestTimeLimit = limit;
        o.workerThreads = 8;
        return o;
    };
    std::string error;

    // A byte every 100 ms stays under the read timeout: the time limit drops it.
    {
        devserver::GameServer guarded(options("limit.sqlite", 1200ms));
        ASSERT_TRUE(guarded.Start(0, &error)) << error;
        devserver::TrickleClients one(guarded.Port(), 1, 100ms);
        ASSERT_EQ(one.Connected(), 1);
        EXPECT_TRUE(one.WaitAllClosed(8s));
        EXPECT_GE(one.LongestOpen(), 1000ms);
        EXPECT_EQ(guarded.DroppedForTime(), 1);
    }

    // Sixty-four clients with a byte every two seconds, eight per worker: each is
    // dropped at its read timeout and a normal request queued behind them is
    // answered. (The time limit counts from the accept, so here it is set above
    // the wait in the queue.)
    devserver::GameServer guarded(options("slow.sqlite", 30s));
    ASSERT_TRUE(guarded.Start(0, &error)) << error;
    devserver::TrickleClients many(guarded.Port(), 64, 2000ms);
    ASSERT_EQ(many.Connected(), 64);
    httplib::Client client("127.0.0.1", guarded.Port());
    client.set_read_timeout(30s);
    auto start = std::chrono::steady_clock::now();
    auto res = client.Post("/server/register", R"({"platform":"Android"})", "application/json");
    auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_LT(waited, 20s);
    EXPECT_TRUE(many.WaitAllClosed(20s)) << many.StillOpen() << " still open";
    EXPECT_EQ(guarded.PlayerCount(), 1);
    EXPECT_EQ(guarded.DroppedForTime(), 0);
}

// The shown player id alone reads and writes nothing; the install's secret does.
TEST_F(GameServerTest, OnlyTheInstallsSecretReadsOrWritesItsSave) {
    std::string other = Register();
    std::string id = Register();
    auto up = client_->Post(("/server/savePlayerState/" + id).c_str(), Upload(CompleteSave()),
                            "application/json");
    ASSERT_TRUE(up);
    ASSERT_EQ(up->status, 200);

    struct Request {
        bool post;
        std::string path;
        std::string body;
    };
    const std::vector<Request> requests = {
        {true, "/server/savePlayerState/" + id, Upload(CompleteSave("thief"))},
        {true, "/server/trackEvent/" + id + "/1", ""},
        {true, "/server/addPurchaseCompleted/" + id + "/com.x.coins_1", ""},
        {true, "/server/login/" + id, ""},
        {false, "/server/getLastSaveDate/" + id, ""},
        {false, "/server/playerState/" + id, ""},
    };
    // No secret, another install's secret, and a secret one digit off.
    std::string offByOne = secrets_[id];
    offByOne.back() = offByOne.back() == '0' ? '1' : '0';
    const std::vector<httplib::Headers> wrong = {
        {},
        {{devserver::GameServer::SecretHeader, secrets_[other]}},
        {{devserver::GameServer::SecretHeader, offByOne}},
    };
    httplib::Client stranger("127.0.0.1", server_->Port());
    for (const httplib::Headers& headers : wrong) {
        stranger.set_default_headers(headers);
        for (const Request& r : requests) {
            auto res = r.post ? stranger.Post(r.path.c_str(), r.body, "application/json")
                              : stranger.Get(r.path.c_str());
            ASSERT_TRUE(res) << r.path;
            EXPECT_EQ(res->status, 403) << r.path;
            EXPECT_EQ(res->body.find("playerInfo"), std::string::npos) << r.path;
            EXPECT_EQ(res->body.find("url"), std::string::npos) << r.path;
        }
    }
    EXPECT_EQ(server_->LastSave(id), CompleteSave());
    EXPECT_EQ(server_->SaveUploads(id), 1);
    EXPECT_EQ(server_->EventCount(id, 1), 0);
    EXPECT_EQ(server_->PurchaseCount(id, "com.x.coins_1"), 0);
    EXPECT_EQ(server_->LoginCount(id), 0);

    // The holder of the secret does all of it.
    for (const Request& r : requests) {
        auto res = r.post ? client_->Post(r.path.c_str(), r.body, "application/json")
                          : client_->Get(r.path.c_str());
        ASSERT_TRUE(res) << r.path;
        EXPECT_EQ(res->status, 200) << r.path << " " << res->body;
    }
    EXPECT_EQ(server_->LoginCount(id), 1);

    // The database holds no secret in the clear.
    server_.reset();
    std::ifstream in(dir_ / "game.sqlite", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(secrets_[id]), std::string::npos);
    EXPECT_EQ(bytes.find(secrets_[other]), std::string::npos);
}

// A database from before install secrets: its players keep their saves and get
// a secret at their next login, after which the id alone is refused again.
TEST_F(GameServerTest, APlayerFromBeforeSecretsGetsOneAtItsNextLogin) {
    server_.reset();
    const std::string id = std::string(31, 'c') + "d";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "old.sqlite").string().c_str(), &db), SQLITE_OK);
        std::string sql =
            "CREATE TABLE players (id TEXT PRIMARY KEY, platform TEXT NOT NULL, "
            "created_at TEXT NOT NULL, logins INTEGER NOT NULL DEFAULT 0);"
            "CREATE TABLE saves (player_id TEXT PRIMARY KEY REFERENCES players(id), "
            "state TEXT NOT NULL, saved_at TEXT NOT NULL, uploads INTEGER NOT NULL DEFAULT 0);"
            "INSERT INTO players VALUES ('" + id + "', 'Android', '2026-01-01T00:00:00Z', 3);"
            "INSERT INTO saves VALUES ('" + id + "', '" + CompleteSave() +
            "', '2026-01-02T00:00:00Z', 1);";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    devserver::GameServer::Options o;
    o.database = dir_ / "old.sqlite";
    devserver::GameServer old(o);
    std::string error;
    ASSERT_TRUE(old.Start(0, &error)) << error;
    httplib::Client client("127.0.0.1", old.Port());

    auto before = client.Get(("/server/playerState/" + id).c_str());
    ASSERT_TRUE(before);
    EXPECT_EQ(before->status, 403);

    auto login = client.Post(("/server/login/" + id).c_str(), "", "application/json");
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 200);
    std::string secret = json::parse(login->body).value("secret", "");
    EXPECT_TRUE(devserver::GameServer::IsValidPlayerId(secret)) << login->body;

    auto again = client.Post(("/server/login/" + id).c_str(), "", "application/json");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 403);

    client.set_default_headers({{devserver::GameServer::SecretHeader, secret}});
    auto save = client.Get(("/server/playerState/" + id).c_str());
    ASSERT_TRUE(save);
    EXPECT_EQ(save->status, 200);
    EXPECT_EQ(save->body, CompleteSave());
    auto next = client.Post(("/server/login/" + id).c_str(), "", "application/json");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
    EXPECT_EQ(json::parse(next->body).value("secret", ""), "");
    EXPECT_EQ(old.LoginCount(id), 5);
}

}  // namespace
