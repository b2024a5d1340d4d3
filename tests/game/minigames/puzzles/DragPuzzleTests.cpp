#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/DragFollow.h"
#include "engine/input/FingerEvents.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/input/PolygonCollider2D.h"
#include "game/minigames/puzzles/DragPuzzlesController.h"
#include "game/minigames/puzzles/PuzzleMath.h"
#include "game/minigames/puzzles/PuzzleRotator.h"
#include "game/minigames/puzzles/PuzzleSnapper.h"
#include "game/minigames/puzzles/SnapAnimator.h"
#include "tests/game/minigames/puzzles/PuzzleStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::puzzletest {
namespace {

using Orvo::DragPuzzlesController;
using Orvo::Puzzle;

// A row of three 100-unit pieces a | b | c whose places are (0, 0),
// (100, 0) and (200, 0); each neighbours the next. The pieces start in their
// places; a test moves them away before it drags.
class DragPuzzleTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainCamera();
        board_ = MakeBoard();
        auto* go = board_.selection->gameObject();
        up_ = go->AddComponent<engine::FingerEvents>();
        up_->kind = engine::FingerEvents::Kind::Up;
        up_->SetEnabled(false);
        tap_ = go->AddComponent<engine::FingerEvents>();
        tap_->kind = engine::FingerEvents::Kind::Tap;
        creator_ = engine::GameObject::Create("creator")->AddComponent<FixedCreator>();
        controller_ = engine::GameObject::Create("puzzle")->AddComponent<DragPuzzlesController>();
        controller_->_creator = creator_;
        controller_->_selection = board_.selection;
        controller_->_fingerDown = board_.fingerDown;
        controller_->_fingerUp = up_;
        controller_->_fingerTap = tap_;
        controller_->_snapper =
            engine::GameObject::Create("snap")->AddComponent<Orvo::PuzzleSnapper>();
        controller_->_rotator =
            engine::GameObject::Create("turn")->AddComponent<Orvo::PuzzleRotator>();
        completeSub_ = controller_->OnPuzzlesComplete.Subscribe([this] { ++completes_; });
    }
    void TearDown() override {
        engine::Gestures::Get().SetEnabled(true);
        engine::Input::SetMultiTouchEnabled(true);
    }
    Puzzle* Add(const std::string& name, engine::Vec2 at) {
        Puzzle* p = MakePiece(name, at);
        p->gameObject()->AddComponent<engine::DragFollow>();
        creator_->pieces.emplace_back(p);
        return p;
    }
    // a | b | c in a row, neighbours both ways.
    void MakeRow() {
        a_ = Add("a", {0, 0});
        b_ = Add("b", {100, 0});
        c_ = Add("c", {200, 0});
        controller_->Initialize();
        a_->SetAdjacents({b_});
        b_->SetAdjacents({a_, c_});
        c_->SetAdjacents({b_});
    }
    static void Place(Puzzle* p, engine::Vec2 at) {
        const float z = p->transform()->position().z;
        p->transform()->SetPosition({at.x, at.y, z});
    }
    // Picks the piece's group up, moves the held piece and lets go.
    void Drop(Puzzle* p, engine::Vec2 at) {
        controller_->AssemblyGroup(*p);
        Place(p, at);
        controller_->OnPuzzleDeselect(*p);
        game_.StepFrames(3);
    }
    bool Placed(const Puzzle* p) const { return controller_->IsInDestination(*p); }
    size_t GroupSize(const Puzzle* p) const {
        auto g = controller_->GroupOf(*p);
        return g != nullptr ? g->size() : 0;
    }

    testsupport::TestGame game_;
    Board board_;
    engine::FingerEvents* up_ = nullptr;
    engine::FingerEvents* tap_ = nullptr;
    FixedCreator* creator_ = nullptr;
    DragPuzzlesController* controller_ = nullptr;
    Puzzle* a_ = nullptr;
    Puzzle* b_ = nullptr;
    Puzzle* c_ = nullptr;
    int completes_ = 0;
    engine::Subscription completeSub_;
};

