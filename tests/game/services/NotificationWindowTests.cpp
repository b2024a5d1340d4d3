#include "game/services/NotificationWindow.h"
#include "game/services/PlovenVideoAdLoadingWindow.h"

#include "engine/core/GameObject.h"
#include "engine/io/RecordFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/localization/LanguageManager.h"
#include "game/localization/LockitDatabase.h"
#include "game/save/PlayerGamePrefs.h"
#include "game/save/PlayerManager.h"
#include "game/services/GameNotificationManager.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "game/ui/settings/SettingsWindow.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace game {
namespace {

using namespace startup_test;

// A fresh game booted as the app does, through consent to a plain map.
class NotificationSettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (WindowManager* w = GameManager::WindowManager.Get()) {
            w->ForceClear();
        }
        game.reset();
        ResetStatics();
    }

    void BootToMap() {
        ResetStatics();
        game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
        ASSERT_TRUE(RunToMap(*game));
        // The tutorial's question comes first on a fresh map; the player skips it.
        while (GameManager::WindowManager->HasWindows()) {
            GameManager::WindowManager->RemoveWindow();
        }
        game->StepFrames(2);
        ui = GameManager::UIController.Get();
        ASSERT_NE(ui, nullptr);
        page = dynamic_cast<NotificationWindow*>(
            ui->windowsCreator->Get(WindowType::NotificationWindow));
        settings =
            dynamic_cast<SettingsWindow*>(ui->windowsCreator->Get(WindowType::SettingsWindow));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(settings, nullptr);
    }

    static engine::GameObject* FindDeep(engine::GameObject* root, std::string_view name) {
        for (engine::Transform* child : root->transform()->children()) {
            engine::GameObject* go = child->gameObject();
            if (go->name() == name) {
                return go;
            }
            if (engine::GameObject* found = FindDeep(go, name)) {
                return found;
            }
        }
        return nullptr;
    }
    // A tap at the centre of a named object of the top window, through the UI raycast.
    void TapOn(engine::GameObject* root, const char* name) {
        engine::GameObject* go = FindDeep(root, name);
        ASSERT_NE(go, nullptr) << name;
        engine::Canvas::ForceUpdateCanvases();
        auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
        engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>()->rootCanvas();
        const engine::Rect r = rt->WorldRect();
        const engine::Vec2 centre =
            canvas->CanvasToScreen().Apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        engine::GameObject* top = engine::EventSystem::RaycastTop(centre);
        ASSERT_NE(top, nullptr) << name << " is not tappable";
        ASSERT_TRUE(top == go || top->transform()->IsChildOf(go->transform()))
            << name << " is covered by " << top->name();
        game->Tap(centre);
        game->Step();
    }

    std::vector<engine::Toggle*> Switches() const {
        return {page->energyReloadToggle.Get(), page->upgradeCompletedToggle.Get(),
                page->rewardAvailableToggle.Get(), page->remindersToggle.Get()};
    }
    void ExpectAllOff(const char* when) {
        for (engine::Toggle* t : Switches()) {
            ASSERT_NE(t, nullptr);
            EXPECT_FALSE(t->isOn()) << t->gameObject()->name() << " " << when;
            EXPECT_TRUE(t->gameObject()->activeInHierarchy()) << when;
        }
    }
    void OpenFromSettings() {
        ui->ShowSettingsWindow();
        game->Step();
        TapOn(settings->gameObject(), "NotificationsButton");
        ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(page));
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    UIController* ui = nullptr;
    NotificationWindow* page = nullptr;
    SettingsWindow* settings = nullptr;
};

// The page opens from the settings window with every switch off; a switch the
// player turns on is off again when the page reopens, as no reminder is kept.
// Back returns to settings; the cross closes both.
TEST_F(NotificationSettingsTest, SwitchesShowOffAndForgetTheirTapBackReturnsCloseTakesBoth) {
    BootToMap();
    OpenFromSettings();
    EXPECT_TRUE(page->gameObject()->activeSelf());
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_FALSE(ui->TopPanelController()->gameObject()->activeInHierarchy());
    ExpectAllOff("when the page opens");

    TapOn(page->gameObject(), "RemindersToggle");
    EXPECT_TRUE(page->remindersToggle->isOn()) << "the switch moves under the finger";
    TapOn(page->gameObject(), "BackButton");
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(settings));
    EXPECT_FALSE(page->gameObject()->activeSelf());

    TapOn(settings->gameObject(), "NotificationsButton");
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(page));
    ExpectAllOff("after one was switched on and the page reopened");

    TapOn(page->gameObject(), "CloseButton");
    EXPECT_FALSE(GameManager::WindowManager->HasWindows());
    EXPECT_FALSE(page->gameObject()->activeSelf());
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_TRUE(ui->TopPanelController()->gameObject()->activeInHierarchy());
}

