#include "game/save/SaveFile.h"

#include "engine/core/Clock.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/io/RecordFile.h"
#include "game/save/SaveCbor.h"
#include "game/save/SaveCborRead.h"
#include "game/save/SaveJson.h"

#include <fmt/format.h>

namespace game {

namespace {

const engine::RecordFile::Magic& Magic() {
    static const engine::RecordFile::Magic magic = engine::RecordFile::MakeMagic(SaveFile::MAGIC);
    return magic;
}

}  // namespace

std::string SaveFile::ToJsonText(const SaveData& data, int indent) {
    return SaveJson::Dump(SaveJson::ToJson(data), indent);
}

bool SaveFile::FromJsonText(std::string_view text, SaveData& out, std::string& error) {
    std::string why;
    SaveJson::Json j = SaveJson::FromText(engine::JsonUtil::StripBom(text), &why);
    if (j.is_discarded()) {
        error = "not JSON: " + why;
        return false;
    }
    if (!j.is_object()) {
        error = "not a save record";
        return false;
    }
    SaveData data;
    SaveJson::FromJson(j, data);
    out = std::move(data);
    return true;
}

namespace {

// A complete save record: a player record with its id and migration number, the
// map progress and the resources. Every version writes all of them, so a record
// without one is damage, whether it comes from the disk or from a restore.
bool IsCompleteRecord(const SaveJson::Json& j, std::string& error) {
    if (!j.is_object()) {
        error = "not a save record";
        return false;
    }
    auto info = j.find("playerInfo");
    if (info == j.end() || !info->is_object()) {
        error = "no player record";
        return false;
    }
    auto id = info->find("playerId");
    if (id == info->end() || !id->is_string() || id->get<std::string>().empty()) {
        error = "the player record has no player id";
        return false;
    }
    auto patch = info->find("patch");
    if (patch == info->end() || !patch->is_number_integer()) {
        error = "the player record has no migration number";
        return false;
    }
    auto map = j.find("mapData");
    if (map == j.end() || !map->is_object() || !map->contains("mapDataList") ||
        !(*map)["mapDataList"].is_array()) {
        error = "no map progress";
        return false;
    }
    auto resources = j.find("resourceData");
    if (resources == j.end() || !resources->is_array()) {
        error = "no resources";
        return false;
    }
    return true;
}

}  // namespace

bool SaveFile::FromRestoredJsonText(std::string_view text, SaveData& out, std::string& error) {
    std::string why;
    SaveJson::Json j = SaveJson::FromText(engine::JsonUtil::StripBom(text), &why);
    if (j.is_discarded()) {
        error = "not JSON: " + why;
        return false;
    }
    if (!IsCompleteRecord(j, error)) {
        return false;
    }
    SaveData data;
    SaveJson::FromJson(j, data);
    out = std::move(data);
    return true;
}

engine::Bytes SaveFile::Encode(const SaveData& data) {
    SaveCbor::Writer out(64 * 1024);
    const uint8_t header[HEADER_SIZE] = {};
    out.Raw(header, sizeof header);
    SaveCbor::Append(out, data);
    engine::Bytes file = out.Take();
    SealInPlace(file);
    return file;
}

engine::Bytes SaveFile::Seal(engine::ByteView cbor) {
    return engine::RecordFile::Encode(Magic(), FORMAT_VERSION, cbor);
}

void SaveFile::SealInPlace(engine::Bytes& file) {
    static_assert(HEADER_SIZE == engine::RecordFile::kHeaderSize);
    engine::RecordFile::SealInPlace(file, Magic(), FORMAT_VERSION);
}

namespace {

// What the completeness rule needs of the raw record, noted while it is read;
// the last of a repeated key counts, as it did in the JSON tree.
struct Shape {
    bool infoIsRecord = false;
    bool idIsText = false;
    bool patchIsInteger = false;
    bool mapIsRecord = false;
    bool mapListIsList = false;
    bool resourcesIsList = false;
};

// The payload straight into the records. False (with the reason, empty when
// the payload is no record at all) for bytes the JSON tree refused too.
bool ReadPayload(engine::ByteView cbor, SaveData& data, Shape& shape, std::string& why) {
    using Kind = SaveCborReader::Kind;
    auto integer = [](Kind k) { return k == Kind::Unsigned || k == Kind::Negative; };
    auto watch = [&](std::string_view key, Kind kind, SaveCborReader& reader) {
        if (key == "playerInfo") {
            shape.infoIsRecord = kind == Kind::Map;
            shape.idIsText = false;
            shape.patchIsInteger = false;
            // A repeated part is read from scratch: the tree kept only the last.
            data.playerInfo.reset();
            reader.Read(data.playerInfo, 1, [&](std::string_view k, Kind v, SaveCborReader&) {
                if (k == "playerId") {
                    shape.idIsText = v == Kind::Text;
                } else if (k == "patch") {
                    shape.patchIsInteger = integer(v);
                }
                return false;
            });
            return true;
        }
        if (key == "mapData") {
            shape.mapIsRecord = kind == Kind::Map;
            shape.mapListIsList = false;
            data.mapData.reset();
            reader.Read(data.mapData, 1, [&](std::string_view k, Kind v, SaveCborReader&) {
                if (k == "mapDataList") {
                    shape.mapListIsList = v == Kind::Array;
                }
                return false;
            });
            return true;
        }
        if (key == "resourceData") {
            shape.resourcesIsList = kind == Kind::Array;
        }
        return false;
    };
    SaveCborReader reader(cbor);
    if (!reader.ReadAll(data, why, watch)) {
        return false;
    }
    return reader.TopKind() == Kind::Map;
}

// A complete save record, as IsCompleteRecord tells it of a JSON tree.
bool IsComplete(const Shape& s, const SaveData& data, std::string& error) {
    if (!s.infoIsRecord) {
        error = "no player record";
        return false;
    }
    if (!s.idIsText || data.playerInfo->playerId.empty()) {
        error = "the player record has no player id";
        return false;
    }
    if (!s.patchIsInteger) {
        error = "the player record has no migration number";
        return false;
    }
    if (!s.mapIsRecord || !s.mapListIsList) {
        error = "no map progress";
        return false;
    }
    if (!s.resourcesIsList) {
        error = "no resources";
        return false;
    }
    return true;
}

}  // namespace

SaveFile::ReadResult SaveFile::Decode(engine::ByteView file) {
    ReadResult r;
    // The payload is read where it lies: a late game's save is megabytes.
    engine::RecordFile::Checked raw = engine::RecordFile::Check(Magic(), file);
    if (!raw.Ok()) {
        r.status = Status::Corrupt;
        r.message = raw.message;
        return r;
    }
    // Versions count from 1: a 0 (or a negative one read as unsigned) was never written.
    if (raw.formatVersion == 0) {
        r.status = Status::Corrupt;
        r.message = "format version 0 was never written";
        return r;
    }
    if (raw.formatVersion > FORMAT_VERSION) {
        r.status = Status::Corrupt;
        r.message =
            fmt::format("format version {} is newer than {}", raw.formatVersion, FORMAT_VERSION);
        return r;
    }
    std::string why;
    Shape shape;
    if (!ReadPayload(raw.payload, r.data, shape, why)) {
        r.data = {};
        r.status = Status::Corrupt;
        r.message = why.empty() ? "payload is not a save record" : "payload refused: " + why;
        return r;
    }
    // A part missing or of the wrong kind would be reset silently and the next
    // save would write over the rest: the file is damaged and kept aside instead.
    if (!IsComplete(shape, r.data, why)) {
        r.data = {};
        r.status = Status::Corrupt;
        r.message = "incomplete save record: " + why;
        return r;
    }
    r.status = Status::Ok;
    return r;
}

SaveFile::ReadResult SaveFile::Read(const std::filesystem::path& path) {
    engine::ReadResult file = engine::FileUtil::ReadBytes(path);
    if (!file.ok) {
        ReadResult r;
        r.status = file.missing ? Status::Missing : Status::Unreadable;
        r.message = file.error;
        return r;
    }
    return Decode(file.bytes);
}

engine::IoResult SaveFile::Write(const std::filesystem::path& path,
                                 const std::filesystem::path& tempPath, engine::ByteView bytes) {
    // The temporary file is one by its name, so it is written under that name:
    // one file sync and one folder sync, as for any durable write.
    if (engine::IoResult r = engine::AtomicFile::WriteInPlace(tempPath, bytes); !r) {
        return r;
    }
    if (!engine::FileUtil::Exists(tempPath)) {
        return engine::IoResult::Fail(
            fmt::format("{} is missing after writing", tempPath.string()));
    }
    // One rename replaces the old save, so there is no moment without one; the
    // folder is synced after it, so the new name survives a power cut.
    if (engine::IoResult r = engine::AtomicFile::Replace(tempPath, path); !r) {
        engine::FileUtil::Remove(tempPath);
        return r;
    }
    return engine::IoResult::Ok();
}

std::filesystem::path SaveFile::MoveAside(const std::filesystem::path& path,
                                          const engine::WallClock& clock, std::string_view reason) {
    return engine::AtomicFile::MoveAside(path, clock, reason);
}

}  // namespace game
