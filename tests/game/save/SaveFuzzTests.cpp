/*
 * Drives RunOne from ordinary tests, first with the stored seed files and then with random edits
 * of them. The first test checks which reader accepts each named seed or refuses it as too deep.
 * The second mainly needs RunOne to return for each input, because a failed round trip traps
 * inside it. Corpus loads the seeds for both, and Mutate leans towards deep nesting so that a few
 * thousand inputs are enough to pass the limit.
 */
#include "tests/game/save/SaveFuzzTarget.h"

#include "engine/io/FileUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using savefuzz::Outcome;
using savefuzz::RunOne;

// Keyed by file name, so the seeds come out sorted, whatever order the directory lists them in.
std::map<std::string, engine::Bytes> Corpus() {
    std::map<std::string, engine::Bytes> out;
    for (const auto& e :
         fs::directory_iterator(fs::path(LANTERNHALL_TEST_DATA_DIR) / "save" / "fuzz")) {
        out[e.path().filename().string()] = engine::FileUtil::ReadBytes(e.path()).bytes;
    }
    return out;
}

Outcome Feed(const engine::Bytes& b) {
    return RunOne(b.data(), b.size());
}

TEST(SaveFuzz, CorpusReachesTheDepthLimitFromBothSides) {
    auto corpus = Corpus();
    ASSERT_GE(corpus.size(), 10u);
    struct Expect {
        const char* seed;
        bool payload;
        bool payloadTooDeep;
        bool restore;
        bool restoreTooDeep;
    };
    // A record nests a few levels; the limit is 256. Arrays at the limit are read
    // (and refused as not a record), one level more is refused as too deep.
    const Expect expected[] = {
        {"save.cbor", true, false, false, false},
        {"save.json", false, false, true, false},
        {"nested_255.cbor", false, false, false, false},
        {"nested_256.cbor", false, false, false, false},
        {"nested_257.cbor", false, true, false, false},
        {"nested_256.json", false, false, false, false},
        {"nested_257.json", false, false, false, true},
        {"nested_objects_300.json", false, false, false, true},
        {"record_with_nested_key.cbor", false, true, false, false},
        {"record_with_nested_key.json", false, false, false, true},
        {"nested_100000.cbor", false, true, false, false},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.seed);
        // Checked first because operator[] would add an empty input for a missing name and feed
        // that instead.
        ASSERT_TRUE(corpus.count(e.seed));
        Outcome o = Feed(corpus[e.seed]);
        EXPECT_EQ(o.payload, e.payload);
        EXPECT_EQ(o.payloadTooDeep, e.payloadTooDeep);
        EXPECT_EQ(o.restore, e.restore);
        EXPECT_EQ(o.restoreTooDeep, e.restoreTooDeep);
    }
}

// Byte edits, plus the one a fuzzer finds slowly: repeating an opening bracket
// (or a CBOR one-element array) to push the nesting towards and past the limit.
engine::Bytes Mutate(engine::Bytes b, std::mt19937& rng) {
    // Both ends are included: an index into b needs size() - 1 as its bound, while an insert
    // position or a new length may be size() itself.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(rng); };
    for (int edits = 1 + static_cast<int>(pick(2)); edits > 0; --edits) {
        switch (pick(5)) {
            case 0:
                // On an empty input size() - 1 would wrap round to a huge bound.
                if (!b.empty()) {
                    b[pick(b.size() - 1)] ^= static_cast<std::uint8_t>(1u << pick(7));
                }
                break;
            case 1:
                b.resize(pick(b.size()));
                break;
            case 2:
                b.insert(b.begin() + static_cast<long>(pick(b.size())),
                         static_cast<std::uint8_t>(pick(255)));
                break;
            case 3:
                if (!b.empty()) {
                    b.erase(b.begin() + static_cast<long>(pick(b.size() - 1)));
                }
                break;
            // pick(5) gives 0 to 5, so both 4 and 5 land here and a third of the edits add
            // nesting.
            default: {
                bool text = !b.empty() && (b[0] == '{' || b[0] == '[');
                size_t at = pick(b.size());
                size_t depth = 1 + pick(400);
                b.insert(b.begin() + static_cast<long>(at), depth,
                         static_cast<std::uint8_t>(text ? '[' : 0x81));
                if (text) {
                    // b has already grown by depth, so the closing brackets go in 0 to 8 bytes
                    // after the last opening one, or at the end if that is nearer. With at 3 and
                    // depth 300 they start somewhere from 303 to 311.
                    b.insert(
                        b.begin() + static_cast<long>(std::min(b.size(), at + depth + pick(8))),
                        depth, static_cast<std::uint8_t>(']'));
                }
                break;
            }
        }
    }
    return b;
}

TEST(SaveFuzz, MutatedSeedsNeverCrashAndSomeGoPastTheLimit) {
    auto corpus = Corpus();
    std::vector<engine::Bytes> seeds;
    for (const auto& [name, bytes] : corpus) {
        // The 100 kB seed is read once above; its mutations add nothing but time.
        if (bytes.size() < 20000) {
            seeds.push_back(bytes);
        }
    }
    // The fixed seed repeats the same inputs on each run with one standard library; another
    // library's distributions may pick differently.
    std::mt19937 rng(1616);
    int read = 0;
    int tooDeep = 0;
    for (int i = 0; i < 3000; ++i) {
        const engine::Bytes& seed = seeds[static_cast<size_t>(rng() % seeds.size())];
        Outcome o = Feed(Mutate(seed, rng));
        // An input counts once, however many of the readers accept it.
        read += (o.file || o.payload || o.restore) ? 1 : 0;
        tooDeep += (o.payloadTooDeep || o.restoreTooDeep) ? 1 : 0;
    }
    EXPECT_GT(read, 0) << "some mutations still read as saves";
    EXPECT_GT(tooDeep, 0) << "some mutations reach past the depth limit";
}

}  // namespace
}  // namespace game
