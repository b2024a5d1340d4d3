/*
 * Tests the settings window against the services of a DropsWorld: volumes, player id, full-screen
 * switch, the Facebook button and the way to the credits. Showing the window copies the stored
 * state into its controls, and a change to a control goes straight back to the audio manager or
 * the desktop settings. The settings file is checked only after the window has closed. The audio
 * backend counts clip starts by name, so tests clear that log before an action whose sounds they
 * count.
 */
#include "game/ui/settings/SettingsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/save/PCSettings.h"
#include "game/save/PlayerGamePrefs.h"
#include "game/save/PlayerManager.h"
#include "game/services/SimpleGameServerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "game/ui/settings/CreditsWindow.h"
#include "tests/support/DropsWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* go = SettingsWindow::BuildTemplate(world.windowsParent());
        go->SetActive(false);
        window = go->GetComponent<SettingsWindow>();
        // The creator now hands out this instance, so what ShowSettingsWindow opens is the window
        // the tests inspect.
        world.ui()->windowsCreator->Set(WindowType::SettingsWindow, window);
        // The world's silent "promotion" clip stands in for the map's one track.
        world.audio->mapMusic = {"promotion"};
        // The two volumes differ, so sliders wired to each other's volume would be noticed. They
        // are set before any test shows the window, because the sliders are filled at that point.
        world.audio->SetVolume(AudioManager::SfxVolume, 0.3f);
        world.audio->SetVolume(AudioManager::MusicVolume, 0.7f);
    }
    // Loads the file through a second prefs object on the same data folder, so the result is what
    // was written to disk and not what the live player holds in memory.
    PlayerGamePrefsData ReadPrefsFile() {
        PlayerGamePrefs fresh(world.game().dataDir());
        fresh.Load();
        return fresh.Data();
    }

    testsupport::DropsWorld world;
    SettingsWindow* window = nullptr;
    // The fixture makes "promotion" the only map track, so starts of that clip are starts of the
    // music.
    int MusicStarts() const { return world.Sounds("promotion"); }
};

