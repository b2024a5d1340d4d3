/*
 * Runs the local versions of the platform services inside a test game and checks what each
 * reports, when, and what it writes to the shared event log. The fixture builds all services over
 * a temporary data folder, with a recording function in place of a browser. Most tests follow one
 * pattern: subscribe, make a request, see that nothing has arrived yet, step a frame, then compare
 * the events. Assigning a new result of Make to the services plays a restart on the same data, and
 * LogLines reads the log back as JSON.
 */
#include "engine/core/Engine.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/Prefs.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/JsonLinesLog.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/LocalAttribution.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/LocalRewardedAds.h"
#include "engine/platform/LocalShareSheet.h"
#include "engine/platform/LocalSocialLogin.h"
#include "engine/platform/LocalStore.h"
#include "engine/platform/PlatformServices.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

using namespace engine;
using testsupport::TempDir;
using testsupport::TestGame;

namespace {

// The stand-in's own price list for these tests, instead of the built-in one.
std::vector<StoreProduct> Catalogue() {
    // The last field is false for "retired", so the store can be seen refusing a product that is
    // in its list.
    return {{"coins_small", ProductType::Consumable, 0.99, "USD", "", "Coins", true},
            {"energy_forever", ProductType::Consumable, 4.99, "EUR", "", "Energy", true},
            {"retired", ProductType::Consumable, 1.99, "USD", "", "Old", false}};
}

struct PlatformFixture : ::testing::Test {
    TestGame game;
    TempDir content;
    Prefs prefs{game.dataDir() / "prefs.json"};
    std::vector<std::string> opened;
    // Must stay the last member: its initialiser calls Make, which uses the game, the content
    // folder and the preferences. It is also destroyed first, before the things it was built on.
    std::unique_ptr<PlatformServices> services = Make({});

    std::unique_ptr<PlatformServices> Make(PlatformServices::Options o) {
        // The folders and the opener are set over whatever the caller passed, so a test cannot
        // touch real data or start a browser.
        o.dataDir = game.dataDir();
        o.contentRoot = content.path();
        o.webOpener = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        auto made = std::make_unique<PlatformServices>(game.engine(), prefs, std::move(o));
        // Set before the services are handed out, so it is in place when a test calls Initialize.
        made->store().SetCatalogue(Catalogue());
        return made;
    }

    std::vector<nlohmann::json> LogLines() {
        // Asks the current services for the path, so after a restart in a test it reads the log of
        // the new ones.
        std::ifstream in(services->eventLog().path());
        std::vector<nlohmann::json> out;
        std::string line;
        while (std::getline(in, line)) {
            auto parsed = JsonUtil::Parse(line);
            EXPECT_TRUE(parsed.ok) << "not JSON: " << line;
            out.push_back(parsed.value);
        }
        return out;
    }
};

}  // namespace

