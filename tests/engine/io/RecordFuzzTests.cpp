/*
 * Feeds randomly damaged saves to the record decoder and the JSON parser, then runs a typical
 * field mapping over whatever still decodes. One seed file gives three starting points: the
 * encoded record, its payload alone and the JSON text. Mutate damages a copy of one of them, and
 * Reseal wraps a damaged payload in a fresh record so that the damage reaches the code behind the
 * header checks. A refused input is an accepted outcome; a crash, an exception or a Missing status
 * fails the test.
 */
#include "engine/io/Crc32.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/RecordFile.h"
#include "engine/io/RecordJson.h"
#include "tests/engine/io/IoTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace {

using engine::RecordFile;

// Shared by Reseal and both Decode calls, so a resealed record differs from a good one in its
// payload alone.
const RecordFile::Magic kFuzzMagic = RecordFile::MakeMagic("LHSV");

struct Location {
    std::string locationId;
    int score = -1;
    int totalScore = 0;
    bool showAnimation = false;
};

// A typical record mapping: must cope with whatever shape the data has.
size_t MapSave(const nlohmann::json& root) {
    using engine::JsonUtil;
    // The sum has no meaning of its own. It makes use of the values read, and being above zero for
    // the intact seed shows that the mapping finds real data.
    size_t fields = 0;
    if (const auto* info = JsonUtil::FindObject(root, "playerInfo")) {
        fields += JsonUtil::Get<std::string>(*info, "playerId", "").size();
        fields += static_cast<size_t>(JsonUtil::Get<int>(*info, "playerLevel", 0) != 0);
        fields += static_cast<size_t>(
            JsonUtil::Get<std::int64_t>(*info, "lastStartGameTimestamp", 0) != 0);
    }
    const auto* maps = JsonUtil::FindObject(root, "mapData");
    const auto* list = maps ? JsonUtil::FindArray(*maps, "mapDataList") : nullptr;
    if (list != nullptr) {
        for (const auto& map : *list) {
            const auto* sectors = JsonUtil::FindArray(map, "sectorData");
            // The conditional yields a temporary, either a copy of the array or an empty one,
            // which the range-for keeps alive for the whole loop. A null from FindArray therefore
            // means no iterations.
            for (const auto& sector : sectors ? *sectors : nlohmann::json::array()) {
                const auto* locations = JsonUtil::FindArray(sector, "locationData");
                for (const auto& l : locations ? *locations : nlohmann::json::array()) {
                    Location loc{JsonUtil::Get<std::string>(l, "locationId", ""),
                                 JsonUtil::Get<int>(l, "score", -1),
                                 JsonUtil::Get<int>(l, "totalScore", 0),
                                 JsonUtil::Get<bool>(l, "showAnimation", false)};
                    fields += loc.locationId.size() + static_cast<size_t>(loc.showAnimation);
                }
            }
        }
    }
    if (const auto* resources = JsonUtil::FindArray(root, "resourceData")) {
        for (const auto& r : *resources) {
            fields += static_cast<size_t>(JsonUtil::Get<int>(r, "type", 0) >= 0);
        }
    }
    fields += static_cast<size_t>(JsonUtil::Get<float>(root, "volume", 0.0f) > 0.0f);
    return fields;
}

// Takes the buffer by value, so the caller's bytes stay intact and damage does not pile up from
// run to run.
engine::Bytes Mutate(engine::Bytes b, std::mt19937& rng) {
    // Both ends are included: pick(3) gives 0 to 3. An index to read needs pick(size - 1), while
    // pick(size) may also name the end, which suits insert and resize.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(rng); };
    int edits = 1 + static_cast<int>(pick(3));
    for (int e = 0; e < edits; ++e) {
        switch (pick(5)) {
            case 0:
                // An earlier edit may have emptied the buffer; size() - 1 would then wrap to the
                // largest size_t and the index would fall outside.
                if (!b.empty()) {
                    b[pick(b.size() - 1)] ^= static_cast<std::uint8_t>(1u << pick(7));
                }
                break;
            case 1:
                if (!b.empty()) {
                    b[pick(b.size() - 1)] = static_cast<std::uint8_t>(pick(255));
                }
                break;
            case 2:
                // The new size lies between 0 and the current one, so this cuts the tail off and
                // can leave nothing.
                b.resize(pick(b.size()));
                break;
            case 3:
                b.insert(b.begin() + static_cast<long>(pick(b.size())),
                         static_cast<std::uint8_t>(pick(255)));
                break;
            case 4:
                if (!b.empty()) {
                    b.erase(b.begin() + static_cast<long>(pick(b.size() - 1)));
                }
                break;
            default: {
                // Duplicate a slice: nests or repeats structures.
                size_t from = pick(b.size());
                // Keeps the slice inside the buffer: with 100 bytes and from = 95, a length of 16
                // becomes 5.
                size_t len = std::min(pick(16), b.size() - from);
                // Copied out first, because a vector may not insert a range of its own elements
                // into itself.
                engine::Bytes slice(b.begin() + static_cast<long>(from),
                                    b.begin() + static_cast<long>(from + len));
                b.insert(b.begin() + static_cast<long>(pick(b.size())), slice.begin(), slice.end());
                break;
            }
        }
    }
    return b;
}

// Rewrites length and CRC so the mutated payload gets past the header checks.
engine::Bytes Reseal(const engine::Bytes& payload) {
    return RecordFile::Encode(kFuzzMagic, 1, payload);
}

TEST(RecordFuzzTest, MutatedRecordsReadAsOkOrCorruptAndMapSafely) {
    std::string seedText = iotest::ReadRaw(iotest::DataDir() / "seed_save.json");
    auto seed = engine::JsonUtil::Parse(seedText);
    ASSERT_TRUE(seed.ok) << seed.error;
    // An intact seed that mapped to nothing would leave the runs below with nothing to exercise.
    ASSERT_GT(MapSave(seed.value), 0u);
    const engine::Bytes payload = engine::RecordJson::ToPayload(seed.value);
    const engine::Bytes file = Reseal(payload);
    const engine::Bytes text(seedText.begin(), seedText.end());

    // A fixed number of inputs: a slow machine tries as many as a fast one.
    std::mt19937 rng(20260101);
    constexpr int kRuns = 4000;
    int ok = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Whole file mutated: almost always stopped by the header or checksum.
        auto raw = engine::RecordJson::Decode(kFuzzMagic, Mutate(file, rng));
        ASSERT_NE(raw.status, RecordFile::Status::Missing);
        if (raw.Ok()) {
            MapSave(raw.value);
        }
        // Payload mutated and resealed: the CBOR reader and the mapping see it.
        auto sealed = engine::RecordJson::Decode(kFuzzMagic, Reseal(Mutate(payload, rng)));
        ASSERT_NE(sealed.status, RecordFile::Status::Missing);
        if (sealed.Ok()) {
            ++ok;
            MapSave(sealed.value);
            // Text from a damaged record may be invalid UTF-8; dumping must not throw.
            (void)sealed.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
        // JSON text mutated (server files, local copies).
        engine::Bytes t = Mutate(text, rng);
        auto parsed = engine::JsonUtil::Parse(engine::AsText(t));
        if (parsed.ok) {
            MapSave(parsed.value);
        } else {
            ASSERT_FALSE(parsed.error.empty());
        }
    }
    // Without this, a decoder that refused everything would pass, and the mapping would not be
    // reached through resealed records.
    EXPECT_GT(ok, 0) << "some resealed payloads should still decode";
}

}  // namespace
