/*
 * Drives a whole session of the map's top bar from a play script, with the client talking to a
 * development server started in the same process. The fixture owns the server and two temporary
 * directories, and Boot can be called again to start the client a second time on the same data.
 * The player id ties the steps together: it is caught on screen while the script runs, checked
 * against the server's rules, then expected again in the loader after a restart.
 */
#include "engine/io/Prefs.h"
#include "engine/script/PlayScript.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/loader/GameVersionSetter.h"
#include "game/services/SimpleGameServerManager.h"
#include "tests/support/StartupHarness.h"
#include "tools/devserver/GameServer.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace startup_test;

class TopBarScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        devserver::GameServer::Options o;
        o.database = db.path() / "game.sqlite";
        server = std::make_unique<devserver::GameServer>(o);
        std::string error;
        ASSERT_TRUE(server->Start(0, &error)) << error;
    }
    void TearDown() override {
        // The client goes before the server stops, so no running game is left to call a server
        // that is gone.
        game.reset();
        ResetStatics();
        SimpleGameServerManager::SetServerAddress("");
        server->Stop();
    }

    void Boot() {
        testsupport::TestGame::Options o;
        o.boot = true;
        o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
        o.serverUrl = server->BaseUrl();
        o.dataDir = data.path();
        game = std::make_unique<testsupport::TestGame>(o);
    }
    // Returns an empty string while no id has been stored, which the script loop reads as "not
    // yet".
    std::string StoredPlayerId() {
        engine::Prefs& prefs = game->io().prefs();
        return prefs.HasKey(SimpleGameServerManager::GameServerPlayerIdKey)
                   ? prefs.GetString(SimpleGameServerManager::GameServerPlayerIdKey)
                   : std::string();
    }

    // Members are destroyed in reverse order, so both directories outlive the server and the game
    // that use them.
    testsupport::TempDir db;
    testsupport::TempDir data;
    std::unique_ptr<devserver::GameServer> server;
    std::unique_ptr<testsupport::TestGame> game;
};

// A fresh start to the map; a counter's information and the settings window
// with the player's id, each opened and closed by tap.
TEST_F(TopBarScriptTest, FreshStartToTheBarsWindowsAndThePlayerId) {
    engine::PlayScript script;
    std::string error;
    ASSERT_TRUE(engine::PlayScript::Load(
        std::string(LANTERNHALL_TEST_DATA_DIR) + "/scripts/map_top_bar.txt", script, error))
        << error;
    // The line after the settings caption is expected: the settings window is up.
    int settingsUpLine = 0;
    // Written as i + 1 < size so that steps[i + 1] exists and an empty script does not wrap the
    // unsigned size. This has to run before the script is moved into the runner.
    for (size_t i = 0; i + 1 < script.steps.size(); ++i) {
        if (script.steps[i].verb == "expect-text" && script.steps[i].text == "Player ID") {
            settingsUpLine = script.steps[i + 1].line;
        }
    }
    ASSERT_GT(settingsUpLine, 0);

    Boot();
    engine::ScriptRunner runner(std::move(script));
    runner.Attach(game->engine());
    std::string idShown;
    game->RunUntil(
        [&] {
            game->io().http().WaitForActivity(1);
            // The id is sampled only while the runner waits on that line, and the first hit is
            // kept because the window closes later.
            if (idShown.empty() && runner.currentLine() == settingsUpLine) {
                const std::string id = StoredPlayerId();
                if (!id.empty() && engine::ScriptRunner::IsTextVisible(id)) {
                    idShown = id;
                }
            }
            return runner.finished();
        },
        60 * 60, "the script");
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(runner.exitCode(), 0) << runner.failure();
    // The runner lives to the end of the test, so it lets go of the engine before the game is
    // destroyed below.
    runner.Detach();
    // The whole id the server handed out, on screen in the settings window.
    EXPECT_TRUE(devserver::GameServer::IsValidPlayerId(idShown)) << "shown: " << idShown;
    EXPECT_EQ(server->PlayerCount(), 1);

    // The next start's loader shows the whole id too, on one line.
    game.reset();
    ResetStatics();
    Boot();
    engine::Text* label = nullptr;
    ASSERT_TRUE(Until(
        *game,
        [&] {
            auto* setter = engine::GameObject::FindObjectOfType<GameVersionSetter>();
            // Looked up afresh on every pass, since the loader's setter may not exist yet in the
            // first frames.
            label = setter != nullptr ? setter->_playerIdText.Get() : nullptr;
            return label != nullptr && !label->text().empty();
        },
        600, "the loader's player id"));
    EXPECT_EQ(label->text(), "Player Id: " + idShown);
    EXPECT_LE(label->preferredWidth(), label->rectTransform()->sizeDelta().x);
}

}  // namespace
}  // namespace game
