#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/io/Reachability.h"
#include "engine/io/Http.h"
#include "engine/io/HttpRequest.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace {

TEST(IoSystemTest, PrefsSurviveARestartOfTheGameAndArePausedToDisk) {
    testsupport::TempDir dir;
    testsupport::TestGame::Options options;
    options.dataDir = dir.path();
    {
        testsupport::TestGame game(options);
        game.io().prefs().SetInt("IntroOneTimeKey", 1);
        game.io().prefs().SetString("PlayerLanguageKey", "German");
        game.Pause();
        // A crash after the pause must still find the values on disk.
        engine::Prefs onDisk(dir.path() / engine::Prefs::kFileName);
        EXPECT_EQ(onDisk.GetInt("IntroOneTimeKey", 0), 1);
    }
    testsupport::TestGame again(options);
    EXPECT_EQ(again.io().prefs().GetInt("IntroOneTimeKey", 0), 1);
    EXPECT_EQ(again.io().prefs().GetString("PlayerLanguageKey", ""), "German");
}

TEST(IoSystemTest, OfflineRequestsFailFastThroughTheFrameLoop) {
    testsupport::TestGame::Options options;
    options.offline = true;
    testsupport::TestGame game(options);
    auto request = game.io().http().Get("http://127.0.0.1:9/never");
    ASSERT_TRUE(request);
    game.RunUntil([&] { return request->IsDone(); }, 3, "offline failure");
    EXPECT_TRUE(request->IsNetworkError());
}

}  // namespace
