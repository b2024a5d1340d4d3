/*
 * Drives a bundle cache end to end against a real local HTTP server: bundles are written into the
 * server's folder, requested by name, version and address, and then checked in the cache folder
 * and by content. Requests make progress when the test steps both the HTTP client and the cache,
 * so the tests pump the two in a loop until the request is done. The server is told per path how
 * to misbehave, and its counters of hits, bytes and ranges show what really crossed the wire.
 * Behind most cases stand two rules: a version counts as cached once a whole, readable bundle has
 * arrived, and a broken transfer may leave a piece that the next request for that version
 * continues from.
 */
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

// Member order matters here. The server needs the path of serverRoot, http takes the address of
// reach, and cache holds on to data and http, so each is declared after what it uses; C++ then
// destroys them in reverse, the cache first.
class BundleCacheTest : public ::testing::Test {
protected:
    BundleCacheTest() : server(serverRoot.Path()), http(&reach), cache(data.Path(), http) {}

    // The asserts stop a test before its body when the server or the cache folder could not be set
    // up. Publishing "v1" gives each test a valid map_0 to start from, which some overwrite.
    void SetUp() override {
        ASSERT_TRUE(server.IsRunning());
        ASSERT_TRUE(cache.IsReady());
        Publish("map_0", "v1");
    }

    // The marker text is what tells one published build from another after download. The
    // "map_0_v0" entry stays the same whatever the bundle is called. ASSERT_TRUE leaves just this
    // helper, so after a failed write the calling test runs on, already marked as failed.
    void Publish(const std::string& name, const std::string& marker) {
        engine::AssetBundleWriter writer;
        writer.Add("map_0_v0", std::string_view(R"({"layers":[]})"));
        writer.Add("marker", std::string_view(marker));
        ASSERT_TRUE(writer.Write(serverRoot / ("Android/" + name + ".bundle")));
    }
    // Url gives the full address a client asks for, Path the server-relative key under which
    // failures are set and hits, bytes and ranges are looked up. Both must spell the same path, or
    // a failure set for one would not touch the other.
    std::string Url(const std::string& name) { return server.Url("/Android/" + name + ".bundle"); }
    std::string Path(const std::string& name) { return "/Android/" + name + ".bundle"; }

    // http steps before cache, so a transfer that ends in this round can be picked up by the cache
    // in the same round. Returns false when the request is not done within the given seconds,
    // which is why callers wrap it in ASSERT_TRUE.
    bool Run(const std::shared_ptr<BundleRequest>& r, double seconds = 5.0) {
        return iotest::StepUntil(
            [&] {
                http.Step();
                cache.Step();
                http.WaitForActivity(5);
            },
            [&] { return r->IsDone(); }, seconds);
    }
    // Call this once the request is known to be Ok: Bundle() is dereferenced without a check. A
    // bundle without a marker gives an empty string, which matches none of the published markers.
    std::string Marker(const std::shared_ptr<BundleRequest>& r) {
        auto text = r->Bundle()->LoadText("marker");
        return text ? *text : "";
    }
    // Counts whatever lies directly in the folder, finished bundles and leftovers alike, so a
    // result of 0 rules out both.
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
    // The name on disk is the bundle name, an underscore and the version.
    // DamagedCachedFileIsDroppedAndFetchedAgain plants a file under this very name.
    EXPECT_TRUE(std::filesystem::exists(data / "bundles/map_0_1.bundle"));

    // The server content changes while the version stays 1. A needless download would show up
    // twice: as the new marker text and as a second hit.
    Publish("map_0", "v2 on server, same version number");
    auto second = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(second));
    ASSERT_TRUE(second->Ok());
    EXPECT_TRUE(second->FromCache());
    EXPECT_EQ(Marker(second), "v1");
    EXPECT_EQ(server.HitCount(Path("map_0")), 1);

    // Cut off after the bundle is on disk, so the request can succeed just from the file.
    reach.SetReachable(false);
    auto offline = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(offline));
    EXPECT_TRUE(offline->Ok()) << "a cached bundle needs no network";
}

