/*
 * Checks the parts below the controllers one at a time: the cut rectangle, the angle helpers, the
 * mixers and the movers. Pieces are made in a plain row, and each mover or mixer sits on an object
 * of its own. Mixers take an explicitly seeded random source, so a failure repeats. Plain movers
 * finish within the call, whereas animated ones need the game to be stepped, and both kinds report
 * through the same completion events.
 */
#include "engine/core/Random.h"
#include "game/minigames/puzzles/FreeMixer.h"
#include "game/minigames/puzzles/PositionMixer.h"
#include "game/minigames/puzzles/PuzzleMath.h"
#include "game/minigames/puzzles/PuzzleRotator.h"
#include "game/minigames/puzzles/PuzzleSnapper.h"
#include "game/minigames/puzzles/PuzzlesSwapper.h"
#include "game/minigames/puzzles/RotationAnimator.h"
#include "game/minigames/puzzles/RotationMixer.h"
#include "game/minigames/puzzles/SnapAnimator.h"
#include "game/minigames/puzzles/SwapAnimator.h"
#include "tests/game/minigames/puzzles/PuzzleStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace game::puzzletest {
namespace {

using Orvo::Puzzle;
using Orvo::PuzzlesCreator;

// Cutting needs only a rectangle and a pivot, so the sprite has no texture.
engine::Sprite Frame(engine::Rect rect, engine::Vec2 pivot = {0.5f, 0.5f}) {
    engine::Sprite s;
    s.rect = rect;
    s.pivot = pivot;
    return s;
}

struct CutCase {
    const char* name;
    engine::Rect picture;
    engine::Vec2 maskPivot;
    engine::Vec2 position;
    bool textureOffsets;
    engine::Rect expected;
};

// On each axis the result is half the picture plus the position less pivot times mask size,
// floored, and then the picture's origin if offsets are wanted. In the first case x is 200 + 0 -
// 50 = 150, plus 100 gives 250, and y is 150 + 0 - 40 = 110, plus 50 gives 160. The fourth case
// shows the order: 160.7 is floored to 160 before 100.5 is added, so the fraction of the origin
// survives.
TEST(PuzzleCuttingTest, CutRectanglePutsThePivotPositionPixelsFromThePictureCentre) {
    // A 400 x 300 picture at (100, 50) of its texture, a 100 x 80 mask.
    const CutCase cases[] = {
        {"centre pivot at (0, 0) is centred",
         {100, 50, 400, 300},
         {0.5f, 0.5f},
         {0, 0},
         true,
         {250, 160, 100, 80}},
        {"bottom-left pivot at (10, 20)",
         {100, 50, 400, 300},
         {0, 0},
         {10, 20},
         true,
         {300 + 10, 200 + 20, 100, 80}},
        {"fractional positions are floored",
         {100, 50, 400, 300},
         {0.5f, 0.5f},
         {10.7f, -0.3f},
         true,
         {100 + 160, 50 + 109, 100, 80}},
        {"before the texture offset is added",
         {100.5f, 50.25f, 400, 300},
         {0.5f, 0.5f},
         {10.7f, -0.3f},
         true,
         {100.5f + 160, 50.25f + 109, 100, 80}},
        {"the older creator adds no offset",
         {100, 50, 400, 300},
         {0.5f, 0.5f},
         {0, 0},
         false,
         {150, 110, 100, 80}},
        {"and floors the same way",
         {100, 50, 400, 300},
         {0, 0},
         {10.7f, 20.2f},
         false,
         {210, 170, 100, 80}},
    };
    for (const CutCase& c : cases) {
        engine::Rect r = PuzzlesCreator::CutRect(
            Frame(c.picture), Frame({0, 0, 100, 80}, c.maskPivot), c.position, c.textureOffsets);
        EXPECT_EQ(r, c.expected) << c.name;
    }
}

TEST(PuzzleMathTest, HalvesRoundToEvenAndAnglesReadLikeEulerZ) {
    EXPECT_EQ(Orvo::RoundHalfEven(2.5), 2);
    EXPECT_EQ(Orvo::RoundHalfEven(7.5), 8);
    EXPECT_EQ(Orvo::RoundHalfEven(-270.5), -270);
    EXPECT_EQ(Orvo::RoundHalfEven(359.6), 360);
    EXPECT_FLOAT_EQ(Orvo::NormalizeAngle(-90.0f), 270.0f);
    EXPECT_FLOAT_EQ(Orvo::NormalizeAngle(720.0f), 0.0f);
}

class PuzzlePiecesTest : public ::testing::Test {
protected:
    // Pieces stand 150 apart from x = -300, so p0 is at -300 and p2 at 0, all at y = 40.
    std::vector<engine::Ref<Puzzle>> Pieces(int n) {
        std::vector<engine::Ref<Puzzle>> out;
        for (int i = 0; i < n; ++i) {
            out.emplace_back(MakePiece("p" + std::to_string(i), {i * 150.0f - 300, 40.0f}));
        }
        return out;
    }
    // The component gets an object of its own, so a test can destroy the mover and keep the
    // pieces.
    template <typename T>
    T* Mover() {
        return engine::GameObject::Create("mover")->AddComponent<T>();
    }

