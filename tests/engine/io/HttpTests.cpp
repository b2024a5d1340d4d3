/*
 * Exercises the HTTP client against a local test server and against file addresses, for success,
 * each kind of failure, limits, offline state and cancelling. A request returned by Get, GetToFile
 * or a post call is finished by a later Step, by Cancel, or by the destruction of its Http, and
 * its completion signal fires once. The tests therefore pump Step until the request is done and
 * then read its error, status and body. Downloads to a file collect in a temporary file beside the
 * target, which is replaced when the transfer is complete.
 */
#include "engine/io/Http.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/Reachability.h"
#include "tests/engine/io/IoTestUtil.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using engine::Http;
using engine::HttpError;
using engine::HttpRequest;
using Failure = testsupport::TestHttpServer::Failure;
using iotest::ReadRaw;
using iotest::WriteRaw;

// The server reads from root and http holds the address of reach, so both of those are declared
// first and outlive their users. Downloads go to out, apart from the served files.
class HttpTest : public ::testing::Test {
protected:
    HttpTest() : server(root.Path()), http(&reach) {}

    void SetUp() override {
        ASSERT_TRUE(server.IsRunning());
        WriteRaw(root / "hello.txt", "hello world");
        // The repeating alphabet makes a lost or shifted stretch show up when bodies are compared,
        // which a file of one letter would hide.
        std::string big(200000, 'x');
        for (size_t i = 0; i < big.size(); ++i) {
            big[i] = static_cast<char>('a' + i % 26);
        }
        WriteRaw(root / "big.bin", big);
    }
    // The injected failure is set on the class, not on an object, so it would outlast a test that
    // stops early at an ASSERT and break the next one.
    void TearDown() override { engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::None); }

    // Steps until the request is done and returns false when the time runs out first. Requests
    // move on just while something steps their Http, so waiting without this loop would not end.
    bool Run(const std::shared_ptr<HttpRequest>& r, double seconds = 5.0) {
        return iotest::StepUntil(
            [&] {
                http.Step();
                http.WaitForActivity(5);
            },
            [&] { return r->IsDone(); }, seconds);
    }
    // An absolute path starts with a slash, so the address gets three slashes in a row and an
    // empty host.
    std::string FileUrl(const std::string& name) { return "file://" + (root / name).string(); }

    iotest::TempDir root;
    iotest::TempDir out;
    testsupport::TestHttpServer server;
    engine::Reachability reach;
    Http http;
};

TEST_F(HttpTest, GetReturnsBodyWithProgressAndCompletionSignal) {
    auto r = http.Get(server.Url("/big.bin"));
    int completions = 0;
    // Subscribing after Get loses nothing, because a request cannot finish before the next Step.
    auto sub = r->completed.Subscribe([&](engine::AsyncOperation&) { ++completions; });
    EXPECT_FALSE(r->IsDone()) << "requests finish in Step, never inside Get";
    ASSERT_TRUE(Run(r));
    EXPECT_TRUE(r->Ok()) << r->ErrorMessage();
    EXPECT_EQ(r->StatusCode(), 200);
    EXPECT_EQ(r->BodyText(), ReadRaw(root / "big.bin"));
    // Bytes are counted as the full body of 200000, and progress ends at exactly 1, not just near
    // it.
    EXPECT_EQ(r->BytesReceived(), 200000u);
    EXPECT_FLOAT_EQ(r->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(http.ActiveCount(), 0u);
}

TEST_F(HttpTest, FailuresAreClassified) {
    struct Case {
        Failure failure;
        HttpError error;
        int status;
        bool network;
    };
    // Drop and Truncate keep status 200 because the answer's head had arrived before the
    // connection broke; the error, not the status, tells that the body is incomplete. In each row
    // a failure is either a network error or a status error, not both.
    const Case cases[] = {
        {Failure::Status404, HttpError::Status, 404, false},
        {Failure::Status500, HttpError::Status, 500, false},
        {Failure::Drop, HttpError::Truncated, 200, true},
        {Failure::Truncate, HttpError::Truncated, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failure));
        server.SetFailure("/big.bin", c.failure);
        auto r = http.Get(server.Url("/big.bin"));
        ASSERT_TRUE(Run(r));
        EXPECT_FALSE(r->Ok());
        EXPECT_EQ(r->Error(), c.error)
            << engine::HttpErrorName(r->Error()) << ": " << r->ErrorMessage();
        EXPECT_EQ(r->StatusCode(), c.status);
        EXPECT_EQ(r->IsNetworkError(), c.network);
        EXPECT_EQ(r->IsStatusError(), !c.network);
    }
    server.ClearFailures();
    auto missing = http.Get(server.Url("/no-such-file"));
    ASSERT_TRUE(Run(missing));
    EXPECT_EQ(missing->StatusCode(), 404);
    EXPECT_EQ(missing->Error(), HttpError::Status);
}

