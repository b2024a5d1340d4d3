#include "engine/io/FileUtil.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "game/services/RestorePlayerStateWindow.h"
#include "tests/support/PlayScript.h"
#include "tests/support/StartupHarness.h"
#include "tools/devserver/GameServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

// The binary with its game server down: the restore from the settings window
// says the server cannot be reached, and the game keeps its own save.
TEST(RestoreScriptTest, WithTheGameServerDownTheRestoreSaysSoAndKeepsTheSave) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    testsupport::TempDir db;
    // A port that had a server a moment ago and has none now.
    int port = 0;
    {
        devserver::GameServer::Options o;
        o.database = db.path() / "game.sqlite";
        devserver::GameServer server(o);
        std::string error;
        ASSERT_TRUE(server.Start(0, &error)) << error;
        port = server.Port();
        server.Stop();
    }
    const testsupport::ScriptRun run =
        testsupport::PlayScript(dir.path(), "restore_failed.txt", {"restore_failed.png"},
                                {"--server-url", "http://127.0.0.1:" + std::to_string(port)});
    EXPECT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    startup_test::ResetStatics();
    SaveFile::ReadResult r = SaveFile::Read(run.dataDir / std::string(PlayerManager::SaveFileName));
    EXPECT_TRUE(r.Ok()) << r.message;
    EXPECT_FALSE(engine::FileUtil::Exists(run.dataDir /
                                          std::string(RestorePlayerStateWindow::BACKUP_FILE_NAME)));
}

}  // namespace
}  // namespace game
