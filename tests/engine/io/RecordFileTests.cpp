/*
 * Tests checksummed record files in layers: the CRC, the binary container around a payload, and
 * JSON stored as CBOR inside that container. The CRC tests hold the fast code to a slow reference,
 * and the container tests build headers by several routes and expect identical bytes. Damage is
 * then applied to sound files one edit at a time, and each must read as corrupt, both from memory
 * and from disk. The last tests put bad CBOR under a correct checksum, so that the JSON layer has
 * to refuse it alone.
 */
#include "engine/io/RecordFile.h"

#include "engine/io/Crc32.h"
#include "engine/io/RecordJson.h"
#include "tests/engine/io/IoTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::RecordFile;
using engine::RecordJson;
using iotest::ReadRaw;
using iotest::TempDir;
using iotest::WriteRaw;

// Shared by the tests below as the kind of record they expect. Reading has to name the same magic
// that was written.
const RecordFile::Magic kMagic = RecordFile::MakeMagic("LHSV");

TEST(Crc32Test, MatchesKnownCheckValue) {
    EXPECT_EQ(engine::Crc32::Of(engine::AsBytes("123456789")), 0xCBF43926u);
    // Empty input gives 0 because the starting value and the final XOR are both all ones and
    // cancel out.
    EXPECT_EQ(engine::Crc32::Of({}), 0u);
    auto whole = engine::Crc32::Of(engine::AsBytes("hello world"));
    // Update continues from a finished checksum, not from a raw internal state, so the result of
    // Of can be passed in directly.
    auto split = engine::Crc32::Update(engine::Crc32::Of(engine::AsBytes("hello ")),
                                       engine::AsBytes("world"));
    EXPECT_EQ(whole, split);
}

// Bit by bit, as the polynomial defines it: the fast forms must agree
// at every length, whatever the split of a running value.
TEST(Crc32Test, EveryLengthAndSplitMatchesTheBitwiseDefinition) {
    engine::Bytes data(5000);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<uint8_t>(i * 131 + (i >> 3) * 7 + 1);
    }
    auto bitwise = [](engine::ByteView bytes) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (std::uint8_t b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k) {
                // The low bit leaves first, so this is the bit-reversed form of the polynomial.
                // The constant is applied only when the bit shifted out was 1.
                c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
            }
        }
        return c ^ 0xFFFFFFFFu;
    };
    // Around the 64-byte blocks and 16-byte lanes of the folding form, from
    // aligned and unaligned starts.
    for (size_t length : {0,  1,  7,   8,   9,   15,  16,  17,   63,   64,  65,
                          79, 80, 127, 128, 129, 299, 300, 4095, 4096, 4097}) {
        // The start moves by 0 to 6 bytes depending on the length: 63 starts at 0, 64 at 1 and 65
        // at 2. The buffer of 5000 bytes leaves room for the longest part, 4097, at any of these
        // offsets.
        engine::ByteView part(data.data() + length % 7, length);
        SCOPED_TRACE(length);
        EXPECT_EQ(engine::Crc32::Of(part), bitwise(part));
        // Lengths 0 and 1 give a cut of 0, so an empty first part is tested too. Length 300 splits
        // into 100 and 200.
        size_t cut = length / 3;
        EXPECT_EQ(engine::Crc32::Update(engine::Crc32::Of(part.first(cut)), part.subspan(cut)),
                  bitwise(part));
        // Two values made apart join to the whole one.
        EXPECT_EQ(engine::Crc32::Combine(engine::Crc32::Of(part.first(cut)),
                                         engine::Crc32::Of(part.subspan(cut)), length - cut),
                  bitwise(part));
    }
}

// A payload written out before its header gets the header written with it.
TEST(RecordFileTest, AHeaderMadeAfterItsPayloadIsTheOneEncodeWrites) {
    engine::Bytes data(70000);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
    }
    // The sizes include no payload at all, and 70000, which does not fit a 16-bit length.
    for (size_t length : {0, 1, 12, 16, 4096, 70000}) {
        SCOPED_TRACE(length);
        engine::ByteView payload(data.data(), length);
        engine::Bytes file = RecordFile::Encode(kMagic, 2, payload);
        // Only the payload's length and checksum go in, not its bytes, so the header can be made
        // when the payload is no longer in memory.
        RecordFile::Header header = RecordFile::MakeHeader(
            kMagic, 2, static_cast<std::uint32_t>(length), engine::Crc32::Of(payload));
        EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
        // SealInPlace expects the header's room already reserved at the front, with the payload
        // right after it. It fills that room without moving the payload; leaving it out would
        // overwrite payload bytes.
        engine::Bytes sealed(RecordFile::kHeaderSize);
        sealed.insert(sealed.end(), payload.begin(), payload.end());
        RecordFile::SealInPlace(sealed, kMagic, 2);
        EXPECT_EQ(sealed, file);
    }
}

