/*
 * Tests the window that replaces the device's save with the one the game server holds. The fixture
 * builds just enough interface to open that window, records the save on disk and counts quit
 * requests. A test opens the window, clicks its confirm button and pumps frames until the restore
 * fails or the game quits. Success writes the served save, keeps the old one as a backup, turns
 * saving off and quits; a failure leaves the save file alone, keeps saving on and shows a reason.
 * FakeServer supplies the hand-written answers for the table of failures.
 */
#include "engine/core/GameObject.h"
#include "engine/io/FileUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/services/OnlineTestWorld.h"

#include <httplib.h>

#include <atomic>
#include <thread>

namespace game {
namespace {

using onlinetest::OnlineRun;
using onlinetest::ReadSave;
using R = Config::Resources;

// A stand-in game server whose answers a test writes.
class FakeServer {
public:
    FakeServer() {
        server.Get(R"(/server/getLastSaveDate/(.*))",
                   [this](const httplib::Request&, httplib::Response& res) {
                       res.status = 200;
                       res.set_content(lastSaveAnswer, "application/json");
                   });
        server.Get("/save.json", [this](const httplib::Request&, httplib::Response& res) {
            ++saveHits;
            res.status = saveStatus;
            res.set_content(saveBody, "application/json");
        });
        server.set_keep_alive_timeout(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // A test may send a request as soon as the constructor returns, so it waits here until the
        // server is running.
        while (!server.is_running()) {
            std::this_thread::yield();
        }
    }
    ~FakeServer() {
        // Stopping makes listen_after_bind return, without which the join would not end; a
        // std::thread destroyed while still joinable terminates the program.
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    // The handlers read these plain fields on the server's threads, so change them only while no
    // request is under way. The hit counter is atomic because a handler raises it and the test
    // thread reads it.
    std::string lastSaveAnswer;
    std::string saveBody;
    int saveStatus = 200;
    std::atomic<int> saveHits{0};
};

class RestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<OnlineRun>(data.path());
        // The window ends the app through the engine.
        quitSubscription = run->game->engine().applicationQuit.Subscribe([this] { ++quits; });
        auto* canvas = engine::RectTransform::Create("Windows");
        windowManager = canvas->gameObject()->AddComponent<WindowManager>();
        creator = canvas->gameObject()->AddComponent<WindowsCreator>();
        // Sized before it is indexed by window type. Only the restore window gets a builder here,
        // and it has to be in place before Create runs.
        creator->windows.resize(WINDOW_TYPE_COUNT);
        creator->windows[static_cast<size_t>(WindowType::RestorePlayerStateWindow)] =
            [](engine::Transform* parent) {
                return RestorePlayerStateWindow::BuildTemplate(parent);
            };
        creator->Create();
        ui = canvas->gameObject()->AddComponent<UIController>();
        ui->windowsCreator = engine::Ref<WindowsCreator>(creator);
        run->game->Step();
        window = dynamic_cast<RestorePlayerStateWindow*>(
            creator->Get(WindowType::RestorePlayerStateWindow));
        ASSERT_NE(window, nullptr);

        // The device's save before the restore.
        run->player->AddResource(R::MAIN_CURRENCY, 7);
        localSave = engine::FileUtil::ReadBytes(run->savePath()).Text();
        ASSERT_FALSE(localSave.empty());
    }
    void TearDown() override {
        run.reset();
        SimpleGameServerManager::SetServerAddress("");
    }

    // A save of another device, as the server would hold it.
    std::string ServedSave(int32_t coins) {
        // Starts from the device's own save and changes only the coin value, so the record is
        // complete and a restore accepts it.
        SaveData d = run->player->BuildSaveData();
        for (auto& r : d.resourceData) {
            if (r.type == static_cast<int32_t>(R::MAIN_CURRENCY)) {
                r.value = coins;
            }
        }
        return SaveFile::ToJsonText(d);
    }
    void Confirm() {
        engine::Button* confirm = nullptr;
        for (auto* b : window->gameObject()->GetComponentsInChildren<engine::Button>(true)) {
            if (b->gameObject()->name() == "ConfirmButton") {
                confirm = b;
            }
        }
        ASSERT_NE(confirm, nullptr);
        confirm->onClick.Dispatch();
    }
    // A failed restore ends by no longer restoring, a successful one by asking to quit, so either
    // stops the wait. Call it after Confirm, since a window that has not begun restoring already
    // counts as settled.
    bool Settled() {
        return run->Pump([this] { return !window->IsRestoring() || quits > 0; });
    }
    bool SaveUnchanged() {
        return engine::FileUtil::ReadBytes(run->savePath()).Text() == localSave;
    }