TEST_F(DragPuzzleTest, AReleaseNearItsPlaceDropsInUnlessTheEdgeRuleSendsItToANeighbour) {
    MakeRow();
    Place(a_, {-400, 300});
    Place(b_, {400, 300});
    Place(c_, {400, -300});

    Drop(a_, {34, 0});
    EXPECT_TRUE(Placed(a_)) << "34 units off, at turn 0";
    EXPECT_EQ(a_->transform()->position().xy(), engine::Vec2(0, 0));
    EXPECT_EQ(a_->SortingOrder(), -2);
    EXPECT_EQ(GroupSize(a_), 0u) << "a placed piece leaves the groups";

    Drop(b_, {100, 36});
    EXPECT_FALSE(Placed(b_)) << "36 units off";
    EXPECT_EQ(b_->SortingOrder(), -1);

    // With the edge rule, c (no edge, no placed neighbour) may not drop in
    // although it lies near its place; it joins b, which lies at the right
    // offset from it, instead.
    controller_->_edgeToCenter = true;
    Place(b_, {110, 0});
    Drop(c_, {210, 5});
    EXPECT_FALSE(Placed(c_));
    EXPECT_EQ(controller_->GroupOf(*c_), controller_->GroupOf(*b_));
    EXPECT_EQ(c_->transform()->position().xy(), engine::Vec2(210, 0));

    // b's neighbour a is placed: now the group may drop in, and does whole.
    Drop(b_, {105, 5});
    EXPECT_TRUE(Placed(b_));
    EXPECT_TRUE(Placed(c_));
    EXPECT_NEAR(c_->transform()->position().x, 200, 1e-3);
    EXPECT_NEAR(c_->transform()->position().y, 0, 1e-3);
    EXPECT_EQ(completes_, 1);
}

TEST_F(DragPuzzleTest, GroupsJoinOnlyAtTheSameTurnAndTheTargetKeepsItsTurn) {
    MakeRow();
    Place(a_, {-300, 0});
    b_->transform()->SetRotation(90);
    Place(b_, {300, 0});
    // Where a belongs next to b turned by 90: 100 units below b.
    const engine::Vec3 offset = DragPuzzlesController::GetDestinationOffset(*a_, *b_);
    EXPECT_NEAR(offset.x, 300, 1e-3);
    EXPECT_NEAR(offset.y, -100, 1e-3);

    Drop(a_, {300, -100});
    EXPECT_NE(controller_->GroupOf(*a_), controller_->GroupOf(*b_)) << "turned 0 against 90";

    a_->transform()->SetRotation(90);
    controller_->_rotations.erase(controller_->GroupOf(*a_));
    Drop(a_, {305, -95});
    EXPECT_EQ(controller_->GroupOf(*a_), controller_->GroupOf(*b_));
    EXPECT_EQ(controller_->GetRotation(*a_), 90);
    EXPECT_EQ(GroupSize(b_), 2u);
}

TEST_F(DragPuzzleTest, TapsTurnTheHeldGroupAndAGrownUprightGroupStaysUpright) {
    controller_->_rotateBy = 90;
    MakeRow();
    Place(a_, {-300, 0});
    Place(b_, {300, 0});
    Place(c_, {300, 300});

    controller_->AssemblyGroup(*c_);
    controller_->OnPuzzleTap(*c_);
    EXPECT_EQ(controller_->GetRotation(*c_), 270);
    EXPECT_FLOAT_EQ(Orvo::NormalizeAngle(c_->transform()->rotation()), 270.0f) << "animated by -90";
    for (int i = 0; i < 3; ++i) {
        controller_->OnPuzzleTap(*c_);
    }
    EXPECT_EQ(controller_->GetRotation(*c_), 0) << "four taps bring it back";
    controller_->OnPuzzleDeselect(*c_);
    game_.StepFrames(3);

    // a and b joined upright: no turning.
    Drop(a_, {200, 0});
    ASSERT_EQ(GroupSize(a_), 2u);
    controller_->AssemblyGroup(*b_);
    controller_->OnPuzzleTap(*b_);
    EXPECT_EQ(controller_->GetRotation(*b_), 0);
    EXPECT_FLOAT_EQ(Orvo::NormalizeAngle(a_->transform()->rotation()), 0.0f);
    controller_->OnPuzzleDeselect(*b_);
    game_.StepFrames(3);

    // A group of two at 90 may turn, and its members turn with the held piece.
    controller_->_rotations[controller_->GroupOf(*a_)] = 90;
    controller_->AssemblyGroup(*b_);
    controller_->OnPuzzleTap(*b_);
    EXPECT_EQ(controller_->GetRotation(*a_), 0);
    EXPECT_FLOAT_EQ(Orvo::NormalizeAngle(a_->transform()->rotation()), 270.0f);
    EXPECT_NEAR(a_->transform()->position().x, b_->transform()->position().x, 1e-3);
    EXPECT_NEAR(a_->transform()->position().y, b_->transform()->position().y + 100, 1e-3);
}

TEST_F(DragPuzzleTest, IgnoringPlacesTheOneGroupOfAllPiecesSolves) {
    controller_->_ignoreDestination = true;
    MakeRow();
    Place(a_, {-300, 0});
    Place(b_, {300, 0});
    Place(c_, {300, 300});
    Drop(a_, {0, 0});
    EXPECT_FALSE(Placed(a_)) << "on its place, yet never dropped in";
    Drop(c_, {400, 0});
    EXPECT_EQ(completes_, 0);
    Drop(a_, {200, 0});
    EXPECT_EQ(GroupSize(a_), 3u);
    EXPECT_EQ(completes_, 1);
}