TEST(RecordFileTest, RoundTripKeepsPayloadAndVersion) {
    TempDir dir;
    auto path = dir / "Lanternhall4_Save.dat";
    // Zero and bytes above 0x7F are included so that any handling of the payload as text would
    // show.
    engine::Bytes payload = {0, 1, 2, 0xFF, 0x80, 7};
    ASSERT_TRUE(RecordFile::Write(path, kMagic, 3, payload));
    RecordFile::ReadResult r = RecordFile::Read(path, kMagic);
    ASSERT_EQ(r.status, RecordFile::Status::Ok) << r.message;
    EXPECT_EQ(r.formatVersion, 3u);
    EXPECT_EQ(r.payload, payload);

    // The second write goes to the same path with less content, so leftovers of the first would
    // make the read fail. An empty payload is a valid record and reads as Ok.
    ASSERT_TRUE(RecordFile::Write(path, kMagic, 1, engine::Bytes{}));
    r = RecordFile::Read(path, kMagic);
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_TRUE(r.payload.empty());
}

TEST(RecordFileTest, MissingFileIsNotCorrupt) {
    TempDir dir;
    RecordFile::ReadResult r = RecordFile::Read(dir / "none.dat", kMagic);
    // A missing file has its own status, so a caller can tell a first start from a lost record.
    EXPECT_EQ(r.status, RecordFile::Status::Missing);
}

TEST(RecordFileTest, DamagedFilesReadAsCorrupt) {
    nlohmann::json record = {{"playerId", "p-1"}, {"playerLevel", 12}, {"noAds", true}};
    const engine::Bytes good = RecordFile::Encode(kMagic, 2, RecordJson::ToPayload(record));
    // The undamaged bytes must decode first; otherwise every case below would pass for the wrong
    // reason.
    ASSERT_TRUE(RecordFile::Decode(kMagic, good).Ok());

    // Each edit takes its bytes by value and returns the result, so every case starts again from
    // the sound record. The edits use fixed header offsets, 0, 4, 11 and 13, and have to move with
    // the layout if it changes.
    struct Case {
        const char* name;
        std::function<engine::Bytes(engine::Bytes)> damage;
    };
    const Case cases[] = {
        {"empty", [](engine::Bytes) { return engine::Bytes{}; }},
        {"truncated header",
         [](engine::Bytes b) {
             b.resize(10);
             return b;
         }},
        {"truncated payload",
         [](engine::Bytes b) {
             b.pop_back();
             return b;
         }},
        {"extra bytes",
         [](engine::Bytes b) {
             b.push_back(0);
             return b;
         }},
        {"wrong magic",
         [](engine::Bytes b) {
             b[0] = 'X';
             return b;
         }},
        {"flipped payload byte",
         [](engine::Bytes b) {
             b[RecordFile::kHeaderSize + 3] ^= 0x10;
             return b;
         }},
        {"flipped version byte",
         [](engine::Bytes b) {
             // Versions 1, 3 and 5 are read without complaint in other tests, so this refusal has
             // to come from an integrity check that covers the version, not from the number
             // itself.
             b[4] ^= 0x01;
             return b;
         }},
        {"flipped crc byte",
         [](engine::Bytes b) {
             b[13] ^= 0x01;
             return b;
         }},
        {"huge length",
         [](engine::Bytes b) {
             // A length far beyond the bytes present must end in an error, without trusting it for
             // a read or an allocation.
             b[11] = 0x7F;
             return b;
         }},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Bytes bad = c.damage(good);
        RecordFile::ReadResult mem = RecordFile::Decode(kMagic, bad);
        EXPECT_EQ(mem.status, RecordFile::Status::Corrupt);
        EXPECT_FALSE(mem.message.empty());

        auto path = dir / "bad.dat";
        WriteRaw(path, engine::AsText(bad));
        EXPECT_EQ(RecordFile::Read(path, kMagic).status, RecordFile::Status::Corrupt);
        // The JSON layer passes the container's verdict on unchanged.
        EXPECT_EQ(RecordJson::Read(path, kMagic).status, RecordFile::Status::Corrupt);
    }
}

