/*
 * Checks how a picture is laid out as two halves side by side and how taps, drags and the
 * flashlight work on it. Most tests load the picture, place some pieces, then call the fixture's
 * switch, which sets the mode on the scene logic, swaps the main camera for two half cameras and
 * rebuilds items and scenery in place. Because that changes the loaded objects, a test that wants
 * another mode loads the picture again and fetches its pointers anew. The flashlight test stays on
 * the unsplit picture and its main camera.
 */
#include "engine/core/Random.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hidden_object/FdCamera.h"
#include "game/hidden_object/Flashlight.h"
#include "game/hidden_object/Material.h"
#include "game/hidden_object/SpriteMaterial.h"
#include "tests/game/hidden_object/HoHarness.h"

#include <gtest/gtest.h>

// Find-the-differences: the split picture's layout, its matching points, its
// cameras and which half a tap belongs to.
namespace game {
namespace {

using namespace hotest;
using Mode = HOSceneLogic::FDGameMode;

class FdSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = BootToMap(data.path());
        ASSERT_TRUE(FetchLocation(*game, "lucys_trunk"));
        SetLaunchState("lucys_trunk");
        // The dialogs are marked as seen before the picture loads, so that none of them opens over
        // the play.
        MarkDialogsSeen("lucys_trunk");
        ASSERT_TRUE(LoadPicture(*game));
    }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // Switches to the split picture as the play's set-up does.
    void Split(bool mirrored, Mode mode, std::vector<HoItem*> items) {
        // The mode, the mirroring and the item list go in through the logic's fields, as the build
        // call takes just the scenery. They must be set before it, and the slots come last because
        // they are made from the prepared list.
        HOSceneLogic* logic = Logic();
        logic->hoType = HoType::Type::DIFFERENCES;
        logic->fdMirror = mirrored;
        logic->fdGameMode = mode;
        logic->HoCamera()->HOCamera()->SetEnabled(false);
        for (FdCamera* fd : {logic->FdLeftCamera(), logic->FdRightCamera()}) {
            fd->FdCameraObject()->SetEnabled(true);
        }
        // Each half is 2220 wide, so the seam lies at 0 and the halves are centred on -1110 and
        // 1110. Both cameras start 555 to the right of their half's centre, except that a mirrored
        // left picture flips this to 555 on the left side.
        logic->FdLeftCamera()->transform()->SetPosition({mirrored ? -555.0f : -1665.0f, 0, -10});
        logic->FdRightCamera()->transform()->SetPosition({555.0f, 0, -10});
        logic->searchHOItemList = std::move(items);
        logic->BuildFdScene(Builder()->decoList);
        Panel()->CreateSlots(logic->searchHOItemList, HoType::Type::DIFFERENCES);
    }
    // Gives the first piece with this exact name, or null, which callers check before using a
    // piece that might be absent.
    engine::GameObject* Deco(const std::string& name) {
        for (engine::GameObject* d : Builder()->decoList) {
            if (d->name() == name) {
                return d;
            }
        }
        return nullptr;
    }
    static float Width(engine::GameObject* go) {
        // This is the sprite's own width, taken without the transform's scale, so a flipped piece
        // still measures positive.
        return go->GetComponent<engine::SpriteRenderer>()->sprite()->bounds().x;
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(FdSceneTest, ItemsAndSceneryTakeTheirHalvesAndMatchingPoints) {
    struct Case {
        bool mirrored;
        Mode mode;
        float x;
        float scaleX;
        bool left;
        float mirrorX;
    };
    // The cup stands at x 200. The right half adds 1110 and gives 1310; a plain left half
    // subtracts it and gives -910; a mirrored left half negates first, -200 - 1110 = -1310. The
    // matching point is the same spot in the other half: 2220 away when plain, the opposite sign
    // when mirrored.
    const std::vector<Case> cases = {
        {true, Mode::LEFT, -1310.0f, 1.0f, true, 1310.0f},
        {false, Mode::LEFT, -910.0f, -1.0f, true, 1310.0f},
        {false, Mode::RIGHT, 1310.0f, -1.0f, false, -910.0f},
        {true, Mode::RIGHT, 1310.0f, -1.0f, false, -1310.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mirrored ? "mirrored " : "plain ") +
                     (c.left ? "left" : "right"));
        // The previous case has moved and flipped the pieces, so each case begins with a fresh
        // picture.
        ASSERT_TRUE(LoadPicture(*game));
        HoItem* cup = ItemNamed("cup");
        // Positions are set before the split, since the layout is worked out from where the pieces
        // stand at that moment.
        cup->SetItemPosition({200.0f, 100.0f, 0.0f});
        engine::GameObject* rug = Deco("lucys_trunk_rug");
        engine::GameObject* rugCopy = Deco("lucys_trunk_rug_FD");
        ASSERT_NE(rug, nullptr);
        // A height of 0 puts the rug on an axis, which selects the simpler placement checked
        // further down.
        rug->transform()->SetPosition({300.0f, 0.0f, 0.0f});
        rugCopy->transform()->SetPosition({300.0f, 0.0f, 0.0f});
        engine::GameObject* frame = Deco("lucys_trunk_frame");
        engine::GameObject* frameCopy = Deco("lucys_trunk_frame_FD");
        // Copied before the split because the frame itself is moved by it.
        const engine::Vec3 framePlace = frame->transform()->position();
        Split(c.mirrored, c.mode, {cup});

        EXPECT_FLOAT_EQ(cup->ItemPosition().x, c.x);
        EXPECT_FLOAT_EQ(cup->ItemPosition().y, 100.0f);
        EXPECT_FLOAT_EQ(cup->ItemScale().x, c.scaleX);
        EXPECT_EQ(cup->IsFdLeft(), c.left);
        // Layer 8 belongs to the left half and layer 9 to the right, for items and scenery alike.
        EXPECT_EQ(cup->gameObject()->layer(), c.left ? 8 : 9);
        EXPECT_FLOAT_EQ(Logic()->GetMirrorItemPosition(*cup).x, c.mirrorX);

        // The backdrop at the centre fills each half.
        engine::GameObject* bg = Deco("lucys_trunk_bg");
        engine::GameObject* bgCopy = Deco("lucys_trunk_bg_FD");
        EXPECT_FLOAT_EQ(Width(bg), 2220.0f);
        // Half of 2220 to either side of the centre makes the two backdrops meet at 0 without a
        // gap.
        EXPECT_FLOAT_EQ(bg->transform()->position().x, -1110.0f);
        EXPECT_FLOAT_EQ(bgCopy->transform()->position().x, 1110.0f);
        EXPECT_FLOAT_EQ(bg->transform()->localScale().x, c.mirrored ? -1.0f : 1.0f);
        EXPECT_FLOAT_EQ(bgCopy->transform()->localScale().x, 1.0f);
        EXPECT_EQ(bg->layer(), 8);
        EXPECT_EQ(bgCopy->layer(), 9);
        // A piece on an axis is only shifted by half its width.
        EXPECT_FLOAT_EQ(rug->transform()->position().x, 300.0f - Width(rug) / 2);
        EXPECT_FLOAT_EQ(rugCopy->transform()->position().x, 300.0f + Width(rugCopy) / 2);
        // Off the axes it is placed like the items.
        EXPECT_FLOAT_EQ(frame->transform()->position().x,
                        (c.mirrored ? -framePlace.x : framePlace.x) - 1110.0f);
        EXPECT_FLOAT_EQ(frameCopy->transform()->position().x, framePlace.x + 1110.0f);
        EXPECT_FLOAT_EQ(frame->transform()->position().y, framePlace.y);
    }
}

TEST_F(FdSceneTest, EachPlayModeDecidesTheSideOfTheItems) {
    // Needs at least ten items in the picture; a shorter list would run past its end.
    std::vector<HoItem*> items(Builder()->hoItemList.begin(), Builder()->hoItemList.begin() + 10);
    Split(false, Mode::LEFT, items);
    for (HoItem* item : Logic()->searchHOItemList) {
        EXPECT_TRUE(item->IsFdLeft()) << item->Id();
    }
    ASSERT_TRUE(LoadPicture(*game));
    // A fixed seed makes the mixed draw repeatable. It is set after the load, so whatever the load
    // draws cannot shift the sequence.
    engine::Random::Global().Seed(3);
    // The reload has built new items, so the list is filled again in place of the old pointers.
    items.assign(Builder()->hoItemList.begin(), Builder()->hoItemList.begin() + 10);
    Split(false, Mode::MIXED, items);
    const auto left =
        std::count_if(items.begin(), items.end(), [](HoItem* i) { return i->IsFdLeft(); });
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 10) << "mixed decides per item";
    ASSERT_TRUE(LoadPicture(*game));
    items.assign(Builder()->hoItemList.begin(), Builder()->hoItemList.begin() + 4);
    Split(false, Mode::NONE, items);
    for (HoItem* item : items) {
        EXPECT_TRUE(item->IsFdLeft()) << "no rule keeps the first item's side";
    }
}

