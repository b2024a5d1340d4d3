/*
 * Checks that a long scrolling list gets by with a handful of row views that are bound again as it
 * moves. The fixture passes the list one callback that builds a row and one that writes the item's
 * index into its label, and counts the calls to both. The tests change the count or the scroll
 * position, step the game, and then compare the counters, offsets and labels.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

class RecyclingListTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = RectTransform::Create("Canvas");
        root->gameObject()->AddComponent<Canvas>();
        auto* view = RectTransform::Create("List", root);
        view->Place({0, 0}, {100, 100}, {600, 500});  // 5 rows of 100 in view
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<Mask>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        auto* content = RectTransform::Create("Content", view);
        scroll->content = content;
        list = view->gameObject()->AddComponent<RecyclingList>();
        // Rows are 100 high, matching the view of 500 that shows five. The build callback makes
        // the label that the bind callback later looks up among the row's children, so the two
        // must change together.
        list->Setup(
            scroll, 100.0f,
            [this](RectTransform* parent) {
                ++built;
                auto* row = RectTransform::Create("Row", parent);
                auto* labelRt = RectTransform::Create("Label", row);
                labelRt->StretchToParent();
                labelRt->gameObject()->AddComponent<Text>();
                return row;
            },
            [this](RectTransform* row, int index) {
                ++binds;
                row->gameObject()->GetComponentInChildren<Text>()->SetText("Row " +
                                                                           std::to_string(index));
            });
    }
    std::string LabelOf(int index) {
        RectTransform* row = list->GetRowView(index);
        return row ? row->gameObject()->GetComponentInChildren<Text>()->text()
                   : std::string("<none>");
    }
    testsupport::TestGame game;
    ScrollRect* scroll = nullptr;
    RecyclingList* list = nullptr;
    int built = 0;
    int binds = 0;
};

TEST_F(RecyclingListTest, ThousandItemsBuildOnlyTheVisibleRowsAndTwoMore) {
    list->SetCount(1000);
    game.StepFrames(2);
    EXPECT_LE(built, 5 + 2);
    EXPECT_EQ(list->rowViewCount(), built);
    EXPECT_NEAR(list->maxScrollOffset(), 1000 * 100.0f - 500.0f, 0.01f);
    EXPECT_EQ(LabelOf(0), "Row 0");
    EXPECT_EQ(LabelOf(4), "Row 4");

    // Centring row 500 means an offset of 500 * 100 + 50 - 250 = 49800. No more than seven views
    // may exist after the jump, so the earlier ones must be reused.
    list->JumpTo(500);
    game.Step();
    EXPECT_EQ(built, list->rowViewCount());
    EXPECT_LE(built, 7);
    EXPECT_EQ(LabelOf(500), "Row 500");
    // The row's centre is at the centre of the view.
    RectTransform* row = list->GetRowView(500);
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR(row->WorldCenter().y, 100 + 250, 0.5f);
    EXPECT_EQ(list->GetRowView(0), nullptr);

    // The last rows: the jump is clamped to the end of the list.
    list->JumpTo(999);
    game.Step();
    EXPECT_NEAR(list->scrollOffset(), list->maxScrollOffset(), 0.01f);
    EXPECT_EQ(LabelOf(999), "Row 999");
}

TEST_F(RecyclingListTest, SmoothScrollEndsOnTheRowAndCanRefuseToBeOverridden) {
    list->SetCount(100);
    game.Step();
    int completed = 0;
    Subscription sub = list->onScrollCompleted.Subscribe([&]() { ++completed; });
    EXPECT_TRUE(list->ScrollTo(40, 0.6f));
    // The last argument false makes this call give way to the scroll already running. The final
    // offset of 3800 and the single completion show that row 10 was never taken as the target.
    EXPECT_FALSE(list->ScrollTo(10, 0.6f, false));
    game.StepFrames(18);
    EXPECT_TRUE(list->isScrolling());
    float halfway = list->scrollOffset();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 40 * 100.0f + 50 - 250);
    game.StepFrames(30);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(list->scrollOffset(), 40 * 100.0f + 50 - 250, 0.01f);
    EXPECT_EQ(LabelOf(40), "Row 40");
}

TEST_F(RecyclingListTest, ShortListHidesSpareRowsAndRefreshRebinds) {
    list->SetCount(3);
    game.Step();
    // Views never outnumber the items: three here, although the viewport has room for five.
    EXPECT_EQ(built, 3);
    EXPECT_EQ(LabelOf(2), "Row 2");
    list->SetCount(1);
    game.Step();
    EXPECT_EQ(LabelOf(1), "<none>");
    int before = binds;
    list->Refresh();
    // Only the one remaining item is bound again, and at once, without a frame in between.
    EXPECT_EQ(binds, before + 1);
}

}  // namespace
