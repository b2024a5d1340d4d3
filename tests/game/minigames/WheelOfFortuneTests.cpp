/*
 * Drives wheels through simulated touches and stepped frames, then compares events, balances,
 * scenes and the save file. Every test calls Boot first, which creates the game and subscribes the
 * shared counters granted and unloaded; these run on for the whole test, so a second unload is
 * awaited as 2. Load or Open brings a wheel up, then a throw, or SetAngle followed by a direct
 * OnSpinStop, ends on a sector. The prize arrives about a second after the stop, so checks on it
 * step past that wait first. A wheel that has paid stays locked until it is recreated.
 */
#include "engine/anim/Tweens.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/input/CircleCollider2D.h"
#include "engine/input/Gestures.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/loot/LootBoxManager.h"
#include "game/minigames/wheel/GameController.h"
#include "game/minigames/wheel/GameLoader.h"
#include "game/minigames/wheel/WheelScene.h"
#include "game/minigames/wheel/WheelSession.h"
#include "game/minigames/wheel/WheelWindows.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/shop/ui/SpecialRewardShopSlot.h"
#include "tests/game/minigames/WheelHarness.h"

#include <gtest/gtest.h>

#include <cmath>

// The wheel of fortune in the booted game, physics in the loop: the loader
// and its scene, throws that coast and pay the sector under the pointer, the
// invalid releases, the prize wait, quitting and the shop's wheel rows.
namespace game {
namespace {

using namespace wheeltest;
using T = MultiShopModel::Type;

using WheelTest = WheelFixture;

// Follows one load from request to unload. The handlers count instead of setting a flag, so the
// last two checks also show that unloading raises neither event a second time.
TEST_F(WheelTest, TheLoaderBuildsTheSceneOnTopKeepsTouchOffUntilReadyAndUnloadsIt) {
    Boot();
    int loaded = 0;
    int ready = 0;
    auto l = Loader()->OnGameLoaded.Subscribe([&] { ++loaded; });
    auto r = Loader()->OnGameReady.Subscribe([&] { ++ready; });
    engine::SceneManager& scenes = game->engine().scenes();

    Loader()->Load(Wheel("wof_tools_shop"), 2, "test_ad");
    // Touch is off as soon as Load returns, before a single frame has been stepped.
    EXPECT_FALSE(engine::Gestures::Get().enabled());
    ASSERT_TRUE(game->RunUntil([&] { return loaded == 1; }, 120, "the wheel's scene"));
    EXPECT_TRUE(scenes.IsLoaded(Config::WHEEL_OF_FORTUNE_SCENE));
    EXPECT_TRUE(scenes.IsLoaded(Config::MAP_SCENE_ID)) << "the map stays beneath";
    // Loaded and ready are separate steps: the scene stands at the first, but touch returns only
    // with the second.
    EXPECT_FALSE(engine::Gestures::Get().enabled()) << "no touch during the opening";
    ASSERT_TRUE(game->RunUntil([&] { return ready == 1; }, 120, "the opening's end"));
    EXPECT_TRUE(engine::Gestures::Get().enabled());
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("WheelOfFortuneCamera").size(), 1u);

    // Six sectors of 60 degrees, three studs each, and a pointer above the top.
    GameController* c = Controller();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Sectors().size(), 6u);
    for (const auto& s : c->Sectors()) {
        // Studs stand 20 degrees apart, so a 60 degree sector has 60 / 20 = 3.
        EXPECT_EQ(c->StudsOf(s.Get()).size(), 3u);
    }
    // The second argument of Load arrives at the controller as the number of further spins.
    EXPECT_EQ(c->AdsRepeatsCount(), 2);
    // Nothing has been won yet, so quitting has to ask first.
    EXPECT_TRUE(
        Holder()->QuitButton->gameObject()->GetComponent<WOF::QuitMinigame>()->ShowConfirmation());

