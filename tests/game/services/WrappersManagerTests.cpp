#include "game/services/wrappers/WrappersManager.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/services/wrappers/GooglePlayServicesWrapper.h"
#include "game/services/wrappers/IAchievementsViewer.h"
#include "game/services/wrappers/ILeaderboardsViewer.h"
#include "game/services/wrappers/SteamworksWrapper.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game {
namespace {

using namespace startup_test;

class WrappersManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    std::unique_ptr<testsupport::TestGame> game;
};

// The game as it starts: both platforms are there, neither is supported, so
// the achievements code gets nothing to push to.
TEST_F(WrappersManagerTest, TheBootedGameOffersNoWrapper) {
    testsupport::TempDir data;
    game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    ASSERT_TRUE(Until(
        *game, [] { return GameManager::Instance && GameManager::WrappersManager; }, 4000,
        "the loader's services"));
    game->StepFrames(2);
    WrappersManager* manager = GameManager::WrappersManager.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Wrappers().size(), 2u);
    EXPECT_EQ(manager->Wrappers()[0]->GetWrapperType(), WrapperType::GOOGLE_PLAY_SERVICES);
    EXPECT_EQ(manager->Wrappers()[1]->GetWrapperType(), WrapperType::STEAMWORKS);
    EXPECT_TRUE(manager->GetWrappers<IAchievements>().empty());
    EXPECT_TRUE(manager->GetWrappers<IWrapper>().empty());
    EXPECT_TRUE(manager->GetWrappers<ILeaderboards>().empty());
}

// A build with both bindings: each supported wrapper is started once when the
// manager starts, Steam counts as signed in at once, and each interface hands
// out only the wrappers that have it.
TEST_F(WrappersManagerTest, SupportedWrappersStartOnceAndAreHandedOutByInterface) {
    game = std::make_unique<testsupport::TestGame>();
    auto* manager = engine::GameObject::Create("Wrappers")->AddComponent<WrappersManager>();
    ASSERT_EQ(GameManager::WrappersManager.Get(), manager);
    auto google = std::make_unique<GooglePlayServicesWrapper>(true);
    auto steam = std::make_unique<SteamworksWrapper>(true);
    std::vector<IAuthenticate*> signedIn;
    for (IAuthenticate* w :
         {static_cast<IAuthenticate*>(google.get()), static_cast<IAuthenticate*>(steam.get())}) {
        w->SetOnSignedIn([&signedIn](IAuthenticate* who) { signedIn.push_back(who); });
    }
    SteamworksWrapper* steamPtr = steam.get();
    GooglePlayServicesWrapper* googlePtr = google.get();
    manager->Wrappers().clear();
    manager->Wrappers().push_back(std::move(google));
    manager->Wrappers().push_back(std::move(steam));

    game->StepFrames(3);
    EXPECT_EQ(signedIn, std::vector<IAuthenticate*>{steamPtr});

    EXPECT_EQ(manager->GetWrappers<IWrapper>().size(), 2u);
    EXPECT_EQ(manager->GetWrappers<IAchievements>(),
              (std::vector<IAchievements*>{googlePtr, steamPtr}));
    EXPECT_EQ(manager->GetWrappers<IAchievementsViewer>(),
              std::vector<IAchievementsViewer*>{googlePtr});
    EXPECT_EQ(manager->GetWrappers<ILeaderboardsViewer>(),
              std::vector<ILeaderboardsViewer*>{googlePtr});
    for (IAchievements* w : manager->GetWrappers<IAchievements>()) {
        EXPECT_FALSE(w->IsAuthenticated());
        EXPECT_FALSE(w->AchievementsReady());
    }
}

TEST(PlatformWrapperTest, EachCallbackHasItsOwnSlot) {
    GooglePlayServicesWrapper google;
    SteamworksWrapper steam;
    for (IAchievements* w :
         {static_cast<IAchievements*>(&google), static_cast<IAchievements*>(&steam)}) {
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
