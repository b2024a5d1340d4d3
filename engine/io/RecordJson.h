#pragma once

// Include only from .cpp files of records: it brings in nlohmann/json.
#include "engine/io/RecordFile.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace engine {

// Record files whose payload is the CBOR form of a record's JSON mapping.
class RecordJson {
public:
    struct ReadResult {
        RecordFile::Status status = RecordFile::Status::Missing;
        std::uint32_t formatVersion = 0;
        nlohmann::json value;
        std::string message;

        bool Ok() const { return status == RecordFile::Status::Ok; }
    };

    static Bytes ToPayload(const nlohmann::json& value);
    // Bad CBOR reads as Corrupt.
    static ReadResult FromPayload(RecordFile::ReadResult file);

    static IoResult Write(const std::filesystem::path& path, const RecordFile::Magic& magic,
                          std::uint32_t formatVersion, const nlohmann::json& value);
    static ReadResult Read(const std::filesystem::path& path, const RecordFile::Magic& magic);
    static ReadResult Decode(const RecordFile::Magic& magic, ByteView file);
};

}  // namespace engine