TEST_F(HttpTest, SlowAnswerHitsTheTotalTimeout) {
    server.SetSlowSeconds(3.0);
    server.SetFailure("/hello.txt", Failure::Slow);
    engine::HttpOptions options;
    // The limit of 0.3 seconds passes long before the server's answer at 3 seconds, so no head has
    // arrived and the status stays 0.
    options.totalTimeoutSeconds = 0.3;
    auto r = http.Get(server.Url("/hello.txt"), options);
    ASSERT_TRUE(Run(r, 3.0));
    EXPECT_EQ(r->Error(), HttpError::Timeout) << r->ErrorMessage();
    EXPECT_TRUE(r->IsNetworkError());
    EXPECT_EQ(r->StatusCode(), 0);
}

// Settling moves transfers on without finishing them: that stays the frame's
// Step, so listeners never run outside it.
TEST_F(HttpTest, SettleLetsTransfersEndForTheNextStepAndIsBounded) {
    server.SetSlowSeconds(0.3);
    server.SetFailure("/hello.txt", Failure::Slow);
    auto slow = http.Get(server.Url("/hello.txt"));
    auto big = http.Get(server.Url("/big.bin"));
    auto file = http.Get(FileUrl("big.bin"));
    // True means the transfers came to their end within the bound. Their results wait until Step
    // hands them over, which is why the slow request is still not done on the next line.
    EXPECT_TRUE(http.Settle(5000));
    EXPECT_FALSE(slow->IsDone()) << "only Step finishes a request";
    http.Step();
    // One Step finishes the three together, the file address included.
    for (const auto& r : {slow, big, file}) {
        EXPECT_TRUE(r->IsDone());
        EXPECT_TRUE(r->Ok()) << r->ErrorMessage();
    }
    EXPECT_EQ(slow->BodyText(), "hello world");

    // The wait ends at its bound; the transfer goes on.
    server.SetSlowSeconds(2.0);
    // The path still has its Slow failure and now waits 2 seconds, well past the bound of 50 given
    // to Settle. False reports that something is still running.
    auto stalled = http.Get(server.Url("/hello.txt"));
    EXPECT_FALSE(http.Settle(50));
    http.Step();
    EXPECT_FALSE(stalled->IsDone());
    // Cleared away so that the offline part below deals with one request alone.
    stalled->Cancel();

    // Offline nothing is waited for: the next Step fails what runs.
    auto cut = http.Get(server.Url("/big.bin"));
    reach.SetReachable(false);
    // Returns true at once although the transfer has not ended: with the link gone there is
    // nothing worth waiting for.
    EXPECT_TRUE(http.Settle(5000));
    http.Step();
    EXPECT_EQ(cut->Error(), HttpError::Offline);
}

