/*
 * Plays the guided crowbar, wood, rake and cobweb puzzle inside the real story scene, with touches
 * at screen points computed from the objects themselves. Two state machines run side by side: the
 * story controller's stage and the tutorial step's sub-step, and the tests check that each moves
 * the other on at the right moment. The step needs steps 1 to 15 completed and waits until both
 * opening dialogs are over. While it runs it holds back the story's ending until its last tap;
 * when it is skipped or not yet due, the story must finish by its own rules, and only once.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageManager.h"
#include "game/save/PlayerManager.h"
#include "game/story/dialog/CutsceneDialogs.h"
#include "game/story/scripted/Cutscene01Part2Controller.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/steps/TutorialStep15AndHalfController.h"
#include "tests/game/story/StoryHarness.h"

#include <gtest/gtest.h>

#include <string>

// The tour's guided puzzle inside the railway tower's second story, played
// with the real story through the start-up harness.
namespace game::storytest {
namespace {

using Cutscene::Cutscene01Part2Controller;
using Stage = Cutscene01Part2Controller::Stage;
using Step = TutorialStep15AndHalfController;
using M = NewTutorialManager;

// For objects placed in the world: the main camera turns their position into a screen point for a
// touch.
engine::Vec2 WorldScreen(const engine::GameObject* go) {
    return engine::Camera::main()->WorldToScreenPoint(go->transform()->position().xy());
}

engine::Vec2 UiScreen(const engine::Component* c) {
    // Positions are read right after layout changes, so the canvases are updated first; otherwise
    // the centre could be that of an earlier layout.
    engine::Canvas::ForceUpdateCanvases();
    auto* rt = c->gameObject()->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = c->gameObject()->GetComponentInParent<engine::Canvas>();
    // The root canvas does the conversion, because a nested canvas has no screen mapping of its
    // own to rely on here.
    return canvas->rootCanvas()->CanvasToScreen().Apply(rt->WorldCenter());
}

bool ColliderOn(const engine::GameObject* go) {
    const auto* collider = go->GetComponent<engine::Collider2D>();
    // An object without a collider counts as one that cannot be touched.
    return collider != nullptr && collider->enabled();
}

// Every test starts on the map with steps 1 to 15 recorded. The To... helpers build on each other,
// each playing the story from its start up to a given sub-step.
class TutorialCutsceneStep : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = BootStory(data_.path(), "story_railway_tower.json");
        ASSERT_TRUE(game_);
        // A player just past step 15: the save had the tour skipped.
        GameManager::PlayerManager->SetIsTutorialCompleted(false);
        tutorial_ = GameManager::NewTutorialManager.Get();
        // The old progress is cleared before the steps are added, so that just these fifteen ids
        // are recorded and step15AndHalf is still open.
        tutorial_->RemoveProgress();
        for (int i = 1; i <= 15; ++i) {
            tutorial_->AddCompletedStep("step" + std::to_string(i));
        }
    }
    void TearDown() override {
        game_.reset();
        ResetStatics();
    }

    // Searched for on every call, since the controller exists only while the story is loaded;
    // before that the result is null.
    static Cutscene01Part2Controller* Tower() {
        return engine::GameObject::FindObjectOfType<Cutscene01Part2Controller>();
    }
    Step* TheStep() const { return tutorial_->Step15AndHalf.Get(); }
    bool UntilStage(Stage stage, int frames = 600) {
        return Until(
            *game_, [stage] { return Tower() != nullptr && Tower()->stage() == stage; }, frames,
            "the tower's next stage");
    }
    void TurnLines(Stage from) {
        // Turns lines until the stage changes, at most six times, so a dialog that never ends
        // fails the test instead of hanging it. The two frames let the dialog react before the
        // stage is read again.
        for (int i = 0; i < 6 && Tower()->stage() == from; ++i) {
            Tower()->cutsceneDialogs->ShowNext();
            game_->StepFrames(2);
        }
        ASSERT_NE(Tower()->stage(), from);
    }
    // The video and both dialogs: the step starts over the waiting crowbar.
    void ToStepStart() {
        launch_ = std::make_unique<StoryLaunch>("railway_tower_2");
        ASSERT_TRUE(Until(
            *game_, [] { return Tower() != nullptr; }, 4000, "the story"));
        ASSERT_TRUE(UntilStage(Stage::FirstDialog));
        TurnLines(Stage::FirstDialog);
        TurnLines(Stage::SecondDialog);
        ASSERT_EQ(Tower()->stage(), Stage::CrowbarArmed);
        ASSERT_NE(TheStep(), nullptr);
        ASSERT_TRUE(TheStep()->gameObject()->activeSelf());
    }
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        game_->TouchDown(from);
        game_->StepFrames(1);
        // The finger moves in eight equal parts with a frame after each, so the game sees a real
        // drag and not a jump. From x = 0 to x = 800 it passes 100, 200 and so on up to 800, where
        // it is released.
        for (int i = 1; i <= 8; ++i) {
            game_->TouchMove(from + (to - from) * (static_cast<float>(i) / 8.0f));
            game_->StepFrames(1);
        }
        game_->TouchUp(to);
        game_->StepFrames(2);
    }
    // Where a carried item rests in the bag, and so where each drag begins.
    engine::Vec2 Slot() { return UiScreen(Tower()->inventoryButton.Get()); }
    void TapNamed(const std::string& name) {
        std::vector<engine::GameObject*> found = engine::ScriptRunner::FindTappable(name);
        ASSERT_EQ(found.size(), 1u) << name << "; " << engine::ScriptRunner::DescribeScreen();
        game_->Tap(UiScreen(found[0]->transform()));
        game_->StepFrames(2);
    }
    // Upper left, on no copy, hole or item.
    void TapBeside() {
        game_->Tap({40.0f, 300.0f});
        game_->StepFrames(2);
    }
    bool PopupShows(const std::string& key) const {
        const TutorialPopup* popup = TheStep()->popup.Get();
        return popup->gameObject()->activeInHierarchy() &&
               popup->descText->text() == GameManager::LanguageManager->GetLockit(key);
    }
    bool HandShown() const { return TheStep()->tutorialHand->gameObject()->activeSelf(); }
    // Sub-step 1 read: the crowbar waits with the hand.
    void ToSubStep2() {
        ToStepStart();
        // The same time ExpectFullOverlay() gives the overlay to finish its fade before the tap.
        game_->StepSeconds(0.6);
        TapBeside();
        ASSERT_EQ(TheStep()->CurrentStep(), 2);
    }
    void ToSubStep3() {
        ToSubStep2();
        // The crowbar on the closed door is the story's own move; the tutorial follows it to
        // sub-step 3.
        Drag(Slot(), WorldScreen(Tower()->closedDoor.Get()));
        ASSERT_EQ(TheStep()->CurrentStep(), 3);
    }
    // An overlay without a hole, the popup with its next arrow; any tap goes on.
    void ExpectFullOverlay(const char* key) {
        engine::Spotlight* full = TheStep()->circleBlend.Get();
        ASSERT_TRUE(full->gameObject()->activeSelf()) << key;
        EXPECT_EQ(full->cutout(), (engine::Vec2{0.0f, 0.0f})) << key;
        // The overlay is active at once, but its fill and outline reach their final alpha only
        // after the fade.
        game_->StepSeconds(0.6);
        EXPECT_FLOAT_EQ(full->fillColor.a, M::FirstShapeFillColorAlpha) << key;
        EXPECT_FLOAT_EQ(full->outlineColor.a, M::FirstShapeOutlineColorAlpha) << key;
        EXPECT_TRUE(PopupShows(key)) << key;
        EXPECT_TRUE(TheStep()->popup->nextImage->gameObject()->activeSelf()) << key;
    }

    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestGame> game_;
    std::unique_ptr<StoryLaunch> launch_;
    NewTutorialManager* tutorial_ = nullptr;
};

TEST_F(TutorialCutsceneStep, TheGuidedPuzzleFromTheCrowbarToTheEndingWhichRunsOnce) {
    ToStepStart();
    Step* step = TheStep();
    Cutscene01Part2Controller* t = Tower();
    EXPECT_TRUE(tutorial_->InTutorialMode);
    EXPECT_EQ(step->CurrentStep(), 1);
    EXPECT_FALSE(HandShown());
    ExpectFullOverlay("cutscene_tutorial_step_1");
    TapBeside();
    EXPECT_EQ(step->CurrentStep(), 2);
    EXPECT_FALSE(step->circleBlend->gameObject()->activeSelf());
    EXPECT_TRUE(step->arrow->activeSelf());

    // Sub-step 2: the hand's loop, which a tap on no overlay leaves alone.
    game_->StepSeconds(0.3);
    EXPECT_TRUE(PopupShows("cutscene_tutorial_step_2"));
    EXPECT_FALSE(HandShown()) << "the hand waits half a second";
    // Together with the 0.3 seconds above this makes 0.65, just past the half second the hand
    // waits.
    game_->StepSeconds(0.35);
    EXPECT_TRUE(HandShown());
    step->OnCircleBlendClicked();
    EXPECT_EQ(step->CurrentStep(), 2);
    // A finger on the screen hides it at once.
    game_->TouchDown({40.0f, 300.0f});
    game_->StepFrames(1);
    EXPECT_FALSE(HandShown());
    game_->TouchUp({40.0f, 300.0f});
    // Three times the hand's delay, so a timer that was still running would have brought it back
    // by now.
    game_->StepSeconds(1.5);
    EXPECT_FALSE(HandShown()) << "it stays away until a missed drop";
    // The crowbar beside the door bounces home and brings the hand back.
    const engine::Vec3 door = t->closedDoor->transform()->position();
    // The drop point is 500 units left of the door and 300 above it, which is a clear miss.
    Drag(Slot(), engine::Camera::main()->WorldToScreenPoint(
                     engine::Vec2{door.x - 500.0f, door.y + 300.0f}));
    EXPECT_FALSE(HandShown());
    // 1.2 seconds for the crowbar's way home, then the hand's usual delay, and 0.1 to spare.
    game_->StepSeconds(1.2 + Step::HandDelay + 0.1);
    EXPECT_TRUE(HandShown());

    // The chain: sub-step 3 locks the wood and the rake and frames the hint.
    Drag(Slot(), WorldScreen(t->closedDoor.Get()));
    ASSERT_EQ(t->stage(), Stage::WoodAndRake);
    EXPECT_EQ(step->CurrentStep(), 3);
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(ColliderOn(t->woodOnObject.Get()));
    EXPECT_FALSE(ColliderOn(t->rakeObject.Get()));
    game_->StepSeconds(0.3);
    EXPECT_EQ(step->circleBlend2->cutout(), Step::HintHole);
    EXPECT_TRUE(PopupShows("cutscene_tutorial_step_3"));
    TapBeside();
    game_->StepSeconds(0.6);
    EXPECT_TRUE(step->darkerBlend);
    EXPECT_FLOAT_EQ(step->circleBlend2->fillColor.a, M::SecondShapeFillColorAlpha);
    // The hint copy uses the story's own hint; sub-step 4 waits for the comet.
    TapNamed("hintButtonCopy");
    EXPECT_FALSE(t->hintButton->IsInteractable()) << "the real hint refills";
    EXPECT_EQ(step->CurrentStep(), 3);
    // The comet is still under way after 0.5 seconds and has hit by 1.1, so the two checks show
    // that the hit, and not the tap, starts sub-step 4.
    game_->StepSeconds(0.5);
    EXPECT_EQ(step->CurrentStep(), 3);
    game_->StepSeconds(0.6);
    EXPECT_TRUE(t->hit->activeSelf());
    EXPECT_EQ(step->CurrentStep(), 4);
    EXPECT_TRUE(ColliderOn(t->woodOnObject.Get()));
    // A second comet's hit starts nothing again.
    step->StartStep4();
    EXPECT_EQ(step->CurrentStep(), 4);

    // Sub-steps 4 and 5: the copies' taps reach the story's own selection.
    game_->StepSeconds(0.3);
    EXPECT_EQ(step->circleBlend3->cutout(), Step::ItemHole);
    TapNamed("woodsButton");
    // The copy's tap selects the wood in the story, which swaps the two wood objects, and moves
    // the tutorial on in the same go.
    EXPECT_EQ(step->CurrentStep(), 5);
    EXPECT_TRUE(t->woodOffObject->activeSelf());
    EXPECT_FALSE(t->woodOnObject->activeSelf());
    game_->StepSeconds(0.3);
    EXPECT_TRUE(PopupShows("cutscene_tutorial_step_5"));
    TapNamed("rakeButton");
    EXPECT_EQ(t->stage(), Stage::RakeFlying);
    EXPECT_FALSE(step->circleBlend4->gameObject()->activeSelf());
    // The rake needs up to 1.1 seconds to reach the bag. Sub-step 6 starts with its arrival and
    // not with the tap on the copy.
    game_->StepSeconds(1.1);
    ASSERT_EQ(t->stage(), Stage::RakeInSlot);
    EXPECT_EQ(step->CurrentStep(), 6);
    ExpectFullOverlay("cutscene_tutorial_step_6");
    TapBeside();
    // This tap only clears the overlay so that the rake can be dragged; sub-step 7 comes with the
    // drop on the cobweb.
    EXPECT_FALSE(step->circleBlend->gameObject()->activeSelf());

    // The rake on the cobweb: the ending waits for sub-step 7's tap.
    Drag(Slot(), WorldScreen(t->scobwebObject.Get()));
    ASSERT_EQ(t->stage(), Stage::Ending);
    EXPECT_EQ(step->CurrentStep(), 7);
    ExpectFullOverlay("cutscene_tutorial_step_7");
    // Time alone must not start the ending: the stage is already Ending, but the count stays at 0
    // until the tap.
    game_->StepSeconds(1.5);
    EXPECT_EQ(t->endingsStarted(), 0);
    EXPECT_EQ(t->stage(), Stage::Ending);
    TapBeside();
    EXPECT_TRUE(tutorial_->IsTutorialCompleted("step15AndHalf"));
    EXPECT_FALSE(tutorial_->InTutorialMode);
    EXPECT_FALSE(step->gameObject()->activeSelf());
    EXPECT_EQ(t->endingsStarted(), 1);
    // A skip after the end runs the stored ending no second time.
    step->FinishAfterSkip();
    EXPECT_EQ(t->endingsStarted(), 1);
    game_->StepSeconds(1.2);
    EXPECT_EQ(t->stage(), Stage::ClosingDialog);
}

TEST_F(TutorialCutsceneStep, ASkipLeavesThePuzzlePlayableAndTheStoryEndsOnce) {
    struct Case {
        const char* when;
        bool atLastStep;
    };
    // In the first case nothing has been solved beyond the door, and the player must be able to
    // finish without help. In the second the ending is already stored and waiting for a tap, so
    // the skip itself has to start it.
    for (const Case& k : {Case{"in the hint's sub-step", false}, Case{"at the last tap", true}}) {
        SCOPED_TRACE(k.when);
        ToSubStep3();
        Cutscene01Part2Controller* t = Tower();
        if (k.atLastStep) {
            TapNamed("hintButtonCopy");
            // Longer than the comet's flight, so that the wood's copy is there to be tapped.
            game_->StepSeconds(1.3);
            TapNamed("woodsButton");
            TapNamed("rakeButton");
            game_->StepSeconds(1.1);
            // After the flight, time for sub-step 6's overlay to fade in before it is tapped away.
            game_->StepSeconds(0.6);
            TapBeside();
            Drag(Slot(), WorldScreen(t->scobwebObject.Get()));
            ASSERT_EQ(TheStep()->CurrentStep(), 7);
        }
        tutorial_->SkipTutorial();
        EXPECT_FALSE(TheStep()->gameObject()->activeSelf());
        EXPECT_FALSE(HandShown());
        // In the first case the collider locked by sub-step 3 must be on again. In the second the
        // wood has been taken and its object is off, so the collider no longer matters.
        EXPECT_TRUE(ColliderOn(t->woodOnObject.Get()) || !t->woodOnObject->activeSelf());
        if (!k.atLastStep) {
            EXPECT_EQ(t->endingsStarted(), 0);
            // The story's own way: the wood, the rake, the cobweb.
            game_->Tap(WorldScreen(t->woodOnObject.Get()));
            game_->StepFrames(2);
            game_->Tap(WorldScreen(t->rakeObject.Get()));
            game_->StepFrames(2);
            game_->StepSeconds(1.1);
            ASSERT_EQ(t->stage(), Stage::RakeInSlot);
            Drag(Slot(), WorldScreen(t->scobwebObject.Get()));
        }
        // One start in both cases: by the drop on the cobweb in the first, by the skip in the
        // second.
        EXPECT_EQ(t->endingsStarted(), 1);
        game_->StepSeconds(1.2);
        EXPECT_EQ(t->stage(), Stage::ClosingDialog);
        // A further request for the ending must be ignored once it has started.
        t->ShowEndCutscene();
        EXPECT_EQ(t->endingsStarted(), 1);
        // Next case from a fresh player just past step 15.
        game_->LoadScene(Config::MAP_SCENE_ID);
        ASSERT_TRUE(RunToMap(*game_));
        GameManager::PlayerManager->SetIsTutorialCompleted(false);
        // Fetched again, so the next case does not depend on a pointer taken before the scene was
        // loaded.
        tutorial_ = GameManager::NewTutorialManager.Get();
        tutorial_->RemoveProgress();
        for (int i = 1; i <= 15; ++i) {
            tutorial_->AddCompletedStep("step" + std::to_string(i));
        }
    }
}

TEST_F(TutorialCutsceneStep, TheHandAndTheItemHolesFollowTheScreenAndStandOverTheirTargets) {
    // Both sizes have the same shape, the second twice as large, so a position fixed in pixels
    // would pass at one size at most.
    for (const engine::Vec2 size :
         {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{2560.0f, 1440.0f}}) {
        SCOPED_TRACE(size.x);
        game_->SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
        game_->StepFrames(2);
        ToSubStep2();
        Step* step = TheStep();
        Cutscene01Part2Controller* t = Tower();
        // The hand and the holes are placed from the size of the step's parent, so the expected
        // values are worked out from it too.
        const engine::Vec2 parent =
            engine::RectTransform::Of(step->gameObject()->parentObject()->transform())->size();
        // The hand moves straight up: x stays at its first position, and y is half the parent's
        // height plus a fixed rise. A parent 1080 high would give 540 plus the rise.
        EXPECT_EQ(step->secondAnchoredPosition,
                  (engine::Vec2{Step::HandFirst.x, parent.y * 0.5f + Step::HandSecondRise}));
        // Halfway up its second move the hand is above the bag, below the door's top.
        game_->StepSeconds(Step::HandDelay + Step::HandFirstTime + Step::HandSecondTime * 0.5);
        const engine::Vec2 hand = UiScreen(step->tutorialHand.Get());
        const engine::Vec2 bag = Slot();
        // The margins grow with the screen: at a height of 720 the hand must be more than 36
        // pixels above the bag and less than 144 above the door's centre; at 1440 the limits are
        // 72 and 288.
        EXPECT_GT(hand.y, bag.y + 0.05f * size.y);
        EXPECT_LT(hand.y, WorldScreen(t->closedDoor.Get()).y + 0.2f * size.y);

        Drag(Slot(), WorldScreen(t->closedDoor.Get()));
        TapNamed("hintButtonCopy");
        game_->StepSeconds(1.3);
        ASSERT_EQ(step->CurrentStep(), 4);
        for (engine::Spotlight* overlay : {step->circleBlend3.Get(), step->circleBlend4.Get()}) {
            // The place is a fraction of half the parent's size, measured from its anchor. With a
            // width of 1920, a fraction of 0.5 would be 480 units.
            EXPECT_EQ(overlay->rectTransform()->anchoredPosition(),
                      (engine::Vec2{Step::ItemPlace.x * parent.x * 0.5f,
                                    Step::ItemPlace.y * parent.y * 0.5f}));
        }
        // On screen the hole and the wood's copy are on the wood.
        const engine::Vec2 wood = WorldScreen(t->woodOnObject.Get());
        const engine::Vec2 hole = UiScreen(step->circleBlend3.Get());
        // One percent of the screen: 12.8 pixels across and 7.2 up at the smaller size, twice that
        // at the larger.
        EXPECT_NEAR(hole.x, wood.x, 0.01f * size.x);
        EXPECT_NEAR(hole.y, wood.y, 0.01f * size.y);
        EXPECT_NEAR(UiScreen(step->woodsButton.Get()).x, wood.x, 0.01f * size.x);
        // The step is left unfinished at sub-step 4, so it is still open and the second size can
        // play it from the start without new progress being recorded.
        game_->LoadScene(Config::MAP_SCENE_ID);
        ASSERT_TRUE(RunToMap(*game_));
        tutorial_ = GameManager::NewTutorialManager.Get();
    }
}

TEST_F(TutorialCutsceneStep, BeforeStep15TheRegisteredStepStaysOffAndTheStoryEndsByItself) {
    tutorial_->RemoveProgress();
    // Step 15 is left out on purpose: the controller is registered when the story loads, but it is
    // not yet due.
    for (int i = 1; i <= 14; ++i) {
        tutorial_->AddCompletedStep("step" + std::to_string(i));
    }
    launch_ = std::make_unique<StoryLaunch>("railway_tower_2");
    ASSERT_TRUE(Until(
        *game_, [] { return Tower() != nullptr; }, 4000, "the story"));
    ASSERT_TRUE(UntilStage(Stage::FirstDialog));
    TurnLines(Stage::FirstDialog);
    TurnLines(Stage::SecondDialog);
    ASSERT_NE(TheStep(), nullptr) << "registered";
    EXPECT_FALSE(TheStep()->gameObject()->activeSelf());
    Cutscene01Part2Controller* t = Tower();
    // Nothing is locked or framed here, so the wood and the rake can be tapped as soon as the door
    // is open.
    Drag(Slot(), WorldScreen(t->closedDoor.Get()));
    game_->Tap(WorldScreen(t->woodOnObject.Get()));
    game_->StepFrames(2);
    game_->Tap(WorldScreen(t->rakeObject.Get()));
    game_->StepFrames(2);
    game_->StepSeconds(1.1);
    Drag(Slot(), WorldScreen(t->scobwebObject.Get()));
    // With no sub-step 7 to wait for, the drop on the cobweb starts the ending directly, and
    // finishing the puzzle this way does not record the step.
    EXPECT_EQ(t->endingsStarted(), 1);
    EXPECT_FALSE(tutorial_->IsTutorialCompleted("step15AndHalf"));
}

}  // namespace
}  // namespace game::storytest