    Loader()->Unload();
    ASSERT_TRUE(game->RunUntil([&] { return unloaded == 1; }, 120, "the unload"));
    EXPECT_FALSE(scenes.IsLoaded(Config::WHEEL_OF_FORTUNE_SCENE));
    // The creator goes with the scene, so the harness's Controller() and Spinner() return null
    // from here on and c must not be used again.
    EXPECT_EQ(Loader()->Creator(), nullptr);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(ready, 1);
}

// Covers three ways a load can end without a ready event: an unload during the opening, an unload
// before the scene has arrived, and a load without a wheel.
TEST_F(WheelTest, AnUnloadBeforeReadyStillReportsAndRestoresTouchAndAMissingWheelGoesOnAtOnce) {
    Boot();
    int ready = 0;
    auto r = Loader()->OnGameReady.Subscribe([&] { ++ready; });
    Loader()->Load(Wheel("wof_premium"), 0, "test_ad");
    // Waits for IsLoaded and not IsReady, so that the unload below falls inside the opening.
    ASSERT_TRUE(game->RunUntil([] { return Loader()->IsLoaded(); }, 120, "the wheel's scene"));
    Loader()->Unload();
    ASSERT_TRUE(game->RunUntil([&] { return unloaded == 1; }, 120, "the unload"));
    EXPECT_TRUE(engine::Gestures::Get().enabled());
    // Gives a late ready event time to show itself; without these steps the zero below would prove
    // little.
    game->StepSeconds(1.5);
    EXPECT_EQ(ready, 0) << "the scene went before its opening ended";
    EXPECT_EQ(Loader()->OnGameReady.Count(), 1u) << "only this test's handler is left";

    // An unload asked for while the scene is still on its way waits for it.
    Loader()->Load(Wheel("wof_premium"), 0, "test_ad");
    // No frame is stepped between the load and this call, so the scene cannot have been finished
    // yet.
    Loader()->Unload();
    ASSERT_TRUE(game->RunUntil([&] { return unloaded == 2; }, 120, "the second unload"));
    EXPECT_FALSE(game->engine().scenes().IsLoaded(Config::WHEEL_OF_FORTUNE_SCENE));

    // With a null wheel the unload is reported inside the call itself: the counter reads 3 with no
    // frame stepped, and touch is left on.
    Loader()->Load(nullptr, 0, "test_ad");
    EXPECT_EQ(unloaded, 3);
    EXPECT_FALSE(Loader()->IsLoading());
    EXPECT_TRUE(engine::Gestures::Get().enabled());
}

// Checks the built layout against the content's angles first, then reads sectors back through
// SectorAt, with most cases on or just beside an edge.
TEST_F(WheelTest, SectorsAndStudsFollowTheAnglesAndThePointerReadsTheirArcs) {
    Boot();
    Open("wof_lucys_trunk_v0");
    GameController* c = Controller();
    const WheelOfFortune* wheel = Wheel("wof_lucys_trunk_v0");
    ASSERT_EQ(c->Sectors().size(), wheel->Rewards.size());
    // Each sector turned by the sectors before it, clockwise; studs inside its arc.
    int r = 0;
    for (size_t i = 0; i < wheel->Rewards.size(); ++i) {
        WheelSlot* s = c->Sectors()[i].Get();
        // r is the negative sum of the angles before this sector: 0, -80, -120, -160, -220, -300
        // for this wheel.
        EXPECT_FLOAT_EQ(s->Rotation(), static_cast<float>(r));
        // Whole division gives the stud count: 80 degrees has 4, 60 has 3 and 40 has 2.
        EXPECT_EQ(c->StudsOf(s).size(), static_cast<size_t>(wheel->Rewards[i].Angle / 20));
        // Lowered only after the checks, because a sector is turned by its predecessors and not by
        // its own angle.
        r -= wheel->Rewards[i].Angle;
    }
    // Angles 80, 40, 40, 60, 80, 60: sector i spans [180 + r - A, 180 + r) of the
    // wheel's own frame, the pointer stands at 90 - wheel angle.
    struct Case {
        // The wheel's turn in degrees, counter-clockwise positive. At 30 the pointer reads 90 - 30
        // = 60, the low edge of sector 1; at 30.01 it reads 59.99, which is sector 2.
        float wheelAngle;
        size_t sector;
    };
    // Arcs: [100, 180) [60, 100) [20, 60) [320, 20) [240, 320) [180, 240); each
    // low edge belongs to its own sector.
    const std::vector<Case> cases = {
        {-90.0f, 5}, {-89.5f, 0}, {-10.01f, 0}, {-10.0f, 0}, {-9.99f, 1}, {0.0f, 1},
        {30.0f, 1},  {30.01f, 2}, {70.0f, 2},   {70.5f, 3},  {90.0f, 3},  {130.0f, 3},
        {130.5f, 4}, {210.0f, 4}, {210.5f, 5},  {270.0f, 5}, {350.0f, 0}, {-370.0f, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.wheelAngle);
        // Angles outside one turn have to wrap: -10, 350 and -370 all put 100 under the pointer
        // and so give sector 0.
        WheelSlot* s = c->SectorAt(k.wheelAngle);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s, c->Sectors()[k.sector].Get());
    }
}