TEST_F(HttpTest, SlowButMovingTransfersFinishAndStalledOnesTimeOut) {
    engine::HttpOptions options;
    options.stallTimeoutSeconds = 1.0;
    ASSERT_EQ(options.totalTimeoutSeconds, 0.0) << "no limit on the whole transfer by default";

    // 200 kB at about 40 kB/s: five seconds, five times the stall window.
    server.SetTrickle(4000, 0.1);
    server.SetFailure("/big.bin", Failure::Trickle);
    auto slow = http.Get(server.Url("/big.bin"), options);
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(Run(slow, 30.0));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_TRUE(slow->Ok()) << slow->ErrorMessage();
    EXPECT_EQ(slow->BodyText(), ReadRaw(root / "big.bin"));
    // More than two stall windows went by in a transfer that succeeded, so the stall timer must
    // start again whenever bytes arrive.
    EXPECT_GT(took, 2.0 * options.stallTimeoutSeconds);

    // Half the body, then nothing: given up on after the stall window, not at the end.
    server.SetSlowSeconds(20.0);
    server.SetFailure("/big.bin", Failure::Stall);
    auto stalled = http.Get(server.Url("/big.bin"), options);
    started = std::chrono::steady_clock::now();
    ASSERT_TRUE(Run(stalled, 15.0));
    took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(stalled->Error(), HttpError::Timeout) << stalled->ErrorMessage();
    // The head did arrive, so the status is 200 even though the request timed out;
    // SlowAnswerHitsTheTotalTimeout shows the other case, with 0.
    EXPECT_EQ(stalled->StatusCode(), 200);
    EXPECT_EQ(stalled->BytesReceived(), 100000u) << "what arrived is kept for a resume";
    EXPECT_LT(took, 10.0);
}

TEST_F(HttpTest, ResponseHeadersAreReadWithoutRegardToCase) {
    auto r = http.Get(server.Url("/hello.txt"));
    ASSERT_TRUE(Run(r));
    EXPECT_EQ(r->ResponseHeader("content-type"), "application/octet-stream");
    // The body "hello world" is 11 bytes long. The first lookup uses lower case and this one mixed
    // case; a header that was not sent gives an empty string.
    EXPECT_EQ(r->ResponseHeader("Content-Length"), "11");
    EXPECT_EQ(r->ResponseHeader("X-Not-Sent"), "");
}

TEST_F(HttpTest, ConnectionRefusedIsANetworkError) {
    int port = 0;
    {
        // Lives just long enough to be given a port. After the block nothing listens there, so the
        // connection is refused at once instead of timing out.
        testsupport::TestHttpServer closed(root.Path());
        port = closed.Port();
    }
    auto r = http.Get("http://127.0.0.1:" + std::to_string(port) + "/hello.txt");
    ASSERT_TRUE(Run(r));
    EXPECT_EQ(r->Error(), HttpError::ConnectFailed) << r->ErrorMessage();
    EXPECT_TRUE(r->IsNetworkError());
}

TEST_F(HttpTest, GetToFileReplacesTargetOnlyWhenComplete) {
    auto target = out / "cache/big.bin";
    // The old content is the witness: after each failed download the target must still read
    // "previous".
    WriteRaw(target, "previous");
    server.SetFailure("/big.bin", Failure::Truncate);
    auto bad = http.GetToFile(server.Url("/big.bin"), target);
    ASSERT_TRUE(Run(bad));
    EXPECT_EQ(bad->Error(), HttpError::Truncated);
    EXPECT_EQ(ReadRaw(target), "previous");

    server.SetFailure("/big.bin", Failure::Status500);
    auto status = http.GetToFile(server.Url("/big.bin"), target);
    ASSERT_TRUE(Run(status));
    EXPECT_EQ(ReadRaw(target), "previous") << "an error page is not the file";

    server.ClearFailures();
    // Here the transfer succeeds and writing the result to disk fails, so the error is WriteFailed
    // and not a network one.
    engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::Sync);
    auto unwritable = http.GetToFile(server.Url("/big.bin"), target);
    ASSERT_TRUE(Run(unwritable));
    EXPECT_EQ(unwritable->Error(), HttpError::WriteFailed);
    EXPECT_EQ(ReadRaw(target), "previous");
    // Must be lifted before the good download below, which writes through the same steps.
    engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::None);

    auto good = http.GetToFile(server.Url("/big.bin"), target);
    ASSERT_TRUE(Run(good));
    EXPECT_TRUE(good->Ok()) << good->ErrorMessage();
    EXPECT_EQ(ReadRaw(target), ReadRaw(root / "big.bin"));
}

namespace {

// Files beside `target` that a download left while writing it.
std::vector<std::string> TemporariesBeside(const std::filesystem::path& target) {
    std::vector<std::string> found;
    // With an error code the iterator comes back empty for a folder that does not exist, where the
    // plain form would throw. A missing folder therefore counts as having no temporaries.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(target.parent_path(), ec)) {
        if (e.path().filename().string().find(engine::AtomicFile::kTempMarker) !=
            std::string::npos) {
            found.push_back(e.path().filename().string());
        }
    }
    return found;
}

}  // namespace

