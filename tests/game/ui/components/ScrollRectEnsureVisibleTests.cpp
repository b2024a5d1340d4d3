/*
 * Tests scrolling a list until a chosen item sits in the middle of its view, for columns and for
 * rows. Build assembles the view, mask, content, items and scroll component, and the tests then
 * ask for an item and step the game until the completion callback has counted up. Offset tells how
 * far an item is from the centre of the view, and Position reads the scroll value on the list's
 * own axis. Together they let the same checks serve both directions.
 */
#include "game/ui/components/ScrollRectEnsureVisible.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// Twenty items of 100 make 2000 units of content in a view of 400, which leaves 1600 units to
// scroll.
constexpr float VIEW = 400.0f;
constexpr float ROW = 100.0f;
constexpr int ROWS = 20;

// A 400x400 view over a column (or row) of twenty 100-unit items.
class ScrollRectEnsureVisibleTest : public ::testing::Test {
protected:
    // Appends to rows without clearing it, so a test that builds twice must destroy the old view
    // and clear rows in between.
    void Build(bool verticalList, engine::ScrollRect::MovementType movement) {
        vertical_ = verticalList;
        view = engine::RectTransform::Create("Scroll");
        view->SetSizeDelta({VIEW, VIEW});
        engine::RectTransform* viewport = engine::RectTransform::Create("Viewport", view);
        viewport->StretchToParent();
        viewport->gameObject()->AddComponent<engine::Mask>();
        mask = viewport;
        content = engine::RectTransform::Create("Content", viewport);
        if (vertical_) {
            // Anchored and pivoted at the top edge, so position zero puts the first row at the top
            // of the view. The zero width means "as wide as the parent", because the anchors
            // stretch across it.
            content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
            content->SetPivot({0.5f, 1.0f});
            content->SetSizeDelta({0.0f, ROW * ROWS});
        } else {
            content->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
            content->SetPivot({0.0f, 0.5f});
            content->SetSizeDelta({ROW * ROWS, 0.0f});
        }
        content->SetAnchoredPosition({0.0f, 0.0f});
        for (int i = 0; i < ROWS; ++i) {
            engine::RectTransform* row = engine::RectTransform::Create("Row", content);
            // Pivots off centre so the centre formula is exercised.
            if (vertical_) {
                row->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
                row->SetPivot({0.5f, 1.0f});
                row->SetSizeDelta({0.0f, ROW});
                // Rows run downwards, so their positions are negative: row 3 has its top edge at
                // -300.
                row->SetAnchoredPosition({0.0f, -ROW * static_cast<float>(i)});
            } else {
                row->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
                row->SetPivot({0.0f, 0.5f});
                row->SetSizeDelta({ROW, 0.0f});
                row->SetAnchoredPosition({ROW * static_cast<float>(i), 0.0f});
            }
            rows.push_back(row);
        }
        scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
        scroll->content = engine::Ref<engine::RectTransform>(content);
        scroll->viewport = engine::Ref<engine::RectTransform>(viewport);
        scroll->horizontal = !vertical_;
        scroll->vertical = vertical_;
        // Without inertia the list does not drift on by itself, so the positions read later come
        // from the centring alone.
        scroll->inertia = false;
        scroll->movementType = movement;
        // Start at the first item: top for a column, left for a row.
        scroll->SetNormalizedPosition(vertical_ ? engine::Vec2{0.0f, 1.0f}
                                                : engine::Vec2{0.0f, 0.0f});
        // Added once the mask and the scroll component are in place. The mask is not handed over:
        // the component has to find it by itself.
        ensure = view->gameObject()->AddComponent<ScrollRectEnsureVisible>();
        ensure->OnScrollCompleted = [this] { ++completed; };
    }

    float Along(engine::Vec3 v) const { return vertical_ ? v.y : v.x; }
    // Zero means centred. In a column a positive value lies above the middle, in a row to the
    // right of it.
    float Offset(engine::RectTransform* item) const {
        return Along(ensure->GetWidgetWorldPoint(item)) - Along(ensure->GetWidgetWorldPoint(mask));
    }
    // For a column 1 is the top and 0 the bottom; for a row 0 is the left end.
    float Position() const {
        return vertical_ ? scroll->verticalNormalizedPosition()
                         : scroll->horizontalNormalizedPosition();
    }

    testsupport::TestGame game;
    engine::RectTransform* view = nullptr;
    engine::RectTransform* mask = nullptr;
    engine::RectTransform* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
    ScrollRectEnsureVisible* ensure = nullptr;
    std::vector<engine::RectTransform*> rows;
    int completed = 0;
    bool vertical_ = true;
};

