#include "engine/io/RecordJson.h"

#include "engine/io/JsonReader.h"

namespace engine {

Bytes RecordJson::ToPayload(const nlohmann::json& value) {
    return nlohmann::json::to_cbor(value);
}

RecordJson::ReadResult RecordJson::FromPayload(RecordFile::ReadResult file) {
    ReadResult r;
    r.status = file.status;
    r.formatVersion = file.formatVersion;
    r.message = std::move(file.message);
    if (file.status != RecordFile::Status::Ok) {
        return r;
    }
    // A payload that passed its checksum can still be bad CBOR (a bug, a crafted
    // file) or nested deep enough to exhaust the stack of a recursive reader.
    nlohmann::json value;
    std::string why;
    if (!JsonReader::ParseCbor(file.payload, value, &why)) {
        r.status = RecordFile::Status::Corrupt;
        r.message = "payload refused: " + why;
        return r;
    }
    r.value = std::move(value);
    return r;
}

IoResult RecordJson::Write(const std::filesystem::path& path, const RecordFile::Magic& magic,
                           std::uint32_t formatVersion, const nlohmann::json& value) {
    return RecordFile::Write(path, magic, formatVersion, ToPayload(value));
}

RecordJson::ReadResult RecordJson::Read(const std::filesystem::path& path,
                                        const RecordFile::Magic& magic) {
    return FromPayload(RecordFile::Read(path, magic));
}

RecordJson::ReadResult RecordJson::Decode(const RecordFile::Magic& magic, ByteView file) {
    return FromPayload(RecordFile::Decode(magic, file));
}

}  // namespace engine
