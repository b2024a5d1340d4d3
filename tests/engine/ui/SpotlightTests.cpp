#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// A button under a spotlight over the whole 1920x1080 screen, its hole at
// the screen's centre.
class SpotlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = RectTransform::Create("Canvas");
        root->gameObject()->AddComponent<CanvasScaler>();
        canvas = root->gameObject()->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        auto* below = RectTransform::Create("Below", root);
        below->StretchToParent();
        below->gameObject()->AddComponent<Image>();
        below->gameObject()->AddComponent<Button>()->onClick.Add([this] { ++belowClicks; });
        auto* rt = RectTransform::Create("Spotlight", root);
        rt->SetSizeDelta({8000.0f, 4000.0f});
        spot = rt->gameObject()->AddComponent<Spotlight>();
        spot->fillColor = {0.0f, 0.0f, 0.0f, 0.6f};
        spot->outlineColor = {0.0f, 0.0f, 0.0f, 0.2f};
        rt->gameObject()->AddComponent<Button>()->onClick.Add([this] { ++overlayClicks; });
    }
    // The spotlight's vertices: all drawn but the four of the plain image
    // below, which comes first (both may share one batch).
    std::vector<Vertex> SpotlightVertices() {
        list.Clear();
        canvas->DrawTo(list, {});
        std::vector<Vertex> all;
        for (const DrawCommand& c : list.commands()) {
            all.insert(all.end(), c.vertices.begin(), c.vertices.end());
        }
        return all.size() > 4 ? std::vector<Vertex>(all.begin() + 4, all.end())
                              : std::vector<Vertex>{};
    }

    testsupport::TestGame game;
    Canvas* canvas = nullptr;
    Spotlight* spot = nullptr;
    DrawList list;
    int belowClicks = 0;
    int overlayClicks = 0;
};

TEST_F(SpotlightTest, TapsInsideTheHoleReachWhatLiesBelowAndOthersHitTheShape) {
    // Hole radii: 0.05 x 4000 = 200 across, 0.05 x 2000 = 100 up.
    spot->SetCutout({0.05f, 0.05f});
    EXPECT_EQ(spot->HoleRadii(), (Vec2{200.0f, 100.0f}));
    struct Case {
        Vec2 screen;
        bool below;
    };
    for (Case c : {Case{{960, 540}, true}, Case{{1150, 540}, true}, Case{{960, 630}, true},
                   // Inside the bounding box of the hole but outside the ellipse.
                   Case{{1140, 620}, false}, Case{{1170, 540}, false}, Case{{100, 100}, false}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
        belowClicks = overlayClicks = 0;
        game.Tap(c.screen);
        EXPECT_EQ(belowClicks, c.below ? 1 : 0);
        EXPECT_EQ(overlayClicks, c.below ? 0 : 1);
    }
}

TEST_F(SpotlightTest, AFullCutoutDrawsNothingAndTakesNoTapANoneCutoutCoversAll) {
    spot->SetCutout({1.0f, 1.0f});
    EXPECT_TRUE(SpotlightVertices().empty());
    game.Tap({100, 100});
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(overlayClicks, 0);

    spot->SetCutout({0.0f, 0.0f});
    EXPECT_FALSE(SpotlightVertices().empty());
    game.Tap({960, 540});
    EXPECT_EQ(overlayClicks, 1);
    // One that must stay closed while its hole waits takes the tap instead.
    spot->blocksWhenClear = true;
    spot->SetCutout({1.0f, 1.0f});
    game.Tap({100, 100});
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(overlayClicks, 2);
    spot->SetCutout({0.05f, 0.05f});
    game.Tap({960, 540});
    EXPECT_EQ(belowClicks, 2);
    // Out of range values are held to the shape.
    spot->SetCutout({2.0f, -1.0f});
    EXPECT_EQ(spot->cutout(), (Vec2{1.0f, 0.0f}));
}

TEST_F(SpotlightTest, TheRimShadesFromTheOutlineToTheFillColour) {
    spot->SetCutout({0.05f, 0.05f});
    const std::vector<Vertex> vertices = SpotlightVertices();
    ASSERT_FALSE(vertices.empty());
    float minAlpha = 1.0f;
    float maxAlpha = 0.0f;
    bool holeEdge = false;
    for (const Vertex& v : vertices) {
        minAlpha = std::min(minAlpha, v.color.a);
        maxAlpha = std::max(maxAlpha, v.color.a);
        // The rim starts on the hole's ellipse, in the outline colour.
        const Vec2 d = v.position - Vec2{960.0f, 540.0f};
        const float e = (d.x / 200.0f) * (d.x / 200.0f) + (d.y / 100.0f) * (d.y / 100.0f);
        if (std::fabs(e - 1.0f) < 1e-3f) {
            holeEdge = true;
            EXPECT_FLOAT_EQ(v.color.a, 0.2f);
        }
    }
    EXPECT_TRUE(holeEdge);
    EXPECT_FLOAT_EQ(minAlpha, 0.2f);
    EXPECT_FLOAT_EQ(maxAlpha, 0.6f);
}

}  // namespace