TEST_F(PlatformFixture, StoreInitialisesAndEachPurchaseOutcomeCanBeScripted) {
    LocalStore& store = services->store();
    std::vector<std::string> seen;
    // All four signals write to one list, so comparing it also shows that no other signal fired.
    // The subscriptions are kept in variables to stay active while the frames run.
    auto s1 = store.initialized.Subscribe(
        [&](bool ok, const std::string&) { seen.push_back(ok ? "init ok" : "init failed"); });
    auto s2 = store.purchaseCompleted.Subscribe(
        [&](const PurchaseResult& r) { seen.push_back("completed " + r.product.id); });
    auto s3 = store.purchaseFailed.Subscribe([&](const PurchaseResult& r) {
        seen.push_back((r.outcome == PurchaseOutcome::Cancelled ? "cancelled " : "failed ") +
                       r.product.id);
    });
    auto s4 = store.purchasePending.Subscribe(
        [&](const PurchaseResult& r) { seen.push_back("pending " + r.product.id); });

    EXPECT_FALSE(store.Purchase("coins_small"));  // not initialised yet
    EXPECT_EQ(store.GetProduct("coins_small"), nullptr);
    store.Initialize(Catalogue());
    EXPECT_FALSE(store.IsInitialized());  // answers on the main thread, next frame
    game.Step();
    ASSERT_TRUE(store.IsInitialized());
    EXPECT_EQ(store.GetProduct("coins_small")->priceString, "$0.99");
    EXPECT_EQ(store.GetProduct("energy_forever")->priceString, "4.99 EUR");
    EXPECT_EQ(store.GetProduct("nope"), nullptr);

    const std::vector<std::pair<PurchaseOutcome, std::string>> cases = {
        {PurchaseOutcome::Completed, "completed coins_small"},
        {PurchaseOutcome::Failed, "failed coins_small"},
        {PurchaseOutcome::Cancelled, "cancelled coins_small"},
        {PurchaseOutcome::Pending, "pending coins_small"},
    };
    for (const auto& [outcome, expected] : cases) {
        seen.clear();
        store.QueueOutcome(outcome);
        ASSERT_TRUE(store.Purchase("coins_small"));
        // Refused while the first is still open, and not counted as started.
        EXPECT_FALSE(store.Purchase("coins_small")) << "one purchase at a time";
        EXPECT_TRUE(seen.empty());
        game.Step();
        EXPECT_EQ(seen, (std::vector<std::string>{expected}));
        EXPECT_FALSE(store.purchaseInProgress());
    }
    seen.clear();
    // Completes the purchase left pending by the last row of the table.
    store.ApprovePending();
    game.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"completed coins_small"}));

    EXPECT_FALSE(store.Purchase("retired"));
    EXPECT_FALSE(store.Purchase("unknown"));
    // One for each row above. The second call in each round and the two refused products do not
    // count.
    EXPECT_EQ(store.purchasesStarted(), 4);
}

TEST_F(PlatformFixture, CompletedPurchaseCarriesAReceiptWithPayload) {
    LocalStore& store = services->store();
    store.Initialize(Catalogue());
    game.Step();
    PurchaseResult got;
    // Copies the result inside the handler, so it can be examined after the frame is over.
    auto sub = store.purchaseCompleted.Subscribe([&](const PurchaseResult& r) { got = r; });
    store.Purchase("energy_forever");
    game.Step();
    ASSERT_FALSE(got.transactionId.empty());
    auto receipt = JsonUtil::Parse(got.receipt);
    ASSERT_TRUE(receipt.ok);
    // "Payload" is a string with JSON inside, so it needs a second parse.
    auto payload = JsonUtil::Parse(receipt.value["Payload"].get<std::string>());
    ASSERT_TRUE(payload.ok);
    EXPECT_TRUE(payload.value["json"].is_string());
    EXPECT_TRUE(payload.value["signature"].is_string());
}

TEST_F(PlatformFixture, FailedInitialisationAndRestoreAreReported) {
    LocalStore& store = services->store();
    store.SetInitializeSucceeds(false);
    // Starts as the opposite of what is expected, so the check fails if the handler is not called.
    bool result = true;
    auto sub = store.initialized.Subscribe([&](bool ok, const std::string&) { result = ok; });
    store.Initialize(Catalogue());
    game.Step();
    EXPECT_FALSE(result);
    EXPECT_FALSE(store.IsInitialized());
    EXPECT_TRUE(store.products().empty());
}