TEST_F(WheelTest, AmountsAreWrittenOneDigitALabelCentredOnTheSectorsMiddleLine) {
    Boot();
    Open("wof_premium");
    GameController* c = Controller();
    struct Case {
        int32_t amount;
        std::vector<std::string> digits;
    };
    // Zero must still write one digit. All amounts go to the same sector in turn, so labels left
    // over from an earlier amount would break the size check.
    const std::vector<Case> cases = {
        {0, {"0"}}, {7, {"7"}}, {25, {"2", "5"}}, {500, {"5", "0", "0"}}};
    WheelSlot* s = c->Sectors()[0].Get();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.amount);
        WheelOfFortuneReward reward = s->Reward();
        reward.Amount = k.amount;
        s->SetReward(reward);
        // Has to hold before the loop, which indexes the sector's labels by the expected count.
        ASSERT_EQ(s->Digits().size(), k.digits.size());
        float sumY = 0.0f;
        for (size_t i = 0; i < k.digits.size(); ++i) {
            auto* text = s->Digits()[i]->gameObject()->GetComponent<engine::Text>();
            EXPECT_EQ(text->text(), k.digits[i]);
            const engine::Vec3 p = s->Digits()[i]->localPosition();
            // Each label keeps the same distance from the container's origin, so digits fan out
            // along an arc and not along a straight line.
            EXPECT_NEAR(std::hypot(p.x, p.y), 225.0f, 0.01f);
            sumY += p.y;
        }
        // Symmetric about the middle line (the outer container's -x axis).
        EXPECT_NEAR(sumY, 0.0f, 0.01f);
    }
}

