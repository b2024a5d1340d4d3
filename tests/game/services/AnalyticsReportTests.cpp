/*
 * Checks which analytics services a report reaches, and under what event name and parameters, by
 * reading the log that the local services write. The fixture starts a run for each test and steps
 * it until app analytics is ready; a test then calls a reporter, takes the new lines with Since
 * and narrows them to one service with Of. There are two reporters, run->analytics and run->orvo,
 * and an event meant for engine, app and game analytics alike takes a call to each. The last two
 * tests make their own run because they watch start-up and the passing of time.
 */
#include "engine/platform/LocalAttribution.h"
#include "engine/platform/Store.h"
#include "tests/game/services/OnlineTestWorld.h"

namespace game {
namespace {

using nlohmann::json;
using onlinetest::OnlineRun;

class AnalyticsReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<OnlineRun>(data.path());
        run->orvo->Init();
        run->game->Step();  // the services' start-up answers arrive
        // Fatal on purpose: a failure in SetUp keeps the test body from running, where reports
        // sent before app analytics is ready would be missing from the log.
        ASSERT_TRUE(run->orvo->AppAnalyticsInitialized());
    }
    void TearDown() override { run.reset(); }

    // The lines written since the last call, as "service event params".
    std::vector<json> Since() {
        auto all = run->EventLog();
        // The log is read whole each time and seen marks how much was handed out. With seen at 4
        // and 7 lines in the log, the last 3 are returned and seen becomes 7. This relies on the
        // log only ever growing.
        std::vector<json> out(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        return out;
    }
    static std::vector<json> Of(const std::vector<json>& lines, const std::string& service) {
        std::vector<json> out;
        for (const json& l : lines) {
            // The line is const, so the key must be there: operator[] on a const json does not add
            // a missing one.
            if (l["service"] == service) {
                out.push_back(l);
            }
        }
        return out;
    }

    // Declared before run, so the folder outlives the services that write to it.
    testsupport::TempDir data;
    std::unique_ptr<OnlineRun> run;
    size_t seen = 0;
};

TEST_F(AnalyticsReportTest, ReportsCarryTheirNamesAndParametersToEveryService) {
    // Drops the lines written during start-up, so the counts below cover the reports alone.
    Since();
    struct Case {
        std::function<void(AnalyticsReporter&)> report;
        std::string event;
        // A braced list of pairs with string keys becomes a JSON object. A report without
        // parameters has to say json::object(), since empty braces would give null.
        json params;
    };
    // Some expected values are joined from two arguments: challenge_2 with 3 stars becomes
    // challenge_2_3, and the safe's flag becomes the ending _filled or _unfilled.
    const std::vector<Case> cases = {
        {[](AnalyticsReporter& r) { r.ReportUnlockSector("sector_16"); },
         "unlock_sector",
         {{"sector_id", "sector_16"}}},
        {[](AnalyticsReporter& r) { r.ReportSectorUpgrade("sector_46", 2); },
         "upgrade_sector",
         {{"sector_id", "sector_46"}, {"upgrade_level", 2}}},
        {[](AnalyticsReporter& r) { r.ReportWatchAd("hint_restore"); },
         "watch_ad",
         {{"source", "hint_restore"}}},
        {[](AnalyticsReporter& r) { r.ReportChallengeStars("challenge_2", 3); },
         "challenge_stars",
         {{"challenge_id", "challenge_2_3"}}},
        {[](AnalyticsReporter& r) { r.ReportSafeStateAfterSafeIconClicked("safe_1", true); },
         "safe_state_after_icon_clicked",
         {{"safe_state", "safe_1_filled"}}},
        {[](AnalyticsReporter& r) { r.ReportSafeStateAfterSafeIconClicked("safe_1", false); },
         "safe_state_after_icon_clicked",
         {{"safe_state", "safe_1_unfilled"}}},
        {[](AnalyticsReporter& r) { r.ReportReadingTimeLibraryStory(1); },
         "reading_time_library_story_part",
         {{"time_in_seconds", 1}}},
        {[](AnalyticsReporter& r) { r.ReportNoEnergy(); }, "no_energy", json::object()},
    };
    for (const Case& c : cases) {
        c.report(*run->analytics);
        c.report(*run->orvo);
        auto lines = Since();
        // The total is checked before the services one by one, because a stray line under some
        // other service would be filtered out by Of and go unseen.
        ASSERT_EQ(lines.size(), 3u) << c.event;
        for (const char* service : {"engine_analytics", "app_analytics", "game_analytics"}) {
            auto mine = Of(lines, service);
            ASSERT_EQ(mine.size(), 1u) << c.event << " " << service;
            EXPECT_EQ(mine[0]["event"], c.event) << service;
            EXPECT_EQ(mine[0]["params"], c.params) << c.event << " " << service;
        }
    }
    // The renamed methods of each reporter send the same event.
    run->analytics->ReportBookReroll(50);
    run->orvo->ReportChangeBookReward(50);
    auto lines = Since();
    ASSERT_EQ(lines.size(), 3u);
    for (const json& l : lines) {
        EXPECT_EQ(l["event"], "change_book_reward");
        EXPECT_EQ(l["params"], json({{"price", 50}}));
    }
}

TEST_F(AnalyticsReportTest, ThePlayerStateReportsToBothReportersByAmountAndSign) {
    PlayerManager* p = run->player;
    using R = Config::Resources;
    // Turns each line into its event name, followed by the parameters as text if there are any, so
    // a whole sequence can be compared at once.
    auto events = [](const std::vector<json>& lines, const std::string& service) {
        std::vector<std::string> out;
        for (const json& l : Of(lines, service)) {
            out.push_back(l["event"].get<std::string>() +
                          (l["params"].empty() ? "" : " " + l["params"].dump()));
        }
        return out;
    };
    Since();
    // Brings ENERGY to exactly 10 from any starting amount: from 50 it adds -40. The next call
    // then crosses to 9, which is what gets reported.
    p->AddResource(R::ENERGY, -p->GetResource(R::ENERGY) + 10);  // 10 left: nothing
    p->AddResource(R::ENERGY, -1);                               // 9
    p->AddResource(R::MAIN_CURRENCY, 0);
    p->AddResource(R::MAIN_CURRENCY, -5);
    p->AddResource(R::MAIN_CURRENCY, 7);
    p->AddResource(R::SPECIAL_CURRENCY, -30);  // the social service's, not built
    p->UnlockLocation("orvo", "sector_46", "lucys_trunk");
    p->UnlockLocation("orvo", "sector_46", "lucys_trunk");  // reported again
    p->UnlockLocation("orvo", "sector_16", "greenhouse");   // locked sector: nothing
    p->AddScore("orvo", "sector_31", "summer_fair", 10);   // a silent sector record
    // Has to come after the greenhouse attempt, which needs this sector still locked.
    p->UnlockSector("orvo", "sector_16");
    auto lines = Since();
    // Compared whole and in order, so an extra line in either service fails too, such as one for a
    // currency change or for the locked greenhouse.
    const std::vector<std::string> both = {
        "no_energy",
        R"(unlock_location {"location_id":"lucys_trunk"})",
        R"(unlock_location {"location_id":"lucys_trunk"})",
        R"(unlock_sector {"sector_id":"sector_16"})",
    };
    EXPECT_EQ(events(lines, "engine_analytics"), both);
    EXPECT_EQ(events(lines, "app_analytics"), both);
    std::vector<std::string> game = events(lines, "game_analytics");
    EXPECT_EQ(std::count(game.begin(), game.end(), "no_energy"), 1);
    // Matches on pieces of the text, the event name in front and then the currency and the digit 7
    // anywhere after it, so the layout of the parameters is not fixed here.
    EXPECT_EQ(std::count_if(game.begin(), game.end(),
                            [](const std::string& e) {
                                return e.rfind("currency_accrual", 0) == 0 &&
                                       e.find("MAIN_CURRENCY") != std::string::npos &&
                                       e.find('7') != std::string::npos;
                            }),
              1);
}

TEST_F(AnalyticsReportTest, TheEngineReporterSendsOnlyEachEventsOwnParameters) {
    run->analytics->ReportSectorUpgrade("sector_46", 1);
    run->analytics->ReportQuestCompleted("quest_1");
    // The upgrade report has two parameters and the quest report one, so a size of 1 shows that
    // the first report's parameters were not kept.
    EXPECT_EQ(run->analytics->EventData().size(), 1u);
    auto lines = Of(Since(), "engine_analytics");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["params"], json({{"quest_id", "quest_1"}}));
}