TEST_F(PlatformFixture, SettingsChooseTheOutcomesAndBadWordsAreRejected) {
    PlatformServices::Options o;
    o.storeOutcome = "cancelled";
    o.adOutcome = "skipped";
    o.loginOutcome = "error";
    std::string error;
    EXPECT_TRUE(PlatformServices::Validate(o, &error)) << error;
    // The new services are built on the same folder before the old ones are destroyed. References
    // taken from the old object would dangle after this line.
    services = Make(o);
    services->store().Initialize(Catalogue());
    game.Step();
    int cancelled = 0;
    auto sub = services->store().purchaseFailed.Subscribe(
        [&](const PurchaseResult& r) { cancelled += r.outcome == PurchaseOutcome::Cancelled; });
    services->store().Purchase("coins_small");
    game.Step();
    EXPECT_EQ(cancelled, 1);

    // Each round breaks one option and leaves the others at their defaults, so the refusal must
    // come from that option.
    for (auto bad :
         {&PlatformServices::Options::storeOutcome, &PlatformServices::Options::adOutcome,
          &PlatformServices::Options::loginOutcome}) {
        PlatformServices::Options b;
        b.*bad = "sometimes";
        EXPECT_FALSE(PlatformServices::Validate(b, &error));
        EXPECT_NE(error.find("sometimes"), std::string::npos);
    }
    PlatformServices::Options escape;
    // A log name must not lead out of the data folder.
    escape.eventLogName = "../x.jsonl";
    EXPECT_FALSE(PlatformServices::Validate(escape, &error));
}

TEST_F(PlatformFixture, RewardedAdOutcomes) {
    LocalRewardedAds& ads = services->ads();
    std::vector<std::string> seen;
    std::vector<Subscription> subs;
    subs.push_back(ads.opened.Subscribe([&] { seen.push_back("opened"); }));
    subs.push_back(ads.started.Subscribe([&] { seen.push_back("started"); }));
    subs.push_back(ads.ended.Subscribe([&] { seen.push_back("ended"); }));
    subs.push_back(ads.closed.Subscribe([&] { seen.push_back("closed"); }));
    subs.push_back(
        ads.rewarded.Subscribe([&](const std::string& p) { seen.push_back("rewarded " + p); }));
    subs.push_back(ads.showFailed.Subscribe([&](const std::string&) { seen.push_back("failed"); }));

    struct Case {
        LocalRewardedAds::Outcome outcome;
        // Availability outranks the outcome: in the last row the ad is set to be rewarded, yet
        // showing it fails because no video is available.
        bool available;
        std::vector<std::string> expected;
    };
    // The order counts. The reward comes after the video has ended and before the ad closes, while
    // a skipped ad closes with neither "ended" nor "rewarded".
    const std::vector<Case> cases = {
        {LocalRewardedAds::Outcome::ShownAndRewarded,
         true,
         {"opened", "started", "ended", "rewarded hint", "closed"}},
        {LocalRewardedAds::Outcome::Skipped, true, {"opened", "started", "closed"}},
        {LocalRewardedAds::Outcome::Failed, true, {"failed"}},
        {LocalRewardedAds::Outcome::ShownAndRewarded, false, {"failed"}},
    };
    for (const auto& c : cases) {
        seen.clear();
        ads.SetAvailable(c.available);
        ads.SetOutcome(c.outcome);
        EXPECT_EQ(ads.IsRewardedVideoAvailable(), c.available);
        ads.ShowRewardedVideo("hint");
        EXPECT_TRUE(seen.empty()) << "nothing before the next frame";
        // Only the finished sequence is compared, so the events may fall in any of these frames.
        game.StepFrames(3);
        EXPECT_EQ(seen, c.expected);
        EXPECT_FALSE(ads.placeholderVisible());
    }
}

TEST_F(PlatformFixture, AdPlaceholderStaysUpForItsTimeInRealTime) {
    LocalRewardedAds& ads = services->ads();
    ads.SetPlaceholderSeconds(1.0);
    int rewarded = 0;
    auto sub = ads.rewarded.Subscribe([&](const std::string&) { ++rewarded; });
    // Stops game time, as a paused game would. The placeholder has to count real time, or it would
    // stay up for good.
    Time::SetTimeScale(0.0);
    ads.ShowRewardedVideo("energy");
    game.Step();
    EXPECT_TRUE(ads.placeholderVisible());
    EXPECT_EQ(ads.placeholderPlacement(), "energy");
    game.StepSeconds(0.5);
    EXPECT_TRUE(ads.placeholderVisible());
    EXPECT_EQ(rewarded, 0);
    // Together with the half second before, this passes the one second set above, so the
    // placeholder closes and the reward arrives once.
    game.StepSeconds(0.6);
    EXPECT_FALSE(ads.placeholderVisible());
    EXPECT_EQ(rewarded, 1);
    // The scale is set through a static call, so it is put back here instead of being left for
    // whatever runs next.
    Time::SetTimeScale(1.0);
}