    testsupport::TestGame game_;
};

// With two pieces the only real shuffle is an exchange, so each seed must give one. A single piece
// has no partner and stays at home.
TEST_F(PuzzlePiecesTest, PositionMixerLeavesOnePieceAndAlwaysExchangesTwo) {
    auto mixer = Mover<Orvo::PositionMixer>();
    auto one = Pieces(1);
    engine::Random random(3);
    mixer->Shuffle(one, random);
    EXPECT_EQ(one[0]->transform()->position(), one[0]->Destination());

    auto two = Pieces(2);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random r(seed);
        // Read again in each round, because the previous shuffle has already moved the pair.
        engine::Vec3 a = two[0]->transform()->position(), b = two[1]->transform()->position();
        mixer->Shuffle(two, r);
        EXPECT_EQ(two[0]->transform()->position(), b) << "seed " << seed;
        EXPECT_EQ(two[1]->transform()->position(), a) << "seed " << seed;
    }
}

TEST_F(PuzzlePiecesTest, RotationMixerUsesEachQuarterOnceOnTopOfThePieceOwnStep) {
    auto mixer = Mover<Orvo::RotationMixer>();
    auto pieces = Pieces(4);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random r(seed);
        mixer->Shuffle(pieces, r);
        std::multiset<int> drawn;
        for (int j = 0; j < 4; ++j) {
            int angle = Orvo::RoundHalfEven(pieces[j]->transform()->rotation());
            // Takes off the piece's own step of 90 x j to recover the drawn quarter. Piece 3 at 90
            // gives 90 - 270 = -180, then 180. The second modulo is needed because % keeps the
            // sign of a negative value in C++.
            drawn.insert(((angle - 90 * j) % 360 + 360) % 360);
        }
        // A multiset is compared, so a quarter drawn twice would show up as well as a missing one.
        EXPECT_EQ(drawn, (std::multiset<int>{0, 90, 180, 270})) << "seed " << seed;
    }
}

TEST_F(PuzzlePiecesTest, FreeMixerKeepsPiecesOnScreenAtQuarterTurns) {
    MainCamera();
    auto mixer = Mover<Orvo::FreeMixer>();
    auto pieces = Pieces(12);
    engine::Random r(5);
    mixer->Shuffle(pieces, r);
    std::set<int> angles;
    for (const auto& p : pieces) {
        engine::Vec3 at = p->transform()->position();
        // The view is 1920 x 1080 units around the origin, and positions must keep 50 units away
        // from its borders.
        EXPECT_GE(at.x, -960 + 50);
        EXPECT_LE(at.x, 960 - 50);
        EXPECT_GE(at.y, -540 + 50);
        EXPECT_LE(at.y, 540 - 50);
        int a = Orvo::RoundHalfEven(p->transform()->rotation());
        EXPECT_TRUE(a == 0 || a == 90 || a == 180 || a == 270) << a;
        angles.insert(a);
    }
    EXPECT_GT(angles.size(), 1u);

    // With a zero step the odd angle of 33 has to survive, although the same call still shuffles.
    mixer->_rotateBy = 0;
    pieces[0]->transform()->SetRotation(33);
    mixer->Shuffle(pieces, r);
    EXPECT_FLOAT_EQ(pieces[0]->transform()->rotation(), 33) << "no turn without _rotateBy";
}