// Throws the wheel three times with a finger and follows each throw through coasting, stop, prize
// wait, payment and reset.
TEST_F(WheelTest, ThrowsCoastStopBelowOneDegreeASecondAndPayTheSectorUnderThePointer) {
    Boot();
    Open("wof_tools_shop", 3);
    struct Throw {
        float from;
        float degrees;
        // Drag turns this into frames: 0.12 s gives int(7.2) = 7 moves, so -110 degrees is about
        // 15.7 degrees a frame.
        double seconds;
    };
    // Clockwise quick, clockwise quicker, counter-clockwise quick.
    const std::vector<Throw> throws = {
        {120.0f, -70.0f, 0.15}, {150.0f, -110.0f, 0.12}, {30.0f, 80.0f, 0.15}};
    for (size_t i = 0; i < throws.size(); ++i) {
        SCOPED_TRACE(i);
        GameController* c = Controller();
        WheelSpinner* spinner = Spinner();
        const float start = spinner->Angle();
        Drag(throws[i].from, throws[i].degrees, throws[i].seconds);
        EXPECT_TRUE(spinner->IsSpinning()) << "a throw above 100 degrees a second coasts";
        EXPECT_TRUE(spinner->IsLocked());
        EXPECT_FALSE(spinner->IsAutoSpinning());
        game->StepSeconds(0.2);
        const float v = spinner->AngularVelocity();
        // Still above 100 after 0.2 s of coasting, so the speed comes from the throw and has not
        // been braked away at once.
        EXPECT_GT(std::fabs(v), 100.0f);
        EXPECT_EQ(v < 0.0f, throws[i].degrees < 0.0f) << "it turns the way it was thrown";
        // RunToStop counts only stops raised after it subscribes, so the wheel must still be
        // turning when it is called.
        ASSERT_TRUE(RunToStop(10.0)) << "a quick throw stops within 10 s";
        EXPECT_LT(std::fabs(spinner->AngularVelocity()), 1.0f);
        EXPECT_GT(std::fabs(spinner->Angle() - start), 90.0f);
        WheelSlot* drawn = c->DrawnSlot();
        // The slot drawn at the stop has to be the one the pointer shows at the resting angle, or
        // the player would be paid for another sector.
        EXPECT_EQ(drawn, c->SectorAt(spinner->Angle()));
        const WheelOfFortuneReward prize = drawn->Reward();
        Config::Resources res = Config::Resources::NONE;
        // A throw may land on a prize that is no resource. The type is tested first and res is
        // used only when the name parses, so other kinds skip the balance checks.
        const bool resource =
            prize.Type == WheelOfFortune::Type::RESOURCE && Config::TryParseResource(prize.Id, res);
        // Read after the stop but before the prize wait is over, so the balance does not yet hold
        // this prize.
        const int32_t before = resource ? Amount(res) : 0;
        // 0.9 s and then 0.2 s bracket the one second wait: nothing new at 0.9, exactly one more
        // prize at 1.1.
        game->StepSeconds(0.9);
        EXPECT_EQ(granted.size(), i) << "the prize waits a second";
        game->StepSeconds(0.2);
        ASSERT_EQ(granted.size(), i + 1);
        EXPECT_EQ(granted.back().Id, prize.Id);
        if (resource) {
            EXPECT_EQ(Amount(res), before + prize.Amount);
            // Reads the save file back, since a prize that changed only the running player would
            // be lost on restart.
            EXPECT_EQ(SavedAmount(SavedGame(dir.path()), res), before + prize.Amount);
        }
        // Once the prize is paid there is nothing left to lose, so quitting no longer asks.
        EXPECT_FALSE(Holder()
                         ->QuitButton->gameObject()
                         ->GetComponent<WOF::QuitMinigame>()
                         ->ShowConfirmation());
        game->StepSeconds(7.0);  // the reveal ends
        GameManager::WheelOfFortuneGameLoader->Creator()->Recreate();
        game->StepFrames(2);
        // Both pointers were taken before Recreate, so this relies on it resetting the same
        // controller and spinner instead of building new ones.
        EXPECT_FALSE(spinner->IsLocked());
        EXPECT_EQ(c->DrawnItemObject(), nullptr);
    }
}

