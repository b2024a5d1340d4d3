/*
 * Plays one launched picture by hand-stepped game time and checks what its feedback objects show,
 * pay and report. The fixture boots the game, launches the picture and takes the reel and the
 * timer from the scene logic, so a test calls them directly and then steps seconds or frames to
 * let them react. Rewards reach the tests through a subscription that fills a shared list, while
 * reel reports are read back from a log file in the temporary data folder. The tests lean on the
 * order of raises, steps and reads, since elapsed time is part of each result.
 */
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/hidden_object/FloatingText.h"
#include "game/hidden_object/FloatingTextController.h"
#include "game/hidden_object/HOMistakeScreen.h"
#include "game/hidden_object/HoTimer.h"
#include "game/hidden_object/PostprocessController.h"
#include "game/hidden_object/ReelCombo.h"
#include "game/hidden_object/SepiaPostprocess.h"
#include "tests/game/hidden_object/HoHarness.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>

// The feedback of a play on the game's clock: the combo reel, the timer, the
// mistake screen, the floating numbers and the sepia start.
namespace game {
namespace {

using namespace hotest;
using R = Config::Resources;

class ComboTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = BootToMap(data.path());
        ASSERT_TRUE(LaunchPicture(*game, "lucys_trunk"));
        reel = Logic()->_reelCombo.Get();
        timer = Logic()->_hoTimer.Get();
        // The subscription is kept in a member so that it lasts through the test body; each payout
        // is appended, so a growing list is how a test notices a reward.
        rewards = reel->OnReelRewardObtained.Subscribe(
            [this](R r, int32_t amount) { paid.emplace_back(r, amount); });
    }
    void TearDown() override {
        // The game goes first, while the statics it ran with still hold their values; only then
        // are they reset for the next test. The raw reel and timer pointers are not to be used
        // after this.
        game.reset();
        ResetStatics();
    }
    // The reel's reports as one outside service logged them.
    std::vector<std::string> ReelReports() {
        // One reel action can be logged by several services. The first matching line fixes the
        // service, and matching lines of another are dropped, so an action counts once and in file
        // order.
        std::vector<std::string> out;
        std::string service;
        std::ifstream in(data.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            // Parsing without exceptions turns a malformed line into a discarded value, which is
            // no object and is skipped below.
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_object() || j.value("event", "") != "ho_reel_use") {
                continue;
            }
            if (service.empty()) {
                service = j.value("service", "");
            }
            if (j.value("service", "") == service) {
                out.push_back(j["params"].value("action", ""));
            }
        }
        return out;
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    ReelCombo* reel = nullptr;
    HoTimer* timer = nullptr;
    std::vector<std::pair<R, int32_t>> paid;
    engine::Subscription rewards;
};

TEST_F(ComboTimerTest, QuickFindsRaiseTheBonusToNineWithTheBarsColour) {
    reel->Init({R::MAIN_CURRENCY, R::WOOD, R::ENERGY});
    EXPECT_TRUE(reel->IsActive());
    EXPECT_FALSE(reel->IsShown()) << "a first find shows no reel";
    EXPECT_EQ(reel->_progressBarImage->color(), reel->_comboColors[0]);
    std::vector<int32_t> bonuses;
    // The combo starts at 1, so the eighth raise reaches 9 and the last two leave it there. One
    // second between raises stays under the four-second limit, and ten seconds in total show that
    // a raise refills the bar.
    for (int i = 0; i < 10; ++i) {
        game->StepSeconds(1.0);
        reel->IncreaseBonus();
        bonuses.push_back(reel->CurrentBonus());
        // The bonus itself is the index into the colours: 0 belongs to the fresh combo, 9 to the
        // top.
        EXPECT_EQ(reel->_progressBarImage->color(),
                  reel->_comboColors[static_cast<size_t>(reel->CurrentBonus())]);
        EXPECT_EQ(reel->_comboValueText->text(), fmt::format("x{}", reel->CurrentBonus()));
    }
    EXPECT_EQ(bonuses, (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 9, 9}));
    EXPECT_TRUE(reel->IsShown());
    EXPECT_TRUE(paid.empty()) << "without the spinner the reel pays nothing";

    // Four seconds without a find end the combo.
    game->StepSeconds(3.9);
    EXPECT_TRUE(reel->IsActive());
    // After 3.9 of 4 seconds a fortieth of the bar is left, 0.025; the tolerance of 0.02 still
    // tells it from an empty one.
    EXPECT_NEAR(reel->_progressBarImage->fillAmount(), 0.1f / 4.0f, 0.02f);
    game->StepSeconds(0.2);
    EXPECT_FALSE(reel->IsActive());
    EXPECT_FALSE(reel->IsShown());
}

