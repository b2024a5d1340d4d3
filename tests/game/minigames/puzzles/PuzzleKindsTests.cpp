/*
 * Plays the swap and rotation controllers with hand-placed pieces, without a boot or bundles. The
 * shared fixture wires a fixed creator and a board into the controller. A test then adds a mover
 * and the pieces, calls Initialize, scrambles by hand and taps. What is watched is the hand-over
 * between the parts: selection, the touch service going off while a pair moves, and completion
 * being reported once the movers have finished.
 */
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "game/minigames/puzzles/PuzzleRotator.h"
#include "game/minigames/puzzles/PuzzlesSwapper.h"
#include "game/minigames/puzzles/RotationAnimator.h"
#include "game/minigames/puzzles/RotationPuzzlesController.h"
#include "game/minigames/puzzles/SwapAnimator.h"
#include "game/minigames/puzzles/SwapPuzzlesController.h"
#include "tests/game/minigames/puzzles/PuzzleStage.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace game::puzzletest {
namespace {

using Orvo::Puzzle;

// Reports each turn only when the test says so, to see the pair wait for both.
class HeldRotator : public Orvo::PuzzleRotator {
public:
    // Nothing turns yet: the turn is queued as a closure. It holds the piece through a Ref, so a
    // piece that has gone by then is skipped, but the completion is still reported.
    void Rotate(Puzzle& puzzle, int eulerAngle) override {
        engine::Ref<Puzzle> p(&puzzle);
        held.push_back([this, p, eulerAngle] {
            if (Puzzle* piece = p.Get()) {
                piece->transform()->SetRotation(piece->transform()->rotation() + eulerAngle);
            }
            OnRotationComplete.Dispatch();
        });
    }
    // Runs the oldest turn first and needs a non-empty queue. The entry is removed before it runs,
    // so a handler that asks for a new turn finds the queue consistent.
    void ReleaseOne() {
        auto next = held.front();
        held.erase(held.begin());
        next();
    }
    std::vector<std::function<void()>> held;
};

// The controller type is the only difference between the two kinds of test. The mover is left to
// each test, since its field differs between the kinds.
template <typename Controller>
class PuzzleKindTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainCamera();
        board_ = MakeBoard();
        creator_ = engine::GameObject::Create("creator")->AddComponent<FixedCreator>();
        controller_ = engine::GameObject::Create("puzzle")->AddComponent<Controller>();
        // No mixer is set, so Initialize leaves the pieces on their destinations and a test
        // decides the scramble itself.
        controller_->_creator = creator_;
        controller_->_selection = board_.selection;
        controller_->_fingerDown = board_.fingerDown;
        completeSub_ = controller_->OnPuzzlesComplete.Subscribe([this] { ++completes_; });
    }
    void TearDown() override {
        // Both switches are process-wide and the controllers change them. A test that ends in the
        // middle of a move would otherwise leave touch off for the next one.
        engine::Gestures::Get().SetEnabled(true);
        engine::Input::SetMultiTouchEnabled(true);
    }
    // Call before Initialize. The order of the calls fixes the piece's index, on which the
    // rotation arithmetic depends, and the given point is its destination.
    Puzzle* Add(const std::string& name, engine::Vec2 at) {
        Puzzle* p = MakePiece(name, at);
        creator_->pieces.emplace_back(p);
        return p;
    }
    // Uses the piece's position at the time of the call, so a scrambled piece is tapped where it
    // stands now.
    void TapOn(const Puzzle* p) { game_.Tap(Screen(p->transform()->position())); }

    testsupport::TestGame game_;
    Board board_;
    FixedCreator* creator_ = nullptr;
    Controller* controller_ = nullptr;
    int completes_ = 0;
    engine::Subscription completeSub_;
};

using SwapPuzzleTest = PuzzleKindTest<Orvo::SwapPuzzlesController>;
using RotationPuzzleTest = PuzzleKindTest<Orvo::RotationPuzzlesController>;

TEST_F(SwapPuzzleTest, TwoTapsOnOnePieceClearTheSelectionAndLeaveItInPlace) {
    controller_->_swapper = engine::GameObject::Create("swap")->AddComponent<Orvo::SwapAnimator>();
    Puzzle* a = Add("a", {-200, 0});
    Puzzle* b = Add("b", {200, 0});
    controller_->Initialize();
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    // Scrambled by hand: each on the other's place.
    a->transform()->SetPosition({200, 0, 0});
    b->transform()->SetPosition({-200, 0, 0});

    TapOn(a);
    EXPECT_EQ(controller_->_selectedPuzzle.Get(), a);
    TapOn(a);
    EXPECT_EQ(controller_->_selectedPuzzle.Get(), nullptr);
    game_.StepSeconds(0.6);
    EXPECT_EQ(a->transform()->position(), engine::Vec3(200, 0, 0));
    EXPECT_EQ(completes_, 0);
    EXPECT_TRUE(engine::Gestures::Get().enabled());
    controller_->Clean();
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
}