TEST(RecordFileTest, OtherKindOfRecordIsRefusedByMagic) {
    // This record is intact in itself; only the expected magic differs.
    engine::Bytes prefs = RecordFile::Encode(RecordFile::MakeMagic("LHPP"), 1, engine::Bytes{1});
    EXPECT_EQ(RecordFile::Decode(kMagic, prefs).status, RecordFile::Status::Corrupt);
}

TEST(RecordJsonTest, RoundTripThroughCbor) {
    TempDir dir;
    // nlohmann turns braces into an object when each element is a pair that begins with a string,
    // and into an array otherwise. So "resourceData" is an array of two objects and "ids" an array
    // of two strings. Null, a negative number and a fraction are there to cover more CBOR types.
    nlohmann::json record = {
        {"playerInfo",
         {{"playerId", "abc"}, {"playerLevel", 7}, {"lastStartGameTimestamp", 1767225600LL}}},
        {"resourceData", {{{"type", 1}, {"value", 250}}, {{"type", 2}, {"value", -3}}}},
        {"watchedCutscenes", {{"ids", {"intro", "sector_46"}}}},
        {"questData", nullptr},
        {"volume", 0.5},
    };
    auto path = dir / "save.dat";
    ASSERT_TRUE(RecordJson::Write(path, kMagic, 5, record));
    RecordJson::ReadResult r = RecordJson::Read(path, kMagic);
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_EQ(r.formatVersion, 5u);
    EXPECT_EQ(r.value, record);
}

TEST(RecordJsonTest, SoundChecksumAroundBadCborIsCorrupt) {
    // 0x9F opens an indefinite array that never ends.
    engine::Bytes file = RecordFile::Encode(kMagic, 1, engine::Bytes{0x9F, 0x01});
    RecordJson::ReadResult r = RecordJson::Decode(kMagic, file);
    EXPECT_EQ(r.status, RecordFile::Status::Corrupt);
    EXPECT_FALSE(r.message.empty());
}

}  // namespace

namespace {

TEST(RecordJsonTest, AbsurdCborIsCorruptNotACrash) {
    // 0x9B and 0x7B announce an array and a string with an 8-byte length, and 0x40 as its top byte
    // makes 2^62. 0x81 is an array of one item, so repeating it nests 100000 levels, enough to
    // exhaust the stack of an unlimited recursive parser. 0xC1 is a tag before the number 1, and
    // "trailing data" holds two complete items where one is allowed.
    const std::pair<const char*, engine::Bytes> cases[] = {
        // An array claiming 2^62 items.
        {"huge array", {0x9B, 0x40, 0, 0, 0, 0, 0, 0, 0}},
        {"huge string", {0x7B, 0x40, 0, 0, 0, 0, 0, 0, 0}},
        {"deep nesting", engine::Bytes(100000, 0x81)},
        {"tag", {0xC1, 0x01}},
        {"trailing data", {0x01, 0x02}},
        {"empty", {}},
    };
    for (const auto& [name, payload] : cases) {
        SCOPED_TRACE(name);
        engine::Bytes file = RecordFile::Encode(kMagic, 1, payload);
        RecordJson::ReadResult r = RecordJson::Decode(kMagic, file);
        EXPECT_EQ(r.status, RecordFile::Status::Corrupt);
    }
    nlohmann::json nested = 1;
    for (int i = 0; i < 50; ++i) {
        // Each turn wraps the value in one more array, ending 50 levels deep. The explicit array
        // call makes sure that a single element is wrapped and not just copied.
        nested = nlohmann::json::array({nested});
    }
    // The depth limit that stops the case above must leave room for real data, so this guards
    // against setting it too low.
    EXPECT_TRUE(
        RecordJson::Decode(kMagic, RecordFile::Encode(kMagic, 1, RecordJson::ToPayload(nested)))
            .Ok())
        << "ordinary nesting is fine";
}

}  // namespace
