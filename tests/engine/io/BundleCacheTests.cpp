#include "engine/io/BundleCache.h"

#include "engine/io/AssetBundle.h"
#include "engine/io/AssetBundleWriter.h"
#include "engine/io/Http.h"
#include "engine/io/Reachability.h"
#include "tests/engine/io/IoTestUtil.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

namespace {

using engine::BundleCache;
using engine::BundleRequest;
using Failure = testsupport::TestHttpServer::Failure;

class BundleCacheTest : public ::testing::Test {
protected:
    BundleCacheTest() : server(serverRoot.Path()), http(&reach), cache(data.Path(), http) {}

    void SetUp() override {
        ASSERT_TRUE(server.IsRunning());
        ASSERT_TRUE(cache.IsReady());
        Publish("map_0", "v1");
    }

    void Publish(const std::string& name, const std::string& marker) {
        engine::AssetBundleWriter writer;
        writer.Add("map_0_v0", std::string_view(R"({"layers":[]})"));
        writer.Add("marker", std::string_view(marker));
        ASSERT_TRUE(writer.Write(serverRoot / ("Android/" + name + ".bundle")));
    }
    std::string Url(const std::string& name) { return server.Url("/Android/" + name + ".bundle"); }
    std::string Path(const std::string& name) { return "/Android/" + name + ".bundle"; }

    bool Run(const std::shared_ptr<BundleRequest>& r) {
        return iotest::StepUntil(
            [&] {
                http.Step();
                cache.Step();
                http.WaitForActivity(5);
            },
            [&] { return r->IsDone(); });
    }
    std::string Marker(const std::shared_ptr<BundleRequest>& r) {
        auto text = r->Bundle()->LoadText("marker");
        return text ? *text : "";
    }
    size_t FilesInCache() {
        size_t n = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(cache.Folder())) {
            ++n;
        }
        return n;
    }

    iotest::TempDir serverRoot;
    iotest::TempDir data;
    testsupport::TestHttpServer server;
    engine::Reachability reach;
    engine::Http http;
    BundleCache cache;
};

TEST_F(BundleCacheTest, MissDownloadsThenHitServesFromDisk) {
    EXPECT_FALSE(cache.IsCached("map_0", 1));
    auto first = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(first));
    ASSERT_TRUE(first->Ok()) << first->ErrorMessage();
    EXPECT_FALSE(first->FromCache());
    EXPECT_EQ(Marker(first), "v1");
    EXPECT_EQ(first->Bundle()->Name(), "map_0");
    EXPECT_TRUE(cache.IsCached("map_0", 1));
    EXPECT_TRUE(std::filesystem::exists(data / "bundles/map_0_1.bundle"));

    Publish("map_0", "v2 on server, same version number");
    auto second = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(second));
    ASSERT_TRUE(second->Ok());
    EXPECT_TRUE(second->FromCache());
    EXPECT_EQ(Marker(second), "v1");
    EXPECT_EQ(server.HitCount(Path("map_0")), 1);

    reach.SetReachable(false);
    auto offline = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(offline));
    EXPECT_TRUE(offline->Ok()) << "a cached bundle needs no network";
}

TEST_F(BundleCacheTest, NewVersionDownloadsAgainAndClearAllRemovesEveryVersion) {
    ASSERT_TRUE(Run(cache.Request("map_0", 1, Url("map_0"))));
    Publish("map_0", "v2");
    auto v2 = cache.Request("map_0", 2, Url("map_0"));
    ASSERT_TRUE(Run(v2));
    EXPECT_EQ(Marker(v2), "v2");
    EXPECT_TRUE(cache.IsCached("map_0", 1));
    EXPECT_TRUE(cache.IsCached("map_0", 2));

    // A bundle whose name merely starts the same way is another bundle.
    Publish("map_0_extra", "other");
    ASSERT_TRUE(Run(cache.Request("map_0_extra", 1, Url("map_0_extra"))));
    Publish("map", "short");
    ASSERT_TRUE(Run(cache.Request("map", 0, Url("map"))));

    EXPECT_EQ(cache.ClearAll("map_0"), 2);
    EXPECT_FALSE(cache.IsCached("map_0", 1));
    EXPECT_FALSE(cache.IsCached("map_0", 2));
    EXPECT_TRUE(cache.IsCached("map_0_extra", 1));
    EXPECT_TRUE(cache.IsCached("map", 0));
    EXPECT_EQ(cache.ClearAll("map_0"), 0);

    auto again = cache.Request("map_0", 2, Url("map_0"));
    ASSERT_TRUE(Run(again));
    EXPECT_FALSE(again->FromCache());
}

