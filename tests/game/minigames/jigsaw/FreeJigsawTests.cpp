/*
 * Tests the jigsaw's matching rules on a small hand-built row of pieces, and the reading of layout
 * files apart from any scene. The fixture builds a controller, a holder template and pieces, and
 * enters them in the static stores of PuzzleMatching. Tests then move a piece and call Match
 * directly, as a drop would. Two loose pieces get a holder, a loose piece joins an existing one,
 * and two holders merge; the puzzle is won when one holder has every piece. Positions follow from
 * the pivots: a piece fits at its neighbour's position plus the difference of their pivots.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/input/Selectable.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/ObjectTemplate.h"
#include "game/minigames/jigsaw/JigsawComponents.h"
#include "game/minigames/jigsaw/PuzzleGameController.h"
#include "game/minigames/jigsaw/PuzzleLayout.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::jigsaw {
namespace {

// At one pixel per unit, the 100-pixel sprite is 100 units wide, the same as the distance between
// neighbouring pivots.
engine::SpritePtr Square() {
    auto s = std::make_shared<engine::Sprite>();
    s->name = "square";
    s->texture = engine::Texture::Solid("square", 100, 100, 200, 180, 120);
    s->rect = {0, 0, 100, 100};
    s->pixelsPerUnit = 1;
    return s;
}

// A row a | b | c of 100-unit pieces with pivots 100 apart in the picture;
// each fits its neighbours. No location atlas: the pieces keep their squares.
class FreeJigsawTest : public ::testing::Test {
protected:
    // The component types are registered before the holder template is parsed, because the
    // template names them by text.
    void SetUp() override {
        engine::EngineComponents::Register(engine::ComponentRegistry::Default());
        JigsawComponents::Register(engine::ComponentRegistry::Default());
        auto* cam = engine::GameObject::Create("cam");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->SetOrthographicSize(540);
        controller_ = engine::GameObject::Create("game")->AddComponent<PuzzleGameController>();
        std::string error;
        controller_->holderTemplate = engine::ObjectTemplate::Parse(
            R"({"name": "Holder", "components": [{"type": "Selectable"}, {"type": "PuzzlesHolder"}]})",
            &error);
        ASSERT_NE(controller_->holderTemplate, nullptr) << error;
        // The pieces start well out of reach of each other. With b at (500, 0), a fits at (400, 0)
        // and c at (600, 0), both over 700 units from where they are put, so nothing joins until a
        // test moves a piece.
        a_ = Piece("a", {0, 0}, {-300, 300});
        b_ = Piece("b", {100, 0}, {500, 0});
        c_ = Piece("c", {200, 0}, {-300, -300});
        // Neighbours are entered in both directions, so either piece of a pair can be the one
        // dropped.
        Fits(a_, {b_});
        Fits(b_, {a_, c_});
        Fits(c_, {b_});
        game_.Step();
    }
    // Enters the piece as loose in the controller's list and under its shape name in the static
    // store. It has no matches until Fits gives it some.
    PuzzleContainer* Piece(const std::string& shape, engine::Vec2 pivot, engine::Vec2 at) {
        auto* go = engine::GameObject::Create(shape);
        go->AddComponent<engine::SpriteRenderer>(Square());
        go->AddComponent<engine::Selectable>();
        auto* c = go->AddComponent<PuzzleContainer>();
        c->thisPuzzleDataSource.puzzleSprite = shape;
        c->thisPuzzleDataSource.spriteName = shape;
        c->thisPuzzleDataSource.puzzlePivotOnPicture = pivot;
        go->transform()->SetPosition({at.x, at.y, 0});
        controller_->containers.emplace_back(c);
        PuzzleMatching::puzzleOfShape[shape] = c;
        return c;
    }
    // Works in one direction and appends to what is already there, so a second call for the same
    // piece extends its list.
    static void Fits(PuzzleContainer* c, std::vector<PuzzleContainer*> others) {
        auto& list = PuzzleMatching::matchingLists[c];
        for (PuzzleContainer* o : others) {
            list.emplace_back(o);
        }
    }
    // Keeps the piece's depth, so a move changes only where it lies in the plane.
    static void Place(PuzzleContainer* c, engine::Vec2 at) {
        c->transform()->SetPosition({at.x, at.y, c->transform()->position().z});
    }

    testsupport::TestGame game_;
    PuzzleGameController* controller_ = nullptr;
    PuzzleContainer* a_ = nullptr;
    PuzzleContainer* b_ = nullptr;
    PuzzleContainer* c_ = nullptr;
};

TEST_F(FreeJigsawTest, APieceSnapsBelow200UnitsFromItsMatchAndNotAt200) {
    // a fits left of b: its match position is b's less 100 along x.
    const engine::Vec3 at = PuzzleMatching::MatchPosition(*a_, *b_);
    // b at 500 plus the pivot difference 0 - 100 gives 400.
    EXPECT_EQ(at, engine::Vec3(400, 0, 0));
    // Exactly 200 units above the fitting place: the limit itself is outside, and a failed match
    // makes no holder.
    Place(a_, {400, 200});
    EXPECT_FALSE(PuzzleMatching::Match(*a_));
    EXPECT_EQ(a_->thisPuzzleHolder.Get(), nullptr);
    // One unit nearer is enough, and the piece is moved the full 199 units onto its place.
    Place(a_, {400, 199});
    EXPECT_TRUE(PuzzleMatching::Match(*a_));
    EXPECT_EQ(a_->transform()->position().xy(), engine::Vec2(400, 0));
}

TEST_F(FreeJigsawTest, TwoLoosePiecesMakeAHolderAndALoosePieceJoinsIt) {
    // About 28 units from the fitting place (400, 0).
    Place(a_, {380, 20});
    ASSERT_TRUE(PuzzleMatching::Match(*a_));
    PuzzlesHolder* holder = a_->thisPuzzleHolder.Get();
    ASSERT_NE(holder, nullptr);
    // The piece that was not dropped is taken into the new holder as well.
    EXPECT_EQ(b_->thisPuzzleHolder.Get(), holder);
    EXPECT_EQ(a_->transform()->parent(), holder->transform());
    EXPECT_FALSE(a_->Collider()->enabled()) << "the holder's copy takes the hits";
    EXPECT_EQ(holder->puzzleColliders.size(), 2u);
    EXPECT_EQ(controller_->containers.size(), 1u) << "c is the one loose piece";
    // They no longer match each other.
    EXPECT_TRUE(PuzzleMatching::matchingLists[a_].empty());

    // c fits b at 500 + 100 = 600, so this drop is about 32 units off. Its match already has a
    // holder, which takes c in without a new one being made.
    Place(c_, {610, -30});
    ASSERT_TRUE(PuzzleMatching::Match(*c_));
    EXPECT_EQ(c_->thisPuzzleHolder.Get(), holder);
    EXPECT_EQ(c_->transform()->position().xy(), engine::Vec2(600, 0));
    EXPECT_EQ(holder->puzzlesHolding.size(), 3u);
    EXPECT_TRUE(controller_->containers.empty());
    EXPECT_TRUE(controller_->won()) << "every piece in the one holder";
}

TEST_F(FreeJigsawTest, TwoHoldersMergeIntoTheKeepingOne) {
    // A fourth piece continues the row, so that two separate pairs can be made. It lies far from
    // b, which keeps the pairs from joining early.
    PuzzleContainer* d = Piece("d", {300, 0}, {-600, -400});
    Fits(c_, {b_, d});
    Fits(d, {c_});
    game_.Step();
    Place(a_, {400, 0});
    ASSERT_TRUE(PuzzleMatching::Match(*a_));  // a + b
    // c fits d at -600 - 100 = -700, so it is dropped 10 units to the right of that.
    Place(c_, {-690, -400});
    ASSERT_TRUE(PuzzleMatching::Match(*c_));  // c + d, c left of d
    PuzzlesHolder* ab = a_->thisPuzzleHolder.Get();
    PuzzlesHolder* cd = c_->thisPuzzleHolder.Get();
    // The merge below means something only if the pairs really have different holders.
    ASSERT_NE(ab, cd);
    // b dropped 10 units from where it fits left of c.
    Place(b_, {-790, -400});
    // b is the piece dropped, and its holder is the one that keeps all four; d changes over to it.
    ASSERT_TRUE(PuzzleMatching::Match(*b_));
    EXPECT_EQ(ab->puzzlesHolding.size(), 4u);
    EXPECT_EQ(d->thisPuzzleHolder.Get(), ab);
    // c lies at -700, so b snaps to -800. Only b had been moved by hand, yet a ends at -900, 100
    // units left of b, so the dropped piece's group is laid out around it. The pair c and d stays
    // where it was.
    EXPECT_EQ(b_->transform()->position().xy(), engine::Vec2(-800, -400));
    EXPECT_EQ(a_->transform()->position().xy(), engine::Vec2(-900, -400));
    EXPECT_EQ(d->transform()->position().xy(), engine::Vec2(-600, -400));
    // The list of holders is checked after two more frames, to show that the emptied holder is not
    // in it.
    game_.StepFrames(2);
    EXPECT_EQ(controller_->puzzleHolders.size(), 1u) << "the merged holder stays alone";
    EXPECT_TRUE(controller_->won());
}

TEST(FreeJigsawLayoutTest, ReadsItsPiecesAndRefusesBrokenOnes) {
    std::string error;
    auto layout = PuzzleLayout::Parse(
        R"({"levelName": "old", "puzzlePictureName": "old_puzzle", "puzzles": [
            {"puzzleSprite": "a", "spriteName": "old_0", "puzzlePivotOnPicture": [-50, 0],
             "matchingSprites": ["b"]},
            {"puzzleSprite": "b", "spriteName": "old_1", "puzzlePivotOnPicture": [50, 0],
             "matchingSprites": ["a"]}]})",
        &error);
    ASSERT_NE(layout, nullptr) << error;
    EXPECT_EQ(layout->puzzles.size(), 2u);
    EXPECT_EQ(layout->puzzles[1].puzzlePivotOnPicture, engine::Vec2(50, 0));
    EXPECT_EQ(PuzzleGameController::LayoutName("old_jigsaw.background"), "old_jigsaw");
    // Both 16:9 sizes give the same value, so it does not grow with the number of pixels.
    EXPECT_EQ(PuzzleGameController::CameraSize(false, 1920, 1080), 624);
    EXPECT_EQ(PuzzleGameController::CameraSize(false, 1280, 720), 624);
    EXPECT_EQ(PuzzleGameController::CameraSize(true, 2048, 1536), 720);
    // A broken layout and a piece of the message its refusal must contain.
    struct Case {
        const char* text;
        const char* why;
    };
    // In turn: an empty list, a pivot with one number instead of two, and a match with "z", which
    // no piece in the layout is called.
    for (
        const Case& c :
        {Case{R"({"puzzles": []})", "no pieces"},
         Case{
             R"({"puzzles": [{"puzzleSprite": "a", "spriteName": "s", "puzzlePivotOnPicture": [0]}]})",
             "pivot"},
         Case{
             R"({"puzzles": [{"puzzleSprite": "a", "spriteName": "s", "puzzlePivotOnPicture": [0, 0],
                 "matchingSprites": ["z"]}]})",
             "names no piece"}}) {
        EXPECT_EQ(PuzzleLayout::Parse(c.text, &error), nullptr) << c.text;
        // The same string serves all cases, and each expects different words, so a message left
        // from the case before would not pass.
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace game::jigsaw