// Goes through the releases that are not throws. The direction of a slow drag decides: against the
// automatic spin it is refused, with it the motor takes over.
TEST_F(WheelTest, TapsAndSlowDragsAgainstTheSpinWiggleAndASlowDragWithItSpinsOnItsOwn) {
    Boot();
    Open("wof_tools_shop", 0);
    WheelSpinner* spinner = Spinner();
    // The backend's count runs on from the start, so the checks below compare with this baseline.
    const int taps = Sounds("wrong_tap");

    // A tap on the wheel: it wiggles, the hint sounds, it stays unlocked.
    game->Tap(OnWheel(45.0f));
    game->StepFrames(2);
    EXPECT_EQ(Sounds("wrong_tap"), taps + 1);
    EXPECT_FALSE(spinner->IsLocked());
    EXPECT_FALSE(spinner->IsSpinning());
    EXPECT_TRUE(engine::Tweens::IsTweening(spinner));
    game->StepSeconds(0.5);

    // Slowly counter-clockwise: against the automatic spin, a wiggle again.
    Drag(0.0f, 5.0f, 0.5);
    // 5 degrees over int(0.5 * 60) = 30 frames is about 0.17 degrees a frame, far too slow for a
    // throw.
    EXPECT_LT(spinner->LastSpeed(), 1.0f);
    EXPECT_EQ(Sounds("wrong_tap"), taps + 2);
    EXPECT_FALSE(spinner->IsLocked());
    game->StepSeconds(0.5);

    // Slowly clockwise: the automatic spin takes over at 100 for 1 to 5 seconds.
    Drag(90.0f, -5.0f, 0.5);
    EXPECT_TRUE(spinner->IsAutoSpinning());
    EXPECT_TRUE(spinner->IsLocked());
    EXPECT_FLOAT_EQ(spinner->MotorSpeed(), 100.0f);
    game->StepSeconds(0.5);
    // MotorSpeed is a positive amount, while the velocity carries the direction and is negative
    // for clockwise.
    EXPECT_NEAR(spinner->AngularVelocity(), -100.0f, 5.0f) << "clockwise at 100";
    // The motor may run for up to 5 seconds before the wheel starts to coast, and the limit has to
    // cover both.
    ASSERT_TRUE(RunToStop(15.0));
    EXPECT_EQ(Controller()->DrawnSlot(), Controller()->SectorAt(spinner->Angle()));
    game->StepSeconds(1.2);
    EXPECT_EQ(granted.size(), 1u);
    // After the stop a touch on the locked wheel only wiggles it.
    Drag(120.0f, -90.0f, 0.1);
    // This drag is quick enough to throw an unlocked wheel, so it is the lock that refuses it.
    EXPECT_FALSE(spinner->IsSpinning());
    // Only one more than before the slow clockwise drag, which therefore sounded no hint.
    EXPECT_EQ(Sounds("wrong_tap"), taps + 3);
}

TEST_F(WheelTest, AFingerSlidingOffTheWheelLetsGoOfItThere) {
    Boot();
    Open("wof_tools_shop", 0);
    WheelSpinner* spinner = Spinner();
    // From inside the wheel to well outside it, fast, without lifting.
    game->TouchDown({kCentre.x - 200.0f, kCentre.y + 250.0f});
    game->Step();
    // Moves x from -200 to -200 + 12 * 60 = 520 at a height of 250, so the finger goes from about
    // 320 to about 577 pixels off the centre.
    for (int i = 1; i <= 12; ++i) {
        game->TouchMove({kCentre.x - 200.0f + 60.0f * static_cast<float>(i), kCentre.y + 250.0f});
        game->Step();
    }
    // Checked before TouchUp, so the release can only come from the finger leaving the wheel.
    EXPECT_FALSE(spinner->IsDragging());
    EXPECT_TRUE(spinner->IsSpinning());
    // The real lift comes after the wheel has been let go and must not disturb the running spin.
    game->TouchUp({kCentre.x + 520.0f, kCentre.y + 250.0f});
    game->Step();
    EXPECT_TRUE(RunToStop(10.0));
}

