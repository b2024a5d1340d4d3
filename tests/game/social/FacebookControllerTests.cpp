/*
 * Tests the social login and what hangs on it: the settings button, the stored id, the events sent
 * to the network, and the game's clock while the network covers the game. A simulated network
 * takes the place of the real one, and its outcome, its start and its overlay are set by the
 * tests. Login results arrive over later frames, so tests step the game before they look. The
 * player's id and the login state are separate: a logout ends the login but keeps the id, and the
 * id decides whether the connect window is offered.
 */
#include "engine/core/Time.h"
#include "game/core/EventManager.h"
#include "game/services/OrvoManager.h"
#include "game/shop/PurchasingManager.h"
#include "tests/game/social/SocialHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace socialtest;

// The id the simulated login hands out. It differs from the "fb-7" used below, so a test can tell
// a fresh login from an id that was already stored.
constexpr std::string_view kUser = engine::LocalSocialLogin::kDefaultUserId;

// The settings window's social button, for each state a player can be in.
TEST(SocialSettingsButton, LogsOutOffersTheWindowOrLogsInByTheStoredId) {
    // The first two fields after the name are the state before the tap, the rest what must hold
    // after it. The stored id matters only when the player is logged out: an empty one brings the
    // window, any other logs in directly.
    struct Case {
        const char* name;
        bool loggedIn;
        std::string storedId;
        bool windowOffered;
        bool loggedInAfter;
        std::string idAfter;
    };
    const std::vector<Case> cases = {
        {"logged in: logs out, the id stays", true, "fb-7", false, false, "fb-7"},
        {"never connected: the connect window", false, "", true, false, ""},
        {"returning player: logs in, no window", false, "fb-7", false, true, std::string(kUser)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        auto game = BootSocial(dir.path());
        if (c.loggedIn) {
            Social().Login();
            game->StepFrames(2);
            ASSERT_TRUE(Social().IsLoggedIn());
        }
        // Set after the login, because the login stores its own id and would overwrite this one.
        Player().SetFacebookId(c.storedId);
        const int32_t crystals = Amount(Config::Resources::SPECIAL_CURRENCY);
        std::vector<bool> statusSeen;
        // Subscribed after the preparing login, so only changes caused by the button are recorded.
        engine::Subscription status =
            Social().OnFacebookStatusChanged.Subscribe([&](bool s) { statusSeen.push_back(s); });

        TapSettingsSocialButton(*game);

        EXPECT_EQ(Windows().IsLastWindow(ConnectWindow()), c.windowOffered);
        EXPECT_EQ(Social().IsLoggedIn(), c.loggedInAfter);
        // Where the login state changes, exactly one event is expected: false for the logout, true
        // for the returning player. The case that opens the window changes no state and is left
        // out.
        if (c.loggedIn || c.loggedInAfter) {
            EXPECT_EQ(statusSeen, std::vector<bool>{c.loggedInAfter});
            // The caption follows the state the button left.
            EXPECT_EQ(Settings()->logInOutFacebookText->text(),
                      c.loggedInAfter ? "Log out" : "Connect");
        }
        EXPECT_EQ(Player().FacebookId(), c.idAfter);
        // No path of the settings button grants anything.
        EXPECT_EQ(Amount(Config::Resources::SPECIAL_CURRENCY), crystals);
    }
}

TEST(SocialLogin, AFailedOrCancelledLoginChangesNothing) {
    for (std::string outcome : {"cancelled", "error"}) {
        SCOPED_TRACE(outcome);
        testsupport::TempDir dir;
        engine::PlatformServices::Options platform;
        // The outcome is part of the platform's options, so it has to be chosen before the boot.
        platform.loginOutcome = outcome;
        auto game = BootSocial(dir.path(), platform);
        int connected = 0;
        GameManager::EventManager->Add(EventManager::FACEBOOK_CONNECTED, &Player(), "test",
                                       [&] { ++connected; });
        TapSettingsSocialButton(*game);
        FacebookConnectWindow* window = ConnectWindow();
        ASSERT_TRUE(Windows().IsLastWindow(window));
        window->facebookButton->Press();
        // Enough frames for an answer to arrive, so the checks below see the result of the attempt
        // and not a login still under way.
        game->StepFrames(5);

        EXPECT_FALSE(Social().IsLoggedIn());
        EXPECT_EQ(connected, 0);
        EXPECT_EQ(Player().FacebookId(), "");
        EXPECT_TRUE(Shown(window->facebookButton));
        EXPECT_FALSE(Shown(window->claimButton));
        EXPECT_FALSE(GameManager::DisableBackButton);
        EXPECT_EQ(CountLogged(dir.path(), "app_analytics", "facebook_login"), 0);
        // The cross still lets the player out, with nothing granted.
        window->closeButton->Press();
        game->StepFrames(2);
        EXPECT_FALSE(Windows().IsLastWindow(window));
        // The handler refers to the counter of this pass of the loop, so it is removed, by the
        // same owner and name it was added with, before the counter goes out of scope.
        GameManager::EventManager->Remove(EventManager::FACEBOOK_CONNECTED, &Player(), "test");
    }
}

// The id is the player's at once; only a save keeps it, so a run that ends
// before one offers the window again.
TEST(SocialLogin, ALoginSetsTheIdAtOnceAndARunEndingBeforeASaveOffersTheWindowAgain) {
    testsupport::TempDir dir;
    {
        // The inner block ends the first run completely before the second one boots from the same
        // directory. The claim is never pressed, so nothing has saved the new id.
        auto game = BootSocial(dir.path());
        TapSettingsSocialButton(*game);
        FacebookConnectWindow* window = ConnectWindow();
        ASSERT_TRUE(Windows().IsLastWindow(window));
        window->facebookButton->Press();
        game->StepFrames(3);
        EXPECT_TRUE(Social().IsLoggedIn());
        EXPECT_EQ(Player().FacebookId(), kUser);
        // The claim face: only the claim leads out, to the counters it fills.
        EXPECT_TRUE(Shown(window->claimButton));
        EXPECT_FALSE(Shown(window->facebookButton));
        EXPECT_FALSE(Shown(window->closeButton));
        EXPECT_FALSE(window->messageText->gameObject()->activeInHierarchy());
        EXPECT_TRUE(GameManager::DisableBackButton);
        // The claim needs the counters its icons fly to, so each of them must be visible while the
        // window is open.
        for (Config::Resources r :
             {Config::Resources::MAIN_CURRENCY, Config::Resources::SPECIAL_CURRENCY,
              Config::Resources::ENERGY, Config::Resources::PRESTIGE, Config::Resources::STARS}) {
            engine::GameObject* counter = Ui().GetTopElement(r);
            ASSERT_NE(counter, nullptr);
            EXPECT_TRUE(counter->activeInHierarchy()) << Config::ResourceName(r);
        }
        game->PressBack();
        game->StepFrames(3);
        EXPECT_TRUE(Windows().IsLastWindow(window));  // Back is blocked
        // One login is reported exactly once to each of the three analytics logs.
        EXPECT_EQ(CountLogged(dir.path(), "app_analytics", "facebook_login"), 1);
        EXPECT_EQ(CountLogged(dir.path(), "engine_analytics", "facebook_login"), 1);
        EXPECT_EQ(
            CountLogged(dir.path(), "game_analytics", std::string(OrvoManager::GaSocialConnection)),
            1);
    }
    startup_test::ResetStatics();
    auto game = BootSocial(dir.path());
    // The directory is the same but the id was never written, so the player counts as never
    // connected.
    EXPECT_EQ(Player().FacebookId(), "");
    TapSettingsSocialButton(*game);
    EXPECT_TRUE(Windows().IsLastWindow(ConnectWindow()));
}

TEST(SocialLogin, LogoutRaisesFalseAndKeepsTheStoredId) {
    testsupport::TempDir dir;
    auto game = BootSocial(dir.path());
    Social().Login();
    game->StepFrames(2);
    ASSERT_EQ(Player().FacebookId(), kUser);
    std::vector<bool> seen;
    // Subscribed after the login, so the only event seen is that of the logout, which is raised
    // inside the call without a frame being stepped.
    engine::Subscription status =
        Social().OnFacebookStatusChanged.Subscribe([&](bool s) { seen.push_back(s); });
    Social().Logout();
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_FALSE(Social().IsLoggedIn());
    EXPECT_EQ(Player().FacebookId(), kUser);
}

TEST(SocialAppEvents, SpendingLevelsAndPurchasesReachTheNetwork) {
    testsupport::TempDir dir;
    auto game = BootSocial(dir.path());
    // A gain, a crystal expense and a coin expense: only the second may be logged, and its value
    // keeps the minus sign.
    Player().AddResource(Config::Resources::SPECIAL_CURRENCY, 12, "", true, false, false);
    Player().AddResource(Config::Resources::SPECIAL_CURRENCY, -30, "", true, false, false);
    Player().AddResource(Config::Resources::MAIN_CURRENCY, -30, "", true, false, false);
    Social().LogAchievedLevel(4);
    const auto spent = SocialEvents(dir.path(), "fb_mobile_spent_credits");
    ASSERT_EQ(spent.size(), 1u);  // gains and other currencies are not spending
    EXPECT_DOUBLE_EQ(spent[0].params.value("_valueToSum", 0.0), -30.0);
    const auto level = SocialEvents(dir.path(), "fb_mobile_level_achieved");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0].params.value("fb_level", 0), 4);
    // A level carries its number as a parameter and has no sum.
    EXPECT_FALSE(level[0].params.contains("_valueToSum"));

    // A completed store purchase is logged with its price and product id.
    const std::string product = "coins_small";
    ASSERT_NE(GameManager::ContentManager, nullptr);
    shoptest::Road().BuyProduct(product);
    // The store answers some frames later, so the test waits for the log entry instead of reading
    // it straight after BuyProduct.
    ASSERT_TRUE(startup_test::Until(
        *game, [&] { return !SocialEvents(dir.path(), "purchase").empty(); }, 600,
        "the purchase log"));
    const auto purchases = SocialEvents(dir.path(), "purchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].params.value("game_package_name", ""), product);
    EXPECT_FALSE(purchases[0].params.value("currency", "").empty());
    EXPECT_GT(purchases[0].params.value("amount", 0.0), 0.0);
}