// No frame is stepped anywhere in this test, so each move and its report must have happened by the
// time the call returns.
TEST_F(PuzzlePiecesTest, PlainMoversActAtOnceAndReportEachMove) {
    auto pieces = Pieces(2);
    int snaps = 0, turns = 0, swaps = 0;
    auto* snapper = Mover<Orvo::PuzzleSnapper>();
    auto* rotator = Mover<Orvo::PuzzleRotator>();
    auto* swapper = Mover<Orvo::PuzzlesSwapper>();
    auto s1 = snapper->OnSnapComplete.Subscribe([&] { ++snaps; });
    auto s2 = rotator->OnRotationComplete.Subscribe([&] { ++turns; });
    auto s3 = swapper->OnSwapComplete.Subscribe([&] { ++swaps; });
    snapper->Snap(*pieces[0], {5, 6, 7});
    rotator->Rotate(*pieces[0], -90);
    // Read after the snap, so a is (5, 6, 7). The plain swap trades z along with x and y, unlike
    // the animated one, which ends at z = 0.
    engine::Vec3 a = pieces[0]->transform()->position(), b = pieces[1]->transform()->position();
    swapper->Swap(*pieces[0], *pieces[1]);
    EXPECT_EQ(pieces[1]->transform()->position(), a);
    EXPECT_EQ(pieces[0]->transform()->position(), b);
    EXPECT_FLOAT_EQ(Orvo::NormalizeAngle(pieces[0]->transform()->rotation()), 270);
    EXPECT_EQ(snaps + turns + swaps, 3);
}

// 359.6 is rounded to 360 first, so a turn by -90 ends on 270 exactly and not on 269.6. Half of
// the turn would be 315, which is why the middle sample must lie between 300 and 330.
TEST_F(PuzzlePiecesTest, RotationAnimatorTurnsFromTheRoundedAngleAndEndsOnAWholeOne) {
    auto* rotator = Mover<Orvo::RotationAnimator>();
    auto pieces = Pieces(1);
    pieces[0]->transform()->SetRotation(359.6f);
    int done = 0;
    auto sub = rotator->OnRotationComplete.Subscribe([&] { ++done; });
    rotator->Rotate(*pieces[0], -90);
    game_.StepSeconds(0.25);
    EXPECT_EQ(done, 0);
    float mid = Orvo::NormalizeAngle(pieces[0]->transform()->rotation());
    EXPECT_GT(mid, 300.0f) << "the short way round";
    EXPECT_LT(mid, 330.0f);
    game_.StepSeconds(0.35);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(pieces[0]->transform()->rotation(), 270.0f);
    // A finished turn is dropped from the rotator's running set.
    EXPECT_EQ(rotator->running(), 0u);
}

TEST_F(PuzzlePiecesTest, SwapAnimatorOnTheFlatCurveEndsExactlyOnTheOtherStart) {
    auto* swapper = Mover<Orvo::SwapAnimator>();
    auto pieces = Pieces(2);
    // Values whose difference times one does not add back exactly in floats.
    const engine::Vec3 a{10.1f, 20.3f, 4.0f}, b{-33.7f, 7.9f, 2.0f};
    pieces[0]->transform()->SetPosition(a);
    pieces[1]->transform()->SetPosition(b);
    int done = 0;
    auto sub = swapper->OnSwapComplete.Subscribe([&] { ++done; });
    swapper->Swap(*pieces[0], *pieces[1]);
    game_.StepSeconds(0.2);
    // On the straight line between the two starts, each from its own end.
    engine::Vec3 p = pieces[0]->transform()->position();
    engine::Vec3 q = pieces[1]->transform()->position();
    // This cross product is zero when p lies on the line from a to b. The tolerance covers float
    // error in products of this size.
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    EXPECT_NEAR(cross, 0.0f, 0.05f);
    // Equal progress from both ends keeps the sum of the two x values constant.
    EXPECT_NEAR(p.x + q.x, a.x + b.x, 1e-3f) << "opposite directions";
    EXPECT_EQ(done, 0);
    game_.StepSeconds(0.4);
    EXPECT_EQ(done, 1);
    // Exact equality is meant: the end point is the other piece's start, not start plus
    // difference. The z values of 4 and 2 are not traded but become 0.
    EXPECT_EQ(pieces[0]->transform()->position(), engine::Vec3(b.x, b.y, 0.0f));
    EXPECT_EQ(pieces[1]->transform()->position(), engine::Vec3(a.x, a.y, 0.0f));

    // Swapping a piece with itself still runs and reports once, so a caller waiting for the event
    // is not left hanging.
    swapper->Swap(*pieces[0], *pieces[0]);
    game_.StepSeconds(0.6);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(pieces[0]->transform()->position(), engine::Vec3(b.x, b.y, 0.0f))
        << "swapped with itself, it ends where it started";
}