TEST_F(BundleCacheTest, NewVersionDownloadsAgainAndClearAllRemovesEveryVersion) {
    ASSERT_TRUE(Run(cache.Request("map_0", 1, Url("map_0"))));
    Publish("map_0", "v2");
    // The address is the same as for version 1; the version number alone makes the cache miss and
    // download again.
    auto v2 = cache.Request("map_0", 2, Url("map_0"));
    ASSERT_TRUE(Run(v2));
    EXPECT_EQ(Marker(v2), "v2");
    EXPECT_TRUE(cache.IsCached("map_0", 1));
    EXPECT_TRUE(cache.IsCached("map_0", 2));

    // A bundle whose name merely starts the same way is another bundle.
    Publish("map_0_extra", "other");
    ASSERT_TRUE(Run(cache.Request("map_0_extra", 1, Url("map_0_extra"))));
    // Going by the name_version pattern, "map" at version 0 is stored as map_0.bundle and
    // map_0_extra at version 1 as map_0_extra_1.bundle. Both begin with "map_0", so a clear that
    // matched by prefix would take them along with map_0_1 and map_0_2.
    Publish("map", "short");
    ASSERT_TRUE(Run(cache.Request("map", 0, Url("map"))));

    // The result is the number of versions removed: 1 and 2 here, then 0 on the second call, when
    // nothing is left to match.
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
    // The network column says whether the transfer itself broke. An HTTP error status is an answer
    // from a working link, so those two rows are false.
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
        // Both sides are booleans: for 404 and 500 the error is Status, so the left side is false,
        // as c.network is.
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
    // The transfer itself went well, so there is no download error; the request fails because the
    // bytes do not open as a bundle. That makes Ok() the test for success, not DownloadError().
    EXPECT_EQ(garbage->DownloadError(), engine::HttpError::None);
    EXPECT_FALSE(cache.IsCached("map_0", 1));
    EXPECT_EQ(FilesInCache(), 0u) << "no temporary file left either";

    Publish("map_0", "fine");
    auto fine = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(fine));
    EXPECT_TRUE(fine->Ok());
}

// A bundle of `bytes` barely compressible bytes, so the wire carries about that many.
void PublishLarge(const std::filesystem::path& file, size_t bytes) {
    engine::Bytes art(bytes);
    // A fixed seed makes the file the same on each run. The unsigned arithmetic wraps at 32 bits
    // by design, and the top byte is taken because the low bits of such a generator repeat after
    // short cycles. The first step gives 1178692198, whose top byte is 70.
    std::uint32_t x = 99;
    for (auto& b : art) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    engine::AssetBundleWriter writer;
    writer.Add("map_0_v0", std::string_view(R"({"layers":[]})"));
    writer.Add("art", art);
    ASSERT_TRUE(writer.Write(file));
}

TEST_F(BundleCacheTest, CutOffDownloadsResumeWhereTheyStopped) {
    PublishLarge(serverRoot / "Android/map_0.bundle", 300000);
    // The archive adds its own headers to the 300000 bytes of art, so the expected offsets come
    // from the real file size.
    const size_t size = std::filesystem::file_size(serverRoot / "Android/map_0.bundle");

    // The first answer breaks off half way; the next request asks for the rest only.
    server.SetFailure(Path("map_0"), Failure::Truncate);
    auto first = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(first));
    EXPECT_FALSE(first->Ok());
    EXPECT_EQ(cache.PartialBytes("map_0", 1), size / 2);
    // With no piece on disk yet, the first request must ask for the whole file and send no Range
    // header.
    EXPECT_EQ(server.LastRange(Path("map_0")), "");
    EXPECT_FALSE(cache.IsCached("map_0", 1));

    server.ClearFailures();
    auto second = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(second));
    ASSERT_TRUE(second->Ok()) << second->ErrorMessage();
    // An open-ended range: it starts at the first byte not yet held, because offsets count from 0
    // and size / 2 bytes are there already.
    EXPECT_EQ(server.LastRange(Path("map_0")), "bytes=" + std::to_string(size / 2) + "-");
    // The counter adds up over both answers: size / 2 from the first and size - size / 2 from the
    // second, which makes size for odd sizes too.
    EXPECT_EQ(server.BytesSent(Path("map_0")), size) << "each byte crossed the wire once";
    // Comparing the raw bytes catches a join at a wrong offset, which a matching length alone
    // would miss.
    EXPECT_EQ(iotest::ReadRaw(cache.FileOf("map_0", 1).value()),
              iotest::ReadRaw(serverRoot / "Android/map_0.bundle"));
    // Once the bundle is complete its piece is gone, so a later request cannot resume from stale
    // bytes.
    EXPECT_EQ(cache.PartialBytes("map_0", 1), 0u);

    // A kept piece of another version is never joined to this one.
    server.SetFailure(Path("map_0"), Failure::Truncate);
    auto v2 = cache.Request("map_0", 2, Url("map_0"));
    ASSERT_TRUE(Run(v2));
    EXPECT_GT(cache.PartialBytes("map_0", 2), 0u);
    cache.ClearAll("map_0");
    EXPECT_EQ(cache.PartialBytes("map_0", 2), 0u) << "clearing a bundle forgets its pieces";
}

