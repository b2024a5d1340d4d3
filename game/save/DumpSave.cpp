/*
 * Reads the save file straight from the given folder, with no PlayerManager object involved, and
 * maps the outcome to one stream and an exit code.
 */
#include "game/save/DumpSave.h"

#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"

#include <filesystem>
#include <ostream>

namespace game {

int DumpSave(const std::string& dataDir, std::ostream& out, std::ostream& err) {
    std::filesystem::path path =
        std::filesystem::path(dataDir) / std::string(PlayerManager::SaveFileName);
    SaveFile::ReadResult r = SaveFile::Read(path);
    switch (r.status) {
        case SaveFile::Status::Ok:
            out << SaveFile::ToJsonText(r.data) << '\n';
            return 0;
        case SaveFile::Status::Missing:
            err << "no save\n";
            return 1;
        case SaveFile::Status::Corrupt:
            err << "save is corrupt: " << r.message << '\n';
            return 1;
        case SaveFile::Status::Unreadable:
            err << "save cannot be read: " << r.message << '\n';
            return 1;
    }
    // Reached only when the status holds none of the four listed values; that counts as a failure
    // too.
    return 1;
}

}  // namespace game