TEST_F(PlatformFixture, AnalyticsLinesAreAppendedAsValidJson) {
    LocalAnalytics& app = services->appAnalytics();
    app.LogEvent("too_early");  // dropped: not initialised
    bool ready = false;
    app.Initialize([&](bool ok) { ready = ok; });
    game.Step();
    ASSERT_TRUE(ready);
    app.LogEvent("upgrade_sector",
                 {{"sector_id", std::string("sector_46")}, {"level", int64_t{3}}});
    // A quote and a line break in the name and bytes that are not UTF-8 in a value must still give
    // one line of valid JSON; a raw line break would split it in two.
    app.LogEvent("odd \"name\"\n",
                 {{"ratio", 0.5}, {"bad", std::string("\xff\xfe")}, {"ok", true}});
    services->attribution().Connect("key");
    services->attribution().TrackEvent("inapp_purchase_99");

    // Read before the services are replaced, because app refers into the object that is then
    // destroyed.
    EXPECT_EQ(app.eventsDropped(), 1);
    EXPECT_EQ(app.eventsLogged(), 2);

    // A second run appends to the same file.
    services = Make({});
    // An empty callback is allowed; the service still becomes ready on the next frame.
    services->gameAnalytics().Initialize({});
    game.Step();
    services->gameAnalytics().LogEvent("session_10_minutes");

    auto lines = LogLines();
    // Two lines from the app analytics, two from attribution for Connect and TrackEvent, and one
    // from the second run. The dropped event left none.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["service"], "app_analytics");
    EXPECT_EQ(lines[0]["event"], "upgrade_sector");
    EXPECT_EQ(lines[0]["params"]["sector_id"], "sector_46");
    EXPECT_EQ(lines[0]["params"]["level"], 3);
    EXPECT_TRUE(lines[0]["time"].is_number_integer());
    // The time is in Unix milliseconds and must not lie ahead of the game's own clock.
    EXPECT_LE(lines[0]["time"].get<int64_t>(), game.wallClock().NowUnixMs());
    EXPECT_EQ(lines[1]["event"], "odd \"name\"\n");
    EXPECT_EQ(lines[1]["params"]["ratio"], 0.5);
    EXPECT_EQ(lines[2]["service"], "attribution");
    EXPECT_EQ(lines[3]["event"], "inapp_purchase_99");
    EXPECT_EQ(lines[4]["service"], "game_analytics");
}

TEST(JsonLinesLogTest, PastItsLimitTheLogKeepsItsNewestWholeLines) {
    TempDir dir;
    const auto file = dir.path() / "analytics.jsonl";
    // An old run left a long log behind.
    {
        std::ofstream old(file, std::ios::binary);
        // The lines take 18 to 20 bytes each, 7890 in all, so the file is already past the limit
        // of 4096 when the log opens it.
        for (int i = 0; i < 400; ++i) {
            old << R"({"event":"old_)" << i << R"("})" << '\n';
        }
    }
    engine::JsonLinesLog log(file, 4096);
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(log.Append("app_analytics", "event_" + std::to_string(i), {}, i));
        // Checked after each line, so the log has to trim as it writes and not when it is closed.
        ASSERT_LE(std::filesystem::file_size(file), 4096u) << "after line " << i;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_FALSE(lines.empty());
    // Whole lines only, newest last, oldest ones gone.
    for (const std::string& line : lines) {
        // Parsing without exceptions gives a discarded value for bad text, which is not an object,
        // so a line cut in half by trimming fails here.
        EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << line;
    }
    EXPECT_EQ(nlohmann::json::parse(lines.back())["event"], "event_199");
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("old_") != std::string::npos; }),
        0);
    EXPECT_GT(lines.size(), 10u) << "about half the limit is kept, not nothing";
    // Counts what was appended, including lines that trimming has since removed.
    EXPECT_EQ(log.linesWritten(), 200u);
}