TEST_F(BundleCacheTest, FailedOrDamagedDownloadsAreNeverCached) {
    struct Case {
        const char* name;
        Failure failure;
        bool network;
    };
    const Case cases[] = {
        {"truncated", Failure::Truncate, true},
        {"dropped", Failure::Drop, true},
        {"missing", Failure::Status404, false},
        {"server error", Failure::Status500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetFailure(Path("map_0"), c.failure);
        auto r = cache.Request("map_0", 1, Url("map_0"));
        ASSERT_TRUE(Run(r));
        EXPECT_FALSE(r->Ok());
        EXPECT_EQ(r->DownloadError() != engine::HttpError::Status, c.network);
        EXPECT_FALSE(r->ErrorMessage().empty());
        EXPECT_FALSE(cache.IsCached("map_0", 1));
    }
    server.ClearFailures();

    // Served completely, but not a zip: refused.
    iotest::WriteRaw(serverRoot / "Android/map_0.bundle", std::string(3000, 'Z'));
    auto garbage = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(garbage));
    EXPECT_FALSE(garbage->Ok());
    EXPECT_EQ(garbage->DownloadError(), engine::HttpError::None);
    EXPECT_FALSE(cache.IsCached("map_0", 1));
    EXPECT_EQ(FilesInCache(), 0u) << "no temporary file left either";

    Publish("map_0", "fine");
    auto fine = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(fine));
    EXPECT_TRUE(fine->Ok());
}

TEST_F(BundleCacheTest, DamagedCachedFileIsDroppedAndFetchedAgain) {
    iotest::WriteRaw(data / "bundles/map_0_1.bundle", "not a zip");
    auto r = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(r));
    ASSERT_TRUE(r->Ok()) << r->ErrorMessage();
    EXPECT_FALSE(r->FromCache());
    EXPECT_EQ(Marker(r), "v1");
}

TEST_F(BundleCacheTest, UnsafeNamesNeverBecomePaths) {
    for (const char* bad : {"../x", "a/b", ".hidden", "", "..", "a\\b"}) {
        SCOPED_TRACE(bad);
        auto r = cache.Request(bad, 1, Url("map_0"));
        ASSERT_TRUE(Run(r));
        EXPECT_FALSE(r->Ok());
        EXPECT_FALSE(cache.IsCached(bad, 1));
        EXPECT_EQ(cache.ClearAll(bad), 0);
    }
    auto negative = cache.Request("map_0", -1, Url("map_0"));
    ASSERT_TRUE(Run(negative));
    EXPECT_FALSE(negative->Ok());
    EXPECT_EQ(server.HitCount(Path("map_0")), 0);
}

TEST_F(BundleCacheTest, ProgressRisesAndFileUrlsWork) {
    engine::AssetBundleWriter writer;
    std::string big(300000, 'q');
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>((i * 2654435761u) >> 24);
    }
    writer.Add("blob", std::string_view(big));
    ASSERT_TRUE(writer.Write(serverRoot / "Android/blob.bundle"));

    auto r = cache.Request("blob", 3, Url("blob"));
    float last = 0.0f;
    bool monotonic = true;
    ASSERT_TRUE(iotest::StepUntil(
        [&] {
            http.Step();
            cache.Step();
            monotonic = monotonic && r->Progress() >= last;
            last = r->Progress();
            http.WaitForActivity(5);
        },
        [&] { return r->IsDone(); }));
    EXPECT_TRUE(monotonic);
    ASSERT_TRUE(r->Ok());
    EXPECT_EQ(*r->Bundle()->LoadText("blob"), big);

    auto local =
        cache.Request("blob", 4, "file://" + (serverRoot / "Android/blob.bundle").string());
    ASSERT_TRUE(Run(local));
    EXPECT_TRUE(local->Ok()) << local->ErrorMessage();
    auto missing = cache.Request("blob", 5, "file://" + (serverRoot / "nothing.bundle").string());
    ASSERT_TRUE(Run(missing));
    EXPECT_EQ(missing->StatusCode(), 404);
}

TEST_F(BundleCacheTest, CancelledRequestStopsItsDownload) {
    server.SetSlowSeconds(2.0);
    server.SetFailure(Path("map_0"), Failure::Slow);
    auto r = cache.Request("map_0", 1, Url("map_0"));
    cache.Step();
    http.Step();
    r->Cancel();
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(http.ActiveCount(), 0u);
    cache.Step();
    EXPECT_EQ(cache.PendingCount(), 0u);
    EXPECT_FALSE(cache.IsCached("map_0", 1));
}

}  // namespace