TEST_F(ComboTimerTest, TheStartedReelPaysEveryFewRaisesAndReportsItsUse) {
    reel->Init({R::MAIN_CURRENCY, R::WOOD});
    ASSERT_EQ(reel->_stepComboReward, 5) << "the sample map's game parameter";
    ASSERT_EQ(reel->_reelRewardValue, 10);
    // This raise comes before the spinner starts and does not count towards a reward: the payouts
    // below fall on the fifth and tenth raises after the start.
    reel->IncreaseBonus();
    // The second start must change nothing, which the single "spin" in the reports confirms.
    reel->StartSpinner();
    reel->StartSpinner();
    std::vector<int> paidAt;
    for (int raise = 1; raise <= 11; ++raise) {
        game->StepSeconds(0.5);
        const size_t before = paid.size();
        reel->IncreaseBonus();
        if (paid.size() > before) {
            paidAt.push_back(raise);
            EXPECT_EQ(reel->_reelRewardValueText->text(), "+10");
            EXPECT_EQ(reel->_animatedComboText->text(), "Reward!");
        } else {
            // The text counts the raises since the last payout: raise 4 reads "Bonus 4", raise 5
            // pays, and raise 6 starts again at "Bonus 1".
            EXPECT_EQ(reel->_animatedComboText->text(), fmt::format("Bonus {}", raise % 5));
        }
    }
    EXPECT_EQ(paidAt, (std::vector<int>{5, 10}));
    for (const auto& [resource, amount] : paid) {
        EXPECT_TRUE(resource == R::MAIN_CURRENCY || resource == R::WOOD);
        EXPECT_EQ(amount, 10);
    }
    // Stopping twice checks that an ended combo reports its defeat once. Each of the two payouts
    // is followed by an automatic spin, which gives the six reports in this order.
    reel->StopCombo();
    reel->StopCombo();
    EXPECT_EQ(ReelReports(), (std::vector<std::string>{"spin", "reward", "auto_spin", "reward",
                                                       "auto_spin", "defeat"}));
}

TEST_F(ComboTimerTest, TheReelPaysThePictureCentredInItsWindowAmongTheRewards) {
    reel->Init({R::MAIN_CURRENCY, R::WOOD});
    ASSERT_EQ(reel->_resourceImages.size(), 3u);
    auto at = [this](size_t i, float y) {
        engine::RectTransform* rt = reel->_resourceImages[i]->rectTransform();
        rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
    };
    // Distance from height 0 decides. The third picture is nearest at 5 but is left out, and of
    // the other two, 40 away beats 70 away, so index 1 wins.
    at(0, 70.0f);
    at(1, -40.0f);
    at(2, 5.0f);
    EXPECT_EQ(reel->WinningPicture(), 1) << "the third picture shows no reward";
    at(0, 40.0f);
    EXPECT_EQ(reel->WinningPicture(), 0) << "a tie goes to the first";
}