// A settings file from before the notification record: the game starts with a
// fresh record, every kind listed and nothing scheduled, and keeps the rest.
TEST_F(NotificationSettingsTest, OldSettingsFileLoadsWithAFreshNotificationRecord) {
    nlohmann::json old = {{"UseNewPlayerDailySet", false},
                          {"MusicVolume", 0.25},
                          {"SfxVolume", 0.75},
                          {"ShowLibraryLockedWindow", false},
                          {"CampaignInvestReward", false}};
    ASSERT_TRUE(engine::RecordFile::Write(
        data.path() / std::string(PlayerGamePrefs::PlayerGamePrefsFileName),
        engine::RecordFile::MakeMagic(PlayerGamePrefs::MAGIC), 1, nlohmann::json::to_cbor(old)));
    BootToMap();
    const PlayerGamePrefsData& prefs = GameManager::PlayerManager->GetPlayerGamePrefs()->Data();
    EXPECT_FLOAT_EQ(prefs.MusicVolume, 0.25f);
    ASSERT_TRUE(prefs.NotificationsData);
    EXPECT_EQ(prefs.NotificationsData->Types,
              (std::vector<NotificationType>{NotificationType::EnergyReload,
                                             NotificationType::UpgradeCompleted,
                                             NotificationType::RewardAvailable,
                                             NotificationType::Reminders, NotificationType::None}));
    EXPECT_TRUE(prefs.NotificationsData->Ids.empty());
    // The record does not switch anything on in this edition.
    OpenFromSettings();
    ExpectAllOff("with the fresh record");
}

// Nothing in this edition shows the second publisher's video loading window,
// but the map's factory has it, and shown it covers the map until it closes.
TEST_F(NotificationSettingsTest, TheVideoLoadingWindowCoversTheMapUntilItCloses) {
    BootToMap();
    auto* loading = ui->windowsCreator->Get(WindowType::PlovenVideoAdLoadingWindow);
    ASSERT_NE(dynamic_cast<PlovenVideoAdLoadingWindow*>(loading), nullptr);
    ui->ShowPlovenVideoAdLoadingWindow();
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(loading));
    EXPECT_TRUE(loading->gameObject()->activeSelf());
    EXPECT_FALSE(ui->TopPanelController()->gameObject()->activeInHierarchy());
    loading->Close();
    EXPECT_FALSE(GameManager::WindowManager->HasWindows());
    EXPECT_FALSE(loading->gameObject()->activeSelf());
    EXPECT_TRUE(ui->TopPanelController()->gameObject()->activeInHierarchy());
}

// The push texts carry their emoji as escaped surrogates; the decorated text
// ends before them and takes the row's emoji instead.
TEST_F(NotificationSettingsTest, PushTextsTakeTheirRowsEmoji) {
    BootToMap();
    GameNotificationManager* notifications = GameManager::GameNotificationManager.Get();
    ASSERT_NE(notifications, nullptr);
    LanguageManager* language = GameManager::LanguageManager.Get();
    const std::string escaped = language->GetLockit("push_6_title");
    const size_t cut = escaped.find("\\ud");
    ASSERT_NE(cut, std::string::npos) << "the sample text carries an escape: " << escaped;

    // Without the table nothing is decorated.
    EXPECT_EQ(notifications->FixEmoticons("push_6_title"), escaped);
    notifications->CreateEmoticons();
    EXPECT_EQ(notifications->Emoticons().size(), 34u);

    const std::string E0 = "\U0001F320";
    const std::string E2 = "\U0001F48E";
    const std::string E4 = "\U0001F386";
    const std::string E6 = "\U0001F388";
    struct Case {
        const char* id;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"push_6_title", escaped.substr(0, cut) + " " + E0 + " " + E6},
        {"push_10_content", language->GetLockit("push_10_content") + " " + E4 + " " + E2},
        {"notifications", language->GetLockit("notifications")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(notifications->FixEmoticons(c.id), c.expected) << c.id;
    }
}

// An at-sign of the text's own ends it as an escape does.
TEST(GameNotificationManagerTest, AnAtSignOfTheTextEndsItToo) {
    GameManager::ResetRunState();
    {
        testsupport::TestGame game;
        auto* go = engine::GameObject::Create("Services");
        auto* language = go->AddComponent<LanguageManager>();
        auto* notifications = go->AddComponent<GameNotificationManager>();
        LockitDatabase db;
        LanguageRecord english;
        english.languageId = "en";
        english.languageExportName = "English";
        english.lockits.emplace_back("push_1_content", "Mail for you@the town hall");
        db.db.push_back(english);
        language->Init(std::move(db));
        notifications->CreateEmoticons();
        EXPECT_EQ(notifications->FixEmoticons("push_1_content"),
                  "Mail for you \U0001F386 \U0001F386");
    }
    GameManager::ResetRunState();
}

}  // namespace
}  // namespace game
