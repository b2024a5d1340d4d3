/*
 * Checks puzzle templates from both sides: a drawn jigsaw must yield a template that its own
 * validator accepts, and broken recipes or templates must be reported. AddPuzzle draws into the
 * atlas and returns the template, and the atlas's names then tell ValidateTemplate which masks
 * exist. Problems gather in a list handed in by the caller.
 */
#include "tools/contentgen/PuzzleArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using contentgen::AtlasBuilder;
using contentgen::PuzzleArt;
using Json = PuzzleArt::Json;

bool Has(const std::vector<std::string>& problems, const std::string& part) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

TEST(PuzzleArtTest, DrawnJigsawListsEveryPieceWithMasksOutlinesAndNeighbours) {
    AtlasBuilder atlas("jig", 1.0);
    std::vector<std::string> problems;
    Json recipe = {{"kind", "jigsaw"}, {"pieces", 6}, {"columns", 3}, {"cell", 100}};
    Json t = PuzzleArt::AddPuzzle(atlas, "jig", recipe, problems);
    ASSERT_TRUE(problems.empty());
    ASSERT_EQ(t["Templates"].size(), 6u);
    PuzzleArt::ValidateTemplate("jig", "jigsaw", t, atlas.Names(), problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Six pieces in three columns make two rows of cells 100 wide. Measured from the centre with y
    // up, piece 1 is at x = 0 and y = 50. Its neighbours are compared in order: right 2, below 4,
    // left 0.
    const Json& middleTop = t["Templates"][1];
    EXPECT_EQ(middleTop["Position"], Json({0.0, 50.0}));
    EXPECT_EQ(middleTop["Adjacents"], Json({"jig_2", "jig_4", "jig_0"}));
    EXPECT_TRUE(atlas.Has(PuzzleArt::PictureName("jig")));

    auto packed = atlas.Pack();
    ASSERT_TRUE(packed);
    Json table = Json::parse(packed->frameTable);
    int outlined = 0;
    for (const Json& f : table["frames"]) {
        outlined += f.contains("outline") ? 1 : 0;
    }
    EXPECT_EQ(outlined, 6) << "every mask, and only masks, carry an outline";
}

TEST(PuzzleArtTest, TemplatesThePuzzleCannotPlayAreRefused) {
    std::vector<std::string> problems;
    AtlasBuilder atlas("dial", 1.0);
    PuzzleArt::AddPuzzle(atlas, "dial", {{"kind", "rotate"}, {"pieces", 7}}, problems);
    EXPECT_TRUE(Has(problems, "7 pieces do not divide 360")) << problems.size();

    // Two separate faults: piece "a" has a neighbour that does not exist, and piece "b" has a mask
    // missing from the names passed below.
    Json t = {{"Templates",
               {{{"Id", "a"}, {"MaskAsset", "m"}, {"Adjacents", {"b", "ghost"}}},
                {{"Id", "b"}, {"MaskAsset", "lost"}, {"Adjacents", {"a"}}}}}};
    problems.clear();
    PuzzleArt::ValidateTemplate("p", "swap", t, {"m"}, problems);
    EXPECT_TRUE(Has(problems, "piece \"a\": neighbour \"ghost\" names no piece"));
    EXPECT_TRUE(Has(problems, "piece \"b\": mask \"lost\" is not in the atlas"));
    EXPECT_EQ(problems.size(), 2u);

    // Without this, the "ghost" message of the swap run would satisfy the next check.
    problems.clear();
    PuzzleArt::ValidateTemplate("p", "rotate", t, {"m", "lost"}, problems);
    EXPECT_TRUE(Has(problems, "neighbour \"ghost\""));
    EXPECT_FALSE(Has(problems, "divide")) << "two pieces divide 360";
}

}  // namespace
