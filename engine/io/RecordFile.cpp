/*
 * Wraps a payload in a checksummed header and refuses it on the way back if anything disagrees.
 * Encode builds header and payload in one pass, while SealInPlace and MakeHeader reach the same
 * bytes from a payload checksum computed separately. Reading funnels through Check, which only
 * views the file; Decode copies the payload out of that view, and Read adds file access and puts
 * the path into decoding errors.
 */
#include "engine/io/RecordFile.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/Crc32.h"
#include "engine/io/FileUtil.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Shifting out the low byte first fixes the order whatever the host uses: 0x01020304 is appended
// as 04 03 02 01.
void PutU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// The caller must make sure four bytes exist from `at`; Check does so by testing the header size
// first.
std::uint32_t GetU32(ByteView in, size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    }
    return v;
}

RecordFile::Checked Corrupt(std::string message) {
    RecordFile::Checked r;
    r.status = RecordFile::Status::Corrupt;
    r.message = std::move(message);
    return r;
}

}  // namespace

// Short names are padded with spaces and long ones cut, so "AB" becomes "AB" plus two spaces.
RecordFile::Magic RecordFile::MakeMagic(std::string_view fourChars) {
    Magic m{' ', ' ', ' ', ' '};
    std::copy_n(fourChars.begin(), std::min<size_t>(4, fourChars.size()), m.begin());
    return m;
}

Bytes RecordFile::Encode(const Magic& magic, std::uint32_t formatVersion, ByteView payload) {
    Bytes out;
    out.reserve(kHeaderSize + payload.size());
    out.insert(out.end(), magic.begin(), magic.end());
    PutU32(out, formatVersion);
    PutU32(out, static_cast<std::uint32_t>(payload.size()));
    // At this point `out` holds exactly magic, version and length, the 12 bytes the checksum
    // covers; its own field must not be included.
    std::uint32_t crc = Crc32::Of(ByteView(out.data(), 12));
    crc = Crc32::Update(crc, payload);
    PutU32(out, crc);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

void RecordFile::SealInPlace(Bytes& file, const Magic& magic, std::uint32_t formatVersion) {
    if (file.size() < kHeaderSize) {
        file.resize(kHeaderSize);
    }
    // The view is taken after the resize, which may move the buffer. A file shorter than a header
    // ends up with an empty payload and length 0.
    ByteView payload(file.data() + kHeaderSize, file.size() - kHeaderSize);
    Header header = MakeHeader(magic, formatVersion, static_cast<std::uint32_t>(payload.size()),
                               Crc32::Of(payload));
    std::copy(header.begin(), header.end(), file.begin());
}

RecordFile::Header RecordFile::MakeHeader(const Magic& magic, std::uint32_t formatVersion,
                                          std::uint32_t length, std::uint32_t payloadCrc) {
    Header header{};
    auto put = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            header[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    // Bytes 0-11 must be in place before the last put, which checksums them and joins the result
    // to payloadCrc; joining needs the payload's length but not its bytes.
    std::copy(magic.begin(), magic.end(), header.begin());
    put(4, formatVersion);
    put(8, length);
    // The checksum runs over the header's first 12 bytes, then the payload.
    put(12, Crc32::Combine(Crc32::Of(ByteView(header.data(), 12)), payloadCrc, length));
    return header;
}

RecordFile::Checked RecordFile::Check(const Magic& magic, ByteView file) {
    if (file.size() < kHeaderSize) {
        return Corrupt(fmt::format("truncated header: {} bytes", file.size()));
    }
    if (std::memcmp(file.data(), magic.data(), magic.size()) != 0) {
        return Corrupt("wrong magic");
    }
    std::uint32_t version = GetU32(file, 4);
    std::uint32_t length = GetU32(file, 8);
    std::uint32_t storedCrc = GetU32(file, 12);
    if (length > kMaxPayload) {
        return Corrupt(fmt::format("payload length {} is out of range", length));
    }
    // The size test above keeps this subtraction from wrapping. A 116-byte file claiming 120
    // payload bytes has 100 available and is refused as truncated.
    size_t available = file.size() - kHeaderSize;
    if (available < length) {
        return Corrupt(fmt::format("truncated payload: {} of {} bytes", available, length));
    }
    if (available > length) {
        return Corrupt(fmt::format("{} unexpected bytes after the payload", available - length));
    }
    ByteView payload = file.subspan(kHeaderSize, length);
    // Covering the header too means a damaged version number is caught here, although no earlier
    // test looks at it.
    std::uint32_t crc = Crc32::Update(Crc32::Of(file.first(12)), payload);
    if (crc != storedCrc) {
        return Corrupt(
            fmt::format("checksum mismatch: stored {:08x}, computed {:08x}", storedCrc, crc));
    }
    Checked r;
    r.status = Status::Ok;
    r.formatVersion = version;
    // This still points into the caller's buffer, which must outlive the result.
    r.payload = payload;
    return r;
}

RecordFile::ReadResult RecordFile::Decode(const Magic& magic, ByteView file) {
    Checked checked = Check(magic, file);
    ReadResult r;
    r.status = checked.status;
    r.formatVersion = checked.formatVersion;
    r.payload.assign(checked.payload.begin(), checked.payload.end());
    r.message = std::move(checked.message);
    return r;
}

IoResult RecordFile::Write(const std::filesystem::path& path, const Magic& magic,
                           std::uint32_t formatVersion, ByteView payload) {
    // Tested before Encode narrows the size to 32 bits, and with the same limit as Check, so an
    // oversized record is never written only to be refused on reading.
    if (payload.size() > kMaxPayload) {
        return IoResult::Fail(
            fmt::format("record for {} is too large: {} bytes", path.string(), payload.size()));
    }
    return AtomicFile::Write(path, Encode(magic, formatVersion, payload));
}

RecordFile::ReadResult RecordFile::Read(const std::filesystem::path& path, const Magic& magic) {
    // Qualified because the plain name means RecordFile's own ReadResult inside this class.
    engine::ReadResult file = FileUtil::ReadBytes(path);
    if (!file.ok) {
        ReadResult r;
        r.status = file.missing ? Status::Missing : Status::Unreadable;
        r.message = file.error;
        return r;
    }
    ReadResult r = Decode(magic, file.bytes);
    if (!r.Ok()) {
        r.message = fmt::format("{}: {}", path.string(), r.message);
    }
    return r;
}

}  // namespace engine
