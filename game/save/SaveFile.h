#pragma once

#include "engine/io/IoResult.h"
#include "game/save/SaveData.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class WallClock;
}

namespace game {

// The save record on disk and as the JSON copy. The file is a checked record
// file (magic, format version, length, CRC) around the CBOR form of the JSON,
// written straight from the fields (SaveCbor).
class SaveFile {
public:
    static constexpr std::string_view MAGIC = "LHSV";
    static constexpr uint32_t FORMAT_VERSION = 1;

    // Unreadable: the file is there but cannot be opened or read (permission, an
    // I/O error); its bytes may be fine, so it is never moved aside or replaced.
    enum class Status { Ok, Missing, Corrupt, Unreadable };
    struct ReadResult {
        Status status = Status::Missing;
        SaveData data;
        std::string message;

        bool Ok() const { return status == Status::Ok; }
    };

    // Field names in field order, enums as numbers. indent < 0: compact.
    static std::string ToJsonText(const SaveData& data, int indent = -1);
    // False (with a reason) for text that is not a JSON object.
    static bool FromJsonText(std::string_view text, SaveData& out, std::string& error);

    // For a save that comes from outside (a restore): only a complete save record
    // passes, one with a player record that has its id and migration number, the
    // map progress and the resources. False with the reason otherwise.
    static bool FromRestoredJsonText(std::string_view text, SaveData& out, std::string& error);

    static engine::Bytes Encode(const SaveData& data);
    // The file around a record already in CBOR.
    static engine::Bytes Seal(engine::ByteView cbor);
    // The same for a buffer whose first HEADER_SIZE bytes were left for the
    // header and whose rest is the CBOR: filled in without a copy.
    static void SealInPlace(engine::Bytes& file);
    static constexpr size_t HEADER_SIZE = 16;
    static ReadResult Decode(engine::ByteView file);
    static ReadResult Read(const std::filesystem::path& path);

    // Writes `tempPath` durably, then renames it over `path`: a failure at any
    // point leaves the old file as it was.
    static engine::IoResult Write(const std::filesystem::path& path,
                                  const std::filesystem::path& tempPath, engine::ByteView bytes);

    // Renames a damaged file to "<name>.corrupt-YYYYMMDD-HHMMSS" (local time) so
    // nothing writes over it; returns the new path, empty when the rename failed.
    // `reason` replaces "corrupt" for a file put aside whole (a restarted game).
    static std::filesystem::path MoveAside(const std::filesystem::path& path,
                                           const engine::WallClock& clock,
                                           std::string_view reason = "corrupt");
};

}  // namespace game
