#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace game::jigsaw {

// One piece of the free jigsaw: its shape key, its sprite in the location's
// atlas, where its pivot lies in the picture and the shapes that fit it.
struct Puzzle {
    std::string puzzleSprite;
    std::string spriteName;
    engine::Vec2 puzzlePivotOnPicture{};
    std::vector<std::string> matchingSprites;
    std::vector<std::string> matchingSpritesName;
};

// A free jigsaw's pieces, shipped with the game under "Puzzles/layouts/".
struct PuzzleLayout {
    static constexpr const char* FOLDER = "layouts";

    std::string puzzlePictureName;
    std::vector<Puzzle> puzzles;
    std::string levelName;

    static std::string GetFileName() { return "Puzzle_Level_"; }
    const std::string& GetLevelName() const { return levelName; }
    void CreateNewTemplate(const std::string& lvlName) { levelName = lvlName; }

    // Null with the reason for a malformed layout.
    static std::shared_ptr<const PuzzleLayout> Parse(const std::string& text, std::string* error);
    // "Puzzles/layouts/<name>.json" of the built-in assets; null (logged) when
    // missing or malformed.
    static std::shared_ptr<const PuzzleLayout> Load(const std::string& name);
};

}  // namespace game::jigsaw