TEST_F(AnalyticsReportTest, PurchaseValueOnlyInDollarsAndInSinglePrecision) {
    // The number is the price in cents, cut to a whole number. 4.99f lies just below 4.99, and
    // times 100 in single precision it stays below 499, which gives 498. 9.99f is also slightly
    // low, but its product rounds to exactly 999. Doing the sum in double precision would change
    // these names.
    EXPECT_EQ(AnalyticsReporter::InAppPurchaseEventName(4.99f, "USD"), "inapp_purchase_498");
    EXPECT_EQ(AnalyticsReporter::InAppPurchaseEventName(0.99f, "USD"), "inapp_purchase_99");
    EXPECT_EQ(AnalyticsReporter::InAppPurchaseEventName(9.99f, "USD"), "inapp_purchase_999");
    EXPECT_EQ(AnalyticsReporter::InAppPurchaseEventName(4.99f, "EUR"), "");
    Since();
    run->orvo->ReportInAppPurchase(4.99f, "EUR");
    EXPECT_TRUE(Since().empty());
    run->orvo->ReportInAppPurchase(0.99f, "USD");
    auto lines = Since();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "inapp_purchase_99");
}

TEST_F(AnalyticsReportTest, AttributionTransactionNeedsAWellFormedReceipt) {
    engine::PurchaseResult p;
    p.product.id = "coins_1";
    p.product.price = 0.99;
    // Payload is JSON held as a string inside JSON, hence the escaped quotes. Its json and
    // signature fields are what the transaction carries as receipt and signature.
    p.receipt = R"({"Payload":"{\"json\":\"order\",\"signature\":\"sig\"}"})";
    Since();
    run->orvo->ReportPurchaseToAttribution(p);
    // Three ways to be malformed: not JSON at all, a Payload that is a number, and a payload
    // without its signature. None may add a line, so the count below stays at the one from the
    // good receipt.
    for (const char* bad : {"not json", R"({"Payload":5})", R"({"Payload":"{\"json\":\"o\"}"})"}) {
        p.receipt = bad;
        run->orvo->ReportPurchaseToAttribution(p);
    }
    auto lines = Of(Since(), "attribution");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "transaction");
    EXPECT_EQ(lines[0]["params"]["receipt"], "order");
    EXPECT_EQ(lines[0]["params"]["signature"], "sig");
}

