/*
 * Checks the login outcome option at two levels: how the parser takes its values, and what whole
 * runs of the game do with it. The second test plays two scripts on one data folder, connect first
 * and return second, and after each it reads the results from disk through the save dump and the
 * analytics log. The second run's expectations rest on what the first left in that folder, so the
 * two cannot be swapped or split.
 */
#include "app/AppOptions.h"
#include "engine/platform/LocalSocialLogin.h"
#include "game/save/DumpSave.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <sstream>

namespace game {
namespace {

using shoptest::CountLogged;

TEST(SocialCommandLine, TheLoginOutcomeTakesItsThreeWordsAndABadOneExitsWithTwo) {
    for (std::string word : {"logged_in", "cancelled", "error"}) {
        app::AppOptions o;
        app::ParseResult r = app::ParseOptions({"--login-outcome", word}, o);
        EXPECT_EQ(r.status, app::ParseResult::Status::Run) << r.message;
        EXPECT_EQ(o.loginOutcome, word);
    }
    // Matching is exact: a different case is refused, and an empty value is an error too, not the
    // same as leaving the option out.
    for (std::string word : {"maybe", "", "Logged_In"}) {
        app::AppOptions o;
        app::ParseResult r = app::ParseOptions({"--login-outcome", word}, o);
        EXPECT_EQ(r.status, app::ParseResult::Status::Exit) << word;
        EXPECT_EQ(r.exitCode, 2) << word;
        EXPECT_NE(r.message.find("--login-outcome"), std::string::npos) << r.message;
    }
}

// Runs the save dump and turns its JSON into amounts keyed by the numeric resource type. A save
// without the social id yields an empty string in socialId. A failed dump is only recorded by
// EXPECT_EQ, and parsing still goes on with whatever was written.
std::map<int, int32_t> DumpedAmounts(const std::filesystem::path& dataDir, std::string* socialId) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(DumpSave(dataDir.string(), out, err), 0) << err.str();
    auto dumped = nlohmann::json::parse(out.str());
    *socialId = dumped["playerInfo"].value("facebookId", "");
    std::map<int, int32_t> amounts;
    for (const auto& row : dumped["resourceData"]) {
        amounts[row["type"].get<int>()] = row["value"].get<int32_t>();
    }
    return amounts;
}

// The built game played twice on one data folder: the first run connects and
// claims the gift, the second logs in from the settings and gets nothing.
TEST(SocialCommandLine, ConnectingOnceGrantsTheGiftAndASecondStartLogsInWithout) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const auto dataDir = testsupport::ScriptDataDir(dir.path());
    const int crystal = static_cast<int>(Config::Resources::SPECIAL_CURRENCY);
    const int energy = static_cast<int>(Config::Resources::ENERGY);

    // Statics are reset after each run so that the next start takes its state from the data folder
    // alone.
    auto run = [&](const char* script, const char* shot) {
        const testsupport::ScriptRun played =
            testsupport::PlayScript(dir.path(), script, {shot}, {"--login-outcome", "logged_in"});
        EXPECT_EQ(played.exitCode, 0);
        startup_test::ResetStatics();
        for (const std::filesystem::path& png : played.shots) {
            testsupport::ExpectScreenshot(png);
        }
    };

    run("social_connect.txt", "social_claim.png");
    std::string socialId;
    const std::map<int, int32_t> afterClaim = DumpedAmounts(dataDir, &socialId);
    EXPECT_EQ(socialId, engine::LocalSocialLogin::kDefaultUserId);
    // The sample map's gift: 15 crystals and 15 energy over the fresh game's amounts.
    EXPECT_EQ(afterClaim.at(crystal), Config::START_SPECIAL_CURRENCY + 15);
    EXPECT_EQ(afterClaim.at(energy), Config::START_ENERGY + 15);
    EXPECT_EQ(CountLogged(dataDir, "app_analytics", "facebook_login"), 1);

    run("social_return.txt", "social_return.png");
    const std::map<int, int32_t> afterReturn = DumpedAmounts(dataDir, &socialId);
    EXPECT_EQ(socialId, engine::LocalSocialLogin::kDefaultUserId);
    // Compared with the amount after the first run, so a second gift would show as 15 too many.
    EXPECT_EQ(afterReturn.at(crystal), afterClaim.at(crystal));
    // The log keeps both runs, so a total of 2 means one login from each.
    EXPECT_EQ(CountLogged(dataDir, "app_analytics", "facebook_login"), 2);
}

}  // namespace
}  // namespace game
