#pragma once

#include "engine/io/IoResult.h"
#include "game/save/records/SettingsRecords.h"

#include <filesystem>
#include <string_view>

namespace game {

// The device-side settings in their own file next to the save; not part of the
// save record and never uploaded.
class PlayerGamePrefs {
public:
    static constexpr std::string_view PlayerGamePrefsFileName = "PlayerPrefs.dat";
    static constexpr std::string_view MAGIC = "LHPP";

    explicit PlayerGamePrefs(const std::filesystem::path& folder);

    // Reads the file; a missing one is created with the defaults at once, a
    // damaged one is kept aside and replaced by the defaults. One that is there
    // but cannot be read gives the defaults and is never written over in this run.
    void Load();
    // Writes the file when its bytes differ from what it holds (or it is gone).
    // Failures are logged only: the next save writes the file again.
    engine::IoResult Save();

    PlayerGamePrefsData& Data() { return _data; }
    const std::filesystem::path& Path() const { return _path; }

private:
    PlayerGamePrefsData _data;
    std::filesystem::path _path;
    // The file as last read or written; empty when unknown.
    engine::Bytes written_;
    bool _keepFile = false;
};

}  // namespace game
