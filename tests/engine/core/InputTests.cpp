/*
 * Feeds touches and back-key presses into a test game and checks what Input reports frame by
 * frame. Events queue up between steps; each Step turns them into the touch phases or key state of
 * one frame, which stay readable until the next Step.
 */
#include "engine/input/Input.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Press and release both arrive before the first step. Reporting them in one frame would hide
// Began or Ended from code that polls once a frame, so the release is held back one frame.
TEST(InputTest, OneFrameClickGivesOneTouchOverTwoFrames) {
    testsupport::TestGame game;
    game.TouchDown({100, 200});
    game.TouchUp({100, 200});
    game.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    game.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 200}));
    game.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTest, DragMovesAndReportsDelta) {
    testsupport::TestGame game;
    game.TouchDown({10, 10});
    game.Step();
    game.TouchMove({30, 15});
    game.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, (Vec2{20, 5}));
    EXPECT_EQ(t.startPosition, (Vec2{10, 10}));
    // No event came in for this frame: the finger is still down but has not moved.
    game.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    game.TouchUp({30, 15});
    game.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(InputTest, BackKeyIsDownForExactlyOneFrame) {
    testsupport::TestGame game;
    game.PressBack();
    game.Step();
    EXPECT_TRUE(Input::GetBackKeyDown());
    game.Step();
    EXPECT_FALSE(Input::GetBackKeyDown());
}

TEST(InputTest, MultiTouchSwitchKeepsOneFinger) {
    testsupport::TestGame game;
    Input::SetMultiTouchEnabled(false);
    game.TouchDown({1, 1}, 0);
    game.TouchDown({5, 5}, 1);
    game.Step();
    EXPECT_EQ(Input::touchCount(), 1);
    // The finger refused earlier does not appear by itself once the switch is on; it is pressed
    // again to be counted.
    Input::SetMultiTouchEnabled(true);
    game.TouchDown({5, 5}, 1);
    game.Step();
    EXPECT_EQ(Input::touchCount(), 2);
}

// Both clicks use the same finger and are queued before any step. At two frames for each click
// they need four; six leave room and would expose an extra phase.
TEST(InputTest, TwoQuickClicksOfOneFingerStayTwoTouches) {
    testsupport::TestGame game;
    for (int i = 0; i < 2; ++i) {
        game.TouchDown({1, 1});
        game.TouchUp({1, 1});
    }
    int began = 0;
    int ended = 0;
    for (int f = 0; f < 6; ++f) {
        game.Step();
        for (const Touch& t : Input::touches()) {
            began += t.phase == TouchPhase::Began;
            ended += t.phase == TouchPhase::Ended;
        }
    }
    EXPECT_EQ(began, 2);
    EXPECT_EQ(ended, 2);
}

}  // namespace