    testsupport::TempDir data;
    std::unique_ptr<OnlineRun> run;
    WindowManager* windowManager = nullptr;
    WindowsCreator* creator = nullptr;
    UIController* ui = nullptr;
    RestorePlayerStateWindow* window = nullptr;
    std::string localSave;
    int quits = 0;
    engine::Subscription quitSubscription;
};

TEST_F(RestoreTest, WritesTheServedSaveKeepsTheOldOneAndQuits) {
    testsupport::TempDir db;
    devserver::GameServer::Options o;
    o.database = db.path() / "game.sqlite";
    devserver::GameServer server(o);
    std::string error;
    ASSERT_TRUE(server.Start(0, &error)) << error;
    SimpleGameServerManager::SetServerAddress(server.BaseUrl());
    run->client->Init();
    run->client->RegisterOrLogin();
    ASSERT_TRUE(run->Idle());
    // Another device uploaded a richer save under this id.
    run->client->SavePlayerState(ServedSave(999));
    ASSERT_TRUE(run->Idle());

    ui->ShowRestorePlayerStateWindow();
    EXPECT_EQ(windowManager->CurrentWindow(), static_cast<IWindow*>(window));
    EXPECT_TRUE(window->gameObject()->activeSelf());
    Confirm();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(quits, 1);
    // Saving has to be off by now: the running game still holds its old progress, and a save on
    // the way out would overwrite the one just restored.
    EXPECT_TRUE(run->player->DisableSave());
    EXPECT_EQ(engine::FileUtil::ReadBytes(run->savePath().parent_path() /
                                          std::string(RestorePlayerStateWindow::BACKUP_FILE_NAME))
                  .Text(),
              localSave);

    // The next start shows the restored progress.
    run->Restart();
    // The 999 is read from disk by a new player manager. The fixture's window, ui and creator are
    // not renewed by the restart, so they must not be used from here on.
    EXPECT_EQ(run->player->GetResource(R::MAIN_CURRENCY), 999);
}

TEST_F(RestoreTest, RefusesOrDropsEveryAnswerItCannotTrust) {
    FakeServer fake;
    FakeServer other;
    SimpleGameServerManager::SetServerAddress(fake.Url(""));
    struct Case {
        std::string what;
        std::string lastSaveAnswer;
        int saveStatus;
        std::string saveBody;
        bool fetchesSave;
        std::string_view says;
    };
    using W = RestorePlayerStateWindow;
    std::string good = ServedSave(999);
    // A real save with one part of a complete record taken out.
    auto without = [&](const std::function<void(nlohmann::json&)>& cut) {
        nlohmann::json j = nlohmann::json::parse(good);
        cut(j);
        return j.dump();
    };
    const std::string url = R"({"url":")" + fake.Url("/save.json") + R"("})";
    // The first three rows fail on the answer itself, so nothing is downloaded; the others fetch
    // /save.json once. A download answered with 404 counts as no save even though its body is
    // good, while a body that arrives but is not a complete record counts as a bad save. The
    // player id must not be empty, and the patch field must be present.
    std::vector<Case> cases = {
        {"another host", R"({"url":")" + other.Url("/save.json") + R"("})", 200, good, false,
         W::FAILED_BAD_SAVE},
        {"no url", R"({"playerId":"x","lastSaveDate":"y","url":""})", 200, good, false,
         W::FAILED_NO_SAVE},
        {"answer not json", "<html>", 200, good, false, W::FAILED_BAD_SAVE},
        {"download fails", R"({"url":")" + fake.Url("/save.json") + R"("})", 404, good, true,
         W::FAILED_NO_SAVE},
        {"not a save", R"({"url":")" + fake.Url("/save.json") + R"("})", 200, "[1,2", true,
         W::FAILED_BAD_SAVE},
        {"another object", url, 200, R"({"foo":1})", true, W::FAILED_BAD_SAVE},
        {"no player record", url, 200, without([](auto& j) { j.erase("playerInfo"); }), true,
         W::FAILED_BAD_SAVE},
        {"no player id", url, 200, without([](auto& j) { j["playerInfo"]["playerId"] = ""; }), true,
         W::FAILED_BAD_SAVE},
        {"no migration number", url, 200, without([](auto& j) { j["playerInfo"].erase("patch"); }),
         true, W::FAILED_BAD_SAVE},
        {"no map progress", url, 200, without([](auto& j) { j["mapData"] = nullptr; }), true,
         W::FAILED_BAD_SAVE},
        {"no resources", url, 200, without([](auto& j) { j.erase("resourceData"); }), true,
         W::FAILED_BAD_SAVE},
        // A complete record carrying 100,000 nested arrays.
        {"nested past any record", url, 200,
         engine::FileUtil::ReadBytes(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "save" /
                                     "deep_nested_restore.json")
             .Text(),
         true, W::FAILED_BAD_SAVE},
    };
    for (const Case& c : cases) {
        fake.lastSaveAnswer = c.lastSaveAnswer;
        fake.saveStatus = c.saveStatus;
        fake.saveBody = c.saveBody;
        other.saveBody = c.saveBody;
        // The counter runs on through the table, so each row checks the difference: from 1 before
        // a download to 2 after it counts as 1.
        int fakeHits = fake.saveHits;
        ui->ShowRestorePlayerStateWindow();
        Confirm();
        ASSERT_TRUE(Settled()) << c.what;
        EXPECT_EQ(quits, 0) << c.what;
        EXPECT_TRUE(SaveUnchanged()) << c.what;
        EXPECT_FALSE(run->player->DisableSave()) << c.what;
        EXPECT_EQ(other.saveHits, 0) << c.what;
        EXPECT_EQ(fake.saveHits - fakeHits, c.fetchesSave ? 1 : 0) << c.what;
        // The window stays open and says why.
        EXPECT_EQ(windowManager->CurrentWindow(), static_cast<IWindow*>(window)) << c.what;
        EXPECT_EQ(window->StatusLockit(), c.says) << c.what;
        EXPECT_TRUE(window->_statusText->gameObject()->activeSelf()) << c.what;
        windowManager->RemoveWindow();
    }
    // Saving is still on: the game goes on as it was.
    run->player->AddResource(R::MAIN_CURRENCY, 1);
    // No frame is stepped in between: the added coin has reached the file when AddResource
    // returns.
    EXPECT_FALSE(SaveUnchanged());
}

// The game server down, then up with nothing saved for this player: the window
// says which, keeps the device's save and stays open; opened again it starts
// without the old message.
TEST_F(RestoreTest, AFailedRestoreSaysWhyAndKeepsTheSave) {
    testsupport::TempDir db;
    devserver::GameServer::Options o;
    o.database = db.path() / "game.sqlite";
    auto server = std::make_unique<devserver::GameServer>(o);
    std::string error;
    ASSERT_TRUE(server->Start(0, &error)) << error;
    SimpleGameServerManager::SetServerAddress(server->BaseUrl());
    run->client->Init();
    run->client->RegisterOrLogin();
    ASSERT_TRUE(run->Idle());
    // Registration is over, so this is the text that the failed restores below must leave in
    // place.
    localSave = engine::FileUtil::ReadBytes(run->savePath()).Text();

    ui->ShowRestorePlayerStateWindow();
    Confirm();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(window->StatusLockit(), RestorePlayerStateWindow::FAILED_NO_SAVE);

    server->Stop();
    server.reset();
    // The window is still open from the first failure, so this also shows that a second try works
    // without reopening it.
    Confirm();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(window->StatusLockit(), RestorePlayerStateWindow::FAILED_UNREACHABLE);
    EXPECT_TRUE(window->_statusText->gameObject()->activeSelf());
    EXPECT_EQ(windowManager->CurrentWindow(), static_cast<IWindow*>(window));
    EXPECT_TRUE(SaveUnchanged());
    EXPECT_FALSE(run->player->DisableSave());

    // The same window object is shown again, so its old message has to be cleared on opening.
    window->Close();
    ui->ShowRestorePlayerStateWindow();
    EXPECT_EQ(window->StatusLockit(), "");
    EXPECT_FALSE(window->_statusText->gameObject()->activeSelf());
}

// No server is needed, as nothing is confirmed. The window's object is only deactivated by
// closing, so it can still be asked for its state.
TEST_F(RestoreTest, CloseLeavesTheStack) {
    ui->ShowRestorePlayerStateWindow();
    window->Close();
    EXPECT_FALSE(windowManager->HasWindows());
    EXPECT_FALSE(window->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game
