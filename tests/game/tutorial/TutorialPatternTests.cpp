/*
 * Checks the timing of single tutorial pieces on a bare canvas, without booting the app: the
 * overlay and its hole, the copied button, the popup, the countdown and the activator. The
 * fixtures build a step from its template and move time on with StepSeconds, whose waits add up
 * from the start of the sequence. Values are sampled shortly before and after a change is due, so
 * the small margins in the waits matter. The activator test needs no step and restarts the run for
 * each of its cases.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/ObjectActivatorAfterTutorial.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/steps/TutorialStep1Controller.h"
#include "game/tutorial/steps/TutorialStep7Controller.h"
#include "tests/game/save/SaveTestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using M = NewTutorialManager;

// Step 1 over a stand-in of the map's play button, in a 1920x1080 interface,
// with the tutorial and the player of a new game.
class TutorialPattern : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = engine::RectTransform::Create("Canvas");
        root->gameObject()->AddComponent<engine::CanvasScaler>();
        root->gameObject()->AddComponent<engine::Canvas>();
        // The tests on this fixture send taps, for which the interface has an event system. The
        // countdown fixture below does without one, as it never taps.
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto* play = engine::RectTransform::Create("SuperPlayButton", root);
        // Anchored to the middle of the lower edge: the centre lies at x = 1920 * 0.5 = 960 and y
        // = 33 + 120 / 2 = 93, the point the copy is later compared with.
        play->Place({0.5f, 0.0f}, {0.0f, 33.0f}, {380.0f, 120.0f});
        play->gameObject()->AddComponent<engine::Image>();
        // Counts taps that reach the real button. The tests expect it to stay at zero, because the
        // copy or the overlay has to take them.
        play->gameObject()->AddComponent<engine::Button>()->onClick.Add([this] { ++realPlays; });
        step = TutorialStep1Controller::BuildTemplate(root, play->gameObject());
        run.game->Step();
    }

    engine::Spotlight* Overlay() const { return step->circleBlend.Get(); }
    engine::Vec2 CopyCentre() const {
        engine::Canvas::ForceUpdateCanvases();
        // The step's superPlayButton is the copy it shows over the map, not the real button
        // created in SetUp.
        auto* rt = engine::RectTransform::Of(step->superPlayButton->transform());
        return step->superPlayButton->gameObject()
            ->GetComponentInParent<engine::Canvas>()
            ->CanvasToScreen()
            .Apply(rt->WorldCenter());
    }

    // As a member, the run exists before SetUp creates the first object and is still there when
    // the test body ends.
    savetest::GameRun run;
    TutorialStep1Controller* step = nullptr;
    int realPlays = 0;
};

TEST_F(TutorialPattern, TheHoleFollowsTheClearOverlayAQuarterSecondLater) {
    step->StartStep();
    EXPECT_TRUE(run.tutorial->InTutorialMode);
    EXPECT_EQ(Overlay()->cutout(), (engine::Vec2{1.0f, 1.0f}));
    EXPECT_FALSE(step->superPlayButton->gameObject()->activeSelf());
    // Just past the half second the overlay's fade takes: the copy and its arrow are already
    // there, while the cutout still has its closed value of (1, 1).
    run.game->StepSeconds(0.52);
    EXPECT_TRUE(step->superPlayButton->gameObject()->activeSelf());
    EXPECT_TRUE(step->arrow->activeSelf());
    EXPECT_EQ(Overlay()->cutout(), (engine::Vec2{1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(Overlay()->fillColor.a, M::FirstShapeFillColorAlpha);
    EXPECT_FLOAT_EQ(Overlay()->outlineColor.a, M::FirstShapeOutlineColorAlpha);
    // At 0.79 s in all, the quarter second after the fade is over as well, and the hole has its
    // final size.
    run.game->StepSeconds(0.27);
    EXPECT_EQ(Overlay()->cutout(), TutorialStep1Controller::Hole);
    // The copy stands over the real button, which the hole frames.
    EXPECT_NEAR(CopyCentre().x, 960.0f, 0.5f);
    EXPECT_NEAR(CopyCentre().y, 93.0f, 0.5f);
}

TEST_F(TutorialPattern, TwoQuickTapsOnALightOverlayDarkenItOnce) {
    step->StartStep();
    run.game->StepSeconds(0.8);
    const engine::Vec2 beside{300.0f, 700.0f};
    run.game->Tap(beside);
    // Half of the 0.5 s fade, so the alpha has to lie strictly between its two end values.
    run.game->StepSeconds(0.25);
    const float halfway = Overlay()->fillColor.a;
    EXPECT_GT(halfway, M::FirstShapeFillColorAlpha);
    EXPECT_LT(halfway, M::SecondShapeFillColorAlpha);
    run.game->Tap(beside);
    // The second tap neither restarts nor undoes the fade.
    EXPECT_GE(Overlay()->fillColor.a, halfway);
    // Completes the half second counted from the first tap. Had the second tap restarted the fade,
    // it would only be about halfway here.
    run.game->StepSeconds(0.25);
    EXPECT_FLOAT_EQ(Overlay()->fillColor.a, M::SecondShapeFillColorAlpha);
    EXPECT_FLOAT_EQ(Overlay()->outlineColor.a, M::SecondShapeOutlineColorAlpha);
    run.game->Tap(beside);
    // The third tap comes after the fade has ended; the wait is longer than a whole fade, so one
    // begun by mistake would show.
    run.game->StepSeconds(0.6);
    EXPECT_FLOAT_EQ(Overlay()->fillColor.a, M::SecondShapeFillColorAlpha);
    EXPECT_TRUE(step->darkerBlend);
    // Neither tap reached the map, nor finished the step.
    EXPECT_EQ(realPlays, 0);
    EXPECT_FALSE(run.tutorial->IsTutorialCompleted("step1"));
}

TEST_F(TutorialPattern, ATapOnTheCopyBeforeTheHoleOpensFinishesTheStep) {
    step->StartStep();
    run.game->StepSeconds(0.52);
    // Confirms that the tap falls between the copy's appearance and the opening of the hole; with
    // the hole open, the test would prove nothing about an early tap.
    ASSERT_EQ(Overlay()->cutout(), (engine::Vec2{1.0f, 1.0f}));
    run.game->Tap(CopyCentre());
    EXPECT_TRUE(run.tutorial->IsTutorialCompleted("step1"));
    EXPECT_FALSE(run.tutorial->InTutorialMode);
    EXPECT_FALSE(step->gameObject()->activeSelf());
    // The copy took the tap, not the real button beneath it.
    EXPECT_EQ(realPlays, 0);
    // Finishing the step also selects the sector and the location to be played.
    EXPECT_EQ(GameManager::SectorId, "sector_46");
    EXPECT_EQ(GameManager::LocationId, "lucys_trunk");
}

// Two fades of half a second run one after the other: the group from 0 to 1, then the background
// up to BackgroundAlpha. The samples fall at 0.25, 0.52, 0.77 and 1.07 s, roughly the middle and
// the end of each.
TEST_F(TutorialPattern, APopupShownWithItsBackgroundFadesInFirstAndThenDims) {
    TutorialPopup* popup = step->popup.Get();
    popup->Show(true);
    engine::CanvasGroup* group = popup->canvasGroup.Get();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    run.game->StepSeconds(0.25);
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    // The group is half visible but the background is still clear, so the two fades do not
    // overlap.
    EXPECT_FLOAT_EQ(popup->backgroundImage->color().a, 0.0f);
    run.game->StepSeconds(0.27);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    run.game->StepSeconds(0.25);
    EXPECT_NEAR(popup->backgroundImage->color().a, TutorialPopup::BackgroundAlpha * 0.5f, 0.03f);
    run.game->StepSeconds(0.3);
    EXPECT_FLOAT_EQ(popup->backgroundImage->color().a, TutorialPopup::BackgroundAlpha);
    EXPECT_EQ(popup->backgroundImage->color().r, 0.0f);

    // Without the background the dim stays clear.
    popup->ChangeBackgroundColorAlpha(0.0f);
    // The first showing left the background dimmed, so it is cleared by hand before this one. The
    // wait of 1.2 s outlasts both fades together, giving a wrongly started dim time to appear.
    popup->Show(false);
    run.game->StepSeconds(1.2);
    EXPECT_FLOAT_EQ(popup->backgroundImage->color().a, 0.0f);
}

TEST_F(TutorialPattern, AnActivatorShowsItsObjectWhenTheTutorialEndsAndLeavesNoListener) {
    // Three of the four combinations are run. A tutorial completed before leaves no listener to
    // remove, so destroying the object early would check nothing more there.
    struct Case {
        bool completedBefore;
        bool destroyEarly;
    };
    for (Case c : {Case{true, false}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << c.completedBefore << c.destroyEarly);
        run.Restart();
        run.player->SetIsTutorialCompleted(c.completedBefore);
        // Other objects may listen to the same event, so the counts are compared with this
        // starting number and not with zero.
        const size_t before = run.tutorial->OnTutorialCompleted.Count();
        engine::GameObject* go = engine::GameObject::Create("LibraryButton");
        go->AddComponent<ObjectActivatorAfterTutorial>();
        // The activator does its work in the first step after it is added; only then is the object
        // hidden and the listener in place.
        run.game->Step();
        EXPECT_EQ(go->activeSelf(), c.completedBefore);
        EXPECT_EQ(run.tutorial->OnTutorialCompleted.Count(), before + (c.completedBefore ? 0 : 1));
        if (c.destroyEarly) {
            engine::Destroy(go);
            // Destruction gets a step to take effect before the listeners are counted.
            run.game->Step();
            EXPECT_EQ(run.tutorial->OnTutorialCompleted.Count(), before);
            continue;
        }
        run.tutorial->SkipTutorial();
        EXPECT_TRUE(go->activeSelf());
        // The listener is gone once it has shown the object, without waiting for the object's
        // destruction.
        EXPECT_EQ(run.tutorial->OnTutorialCompleted.Count(), before);
        engine::Destroy(go);
        run.game->Step();
    }
}

// Step 7's drawn tooltip counting an upgrade down, alone in a 1920x1080 interface.
class TutorialCountdown : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = engine::RectTransform::Create("Canvas");
        root->gameObject()->AddComponent<engine::CanvasScaler>();
        root->gameObject()->AddComponent<engine::Canvas>();
        step = TutorialStep7Controller::BuildTemplate(root);
        run.game->Step();
    }
    std::string Time() const { return step->upgradeInProgressTimeText->text(); }
    float Fill() const { return step->progressFillImage->fillAmount(); }
    bool Finished() const { return step->fakeUpgradeFinished->activeInHierarchy(); }
    bool PopupShown() const { return step->popup->gameObject()->activeSelf(); }

    savetest::GameRun run;
    TutorialStep7Controller* step = nullptr;
};

// Each number stays for one second, and the fill grows as 1 - rest / 5: 0 at five seconds left,
// 0.4 at three, 1 at none. The finished look follows half a second after zero, and the popup
// shortly after that.
TEST_F(TutorialCountdown, FiveSecondsCountDownASecondApartThenTheFinishedLookThenThePopup) {
    step->StartTooltipSequence(5);
    run.game->Step();
    EXPECT_TRUE(step->fakeUpgradeInProgress->activeInHierarchy());
    for (int rest = 5; rest >= 0; --rest) {
        SCOPED_TRACE(rest);
        EXPECT_EQ(Time(), Helper::FormatTime(rest));
        EXPECT_NEAR(Fill(), 1.0f - static_cast<float>(rest) / 5.0f, 1e-5f);
        EXPECT_FALSE(Finished());
        if (rest > 0) {
            // Read again after 0.95 s to show that the number does not change early; the remaining
            // 0.05 s completes the second. At zero there is no wait, so the loop ends exactly five
            // seconds in.
            run.game->StepSeconds(0.95);
            EXPECT_EQ(Time(), Helper::FormatTime(rest));
            run.game->StepSeconds(0.05);
        }
    }
    run.game->StepSeconds(0.45);
    EXPECT_FALSE(Finished());
    run.game->StepSeconds(0.1);
    EXPECT_TRUE(Finished());
    EXPECT_FALSE(step->fakeUpgradeInProgress->activeInHierarchy());
    EXPECT_FALSE(PopupShown());
    run.game->StepSeconds(0.25);
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(step->upgradeTooltipButtonObject->gameObject()->activeSelf());
    EXPECT_TRUE(step->arrow->activeSelf());
}

TEST_F(TutorialCountdown, NoTimeShowsZeroUnfilledAndFinishesHalfASecondLater) {
    step->StartTooltipSequence(0);
    run.game->Step();
    EXPECT_EQ(Time(), Helper::FormatTime(0));
    // With a total of zero the share of elapsed time would be 0 / 0, so an unfilled bar is
    // expected here instead of the full one a finished countdown shows.
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    run.game->StepSeconds(0.45);
    EXPECT_FALSE(Finished());
    run.game->StepSeconds(0.1);
    EXPECT_TRUE(Finished());
}

TEST_F(TutorialCountdown, TheTimeRunsInRealTimeWhateverTheGamesPace) {
    // At scale 0 the scaled game time stands still, so the step from 2 to 1 can only come from
    // real time.
    engine::Time::SetTimeScale(0.0);
    step->StartTooltipSequence(2);
    run.game->StepSeconds(1.05);
    EXPECT_EQ(Time(), Helper::FormatTime(1));
    // The scale is shared state and would freeze later tests. The check above is an EXPECT, so
    // this line runs even when that check fails.
    engine::Time::SetTimeScale(1.0);
}

}  // namespace
}  // namespace game