TEST_F(ScrollRectEnsureVisibleTest, FindsMaskAndReportsCentres) {
    Build(true, engine::ScrollRect::MovementType::Clamped);
    EXPECT_EQ(ensure->maskTransform.Get(), mask);
    // The first row's centre is half a row below the view's top edge.
    EXPECT_NEAR(Offset(rows[0]), VIEW / 2 - ROW / 2, 0.01f);
    const engine::Vec3 world = ensure->GetWidgetWorldPoint(rows[3]);
    const engine::Vec3 local = ensure->GetWorldPointInWidget(rows[3], world);
    // The centre of a 100-unit row is 50 below its top edge, whichever row is asked.
    EXPECT_NEAR(local.y, -ROW / 2, 0.01f);  // pivot at the row's top
    EXPECT_NEAR(local.x, 0.0f, 0.01f);
}

TEST_F(ScrollRectEnsureVisibleTest, CentersRowThenReportsCompletion) {
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        completed = 0;
        Build(vertical, engine::ScrollRect::MovementType::Clamped);
        // Row 10 has its centre 1050 units from the start and the view's is at 200, so it begins
        // 850 away. That is within the 1600 that can be scrolled, so no limit gets in the way of
        // exact centring.
        ASSERT_GT(std::abs(Offset(rows[10])), 100.0f);
        if (vertical) {
            ensure->CenterOnItem(rows[10]);
        } else {
            ensure->CenterOnItemHorizontal(rows[10]);
        }
        game.StepSeconds(0.2);
        // Completion must come after 0.2 seconds but no later than 0.4, so the callback is not
        // fired from the call itself.
        EXPECT_EQ(completed, 0);
        game.StepSeconds(0.2);
        EXPECT_EQ(completed, 1);
        EXPECT_NEAR(Offset(rows[10]), 0.0f, 0.5f);
        engine::Destroy(view->gameObject());
        game.Step();
        // The pointers refer to destroyed rows, and rows[10] would otherwise still name the first
        // list's item in the second pass.
        rows.clear();
    }
}

TEST_F(ScrollRectEnsureVisibleTest, AlreadyCentredRowLeavesPositionAlone) {
    Build(true, engine::ScrollRect::MovementType::Clamped);
    ensure->CenterOnItem(rows[8]);
    game.StepSeconds(0.4);
    const float before = Position();
    completed = 0;
    // A request that needs no movement still takes its time and reports completion once, so a
    // caller waiting for the callback is not left hanging.
    ensure->CenterOnItem(rows[8]);
    EXPECT_FLOAT_EQ(Position(), before);
    game.StepSeconds(0.15);
    EXPECT_NEAR(Position(), before, 1e-5f);
    EXPECT_EQ(completed, 0);
    game.StepSeconds(0.2);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(Position(), before, 1e-5f);
}

TEST_F(ScrollRectEnsureVisibleTest, ClampedStaysInRangeUnrestrictedOvershoots) {
    // Elastic counts as clamped here: its give at the ends does not apply to a position chosen by
    // centring.
    struct Case {
        engine::ScrollRect::MovementType movement;
        bool clamped;
    } cases[] = {{engine::ScrollRect::MovementType::Clamped, true},
                 {engine::ScrollRect::MovementType::Elastic, true},
                 {engine::ScrollRect::MovementType::Unrestricted, false}};
    for (const Case& c : cases) {
        Build(true, c.movement);
        // Far below the end of the list.
        rows[ROWS - 1]->SetAnchoredPosition({0.0f, -ROW * 60.0f});
        // The last row now has its centre at 6050, which asks for 5850 units of scrolling where
        // 1600 exist. Unclamped that is 1 - 5850 / 1600, about -2.66; clamped it stops at 0.
        ensure->CenterOnItem(rows[ROWS - 1]);
        // Read before any step, so an unrestricted list must already be past the end when the call
        // returns.
        EXPECT_EQ(Position() >= 0.0f, c.clamped);
        game.StepSeconds(0.4);
        if (c.clamped) {
            EXPECT_FLOAT_EQ(Position(), 0.0f);
        } else {
            EXPECT_LT(Position(), 0.0f);
        }
        engine::Destroy(view->gameObject());
        game.Step();
        rows.clear();
    }
}

TEST_F(ScrollRectEnsureVisibleTest, AxisThatDoesNotScrollKeepsPosition) {
    Build(true, engine::ScrollRect::MovementType::Clamped);
    // Build has already turned horizontal scrolling off for a column, so now neither axis may
    // move. The position stays put, yet completion is still reported.
    scroll->vertical = false;
    const float before = Position();
    ensure->CenterOnItem(rows[12]);
    game.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Position(), before);
    EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace game
