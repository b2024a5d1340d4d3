#include "engine/io/Prefs.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/LocalAttribution.h"
#include "engine/platform/LocalRewardedAds.h"
#include "engine/script/PlayScript.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Toggle.h"
#include "game/save/PlayerManager.h"
#include "game/services/NotificationWindow.h"
#include "game/services/OrvoManager.h"
#include "game/services/PlovenManager.h"
#include "game/services/SimpleGameServerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/support/StartupHarness.h"
#include "tools/devserver/GameServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

using namespace startup_test;

std::vector<nlohmann::json> LogLines(const std::filesystem::path& dataDir) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        out.push_back(nlohmann::json::parse(line));
    }
    return out;
}

// "service/event" of every line, in the order written.
std::vector<std::string> Calls(const std::vector<nlohmann::json>& lines,
                               const std::string& service) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        if (line["service"] == service) {
            out.push_back(line["event"].get<std::string>());
        }
    }
    return out;
}

size_t IndexOf(const std::vector<nlohmann::json>& lines, const std::string& service,
               const std::string& event) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]["service"] == service && lines[i]["event"] == event) {
            return i;
        }
    }
    return lines.size();
}

class GatewayStartUpTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override {
        if (WindowManager* w = GameManager::WindowManager.Get()) {
            w->ForceClear();
        }
        game.reset();
        ResetStatics();
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

// A first start: the ad mediation is set up in its fixed order right at start,
// consent flag and "do_not_sell" first, and the app analytics, once ready,
// collects with a 30-minute session time-out before any report reaches it.
TEST_F(GatewayStartUpTest, TheEventLogShowsTheStartUpCallsInOrder) {
    game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    ASSERT_TRUE(RunToMap(*game));
    const auto lines = LogLines(data.path());

    std::vector<std::string> mediation = {"set_consent", "set_metadata", "init",
                                          "track_network_state"};
    if (OrvoManager::IsDevelopmentBuild()) {
        mediation.push_back("set_adapters_debug");
        mediation.push_back("validate_integration");
    }
    EXPECT_EQ(Calls(lines, "ad_mediation"), mediation);
    const size_t consent = IndexOf(lines, "ad_mediation", "set_consent");
    ASSERT_LT(consent, lines.size());
    EXPECT_EQ(lines[consent]["params"]["value"], true);
    const auto& doNotSell = lines[IndexOf(lines, "ad_mediation", "set_metadata")]["params"];
    EXPECT_EQ(doNotSell["key"], "do_not_sell");
    EXPECT_EQ(doNotSell["value"], "true");
    EXPECT_EQ(lines[IndexOf(lines, "ad_mediation", "init")]["params"]["ad_units"],
              std::string(OrvoManager::REWARDED_VIDEO_AD_UNIT));
    // Attribution connects before the mediation starts.
    EXPECT_LT(IndexOf(lines, "attribution", "connect"), consent);

    std::vector<std::string> app = Calls(lines, "app_analytics");
    ASSERT_GE(app.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(app.begin(), app.begin() + 4),
              (std::vector<std::string>{"set_analytics_collection_enabled", "set_user_property",
                                        "set_user_id", "set_session_timeout"}));
    const auto& timeout = lines[IndexOf(lines, "app_analytics", "set_session_timeout")];
    EXPECT_EQ(timeout["params"]["seconds"], 1800.0);

    auto& ads = game->platform()->ads();
    EXPECT_TRUE(ads.consent());
    EXPECT_TRUE(ads.tracksNetworkState());
    EXPECT_EQ(ads.adaptersDebug(), OrvoManager::IsDevelopmentBuild());
    EXPECT_TRUE(game->platform()->appAnalytics().collectionEnabled());

    // The second publisher's manager took its slot and nothing started it.
    ASSERT_TRUE(GameManager::PlovenManager);
    EXPECT_FALSE(GameManager::PlovenManager->Inited());
    EXPECT_FALSE(GameManager::PlovenManager->QuenfoldConfigData);
}

// A first start that never accepts the consent popup: no outside service gets
// an id, a consent flag or a connection, and the game server hears nothing.
// On Accept the services start in their order, the opt-in last, and the game
// server gets the player.
TEST_F(GatewayStartUpTest, NothingLeavesTheDeviceBeforeTheConsentIsAccepted) {
    testsupport::TempDir db;
    devserver::GameServer::Options o;
    o.database = db.path() / "game.sqlite";
    devserver::GameServer server(o);
    std::string error;
    ASSERT_TRUE(server.Start(0, &error)) << error;
    testsupport::TestGame::Options options;
    options.boot = true;
    options.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    options.serverUrl = server.BaseUrl();
    options.dataDir = data.path();
    game = std::make_unique<testsupport::TestGame>(options);
    auto popupShown = [] {
        GameLoader* loader = Loader();
        return loader != nullptr && loader->orvoGDPRPopup &&
               loader->orvoGDPRPopup->gameObject()->activeInHierarchy();
    };
    ASSERT_TRUE(Until(*game, popupShown, 2000, "the consent popup"));
    // The player reads the popup for a while; the game saves in the meantime.
    ASSERT_TRUE(GameManager::PlayerManager);
    GameManager::PlayerManager->SaveData();
    int frames = 0;
    Until(
        *game, [&] { return ++frames >= 300; }, 400, "the player reading");

    // No id, no consent flag, no connection, no service started.
    for (const auto& line : LogLines(data.path())) {
        const std::string service = line["service"];
        const std::string event = line["event"];
        EXPECT_NE(event, "set_user_id") << service;
        EXPECT_NE(service, "attribution") << event;
        EXPECT_NE(service, "ad_mediation") << event;
        EXPECT_NE(service, "app_analytics") << event;
        EXPECT_NE(service, "game_analytics") << event;
    }
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_EQ(server.PlayerCount(), 0);
    EXPECT_FALSE(game->platform()->ads().consent());
    EXPECT_FALSE(game->platform()->attribution().optedIn());

    Loader()->orvoGDPRPopup->Accept();
    ASSERT_TRUE(RunToMap(*game));
    ASSERT_TRUE(Until(
        *game, [&] { return server.PlayerCount() == 1; }, 2000, "the registration"));
    const auto after = LogLines(data.path());
    const size_t connect = IndexOf(after, "attribution", "connect");
    const size_t optIn = IndexOf(after, "attribution", "opt_in");
    const size_t mediation = IndexOf(after, "ad_mediation", "set_consent");
    ASSERT_LT(connect, after.size());
    // The analytics stand-ins write from their queue, so only their presence counts.
    EXPECT_LT(IndexOf(after, "app_analytics", "set_user_id"), after.size());
    EXPECT_LT(connect, mediation);
    EXPECT_LT(mediation, optIn);
    ASSERT_LT(optIn, after.size());
    EXPECT_TRUE(game->platform()->ads().consent());
    EXPECT_TRUE(game->io().prefs().HasKey(OrvoManager::ConsentKey));
    SimpleGameServerManager::SetServerAddress("");
}

// The play script: the notification settings from the settings window, one
// switch toggled, the page reopened with it off; the first start's event log
// holds the "do_not_sell" record.
TEST_F(GatewayStartUpTest, PlayScriptTogglesANotificationSwitch) {
    engine::PlayScript script;
    std::string error;
    ASSERT_TRUE(engine::PlayScript::Load(
        std::string(LANTERNHALL_TEST_DATA_DIR) + "/scripts/notification_settings.txt", script,
        error))
        << error;
    // The lines after the switch's tap and after the page reopened.
    int toggledLine = 0;
    int reopenedLine = 0;
    for (size_t i = 0; i + 1 < script.steps.size(); ++i) {
        if (script.steps[i].verb == "tap-name" && script.steps[i].text == "RemindersToggle") {
            toggledLine = script.steps[i + 1].line;
        }
        if (script.steps[i].verb == "expect-text" && script.steps[i].text == "Reward waiting") {
            reopenedLine = script.steps[i + 1].line;
        }
    }
    ASSERT_GT(toggledLine, 0);
    ASSERT_GT(reopenedLine, 0);

    game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    engine::ScriptRunner runner(std::move(script));
    runner.Attach(game->engine());
    bool seenOn = false;
    bool seenOffAgain = false;
    auto reminders = [] {
        UIController* ui = GameManager::UIController.Get();
        auto* page = ui != nullptr ? dynamic_cast<NotificationWindow*>(
                                         ui->windowsCreator->Get(WindowType::NotificationWindow))
                                   : nullptr;
        return page != nullptr ? page->remindersToggle.Get() : nullptr;
    };
    game->RunUntil(
        [&] {
            game->io().http().WaitForActivity(1);
            if (engine::Toggle* t = reminders()) {
                if (runner.currentLine() == toggledLine && t->isOn()) {
                    seenOn = true;
                }
                if (runner.currentLine() == reopenedLine && seenOn && !t->isOn()) {
                    seenOffAgain = true;
                }
            }
            return runner.finished();
        },
        60 * 60, "the script");
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(runner.exitCode(), 0) << runner.failure();
    runner.Detach();
    EXPECT_TRUE(seenOn);
    EXPECT_TRUE(seenOffAgain);

    bool doNotSell = false;
    for (const auto& line : LogLines(data.path())) {
        doNotSell = doNotSell || (line["service"] == "ad_mediation" &&
                                  line["params"].value("key", "") == "do_not_sell" &&
                                  line["params"].value("value", "") == "true");
    }
    EXPECT_TRUE(doNotSell);
}

}  // namespace
}  // namespace game
