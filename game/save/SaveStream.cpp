/*
 * Streams a save into a temporary file and swaps it in for the old one at the end. Open reserves a
 * blank header, the encoder then passes its chunks to Put, which appends them and runs the
 * checksum, and Commit flushes the rest, fills in the header and renames. Open has to come first,
 * because the first 16 bytes through Put are taken as the header.
 */
#include "game/save/SaveStream.h"

#include "engine/io/Crc32.h"
#include "engine/io/FileUtil.h"
#include "engine/io/RecordFile.h"
#include "game/save/SaveFile.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

SaveStream::SaveStream(std::filesystem::path path, std::filesystem::path tempPath,
                       engine::Bytes buffer, size_t chunk)
    : path_(std::move(path)), file_(std::move(tempPath)), out_(*this, chunk, std::move(buffer)) {}

SaveStream::~SaveStream() {
    Abandon();
}

engine::IoResult SaveStream::Open() {
    if (engine::IoResult r = file_.Open(); !r) {
        return r;
    }
    // Room for the header, filled in by Commit.
    const uint8_t header[SaveFile::HEADER_SIZE] = {};
    out_.Raw(header, sizeof header);
    return engine::IoResult::Ok();
}

void SaveStream::Put(engine::ByteView bytes) {
    if (!failed_) {
        return;
    }
    // The checksum covers only the payload, so header bytes are left out even when they are split
    // over chunks: with chunks of 10 bytes, the first call skips 10 and the second skips 6.
    const size_t headerPart = written_ < SaveFile::HEADER_SIZE
                                  ? std::min<size_t>(SaveFile::HEADER_SIZE - written_, bytes.size())
                                  : 0;
    crc_ = engine::Crc32::Update(crc_, bytes.subspan(headerPart));
    written_ += bytes.size();
    failed_ = file_.Append(bytes);
}

engine::IoResult SaveStream::Commit() {
    // The last bytes reach Put only through this flush, so failed_, written_ and crc_ must not be
    // read before it.
    out_.Flush();
    if (!failed_) {
        engine::IoResult r = failed_;
        Abandon();
        return r;
    }
    const uint64_t payload = written_ - SaveFile::HEADER_SIZE;
    // Checked before the length is narrowed to 32 bits for the header.
    if (payload > engine::RecordFile::kMaxPayload) {
        Abandon();
        return engine::IoResult::Fail(fmt::format("the save is too large: {} bytes", written_));
    }
    static const engine::RecordFile::Magic magic = engine::RecordFile::MakeMagic(SaveFile::MAGIC);
    const engine::RecordFile::Header header = engine::RecordFile::MakeHeader(
        magic, SaveFile::FORMAT_VERSION, static_cast<uint32_t>(payload), crc_);
    if (engine::IoResult r = file_.WriteAt(0, header); !r) {
        return r;
    }
    if (engine::IoResult r = file_.Finish(); !r) {
        return r;
    }
    const std::filesystem::path& tempPath = file_.Path();
    if (!engine::FileUtil::Exists(tempPath)) {
        return engine::IoResult::Fail(
            fmt::format("{} is missing after writing", tempPath.string()));
    }
    // One rename replaces the old save, so there is no moment without one; the
    // folder is synced after it, so the new name survives a power cut.
    if (engine::IoResult r = engine::AtomicFile::Replace(tempPath, path_); !r) {
        engine::FileUtil::Remove(tempPath);
        return r;
    }
    return engine::IoResult::Ok();
}

void SaveStream::Abandon() {
    file_.Abandon();
}

}  // namespace game