TEST(SocialSdk, GameTimeStopsWhileTheNetworkCoversTheGame) {
    testsupport::TempDir dir;
    auto game = BootSocial(dir.path());
    // The argument says whether the game is visible: false covers it and sets the time scale to 0,
    // true gives it back and restores 1.
    StandIn(*game).SimulateOverlay(false);
    game->StepFrames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    const double before = engine::Time::time();
    game->StepFrames(10);
    // Exact equality is meant here: ten frames at scale 0 must add nothing to the game's time.
    EXPECT_EQ(engine::Time::time(), before);
    StandIn(*game).SimulateOverlay(true);
    game->StepFrames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

// The network is started with the loader; one that fails is tried again on
// the next resume, and the cover handler of the first start still works.
TEST(SocialSdk, AStartThatFailsIsTriedAgainOnResume) {
    // The game is set up by hand instead of through BootSocial, because the network must be told
    // to fail before the loader reaches its start.
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    o.dataDir = dir.path();
    testsupport::TestGame game(o);
    StandIn(game).SetInitSucceeds(false);
    ASSERT_TRUE(game.RunUntil([] { return static_cast<bool>(GameManager::FacebookController); },
                              2000, "the loader's services"));
    game.StepFrames(3);
    EXPECT_FALSE(StandIn(game).IsInitialized());
    EXPECT_EQ(StandIn(game).appActivations(), 0);
    // Pausing alone does nothing.
    StandIn(game).SetInitSucceeds(true);
    // The network would succeed from here on, yet a pause must not start it; only the resume below
    // does.
    game.Pause();
    game.StepFrames(2);
    EXPECT_FALSE(StandIn(game).IsInitialized());
    game.Resume();
    game.StepFrames(2);
    EXPECT_TRUE(StandIn(game).IsInitialized());
    // The failed start reported nothing, so the resume that succeeds brings the first activation.
    EXPECT_EQ(StandIn(game).appActivations(), 1);
    // Each later resume reports the app open again.
    game.Pause();
    game.Resume();
    game.StepFrames(1);
    EXPECT_EQ(StandIn(game).appActivations(), 2);
    // The cover handler was attached by the start that failed, so a working overlay shows that the
    // retry did not lose it.
    StandIn(game).SimulateOverlay(false);
    game.StepFrames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
}

}  // namespace
}  // namespace game
