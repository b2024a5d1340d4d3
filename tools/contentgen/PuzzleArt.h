#pragma once

#include "engine/io/IoResult.h"
#include "tools/contentgen/AtlasBuilder.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace contentgen {

// The pieces of the puzzle locations: a picture, one mask per piece (jigsaw
// pieces with tabs and blanks, tiles, or wedges of a dial) with its outline,
// a bevel overlay, and the template that lists the pieces with their places,
// neighbours and edge flags.
class PuzzleArt {
public:
    using Json = nlohmann::ordered_json;

    // The recipe's "kind": "jigsaw", "swap" or "rotate" (the pack's puzzles),
    // or "free" (the older free jigsaw).
    static bool IsKnownKind(const std::string& kind);
    // The sprite a puzzle's creator cuts the pieces from.
    static std::string PictureName(const std::string& id) { return id + "_puzzle"; }

    // Draws the picture and the pieces into the location's atlas and gives
    // the template ("<id>_template"); problems for a recipe it cannot draw.
    static Json AddPuzzle(AtlasBuilder& atlas, const std::string& id, const Json& recipe,
                          std::vector<std::string>& problems);

    // The older free jigsaw: the whole picture ("<id>_puzzle") and each
    // piece cut out of it ("<id>_piece_<n>", with its outline) into the
    // location's atlas; gives the layout the game ships under
    // "Puzzles/layouts/<id>.json": each piece's shape key, sprite, pivot in
    // the picture and the shapes that fit it.
    static Json AddFreeJigsaw(AtlasBuilder& atlas, const std::string& id, const Json& recipe,
                              std::vector<std::string>& problems);

    // A template the game can play: every piece has an id, a mask in the
    // atlas, neighbours that name pieces of the template; a rotation
    // puzzle's count divides 360, or its places could never all reach 0.
    static void ValidateTemplate(const std::string& id, const std::string& kind,
                                 const Json& puzzleTemplate, const std::set<std::string>& sprites,
                                 std::vector<std::string>& problems);

    // The built-in set under "Puzzles/" (files by path): an atlas "sample"
    // with its picture and masks, its template, and each mask's texture and
    // normal map for the older piece material.
    static std::vector<std::pair<std::string, engine::Bytes>> BuiltInSet(
        std::vector<std::string>& problems);
};

}  // namespace contentgen
