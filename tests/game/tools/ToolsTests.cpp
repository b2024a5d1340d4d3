/*
 * Tests the collider tools and the debug panel on small objects built by hand, without booting the
 * app. A collider test builds an object with Shaped, runs an optimizer operation and reads the
 * paths back from the collider. Shaped points the fixture's optimizer at the newest object, so the
 * order of building decides which one is changed. The debug tests share a static on/off switch
 * and, for the resource slots, the player of a DropsWorld.
 */
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/tools/DebugController.h"
#include "game/tools/DebugLoad.h"
#include "game/tools/DebugLogger.h"
#include "game/tools/DebugResourceSlot.h"
#include "game/tools/DrawColliderLines.h"
#include "game/tools/GetSpriteColliderStats.h"
#include "game/tools/RuntimeSpriteOptimizer.h"
#include "tests/support/DropsWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using engine::Vec2;
using Path = std::vector<Vec2>;
using Mode = RuntimeSpriteOptimizer::ScalingMode;

// Lists the four corners once, without repeating the first at the end: Square(3, 3, 2) gives
// (3,3), (5,3), (5,5), (3,5).
Path Square(float x, float y, float size) {
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

class ColliderToolsTest : public ::testing::Test {
protected:
    // The renderer is given no sprite. It only marks the collider as one that belongs to a sprite,
    // which OptimizeCollider looks for. Paths keep their order, so paths[1] is read back as
    // GetPath(1).
    engine::GameObject* Shaped(std::vector<Path> paths, bool withRenderer = true) {
        auto* go = engine::GameObject::Create("Shape");
        if (withRenderer) {
            go->AddComponent<engine::SpriteRenderer>();
        }
        auto* collider = go->AddComponent<engine::PolygonCollider2D>();
        for (auto& p : paths) {
            collider->AddPath(std::move(p));
        }
        // Replaces the pointer to the previous shape's optimizer. Finish with one shape before
        // building the next.
        optimizer = go->AddComponent<RuntimeSpriteOptimizer>();
        return go;
    }
    // Looks the component up on every call, so a test sees the collider the object has now, even
    // after ResetCollider.
    static engine::PolygonCollider2D* Collider(engine::GameObject* go) {
        return go->GetComponent<engine::PolygonCollider2D>();
    }

    testsupport::TestGame game;
    // Not owned, and null until the first call to Shaped.
    RuntimeSpriteOptimizer* optimizer = nullptr;
};

TEST_F(ColliderToolsTest, OptimizeDropsPointsOnStraightRunsAndLeavesTrianglesAlone) {
    // In the first path (1,0) lies between (0,0) and (2,0), so five points become four. Every
    // point of the triangle is a real corner.
    engine::GameObject* go =
        Shaped({{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, {{0, 0}, {1, 0}, {0, 1}}});
    optimizer->OptimizeCollider();
    EXPECT_EQ(Collider(go)->GetPath(0), (Path{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    EXPECT_EQ(Collider(go)->GetPath(1), (Path{{0, 0}, {1, 0}, {0, 1}}));
    // Without a sprite the collider is not one shaped after it: untouched.
    engine::GameObject* bare = Shaped({{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}}, false);
    optimizer->OptimizeCollider();
    EXPECT_EQ(Collider(bare)->GetPath(0).size(), 5u);
}

TEST_F(ColliderToolsTest, ScalingModesMovePointsByTheMultiplier) {
    // A diamond around the origin. The cases scale point 0, at (10,0), whose neighbours are the
    // next point and, wrapping round, the last one.
    const Path line = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
    struct Case {
        Mode mode;
        bool down;
        Vec2 expected;
    };
    // With multiplier 0.98, standard scaling is proportional: 10 * 0.98 = 9.8 down and 10 * 1.02 =
    // 10.2 up. The other modes shift the point by a fixed 1 - 0.98 = 0.02 along a unit direction,
    // giving 9.98 and 10.02 however far it is from the centre.
    const std::vector<Case> cases = {
        {Mode::StandardScaling, true, {9.8f, 0}},
        {Mode::StandardScaling, false, {10.2f, 0}},
        {Mode::NormalizedScaling, true, {9.98f, 0}},
        {Mode::NormalizedScaling, false, {10.02f, 0}},
        {Mode::NormalizedScalingLocalCenter, true, {9.98f, 0}},
        // Neighbours (0,-10) and (0,10): the tangent points down, the offset is sideways.
        {Mode::EstimateNeighbors, true, {9.98f, 0}},
        {Mode::EstimateNeighbors, false, {10.02f, 0}},
    };
    for (const Case& c : cases) {
        Vec2 out;
        ASSERT_TRUE(RuntimeSpriteOptimizer::ScalePoint(c.mode, 0.98f, line, 0, c.down, out));
        EXPECT_NEAR(out.x, c.expected.x, 1e-4f) << RuntimeSpriteOptimizer::ScalingModeName(c.mode);
        EXPECT_NEAR(out.y, c.expected.y, 1e-4f) << RuntimeSpriteOptimizer::ScalingModeName(c.mode);
    }
    Vec2 out;
    // A value outside the enum is reported through the return value, so callers must check it
    // before using the output point.
    EXPECT_FALSE(
        RuntimeSpriteOptimizer::ScalePoint(static_cast<Mode>(9), 0.98f, line, 0, true, out));

    engine::GameObject* go = Shaped({line});
    optimizer->scalingMode = Mode::StandardScaling;
    // Only the mode is set here. The multiplier and the direction come from the optimizer's
    // defaults, which must shrink 10 to 9.8.
    optimizer->ScaleCollider();
    EXPECT_NEAR(Collider(go)->GetPath(0)[0].x, 9.8f, 1e-4f);
    optimizer->scalingMode = static_cast<Mode>(9);
    optimizer->ScaleCollider();
    EXPECT_TRUE(Collider(go)->GetPath(0).empty());  // unknown mode leaves points out
}

TEST_F(ColliderToolsTest, InnerPathsGoAndSeparateIslandsStay) {
    // The second square spans 3 to 5 on both axes, well inside the first, which spans 0 to 10.
    engine::GameObject* ring = Shaped({Square(0, 0, 10), Square(3, 3, 2)});
    optimizer->RemoveInnerColliderPaths();
    ASSERT_EQ(Collider(ring)->pathCount(), 1u);
    EXPECT_EQ(Collider(ring)->GetPath(0), Square(0, 0, 10));
    // Counted before the removal, so the inner path is included: 4 + 4 = 8.
    EXPECT_EQ(optimizer->origVertCount, 8);

    // These span 0 to 2 and 5 to 7. Neither contains the other, so both must survive.
    engine::GameObject* islands = Shaped({Square(0, 0, 2), Square(5, 5, 2)});
    optimizer->RemoveInnerColliderPaths();
    EXPECT_EQ(Collider(islands)->pathCount(), 2u);
}

TEST_F(ColliderToolsTest, KeepLargestAndFilterCountPoints) {
    engine::GameObject* single = Shaped({Square(0, 0, 1)});
    optimizer->KeepLargestColliderPathOnly();
    EXPECT_EQ(Collider(single)->pathCount(), 1u);
    // With a single path there is nothing to choose between, and the counters stay at zero instead
    // of showing its four points.
    EXPECT_EQ(optimizer->origVertCount, 0);
    EXPECT_EQ(optimizer->cleanVertCount, 0);

    engine::GameObject* two = Shaped({Square(0, 0, 1), {{0, 0}, {9, 0}, {9, 3}, {5, 6}, {0, 3}}});
    optimizer->KeepLargestColliderPathOnly();
    ASSERT_EQ(Collider(two)->pathCount(), 1u);
    EXPECT_EQ(Collider(two)->GetPath(0).size(), 5u);
    // The original count covers both paths, 4 + 5 = 9. The clean count covers only the five-point
    // path that was kept.
    EXPECT_EQ(optimizer->origVertCount, 9);
    EXPECT_EQ(optimizer->cleanVertCount, 5);

    engine::GameObject* mixed =
        Shaped({Square(0, 0, 1), {{0, 0}, {1, 0}, {0, 1}}, Square(4, 4, 1)});
    // The minimum is inclusive: squares with exactly four points stay and the triangle goes. The
    // original count still includes it, 4 + 3 + 4 = 11.
    optimizer->FilterPaths(mixed, 4);
    EXPECT_EQ(Collider(mixed)->pathCount(), 2u);
    EXPECT_EQ(optimizer->origVertCount, 11);
}

TEST_F(ColliderToolsTest, GeometryHelpers) {
    const Vec2 c = RuntimeSpriteOptimizer::GetCentroid(Square(2, 4, 2));
    EXPECT_NEAR(c.x, 3.0f, 1e-5f);
    EXPECT_NEAR(c.y, 5.0f, 1e-5f);
    // Two points enclose no area, so dividing by the area would fail. The expected result is their
    // midpoint, (0 + 2) / 2 = 1.
    const Vec2 flat = RuntimeSpriteOptimizer::GetCentroid({{0, 0}, {2, 0}});
    EXPECT_NEAR(flat.x, 1.0f, 1e-5f);  // no area, still finite
    EXPECT_TRUE(RuntimeSpriteOptimizer::IsPointInPolygon(Square(0, 0, 4), {1, 1}));
    EXPECT_FALSE(RuntimeSpriteOptimizer::IsPointInPolygon(Square(0, 0, 4), {5, 1}));
    EXPECT_FALSE(RuntimeSpriteOptimizer::IsPointInPolygon({}, {0, 0}));
    // A quarter turn counter-clockwise, (x, y) to (-y, x), with the length unchanged.
    EXPECT_EQ(RuntimeSpriteOptimizer::GetPerpendicular({1, 2}), (Vec2{-2, 1}));
    EXPECT_FLOAT_EQ(RuntimeSpriteOptimizer::Angle({1, 0}, {0, 1}), 90.0f);
    // A zero vector has no direction, so the angle is defined as 0 and must not come out as NaN.
    EXPECT_FLOAT_EQ(RuntimeSpriteOptimizer::Angle({0, 0}, {0, 1}), 0.0f);
}

TEST_F(ColliderToolsTest, ResetKeepsTheTriggerFlag) {
    engine::GameObject* go = Shaped({Square(0, 0, 1), Square(3, 3, 1)});
    Collider(go)->SetTrigger(true);
    optimizer->ResetCollider();
    // Fetched again after the reset, since a pointer taken earlier need not refer to the current
    // collider.
    engine::PolygonCollider2D* fresh = Collider(go);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isTrigger());
    EXPECT_EQ(fresh->pathCount(), 0u);  // no sprite to shape it after
}

TEST_F(ColliderToolsTest, StatsAndOutlineFollowTheCollider) {
    engine::GameObject* go = Shaped({Square(0, 0, 1), {{0, 0}, {1, 0}, {0, 1}}});
    auto* label = engine::GameObject::Create("Stats")->AddComponent<engine::Text>();
    // The statistics go to the Text on the component's own object, while the collider being
    // measured is on the separate target.
    auto* stats = label->gameObject()->AddComponent<GetSpriteColliderStats>();
    stats->target = engine::Ref<engine::GameObject>(go);
    auto* lines = go->AddComponent<DrawColliderLines>();
    game.Step();
    // The square and the triangle together have 4 + 3 = 7 points.
    EXPECT_EQ(label->text(), "POLYGONCOLLIDER2D\nPathCount=2\nVertexCount=7");
    ASSERT_TRUE(lines->isEnabled);
    ASSERT_EQ(lines->Lines().size(), 2u);
    EXPECT_TRUE(lines->Lines()[0]->loop());
    // One position per collider point. The closing edge comes from the loop flag, not from a
    // repeated first point.
    EXPECT_EQ(lines->Lines()[1]->positionCount(), 3u);
    EXPECT_EQ(lines->Lines()[0]->color(), DrawColliderLines::LineColor);
}

// The enabled switch is static and outlives each test, so it is turned off on both sides to keep
// tests independent of their order.
class DebugToolsTest : public ::testing::Test {
protected:
    void SetUp() override { DebugController::SetEnabled(false); }
    void TearDown() override { DebugController::SetEnabled(false); }
    // Sends the letter as a text event, then steps one frame so that the controller can react
    // before the caller checks the panel.
    void TypeD() {
        engine::InputEvent e{engine::InputEvent::Type::Text};
        e.text = U'd';
        engine::Input::Push(e);
        world.game().Step();
    }
    // Relies on the template naming each slot after its resource under DebugResourcePanel. The
    // results are used unchecked, so the resource must have a slot.
    DebugResourceSlot* Slot(engine::GameObject* root, const char* resource) {
        return root->transform()
            ->Find(std::string("DebugResourcePanel/") + resource)
            ->gameObject()
            ->GetComponent<DebugResourceSlot>();
    }

    testsupport::DropsWorld world{false};
};

TEST_F(DebugToolsTest, ThePanelIsOffUnlessTheAppTurnsTheToolsOn) {
    engine::GameObject* root = DebugController::BuildTemplate(nullptr);
    auto* controller = root->GetComponent<DebugController>();
    engine::GameObject* panel = controller->debugResourcePanel.Get();
    EXPECT_FALSE(DebugController::IsEnabled());
    EXPECT_FALSE(panel->activeSelf());
    TypeD();
    EXPECT_FALSE(panel->activeSelf());

    // The switch is consulted when the key arrives, so a panel built while the tools were off
    // works without being rebuilt.
    DebugController::SetEnabled(true);
    TypeD();
    EXPECT_TRUE(panel->activeSelf());
    TypeD();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DebugToolsTest, SlotsSetValidAmountsOnlyAndEnergyNeverBelowZero) {
    engine::GameObject* root = DebugController::BuildTemplate(nullptr);
    DebugResourceSlot* energy = Slot(root, "ENERGY");
    DebugResourceSlot* coins = Slot(root, "MAIN_CURRENCY");
    const int32_t startCoins = world.player->GetResource(Config::Resources::MAIN_CURRENCY);

    // With the tools off the typed amount is ignored. It stays in the field, and the same call
    // applies it once they are on.
    DebugController::SetEnabled(false);
    coins->newCountInputField->SetText("999");
    coins->SetResource();
    EXPECT_EQ(world.player->GetResource(Config::Resources::MAIN_CURRENCY), startCoins);

    DebugController::SetEnabled(true);
    coins->SetResource();
    EXPECT_EQ(world.player->GetResource(Config::Resources::MAIN_CURRENCY), 999);
    EXPECT_EQ(coins->currentCountText->text(), "999");
    // The whole text must be a number that fits: "12x" has a trailing letter, and 99999999999
    // exceeds the int32 maximum of 2147483647. Rejected input leaves the earlier 999 in place.
    for (const char* bad : {"", "abc", "12x", "99999999999"}) {
        coins->newCountInputField->SetText(bad);
        coins->SetResource();
        EXPECT_EQ(world.player->GetResource(Config::Resources::MAIN_CURRENCY), 999) << bad;
    }
    // A negative amount is valid input and is stored as it is for coins, whereas energy is
    // clamped, so -5 becomes 0.
    coins->newCountInputField->SetText("-5");
    coins->SetResource();
    EXPECT_EQ(world.player->GetResource(Config::Resources::MAIN_CURRENCY), -5);
    energy->newCountInputField->SetText("-5");
    energy->SetResource();
    EXPECT_EQ(world.player->GetResource(Config::Resources::ENERGY), 0);
}

TEST_F(DebugToolsTest, LoadAndLogger) {
    DebugController::SetEnabled(true);
    auto* go = engine::GameObject::Create("Load");
    auto* load = go->AddComponent<DebugLoad>();
    auto* label = engine::GameObject::Create("Id")->AddComponent<engine::Text>();
    label->SetText("puzzle_07");
    load->levelId = engine::Ref<engine::Text>(label);
    // Without the map there is nothing to load the puzzle with: the ids stay as they are.
    GameManager::SectorId = "sector_7";
    GameManager::LocationId = "clock_rotate";
    load->OnClickLoad();
    EXPECT_EQ(GameManager::SectorId, "sector_7");
    EXPECT_EQ(GameManager::LocationId, "clock_rotate");

    auto* logText = engine::GameObject::Create("Log")->AddComponent<engine::Text>();
    logText->SetText("old");
    auto* logger = logText->gameObject()->AddComponent<DebugLogger>();
    logger->_debugText = engine::Ref<engine::Text>(logText);
    // Gives the logger a frame before the first message. The text that was there before must not
    // appear in the result.
    world.game().Step();
    // Messages are appended in call order, each followed by a newline, and the label shows them
    // without another step.
    logger->Log("one");
    logger->Log("two");
    EXPECT_EQ(logText->text(), "one\ntwo\n");
}

}  // namespace
}  // namespace game
