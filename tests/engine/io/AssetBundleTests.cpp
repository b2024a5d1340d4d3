/*
 * Builds bundles in memory with AssetBundleWriter, writes them to a temporary folder and reads
 * them back through AssetBundle. IsValidArchive judges raw bytes before they are stored, while
 * Open and the Load calls work on a file already on disk, so damaged and oversized archives are
 * tried against both. Failures are told by an empty result, with a reason in the error string
 * where one is passed.
 */
#include "engine/io/AssetBundle.h"

#include "engine/io/AssetBundleWriter.h"
#include "tests/engine/io/IoTestUtil.h"

#include <gtest/gtest.h>

namespace {

using engine::AssetBundle;
using engine::AssetBundleWriter;

// Gives four assets: two short texts, a binary one and an empty one. The result is checked with
// EXPECT because ASSERT returns without a value and does not compile in a function that has one;
// after a failure the callers get empty bytes.
engine::Bytes MakeBundle() {
    AssetBundleWriter writer;
    writer.Add("lucys_trunk_v0", std::string_view(R"({"layers":[]})"));
    writer.Add("lucys_trunk_v1", std::string_view(R"({"layers":[1]})"));
    engine::Bytes atlas(5000);
    for (size_t i = 0; i < atlas.size(); ++i) {
        // The cast keeps the low byte, so the values wrap: i = 37 gives 259, stored as 3.
        atlas[i] = static_cast<std::uint8_t>(i * 7);
    }
    writer.Add("lucys_trunk", atlas);
    writer.Add("empty", std::string_view(""));
    auto bytes = writer.Build();
    EXPECT_TRUE(bytes);
    return bytes ? *bytes : engine::Bytes{};
}

TEST(AssetBundleTest, ListsAndLoadsNamedAssets) {
    iotest::TempDir dir;
    auto path = dir / "lucys_trunk_2.bundle";
    iotest::WriteRaw(path, engine::AsText(MakeBundle()));
    std::string error;
    auto bundle = AssetBundle::Open(path, &error);
    ASSERT_TRUE(bundle) << error;
    // Names come back in the order they were added, not sorted.
    EXPECT_EQ(bundle->AssetNames(), (std::vector<std::string>{"lucys_trunk_v0", "lucys_trunk_v1",
                                                              "lucys_trunk", "empty"}));
    EXPECT_TRUE(bundle->Contains("lucys_trunk"));
    EXPECT_FALSE(bundle->Contains("FO_1"));
    EXPECT_EQ(*bundle->LoadText("lucys_trunk_v1"), R"({"layers":[1]})");
    EXPECT_EQ(bundle->LoadBytes("lucys_trunk")->size(), 5000u);
    // An empty asset loads as a present but empty value, unlike the missing one below, which gives
    // no value.
    EXPECT_EQ(*bundle->LoadText("empty"), "");
    EXPECT_FALSE(bundle->LoadBytes("missing"));
}

TEST(AssetBundleTest, TakenDataOutlivesUnload) {
    iotest::TempDir dir;
    auto path = dir / "b.bundle";
    iotest::WriteRaw(path, engine::AsText(MakeBundle()));
    auto bundle = AssetBundle::Open(path);
    ASSERT_TRUE(bundle);
    auto layout = bundle->LoadText("lucys_trunk_v0");
    bundle->Unload();
    EXPECT_FALSE(bundle->IsLoaded());
    // After Unload the bundle yields nothing more, while the text taken before is a copy of its
    // own and stays readable.
    EXPECT_FALSE(bundle->LoadText("lucys_trunk_v0"));
    EXPECT_TRUE(bundle->AssetNames().empty());
    ASSERT_TRUE(layout);
    EXPECT_EQ(*layout, R"({"layers":[]})");
}

TEST(AssetBundleTest, DamagedArchivesAreRefused) {
    engine::Bytes good = MakeBundle();
    ASSERT_TRUE(AssetBundle::IsValidArchive(good));

    engine::Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() - 10));
    engine::Bytes flipped = good;
    // XOR with 0xFF turns over all eight bits, so the byte is sure to change while the length
    // stays the same; only a check of the contents can notice.
    flipped[60] ^= 0xFF;  // inside the first entry's data
    const std::pair<const char*, engine::Bytes> cases[] = {
        {"empty", {}},
        {"text", engine::Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"truncated", truncated},
        {"flipped", flipped},
    };
    iotest::TempDir dir;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(AssetBundle::IsValidArchive(bytes, &error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(AssetBundle::Open(dir / "missing.bundle", &error));
    EXPECT_FALSE(error.empty());
    // Open has to refuse the cut file by itself, as nothing calls IsValidArchive on it first here.
    iotest::WriteRaw(dir / "t.bundle", engine::AsText(truncated));
    EXPECT_FALSE(AssetBundle::Open(dir / "t.bundle"));
}

TEST(AssetBundleTest, ArchivesThatInflatePastTheLimitsAreRefused) {
    // Each a few tens of kB on the wire.
    const std::pair<const char*, const char*> bombs[] = {
        {"bomb_entry_too_large.bundle", "too large"},  // one entry of 80 MiB
        {"bomb_total_too_large.bundle", "inflates"},   // five of 55 MiB
        {"bomb_ratio.bundle", "inflates"},             // 20 MiB from 20 kB
        {"bomb_lying_size.bundle", "past its"},        // claims 1 MiB, holds 20
    };
    iotest::TempDir dir;
    for (const auto& [file, reason] : bombs) {
        SCOPED_TRACE(file);
        std::string bytes = iotest::ReadRaw(iotest::DataDir() / file);
        // A data file that could not be read would be refused too, but for the wrong reason, so
        // the test stops here.
        ASSERT_FALSE(bytes.empty());
        std::string error;
        EXPECT_FALSE(AssetBundle::IsValidArchive(engine::AsBytes(bytes), &error));
        // The wording ties each archive to the limit it is meant to hit, so being refused for
        // something else does not pass.
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        // Already on disk (an old cache): its assets are refused when loaded too.
        auto path = dir / file;
        iotest::WriteRaw(path, bytes);
        // Open may accept or refuse such a file; if it accepts, each asset it lists must still
        // fail to load.
        if (auto bundle = AssetBundle::Open(path)) {
            for (const std::string& name : bundle->AssetNames()) {
                EXPECT_FALSE(bundle->LoadBytes(name)) << name;
            }
        }
    }

    // Large and barely compressible, as art is: within the limits.
    engine::Bytes art(3u * 1024u * 1024u);
    std::uint32_t x = 12345;
    for (auto& b : art) {
        // A linear congruential generator with a fixed seed: unsigned arithmetic wraps at 32 bits,
        // so the bytes are the same on every run. The top byte is taken because the low bits
        // repeat after short periods.
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    AssetBundleWriter writer;
    writer.Add("atlas_0.png", art);
    writer.Add("layout_v0", std::string_view(R"({"layers":[]})"));
    auto built = writer.Build();
    ASSERT_TRUE(built);
    std::string error;
    EXPECT_TRUE(AssetBundle::IsValidArchive(*built, &error)) << error;
}

}  // namespace