TEST_F(PuzzlePiecesTest, SwapAnimatorCurvePushesThePiecesToOppositeSides) {
    auto* swapper = Mover<Orvo::SwapAnimator>();
    // The curve starts and ends at 0 and peaks at 1, so the sideways push of up to 40 units is
    // gone at the end and the piece still lands on the exact spot.
    swapper->_curve = engine::AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}});
    swapper->_curve.SetLinearTangents();
    swapper->_curveMultiplier = 40;
    auto pieces = Pieces(2);
    pieces[0]->transform()->SetPosition({0, 0, 0});
    pieces[1]->transform()->SetPosition({200, 0, 0});
    swapper->Swap(*pieces[0], *pieces[1]);
    game_.StepSeconds(0.25);
    EXPECT_NEAR(pieces[0]->transform()->position().y, 40, 4) << "A off the line one way";
    // B travels the opposite way along the line, so the same push sends it to the other side and
    // the pieces pass without meeting.
    EXPECT_NEAR(pieces[1]->transform()->position().y, -40, 4) << "B the other";
    game_.StepSeconds(0.4);
    EXPECT_EQ(pieces[0]->transform()->position(), engine::Vec3(200, 0, 0));
}

// One snapper carries two slides at once and reports each. The second half stops both kinds of
// animation halfway by destroying the movers, not the pieces.
TEST_F(PuzzlePiecesTest, AnimatedMoversReportEachPieceAndStopWhenDestroyed) {
    auto* snapper = Mover<Orvo::SnapAnimator>();
    auto pieces = Pieces(2);
    int snaps = 0;
    auto sub = snapper->OnSnapComplete.Subscribe([&] { ++snaps; });
    snapper->Snap(*pieces[0], {0, 0, 0});
    snapper->Snap(*pieces[1], {10, 10, 0});
    game_.StepSeconds(0.6);
    EXPECT_EQ(snaps, 2);
    EXPECT_EQ(pieces[1]->transform()->position(), engine::Vec3(10, 10, 0));

    snapper->Snap(*pieces[0], {300, 0, 0});
    auto* rotator = Mover<Orvo::RotationAnimator>();
    rotator->Rotate(*pieces[1], 90);
    game_.StepSeconds(0.1);
    engine::Destroy(snapper->gameObject());
    engine::Destroy(rotator->gameObject());
    game_.Step();  // destroyed at the end of this frame
    // Sampled after the frame in which the movers go, since that frame may still move the pieces.
    // An x below 200 shows that the slide to 300 was still under way.
    engine::Vec3 at = pieces[0]->transform()->position();
    float angle = pieces[1]->transform()->rotation();
    EXPECT_LT(at.x, 200.0f);
    // Long enough for both moves to have ended had they gone on. The count stays at 2, so a
    // cancelled slide sends no completion.
    game_.StepSeconds(0.6);
    EXPECT_EQ(snaps, 2);
    EXPECT_EQ(pieces[0]->transform()->position(), at) << "the slide was cancelled";
    EXPECT_EQ(pieces[1]->transform()->rotation(), angle) << "the turn was cancelled";
}

}  // namespace
}  // namespace game::puzzletest
