/*
 * Checks the map scene record generated from the sample content: the tap outlines, tooltips,
 * clouds and day segments. One test traces an outline from a freshly painted panel whose edges are
 * known, the other two load the real sources, build the record and compare its ids with the map or
 * with each other. Outline points are measured from the picture's pivot with y up, while canvas
 * rows count down. Loading must report no problem before the record is built from the sources.
 */
#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/MapSceneGen.h"
#include "tools/contentgen/Painter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <set>

namespace {

using contentgen::MapSceneGen;
using Point = std::array<double, 2>;

// Even-odd test: a ray runs from p towards larger x and each edge it crosses flips the answer. For
// the panel below and p = (0, 90), the right side at x = 59 flips it once and the left side at -59
// does not, so p is inside. An empty polygon gives false, as the loop never runs.
bool Inside(const std::vector<Point>& poly, Point p) {
    bool in = false;
    // j trails i by one and starts at the last point, so the closing edge from last to first is
    // tested too.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        // An edge counts only when its ends lie on different sides of p's height. This skips level
        // edges, which would divide by zero, and counts a corner shared by two edges consistently.
        if ((a[1] > p[1]) != (b[1] > p[1]) &&
            p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0]) {
            in = !in;
        }
    }
    return in;
}

TEST(MapSceneGen, TheOutlineHugsTheOpaquePixelsWithYUpFromThePivot) {
    // A square panel, its rim opaque from pixel 1 to 119 across and 1 to 139 down (y down).
    contentgen::Canvas c(120, 140);
    contentgen::Painter::DrawPanel(c, contentgen::Rgb::Hex("#806040"), 0.0);
    // The pivot lies at x = 60 and 35 rows above the bottom, so a row edge y becomes 105 - y: 1
    // gives 104 and 139 gives -34.
    std::vector<Point> outline = MapSceneGen::Outline(c, 0.5, 0.25);
    ASSERT_GE(outline.size(), 4u);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Point& p : outline) {
        minX = std::min(minX, p[0]);
        maxX = std::max(maxX, p[0]);
        minY = std::min(minY, p[1]);
        maxY = std::max(maxY, p[1]);
    }
    // Across: 1..119 around the centre 60. Up from the pivot, 35 above the bottom:
    // the lowest row ends 34 below it, the highest starts 104 above it.
    EXPECT_DOUBLE_EQ(minX, -59.0);
    EXPECT_DOUBLE_EQ(maxX, 59.0);
    EXPECT_DOUBLE_EQ(minY, -34.0);
    EXPECT_DOUBLE_EQ(maxY, 104.0);
    EXPECT_TRUE(Inside(outline, {0, 90}));
    EXPECT_FALSE(Inside(outline, {0, -40}));
}