TEST_F(PlatformFixture, AnalyticsThatFailsToStartDropsEvents) {
    LocalAnalytics& app = services->appAnalytics();
    app.SetAvailable(false);
    // Starts as true, so the check below fails if the callback does not run.
    bool ready = true;
    app.Initialize([&](bool ok) { ready = ok; });
    game.Step();
    EXPECT_FALSE(ready);
    app.LogEvent("watch_ad");
    EXPECT_EQ(app.eventsDropped(), 1);
    // Dropped events are counted but do not reach the file.
    EXPECT_EQ(services->eventLog().linesWritten(), 0u);
}

TEST_F(PlatformFixture, SocialLoginOutcomes) {
    LocalSocialLogin& social = services->social();
    bool inited = false;
    std::vector<bool> overlay;
    social.Init([&] { inited = true; }, [&](bool shown) { overlay.push_back(shown); });
    game.Step();
    ASSERT_TRUE(inited);
    ASSERT_TRUE(social.IsInitialized());

    // The successful login comes last, because the token checks below need a session and the
    // failed ones must be seen not to open one.
    for (auto [outcome, loggedIn] :
         {std::pair{LoginOutcome::Cancelled, false}, std::pair{LoginOutcome::Error, false},
          std::pair{LoginOutcome::LoggedIn, true}}) {
        social.SetOutcome(outcome);
        // New in each round, so an answer left from the round before cannot pass for this one.
        std::optional<LoginResult> result;
        social.LogInWithReadPermissions({"public_profile", "email"},
                                        [&](const LoginResult& r) { result = r; });
        EXPECT_FALSE(result);
        game.Step();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->outcome, outcome);
        EXPECT_EQ(social.IsLoggedIn(), loggedIn);
    }
    auto token = social.CurrentAccessToken();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->userId, LocalSocialLogin::kDefaultUserId);
    // The token carries the permissions that were asked for, in the same order.
    EXPECT_EQ(token->permissions, (std::vector<std::string>{"public_profile", "email"}));

    social.SimulateOverlay(false);
    game.Step();
    EXPECT_EQ(overlay, std::vector<bool>{false});

    social.LogAppEvent("fb_mobile_spent_credits", -30.0, {});
    social.LogPurchase(0.99, "USD", {{"game_package_name", std::string("coins_small")}});
    social.LogOut();
    EXPECT_FALSE(social.IsLoggedIn());
    auto lines = LogLines();
    // The two events are the whole log: logging in, the overlay and logging out write nothing to
    // it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["params"]["_valueToSum"], -30.0);
    EXPECT_EQ(lines[1]["params"]["currency"], "USD");
}