TEST_F(BundleCacheTest, ServerWithoutRangesSendsItWholeAndThatIsUsed) {
    PublishLarge(serverRoot / "Android/map_0.bundle", 200000);
    server.SetFailure(Path("map_0"), Failure::Truncate);
    ASSERT_TRUE(Run(cache.Request("map_0", 1, Url("map_0"))));
    ASSERT_GT(cache.PartialBytes("map_0", 1), 0u);

    // This replaces the Truncate setting for the path. The server now answers the range request
    // with the full file, so the cache has to look at the answer, not at what it asked for, before
    // it joins bytes.
    server.SetFailure(Path("map_0"), Failure::IgnoreRange);
    auto whole = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(whole));
    ASSERT_TRUE(whole->Ok()) << whole->ErrorMessage();
    EXPECT_FALSE(server.LastRange(Path("map_0")).empty()) << "the rest was asked for";
    EXPECT_EQ(iotest::ReadRaw(cache.FileOf("map_0", 1).value()),
              iotest::ReadRaw(serverRoot / "Android/map_0.bundle"))
        << "the whole answer replaced the kept piece instead of being appended to it";
}

TEST_F(BundleCacheTest, TricklingLinkDeliversABundleLargerThanTheStallWindow) {
    PublishLarge(serverRoot / "Android/map_0.bundle", 120000);
    engine::HttpOptions options;
    options.stallTimeoutSeconds = 1.0;
    // Set before the request is made, so that the download runs with the short stall window.
    cache.SetDownloadOptions(options);
    // About 24 kB/s: five seconds for the bundle, never a second without bytes.
    server.SetTrickle(2400, 0.1);
    server.SetFailure(Path("map_0"), Failure::Trickle);
    auto r = cache.Request("map_0", 1, Url("map_0"));
    float lastProgress = 0.0f;
    bool rose = true;
    ASSERT_TRUE(iotest::StepUntil(
        [&] {
            http.Step();
            cache.Step();
            http.WaitForActivity(5);
            // Written out instead of calling Run so that progress is sampled in each round. Equal
            // values pass, since a round may bring no bytes.
            rose = rose && r->Progress() >= lastProgress;
            lastProgress = r->Progress();
        },
        [&] { return r->IsDone(); }, 40.0));
    EXPECT_TRUE(r->Ok()) << r->ErrorMessage();
    EXPECT_TRUE(rose);
    EXPECT_EQ(server.HitCount(Path("map_0")), 1) << "one transfer, never started over";
}

TEST_F(BundleCacheTest, StalledDownloadsGoOnFromTheirPieceEachTime) {
    PublishLarge(serverRoot / "Android/map_0.bundle", 200000);
    const size_t size = std::filesystem::file_size(serverRoot / "Android/map_0.bundle");
    engine::HttpOptions options;
    options.stallTimeoutSeconds = 1.0;
    cache.SetDownloadOptions(options);
    // Every answer sends half of what it was asked for, then stalls.
    server.SetSlowSeconds(10.0);
    server.SetFailure(Path("map_0"), Failure::Stall);
    int tries = 0;
    // Done in whole numbers: the loop runs while less than 85 percent is held. The piece grows
    // from 0 to 50, 75 and then about 87.5 percent, so the fourth check ends it after three tries.
    while (cache.PartialBytes("map_0", 1) * 100 < size * 85) {
        // Bounds the loop at six requests, in case a piece stops growing.
        ASSERT_LT(tries, 6);
        auto r = cache.Request("map_0", 1, Url("map_0"));
        ++tries;
        ASSERT_TRUE(Run(r, 10.0));
        ASSERT_FALSE(r->Ok());
        EXPECT_EQ(r->DownloadError(), engine::HttpError::Timeout) << r->ErrorMessage();
    }
    EXPECT_EQ(tries, 3) << "a half, a quarter, an eighth: each try went on from its piece";
    server.ClearFailures();
    auto r = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(r));
    ASSERT_TRUE(r->Ok()) << r->ErrorMessage();
    // Half, a quarter, an eighth and the last eighth add up to the file exactly once.
    EXPECT_EQ(server.BytesSent(Path("map_0")), size) << "no byte was fetched twice";
}

