#include "game/save/PlayerGamePrefs.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtil.h"
#include "engine/io/RecordFile.h"
#include "game/core/Common.h"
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
    if (file.Ok()) {
        SaveJson::Json j = SaveJson::FromCbor(file.payload);
        if (!j.is_discarded() && j.is_object()) {
            PlayerGamePrefsData data;
            SaveJson::FromJson(j, data);
            if (!data.NotificationsData) {
                data.NotificationsData = NotificationsData{};
            }
            _data = std::move(data);
            return;
        }
        file.message = "payload is not a settings record";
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
    std::vector<std::uint8_t> cbor = SaveJson::Json::to_cbor(SaveJson::ToJson(_data));
    engine::IoResult r = engine::RecordFile::Write(_path, Magic(), FORMAT_VERSION, cbor);
    if (!r) {
        engine::Log::Warn("settings file not written: {}", r.error);
    }
    return r;
}

}  // namespace game