TEST_F(ComboTimerTest, TheMultiplierGrowsOncePerPlayAtNineAndStopsAtFive) {
    GameManager::ComboMultiplier = 3;
    reel->Init({R::MAIN_CURRENCY});
    // Seven raises take the bonus from 1 to 8. The eighth reaches 9 and lifts the multiplier from
    // 3 to 4; the ninth finds the assigned flag set and adds nothing.
    for (int i = 0; i < 7; ++i) {
        reel->IncreaseBonus();
    }
    EXPECT_EQ(GameManager::ComboMultiplier, 3) << "bonus 8 is not yet the top";
    reel->IncreaseBonus();
    reel->IncreaseBonus();
    EXPECT_EQ(GameManager::ComboMultiplier, 4);
    EXPECT_TRUE(GameManager::IsComboMultiplierAssigned);
    // Clearing the flag allows another growth, so that the upper limit alone holds the multiplier
    // back on the next raise.
    GameManager::IsComboMultiplierAssigned = false;
    GameManager::ComboMultiplier = 5;
    reel->IncreaseBonus();
    EXPECT_EQ(GameManager::ComboMultiplier, ReelCombo::MAX_COMBO_MULTIPLIER);
}

TEST_F(ComboTimerTest, TheTimerShowsOneSecondMoreAtItsStartAndWarnsInTheLastTen) {
    timer->StartTimer(60);
    // Starting at 60 stores 61 seconds. The first frame takes a fraction off, and the text drops
    // to 60, so the player sees the full time as play begins.
    EXPECT_EQ(timer->_timeLeftValueText->text(), Helper::FormatTime(61));
    game->StepFrames(1);
    EXPECT_EQ(timer->_timeLeftValueText->text(), Helper::FormatTime(60));
    EXPECT_EQ(timer->_colorImage->color(), timer->_defaultSecondsColor);
    // This leaves 10.05 seconds whatever has already run off. One frame must stay above ten and
    // three more must cross it, which catches the colour change at the limit itself.
    timer->AddTime(-(timer->GetRemainingTime() - 10.05f));
    game->StepFrames(1);
    EXPECT_GT(timer->GetRemainingTime(), 10.0f);
    EXPECT_EQ(timer->_colorImage->color(), timer->_defaultSecondsColor);
    game->StepFrames(3);
    EXPECT_LE(timer->GetRemainingTime(), 10.0f);
    EXPECT_EQ(timer->_colorImage->color(), timer->_lastTenSecondsColor);
    // The bar is measured against the stored 61 seconds, not the 60 asked for.
    EXPECT_NEAR(timer->_colorImage->fillAmount(), timer->GetRemainingTime() / 61.0f, 1e-4f);
}

TEST_F(ComboTimerTest, APenaltyBeyondTheTimeLeftEndsTheTimerOnTheNextFrame) {
    int finished = 0;
    engine::Subscription done = timer->OnTimerFinish.Subscribe([&] { ++finished; });
    timer->StartTimer(2);
    EXPECT_FLOAT_EQ(timer->GetRemainingTime(), 3.0f);
    // Three seconds less five is below zero, yet the finish is not raised inside this call. The
    // next frame notices it, sets the time to 0 and raises the event once.
    timer->AddTime(-5.0f);
    EXPECT_EQ(finished, 0);
    game->StepFrames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(timer->GetRemainingTime(), 0.0f);
    EXPECT_FALSE(timer->IsActive());
    game->StepSeconds(1.0);
    EXPECT_EQ(finished, 1);
    // Time added has no bound either way.
    timer->StartTimer(10);
    timer->AddTime(1000.0f);
    EXPECT_FLOAT_EQ(timer->GetRemainingTime(), 1011.0f);
}