TEST_F(HttpTest, AnswersPastTheirLimitFailAndAreNeverKept) {
    WriteRaw(root / "endless.json", "{}");
    server.SetFailure("/endless.json", Failure::Endless);

    // An endless answer for a small JSON file stops at the default limit.
    auto endless = http.Get(server.Url("/endless.json"));
    ASSERT_TRUE(Run(endless, 20.0));
    EXPECT_EQ(endless->Error(), HttpError::TooLarge) << endless->ErrorMessage();
    EXPECT_FALSE(endless->IsNetworkError()) << "a retry cannot help";
    // The body held in memory stays within the limit even though the server keeps sending; nothing
    // past it is added before the transfer is stopped.
    EXPECT_LE(endless->Body().size(), engine::kMaxMemoryBody);
    EXPECT_LE(endless->BytesReceived(), engine::kMaxMemoryBody);

    struct Case {
        const char* name;
        bool toFile;
        std::uint64_t limit;
        bool ok;
    };
    const Case cases[] = {
        // big.bin announces its 200000 bytes: refused before its body is read.
        {"announced past a small limit, kept in memory", false, 1000, false},
        {"announced past a small limit, to a file", true, 1000, false},
        {"exactly at the limit", false, 200000, true},
        {"exactly at the limit, to a file", true, 200000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::HttpOptions options;
        options.maxBodyBytes = c.limit;
        auto target = out / "limits/big.bin";
        // Written anew for each case, since a successful download to the file would otherwise
        // leave its content for the next check.
        WriteRaw(target, "previous");
        auto r = c.toFile ? http.GetToFile(server.Url("/big.bin"), target, options)
                          : http.Get(server.Url("/big.bin"), options);
        ASSERT_TRUE(Run(r));
        EXPECT_EQ(r->Ok(), c.ok) << r->ErrorMessage();
        if (!c.ok) {
            EXPECT_EQ(r->Error(), HttpError::TooLarge);
            EXPECT_TRUE(r->Body().empty());
        }
        // The target changes in one combination alone, a download to a file that succeeded. A
        // request kept in memory must leave it as it was.
        EXPECT_EQ(ReadRaw(target), c.toFile && c.ok ? ReadRaw(root / "big.bin") : "previous");
        EXPECT_TRUE(TemporariesBeside(target).empty());
    }

    // A file download past its limit with no announced length: cut off, nothing kept.
    engine::HttpOptions small;
    // Without an announced length the client cannot refuse up front. It has to count bytes as they
    // come, and by then a temporary file may exist that must be removed again.
    small.maxBodyBytes = 300000;
    auto target = out / "limits/endless.json";
    auto toFile = http.GetToFile(server.Url("/endless.json"), target, small);
    ASSERT_TRUE(Run(toFile, 20.0));
    EXPECT_EQ(toFile->Error(), HttpError::TooLarge) << toFile->ErrorMessage();
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(TemporariesBeside(target).empty());
}

TEST_F(HttpTest, DownloadsToAFileStreamToDiskNotMemory) {
    // 200 kB at about 40 kB/s, so the transfer can be watched half way.
    server.SetTrickle(4000, 0.1);
    server.SetFailure("/big.bin", Failure::Trickle);
    auto target = out / "stream/big.bin";
    auto r = http.GetToFile(server.Url("/big.bin"), target);
    ASSERT_TRUE(iotest::StepUntil(
        [&] {
            http.Step();
            http.WaitForActivity(5);
        },
        [&] { return r->IsDone() || r->BytesReceived() >= 60000; }, 20.0));
    ASSERT_FALSE(r->IsDone());
    EXPECT_TRUE(r->Body().empty()) << "the bytes are on disk, not in memory";
    std::vector<std::string> temporaries = TemporariesBeside(target);
    ASSERT_EQ(temporaries.size(), 1u);
    // Equal sizes mean that what has been counted as received has also been written out by the
    // time the loop stops, with no remainder held back in a buffer.
    EXPECT_EQ(std::filesystem::file_size(target.parent_path() / temporaries[0]),
              r->BytesReceived());
    EXPECT_FALSE(std::filesystem::exists(target)) << "in place only once complete";

    ASSERT_TRUE(Run(r, 30.0));
    EXPECT_TRUE(r->Ok()) << r->ErrorMessage();
    EXPECT_EQ(ReadRaw(target), ReadRaw(root / "big.bin"));
    EXPECT_TRUE(TemporariesBeside(target).empty());

    // Cancelled half way: the partial file goes too.
    auto cancelled = http.GetToFile(server.Url("/big.bin"), out / "stream/again.bin");
    ASSERT_TRUE(iotest::StepUntil(
        [&] {
            http.Step();
            http.WaitForActivity(5);
        },
        [&] { return cancelled->BytesReceived() > 0; }, 10.0));
    // No Step follows: Cancel itself has to close and remove the partial file.
    cancelled->Cancel();
    EXPECT_TRUE(TemporariesBeside(target).empty());
    EXPECT_FALSE(std::filesystem::exists(out / "stream/again.bin"));
}

TEST_F(HttpTest, ATransferBelowTheSpeedFloorFailsAsTooSlow) {
    engine::HttpOptions options;
    options.minBytesPerSecond = 20000;
    options.slowWindowSeconds = 1.0;
    // Pins the defaults, which apply to requests made without options of their own; a change to
    // them should be a deliberate one.
    ASSERT_EQ(engine::HttpOptions{}.minBytesPerSecond, 1024.0) << "about 1 KiB/s by default";
    ASSERT_EQ(engine::HttpOptions{}.slowWindowSeconds, 30.0);

    // About 5 kB/s: bytes keep coming, so the stall timer alone never ends it.
    server.SetTrickle(500, 0.1);
    server.SetFailure("/big.bin", Failure::Trickle);
    auto slow = http.Get(server.Url("/big.bin"), options);
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(Run(slow, 15.0));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(slow->Error(), HttpError::TooSlow) << slow->ErrorMessage();
    EXPECT_TRUE(slow->IsNetworkError()) << "goes to the retry path";
    EXPECT_GT(slow->BytesReceived(), 0u) << "what arrived is kept for a resume";
    EXPECT_EQ(slow->StatusCode(), 200);
    // The whole body would take 40 seconds at this rate, so an end within 5 comes from the speed
    // window of 1 second.
    EXPECT_LT(took, 5.0);

    // Above the floor it goes on past many windows.
    server.SetTrickle(4000, 0.1);
    options.minBytesPerSecond = 10000;
    options.slowWindowSeconds = 0.5;
    auto moving = http.Get(server.Url("/big.bin"), options);
    ASSERT_TRUE(Run(moving, 30.0));
    EXPECT_TRUE(moving->Ok()) << moving->ErrorMessage();
}

TEST_F(HttpTest, PostFormAndJsonReachTheServer) {
    // The "&" inside the value must arrive as %26; sent bare, it would split the value into two
    // fields.
    auto form = http.PostForm(server.Url("/analytics"), {{"event", "save error"}, {"n", "1&2"}});
    ASSERT_TRUE(Run(form));
    EXPECT_TRUE(form->Ok()) << form->ErrorMessage();
    EXPECT_EQ(form->BodyText(), "ok");
    EXPECT_EQ(server.LastPostBody("/analytics"), "event=save%20error&n=1%262");
    EXPECT_EQ(server.LastContentType("/analytics"), "application/x-www-form-urlencoded");

    auto json = http.PostJson(server.Url("/state"), R"({"playerId":"p"})");
    ASSERT_TRUE(Run(json));
    EXPECT_TRUE(json->Ok());
    EXPECT_EQ(server.LastPostBody("/state"), R"({"playerId":"p"})");
    EXPECT_EQ(server.LastContentType("/state"), "application/json");
}

TEST_F(HttpTest, FileUrlsBehaveLikeHttp) {
    auto ok = http.Get(FileUrl("hello.txt"));
    // A file address takes the same path through Step as a web address and reports 200 or 404, so
    // callers need no special case for local files.
    ASSERT_TRUE(Run(ok));
    EXPECT_TRUE(ok->Ok()) << ok->ErrorMessage();
    EXPECT_EQ(ok->StatusCode(), 200);
    EXPECT_EQ(ok->BodyText(), "hello world");

    auto missing = http.Get(FileUrl("nothing.json"));
    ASSERT_TRUE(Run(missing));
    EXPECT_EQ(missing->Error(), HttpError::Status);
    EXPECT_EQ(missing->StatusCode(), 404);
    EXPECT_FALSE(missing->IsNetworkError());

    auto target = out / "copy.txt";
    auto toFile = http.GetToFile(FileUrl("hello.txt"), target);
    ASSERT_TRUE(Run(toFile));
    EXPECT_TRUE(toFile->Ok());
    EXPECT_EQ(ReadRaw(target), "hello world");

    // A scheme that is not supported gives a request that fails with BadUrl, so a caller handles
    // it like other failures.
    auto refused = http.Get("ftp://127.0.0.1/x");
    ASSERT_TRUE(Run(refused));
    EXPECT_EQ(refused->Error(), HttpError::BadUrl);
}

// Local files are read by Http itself, without loading libcurl: the address
// forms curl took, the limit, the download to a file, one Step as before.
TEST_F(HttpTest, FileAddressesAreReadWithoutLoadingLibcurl) {
    WriteRaw(root / "two words.json", "{}");
    // A fresh client, made without a Reachability object. The fixture's own http makes no request
    // in this test, which the check for libcurl at the end depends on.
    Http local;
    struct Case {
        const char* name;
        std::string url;
        HttpError error;
        int status;
        std::string body;
    };
    const std::string dir = root.Path().string();
    // "localhost" and an empty host mean this machine, while another host name is refused. Escapes
    // are decoded, and the query and fragment are dropped before the file is opened. "%00" must be
    // refused, since a zero byte ends a C string and the path would then silently name hello.txt.
    const Case cases[] = {
        {"plain", "file://" + dir + "/hello.txt", HttpError::None, 200, "hello world"},
        {"localhost", "file://localhost" + dir + "/hello.txt", HttpError::None, 200, "hello world"},
        {"escaped, with a query", "file://" + dir + "/two%20words.json?v=3#top", HttpError::None,
         200, "{}"},
        {"missing", "file://" + dir + "/nothing.json", HttpError::Status, 404, ""},
        {"another host", "file://server" + dir + "/hello.txt", HttpError::BadUrl, 0, ""},
        {"a zero byte", "file://" + dir + "/hello.txt%00.png", HttpError::BadUrl, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = local.Get(c.url);
        // Get by itself does not finish the request, not even for a local file, so a listener can
        // still be attached.
        EXPECT_FALSE(r->IsDone());
        EXPECT_TRUE(local.Settle(1000));
        local.Step();
        ASSERT_TRUE(r->IsDone()) << "a file is read by the next Step";
        EXPECT_EQ(r->Error(), c.error) << r->ErrorMessage();
        EXPECT_EQ(r->StatusCode(), c.status);
        EXPECT_EQ(r->BodyText(), c.body);
    }

    engine::HttpOptions small;
    small.maxBodyBytes = 1000;
    auto target = out / "big.bin";
    WriteRaw(target, "previous");
    // The file has 200000 bytes against a limit of 1000, so the request fails and the target keeps
    // its old content, as it does over HTTP.
    auto tooLarge = local.GetToFile(FileUrl("big.bin"), target, small);
    local.Step();
    EXPECT_EQ(tooLarge->Error(), HttpError::TooLarge) << tooLarge->ErrorMessage();
    EXPECT_EQ(ReadRaw(target), "previous");
    auto copy = local.GetToFile(FileUrl("big.bin"), target);
    local.Step();
    EXPECT_TRUE(copy->Ok()) << copy->ErrorMessage();
    EXPECT_EQ(ReadRaw(target), ReadRaw(root / "big.bin"));
    EXPECT_EQ(copy->ExpectedBytes(), 200000);
    EXPECT_EQ(local.ActiveCount(), 0u);

    // Only this test's process tells: nothing else in it made a request.
    std::string maps = ReadRaw("/proc/self/maps");
    EXPECT_EQ(maps.find("libcurl"), std::string::npos) << "libcurl was loaded";
}

TEST_F(HttpTest, OfflineFailsAtOnceWithANetworkError) {
    int changes = 0;
    auto sub = reach.changed.Subscribe([&](bool) { ++changes; });
    reach.SetReachable(false);
    // Setting the same state twice signals one change, so listeners hear about real changes only.
    reach.SetReachable(false);
    EXPECT_EQ(changes, 1);

    // Being offline fails file addresses too, although reading them needs no network.
    for (const std::string& url : {server.Url("/hello.txt"), FileUrl("hello.txt")}) {
        auto r = http.Get(url);
        http.Step();
        ASSERT_TRUE(r->IsDone()) << "fails on the first step, without waiting for a timeout";
        EXPECT_EQ(r->Error(), HttpError::Offline);
        EXPECT_TRUE(r->IsNetworkError());
    }
    // The server saw nothing, so the request was turned down before a connection was made.
    EXPECT_EQ(server.HitCount("/hello.txt"), 0);

    reach.SetReachable(true);
    // The same Http works again once the link is back; the offline state is not remembered by it.
    auto back = http.Get(server.Url("/hello.txt"));
    ASSERT_TRUE(Run(back));
    EXPECT_TRUE(back->Ok());
}

TEST_F(HttpTest, GoingOfflineStopsRunningTransfers) {
    server.SetSlowSeconds(2.0);
    server.SetFailure("/hello.txt", Failure::Slow);
    auto r = http.Get(server.Url("/hello.txt"));
    // Starts the transfer while the link is still up. The request must then fail in the first Step
    // after the change, long before the server's answer at 2 seconds.
    http.Step();
    reach.SetReachable(false);
    http.Step();
    ASSERT_TRUE(r->IsDone());
    EXPECT_EQ(r->Error(), HttpError::Offline);
}

TEST_F(HttpTest, CancelFinishesAtOnceAndOnlyOnce) {
    server.SetSlowSeconds(2.0);
    server.SetFailure("/hello.txt", Failure::Slow);
    auto r = http.Get(server.Url("/hello.txt"));
    int completions = 0;
    auto sub = r->completed.Subscribe([&](engine::AsyncOperation&) { ++completions; });
    http.Step();
    r->Cancel();
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->Error(), HttpError::Cancelled);
    EXPECT_EQ(http.ActiveCount(), 0u);
    // A second Cancel and a further Step find the request already finished and must not signal
    // again.
    r->Cancel();
    http.Step();
    EXPECT_EQ(completions, 1);
}

TEST_F(HttpTest, ListenersMayStartAndCancelRequests) {
    // Declared ahead of the listener, which captures both pointers by reference and runs later. It
    // is filled in further down, before the first Step, so the listener finds a running request to
    // cancel.
    auto slow = std::shared_ptr<HttpRequest>();
    std::shared_ptr<HttpRequest> second;
    auto first = http.Get(server.Url("/hello.txt"));
    // Runs from inside Step and changes the set of requests in both directions, adding one and
    // cancelling another. Step has to cope with that while it is still delivering results.
    auto sub = first->completed.Subscribe([&](engine::AsyncOperation&) {
        second = http.Get(server.Url("/big.bin"));
        if (slow) {
            slow->Cancel();
        }
    });
    server.SetSlowSeconds(2.0);
    server.SetFailure("/slow", Failure::Slow);
    slow = http.Get(server.Url("/slow"));
    ASSERT_TRUE(Run(first));
    ASSERT_TRUE(second);
    EXPECT_TRUE(slow->IsDone());
    EXPECT_EQ(slow->Error(), HttpError::Cancelled);
    ASSERT_TRUE(Run(second));
    EXPECT_TRUE(second->Ok());
}

TEST_F(HttpTest, DestroyingHttpCancelsWhatIsRunning) {
    // Held outside the block so that the request outlives its Http and its final state can still
    // be read.
    std::shared_ptr<HttpRequest> r;
    {
        Http local;
        server.SetSlowSeconds(2.0);
        server.SetFailure("/hello.txt", Failure::Slow);
        r = local.Get(server.Url("/hello.txt"));
        // Gets the transfer under way before the client is destroyed. Its end must finish the
        // request as Cancelled, or code waiting on it would wait for good.
        local.Step();
    }
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->Error(), HttpError::Cancelled);
}

}  // namespace