TEST_F(SettingsWindowTest, ShowFillsTheSlidersFromTheVolumesAndTheVersion) {
    world.ui()->ShowSettingsWindow();
    ASSERT_TRUE(world.windows->IsLastWindow(window));
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(window->soundFXSlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(window->musicSlider->value(), 0.7f);
    // Only the prefix is compared, so a new version number does not break the test.
    EXPECT_EQ(window->gameVersionText->text().substr(0, 1), "v");
    // A desktop game: the full-screen switch is always offered.
    EXPECT_TRUE(window->pcFullScreenToggle->gameObject()->activeSelf());
    EXPECT_TRUE(window->facebookButton->gameObject()->activeSelf());
    EXPECT_EQ(MusicStarts(), 0);  // filling is not a change of the player's
    // No game-server client: no id and no caption for one.
    EXPECT_EQ(window->playerIdText->text(), "");
    EXPECT_FALSE(window->playerIdCaption->gameObject()->activeSelf());
}

TEST_F(SettingsWindowTest, ShowsTheWholeGameServerId) {
    const std::string id = "0123456789abcdef0123456789abcdef";
    // The id is in the prefs before the client is created and initialised, so that Init can find
    // it there.
    engine::IoSystem::Get().prefs().SetString(SimpleGameServerManager::GameServerPlayerIdKey, id);
    auto* client = engine::GameObject::Create("Client")->AddComponent<SimpleGameServerManager>();
    client->Init();
    // The client has to be the registered one by now; otherwise the window would be filled as if
    // there were none, and the id check below would fail for a reason that has nothing to do with
    // the window.
    ASSERT_EQ(GameManager::SimpleGameServerManager.Get(), client);
    world.ui()->ShowSettingsWindow();
    EXPECT_EQ(window->playerIdText->text(), id);
    EXPECT_TRUE(window->playerIdCaption->gameObject()->activeSelf());
    // The label is wide enough for all 32 digits on one line.
    EXPECT_LE(window->playerIdText->preferredWidth(),
              window->playerIdText->rectTransform()->sizeDelta().x);
}

TEST_F(SettingsWindowTest, SliderFillsStayInsideTheirTracks) {
    world.ui()->ShowSettingsWindow();
    for (engine::Slider* slider : {window->soundFXSlider.Get(), window->musicSlider.Get()}) {
        // Empty, partly filled and full; the two ends are where a fill would show a leftover width
        // or run past the track.
        for (float v : {0.0f, 0.35f, 1.0f}) {
            slider->SetValue(v);
            // Lays the canvases out at once, so the rectangles read below belong to the value just
            // set and not to an earlier layout.
            engine::Canvas::ForceUpdateCanvases();
            const engine::Rect track =
                dynamic_cast<engine::RectTransform*>(slider->transform())->WorldRect();
            const engine::Rect fill = slider->fillRect->WorldRect();
            EXPECT_NEAR(fill.x, track.x, 0.01f) << v;
            EXPECT_NEAR(fill.y, track.y, 0.01f) << v;
            EXPECT_NEAR(fill.height, track.height, 0.01f) << v;
            // The fill starts at the track's left edge and its width follows the value: at 0.35 a
            // track 200 units wide would have a fill of 70.
            EXPECT_NEAR(fill.width, track.width * v, 0.01f) << v;
        }
    }
}

TEST_F(SettingsWindowTest, MusicToZeroGreysAndMutesWithoutRestartingAndBackUpRestarts) {
    world.ui()->ShowSettingsWindow();
    // At zero the fill turns fully grey and the caption takes the inactive colour, while the
    // volume follows at once.
    window->musicSlider->SetValue(0.0f);
    EXPECT_FLOAT_EQ(world.audio->GetVolume(AudioManager::MusicVolume), 0.0f);
    EXPECT_FLOAT_EQ(window->musicFillImage->grayscale(), 1.0f);
    EXPECT_EQ(window->musicText->color(), window->inactiveColor);
    // Going down to zero must not count as a reason to start the track.
    EXPECT_EQ(MusicStarts(), 0);
    window->musicSlider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(world.audio->GetVolume(AudioManager::MusicVolume), 0.6f);
    EXPECT_FLOAT_EQ(window->musicFillImage->grayscale(), 0.0f);
    EXPECT_EQ(window->musicText->color(), window->activeColor);
    // Exactly one start, caused by the step from zero to 0.6.
    EXPECT_EQ(MusicStarts(), 1);
}

TEST_F(SettingsWindowTest, VolumesReachTheSettingsFileWhenTheWindowHides) {
    world.ui()->ShowSettingsWindow();
    window->soundFXSlider->SetValue(0.9f);
    window->musicSlider->SetValue(0.2f);
    // The live settings already hold the new volume here; the file is read only after Close.
    EXPECT_FLOAT_EQ(world.player->GetPlayerGamePrefs()->Data().SfxVolume, 0.9f);
    // Clears what showing the window may have played, so the count below belongs to Close alone.
    world.ClearSounds();
    window->Close();
    EXPECT_EQ(world.Sounds("button_close"), 1);
    EXPECT_FALSE(world.windows->HasWindows());
    EXPECT_FALSE(window->gameObject()->activeSelf());
    const PlayerGamePrefsData saved = ReadPrefsFile();
    EXPECT_FLOAT_EQ(saved.SfxVolume, 0.9f);
    EXPECT_FLOAT_EQ(saved.MusicVolume, 0.2f);
}

TEST_F(SettingsWindowTest, ReleasingTheEffectsSliderPlaysASample) {
    world.ui()->ShowSettingsWindow();
    world.ClearSounds();
    // Raises the release event directly, without a pointer; the slider's value does not change, so
    // the sample comes from the release itself.
    window->soundFXSlider->onPointerUp.Dispatch();
    EXPECT_EQ(world.Sounds("combo"), 1);
    // Hidden, the window no longer listens.
    world.windows->RemoveWindow();
    // Time passes after the window is removed and before the log is cleared, so sounds started in
    // between are not counted below.
    world.game().StepSeconds(0.5);
    world.ClearSounds();
    window->soundFXSlider->onPointerUp.Dispatch();
    EXPECT_EQ(world.Sounds("combo"), 0);
}

TEST_F(SettingsWindowTest, WithoutTheSocialServiceTheButtonOffersToConnect) {
    // The test holds only without the service; with one registered, the login call below could
    // take another path.
    ASSERT_FALSE(GameManager::FacebookController);
    world.ui()->ShowSettingsWindow();
    EXPECT_NE(window->logInOutFacebookText->text().find("connect"), std::string::npos);
    // A known social id would log in again; with no service nothing opens.
    world.player->SetFacebookId("fb-1");
    window->FacebookLoginLogout();
    // The settings are still on top, so the call opened no other window over them.
    EXPECT_TRUE(world.windows->IsLastWindow(window));
    // Even the connected event must leave the offer in place, as there is no service to be
    // connected to.
    world.events->Dispatch(EventManager::FACEBOOK_CONNECTED);
    EXPECT_NE(window->logInOutFacebookText->text().find("connect"), std::string::npos);
}

TEST_F(SettingsWindowTest, TheFullscreenSwitchShowsAndStoresTheDesktopSetting) {
    // Gives the desktop settings their prefs store before the first value is written.
    PCSettings::Init(engine::IoSystem::Get().prefs());
    // Reads the active state of the toggle's graphic anew at each call, as it changes within a
    // round.
    auto mark = [&] { return window->pcFullScreenToggle->graphic->gameObject()->activeSelf(); };
    // Each round stores a value, shows the window, flips the switch and hides the window again, so
    // the next round is filled from the store. The first goes from off to on, the second from on
    // to off.
    for (bool stored : {false, true}) {
        PCSettings::SetFullscreen(stored);
        world.ui()->ShowSettingsWindow();
        ASSERT_TRUE(window->pcFullScreenToggle->gameObject()->activeSelf());
        EXPECT_EQ(window->pcFullScreenToggle->isOn(), stored);
        EXPECT_EQ(mark(), stored);  // the mark shows the stored choice, also when off
        window->pcFullScreenToggle->SetIsOn(!stored);
        EXPECT_EQ(PCSettings::IsFullscreen(), !stored);
        EXPECT_EQ(mark(), !stored);
        world.windows->RemoveWindow();
    }
    // The second round ends with the setting off, so it is put back on before the test ends.
    PCSettings::SetFullscreen(true);
}

TEST_F(SettingsWindowTest, TheCreditsButtonOpensTheCreditsOverTheSettings) {
    // The fixture registers only the settings window; the credits window has to be known to the
    // creator before the button asks for it.
    engine::GameObject* go = CreditsWindow::BuildTemplate(world.windowsParent());
    go->SetActive(false);
    auto* credits = go->GetComponent<CreditsWindow>();
    world.ui()->windowsCreator->Set(WindowType::CreditsWindow, credits);
    world.ui()->ShowSettingsWindow();
    world.ClearSounds();
    window->ShowCredits();
    EXPECT_EQ(world.Sounds("button_click"), 1);
    EXPECT_TRUE(world.windows->IsLastWindow(credits));
    // The settings stay in the stack below the credits.
    EXPECT_EQ(world.windows->Count(), 2u);
}

}  // namespace
}  // namespace game