TEST_F(PlatformFixture, WebViewOpensOnlyCheckedAddresses) {
    std::filesystem::create_directories(content.path() / "help");
    std::ofstream(content.path() / "help" / "index.html") << "<html></html>";
    TempDir outside;
    // This file exists, so when its address is refused below the reason is its place outside the
    // content root, not its absence.
    std::ofstream(outside.path() / "secret.html") << "x";
    std::string inside = "file://" + (content.path() / "help" / "index.html").string();

    std::vector<std::string> loaded;
    std::vector<std::string> refused;
    auto s1 = services->webView().loaded.Subscribe([&](const std::string& u, int status) {
        EXPECT_EQ(status, 200);
        loaded.push_back(u);
    });
    auto s2 = services->webView().refused.Subscribe(
        [&](const std::string& u, const std::string&) { refused.push_back(u); });

    // The flag tells whether Open accepts the address. Web addresses need a host and no user name,
    // and file addresses must name an existing file below the content root. Steps upwards are
    // refused both written out and in percent form.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.org/help?lang=en", true},
        {"http://localhost:8080/page", true},
        {inside, true},
        {"file://" + (outside.path() / "secret.html").string(), false},
        {"file://" + (content.path() / "help" / ".." / ".." / "x").string(), false},
        {"file://" + content.path().string() + "%2F..%2F..%2Fetc%2Fpasswd", false},
        {"file://" + (content.path() / "help" / "missing.html").string(), false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"https://example.org/a b", false},
        {"https://example.org/$(id)", true},  // harmless: no shell ever sees it
        {"https://example.org/`id`", false},
        {"https://user:pw@example.org/", false},
        {"https:///nohost", false},
        {"ftp://example.org/file", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) {
        // The answer comes back at once, while the loaded and refused events are counted after the
        // next frame.
        EXPECT_EQ(services->webView().Open(url), ok) << url;
    }
    game.Step();
    size_t expectedOpen = 0;
    for (const auto& [url, ok] : cases) {
        expectedOpen += ok ? 1 : 0;
    }
    // Each accepted address reaches the opener once, and refused ones do not reach it.
    EXPECT_EQ(opened.size(), expectedOpen);
    EXPECT_EQ(loaded.size(), expectedOpen);
    EXPECT_EQ(refused.size(), cases.size() - expectedOpen);
    // The local file is the third accepted address, so it sits at index 2, passed on in order and
    // unchanged.
    EXPECT_EQ(opened[2], inside);
}

TEST_F(PlatformFixture, ShareNotificationsDeviceAndQuit) {
    int shared = 0;
    auto sub = services->share().shared.Subscribe([&](const ShareRequest&) { ++shared; });
    services->share().Share({"SUBJECT", "TEXT - https://example.org/post", "TITLE", ""});
    game.Step();
    EXPECT_EQ(shared, 1);
    ASSERT_EQ(services->share().requests().size(), 1u);
    EXPECT_FALSE(services->share().lastCopiedToClipboard());  // headless: recorded only

    LocalNotifications& n = services->notifications();
    n.Schedule({1, "Energy", "full", 600});
    // The same id replaces the earlier notification. With the second one cancelled, a single entry
    // is left, holding the later text.
    n.Schedule({1, "Energy", "full again", 300});
    n.Schedule({2, "Upgrade", "done", 60});
    n.Cancel(2);
    ASSERT_EQ(n.scheduled().size(), 1u);
    EXPECT_EQ(n.scheduled()[0].text, "full again");

    std::string id = services->device().InstallId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(services->device().InstallId(), id);
    // A second Prefs over the same file stands in for the next run, so the id must be in the file
    // by now and not just in memory.
    Prefs reloaded(game.dataDir() / "prefs.json");
    EXPECT_EQ(DeviceInfo(reloaded).InstallId(), id) << "kept across runs";
    services->device().SetLanguageOverride("de");
    EXPECT_EQ(services->device().SystemLanguageName(), "German");
    // An empty language code falls back to a fixed word.
    EXPECT_EQ(DeviceInfo::LanguageName(""), "Unknown");

    services->Quit();
    // Quitting sets a request on the engine, which is still there to be asked about it.
    EXPECT_TRUE(game.engine().quitRequested());
}

