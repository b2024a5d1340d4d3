/*
 * Plays one scripted session against a local newsletter service, then checks what it left on both
 * sides: the service's subscriber list and a JSON dump of the run's save. The service has to be
 * started before the script, because its address goes in as a launch argument, and it is asked
 * about the subscriber before it is stopped.
 */
#include "game/core/Config.h"
#include "game/save/DumpSave.h"
#include "tests/support/PlayScript.h"
#include "tests/support/StartupHarness.h"
#include "tools/devserver/NewsletterServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

// The newsletter as the binary plays it, against the devserver's newsletter
// service: a typed address subscribed, then the campaign's invest.
namespace game {
namespace {

// Searches the rows for the resource's number. A resource without a row counts as 0, so an absent
// one reads like an empty balance.
int32_t DumpedResource(const nlohmann::json& dumped, Config::Resources r) {
    for (const auto& row : dumped["resourceData"]) {
        if (row["type"] == static_cast<int>(r)) {
            return row["value"].get<int32_t>();
        }
    }
    return 0;
}

TEST(NewsletterScriptTest, ATypedAddressIsSubscribedAndTheInvestPaysBothRewards) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    devserver::NewsletterServer service({dir.path() / "newsletter.sqlite"});
    std::string error;
    ASSERT_TRUE(service.Start(0, &error)) << error;

    const testsupport::ScriptRun run =
        testsupport::PlayScript(dir.path(), "newsletter.txt",
                                {"newsletter_window.png", "newsletter_subscribed.png",
                                 "campaign_window.png", "campaign_invested.png"},
                                {"--newsletter-url", service.BaseUrl()});
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    EXPECT_TRUE(service.IsSubscribed("reader@example.org"));

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(DumpSave(run.dataDir.string(), out, err), 0) << err.str();
    // With exceptions turned off, output that is not JSON gives a discarded value instead of a
    // throw.
    const nlohmann::json dumped = nlohmann::json::parse(out.str(), nullptr, false);
    const nlohmann::json& info = dumped["playerInfo"]["newsletterInfo"];
    EXPECT_EQ(info["email"], "reader@example.org");
    EXPECT_EQ(info["rewardAwarded"], true);
    // The subscription pays 10 and the invest 15, so the balance ends 25 above the starting
    // amount.
    EXPECT_EQ(DumpedResource(dumped, Config::Resources::SPECIAL_CURRENCY),
              Config::START_SPECIAL_CURRENCY + 10 + 15);
    service.Stop();
    startup_test::ResetStatics();
}

}  // namespace
}  // namespace game