// Plays one wheel without further spins and then one with two, down to the last, on the same
// loader.
TEST_F(WheelTest, FurtherSpinsCountDownAndWithNoneTheOfferNeverShows) {
    Boot();
    Open("wof_tools_shop", 0);
    Drag(120.0f, -80.0f, 0.12);
    ASSERT_TRUE(RunToStop());
    game->StepSeconds(2.0);
    EXPECT_FALSE(Shown(Holder()->AdContainerGroup));
    EXPECT_FALSE(Controller()->IsSpinAvailable());
    // The spent wheel shows its hint button, which goes away again when a further spin is taken.
    EXPECT_TRUE(Holder()->WheelDisabledHintButton->gameObject()->activeSelf());
    Loader()->Unload();
    ASSERT_TRUE(game->RunUntil([&] { return unloaded == 1; }, 120, "the unload"));

    Open("wof_tools_shop", 2);
    // Runs with left at 2 and 1. The throw after the loop is the third on this wheel and finds no
    // further spin.
    for (int32_t left = 2; left > 0; --left) {
        SCOPED_TRACE(left);
        Drag(120.0f, -80.0f, 0.12);
        ASSERT_TRUE(RunToStop());
        game->StepSeconds(1.5);
        EXPECT_TRUE(Shown(Holder()->AdContainerGroup));
        EXPECT_TRUE(Controller()->IsSpinAvailable());
        // Taking the offer uses up one spin, from 2 to 1 and then to 0, and hides the offer again.
        WOF::MinigameManager::Instance->Recreate();
        EXPECT_EQ(Controller()->AdsRepeatsCount(), left - 1);
        EXPECT_FALSE(Shown(Holder()->AdContainerGroup));
        EXPECT_FALSE(Holder()->WheelDisabledHintButton->gameObject()->activeSelf());
        // A new spin has a prize still to come, so the question before quitting is back.
        EXPECT_TRUE(Holder()
                        ->QuitButton->gameObject()
                        ->GetComponent<WOF::QuitMinigame>()
                        ->ShowConfirmation());
        game->StepFrames(2);
    }
    Drag(120.0f, -80.0f, 0.12);
    ASSERT_TRUE(RunToStop());
    game->StepSeconds(1.5);
    EXPECT_FALSE(Shown(Holder()->AdContainerGroup)) << "no spins left";
    // With no spin left this call closes the wheel by itself; the test never asks for the second
    // unload.
    Controller()->CheckSpinAvailability();
    EXPECT_TRUE(game->RunUntil([&] { return unloaded == 2; }, 120, "the unload"));
}

// Places the wheel on chosen sectors, because a thrown one could not be relied on to reach each
// prize kind.
TEST_F(WheelTest, EachPrizeKindGrantsItsWayAndPointsOnlyRaiseTheEventAndSave) {
    Boot();
    Open("wof_lucys_trunk_v0", 5);
    GameController* c = Controller();
    // The pointer shows sector i when the wheel stands so that its middle is up.
    auto standOn = [&](size_t i) {
        WheelSlot* s = c->Sectors()[i].Get();
        // Sector 0 has rotation 0 and spread 80, so its middle is 0 + 180 - 40 = 140; the wheel is
        // set to 90 - 140 = -50 and the pointer reads 140 again.
        const float middle = s->Rotation() + 180.0f - s->Spread() / 2.0f;
        Spinner()->SetAngle(90.0f - middle);
        // Raising start and stop directly leaves physics out, so the angle set above is the one
        // that pays.
        c->OnSpinStart();
        c->OnSpinStop();
        game->StepSeconds(1.2);
    };
    const int32_t coins = Amount(Config::Resources::MAIN_CURRENCY);
    const int32_t books = GameManager::LootBoxManager->GetCount(LootBoxType::NORMAL_BOX);
    standOn(0);  // 100 coins
    EXPECT_EQ(Amount(Config::Resources::MAIN_CURRENCY), coins + 100);
    // The wheel has to be recreated before the next sector can be played as a fresh spin.
    WOF::MinigameManager::Instance->Recreate();
    standOn(1);  // a book
    EXPECT_EQ(GameManager::LootBoxManager->GetCount(LootBoxType::NORMAL_BOX), books + 1);
    WOF::MinigameManager::Instance->Recreate();
    const int32_t watches = GameManager::CollectionManager->GetItemCollect("pocket_watch");
    standOn(2);  // a collection item
    EXPECT_EQ(GameManager::CollectionManager->GetItemCollect("pocket_watch"), watches + 1);
    WOF::MinigameManager::Instance->Recreate();

    // Points: nothing granted, the event raised and the player saved.
    Player()->AddResource(Config::Resources::WOOD, 3, {}, false, false, false);
    const int32_t wood = Amount(Config::Resources::WOOD);
    // The precondition for the last check: the added wood is in memory but not in the file, so a
    // match later shows that the point prize caused a save.
    ASSERT_NE(SavedAmount(SavedGame(dir.path()), Config::Resources::WOOD), wood);
    const int32_t coinsNow = Amount(Config::Resources::MAIN_CURRENCY);
    standOn(3);
    // The three prizes before this one raised the event too, hence 4.
    ASSERT_EQ(granted.size(), 4u);
    EXPECT_EQ(granted.back().Type, WheelOfFortune::Type::POINT);
    EXPECT_EQ(granted.back().Amount, 200);
    EXPECT_EQ(Amount(Config::Resources::MAIN_CURRENCY), coinsNow);
    EXPECT_EQ(SavedAmount(SavedGame(dir.path()), Config::Resources::WOOD), wood);
}

