#pragma once

#include "engine/io/IoResult.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// A record file: 16-byte header then the payload (CBOR for records).
//   bytes 0-3   magic, chosen per kind of file
//   bytes 4-7   format version, little endian
//   bytes 8-11  payload length, little endian
//   bytes 12-15 CRC-32 of bytes 0-11 and the payload, little endian
// The reader checks every field; what to do with a bad file is up to the caller.
class RecordFile {
public:
    using Magic = std::array<char, 4>;

    // Unreadable: the file is there but could not be read (no permission, an I/O
    // error, a folder in its place); unlike Corrupt it says nothing of its bytes.
    enum class Status { Ok, Missing, Corrupt, Unreadable };

    struct ReadResult {
        Status status = Status::Missing;
        std::uint32_t formatVersion = 0;
        Bytes payload;
        std::string message;

        bool Ok() const { return status == Status::Ok; }
    };

    static constexpr size_t kHeaderSize = 16;
    // Larger claims are treated as damage rather than allocated.
    static constexpr std::uint32_t kMaxPayload = 256u * 1024u * 1024u;

    static Magic MakeMagic(std::string_view fourChars);

    static Bytes Encode(const Magic& magic, std::uint32_t formatVersion, ByteView payload);
    // Fills in the header of `file`, whose first kHeaderSize bytes were left for it
    // and whose rest is the payload: Encode's bytes without copying the payload.
    static void SealInPlace(Bytes& file, const Magic& magic, std::uint32_t formatVersion);
    using Header = std::array<std::uint8_t, kHeaderSize>;
    // The header of a payload of `length` bytes whose own CRC-32 is `payloadCrc`:
    // for a payload written out before its header is known.
    static Header MakeHeader(const Magic& magic, std::uint32_t formatVersion, std::uint32_t length,
                             std::uint32_t payloadCrc);
    static ReadResult Decode(const Magic& magic, ByteView file);
    // Decode's checks without copying the payload out: `payload` views `file`.
    struct Checked {
        Status status = Status::Corrupt;
        std::uint32_t formatVersion = 0;
        ByteView payload;
        std::string message;

        bool Ok() const { return status == Status::Ok; }
    };
    static Checked Check(const Magic& magic, ByteView file);

    static IoResult Write(const std::filesystem::path& path, const Magic& magic,
                          std::uint32_t formatVersion, ByteView payload);
    static ReadResult Read(const std::filesystem::path& path, const Magic& magic);
};

}  // namespace engine
