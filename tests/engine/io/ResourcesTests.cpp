/*
 * Checks that asset names resolve below a root folder, that absent names and names leading out of
 * it fail, and that asynchronous loads finish during Step, not inside LoadAsync.
 */
#include "engine/io/Resources.h"

#include "tests/engine/io/IoTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourcesTest, LoadsSyncAndAsyncBelowTheRoot) {
    iotest::TempDir root;
    iotest::WriteRaw(root / "Maps/Map_0_Orvo", "database");
    engine::Resources resources(root.Path());
    EXPECT_EQ(resources.LoadText("Maps/Map_0_Orvo").Text(), "database");
    EXPECT_TRUE(resources.LoadBytes("Maps/none").missing);
    EXPECT_FALSE(resources.LoadBytes("../outside").ok);

    auto load = resources.LoadAsync("Maps/Map_0_Orvo");
    auto bad = resources.LoadAsync("../../etc/passwd");
    EXPECT_FALSE(load->IsDone()) << "async loads finish on a later Step";
    std::shared_ptr<engine::ResourceLoad> chained;
    // Starts a load from inside a completion handler, while Step is still running. It has to wait
    // for the following Step, so a chain of loads cannot keep a single Step going.
    auto sub = load->completed.Subscribe(
        [&](engine::AsyncOperation&) { chained = resources.LoadAsync("Maps/Map_0_Orvo"); });
    resources.Step();
    ASSERT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Ok());
    EXPECT_EQ(load->Text(), "database");
    EXPECT_TRUE(bad->IsDone());
    EXPECT_FALSE(bad->Ok());
    ASSERT_TRUE(chained);
    EXPECT_FALSE(chained->IsDone());
    resources.Step();
    EXPECT_TRUE(chained->Ok());
}

TEST(ResourcesTest, DefaultRootIsTheBuiltInAssetFolder) {
    engine::Resources resources;
    EXPECT_EQ(resources.Root(), std::filesystem::path(LANTERNHALL_DEFAULT_ASSET_DIR));
}

}  // namespace
