/*
 * Checks what the renderer puts into a frame by reading its passes and draw commands rather than
 * pixels. The fixture's helpers build a scene of cameras and sprites, a Step turns it into a
 * frame, and the test then looks up a pass by its camera's name: the visited components give the
 * draw order, the commands give vertices, uvs and colours. After a change to the scene the tests
 * Step again before they look. The headless test stands apart from the fixture and covers frames
 * that are built only when asked for.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layer names are shared by the whole process and their order is the draw order, so
        // TearDown must put the plain list back for later tests.
        SortingLayers::SetNames({"Background", "Default", "Foreground"});
        texture_ = Texture::Solid("white", 4, 4, 255, 255, 255);
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = texture_;
        sprite->rect = {0, 0, 4, 4};
        // With one pixel per unit the 4 x 4 texture is a sprite of 4 x 4 world units.
        sprite->pixelsPerUnit = 1;
        sprite_ = sprite;
    }
    void TearDown() override { SortingLayers::SetNames({"Default"}); }

    // An orthographic size of 540 is half the height of the 1080 pixel screen, so one world unit
    // is one pixel and the world origin lands on (960, 540). The pixel positions expected below
    // rest on this. The default mask sees every layer.
    Camera* MakeCamera(const std::string& name, float depth = 0, uint32_t mask = 0xFFFFFFFFu) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographicSize(540);
        cam->SetDepth(depth);
        cam->SetCullingMask(mask);
        return cam;
    }

    SpriteRenderer* MakeSprite(const std::string& name, GameObject* parent = nullptr,
                               const std::string& layer = "Default", int order = 0, float z = 0) {
        auto* go = GameObject::Create(name, parent);
        // A local position: under a parent, z adds to the parent's.
        go->transform()->SetLocalPosition({0, 0, z});
        auto* sr = go->AddComponent<SpriteRenderer>(sprite_);
        sr->SetSortingLayerName(layer);
        sr->SetSortingOrder(order);
        return sr;
    }

    // Names of the components the pass visited, in draw order. A missing pass is reported as a
    // failure and gives an empty list, so the caller's test goes on without touching a null pass.
    std::vector<std::string> Drawn(const std::string& pass) {
        std::vector<std::string> names;
        const RenderPass* p = game_.renderer().FindPass(pass);
        if (p == nullptr) {
            ADD_FAILURE() << "no pass " << pass;
            return names;
        }
        for (const Component* c : p->drawn) {
            names.push_back(c->gameObject()->name());
        }
        return names;
    }

    static testsupport::TestGame::Options Drawing() {
        // Without buildFrames a Step builds no draw list, as the headless test below shows.
        testsupport::TestGame::Options o;
        o.buildFrames = true;
        return o;
    }
    testsupport::TestGame game_{Drawing()};
    TexturePtr texture_;
    SpritePtr sprite_;
};

using Names = std::vector<std::string>;

// Each key is set against the weaker ones: bg comes first despite order 100, and fg last despite
// order -5. At equal layer and order the larger z is further away and drawn first, so 5 precedes
// -5. The two sprites at -5 tie and fall back to their place in the tree, here the order of
// creation.
TEST_F(RendererTest, OrderIsLayerThenOrderThenZThenTree) {
    MakeCamera("cam");
    MakeSprite("fg", nullptr, "Foreground", -5);
    MakeSprite("bg", nullptr, "Background", 100);
    MakeSprite("order2", nullptr, "Default", 2);
    MakeSprite("order1-far", nullptr, "Default", 1, 5);
    MakeSprite("order1-near", nullptr, "Default", 1, -5);
    MakeSprite("order1-near-later", nullptr, "Default", 1, -5);
    // A layer name that was not registered sorts like Default: with order 0 it comes after bg and
    // before the sprites of order 1.
    MakeSprite("unknown-layer", nullptr, "NoSuchLayer", 0);
    game_.Step();
    EXPECT_EQ(Drawn("cam"), (Names{"bg", "unknown-layer", "order1-far", "order1-near",
                                   "order1-near-later", "order2", "fg"}));
}

TEST_F(RendererTest, ZUsesWorldPositionAndTreeBreaksRemainingTies) {
    MakeCamera("cam");
    auto* parent = GameObject::Create("parent");
    // The child ends at -3 + 1 = -2, nearest of all, and is drawn last. By its local z of 1 it
    // would have come first.
    parent->transform()->SetLocalPosition({0, 0, -3});
    MakeSprite("child", parent, "Default", 0, 1);    // world z -2
    MakeSprite("loose", nullptr, "Default", 0, -1);  // world z -1: further, first
    MakeSprite("a");
    MakeSprite("b");
    game_.Step();
    EXPECT_EQ(Drawn("cam"), (Names{"a", "b", "loose", "child"}));

    // Reordering siblings reorders equal keys.
    GameObject::Find("b")->transform()->SetAsFirstSibling();
    // Only a and b share every key, so only they swap; z still places the other two.
    game_.Step();
    EXPECT_EQ(Drawn("cam"), (Names{"b", "a", "loose", "child"}));
}

TEST_F(RendererTest, SortingGroupSortsItsSubtreeAsOne) {
    MakeCamera("cam");
    auto* group = GameObject::Create("group");
    group->AddComponent<SortingGroup>("Default", 5);
    // On their own these two would be drawn last and first of all. The group holds them together
    // between outside-4 and outside-6.
    MakeSprite("inner-high", group, "Foreground", 100);
    MakeSprite("inner-low", group, "Background", -100);
    MakeSprite("outside-4", nullptr, "Default", 4);
    MakeSprite("outside-6", nullptr, "Default", 6);
    MakeSprite("outside-fg", nullptr, "Foreground", 0);
    game_.Step();
    // The group sits at Default/5 as a block; inside, its own keys apply.
    EXPECT_EQ(Drawn("cam"),
              (Names{"outside-4", "inner-low", "inner-high", "outside-6", "outside-fg"}));

    // A nested group is one block inside its parent group.
    auto* nested = GameObject::Create("nested", group);
    // Inside the group, nested competes as Background/0: after inner-low at Background/-100 and
    // before inner-high in Foreground. The 999 of its child counts only within nested.
    nested->AddComponent<SortingGroup>("Background", 0);
    MakeSprite("nested-fg", nested, "Foreground", 999);
    game_.Step();
    EXPECT_EQ(Drawn("cam"), (Names{"outside-4", "inner-low", "nested-fg", "inner-high", "outside-6",
                                   "outside-fg"}));

    // Switched off, the group no longer binds its children.
    group->GetComponent<SortingGroup>()->SetEnabled(false);
    // Both have to go off, or nested would still bind its child to Background/0. With neither, all
    // six sprites compare by their own keys.
    nested->GetComponent<SortingGroup>()->SetEnabled(false);
    game_.Step();
    EXPECT_EQ(Drawn("cam"), (Names{"inner-low", "outside-4", "outside-6", "outside-fg",
                                   "inner-high", "nested-fg"}));
}

TEST_F(RendererTest, CamerasByDepthEachWithItsLayers) {
    // Created before main but with a greater depth, so the pass order cannot come from the order
    // of creation.
    Camera* items = MakeCamera("items", 5, Camera::LayerBit(11));
    MakeCamera("main", -1, Camera::LayerBit(0));
    // Sees all layers and has a depth between the other two; if a disabled camera still made a
    // pass, the count of 2 would fail.
    Camera* off = MakeCamera("off", 0);
    off->SetEnabled(false);
    MakeSprite("picture");
    SpriteRenderer* taken = MakeSprite("taken");
    taken->gameObject()->SetLayer(11);
    // This one and the next stay on layer 0, which main sees, so only the disabled component and
    // the inactive object keep them out.
    SpriteRenderer* hidden = MakeSprite("hidden");
    hidden->SetEnabled(false);
    SpriteRenderer* inactive = MakeSprite("inactive");
    inactive->gameObject()->SetActive(false);
    game_.Step();

    const auto& passes = game_.renderer().lastFrame().passes;
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].name, "main");
    EXPECT_EQ(passes[1].name, "items");
    EXPECT_EQ(Drawn("main"), (Names{"picture"}));
    EXPECT_EQ(Drawn("items"), (Names{"taken"}));

    items->SetClearFlags(CameraClearFlags::Nothing);
    // The rect is in fractions of the screen: x 0.5 * 1920 = 960, width 960, full height 1080.
    items->SetRect({0.5f, 0, 0.5f, 1});
    game_.Step();
    const RenderPass* p = game_.renderer().FindPass("items");
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->clear);
    EXPECT_EQ(p->viewport, Rect(960, 0, 960, 1080));
}

TEST_F(RendererTest, SpriteLoweredToScreenPixels) {
    MakeCamera("cam");
    SpriteRenderer* sr = MakeSprite("s");
    sr->transform()->SetPosition({100, 50, 0});
    sr->transform()->SetLocalScale({10, 5, 1});  // 40 x 20 world units
    sr->SetColor({1, 0, 0, 0.5f});
    game_.Step();
    const RenderPass* p = game_.renderer().FindPass("cam");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->list.size(), 1u);
    const DrawCommand& cmd = p->list.commands()[0];
    EXPECT_EQ(cmd.texture, texture_.get());
    ASSERT_EQ(cmd.vertices.size(), 4u);
    // Corner 0 is bottom left, 960 + 100 - 20 = 1060 - 20 = 1040 and 600 - 20 = 580; corner 2 is
    // the opposite one at (1080, 600).
    EXPECT_EQ(cmd.vertices[0].position, Vec2(960 + 100 - 20, 540 + 50 - 10));
    EXPECT_EQ(cmd.vertices[2].position, Vec2(960 + 100 + 20, 540 + 50 + 10));
    EXPECT_EQ(cmd.vertices[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(cmd.vertices[0].uv, Vec2(0, 0));

    // Flipped: the left corner shows the right edge of the texture.
    sr->SetFlipX(true);
    game_.Step();
    // Looked up anew, since cmd refers to the frame before this Step.
    const DrawCommand& flipped = game_.renderer().FindPass("cam")->list.commands()[0];
    // The flip mirrors positions and leaves uvs alone: vertex 0 keeps uv (0, 0) and moves from x
    // 1040 to 1080.
    EXPECT_EQ(flipped.vertices[0].position.x, 960 + 100 + 20);
    EXPECT_EQ(flipped.vertices[0].uv, Vec2(0, 0));

    // Off screen: listed as visited but nothing lowered.
    sr->transform()->SetPosition({5000, 0, 0});
    game_.Step();
    EXPECT_EQ(game_.renderer().FindPass("cam")->list.size(), 0u);
}

TEST_F(RendererTest, SlicedSpriteKeepsBorders) {
    MakeCamera("cam");
    // A copy, so that the borders do not reach the sprite shared through the fixture.
    auto sprite = std::make_shared<Sprite>(*sprite_);
    sprite->rect = {0, 0, 4, 4};
    sprite->borderLeft = sprite->borderRight = sprite->borderBottom = sprite->borderTop = 1;
    SpriteRenderer* sr = MakeSprite("panel");
    sr->SetSprite(sprite);
    sr->SetDrawMode(SpriteDrawMode::Sliced);
    // Sets the drawn size in world units in place of the sprite's own 4 x 4, so the panel spans 50
    // to each side and 20 up and down.
    sr->SetSize({100, 40});
    game_.Step();
    const auto& cmds = game_.renderer().FindPass("cam")->list.commands();
    ASSERT_EQ(cmds.size(), 1u);  // nine quads merged into one command
    // Nine quads of four vertices. Corner 2 of the last quad is therefore vertex 8 * 4 + 2 = 34.
    ASSERT_EQ(cmds[0].vertices.size(), 36u);
    // First quad: the bottom-left corner, one unit wide, from uv 0 to 0.25.
    EXPECT_EQ(cmds[0].vertices[0].position, Vec2(960 - 50, 540 - 20));
    // The border keeps its one unit although the panel is 25 times as wide as the sprite; one
    // pixel of four gives the uv 0.25.
    EXPECT_EQ(cmds[0].vertices[2].position, Vec2(960 - 49, 540 - 19));
    EXPECT_EQ(cmds[0].vertices[2].uv, Vec2(0.25f, 0.25f));
    // Last quad ends at the top-right corner.
    EXPECT_EQ(cmds[0].vertices[34].position, Vec2(960 + 50, 540 + 20));
}

TEST_F(RendererTest, GreyCopyIsMadeOncePerTexture) {
    Camera* cam = MakeCamera("cam");
    SpriteRenderer* a = MakeSprite("a");
    a->SetGrey(true);
    MakeSprite("b")->SetGrey(true);
    game_.StepFrames(10);
    // Two sprites over ten frames share the one copy, because it is kept with the texture.
    EXPECT_EQ(texture_->greyCopiesMade(), 1);
    const auto& cmds = game_.renderer().FindPass("cam")->list.commands();
    // Sprites with the same texture and grey state still get a command each.
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_TRUE(cmds[0].grey);
    // White stays white; a change of the pixels makes one new copy.
    EXPECT_EQ(texture_->greyPixels()[0], 255);
    // 4 * 4 pixels of 4 bytes make 64. New pixels outdate the grey copy, and three frames later
    // just one more has been made.
    texture_->SetPixels(4, 4, std::vector<uint8_t>(64, 100));
    game_.StepFrames(3);
    EXPECT_EQ(texture_->greyCopiesMade(), 2);

    // A greyscale camera draws everything grey, also sprites not marked so.
    a->SetGrey(false);
    cam->SetGreyscale(true);
    game_.Step();
    for (const DrawCommand& c : game_.renderer().FindPass("cam")->list.commands()) {
        EXPECT_TRUE(c.grey);
    }
    // The camera's greyscale uses the copy already there.
    EXPECT_EQ(texture_->greyCopiesMade(), 2);
}

TEST_F(RendererTest, CameraEffectsAppearInTheFrame) {
    Camera* cam = MakeCamera("map");
    MakeSprite("town");
    cam->SetTint({0.2f, 0.3f, 0.5f, 1});
    cam->blur().iterations = 10;
    cam->SetBlurEnabled(true);
    game_.Step();
    const RenderPass* p = game_.renderer().FindPass("map");
    ASSERT_NE(p, nullptr);
    // The sprite and the tint. Blur adds no command; its settings travel with the pass.
    ASSERT_EQ(p->list.size(), 2u);
    // The tint is an untextured quad over the whole screen. It has to come last, since it
    // multiplies what has been drawn before it.
    const DrawCommand& tint = p->list.commands().back();
    EXPECT_EQ(tint.blend, BlendMode::Multiply);
    EXPECT_EQ(tint.texture, nullptr);
    EXPECT_EQ(tint.vertices[0].color, Color(0.2f, 0.3f, 0.5f, 1));
    EXPECT_EQ(tint.vertices[2].position, Vec2(1920, 1080));
    EXPECT_TRUE(p->blur.enabled);
    EXPECT_EQ(p->blur.iterations, 10);

    // Multiplying by white changes nothing, so no quad is added and the sprite is alone again.
    cam->SetTint(Color::White());
    cam->SetBlurEnabled(false);
    game_.Step();
    EXPECT_EQ(game_.renderer().FindPass("map")->list.size(), 1u);
    EXPECT_FALSE(game_.renderer().FindPass("map")->blur.enabled);
}

// Logs its sort order on each draw, so the log shows both the sequence and any double call. The
// log is held by reference and must outlive the layer.
class TestLayer : public ScreenLayer {
public:
    TestLayer(int order, std::vector<int>& log) : order_(order), log_(log) {}
    int screenSortOrder() const override { return order_; }
    void DrawScreen(DrawList& out) override {
        log_.push_back(order_);
        Vec2 c[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        out.AddQuad(nullptr, c, {0, 0, 1, 1}, Color::White());
    }

private:
    int order_;
    std::vector<int>& log_;
};

TEST_F(RendererTest, ScreenLayersDrawAfterCamerasBySortOrder) {
    MakeCamera("cam");
    std::vector<int> log;
    TestLayer top(10, log), bottom(-3, log), middle(0, log);
    Renderer& r = game_.renderer();
    EXPECT_EQ(Renderer::Current(), &r);
    // Added out of order on purpose: the renderer has to sort them as -3, 0, 10.
    r.AddScreenLayer(&top);
    r.AddScreenLayer(&bottom);
    r.AddScreenLayer(&middle);
    r.AddScreenLayer(&middle);  // once only
    game_.Step();
    EXPECT_EQ(log, (std::vector<int>{-3, 0, 10}));
    const auto& passes = r.lastFrame().passes;
    // One camera pass, then one pass for each of the three layers.
    ASSERT_EQ(passes.size(), 4u);
    EXPECT_EQ(passes[0].kind, RenderPass::Kind::Camera);
    EXPECT_EQ(passes[1].kind, RenderPass::Kind::Screen);
    EXPECT_EQ(passes[3].list.size(), 1u);

    r.RemoveScreenLayer(&bottom);
    log.clear();
    game_.Step();
    EXPECT_EQ(log, (std::vector<int>{0, 10}));
    // The renderer was given the addresses of locals, which end before the fixture's game does, so
    // they are taken off first.
    r.RemoveScreenLayer(&top);
    r.RemoveScreenLayer(&middle);
}

// Headless, nothing is drawn: no draw list is built, the layers only do their
// frame's other work; asking for the last frame builds it from the scene as it
// is, once per frame.
TEST(HeadlessRendererTest, FramesBuildNoDrawListUntilInspected) {
    // Counts the two calls apart: PrepareScreen is the work of each frame, DrawScreen happens only
    // when a draw list is built.
    class CountingLayer : public ScreenLayer {
    public:
        int screenSortOrder() const override { return 0; }
        void DrawScreen(DrawList& out) override {
            ++drawn;
            Vec2 c[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
            out.AddQuad(nullptr, c, {0, 0, 1, 1}, Color::White());
        }
        void PrepareScreen() override { ++prepared; }
        int drawn = 0;
        int prepared = 0;
    };
    // Default options, without the fixture's buildFrames.
    testsupport::TestGame game;
    auto* camera = GameObject::Create("cam");
    camera->transform()->SetPosition({0, 0, -10});
    camera->AddComponent<Camera>()->SetOrthographicSize(540);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = Texture::Solid("white", 4, 4, 255, 255, 255);
    sprite->rect = {0, 0, 4, 4};
    GameObject::Create("town")->AddComponent<SpriteRenderer>(sprite);
    CountingLayer layer;
    Renderer& r = game.renderer();
    r.AddScreenLayer(&layer);
    game.StepFrames(5);
    EXPECT_EQ(layer.drawn, 0);
    EXPECT_EQ(layer.prepared, 5);
    EXPECT_EQ(r.backend().framesSubmitted(), 0u);

    // Asking for the frame builds it here, which is the first time the layer draws.
    const RenderFrame& frame = r.lastFrame();
    EXPECT_EQ(layer.drawn, 1);
    ASSERT_EQ(frame.passes.size(), 2u);
    EXPECT_EQ(frame.passes[0].list.size(), 1u) << "the sprite";
    EXPECT_EQ(frame.passes[1].list.size(), 1u) << "the layer";
    (void)r.lastFrame();
    EXPECT_EQ(layer.drawn, 1) << "built once until the next frame";
    // The Step outdates the built frame but builds none itself. The first FindPass below does that
    // and the second reuses it, so drawn ends at 2 and not 3.
    game.Step();
    EXPECT_EQ(layer.prepared, 6);
    ASSERT_NE(r.FindPass("cam"), nullptr);
    EXPECT_EQ(r.FindPass("cam")->drawn.size(), 1u);
    EXPECT_EQ(layer.drawn, 2);
    r.RemoveScreenLayer(&layer);
}

TEST_F(RendererTest, NullBackendCannotScreenshot) {
    MakeCamera("cam");
    game_.Step();
    std::string error;
    // The null backend has no picture to save, so the call must return false and name the backend
    // in the error.
    EXPECT_FALSE(game_.renderer().SaveScreenshot(
        (std::filesystem::path(game_.dataDir()) / "x.png").string(), &error));
    EXPECT_NE(error.find("null"), std::string::npos);
}

}  // namespace
