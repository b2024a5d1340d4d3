/*
 * Checks how the platform wrappers are started, signed in and handed out by interface, first in a
 * booted game and then with wrappers the test puts in itself. The manager keeps its wrappers in
 * one list, and GetWrappers filters that list by support and by the interface asked for. The later
 * tests drive wrappers directly, without a manager, to pin down when the local service writes and
 * how callbacks are stored. Wrappers have to be in the list before the first frame is stepped,
 * because that is when the manager starts them.
 */
#include "game/services/wrappers/WrappersManager.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/progression/achievements/AchievementStats.h"
#include "game/services/wrappers/GooglePlayServicesWrapper.h"
#include "game/services/wrappers/IAchievementsViewer.h"
#include "game/services/wrappers/ILeaderboardsViewer.h"
#include "game/services/wrappers/LocalAchievementsWrapper.h"
#include "game/services/wrappers/SteamworksWrapper.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include <memory>
#include <vector>

namespace game {
namespace {

using namespace startup_test;

class WrappersManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override {
        // The game is destroyed before the statics are reset, so its objects can still reach them
        // while they shut down.
        game.reset();
        ResetStatics();
    }

    std::unique_ptr<testsupport::TestGame> game;
};

// The game as it starts: both platforms are there, neither is supported, so
// the achievements go only to the desktop's own service.
TEST_F(WrappersManagerTest, TheBootedGameOffersOnlyTheLocalAchievementService) {
    testsupport::TempDir data;
    game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    ASSERT_TRUE(Until(
        *game, [] { return GameManager::Instance && GameManager::WrappersManager; }, 4000,
        "the loader's services"));
    game->StepFrames(2);
    WrappersManager* manager = GameManager::WrappersManager.Get();
    ASSERT_NE(manager, nullptr);
    // The list itself holds the unsupported wrappers too; it is GetWrappers that leaves them out,
    // which is why asking for IWrapper below yields one of these three.
    ASSERT_EQ(manager->Wrappers().size(), 3u);
    EXPECT_EQ(manager->Wrappers()[0]->GetWrapperType(), WrapperType::GOOGLE_PLAY_SERVICES);
    EXPECT_EQ(manager->Wrappers()[1]->GetWrapperType(), WrapperType::STEAMWORKS);
    EXPECT_EQ(manager->Wrappers()[2]->GetWrapperType(), WrapperType::LOCAL);
    const std::vector<IAchievements*> achievements = manager->GetWrappers<IAchievements>();
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_EQ(achievements[0]->GetWrapperType(), WrapperType::LOCAL);
    // Started with the loader, it needs no sign-in of the player's.
    EXPECT_TRUE(achievements[0]->IsAuthenticated());
    EXPECT_TRUE(achievements[0]->AchievementsReady());
    EXPECT_EQ(manager->GetWrappers<IWrapper>().size(), 1u);
    EXPECT_TRUE(manager->GetWrappers<IAchievementsViewer>().empty());
    EXPECT_TRUE(manager->GetWrappers<ILeaderboards>().empty());
}

// A build with both bindings: each supported wrapper is started once when the
// manager starts, Steam counts as signed in at once, and each interface hands
// out only the wrappers that have it.
TEST_F(WrappersManagerTest, SupportedWrappersStartOnceAndAreHandedOutByInterface) {
    game = std::make_unique<testsupport::TestGame>();
    auto* manager = engine::GameObject::Create("Wrappers")->AddComponent<WrappersManager>();
    // The component registers itself as the manager on being added, with no loader involved.
    ASSERT_EQ(GameManager::WrappersManager.Get(), manager);
    auto google = std::make_unique<GooglePlayServicesWrapper>(true);
    auto steam = std::make_unique<SteamworksWrapper>(true);
    std::vector<IAuthenticate*> signedIn;
    // The casts give both pointers one type; a braced list of two different pointer types would
    // not compile here.
    for (IAuthenticate* w :
         {static_cast<IAuthenticate*>(google.get()), static_cast<IAuthenticate*>(steam.get())}) {
        w->SetOnSignedIn([&signedIn](IAuthenticate* who) { signedIn.push_back(who); });
    }
    // Plain pointers are taken before the moves below, which leave the two unique_ptrs empty.
    SteamworksWrapper* steamPtr = steam.get();
    GooglePlayServicesWrapper* googlePtr = google.get();
    // Drops the wrappers the manager came with, so the expected lists below hold just the two made
    // here.
    manager->Wrappers().clear();
    manager->Wrappers().push_back(std::move(google));
    manager->Wrappers().push_back(std::move(steam));

    game->StepFrames(3);
    // Comparing the whole list checks the caller and the count together: a second start of Steam
    // would give two entries, and a sign-in by the Google wrapper would add its pointer.
    EXPECT_EQ(signedIn, std::vector<IAuthenticate*>{steamPtr});

    EXPECT_EQ(manager->GetWrappers<IWrapper>().size(), 2u);
    EXPECT_EQ(manager->GetWrappers<IAchievements>(),
              (std::vector<IAchievements*>{googlePtr, steamPtr}));
    EXPECT_EQ(manager->GetWrappers<IAchievementsViewer>(),
              std::vector<IAchievementsViewer*>{googlePtr});
    EXPECT_EQ(manager->GetWrappers<ILeaderboardsViewer>(),
              std::vector<ILeaderboardsViewer*>{googlePtr});
    // The sign-in callback has run for Steam, yet neither wrapper reports itself as authenticated
    // or ready.
    for (IAchievements* w : manager->GetWrappers<IAchievements>()) {
        EXPECT_FALSE(w->IsAuthenticated());
        EXPECT_FALSE(w->AchievementsReady());
    }
}

// The desktop service writes only while signed in, which it is from its
// start; without a data folder it is not offered at all.
TEST(PlatformWrapperTest, TheLocalServiceWritesOnlyWhileSignedIn) {
    testsupport::TestGame game;  // the wall clock that stamps each line
    EXPECT_FALSE(LocalAchievementsWrapper(std::nullopt).IsSupported());
    testsupport::TempDir folder;
    LocalAchievementsWrapper local(folder.path());
    ASSERT_TRUE(local.IsSupported());
    int signedIn = 0;
    local.SetOnSignedIn([&signedIn](IAuthenticate*) { ++signedIn; });
    UnlockedSectorsStat stat;
    // Comes before Initialize and is therefore dropped. Of the three updates this one and the one
    // after SignOut are lost, which gives dropped() 2 and a single line in the file.
    local.UpdateStat(stat);
    local.Initialize();
    // Already signed in by Initialize, so this must not call the callback a second time.
    local.SignIn();
    EXPECT_EQ(signedIn, 1) << "signed in once, at its start";
    local.UpdateStat(stat);
    local.SignOut();
    EXPECT_FALSE(local.AchievementsReady());
    local.UpdateStat(stat);
    EXPECT_EQ(local.dropped(), 2);

    std::ifstream in(folder.path() / LocalAchievementsWrapper::FileName);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["service"], "achievements");
    EXPECT_EQ(lines[0]["event"], "stat");
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"id", "unlocked_sectors"}, {"progress", 0}}));
    // No frame is stepped between the write and this check, so the test's clock still shows the
    // time stamped on the line.
    EXPECT_EQ(lines[0]["time"], game.wallClock().NowUnixMs());
}