// A tap is hit through the camera whose half of the screen holds it: a point in
// the right half never reaches an item of the left picture, wherever the left
// camera would put that point.
TEST_F(FdSceneTest, APointInTheRightHalfIsTestedThroughTheRightCameraOnly) {
    HoItem* cup = ItemNamed("cup");
    HoItem* key = ItemNamed("key");
    cup->SetActive(true);
    key->SetActive(true);
    Split(false, Mode::LEFT, {cup});
    engine::Camera* leftCam = Logic()->FdLeftCamera()->FdCameraObject();
    engine::Camera* rightCam = Logic()->FdRightCamera()->FdCameraObject();
    const engine::Vec2 rightPoint{1500.0f, 600.0f};
    const engine::Vec2 leftPoint{300.0f, 600.0f};
    EXPECT_EQ(Logic()->TapCamera(rightPoint), rightCam);
    EXPECT_EQ(Logic()->TapCamera(leftPoint), leftCam);

    // The left item where the left camera would see the right half's point.
    cup->SetItemPosition({leftCam->ScreenToWorldPoint(rightPoint), 0.0f});
    SelectedItems selected;
    game->Tap(rightPoint);
    EXPECT_TRUE(selected.items.empty()) << "the other half's item took the tap";

    // An item of the right picture under the same point takes it.
    Logic()->searchHOItemList = {key};
    Logic()->fdGameMode = Mode::RIGHT;
    // Preparing the items moves them to their half, so the key gets its exact place only
    // afterwards.
    Logic()->PrepareFdItems(Logic()->searchHOItemList);
    Panel()->CreateSlots(Logic()->searchHOItemList, HoType::Type::DIFFERENCES);
    key->SetItemPosition({rightCam->ScreenToWorldPoint(rightPoint), 0.0f});
    game->Tap(rightPoint);
    EXPECT_EQ(selected.items, (std::vector<HoItem*>{key}));
    // And the left item still answers a tap in its own half.
    cup->SetItemPosition({leftCam->ScreenToWorldPoint(leftPoint), 0.0f});
    // The cup is no longer in the search list, so its collider is switched on by hand. The
    // selection is cumulative, which is why the key stands before it below.
    cup->SetColliderActivity(true);
    game->Tap(leftPoint);
    EXPECT_EQ(selected.items, (std::vector<HoItem*>{key, cup}));
}