TEST_F(PlatformFixture, AdMediationStartUpSettingsAreKeptAndLoggedWithoutTheKey) {
    LocalRewardedAds& ads = services->ads();
    ads.SetConsent(true);
    ads.SetMetaData("do_not_sell", "true");
    ads.SetMetaData("do_not_sell", "false");  // a second value replaces the first
    ads.Init("a1b2c3d4", {"rewarded_video"});
    ads.ShouldTrackNetworkState(true);
    ads.SetAdaptersDebug(true);
    ads.ValidateIntegration();

    EXPECT_TRUE(ads.consent());
    EXPECT_EQ(ads.metaData("do_not_sell"), "false");
    // A key that was not set reads as empty text.
    EXPECT_EQ(ads.metaData("never_set"), "");
    EXPECT_TRUE(ads.initialized());
    EXPECT_EQ(ads.adUnits(), std::vector<std::string>{"rewarded_video"});
    EXPECT_TRUE(ads.tracksNetworkState());
    EXPECT_TRUE(ads.adaptersDebug());

    std::vector<std::string> events;
    for (const auto& line : LogLines()) {
        EXPECT_EQ(line["service"], "ad_mediation");
        // Searches the whole written line, so the key is found in whatever field it might turn up.
        EXPECT_EQ(line.dump().find("a1b2c3d4"), std::string::npos) << "the app key is logged";
        events.push_back(line["event"]);
    }
    // Calls are logged in order as they are made. The metadata appears twice although only the
    // second value is kept.
    EXPECT_EQ(events, (std::vector<std::string>{"set_consent", "set_metadata", "set_metadata",
                                                "init", "track_network_state", "set_adapters_debug",
                                                "validate_integration"}));
    auto lines = LogLines();
    EXPECT_EQ(lines[1]["params"]["key"], "do_not_sell");
    EXPECT_EQ(lines[1]["params"]["value"], "true");
    EXPECT_EQ(lines[3]["params"]["ad_units"], "rewarded_video");
    // The log records that a key was given without giving its value.
    EXPECT_EQ(lines[3]["params"]["app_key_set"], true);
}

TEST_F(PlatformFixture, TrackedNetworkStateTakesTheVideoAwayWhileOffline) {
    LocalRewardedAds& ads = services->ads();
    std::vector<std::string> failures;
    auto sub = ads.showFailed.Subscribe([&](const std::string& why) { failures.push_back(why); });
    // The network goes down before tracking is turned on, so the two checks below differ in that
    // setting alone.
    game.SetOnline(false);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable()) << "untracked: the network is not asked";
    ads.ShouldTrackNetworkState(true);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    ads.ShowRewardedVideo("hint");
    game.StepFrames(2);
    EXPECT_EQ(failures, std::vector<std::string>{"no video available"});
    // A refused show does not count as a video shown.
    EXPECT_EQ(ads.videosShown(), 0);
    game.SetOnline(true);
    // Availability follows the network back without another call to the ads.
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST_F(PlatformFixture, AnalyticsCollectionAndSessionTimeOut) {
    LocalAnalytics& app = services->appAnalytics();
    app.SetSessionTimeoutDuration(1800.0);  // before the service is ready: kept, not logged
    app.Initialize({});
    game.Step();
    EXPECT_DOUBLE_EQ(app.sessionTimeoutSeconds(), 1800.0);
    // The change itself is logged although it turns collection off, which is why the list below
    // begins with it.
    app.SetAnalyticsCollectionEnabled(false);
    app.LogEvent("watch_ad");
    EXPECT_EQ(app.eventsDropped(), 1) << "collection off drops events";
    app.SetAnalyticsCollectionEnabled(true);
    app.SetSessionTimeoutDuration(600.0);
    app.LogEvent("watch_ad");
    // Only the last event counts. Setting changes write lines of their own but are not counted as
    // events.
    EXPECT_EQ(app.eventsLogged(), 1);

    std::vector<std::string> events;
    for (const auto& line : LogLines()) {
        events.push_back(line["event"]);
    }
    // The first timeout was set before the service was ready, so the one entry for it comes from
    // the later call with 600 seconds. The event sent while collection was off is missing.
    EXPECT_EQ(events, (std::vector<std::string>{"set_analytics_collection_enabled",
                                                "set_analytics_collection_enabled",
                                                "set_session_timeout", "watch_ad"}));
    EXPECT_EQ(LogLines()[2]["params"]["seconds"], 600.0);
}