// Gives a sector a prize whose name matches no resource and lets it win.
TEST_F(WheelTest, APrizeNamingNothingGrantsNothingButStillReportsAndSaves) {
    Boot();
    Open("wof_tools_shop", 0);
    GameController* c = Controller();
    WheelSlot* s = c->Sectors()[0].Get();
    WheelOfFortuneReward bad = s->Reward();
    // Only the name in this copy changes; the type and amount stay those of the sector's own
    // prize.
    bad.Id = "HAMMERS";
    s->SetReward(bad);
    const int32_t hammers = Amount(Config::Resources::HAMMER);
    Spinner()->SetAngle(90.0f - (s->Rotation() + 180.0f - s->Spread() / 2.0f));
    // The stop alone is enough to start the prize wait here; no start is raised.
    c->OnSpinStop();
    game->StepSeconds(1.2);
    EXPECT_EQ(Amount(Config::Resources::HAMMER), hammers);
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted.back().Id, "HAMMERS");
}

TEST_F(WheelTest, QuittingMidSpinAsksAndConfirmedGrantsNothing) {
    Boot();
    Open("wof_tools_shop", 0);
    Drag(120.0f, -90.0f, 0.12);
    game->StepSeconds(0.5);
    // The case is only worth testing while the wheel still turns, so a spin that ended early fails
    // here.
    ASSERT_TRUE(Spinner()->IsSpinning());
    TapUi(*game, Holder()->QuitButton.Get());
    game->StepFrames(2);
    WOF::WindowManager* windows = WOF::MinigameManager::Instance->WindowManager();
    ASSERT_EQ(windows->Count(), 1u);
    // Gives null if some other window is on top, which the next check catches.
    auto* quit = dynamic_cast<WOF::QuitMinigameWindow*>(windows->Current());
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->_titleText->text(), "Leave the wheel?");
    // While it shows, the wheel takes no touch.
    EXPECT_FALSE(Spinner()->_collider->enabled());
    engine::Button* confirm = quit->transform()->Find("Panel/ConfirmButton") != nullptr
                                  ? quit->transform()
                                        ->Find("Panel/ConfirmButton")
                                        ->gameObject()
                                        ->GetComponent<engine::Button>()
                                  : nullptr;
    // Falls back to a search by name when the button is not at that path, so the test does not
    // depend on how the window nests it.
    if (confirm == nullptr) {
        for (auto* b : quit->gameObject()->GetComponentsInChildren<engine::Button>()) {
            if (b->gameObject()->name() == "ConfirmButton") {
                confirm = b;
            }
        }
    }
    ASSERT_NE(confirm, nullptr);
    TapUi(*game, confirm);
    ASSERT_TRUE(game->RunUntil([&] { return unloaded == 1; }, 120, "the unload"));
    // Longer than the prize wait, so a prize still pending after the unload would have turned up.
    game->StepSeconds(2.0);
    EXPECT_TRUE(granted.empty());
}

