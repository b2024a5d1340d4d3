/*
 * Turns a jigsaw's JSON text into a checked list of pieces. Load builds the file's path, reads its
 * bytes through the running IoSystem's resources or a fallback, and hands the text to Parse. Parse
 * reads each row in turn, then checks the links between pieces once the full set of shape keys is
 * known. The checks that fail here give a null layout and a reason, which Load logs with the path.
 */
#include "game/minigames/jigsaw/PuzzleLayout.h"

#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Resources.h"
#include "game/minigames/puzzles/PuzzleResources.h"

#include <nlohmann/json.hpp>

#include <set>

namespace game::jigsaw {

namespace {

using Json = nlohmann::json;

// A missing key counts as an empty list, so a piece may leave out its matches. On a wrong type,
// names read so far stay in `out`; Parse then drops the whole layout.
bool Strings(const Json& row, const char* key, std::vector<std::string>& out) {
    auto it = row.find(key);
    if (it == row.end()) {
        return true;
    }
    if (!it->is_array()) {
        return false;
    }
    for (const Json& s : *it) {
        if (!s.is_string()) {
            return false;
        }
        out.push_back(s.get<std::string>());
    }
    return true;
}

}  // namespace

std::shared_ptr<const PuzzleLayout> PuzzleLayout::Parse(const std::string& text,
                                                        std::string* error) {
    auto fail = [error](const std::string& why) -> std::shared_ptr<const PuzzleLayout> {
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    };
    // With exceptions off, broken syntax yields a discarded value, which is no object either, so
    // both cases end in the same message.
    const Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) {
        return fail("it is no JSON object");
    }
    auto layout = std::make_shared<PuzzleLayout>();
    layout->puzzlePictureName = j.value("puzzlePictureName", "");
    layout->levelName = j.value("levelName", "");
    const auto rows = j.find("puzzles");
    if (rows == j.end() || !rows->is_array() || rows->empty()) {
        return fail("it lists no pieces");
    }
    std::set<std::string> shapes;
    for (const Json& row : *rows) {
        if (!row.is_object()) {
            return fail("a piece is no object");
        }
        Puzzle p;
        p.puzzleSprite = row.value("puzzleSprite", "");
        p.spriteName = row.value("spriteName", "");
        if (p.puzzleSprite.empty() || p.spriteName.empty()) {
            return fail("a piece lacks its shape or its sprite");
        }
        // The shape is the key that matches refer to, so it has to be unique. The set is used
        // again below to check those references.
        if (!shapes.insert(p.puzzleSprite).second) {
            return fail("shape \"" + p.puzzleSprite + "\" is listed twice");
        }
        // The size is tested before the two elements are indexed, and their type before they are
        // converted.
        const auto pivot = row.find("puzzlePivotOnPicture");
        if (pivot == row.end() || !pivot->is_array() || pivot->size() != 2 ||
            !(*pivot)[0].is_number() || !(*pivot)[1].is_number()) {
            return fail("piece \"" + p.puzzleSprite + "\": its pivot must be [x, y]");
        }
        p.puzzlePivotOnPicture = {(*pivot)[0].get<float>(), (*pivot)[1].get<float>()};
        if (!Strings(row, "matchingSprites", p.matchingSprites) ||
            !Strings(row, "matchingSpritesName", p.matchingSpritesName)) {
            return fail("piece \"" + p.puzzleSprite + "\": its matches must be lists of names");
        }
        layout->puzzles.push_back(std::move(p));
    }
    // This needs its own pass because a piece may name one listed further down: if "a" comes first
    // and matches "b", "b" is not yet in the set while "a" is read. Only matchingSprites is
    // checked against the shapes.
    for (const Puzzle& p : layout->puzzles) {
        for (const std::string& m : p.matchingSprites) {
            if (shapes.count(m) == 0) {
                return fail("piece \"" + p.puzzleSprite + "\": match \"" + m + "\" names no piece");
            }
        }
    }
    return layout;
}

std::shared_ptr<const PuzzleLayout> PuzzleLayout::Load(const std::string& name) {
    const std::string file =
        std::string(Orvo::PuzzleResources::FOLDER) + "/" + FOLDER + "/" + name + ".json";
    // Used when no IoSystem is current; being static, it is built once, on the first call.
    static const engine::Resources fallback;
    engine::IoSystem* io = engine::IoSystem::Current();
    const engine::Resources& resources = io != nullptr ? io->resources() : fallback;
    engine::ReadResult read = resources.LoadBytes(file);
    if (!read) {
        engine::Log::Error("content error: jigsaw layout \"{}\": {}", file, read.error);
        return nullptr;
    }
    std::string error;
    auto layout = Parse(read.Text(), &error);
    if (layout == nullptr) {
        engine::Log::Error("content error: jigsaw layout \"{}\": {}", file, error);
    }
    return layout;
}

}  // namespace game::jigsaw
