/*
 * Pins the numeric behaviour of the animation maths: easing functions, keyed curves and cubic
 * Bezier paths. Expected values can be worked out by hand, so a failure points at a formula and
 * not at timing. The cases also fix the edges that callers lean on, such as exact end points,
 * clamping outside the range and the result of an empty curve.
 */
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/BezierPath.h"
#include "engine/anim/Ease.h"

#include <gtest/gtest.h>

#include <vector>

using engine::AnimationCurve;
using engine::BezierPath;
using engine::Ease;
using engine::EaseType;
using engine::Vec3;

// The bounce rows mirror each other: InBounce at 0.5 is 1 - 0.765625 = 0.234375. InBack is
// negative because it pulls back below the start before moving forward.
TEST(EaseTests, PublishedValues) {
    struct Case {
        EaseType type;
        float t;
        float expected;
    };
    const Case cases[] = {
        {EaseType::OutBounce, 0.5f, 0.765625f}, {EaseType::InOutQuad, 0.25f, 0.125f},
        {EaseType::InQuad, 0.5f, 0.25f},        {EaseType::OutQuad, 0.5f, 0.75f},
        {EaseType::InCubic, 0.5f, 0.125f},      {EaseType::OutCubic, 0.5f, 0.875f},
        {EaseType::InOutCubic, 0.25f, 0.0625f}, {EaseType::InQuart, 0.5f, 0.0625f},
        {EaseType::OutQuint, 0.5f, 0.96875f},   {EaseType::InOutQuint, 0.75f, 0.984375f},
        {EaseType::InBounce, 0.5f, 0.234375f},  {EaseType::Linear, 0.3f, 0.3f},
        {EaseType::InBack, 0.5f, -0.0876975f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Ease::Evaluate(c.type, c.t), c.expected, 1e-5f) << Ease::Name(c.type);
    }
    EXPECT_NEAR(Ease::Evaluate(EaseType::OutBack, 0.5f, 1.70158f), 1.0877f, 1e-4f);
    // A larger overshoot goes further past the end.
    EXPECT_GT(Ease::Evaluate(EaseType::OutBack, 0.5f, 5.0f),
              Ease::Evaluate(EaseType::OutBack, 0.5f, 1.70158f));
}

TEST(EaseTests, EveryEaseHitsItsEndPointsExactly) {
    // The loop relies on OutElastic being the last enumerator and the values running without gaps;
    // an ease added after it would not be covered here.
    for (int i = 0; i <= static_cast<int>(EaseType::OutElastic); ++i) {
        auto type = static_cast<EaseType>(i);
        // Exact comparison is deliberate: an ease that ends a rounding error away from 1 would
        // leave its target slightly off. Input past 1 clamps to the end.
        EXPECT_EQ(Ease::Evaluate(type, 0.0f), 0.0f) << Ease::Name(type);
        EXPECT_EQ(Ease::Evaluate(type, 1.0f), 1.0f) << Ease::Name(type);
        EXPECT_EQ(Ease::Evaluate(type, 1.5f), 1.0f) << Ease::Name(type);
    }
}

// Case, underscores and a leading "ease" do not matter to the lookup. An unknown name gives an
// empty optional, not a default ease.
TEST(EaseTests, ChosenByNameAsContentWritesIt) {
    EXPECT_EQ(Ease::FromName("linear"), EaseType::Linear);
    EXPECT_EQ(Ease::FromName("easeOutBack"), EaseType::OutBack);
    EXPECT_EQ(Ease::FromName("OutBounce"), EaseType::OutBounce);
    EXPECT_EQ(Ease::FromName("in_out_quad"), EaseType::InOutQuad);
    EXPECT_EQ(Ease::FromName("EASE_OUT_ELASTIC"), EaseType::OutElastic);
    EXPECT_FALSE(Ease::FromName("wobble").has_value());
    EXPECT_FALSE(Ease::FromName("").has_value());
}

TEST(AnimationCurveTests, SamplesByTimeAndClampsOutside) {
    AnimationCurve flat = AnimationCurve::Linear(0, 0, 1, 0);
    EXPECT_EQ(flat.Evaluate(0.5f), 0.0f);

    AnimationCurve bump({{0, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}});
    EXPECT_NEAR(bump.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(bump.Evaluate(0.25f), 0.25f, 1e-6f);  // flat tangents: smoothstep halfway
    EXPECT_EQ(bump.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(bump.Evaluate(2.0f), 0.0f);

    // The arguments are start time, start value, end time, end value: from 2 to 6 over 2 seconds
    // the slope is 2, so 0.5 gives 3.
    AnimationCurve line = AnimationCurve::Linear(0, 2, 2, 6);
    EXPECT_NEAR(line.Evaluate(0.5f), 3.0f, 1e-5f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

// At 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8, so y is 2 * 3/8 * 100 = 75 and x is 37.5 +
// 12.5 = 50.
TEST(BezierPathTests, MidpointAndEnds) {
    BezierPath path({0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0});
    Vec3 mid = path.Point(0.5f);
    EXPECT_NEAR(mid.x, 50.0f, 1e-4f);
    EXPECT_NEAR(mid.y, 75.0f, 1e-4f);
    EXPECT_EQ(path.Point(0.0f), Vec3(0, 0, 0));
    EXPECT_EQ(path.Point(1.0f), Vec3(100, 0, 0));
    EXPECT_EQ(path.PointAtDistance(1.0f), Vec3(100, 0, 0));
}

TEST(BezierPathTests, ControlPointOrderIsStartSideFirst) {
    // Control 1 pulls the start of the curve, control 2 the end.
    BezierPath path({0, 0, 0}, {0, 300, 0}, {100, 0, 0}, {100, 0, 0});
    // With just control 1 raised, y is about 127 at 0.25 and 42 at 0.75; swapping the two controls
    // would reverse this.
    EXPECT_GT(path.Point(0.25f).y, path.Point(0.75f).y);
}

TEST(BezierPathTests, EvenSpeedSpacesPointsEqually) {
    // Control points bunched at the start: by parameter the spacing is uneven.
    BezierPath path({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {300, 0, 0});
    std::vector<float> xs;
    for (int i = 0; i <= 10; ++i) {
        // PointAtDistance takes a fraction of the length, not units. The path is a straight 300
        // long, so tenths lie 30 apart.
        xs.push_back(path.PointAtDistance(static_cast<float>(i) / 10.0f).x);
    }
    for (int i = 1; i <= 10; ++i) {
        EXPECT_NEAR(xs[static_cast<size_t>(i)] - xs[static_cast<size_t>(i) - 1], 30.0f, 0.5f);
    }
    // By plain parameter the first tenth covers about 0.6 units instead of 30, which proves the
    // path is uneven enough to test the correction.
    float byParam = path.Point(0.1f).x - path.Point(0.0f).x;
    EXPECT_LT(byParam, 10.0f);
    EXPECT_NEAR(path.Length(), 300.0f, 0.01f);
}
