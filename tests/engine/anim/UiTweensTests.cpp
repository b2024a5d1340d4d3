/*
 * Counts a number up on a real Text under a Canvas, reading the label back after each frame, and
 * checks that destroying the label ends the count.
 */
#include "engine/anim/UiTweens.h"

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Text gets a Canvas above it, as in a scene. The caller must have a TestGame running and reaches
// the object to destroy through the returned label.
Text* MakeLabel() {
    auto* root = RectTransform::Create("Canvas");
    root->gameObject()->AddComponent<Canvas>();
    auto* rt = RectTransform::Create("Score", root);
    return rt->gameObject()->AddComponent<Text>();
}

TEST(UiTweensTest, CountUpShowsEveryStepInOrderAndEndsOnTheTarget) {
    testsupport::TestGame game;
    Text* label = MakeLabel();
    UiTweens::CountUp(label, 0, 2500, 1.0, [](int v) { return std::to_string(v) + " coins"; });
    std::vector<int> seen;
    for (int i = 0; i < 70; ++i) {
        game.Step();
        // stoi stops at the first character that is not a digit, so "120 coins" reads as 120.
        seen.push_back(std::stoi(label->text()));
    }
    for (size_t i = 1; i < seen.size(); ++i) {
        ASSERT_GE(seen[i], seen[i - 1]) << "a count-up never goes back";
    }
    EXPECT_GT(seen[20], 0);
    EXPECT_LT(seen[20], 2500);
    EXPECT_EQ(label->text(), "2500 coins");
}

// This count runs downwards, from 10 to 0, and is cut off after 10 frames, before its 1 s is over.
TEST(UiTweensTest, CountUpStopsWithItsLabel) {
    testsupport::TestGame game;
    Text* label = MakeLabel();
    UiTweens::CountUp(label, 10, 0, 1.0);
    game.StepFrames(10);
    Destroy(label->gameObject());
    game.StepFrames(60);  // ASan would catch a write into the freed label
    SUCCEED();
}

}  // namespace