TEST_F(DragPuzzleTest, PlacingAPiecePlacesTheNeighbourGroupLyingAtItsOffset) {
    MakeRow();
    // b and c join far from their places, then lie 10 units right of and 5
    // above them.
    Place(a_, {-400, -300});
    Place(b_, {500, 300});
    Place(c_, {400, -300});
    Drop(c_, {600, 300});
    ASSERT_EQ(GroupSize(b_), 2u);
    Place(b_, {110, 5});
    Place(c_, {210, 5});
    Drop(a_, {0, 0});
    EXPECT_TRUE(Placed(a_));
    EXPECT_TRUE(Placed(b_)) << "11 units from where it belongs next to a";
    EXPECT_TRUE(Placed(c_)) << "with its whole group";
    EXPECT_NEAR(c_->transform()->position().x, 200, 1e-3);
    EXPECT_EQ(completes_, 1);
}

TEST_F(DragPuzzleTest, TheNeighbourScanStopsAtATurnedGroup) {
    Puzzle* d = nullptr;
    a_ = Add("a", {0, 0});
    b_ = Add("b", {100, 0});
    d = Add("d", {0, 100});
    controller_->Initialize();
    a_->SetAdjacents({d, b_});
    b_->SetAdjacents({a_});
    d->SetAdjacents({a_});
    d->transform()->SetRotation(90);
    Place(d, {400, 300});
    Place(b_, {110, 5});
    Drop(a_, {0, 0});
    EXPECT_TRUE(Placed(a_));
    EXPECT_FALSE(Placed(b_)) << "d, turned, comes first in a's list";
    EXPECT_FALSE(Placed(d));
}

TEST_F(DragPuzzleTest, GroupsOfOneSizeLieInTheOrderLaidAndAreLaidAgainWhenTheOffsetsRunOut) {
    MakeRow();
    // Laid at start: a, b, c; the last laid lies in front (smaller z).
    EXPECT_GT(a_->transform()->position().z, b_->transform()->position().z);
    EXPECT_GT(b_->transform()->position().z, c_->transform()->position().z);
    EXPECT_FLOAT_EQ(a_->transform()->position().z, 1.0f);

    Place(a_, {-300, 0});
    Place(b_, {300, 0});
    Place(c_, {300, 300});
    Drop(a_, {-300, 10});
    EXPECT_LT(a_->transform()->position().z, c_->transform()->position().z)
        << "dropped last, in front";
    Drop(b_, {-200, 10});  // joins a: a group of two lies behind the single c
    ASSERT_EQ(GroupSize(a_), 2u);
    EXPECT_FLOAT_EQ(a_->transform()->position().z, 2.0f);
    EXPECT_GT(b_->transform()->position().z, c_->transform()->position().z);

    // The offsets of single pieces are used up: c alone is laid again at 1.
    controller_->_groupsLayerOffset[1] = 1.0f;
    controller_->SetLayerOffset(controller_->GroupOf(*c_));
    EXPECT_FLOAT_EQ(c_->transform()->position().z, 1.0f);
    EXPECT_FLOAT_EQ(controller_->_groupsLayerOffset[1],
                    DragPuzzlesController::LAYER_OFFSET_EPSILON);
}

TEST_F(DragPuzzleTest, TouchInputIsOffWhileSnapsRunAndOnAgainAfterASolve) {
    auto* animator = engine::GameObject::Create("slide")->AddComponent<Orvo::SnapAnimator>();
    animator->_duration = 0.5f;
    controller_->_snapper = animator;
    a_ = Add("a", {0, 0});
    controller_->Initialize();
    Place(a_, {-300, 200});
    // Through the fingers: down on a, drag, up near its place.
    game_.TouchDown(Screen({-300, 200, 0}));
    game_.Step();
    ASSERT_EQ(controller_->_selectedPuzzle.Get(), a_);
    game_.TouchMove(Screen({10, 10, 0}));
    game_.Step();
    game_.TouchUp(Screen({10, 10, 0}));
    game_.Step();
    EXPECT_EQ(completes_, 1) << "solved at the release, before the slide ends";
    EXPECT_FALSE(engine::Gestures::Get().enabled());
    // The puzzle ends while the release waits for the slide.
    controller_->Clean();
    EXPECT_TRUE(engine::Gestures::Get().enabled());
    game_.StepSeconds(0.6);
    EXPECT_TRUE(engine::Gestures::Get().enabled());
}

}  // namespace
}  // namespace game::puzzletest
