#pragma once

// The benches that start the game play a player from the tests' fixtures.

#include "engine/io/IoResult.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the fixture save `name` (tests/data/save) as the game's save in
// `folder`; empty on success, else what went wrong.
inline std::string PlaceFixtureSave(const std::filesystem::path& dataDir,
                                    const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path fixture = dataDir / "save" / name;
    game::SaveData data;
    std::string error;
    if (!game::SaveFile::FromJsonText(ReadText(fixture), data, error)) {
        return fixture.string() + ": " + error;
    }
    const engine::IoResult written =
        game::SaveFile::Write(folder / std::string(game::PlayerManager::SaveFileName),
                              folder / "TempSave.dat", game::SaveFile::Encode(data));
    return written.ok ? std::string() : "the save was not written: " + written.error;
}

}  // namespace bench