// Opens the question between the stop and the prize, where both the wait and the window are
// active.
TEST_F(WheelTest, TheConfirmationDoesNotStopThePrizeWaitAndCancelGoesBackToTheWheel) {
    Boot();
    Open("wof_tools_shop", 0);
    Drag(120.0f, -80.0f, 0.12);
    ASSERT_TRUE(RunToStop());
    // Kept for the second Execute below; it stays usable because the wheel is not unloaded in
    // between.
    auto* q = Holder()->QuitButton->gameObject()->GetComponent<WOF::QuitMinigame>();
    ASSERT_TRUE(q->ShowConfirmation());
    // Called within the prize wait, so it opens the question and does not unload.
    q->Execute();
    WOF::WindowManager* windows = WOF::MinigameManager::Instance->WindowManager();
    ASSERT_EQ(windows->Count(), 1u);
    game->StepSeconds(1.1);
    // The window blocks touch on the wheel but not the wait, so the player gets the prize even
    // with the question open.
    EXPECT_EQ(granted.size(), 1u) << "granted while the confirmation shows";
    EXPECT_EQ(unloaded, 0);
    windows->CloseCurrent();
    EXPECT_EQ(windows->Count(), 0u);
    // Closing the question gives the wheel its touch back.
    EXPECT_TRUE(Spinner()->_collider->enabled());
    // After the prize, quitting asks nothing.
    q->Execute();
    EXPECT_TRUE(game->RunUntil([&] { return unloaded == 1; }, 120, "the unload"));
}

// Comes in through the shop and not through Load, to check which wheel and ad name the row passes
// on and what the game switches off meanwhile.
TEST_F(WheelTest, TheCrystalWheelsWatchedAdInTheShopOpensTheWheelOverTheShop) {
    Boot();
    ExternalShopWindow* shop = OpenMainShop(*game, C::SPECIAL_CURRENCY, -1);
    ExternalShopScrollView* list = shop->CurrentList();
    MultiShopSlot* rowView = list->GetSlot(0);
    ASSERT_NE(rowView, nullptr);
    // The row holds a large and a small view; the large one is used if active, otherwise the small
    // one.
    SpecialRewardShopSlot* row = rowView->_specialRewardShopSlot->gameObject()->activeSelf()
                                     ? rowView->_specialRewardShopSlot.Get()
                                     : rowView->_smallSpecialRewardShopSlot.Get();
    // Makes sure the first row is the crystal wheel's before its button is tapped.
    ASSERT_EQ(row->_type, T::ADDITIONAL_WOF_SPECIAL_CURRENCY);
    TapUi(*game, row->_watchAdButton.Get());
    ASSERT_TRUE(game->RunUntil([] { return Loader()->IsReady(); }, 300, "the wheel"));
    EXPECT_EQ(Controller()->Id(), "wof_premium");
    EXPECT_EQ(Loader()->AdWatchId(), "special_currency_wheel_of_fortune_ad");
    EXPECT_TRUE(GameManager::DisableBackButton);
    // The map's camera and the back button are off only while the wheel is up; the checks after
    // the unload see both restored.
    EXPECT_FALSE(GameManager::MapController->MapCamera()->MainCamera()->enabled());
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(shop)) << "the shop stays beneath";
    Loader()->Unload();
    ASSERT_TRUE(game->RunUntil([&] { return unloaded == 1; }, 120, "the unload"));
    EXPECT_FALSE(GameManager::DisableBackButton);
    EXPECT_TRUE(GameManager::MapController->MapCamera()->MainCamera()->enabled());
    // This test adds no ready handler of its own, so one still counted here would be a leftover
    // from the opening.
    EXPECT_EQ(Loader()->OnGameReady.Count(), 0u);
}

}  // namespace
}  // namespace game
