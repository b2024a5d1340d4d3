#include "engine/io/AssetBundle.h"

#include "engine/io/AssetBundleWriter.h"
#include "tests/engine/io/IoTestUtil.h"

#include <gtest/gtest.h>

namespace {

using engine::AssetBundle;
using engine::AssetBundleWriter;

engine::Bytes MakeBundle() {
    AssetBundleWriter writer;
    writer.Add("lucys_trunk_v0", std::string_view(R"({"layers":[]})"));
    writer.Add("lucys_trunk_v1", std::string_view(R"({"layers":[1]})"));
    engine::Bytes atlas(5000);
    for (size_t i = 0; i < atlas.size(); ++i) {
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
    EXPECT_EQ(bundle->AssetNames(), (std::vector<std::string>{"lucys_trunk_v0", "lucys_trunk_v1",
                                                              "lucys_trunk", "empty"}));
    EXPECT_TRUE(bundle->Contains("lucys_trunk"));
    EXPECT_FALSE(bundle->Contains("FO_1"));
    EXPECT_EQ(*bundle->LoadText("lucys_trunk_v1"), R"({"layers":[1]})");
    EXPECT_EQ(bundle->LoadBytes("lucys_trunk")->size(), 5000u);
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
    iotest::WriteRaw(dir / "t.bundle", engine::AsText(truncated));
    EXPECT_FALSE(AssetBundle::Open(dir / "t.bundle"));
}

}  // namespace
