#pragma once

#include "engine/io/AtomicFile.h"
#include "engine/io/IoResult.h"
#include "game/save/SaveCbor.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace game {

// The save written while it is encoded: the record's CBOR goes to the
// temporary file a chunk at a time, with the checksum running over the chunks,
// so a late game's record is never whole in memory and is not copied again to
// be sealed; the header, known only at the end, is written last. The file is
// byte for byte SaveFile::Encode's, and Commit puts it in place as
// SaveFile::Write does: synced, renamed over the save, the folder synced. Until
// Commit's rename the save is as it was; a stream dropped uncommitted removes
// its temporary file.
class SaveStream final : SaveCbor::Sink {
public:
    // Smaller chunks measured slower (more writes). Sending each chunk to the
    // disk at once (sync_file_range) measured slower too: the sync at the end
    // sends it all in fewer, larger requests.
    static constexpr size_t kChunk = 1024 * 1024;

    // `buffer` lends its storage (from TakeBuffer of an earlier stream).
    SaveStream(std::filesystem::path path, std::filesystem::path tempPath,
               engine::Bytes buffer = {}, size_t chunk = kChunk);
    ~SaveStream();
    SaveStream(const SaveStream&) = delete;
    SaveStream& operator=(const SaveStream&) = delete;

    // Creates the temporary file; once, before the record is written.
    engine::IoResult Open();
    // Where the record's CBOR goes, after Open.
    SaveCbor::Writer& Out() { return out_; }
    engine::IoResult Commit();
    // Removes the temporary file; the save is untouched.
    void Abandon();
    // The file's size once committed.
    uint64_t Size() const { return written_; }
    // The chunk buffer, for the next stream.
    engine::Bytes TakeBuffer() { return out_.Release(); }

private:
    void Put(engine::ByteView bytes) override;

    std::filesystem::path path_;
    engine::InPlaceStream file_;
    SaveCbor::Writer out_;
    // Of the bytes after the header.
    uint32_t crc_ = 0;
    uint64_t written_ = 0;
    // The first failure of a chunk; what follows it is dropped.
    engine::IoResult failed_;
};

}  // namespace game
