/*
 * Boots the whole game to the map and drives the real dialog window in two ways. One test goes
 * from the dialog manager through the window stack with taps on the advance button, and the others
 * hand lines straight to the window or the manager. Each test then reads back portraits, clouds,
 * names and texts from the window's own fields. The fixture keeps raw pointers into the booted
 * game, so they are good just between SetUp and TearDown. Persons are numbered from 1 in a line
 * but indexed from 0 in the window's lists.
 */
#include "game/core/EventManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep13Controller.h"
#include "game/ui/MobileBlurBlend.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/game/hidden_object/HoHarness.h"
#include "tests/game/story/dialog/DialogHarness.h"

#include <gtest/gtest.h>

// The map's dialog window on the booted map: shown from the window stack,
// advanced by its button, and what it draws of each line.
namespace game {
namespace {

using namespace dialogtest;
using V = Dialog::PersonVersion;

class MapDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = BootToMap(data.path());
        DeclineTheTutorial(*game);
        ui = GameManager::UIController.Get();
        windows = GameManager::WindowManager.Get();
        // A window left on the stack would sit under the dialog and spoil the stack checks below,
        // so its name is printed if this fails.
        ASSERT_FALSE(windows->HasWindows()) << windows->GetLastWindowName();
        dialogs = GameManager::DialogManager.Get();
        window = dynamic_cast<DialogWindow*>(ui->DialogWindow());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        // The game goes before the statics are reset, since its objects may still reach for them
        // while they are destroyed.
        game.reset();
        ResetStatics();
    }
    bool TopBarShown() const { return ui->TopPanelController()->gameObject()->activeSelf(); }
    bool BackdropShown() const {
        return ui->mobileBlurBlend && ui->mobileBlurBlend->gameObject()->activeSelf();
    }
    // One flag per person in list order, so {true, false, false} means that person 1 is speaking.
    std::vector<bool> Clouds() const {
        std::vector<bool> out;
        for (const auto& c : window->personsCloud) {
            out.push_back(Shown(c));
        }
        return out;
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    UIController* ui = nullptr;
    WindowManager* windows = nullptr;
    DialogManager* dialogs = nullptr;
    DialogWindow* window = nullptr;
};

TEST_F(MapDialogWindowTest, PlaysADialogFromTheStackTapByTap) {
    int continued = 0;
    // The caller's contract: create, register the continuation once, show.
    dialogs->Create("dialog_lucy_intro", window, false);
    // The handler takes the window off the stack itself. The counter shows both that the event
    // came and that it came just once.
    GameManager::EventManager->AddOnce(EventManager::DIALOG_COMPLETED, nullptr, "caller", [&] {
        ++continued;
        windows->RemoveWindow();
    });
    ui->ShowDialogWindow();
    game->StepFrames(2);
    ASSERT_TRUE(windows->IsLastWindow(window));
    EXPECT_TRUE(window->gameObject()->activeInHierarchy());
    EXPECT_FALSE(TopBarShown());
    EXPECT_TRUE(BackdropShown());
    // The tutorial knows the window's spotlight on the advance button.
    auto* step13 = window->gameObject()->GetComponentInChildren<TutorialStep13Controller>(true);
    ASSERT_NE(step13, nullptr);
    EXPECT_EQ(GameManager::NewTutorialManager->Step13.Get(), step13);

    EXPECT_EQ(SpriteOf(window->personsImage[0]), "lucy_normal");
    EXPECT_EQ(SpriteOf(window->personsImage[1]), "henry_normal");
    EXPECT_EQ(Clouds(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(TextOf(window->personNames[0]), "Lucy");

    // Back does nothing while the dialog is on top.
    game->PressBack();
    game->StepFrames(2);
    EXPECT_TRUE(windows->IsLastWindow(window));

    const std::vector<std::string> lines = {"dialog_lucy_intro_2", "dialog_lucy_intro_3",
                                            "dialog_lucy_intro_4"};
    for (const std::string& line : lines) {
        TapOn(*game, window->gameObject(), DialogWindow::NEXT_BUTTON_NAME);
        EXPECT_EQ(TextOf(window->dialogText), English(line));
    }
    // Henry speaks the last line, surprised.
    EXPECT_EQ(SpriteOf(window->personsImage[1]), "henry_surprise");
    EXPECT_EQ(Clouds(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(TextOf(window->personNames[1]), "Henry");
    // Reaching the last line does not complete the dialog, because the player still has to read
    // it.
    EXPECT_EQ(continued, 0);

    // This tap finds no further line. Completion runs the handler, which empties the stack, and
    // that in turn hides the window and the backdrop and brings the top bar back.
    TapOn(*game, window->gameObject(), DialogWindow::NEXT_BUTTON_NAME);
    game->StepFrames(2);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(windows->HasWindows()) << windows->GetLastWindowName();
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_TRUE(TopBarShown());
    EXPECT_FALSE(BackdropShown());
    EXPECT_EQ(dialogs->completedDialogs, std::vector<std::string>{"dialog_lucy_intro"});
}

TEST_F(MapDialogWindowTest, AnItemPictureTakesTheThirdPlace) {
    // The item's picture is the current location's own: its bundle is here.
    ASSERT_TRUE(hotest::FetchLocation(*game, "lucys_trunk"));
    SetLocation("lucys_trunk");
    // Henry is given as the third person and would be drawn there, but the item named last in the
    // line takes his place.
    window->Create(Line({"lucy", "", "henry"}, {"Lucy", "", "Henry"}, {V::Smile, V::None, V::None},
                        1, "dialog_lucy_outro_1", "old_letter"),
                   false);
    EXPECT_TRUE(Shown(window->specialObjectImage));
    EXPECT_FALSE(SpriteOf(window->specialObjectImage).empty());
    EXPECT_FALSE(Shown(window->personsImage[2]));
    // The first person always shows; an empty second one does not.
    EXPECT_TRUE(Shown(window->personsImage[0]));
    EXPECT_EQ(SpriteOf(window->personsImage[0]), "lucy_smile");
    EXPECT_FALSE(Shown(window->personsImage[1]));

    // The same window is reused, so a line without an item must hide the old picture and bring the
    // second and third portraits back.
    window->Create(Line({"lucy", "henry", "vodud"}, {"Lucy", "Henry", "Vodud"},
                        {V::Normal, V::Normal, V::Surprise}, 2),
                   false);
    EXPECT_FALSE(Shown(window->specialObjectImage));
    EXPECT_TRUE(Shown(window->personsImage[1]));
    EXPECT_TRUE(Shown(window->personsImage[2]));
    EXPECT_EQ(SpriteOf(window->personsImage[2]), "vodud_surprise");

    // With neither an item nor a third person, the third place stays empty instead of keeping
    // Vodud from the line before.
    window->Create(Line({"lucy", "henry", ""}, {}, {V::Normal, V::Normal, V::None}, 1), false);
    EXPECT_FALSE(Shown(window->personsImage[2]));
    EXPECT_FALSE(Shown(window->specialObjectImage));
}

TEST_F(MapDialogWindowTest, TheSpeakerGetsTheCloudAndTheName) {
    // "Vodud" speaks the first line of the port's dialog and is shown as Arthur.
    dialogs->Create("dialog_port_build", window, false);
    // Speaker 3 is index 2 in the clouds and names.
    EXPECT_EQ(Clouds(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(TextOf(window->personNames[2]), "Arthur");
    dialogs->NextDialog();
    EXPECT_EQ(Clouds(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(TextOf(window->personNames[0]), "Lucy");
    // The others keep what they showed.
    EXPECT_EQ(TextOf(window->personNames[2]), "Arthur");

    // A speaker outside 1 to 3 shows no cloud and changes no name.
    for (int32_t speaker : {-1, 0, 4}) {
        // Anna, Ben and Carl are given just so that a wrong write would show. Speaker 0 would
        // become index -1 and speaker 4 index 3, both outside the three persons, so the window has
        // to leave Lucy and Arthur standing.
        window->Create(Line({"lucy", "henry", ""}, {"Anna", "Ben", "Carl"},
                            {V::Normal, V::Normal, V::None}, speaker),
                       false);
        EXPECT_EQ(Clouds(), (std::vector<bool>{false, false, false})) << speaker;
        EXPECT_EQ(TextOf(window->personNames[0]), "Lucy") << speaker;
        EXPECT_EQ(TextOf(window->personNames[2]), "Arthur") << speaker;
    }
}

}  // namespace
}  // namespace game
