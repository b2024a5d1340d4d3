/*
 * Feeds one input to three readers in turn: as a whole save file, as the payload of a record
 * sealed here around it, and as restored JSON text. Whatever a reader accepts goes through
 * WriteBack, which traps when the data does not survive being written and read again, so a broken
 * round trip ends the process. The returned Outcome tells a caller which readers accepted the
 * input; the fuzzer's entry point drops it.
 */
#include "tests/game/save/SaveFuzzTarget.h"

#include "engine/io/RecordFile.h"
#include "game/save/SaveFile.h"

#include <string>
#include <string_view>

namespace game::savefuzz {

namespace {

// Goes by the wording of the reader's message, so rewording that message turns the TooDeep flags
// false with no compile error.
bool TooDeep(const std::string& message) {
    return message.find("nested deeper") != std::string::npos;
}

// What reads must survive the way back: the file, and the JSON copy.
void WriteBack(const SaveData& data) {
    engine::Bytes again = SaveFile::Encode(data);
    SaveFile::ReadResult reread = SaveFile::Decode(again);
    if (!reread.Ok()) {
        __builtin_trap();  // a save we wrote must read back
    }
    SaveData fromJson;
    std::string error;
    if (!SaveFile::FromJsonText(SaveFile::ToJsonText(data), fromJson, error)) {
        __builtin_trap();
    }
}

}  // namespace

Outcome RunOne(const std::uint8_t* data, std::size_t size) {
    Outcome o;
    engine::ByteView bytes(data, size);

    SaveFile::ReadResult file = SaveFile::Decode(bytes);
    o.file = file.Ok();
    if (o.file) {
        WriteBack(file.data);
    }

    static const engine::RecordFile::Magic magic = engine::RecordFile::MakeMagic(SaveFile::MAGIC);
    engine::Bytes sealed = engine::RecordFile::Encode(magic, SaveFile::FORMAT_VERSION, bytes);
    SaveFile::ReadResult payload = SaveFile::Decode(sealed);
    o.payload = payload.Ok();
    o.payloadTooDeep = TooDeep(payload.message);
    if (o.payload) {
        WriteBack(payload.data);
    }

    std::string_view text(reinterpret_cast<const char*>(data), size);
    SaveData restored;
    std::string error;
    o.restore = SaveFile::FromRestoredJsonText(text, restored, error);
    o.restoreTooDeep = TooDeep(error);
    if (o.restore) {
        WriteBack(restored);
    }
    return o;
}

}  // namespace game::savefuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::savefuzz::RunOne(data, size);
    return 0;
}
