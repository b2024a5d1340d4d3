/*
 * Replays the intro from the settings window over a running map and checks how it looks, how it
 * ends and what it leaves behind. SetUp drives the game to the map and opens the settings, so each
 * test starts with the intro button on top. A replay ends by itself, by the back button or by its
 * cross, and each way must leave the settings window open. The stored intro mark and the player's
 * count of end handlers are watched because a replay must not disturb them.
 */
#include "engine/core/GameObject.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/loader/Intro.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/MapIntro.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowType.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/loader/IntroHarness.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace startup_test;

// The map of a first start with the settings window open, the way the top
// bar's settings button opens it.
class MapIntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
        ASSERT_TRUE(RunToMap(*game));
        ui = GameManager::UIController.Get();
        // The pointers below are reached through one another, so each is checked before the next
        // step uses it.
        ASSERT_NE(ui, nullptr);
        intro = ui->MapIntro.Get();
        ASSERT_NE(intro, nullptr);
        ui->ShowSettingsWindow();
        game->Step();
        settings = ui->windowsCreator->Get(WindowType::SettingsWindow);
        ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(settings));
    }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    engine::GameObject* IntroButton() const {
        return settings->gameObject()->FindChild("Panel/IntroButton");
    }
    engine::VideoPlayer* Player() const { return intro->introVideoPlayer.Get(); }
    // The cross fades through its colour's alpha: 0 is invisible and 1 is full.
    float CloseAlpha() const { return intro->buttonCloseImage->color().a; }
    bool Shown() const { return intro->gameObject()->activeInHierarchy(); }
    engine::Prefs& Prefs() { return game->io().prefs(); }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    UIController* ui = nullptr;
    MapIntro* intro = nullptr;
    BaseWindow* settings = nullptr;
};

TEST_F(MapIntroTest, TheIntroButtonReplaysTheIntroOverTheMapWithoutSubtitlesUntilItsEnd) {
    ASSERT_NE(IntroButton(), nullptr);
    EXPECT_FALSE(Shown());
    // With the key removed, a replay that stored the mark would be noticed at the end.
    Prefs().DeleteKey(Intro::IntroOneTimeKey);

    introtest::TapOn(*game, IntroButton());
    ASSERT_TRUE(Shown());
    ASSERT_TRUE(Until(
        *game, [&] { return Player()->isPlaying(); }, 10, "the replay"));
    EXPECT_FLOAT_EQ(CloseAlpha(), 0.0f);
    // No subtitles: no label over the video and no subtitle routine anywhere.
    EXPECT_TRUE(intro->gameObject()->GetComponentsInChildren<engine::Text>(true).empty());
    EXPECT_EQ(engine::GameObject::FindObjectOfType<Intro>(true), nullptr);

    // The cross fades in over half a second after half a second.
    game->StepSeconds(0.3);
    // The steps land at 0.3, 0.8 and 1.2 seconds: before the fade, 0.3 seconds into its half
    // second, and past its end at 1.0.
    EXPECT_FLOAT_EQ(CloseAlpha(), 0.0f);
    game->StepSeconds(0.5);
    EXPECT_GT(CloseAlpha(), 0.0f);
    EXPECT_LT(CloseAlpha(), 1.0f);
    game->StepSeconds(0.4);
    EXPECT_FLOAT_EQ(CloseAlpha(), 1.0f);

    ASSERT_TRUE(Until(
        *game, [&] { return !Shown(); }, 60 * 4, "the end of the replay"));
    EXPECT_FALSE(Player()->isPlaying());
    // The replay takes its end handler off again. Left on, handlers would add up with each replay.
    EXPECT_EQ(Player()->loopPointReached.Count(), 0u);
    EXPECT_FALSE(Prefs().HasKey(Intro::IntroOneTimeKey));
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(settings));
    EXPECT_TRUE(settings->gameObject()->activeInHierarchy());
}

TEST_F(MapIntroTest, TheCrossEndsAReplayAndTheButtonPlaysItAgainFromTheStart) {
    // An unusual value, so that a replay writing the key would be seen in the last check.
    Prefs().SetInt(Intro::IntroOneTimeKey, 3);
    introtest::TapOn(*game, IntroButton());
    game->StepSeconds(1.2);
    ASSERT_TRUE(Player()->isPlaying());
    // Over everything: the window beneath takes no tap while it plays.
    EXPECT_FALSE(introtest::Reachable(IntroButton()));

    // Back ends the replay and leaves the settings window beneath it open.
    const size_t windows = GameManager::WindowManager->Count();
    // The window count was taken during the replay, so an equal count shows that back did not also
    // close the settings.
    game->PressBack();
    game->Step();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(GameManager::WindowManager->Count(), windows);
    introtest::TapOn(*game, IntroButton());
    game->StepSeconds(1.2);
    ASSERT_TRUE(Player()->isPlaying());

    introtest::TapOn(*game, intro->buttonCloseImage->gameObject());
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Player()->isPlaying());
    EXPECT_EQ(Player()->loopPointReached.Count(), 0u);

    introtest::TapOn(*game, IntroButton());
    ASSERT_TRUE(Until(
        *game, [&] { return Player()->isPlaying(); }, 10, "the second replay"));
    // The replay before was stopped after about 1.2 seconds, so a time near zero means a restart,
    // not a resume.
    EXPECT_LT(Player()->time(), 0.1);
    EXPECT_FLOAT_EQ(CloseAlpha(), 0.0f);
    // This is the third replay in the test and there is still one handler.
    EXPECT_EQ(Player()->loopPointReached.Count(), 1u);
    EXPECT_EQ(Prefs().GetInt(Intro::IntroOneTimeKey, -1), 3);
}

}  // namespace
}  // namespace game
