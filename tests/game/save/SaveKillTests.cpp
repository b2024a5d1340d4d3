#include "tests/game/save/SaveTestWorld.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

namespace game {
namespace {

using R = Config::Resources;

// The child plays on the shared folder and writes the amount of every save that
// completed to the pipe; it never returns.
[[noreturn]] void Child(const std::filesystem::path& folder, int out) {
    GameManager::ResetRunState();
    testsupport::TestGame::Options o;
    o.dataDir = folder;
    auto* game = new testsupport::TestGame(o);
    (void)game;
    auto* go = engine::GameObject::Create("GameManager");
    go->AddComponent<EventManager>();
    auto* player = go->AddComponent<PlayerManager>();
    // A save that did not complete says so in the log.
    bool failed = false;
    engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        failed = failed || (level == engine::LogLevel::Error && text.find("save failed") == 0);
    });
    player->Init(folder);
    player->SetIsTutorialCompleted(true);
    for (;;) {
        failed = false;
        player->AddResource(R::MAIN_CURRENCY, 1, std::string(), false, true, false);
        if (!failed) {
            int32_t v = player->GetResource(R::MAIN_CURRENCY);
            if (::write(out, &v, sizeof v) != sizeof v) {
                ::_exit(3);
            }
        }
    }
}

TEST(SaveKill, KilledMidSaveTheNextStartIsNeverBehind) {
    testsupport::TempDir dir;
    std::filesystem::path folder = dir.path() / "data";
    std::filesystem::create_directories(folder);
    std::mt19937 rng(7);
    // A fixed number of kills: a slow machine kills as often as a fast one.
    constexpr int kKills = 120;
    int32_t lastCompleted = 0;
    for (int kills = 0; kills < kKills; ++kills) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            Child(folder, fds[1]);
        }
        ::close(fds[1]);
        // Let it complete a few saves, then kill it at a random moment.
        int wanted = 1 + static_cast<int>(rng() % 5);
        int32_t v = 0;
        for (int got = 0; got < wanted && ::read(fds[0], &v, sizeof v) == sizeof v; ++got) {
            lastCompleted = std::max(lastCompleted, v);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (::read(fds[0], &v, sizeof v) == sizeof v) {
            lastCompleted = std::max(lastCompleted, v);
        }
        ::close(fds[0]);

        SaveFile::ReadResult r = SaveFile::Read(folder / std::string(PlayerManager::SaveFileName));
        ASSERT_TRUE(r.Ok()) << "after kill " << kills << ": " << r.message;
        int32_t saved = 0;
        for (const auto& row : r.data.resourceData) {
            saved = row.type == static_cast<int32_t>(R::MAIN_CURRENCY) ? row.value : saved;
        }
        ASSERT_GE(saved, lastCompleted) << "after kill " << kills;
        ASSERT_TRUE(r.data.playerInfo->isTutorialCompleted);
    }
    EXPECT_GT(lastCompleted, 2500);

    // The kills leave temporary files behind (and one planted where a save's
    // rename was cut off); the next start clears them all and keeps the save.
    std::ofstream(folder / "TempSave.dat") << "cut off";
    std::ofstream(folder / "Lanternhall4_Save.dat.tmp-Zz9Yx8") << "cut off";
    const std::string before =
        engine::FileUtil::ReadBytes(folder / std::string(PlayerManager::SaveFileName)).Text();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        GameManager::ResetRunState();
        testsupport::TestGame::Options o;
        o.dataDir = folder;
        auto* game = new testsupport::TestGame(o);
        (void)game;
        auto* go = engine::GameObject::Create("GameManager");
        go->AddComponent<EventManager>();
        go->AddComponent<PlayerManager>()->Init(folder);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> temporary;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (name.find(".tmp-") != std::string::npos || name == "TempSave.dat") {
            temporary.push_back(name);
        }
    }
    EXPECT_TRUE(temporary.empty()) << temporary.size() << " left, the first " << temporary[0];
    SaveFile::ReadResult r = SaveFile::Read(folder / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(r.Ok()) << r.message;
}

}  // namespace
}  // namespace game
