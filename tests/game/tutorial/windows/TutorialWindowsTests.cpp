/*
 * Drives the two windows that can end the tutorial early, inside a DropsWorld whose game time the
 * tests step by hand. The question window is opened through the UI controller and shows its
 * content after a delay, so tests step past that delay before they answer. Answers are given by
 * calling OnYes and OnNo directly, and the effects are read from the window stack, the top bar,
 * the blend and the tutorial manager.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep1Controller.h"
#include "game/tutorial/windows/CompleteTutorialWindow.h"
#include "game/tutorial/windows/SkipTutorialWindow.h"
#include "game/ui/MobileBlurBlend.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/support/DropsWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace game {
namespace {

// A new fixture is made for each test, so the world, its tutorial progress and its windows start
// afresh.
class TutorialWindowsTest : public ::testing::Test {
protected:
    // The built window is switched off and then registered under its type. Showing that type
    // brings up this very object, which is why the tests can compare the last window with skip.
    void SetUp() override {
        engine::GameObject* go = SkipTutorialWindow::BuildTemplate(world.windowsParent());
        go->SetActive(false);
        skip = go->GetComponent<SkipTutorialWindow>();
        world.ui()->windowsCreator->Set(WindowType::SkipTutorialWindow, skip);
    }

    // A top canvas without a CanvasGroup counts as taking input, as nothing there would block it.
    bool TopBarTakesInput() const {
        auto* group = world.ui()->TopCanvas()->gameObject()->GetComponent<engine::CanvasGroup>();
        return group == nullptr || group->interactable();
    }
    bool TopBarShown() const {
        return world.ui()->TopPanelController()->gameObject()->activeSelf();
    }
    bool BlendShown() const { return world.ui()->mobileBlurBlend->gameObject()->activeSelf(); }

    testsupport::DropsWorld world;
    // Not owned: the window hangs under the world's windows parent.
    SkipTutorialWindow* skip = nullptr;
};

TEST_F(TutorialWindowsTest, TheQuestionShowsAfterTheDelayAndBlocksTheTopBarMeanwhile) {
    world.ui()->ShowSkipTutorialWindow();
    ASSERT_TRUE(world.windows->IsLastWindow(skip));
    EXPECT_TRUE(GameManager::DisableBackButton);
    EXPECT_FALSE(TopBarTakesInput());
    EXPECT_FALSE(skip->content->activeSelf());
    EXPECT_FALSE(BlendShown());
    EXPECT_TRUE(TopBarShown());
    // Brackets the delay: after 2.4 seconds the content is still hidden, after 2.6 it is shown.
    // The window itself is on the stack from the start, which is what blocks input in between.
    world.game().StepSeconds(2.4);
    EXPECT_FALSE(skip->content->activeSelf());
    world.game().StepSeconds(0.2);
    EXPECT_TRUE(skip->content->activeSelf());
    EXPECT_TRUE(BlendShown());
    EXPECT_FALSE(TopBarShown());

    // Back does not close it.
    world.player->SetIsTutorialCompleted(true);
    // Tried with the tutorial marked completed, so an unfinished tutorial cannot be the reason
    // that the window stays.
    world.game().PressBack();
    world.game().Step();
    EXPECT_TRUE(world.windows->IsLastWindow(skip));
}

TEST_F(TutorialWindowsTest, YesIsOfferedOnlyOnceTheMapHasRegisteredAFirstStep) {
    // Without a registered first step only "No" is offered, and "Yes" does nothing.
    world.tutorial->Step1 = {};
    world.ui()->ShowSkipTutorialWindow();
    world.game().StepSeconds(2.6);
    EXPECT_FALSE(skip->yesButton->gameObject()->activeSelf());
    // Called directly, because the button is hidden at this point. The window must stay on top, so
    // the player can still answer "No".
    skip->OnYes();
    EXPECT_TRUE(world.windows->IsLastWindow(skip));
    // Closed by hand so that the next show runs its delay again and decides anew about the button.
    world.windows->RemoveWindow();

    // The map's step 1 waits inactive in the scene until the map registers it.
    world.tutorial->InitOnMap();
    ASSERT_TRUE(world.tutorial->Step1);
    EXPECT_FALSE(world.tutorial->Step1->gameObject()->activeSelf());
    world.ui()->ShowSkipTutorialWindow();
    world.game().StepSeconds(2.6);
    EXPECT_TRUE(skip->yesButton->gameObject()->activeSelf());
    // Clears earlier sounds, so the count below belongs to the answer alone.
    world.ClearSounds();
    skip->OnYes();
    EXPECT_EQ(world.Sounds("button_click"), 1);
    EXPECT_FALSE(world.windows->HasWindows());
    // "Yes" starts the first step without completing it: its object is active and tutorial mode is
    // on, while step1 is still open.
    EXPECT_TRUE(world.tutorial->Step1->gameObject()->activeSelf());
    EXPECT_TRUE(world.tutorial->InTutorialMode);
    EXPECT_FALSE(world.tutorial->IsAllCompleted());
    EXPECT_FALSE(world.tutorial->IsTutorialCompleted("step1"));
}

TEST_F(TutorialWindowsTest, NoSkipsTheWholeTutorialAndRunsTheMapStartItHeldBack) {
    // Declared before the token, so the counter the callback refers to outlives the subscription.
    int completed = 0;
    engine::Subscription token =
        world.tutorial->OnTutorialCompleted.Subscribe([&] { ++completed; });
    world.ui()->ShowSkipTutorialWindow();
    world.game().StepSeconds(2.6);
    world.ClearSounds();
    skip->OnNo();
    EXPECT_EQ(world.Sounds("button_click"), 1);
    // No frame is stepped after OnNo, so these results must be there as soon as the call returns.
    // Feature tours such as "bookstrigger" count as done too, and the completion event comes once,
    // not once a step.
    EXPECT_TRUE(world.tutorial->IsAllCompleted());
    EXPECT_TRUE(world.player->IsTutorialCompleted());
    EXPECT_TRUE(world.tutorial->IsTutorialCompleted("step1"));
    EXPECT_TRUE(world.tutorial->IsTutorialCompleted("bookstrigger"));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(
        std::filesystem::exists(world.game().dataDir() / std::string(PlayerManager::SaveFileName)));
    EXPECT_FALSE(world.windows->HasWindows());
    EXPECT_FALSE(skip->gameObject()->activeSelf());
    EXPECT_FALSE(GameManager::DisableBackButton);
    EXPECT_TRUE(TopBarTakesInput());
    EXPECT_TRUE(TopBarShown());
    EXPECT_FALSE(BlendShown());
}

TEST_F(TutorialWindowsTest, ClosedBeforeTheQuestionShowsNothingLater) {
    world.ui()->ShowSkipTutorialWindow();
    world.game().StepSeconds(1.0);
    world.windows->RemoveWindow();
    // Brings the total to 3.0 seconds, past the delay of about 2.5, so a delayed show that
    // survived the closing would turn up here.
    world.game().StepSeconds(2.0);
    EXPECT_FALSE(skip->content->activeSelf());
    EXPECT_FALSE(BlendShown());
    EXPECT_TRUE(TopBarShown());
}

TEST_F(TutorialWindowsTest, CompleteWindowYesSkipsTheRestNoReturnsToTheStep) {
    engine::GameObject* go = CompleteTutorialWindow::BuildTemplate(world.windowsParent());
    auto* complete = go->GetComponent<CompleteTutorialWindow>();
    // This template comes out of BuildTemplate already inactive, whereas the fixture has to switch
    // the question window off itself.
    EXPECT_FALSE(go->activeSelf());
    complete->Show();
    EXPECT_TRUE(go->activeSelf());
    complete->OnNo();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(world.tutorial->IsAllCompleted());

    // The same object is shown a second time, so "No" must leave it reusable and the tutorial
    // untouched.
    complete->Show();
    complete->OnYes();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(world.tutorial->IsAllCompleted());
}

}  // namespace
}  // namespace game
