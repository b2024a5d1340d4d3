/*
 * Checks which of the three actions given to ShowRewardedAd runs for each way an ad can end, and
 * that the game's listener is off while a video plays and on again afterwards. The fixture sets an
 * outcome and an availability on the platform's ad service, steps frames so the result can arrive,
 * then compares the counters raised by the actions. An ad closed early runs no action and stays
 * pending until a later call replaces it.
 */
#include "engine/audio/AudioListener.h"
#include "engine/platform/LocalRewardedAds.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioManager.h"
#include "tests/game/services/OnlineTestWorld.h"

namespace game {
namespace {

using onlinetest::OnlineRun;
using Outcome = engine::LocalRewardedAds::Outcome;

class RewardedAdTest : public ::testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<OnlineRun>(data.path());
        auto* cam = engine::GameObject::Create("MainCamera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        listener = cam->AddComponent<engine::AudioListener>();
        run->go->AddComponent<AudioManager>();
        run->orvo->Init();
        run->game->Step();
    }
    void TearDown() override { run.reset(); }

    engine::LocalRewardedAds& ads() { return run->platform->ads(); }
    void Show() {
        // The actions count on the fixture, so totals add up over calls until a test clears them.
        run->orvo->ShowRewardedAd([this] { ++complete; }, [this] { ++incomplete; },
                                  [this] { ++unavailable; });
    }

    testsupport::TempDir data;
    std::unique_ptr<OnlineRun> run;
    engine::AudioListener* listener = nullptr;
    int complete = 0;
    int incomplete = 0;
    int unavailable = 0;
};

TEST_F(RewardedAdTest, OutcomeTable) {
    struct Case {
        const char* what;
        bool available;
        Outcome outcome;
        int complete, incomplete, unavailable;
        bool pendingAfter;
    };
    // The closed-early row leaves its actions pending, and the next row starts from that state.
    // Its incomplete count must still be 1: if the older actions ran too, it would be 2. The last
    // row keeps a rewarding outcome to show that it does not matter when no ad is available.
    const std::vector<Case> cases = {
        {"rewarded", true, Outcome::ShownAndRewarded, 1, 0, 0, false},
        {"closed early", true, Outcome::Skipped, 0, 0, 0, true},
        {"failed to show", true, Outcome::Failed, 0, 1, 0, false},
        {"none available", false, Outcome::ShownAndRewarded, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        complete = incomplete = unavailable = 0;
        ads().SetAvailable(c.available);
        ads().SetOutcome(c.outcome);
        run->game->Step();
        Show();
        // No video: the third action runs before the call returns.
        EXPECT_EQ(unavailable, c.unavailable) << c.what;
        run->game->StepFrames(3);
        EXPECT_EQ(complete, c.complete) << c.what;
        EXPECT_EQ(incomplete, c.incomplete) << c.what;
        EXPECT_EQ(unavailable, c.unavailable) << c.what;
        EXPECT_EQ(run->orvo->HasPendingAd(), c.pendingAfter) << c.what;
        // Whatever happened, the game's sound is back.
        EXPECT_TRUE(listener->enabled()) << c.what;
    }
}

TEST_F(RewardedAdTest, MutedWhileTheVideoPlays) {
    ads().SetPlaceholderSeconds(1.0);
    Show();
    run->game->StepFrames(2);
    EXPECT_TRUE(ads().placeholderVisible());
    EXPECT_FALSE(listener->enabled());
    // The placeholder lasts 1.0 second, so 1.5 seconds carries the test past its end.
    run->game->StepSeconds(1.5);
    EXPECT_TRUE(listener->enabled());
    EXPECT_EQ(complete, 1);
}

TEST_F(RewardedAdTest, OnlyTheNewestPairIsEverCalled) {
    ads().SetOutcome(Outcome::Skipped);
    int first = 0;
    // One counter serves all three actions, so a late call to any of this first set shows up.
    run->orvo->ShowRewardedAd([&] { ++first; }, [&] { ++first; }, [&] { ++first; });
    run->game->StepFrames(3);
    ads().SetOutcome(Outcome::ShownAndRewarded);
    Show();
    run->game->StepFrames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(complete, 1);
    // A reward with nothing pending does nothing.
    ads().rewarded.Dispatch("DefaultRewardedVideo");
    EXPECT_EQ(complete, 1);
}

TEST_F(RewardedAdTest, EmptyUnavailableActionDoesNothing) {
    ads().SetAvailable(false);
    run->game->Step();
    // Calling an empty std::function throws std::bad_function_call, so the missing action has to
    // be skipped rather than called.
    run->orvo->ShowRewardedAd([this] { ++complete; }, [this] { ++incomplete; }, {});
    run->game->StepFrames(3);
    EXPECT_EQ(complete + incomplete, 0);
    EXPECT_FALSE(run->orvo->HasPendingAd());
    EXPECT_EQ(ads().videosShown(), 0);
}

}  // namespace
}  // namespace game