TEST_F(ComboTimerTest, AFloatingNumberFadesInStaysFadesOutAndGoes) {
    FloatingText* number = Logic()->floatingTextController->Add(100, 300, {50, 60, 0}, false);
    ASSERT_NE(number, nullptr);
    // The text destroys its own object at the end, so the reference is what can be asked
    // afterwards; the raw pointers must not be touched by then.
    engine::Ref<engine::GameObject> object(number->gameObject());
    engine::Text* label = number->label.Get();
    ASSERT_FLOAT_EQ(number->time, 1.5f);
    EXPECT_EQ(label->text(), "100");
    EXPECT_FLOAT_EQ(label->color().a, 0.0f);
    // The number starts 50 above the point it was given: 60 becomes 110.
    EXPECT_EQ(number->transform()->position(), (engine::Vec3{50, 110, 0}));
    game->StepSeconds(0.5);
    EXPECT_NEAR(label->color().a, 1.0f, 0.05f);
    game->StepSeconds(0.45);
    EXPECT_NEAR(label->color().a, 1.0f, 0.05f) << "it stays for a third of its life";
    // Of the 1.5 seconds, 1.05 have now passed. Counting takes two thirds, 1.0 second, so the
    // final value stands while the last third fades out.
    game->StepSeconds(0.1);
    EXPECT_EQ(label->text(), "300") << "it counted up over two thirds";
    EXPECT_GT(number->transform()->position().y, 110.0f) << "it rises";
    game->StepSeconds(0.5);
    game->StepFrames(2);
    EXPECT_FALSE(object) << "gone after its life";

    FloatingText* plus = Logic()->floatingTextController->Add(10, 10, {0, 0, 0}, true);
    EXPECT_EQ(plus->label->text(), "+10");
    game->StepSeconds(0.5);
    EXPECT_LT(plus->transform()->position().y, 50.0f) << "a reward sinks";
}

TEST_F(ComboTimerTest, TheMistakeScreenStopsTapsForItsCountdownAndResumesPlay) {
    HOMistakeScreen* screen = engine::GameObject::FindObjectOfType<HOMistakeScreen>(true);
    ASSERT_NE(screen, nullptr);
    Logic()->StartGame(false);
    Logic()->mistakeCounter = 3;
    screen->Show();
    EXPECT_TRUE(screen->IsShowed());
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_FALSE(Logic()->SceneStarted());
    EXPECT_EQ(screen->timeMessageText->text(), "Too many wrong taps! Wait 5 seconds.");
    // The countdown is an entry in the time manager: its index is zero or more while it runs and
    // negative once it has gone.
    EXPECT_GE(GameManager::TimeManager->Exist(screen->CountdownId()), 0);
    game->StepSeconds(2.05);
    EXPECT_EQ(screen->timeMessageText->text(), "Too many wrong taps! Wait 3 seconds.");
    // A little over six seconds have passed in total, beyond the five of the message. The screen
    // has then closed itself, cleared the mistakes and let the scene go on.
    game->StepSeconds(4.0);
    EXPECT_FALSE(screen->IsShowed());
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_TRUE(Logic()->SceneStarted());
    EXPECT_EQ(Logic()->mistakeCounter, 0);
    EXPECT_LT(GameManager::TimeManager->Exist(screen->CountdownId()), 0);
}

TEST_F(ComboTimerTest, TheSepiaStartFadesBackToColour) {
    engine::Camera* camera = Logic()->HoCamera()->HOCamera();
    PostprocessController* post = Logic()->HoCamera()->GetPostprocessController();
    ASSERT_NE(post, nullptr);
    post->Activate(Location::PostprocessType::Default);
    game->StepFrames(1);
    EXPECT_FALSE(camera->greyscale());
    post->Activate(Location::PostprocessType::Sepia);
    // The camera is read after a frame has run, here and after the default start above.
    game->StepFrames(1);
    EXPECT_TRUE(camera->greyscale());
    EXPECT_EQ(camera->tint(), SepiaPostprocess::SEPIA_TINT);
    post->Animate(Location::PostprocessType::Sepia, true);
    // At 0.75 seconds the greyscale is off but the tint is still on its way to white; by 1.15 it
    // has arrived and the effect has switched itself off.
    game->StepSeconds(0.75);
    EXPECT_FALSE(camera->greyscale()) << "grey only for the first half";
    EXPECT_FALSE(camera->tint() == engine::Color::White());
    game->StepSeconds(0.4);
    EXPECT_EQ(camera->tint(), engine::Color::White());
    EXPECT_FALSE(post->_sepiaPostprocess->enabled());
}

}  // namespace
}  // namespace game