// Only a and b are displaced, so a single swap solves the board. Two waits of 0.3 seconds look at
// it once in mid-move and once after the end.
TEST_F(SwapPuzzleTest, SolvedAtTheLastSwapsCompletionAndNotBefore) {
    auto* swapper = engine::GameObject::Create("swap")->AddComponent<Orvo::SwapAnimator>();
    controller_->_swapper = swapper;
    Puzzle* a = Add("a", {-300, 0});
    Puzzle* b = Add("b", {0, 0});
    Puzzle* c = Add("c", {300, 0});
    controller_->Initialize();
    a->transform()->SetPosition({0, 0, 0});
    b->transform()->SetPosition({-300, 0, 0});
    int orderA = a->SortingOrder();

    TapOn(a);
    TapOn(b);
    ASSERT_TRUE(controller_->Swapping());
    EXPECT_FALSE(engine::Gestures::Get().enabled()) << "no taps while the pair moves";
    // The first piece is raised by one while it moves and goes back to its old order at the end.
    EXPECT_EQ(a->SortingOrder(), orderA + 1);
    TapOn(c);  // ignored: the touch service is off
    game_.StepSeconds(0.3);
    EXPECT_EQ(completes_, 0);
    game_.StepSeconds(0.3);
    EXPECT_EQ(completes_, 1);
    EXPECT_FALSE(controller_->Swapping());
    EXPECT_TRUE(engine::Gestures::Get().enabled());
    EXPECT_EQ(a->SortingOrder(), orderA);
    EXPECT_EQ(controller_->_selectedPuzzle.Get(), nullptr) << "the tap on c came while off";
}

// A piece's place is its rotation less index times 360 / count. In the first case A is at 90 and B
// at 0 - 180, which is 180. Turning A by -270 takes it to -180, the same as 180, and turning B by
// 270 takes it to 450, the same as 90.
TEST(RotationPairTurnTest, TurnsTradeTheTwoPiecesAngularPlaces) {
    // Four pieces: A (index 0) shows at 90, B (index 2) at 0.
    EXPECT_EQ(Orvo::RotationPuzzlesController::PairTurns(4, 0, 2, 90, 0),
              (std::pair<int, int>{-270, 270}));
    // The other way round the pair turns the other way.
    EXPECT_EQ(Orvo::RotationPuzzlesController::PairTurns(4, 2, 0, 0, 90),
              (std::pair<int, int>{-90, 90}));
    // With nine pieces the step is 40, so the places are 40.5 - 40 = 0.5 and 0 - 160 = -160. The
    // difference of -160.5 rounds to -160.
    EXPECT_EQ(Orvo::RotationPuzzlesController::PairTurns(9, 1, 4, 40.5f, 0),
              (std::pair<int, int>{-160, 160}))
        << "halves to even";
}

// With four pieces the step is 90. A goes from 270 to B's place at 0, and B goes to A's place at
// 270, which is rotation 0 for index 1, so both end upright.
TEST_F(RotationPuzzleTest, ThePairTurnsAndIsVerifiedOnlyAfterBothTurnsEnded) {
    auto* rotator = engine::GameObject::Create("rotator")->AddComponent<HeldRotator>();
    controller_->_rotator = rotator;
    Puzzle* a = Add("a", {-300, 0});
    Puzzle* b = Add("b", {-100, 0});
    Add("c", {100, 0});
    Add("d", {300, 0});
    controller_->Initialize();
    EXPECT_EQ(a->SortingOrder(), -1);
    // A (index 0) shows at 270 and B (index 1) at 0: trading places solves it.
    a->transform()->SetRotation(270);
    b->transform()->SetRotation(90);

    TapOn(a);
    TapOn(a);  // the selected piece again: ignored
    EXPECT_EQ(controller_->_selectedPuzzle.Get(), a);
    TapOn(b);
    // Both turns are requested at once, but neither piece has moved, because the rotator is
    // holding them.
    ASSERT_EQ(rotator->held.size(), 2u);
    EXPECT_EQ(a->SortingOrder(), 0);
    EXPECT_FALSE(engine::Gestures::Get().enabled());
    rotator->ReleaseOne();
    EXPECT_EQ(completes_, 0) << "A has ended, B still turns";
    EXPECT_FALSE(engine::Gestures::Get().enabled());
    rotator->ReleaseOne();
    EXPECT_EQ(completes_, 1);
    EXPECT_TRUE(engine::Gestures::Get().enabled());
    EXPECT_EQ(a->SortingOrder(), -1);
    EXPECT_EQ(b->SortingOrder(), -1);
}

TEST_F(RotationPuzzleTest, AnAnimatedPairEndsOnWholeAnglesInEachOthersPlaces) {
    controller_->_rotator =
        engine::GameObject::Create("rotator")->AddComponent<Orvo::RotationAnimator>();
    Puzzle* a = Add("a", {-300, 0});
    Add("b", {-100, 0});
    Puzzle* c = Add("c", {100, 0});
    Add("d", {300, 0});
    controller_->Initialize();
    a->transform()->SetRotation(90);
    TapOn(a);
    TapOn(c);
    // These are the numbers of the first PairTurns case. A turns by -270 from 90 to -180, which
    // reads as 180, and C by 270 from 0.
    game_.StepSeconds(0.7);
    // A (index 0) now shows at 180, where C showed; C (index 2) at 270 - 180 = 90, where A did.
    EXPECT_EQ(a->transform()->rotation(), 180.0f);
    EXPECT_EQ(c->transform()->rotation(), 270.0f);
    EXPECT_EQ(completes_, 0);
}

// Upright means that the rounded angle is 0, with no wrap after rounding: 359.6 becomes 360 and
// fails, while 0.4 becomes 0 and passes.
TEST_F(RotationPuzzleTest, APieceAt359Point6IsNotUpright) {
    controller_->_rotator =
        engine::GameObject::Create("rotator")->AddComponent<Orvo::PuzzleRotator>();
    Puzzle* a = Add("a", {-100, 0});
    Add("b", {100, 0});
    controller_->Initialize();
    a->transform()->SetRotation(359.6f);
    controller_->VerifyPuzzles();
    EXPECT_EQ(completes_, 0);
    a->transform()->SetRotation(0.4f);
    controller_->VerifyPuzzles();
    EXPECT_EQ(completes_, 1);
}

}  // namespace
}  // namespace game::puzzletest