TEST(PlatformWrapperTest, EachCallbackHasItsOwnSlot) {
    GooglePlayServicesWrapper google;
    SteamworksWrapper steam;
    for (IAchievements* w :
         {static_cast<IAchievements*>(&google), static_cast<IAchievements*>(&steam)}) {
        // Separate counters reveal a shared slot: if the signed-out setter overwrote the signed-in
        // one, in would end at 0 and out at 2.
        int in = 0;
        int out = 0;
        int ready = 0;
        w->SetOnSignedIn([&in](IAuthenticate*) { ++in; });
        w->SetOnSignedOut([&out](IAuthenticate*) { ++out; });
        w->SetOnAchievementsReady([&ready](IAchievements*) { ++ready; });
        ASSERT_TRUE(w->OnSignedIn());
        w->OnSignedIn()(w);
        w->OnSignedOut()(w);
        w->OnAchievementsReady()(w);
        EXPECT_EQ(in, 1) << static_cast<int>(w->GetWrapperType());
        EXPECT_EQ(out, 1) << static_cast<int>(w->GetWrapperType());
        EXPECT_EQ(ready, 1) << static_cast<int>(w->GetWrapperType());
    }
    // Started without a sign-in callback, Steam calls nothing.
    SteamworksWrapper bare;
    bare.Initialize();
}

}  // namespace
}  // namespace game