TEST_F(BundleCacheTest, ADownloadBelowTheSpeedFloorGoesOnFromItsPiece) {
    PublishLarge(serverRoot / "Android/map_0.bundle", 120000);
    engine::HttpOptions options;
    options.minBytesPerSecond = 20000;
    options.slowWindowSeconds = 1.0;
    cache.SetDownloadOptions(options);
    // About 5 kB/s, below the floor: given up on after a window.
    server.SetTrickle(500, 0.1);
    server.SetFailure(Path("map_0"), Failure::Trickle);
    auto slow = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(slow, 10.0));
    ASSERT_FALSE(slow->Ok());
    EXPECT_EQ(slow->DownloadError(), engine::HttpError::TooSlow) << slow->ErrorMessage();
    // How much arrives before the window closes depends on timing, so the kept size is read back
    // and the range below is checked against it.
    const std::uint64_t kept = cache.PartialBytes("map_0", 1);
    EXPECT_GT(kept, 0u);

    server.ClearFailures();
    auto r = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(r));
    ASSERT_TRUE(r->Ok()) << r->ErrorMessage();
    EXPECT_EQ(server.LastRange(Path("map_0")), "bytes=" + std::to_string(kept) + "-");
}

TEST_F(BundleCacheTest, AnEndlessAnswerStopsAtTheLimitAndIsNotKept) {
    engine::HttpOptions options;
    options.maxBodyBytes = 500000;
    cache.SetDownloadOptions(options);
    server.SetFailure(Path("map_0"), Failure::Endless);
    auto r = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(r, 20.0));
    ASSERT_FALSE(r->Ok());
    EXPECT_EQ(r->DownloadError(), engine::HttpError::TooLarge) << r->ErrorMessage();
    // Unlike a cut, stalled or slow transfer, one that passes the limit leaves no piece:
    // continuing it could not bring it back under the limit.
    EXPECT_EQ(cache.PartialBytes("map_0", 1), 0u) << "nothing to resume from";
    EXPECT_FALSE(cache.IsCached("map_0", 1));
}

TEST_F(BundleCacheTest, DamagedCachedFileIsDroppedAndFetchedAgain) {
    // The file has the right name but cannot be opened. The one request must notice that, fall
    // back to the download and report that it was not served from the cache.
    iotest::WriteRaw(data / "bundles/map_0_1.bundle", "not a zip");
    auto r = cache.Request("map_0", 1, Url("map_0"));
    ASSERT_TRUE(Run(r));
    ASSERT_TRUE(r->Ok()) << r->ErrorMessage();
    EXPECT_FALSE(r->FromCache());
    EXPECT_EQ(Marker(r), "v1");
}

TEST_F(BundleCacheTest, UnsafeNamesNeverBecomePaths) {
    // The address is valid each time, so the name alone causes the refusal. The list covers parent
    // folders, both kinds of slash, a leading dot and the empty name; ClearAll must remove nothing
    // for them either.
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
    // Zero hits show that the refusal comes before any network traffic, for the names and for the
    // negative version.
    EXPECT_EQ(server.HitCount(Path("map_0")), 0);
}

TEST_F(BundleCacheTest, ProgressRisesAndFileUrlsWork) {
    engine::AssetBundleWriter writer;
    std::string big(300000, 'q');
    for (size_t i = 0; i < big.size(); ++i) {
        // Bits 24 to 31 of the product give bytes that compress badly, so the transfer stays
        // large: index 1 gives 158. Index 0 gives a zero byte, so the text comparison further down
        // also covers zero bytes inside an entry.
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

    // Versions 4 and 5 are new to the cache, so the stored version 3 cannot answer for them and
    // the file addresses really get read.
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
    // One step of each gets the download going, and the server holds its answer back for 2
    // seconds, so Cancel meets a transfer still in flight.
    cache.Step();
    http.Step();
    r->Cancel();
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(http.ActiveCount(), 0u);
    // Cancel ends the request and its transfer at once, but the cache drops its own entry for it
    // in its next Step.
    cache.Step();
    EXPECT_EQ(cache.PendingCount(), 0u);
    EXPECT_FALSE(cache.IsCached("map_0", 1));
}

}  // namespace