TEST(MapSceneGen, EverySectorOfTheSampleMapHasItsTapAreaAndAnchors) {
    std::vector<std::string> problems;
    contentgen::ContentSources src =
        contentgen::ContentSources::Load(LANTERNHALL_CONTENT_SOURCE_DIR, problems);
    // Stops here on a load problem, because the map is dereferenced below.
    ASSERT_TRUE(problems.empty());
    nlohmann::ordered_json record = MapSceneGen::Record(src, problems);
    EXPECT_TRUE(problems.empty());
    std::set<std::string> ids;
    for (const auto& s : (*src.map)["sectors"]) {
        ids.insert(s["id"].get<std::string>());
    }
    ASSERT_EQ(record["sectors"].size(), ids.size());
    for (const auto& s : record["sectors"]) {
        const std::string id = s["id"];
        EXPECT_EQ(ids.count(id), 1u) << id;
        std::vector<Point> outline;
        for (const auto& p : s["outline"]) {
            outline.push_back({p[0].get<double>(), p[1].get<double>()});
        }
        ASSERT_GE(outline.size(), 3u) << id;
        // Inside the picture, around the ground it stands on and the body above.
        for (const Point& p : outline) {
            // The pivot is centred across, so x may reach half the width either way. Upwards, the
            // limits split the height at PIVOT_Y and together span exactly one picture.
            EXPECT_GE(p[0], -MapSceneGen::PICTURE_WIDTH * 0.5) << id;
            EXPECT_LE(p[0], MapSceneGen::PICTURE_WIDTH * 0.5) << id;
            EXPECT_GE(p[1], -MapSceneGen::PICTURE_HEIGHT * MapSceneGen::PIVOT_Y) << id;
            EXPECT_LE(p[1], MapSceneGen::PICTURE_HEIGHT * (1 - MapSceneGen::PIVOT_Y)) << id;
        }
        EXPECT_TRUE(Inside(outline, {0, 60})) << id;
        std::set<int> kinds;
        // The zeros are placeholders. The check of kinds below fails unless types 1 and 2 were
        // both met, which is when these are overwritten.
        double upgradeY = 0, unlockY = 0;
        for (const auto& t : s["tooltipsData"]) {
            kinds.insert(t["Type"].get<int>());
            if (t["Type"] == 1) {
                upgradeY = t["position"][1];
            } else if (t["Type"] == 2) {
                unlockY = t["position"][1];
            }
        }
        EXPECT_EQ(kinds, (std::set<int>{0, 1, 2})) << id;
        // With y up, the greater value means the type 1 tooltip sits above the type 2 one.
        EXPECT_GT(upgradeY, unlockY) << id;
        EXPECT_EQ(s["nightObjects"].size(), 2u) << id;
    }
}

TEST(MapSceneGen, EverySectorHasCloudsWithNeighboursAndTheDayIsCoveredHourByHour) {
    std::vector<std::string> problems;
    contentgen::ContentSources src =
        contentgen::ContentSources::Load(LANTERNHALL_CONTENT_SOURCE_DIR, problems);
    ASSERT_TRUE(problems.empty());
    nlohmann::ordered_json record = MapSceneGen::Record(src, problems);
    EXPECT_TRUE(problems.empty());
    std::set<std::string> sectors;
    for (const auto& s : record["sectors"]) {
        sectors.insert(s["id"].get<std::string>());
    }
    std::set<std::string> groups;
    bool border = false;
    for (const auto& g : record["clouds"]) {
        const std::string id = g["id"];
        EXPECT_FALSE(g["puffs"].empty()) << id;
        // The border group belongs to no sector. It is left out of the neighbour checks and of
        // groups, which could otherwise never equal the set of sectors.
        if (id == "Border_clouds") {
            border = true;
            continue;
        }
        groups.insert(id);
        ASSERT_FALSE(g["neighbors"].empty()) << id;
        for (const auto& n : g["neighbors"]) {
            EXPECT_EQ(sectors.count(n.get<std::string>()), 1u) << id << " -> " << n;
            EXPECT_NE(n.get<std::string>(), id);
        }
    }
    EXPECT_TRUE(border);
    // Equality works both ways: a sector without clouds fails, and so does a group named after no
    // sector.
    EXPECT_EQ(groups, sectors);
    // The start sector's small clouds wait for its own locations.
    ASSERT_FALSE(record["cloudsUnlocker"].empty());
    for (const auto& c : record["cloudsUnlocker"]) {
        EXPECT_TRUE(c["hoId"] == "greenhouse" || c["hoId"] == "henrys_house") << c["hoId"];
    }
    // Every segment starts before it ends, and each hour of the day has one.
    std::array<int, 24> covered{};
    for (const auto& d : record["daySegments"]) {
        const int from = d["StartHour"], to = d["EndHour"];
        EXPECT_LT(from, to);
        // The end hour is excluded, so a segment from 6 to 9 covers 6, 7 and 8. The limit of 24
        // keeps the index inside the array when a segment ends later.
        for (int h = from; h < to && h < 24; ++h) {
            ++covered[static_cast<size_t>(h)];
        }
    }
    for (size_t h = 0; h < covered.size(); ++h) {
        // Overlapping segments are accepted; only an hour with none fails.
        EXPECT_GE(covered[h], 1) << h;
    }
}

}  // namespace