TEST_F(FdSceneTest, BothCamerasFollowOneDragTheMirroredOneTheOtherWay) {
    Split(true, Mode::LEFT, {});
    FdCamera* left = Logic()->FdLeftCamera();
    FdCamera* right = Logic()->FdRightCamera();
    // Two quiet frames show that the cameras rest where the split put them, so any later change
    // comes from the drag.
    game->StepFrames(2);
    const float leftStart = left->transform()->position().x;
    const float rightStart = right->transform()->position().x;
    EXPECT_FLOAT_EQ(leftStart, -555.0f);
    EXPECT_FLOAT_EQ(rightStart, 555.0f);
    const engine::Vec2 start{960, 540};
    game->TouchDown(start);
    game->StepFrames(1);
    // The finger goes 120 pixels right in ten steps of 12, with a frame after each so that the
    // cameras see a moving touch and not one jump.
    for (int i = 1; i <= 10; ++i) {
        game->TouchMove(start + engine::Vec2{12.0f * i, 0.0f});
        game->StepFrames(1);
    }
    game->TouchUp(start + engine::Vec2{120.0f, 0.0f});
    game->StepFrames(1);
    const float leftMoved = left->transform()->position().x - leftStart;
    const float rightMoved = right->transform()->position().x - rightStart;
    // The left camera moves against the finger and the mirrored one with it, by equal amounts, so
    // both keep showing matching parts.
    EXPECT_LT(leftMoved, -1.0f);
    EXPECT_GT(rightMoved, 1.0f);
    EXPECT_NEAR(leftMoved, -rightMoved, 0.01f);
}

TEST_F(FdSceneTest, TheFlashlightFollowsOneFingerAndFliesToAHintedItem) {
    Flashlight* light = Logic()->FlashLight();
    light->gameObject()->SetActive(true);
    engine::Camera* main = Logic()->HoCamera()->HOCamera();
    const engine::Vec2 start{600, 500};
    game->TouchDown(start);
    game->StepFrames(1);
    const engine::Vec2 end{900, 650};
    game->TouchMove(end);
    game->StepFrames(1);
    const engine::Vec3 lit = light->transform()->position();
    EXPECT_NEAR(lit.x, main->ScreenToWorldPoint(end).x, 0.5f);
    EXPECT_NEAR(lit.y, main->ScreenToWorldPoint(end).y, 0.5f);
    EXPECT_FLOAT_EQ(lit.z, Flashlight::LIGHT_Z_POSITION);
    // The finger is lifted before the hint, so that the touch no longer steers the light during
    // its flight.
    game->TouchUp(end);
    game->StepFrames(1);

    HoItem* cup = ItemNamed("cup");
    light->MoveToItem(cup);
    // The item becomes the shining one on arrival, not on the call. After two seconds the light
    // stands exactly on it, at its own fixed depth, and the shader has changed.
    EXPECT_EQ(HoItem::CurrentShinyItem.Get(), nullptr) << "the hint waits for the light";
    game->StepSeconds(2.0);
    EXPECT_FLOAT_EQ(light->transform()->position().x, cup->ItemPosition().x);
    EXPECT_FLOAT_EQ(light->transform()->position().y, cup->ItemPosition().y);
    EXPECT_FLOAT_EQ(light->transform()->position().z, Flashlight::LIGHT_Z_POSITION);
    EXPECT_EQ(HoItem::CurrentShinyItem.Get(), cup);
    EXPECT_EQ(SpriteMaterial::Of(cup->gameObject())->shader, Material::ShinyShader);
}

}  // namespace
}  // namespace game