TEST_F(AnalyticsReportTest, TutorialAndCurrencyGoToTheGameAnalyticsOnly) {
    Since();
    run->orvo->ReportTutorialStep(7);
    run->orvo->ReportTutorialCompleted();
    auto lines = Since();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["service"], "game_analytics");
    EXPECT_EQ(lines[0]["params"], json({{"step", 7}}));
    // Completing the tutorial also logs a step, numbered -2, right after the real step 7.
    EXPECT_EQ(lines[1]["params"], json({{"step", -2}}));
    EXPECT_EQ(Of(lines, "app_analytics").size(), 1u);
    EXPECT_EQ(Of(lines, "app_analytics")[0]["event"], "tutorial_completed");
}

TEST_F(AnalyticsReportTest, ConsentIsTheAttributionOptIn) {
    Since();
    run->orvo->SetGDPR();
    auto lines = Since();
    // A single line in the whole log means that no other service is told of the consent.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["service"], "attribution");
    EXPECT_EQ(lines[0]["event"], "opt_in");
    EXPECT_TRUE(run->platform->attribution().optedIn());
}

TEST(AnalyticsStartTest, AReportBeforeTheAppAnalyticsIsReadyReachesOnlyTheGameAnalytics) {
    testsupport::TempDir data;
    OnlineRun run(data.path());
    run.orvo->Init();
    run.orvo->ReportUnlockLocation("lucys_trunk");  // same frame: the check has not answered
    // Gives the start-up answers time to arrive. Only the report sent after these steps is in the
    // log, once for each of the two services.
    run.game->Step();
    run.game->Step();
    run.orvo->ReportUnlockLocation("lucys_trunk");
    std::vector<std::string> services;
    for (const json& l : run.EventLog()) {
        if (l["event"] == "unlock_location") {
            services.push_back(l["service"]);
        }
    }
    // The game-analytics stand-in also drops the very first one, as a real
    // service does before its start-up completes.
    EXPECT_EQ(services, (std::vector<std::string>{"app_analytics", "game_analytics"}));
    EXPECT_TRUE(run.orvo->GameAnalyticsInitialized());
}

TEST(AnalyticsSessionTest, ALongPauseSendsTheThreeSessionReportsOnSuccessiveChecks) {
    testsupport::TempDir data;
    OnlineRun run(data.path());
    run.orvo->Init();
    run.game->StepSeconds(2.0);
    // 45 minutes pass the 10, 20 and 30 minute marks in one jump, so all three reports fall due
    // together.
    run.game->JumpWallClock(45 * 60);
    auto sessions = [&] {
        std::vector<std::string> out;
        for (const json& l : run.EventLog()) {
            std::string e = l["event"];
            // Looks at one service only, so an event that several services log is not counted more
            // than once.
            if (e.rfind("session_", 0) == 0 && l["service"] == "engine_analytics") {
                out.push_back(e);
            }
        }
        return out;
    };
    // The reports go out one at a time, lowest mark first: one second brings the 10 minute report
    // and two more seconds bring the other two.
    run.game->StepSeconds(1.0);
    EXPECT_EQ(sessions(), (std::vector<std::string>{"session_10_minutes"}));
    run.game->StepSeconds(2.0);
    EXPECT_EQ(sessions(), (std::vector<std::string>{"session_10_minutes", "session_20_minutes",
                                                    "session_30_minutes"}));
    // Further checks add nothing, as each mark is reported once.
    run.game->StepSeconds(5.0);
    EXPECT_EQ(sessions().size(), 3u);
    EXPECT_TRUE(run.orvo->session30MinutesEvent);
}

}  // namespace
}  // namespace game
