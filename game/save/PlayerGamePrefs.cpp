/*
 * Loads and stores the device settings as a CBOR payload inside a record file. Load decides
 * between the stored data and the defaults, and written_ remembers the bytes known to be on disk
 * so that Save can skip equal writes. _keepFile, set when the file could not be read, turns each
 * later Save into a failure that leaves the disk alone.
 */
#include "game/save/PlayerGamePrefs.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/io/RecordFile.h"
#include "game/core/Common.h"
#include "game/save/SaveCbor.h"
#include "game/save/SaveFile.h"
#include "game/save/SaveJson.h"

namespace game {

namespace {

const engine::RecordFile::Magic& Magic() {
    static const engine::RecordFile::Magic magic =
        engine::RecordFile::MakeMagic(PlayerGamePrefs::MAGIC);
    return magic;
}

constexpr uint32_t FORMAT_VERSION = 1;

}  // namespace

PlayerGamePrefs::PlayerGamePrefs(const std::filesystem::path& folder)
    : _path(folder / std::string(PlayerGamePrefsFileName)) {}

void PlayerGamePrefs::Load() {
    engine::RecordFile::ReadResult file = engine::RecordFile::Read(_path, Magic());
    // Both are reset first, so a repeated Load does not inherit the outcome of the one before.
    _keepFile = false;
    written_.clear();
    if (file.status == engine::RecordFile::Status::Unreadable) {
        // There but not readable (permission, I/O): not damage, so neither moved
        // aside nor written over; this run uses the defaults.
        engine::Log::Warn(
            "settings file {} cannot be read ({}); using defaults and leaving it "
            "as it is",
            _path.string(), file.message);
        _data = PlayerGamePrefsData{};
        _keepFile = true;
        return;
    }
    if (file.Ok()) {
        std::string why;
        SaveJson::Json j = SaveJson::FromCbor(file.payload, &why);
        if (!j.is_discarded() && j.is_object()) {
            PlayerGamePrefsData data;
            SaveJson::FromJson(j, data);
            // Records stored without this part get a default one, so it is present after a
            // successful load.
            if (!data.NotificationsData) {
                data.NotificationsData = NotificationsData{};
            }
            _data = std::move(data);
            // Encoded with the version found in the file, to match the bytes on disk. If that
            // differs from FORMAT_VERSION, the next Save sees different bytes and rewrites the
            // file.
            written_ = engine::RecordFile::Encode(Magic(), file.formatVersion, file.payload);
            return;
        }
        file.message = why.empty() ? "payload is not a settings record" : "payload refused: " + why;
        // A container that reads well but holds an unusable payload joins the damaged case below.
        file.status = engine::RecordFile::Status::Corrupt;
    }
    if (file.status == engine::RecordFile::Status::Corrupt) {
        std::filesystem::path aside = SaveFile::MoveAside(_path, Common::Clock());
        engine::Log::Warn("settings file {} is damaged ({}); kept as {}, using defaults",
                          _path.string(), file.message, aside.string());
    }
    _data = PlayerGamePrefsData{};
    Save();
}

engine::IoResult PlayerGamePrefs::Save() {
    if (_keepFile) {
        return engine::IoResult::Fail(
            "the settings file could not be read at start; kept as it is");
    }
    engine::Bytes file =
        engine::RecordFile::Encode(Magic(), FORMAT_VERSION, SaveCbor::Encode(_data, 256));
    // Every save ends here; a durable write of the same bytes again is pure cost.
    if (file == written_ && engine::FileUtil::Exists(_path)) {
        return engine::IoResult::Ok();
    }
    engine::IoResult r = engine::AtomicFile::Write(_path, file);
    if (!r) {
        // After a failed write the content on disk is unknown; the empty copy forces the next Save
        // to write.
        written_.clear();
        engine::Log::Warn("settings file not written: {}", r.error);
        return r;
    }
    written_ = std::move(file);
    return r;
}

}  // namespace game
