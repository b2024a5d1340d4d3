/*
 * Tests how bundles and their version files are fetched, checked, cached and refused, with real
 * HTTP requests to a local server over a temporary folder. ServerTree writes what the server
 * offers, and GameRun stands for one start of the game, recording the events it raises. Runs that
 * share a data folder share its cache, which is how tests play a second start. A typical test
 * arranges the tree or a server failure, asks for a bundle, steps frames until an outcome is
 * recorded, then compares events, files on disk and the server's hit counts.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/AssetBundleWriter.h"
#include "engine/io/BundleCache.h"
#include "engine/io/Http.h"
#include "engine/io/Png.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/render/UnreadablePicture.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetManager.h"
#include "game/content/AtlasRequests.h"
#include "game/content/ContentManager.h"
#include "game/content/MapDatabase.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "tests/support/TestGame.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace game {
namespace {

namespace fs = std::filesystem;
// The UTF-8 byte order mark, called "the mark" in the comments below.
const std::string kBom = "\xEF\xBB\xBF";
const std::string kBase = "/lanternhall/Platforms";

// Binary mode keeps the bytes as given, which the exact text comparisons need. The stream is a
// temporary, so the file is closed, and complete for the server, when the statement ends.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Gives an empty string for a file that cannot be opened, which is why tests that read fixtures
// first assert that the text is not empty.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two 2x2 frames in opposite corners of the 4x4 page: lamp at (0,0) and lamp_lit at (2,2). Every
// scene bundle holds both, so the layout decides which of them is drawn.
std::string AtlasTable(const std::string& page) {
    return R"({"pages":[")" + page +
           R"("],"frames":[{"name":"lamp","page":0,"x":0,"y":0,"w":2,"h":2},
             {"name":"lamp_lit","page":0,"x":2,"y":2,"w":2,"h":2}]})";
}

engine::Bytes SmallPng() {
    engine::RgbaImage img;
    img.width = 4;
    img.height = 4;
    img.pixels.assign(4 * 4 * 4, 200);
    return *engine::Png::Encode(img);
}

// The small page with the data of its image chunk changed and the chunk's CRC
// made right again: whole to a check of its chunks, but no zlib stream.
engine::Bytes PageThatDoesNotInflate() {
    engine::Bytes png = SmallPng();
    // Chunks start after the 8-byte PNG signature. Each is a 4-byte big-endian length, a 4-byte
    // type, the data and a 4-byte CRC, so the next one lies length + 12 bytes on. The loop
    // condition keeps the reads of length and type inside the buffer.
    for (size_t at = 8; at + 12 <= png.size();) {
        // The top byte is widened before its shift, because a value of 128 or more shifted by 24
        // would not fit in an int. The other shifts fit.
        const size_t length =
            (size_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) {
            // A zlib stream opens with a header whose low four bits name the method, 8 for
            // deflate. Bytes of 0xff give 15 there, so inflating fails at the very start.
            std::fill(png.begin() + at + 8, png.begin() + at + 8 + length, 0xff);
            // The CRC covers the type and the data but not the length, hence the start at + 4 and
            // the size of length + 4. It is stored with the high byte first.
            const uLong crc = crc32(0L, png.data() + at + 4, static_cast<uInt>(length + 4));
            for (int i = 0; i < 4; ++i) {
                png[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
            }
            return png;
        }
        at += length + 12;
    }
    ADD_FAILURE() << "no image chunk";
    return png;
}

// The content server's tree: version files with the mark, bundles under Android/.
class ServerTree {
public:
    explicit ServerTree(const fs::path& root) : root_(root) {}

    void Versions(const std::string& body, bool mark = true) {
        WriteFile(root_ / "lanternhall/Platforms/AssetBundleAndroidVersion.json",
                  (mark ? kBom : "") + body);
    }
    void ContentVersion(const std::string& body, bool mark = true) {
        WriteFile(root_ / "lanternhall/Platforms/ContentData.json", (mark ? kBom : "") + body);
    }
    void Bundle(const std::string& name, const engine::AssetBundleWriter& writer) {
        fs::create_directories(root_ / "lanternhall/Platforms/Android");
        ASSERT_TRUE(writer.Write(root_ / "lanternhall/Platforms/Android" / (name + ".bundle")));
    }
    // The content bundle is one map file whose single sector gives the tests something to look up
    // after loading.
    void ContentBundle(const std::string& mapId) {
        engine::AssetBundleWriter w;
        w.Add("Map_0.json", R"({"id":")" + mapId + R"(","sectors":[{"id":"sector_46"}]})");
        Bundle("content", w);
    }
    // Writes the three files of a scene. For lucys_trunk these are lucys_trunk_v0.json with the
    // layout, lucys_trunk.atlas.json with the frames and lucys_trunk_0.png as the page. The layout
    // has one layer, lamp, and screenName is the name of its image, so tests can tell scenes apart
    // by it. A test passes its own page to send a damaged one.
    void SceneBundle(const std::string& id, const std::string& screenName,
                     const engine::Bytes& page = SmallPng()) {
        engine::AssetBundleWriter w;
        w.Add(id + "_v0.json",
              R"({"layers":[{"type":1,"name":"lamp","images":[{"type":1,"name":")" + screenName +
                  R"(","x":1,"y":2}]}]})");
        w.Add(id + ".atlas.json", AtlasTable(id + "_0.png"));
        w.Add(id + "_0.png", engine::ByteView(page.data(), page.size()));
        Bundle(id, w);
    }

private:
    fs::path root_;
};

std::string Path(const std::string& file) {
    return kBase + "/" + file;
}
// The request path as the server sees it, for counting hits and setting failures: content becomes
// /lanternhall/Platforms/Android/content.bundle.
std::string BundlePath(const std::string& name) {
    return kBase + "/Android/" + name + ".bundle";
}

// One run of the game: fresh services over the same data folder.
class GameRun {
public:
    // The run state is reset before the new services exist, and the data folder is set before the
    // bundle manager is added, so that the manager starts on the right folder. The handlers hold
    // this object's address, so a run must stay where it was built.
    explicit GameRun(const fs::path& dataDir) {
        GameManager::ResetRunState();
        AssetBundleManager::SetDataFolder(dataDir);
        auto* go = engine::GameObject::Create("services");
        events = go->AddComponent<EventManager>();
        content = go->AddComponent<ContentManager>();
        assets = go->AddComponent<AssetManager>();
        bundles = go->AddComponent<AssetBundleManager>();
        subs.push_back(events->OnAssetBundleDownloadError.Subscribe(
            [this](const std::string& id) { errors.push_back(id); }));
        subs.push_back(events->OnAssetBundleDownloadCompleted.Subscribe(
            [this](const std::string& id, int32_t index) { completed.emplace_back(id, index); }));
        subs.push_back(events->OnAssetBundleDownload.Subscribe(
            [this](const std::string&, float) { ++progressEvents; }));
        events->Add(EventManager::FLYING_OBJECTS_LOADED, nullptr, "test", [this] { ++foLoaded; });
        events->Add(EventManager::FLYING_OBJECTS_NOT_LOADED, nullptr, "test",
                    [this] { ++foFailed; });
    }

    // Steps frames until `pred`, waiting on the network between frames.
    bool Until(testsupport::TestGame& game, const std::function<bool()>& pred) {
        return game.RunUntil(
            [&] {
                // Transfers take real time while frames are simulated. Without this wait the
                // frames could run out before the server has answered.
                bundles->GetHttp()->WaitForActivity(2);
                return pred();
            },
            3000);
    }
    // Counts final outcomes only, not progress. Loading content successfully adds nothing here;
    // that shows in contentLoaded.
    size_t Events() const { return errors.size() + completed.size(); }

    EventManager* events = nullptr;
    ContentManager* content = nullptr;
    AssetManager* assets = nullptr;
    AssetBundleManager* bundles = nullptr;
    std::vector<engine::Subscription> subs;
    std::vector<std::string> errors;
    std::vector<std::pair<std::string, int32_t>> completed;
    int progressEvents = 0;
    int foLoaded = 0;
    int foFailed = 0;
};

class AssetBundleManagerTest : public ::testing::Test {
protected:
    // Also called by the table tests at the start of each case, to put back the files that the
    // case before it changed. It does not clear the server's failures or its hit counts.
    void SetUp() override {
        tree.Versions(R"({"maxUpgrades":3,"versions":[
            {"assetBundleName":"lucys_trunk","assetBundleVersion":3},
            {"assetBundleName":"light_tower","assetBundleVersion":1},
            {"assetBundleName":"light_tower_activated","assetBundleVersion":1},
            {"assetBundleName":"flyingobjects","assetBundleVersion":2}]})");
        tree.ContentVersion(R"({"version":2})");
        tree.ContentBundle("orvo");
        tree.SceneBundle("lucys_trunk", "key_screen");
        tree.SceneBundle("light_tower", "lamp");
        tree.SceneBundle("light_tower_activated", "lamp_lit");
        engine::AssetBundleWriter fo;
        fo.Add("FO_kite.json", R"({"name":"FO_kite"})");
        tree.Bundle("flyingobjects", fo);
        ASSERT_TRUE(server.IsRunning());
        // Sends the game to the local server. The setting is static, so TearDown puts the default
        // back.
        Config::SetContentBaseUrl(server.Url(""));
    }
    void TearDown() override {
        Config::SetContentBaseUrl(Config::DefaultContentBaseUrl());
        GameManager::ResetRunState();
    }

    // The version is part of the file name, so two versions of a bundle can lie side by side until
    // the old one is cleared.
    fs::path CacheFile(const std::string& name, int version) const {
        return data.path() / std::string(engine::BundleCache::kFolderName) /
               (name + "_" + std::to_string(version) +
                std::string(engine::BundleCache::kExtension));
    }
    // The text is not a bundle, so a copy like this is good for checking whether a file was kept
    // or removed, not for loading.
    void Stale(const std::string& name, int version) {
        WriteFile(CacheFile(name, version), "stale");
    }

    // Content, one scene bundle and the flying objects, as the loader and the map ask.
    void LoadAll(testsupport::TestGame& game, GameRun& run) {
        // The steps run one after another. Content is waited for through contentLoaded, because
        // its success raises no completion event; stopping on an error as well lets a failed load
        // show at once instead of using up the frames.
        run.content->LoadContent();
        ASSERT_TRUE(
            run.Until(game, [&] { return run.content->contentLoaded || !run.errors.empty(); }));
        run.bundles->Get("lucys_trunk", 1, 3);
        ASSERT_TRUE(run.Until(game, [&] { return run.Events() > 0; }));
        run.bundles->LoadFlyingObjectsAssetBundle(true, false, true);
        ASSERT_TRUE(run.Until(game, [&] { return run.foLoaded + run.foFailed > 0; }));
    }

    testsupport::TempDir serverRoot;
    testsupport::TempDir data;
    // The tree and the server are built from serverRoot, so they have to be declared after it.
    ServerTree tree{serverRoot.path()};
    testsupport::TestHttpServer server{serverRoot.path()};
};

TEST_F(AssetBundleManagerTest, FirstRunClearsContentAndFlyingObjectsThenSecondRunUsesTheCache) {
    // Old copies with no Versions.json or ContentVersion.json beside them: the first run cannot
    // tell which versions they belong to.
    Stale("content", 1);
    Stale("flyingobjects", 1);
    Stale("lucys_trunk", 1);
    {
        testsupport::TestGame game;
        GameRun run(data.path());
        LoadAll(game, run);
        EXPECT_TRUE(run.errors.empty());
        ASSERT_NE(run.content->GetMap("orvo"), nullptr);
        EXPECT_EQ(run.content->GetMap("orvo")->sectors.at(0).id, "sector_46");
        // The exact list also shows that neither content nor the flying objects raise this event.
        EXPECT_EQ(run.completed,
                  (std::vector<std::pair<std::string, int32_t>>{{"lucys_trunk", 3}}));
        EXPECT_GT(run.progressEvents, 0);
        EXPECT_EQ(run.foLoaded, 1);
        // The caller's name leaves out the FO_ prefix: kite finds FO_kite.json.
        EXPECT_EQ(run.bundles->GetFlyingObject("kite"),
                  std::optional<std::string>(R"({"name":"FO_kite"})"));
        EXPECT_FALSE(run.bundles->GetFlyingObject("nope").has_value());
        EXPECT_EQ(run.bundles->GetMaxUpgrades(), 3);
        EXPECT_EQ(run.bundles->GetAssetBundleVersion("lucys_trunk"), 3);
        // A name that is not in the list reads as version 0, which is why a damaged list must not
        // be able to bring in that number itself.
        EXPECT_EQ(run.bundles->GetAssetBundleVersion("unknown"), 0);
        ASSERT_NE(run.content->GetImage("lucys_trunk", "lamp", 0, SlotImage::ImageType::Screen),
                  nullptr);
        EXPECT_NE(run.assets->GetSpriteFromAtlas("lucys_trunk", "lamp"), nullptr);
    }
    // No cached copy to compare with: only content and flying objects were cleared.
    EXPECT_FALSE(fs::exists(CacheFile("content", 1)));
    EXPECT_FALSE(fs::exists(CacheFile("flyingobjects", 1)));
    EXPECT_TRUE(fs::exists(CacheFile("lucys_trunk", 1)));
    // Local copies hold the text without the mark.
    EXPECT_EQ(ReadFile(data.path() / "ContentVersion.json"), R"({"version":2})");
    // A file that still had the mark would begin with its first byte, 0xEF, instead of the brace.
    EXPECT_EQ(ReadFile(data.path() / "Versions.json").substr(0, 1), "{");
    EXPECT_EQ(server.HitCount(BundlePath("content")), 1);
    EXPECT_EQ(server.HitCount(BundlePath("lucys_trunk")), 1);
    EXPECT_EQ(server.HitCount(BundlePath("flyingobjects")), 1);

    {
        testsupport::TestGame game;
        GameRun run(data.path());
        LoadAll(game, run);
        EXPECT_TRUE(run.errors.empty());
        EXPECT_NE(run.content->GetMap("orvo"), nullptr);
        EXPECT_EQ(run.foLoaded, 1);
    }
    // The bundle counts have not moved, so the second run took all three from the cache. The
    // version files are asked for at each start, and so reach 2.
    EXPECT_EQ(server.HitCount(BundlePath("content")), 1);
    EXPECT_EQ(server.HitCount(BundlePath("lucys_trunk")), 1);
    EXPECT_EQ(server.HitCount(BundlePath("flyingobjects")), 1);
    EXPECT_EQ(server.HitCount(Path("ContentData.json")), 2);
    EXPECT_EQ(server.HitCount(Path("AssetBundleAndroidVersion.json")), 2);

    // A raised version re-downloads exactly that bundle.
    tree.Versions(R"({"maxUpgrades":3,"versions":[
        {"assetBundleName":"lucys_trunk","assetBundleVersion":4},
        {"assetBundleName":"flyingobjects","assetBundleVersion":2}]})");
    {
        testsupport::TestGame game;
        GameRun run(data.path());
        LoadAll(game, run);
        EXPECT_TRUE(run.errors.empty());
    }
    EXPECT_EQ(server.HitCount(BundlePath("lucys_trunk")), 2);
    // Now that a local list exists to compare with, the change from 3 to 4 shows that the old copy
    // is out of date, and it is removed.
    EXPECT_FALSE(fs::exists(CacheFile("lucys_trunk", 3)));
    EXPECT_TRUE(fs::exists(CacheFile("lucys_trunk", 4)));
    EXPECT_EQ(server.HitCount(BundlePath("content")), 1);
    EXPECT_EQ(server.HitCount(BundlePath("flyingobjects")), 1);
}

TEST_F(AssetBundleManagerTest, EachFailureReportsItsId) {
    using Failure = testsupport::TestHttpServer::Failure;
    // The reported id depends on the step that failed. A bad content version gives the name of its
    // file, a missing content bundle gives Map_0, and a bad version list gives the id of the scene
    // that was asked for, since that request is the one that cannot go on.
    struct Case {
        std::string what;
        std::function<void()> arrange;
        bool content;  // content download, else scene bundle "lucys_trunk"
        std::string expected;
    };
    std::vector<Case> cases = {
        {"content version missing",
         [&] { server.SetFailure(Path("ContentData.json"), Failure::Status404); }, true,
         "ContentData.json"},
        {"content version dropped",
         [&] { server.SetFailure(Path("ContentData.json"), Failure::Drop); }, true,
         "ContentData.json"},
        {"content version garbage", [&] { tree.ContentVersion("{\"version\": oops"); }, true,
         "ContentData.json"},
        {"content bundle missing",
         [&] { server.SetFailure(BundlePath("content"), Failure::Status404); }, true, "Map_0"},
        {"version list failing",
         [&] { server.SetFailure(Path("AssetBundleAndroidVersion.json"), Failure::Status500); },
         false, "lucys_trunk"},
        {"version list garbage", [&] { tree.Versions("not json"); }, false, "lucys_trunk"},
        {"scene bundle missing",
         [&] { server.SetFailure(BundlePath("lucys_trunk"), Failure::Status404); }, false,
         "lucys_trunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.ClearFailures();
        // Restores the good files before arrange breaks one thing. The fresh folder gives each
        // case an empty cache, so that no earlier download can hide the failure.
        SetUp();
        testsupport::TempDir fresh;
        testsupport::TestGame game;
        GameRun run(fresh.path());
        c.arrange();
        if (c.content) {
            run.bundles->GetContent();
        } else {
            run.bundles->Get("lucys_trunk", 1, 3);
        }
        ASSERT_TRUE(run.Until(game, [&] { return run.Events() > 0; }));
        // Exactly one error: a failure must not be reported twice on its way up.
        EXPECT_EQ(run.errors, std::vector<std::string>{c.expected});
        EXPECT_TRUE(run.completed.empty());
    }
    server.ClearFailures();
}

TEST_F(AssetBundleManagerTest, VersionFilesWithNumbersOutOfRangeAreRefused) {
    // Each read as 0 (or wrapped) would name a bundle version that does not exist,
    // or billions of map bundles for the loader to count through.
    struct Case {
        const char* fixture;
        bool contentVersion;
        std::string expected;
    };
    const Case cases[] = {
        {"versions_max_upgrades_overflow.json", false, "lucys_trunk"},
        {"versions_max_upgrades_negative.json", false, "lucys_trunk"},
        {"versions_max_upgrades_fraction.json", false, "lucys_trunk"},
        {"versions_bundle_version_overflow.json", false, "lucys_trunk"},
        {"versions_bundle_version_negative.json", false, "lucys_trunk"},
        {"content_version_overflow.json", true, "ContentData.json"},
        {"content_version_negative.json", true, "ContentData.json"},
        {"content_version_past_int32.json", true, "ContentData.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::string text = ReadFile(fs::path(LANTERNHALL_TEST_DATA_DIR) / "content" / c.fixture);
        ASSERT_FALSE(text.empty());
        std::string error;
        // Each text is first given straight to the parser, to check the reason, and then served by
        // the server, to check that the whole path refuses it too.
        if (c.contentVersion) {
            ContentData data;
            EXPECT_FALSE(AssetBundleManager::ReadContentData(text, data, &error));
        } else {
            AssetBundleVersion list;
            EXPECT_FALSE(AssetBundleManager::ReadVersionList(text, list, &error));
        }
        EXPECT_NE(error.find("out of range"), std::string::npos) << error;

        SetUp();
        testsupport::TempDir fresh;
        testsupport::TestGame game;
        GameRun run(fresh.path());
        if (c.contentVersion) {
            tree.ContentVersion(text, false);
            run.bundles->GetContent();
        } else {
            tree.Versions(text, false);
            run.bundles->Get("lucys_trunk", 1, 3);
        }
        ASSERT_TRUE(run.Until(game, [&] { return run.Events() > 0; }));
        EXPECT_EQ(run.errors, std::vector<std::string>{c.expected});
        // -1 means that no version list is held. The content cases see it too, as they ask for no
        // list.
        EXPECT_EQ(run.bundles->GetMaxUpgrades(), -1);
        EXPECT_FALSE(run.bundles->contentData.has_value());
        // The server counts over the whole test, so zero here means that none of the cases so far
        // went on to ask for the bundle.
        EXPECT_EQ(server.HitCount(BundlePath("lucys_trunk")), 0);
        // A local copy of that shape is treated as absent, never as version 0.
        WriteFile(fresh.path() / (c.contentVersion ? "ContentVersion.json" : "Versions.json"),
                  text);
        GameRun again(fresh.path());
        // Local copies are read during the first step. Without it the checks below would pass
        // simply because nothing had been read yet.
        game.Step();
        if (c.contentVersion) {
            EXPECT_FALSE(again.bundles->cachedContentData.has_value());
        } else {
            EXPECT_FALSE(again.bundles->cachedAssetBundleVersion.has_value());
        }
    }
}

TEST_F(AssetBundleManagerTest, DamagedVersionListsAreRefusedNeverKeptAndAskedForAgain) {
    // Each, taken as it stands, would cache bundles under version 0 or name a
    // file outside the bundle folder.
    struct Case {
        const char* fixture;
        // A part of the parser's message, so that a text refused for another reason does not pass.
        std::string reason;
    };
    const Case cases[] = {
        {"versions_empty.json", "names no bundle"},
        {"versions_no_list.json", "names no bundle"},
        {"versions_too_deep.json", "deep"},
        {"versions_parent_name.json", "not a plain file name"},
        {"versions_nameless.json", "not a plain file name"},
    };
    const std::string good =
        R"({"maxUpgrades":3,"versions":[{"assetBundleName":"lucys_trunk","assetBundleVersion":3}]})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::string text = ReadFile(fs::path(LANTERNHALL_TEST_DATA_DIR) / "content" / c.fixture);
        ASSERT_FALSE(text.empty());
        AssetBundleVersion list;
        std::string error;
        EXPECT_FALSE(AssetBundleManager::ReadVersionList(text, list, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;

        SetUp();
        // The server lives through all the cases and its counts add up, so each case compares with
        // the counts at its own start.
        const int listAsked = server.HitCount(Path("AssetBundleAndroidVersion.json"));
        const int bundleAsked = server.HitCount(BundlePath("lucys_trunk"));
        testsupport::TempDir fresh;
        testsupport::TestGame game;
        {
            GameRun run(fresh.path());
            tree.Versions(text, false);
            run.bundles->Get("lucys_trunk", 1, 3);
            ASSERT_TRUE(run.Until(game, [&] { return run.Events() > 0; }));
            EXPECT_EQ(run.errors, std::vector<std::string>{"lucys_trunk"});
            EXPECT_FALSE(run.bundles->assetBundleVersion.has_value());
            EXPECT_EQ(server.HitCount(BundlePath("lucys_trunk")), bundleAsked);
            EXPECT_FALSE(fs::exists(fresh.path() / "Versions.json")) << "never kept";

            // The next ask fetches the list again and, mended, the bundle comes.
            tree.Versions(good, false);
            run.bundles->Get("lucys_trunk", 1, 3);
            ASSERT_TRUE(run.Until(game, [&] { return !run.completed.empty(); }));
            // One fetch for the refused list and one for the good one. A refused list that was
            // held on to would leave this at one.
            EXPECT_EQ(server.HitCount(Path("AssetBundleAndroidVersion.json")), listAsked + 2);
        }
        // A local copy of that shape counts as absent.
        WriteFile(fresh.path() / "Versions.json", text);
        GameRun again(fresh.path());
        game.Step();
        EXPECT_FALSE(again.bundles->cachedAssetBundleVersion.has_value());
    }
}

TEST_F(AssetBundleManagerTest, FailuresInARowWaitLongerEachTimeUpToTheCap) {
    server.SetFailure(Path("AssetBundleAndroidVersion.json"),
                      testsupport::TestHttpServer::Failure::Status500);
    testsupport::TestGame game;
    GameRun run(data.path());
    std::vector<double> failedAt;
    // As the loader does: ask again as soon as the last one failed.
    for (int i = 0; i < 8; ++i) {
        // The errors pile up over the loop, so each pass waits for one more than it started with.
        size_t before = run.errors.size();
        run.bundles->Get("lucys_trunk", 1, 3);
        ASSERT_TRUE(game.RunUntil(
            [&] {
                run.bundles->GetHttp()->WaitForActivity(2);
                return run.errors.size() > before;
            },
            20000));
        // Engine time, which moves with the frames, so the long waits are measured in game seconds
        // and do not depend on how fast the test runs.
        failedAt.push_back(engine::Time::unscaledTime());
    }
    EXPECT_EQ(run.bundles->ConsecutiveFailures(), 8);
    // Eight failures leave seven gaps. The wait doubles from 1 second and stops at 32: after the
    // third failure it is 4, after the sixth 32, and after the seventh still 32. The extra second
    // allowed below covers the request itself and the frames around it.
    const double expected[] = {1, 2, 4, 8, 16, 32, 32};
    for (size_t i = 1; i < failedAt.size(); ++i) {
        double gap = failedAt[i] - failedAt[i - 1];
        EXPECT_GE(gap, expected[i - 1]) << "after failure " << i;
        EXPECT_LT(gap, expected[i - 1] + 1.0) << "after failure " << i;
    }
    // One success ends the run: the next request goes at once.
    server.ClearFailures();
    run.bundles->Get("lucys_trunk", 1, 3);
    ASSERT_TRUE(run.Until(game, [&] { return !run.completed.empty(); }));
    EXPECT_EQ(run.bundles->ConsecutiveFailures(), 0);
    EXPECT_EQ(run.bundles->RemainingRetryWait(), 0.0);
    // A bundle already in the cache never waits, failures or not.
    server.SetFailure(Path("ContentData.json"), testsupport::TestHttpServer::Failure::Status500);
    run.bundles->GetContent();
    // Eight errors are left from the loop, so the ninth is the failed content request, which
    // starts a new wait.
    ASSERT_TRUE(run.Until(game, [&] { return run.errors.size() > 8; }));
    run.bundles->Get("lucys_trunk", 1, 3);
    double asked = engine::Time::unscaledTime();
    ASSERT_TRUE(run.Until(game, [&] { return run.completed.size() > 1; }));
    // Half a second is less than the shortest wait of 1 second, so a request that had been held
    // back would fail here.
    EXPECT_LT(engine::Time::unscaledTime() - asked, 0.5);
}

TEST_F(AssetBundleManagerTest, FailedVersionListIsFetchedAgainByTheNextRequest) {
    server.SetFailure(Path("AssetBundleAndroidVersion.json"),
                      testsupport::TestHttpServer::Failure::Status500);
    testsupport::TestGame game;
    GameRun run(data.path());
    run.bundles->Get("lucys_trunk", 1, 3);
    ASSERT_TRUE(run.Until(game, [&] { return run.Events() > 0; }));
    // The failed list leaves nothing behind, so the next request has to fetch it again, which the
    // count of 2 below confirms.
    EXPECT_EQ(run.bundles->GetMaxUpgrades(), -1);
    server.ClearFailures();
    run.bundles->Get("lucys_trunk", 1, 3);
    ASSERT_TRUE(run.Until(game, [&] { return run.Events() > 1; }));
    EXPECT_EQ(run.completed.size(), 1u);
    EXPECT_EQ(server.HitCount(Path("AssetBundleAndroidVersion.json")), 2);
}

TEST_F(AssetBundleManagerTest, UnsafeBundleNameFailsAloneAndNothingIsRequested) {
    testsupport::TestGame game;
    GameRun run(data.path());
    // Both are asked for before any frame runs, so the refused name is pending together with a
    // good one and must not take it down.
    run.bundles->Get("../evil", 1, 3);
    run.bundles->Get("light_tower", 1, 3);
    ASSERT_TRUE(run.Until(game, [&] { return run.Events() >= 2; }));
    EXPECT_EQ(run.errors, std::vector<std::string>{"../evil"});
    // The number is the third argument of Get, not the bundle's version: light_tower is at version
    // 1 in the list and still completes with 3.
    EXPECT_EQ(run.completed, (std::vector<std::pair<std::string, int32_t>>{{"light_tower", 3}}));
    // The path is checked as written and as it reads once the two dots are resolved, since an HTTP
    // client may do that before it sends the request.
    EXPECT_EQ(server.HitCount(kBase + "/Android/../evil.bundle"), 0);
    EXPECT_EQ(server.HitCount("/lanternhall/Platforms/evil.bundle"), 0);
}

TEST_F(AssetBundleManagerTest, VersionFilesWithoutTheMarkParseToo) {
    tree.ContentVersion(R"({"version":2})", false);
    tree.Versions(
        R"({"maxUpgrades":1,"versions":[{"assetBundleName":"light_tower","assetBundleVersion":1}]})",
        false);
    testsupport::TestGame game;
    GameRun run(data.path());
    run.content->LoadContent();
    run.bundles->Get("light_tower", 1, 3);
    ASSERT_TRUE(run.Until(game, [&] { return run.Events() > 0 && run.content->contentLoaded; }));
    EXPECT_TRUE(run.errors.empty());
    EXPECT_EQ(run.bundles->GetMaxUpgrades(), 1);
    EXPECT_EQ(ReadFile(data.path() / "ContentVersion.json"), R"({"version":2})");
}

TEST_F(AssetBundleManagerTest, UnreadableLocalCopiesCountAsAbsent) {
    // The brace ends the last hex escape; a hex digit in its place would be read as part of it.
    // One file is broken and the other is good with a mark, which shows that each is judged by
    // itself and that a mark in a local copy does no harm.
    WriteFile(data.path() / "Versions.json", "\xEF\xBB\xBF{broken");
    WriteFile(data.path() / "ContentVersion.json", kBom + R"({"version":2})");
    Stale("content", 2);
    testsupport::TestGame game;
    GameRun run(data.path());
    game.Step();
    EXPECT_FALSE(run.bundles->cachedAssetBundleVersion.has_value());
    ASSERT_TRUE(run.bundles->cachedContentData.has_value());
    EXPECT_EQ(run.bundles->cachedContentData->version, 2u);
}

// One id is the beginning of the other, so matching file names or stored entries by prefix would
// mix up the two scenes.
TEST_F(AssetBundleManagerTest, TwoLightTowerIdsKeepTheirOwnLayoutsAndAtlases) {
    testsupport::TestGame game;
    GameRun run(data.path());
    run.bundles->Get("light_tower", 1, 3);
    run.bundles->Get("light_tower_activated", 1, 3);
    ASSERT_TRUE(run.Until(game, [&] { return run.Events() >= 2; }));
    ASSERT_TRUE(run.errors.empty());
    // Two requests made together share a single fetch of the version list.
    EXPECT_EQ(server.HitCount(Path("AssetBundleAndroidVersion.json")), 1);

    const SlotImage* plain =
        run.content->GetImage("light_tower", "lamp", 0, SlotImage::ImageType::Screen);
    const SlotImage* lit =
        run.content->GetImage("light_tower_activated", "lamp", 0, SlotImage::ImageType::Screen);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(plain->name, "lamp");
    EXPECT_EQ(lit->name, "lamp_lit");

    // The one-argument lookup follows the current location.
    GameManager::LocationId = "light_tower_activated";
    GameManager::SceneVersion = 0;
    EXPECT_EQ(run.assets->GetSprite(std::string("lamp")),
              run.assets->GetSpriteFromAtlas("light_tower_activated", "lamp_lit"));
    EXPECT_EQ(run.assets->GetSprite(std::string("no_item")), nullptr);

    // Layouts and atlases are stored apart, so each has to be removed by its own call.
    run.content->RemoveLayers("light_tower");
    run.assets->RemoveSpriteAtlas("light_tower");
    EXPECT_EQ(run.content->GetAllLayersByScene("light_tower", 0), nullptr);
    EXPECT_NE(run.content->GetAllLayersByScene("light_tower_activated", 0), nullptr);
    EXPECT_EQ(run.assets->GetSpriteAtlas("light_tower"), nullptr);
    EXPECT_NE(run.assets->GetSpriteAtlas("light_tower_activated"), nullptr);

    // The next download stores them again.
    run.bundles->Get("light_tower", 1, 3);
    ASSERT_TRUE(run.Until(game, [&] { return run.Events() >= 3; }));
    EXPECT_NE(run.content->GetAllLayersByScene("light_tower", 0), nullptr);
}

// One person's bundle is held at a time: while anna is loading or loaded, requests for bob are
// ignored, and no library_bob bundle is on the server.
TEST_F(AssetBundleManagerTest, LibraryPersonLoadsOnceUntilUnloaded) {
    engine::AssetBundleWriter w;
    w.Add("story.json", "{}");
    tree.Bundle("library_anna", w);
    testsupport::TestGame game;
    GameRun run(data.path());
    int loaded = 0;
    run.events->Add(EventManager::LIBRARY_PERSON_LOADED, nullptr, "t", [&] { ++loaded; });
    run.bundles->LoadPersonAssetBundle("anna", true);
    run.bundles->LoadPersonAssetBundle("bob", true);
    ASSERT_TRUE(run.Until(game, [&] { return loaded > 0; }));
    // A second load would raise its event late, so some frames pass before the count is checked.
    game.StepFrames(5);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(run.bundles->GetLibraryText("story"), std::optional<std::string>("{}"));
    // Asked again now that anna is loaded; the first request for bob came while she was still
    // loading.
    run.bundles->LoadPersonAssetBundle("bob", true);
    game.StepFrames(5);
    EXPECT_EQ(loaded, 1);
    run.bundles->UnloadPersonAssetBundle();
    EXPECT_FALSE(run.bundles->IsLibraryPersonAssetBundleLoaded());
    EXPECT_FALSE(run.bundles->GetLibraryText("story").has_value());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A scene bundle's atlas pages are checked whole when it arrives and decoded
// only when first drawn. A cut or changed page fails the bundle as damaged and
// drops its cached copy, so that the loader's next try fetches it again; a page
// that passes the check but does not decode shows a placeholder when first
// drawn, and its bundle leaves the cache the same way.
TEST_F(AssetBundleManagerTest, AtlasPagesAreCheckedOnArrivalAndDecodedWhenFirstDrawn) {
    const std::string id = "lucys_trunk";
    const fs::path cached = CacheFile(id, 3);
    {
        testsupport::TestGame game;
        GameRun run(data.path());
        run.bundles->Get(id, 1, 3);
        ASSERT_TRUE(run.Until(game, [&] { return run.Events() > 0; }));
        ASSERT_TRUE(run.errors.empty());
        auto atlas = run.assets->GetSpriteAtlas(id);
        ASSERT_NE(atlas, nullptr);
        const engine::TexturePtr page = atlas->pages().at(0);
        // The size is known while the page is still undecoded. The call to pixels() further down
        // is what decodes it.
        EXPECT_FALSE(page->decoded());
        EXPECT_EQ(page->width(), 4);
        EXPECT_EQ(page->pixels(), engine::Png::Decode(SmallPng())->pixels);
        EXPECT_TRUE(fs::exists(cached));
    }

    const engine::Bytes good = SmallPng();
    engine::Bytes flipped = good;
    // Flips one bit and keeps the length, so the damage can be found only by checking the content,
    // not the size.
    flipped[flipped.size() / 2] ^= 0x10;
    const struct {
        const char* what;
        engine::Bytes page;
    } damaged[] = {
        {"a page cut short", engine::Bytes(good.begin(), good.end() - 5)},
        {"a page with a changed byte", flipped},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        // Empties the cache, where a good copy from the run before would otherwise be used instead
        // of the damaged download.
        fs::remove_all(data.path() / std::string(engine::BundleCache::kFolderName));
        tree.SceneBundle(id, "key_screen", d.page);
        testsupport::TestGame game;
        GameRun run(data.path());
        const int hits = server.HitCount(BundlePath(id));
        run.bundles->Get(id, 1, 3);
        ASSERT_TRUE(run.Until(game, [&] { return run.Events() > 0; }));
        EXPECT_EQ(run.errors, std::vector<std::string>{id});
        EXPECT_EQ(run.bundles->LastFailureCause(), AssetBundleManager::FailureCause::Damaged);
        EXPECT_EQ(run.bundles->LastFailureFile(), id + ".bundle");
        EXPECT_EQ(run.assets->GetSpriteAtlas(id), nullptr);
        EXPECT_FALSE(fs::exists(cached));

        // Mended on the server, the next try fetches it again and loads it.
        tree.SceneBundle(id, "key_screen");
        // Clears the first failure, or the wait below would end at once on the old error.
        run.errors.clear();
        run.bundles->Get(id, 1, 3);
        ASSERT_TRUE(run.Until(game, [&] { return !run.completed.empty() || !run.errors.empty(); }));
        EXPECT_TRUE(run.errors.empty());
        // One fetch for the damaged bundle and one for the mended one. Had the damaged copy stayed
        // in the cache, there would have been no second fetch.
        EXPECT_EQ(server.HitCount(BundlePath(id)), hits + 2);
        EXPECT_NE(run.assets->GetSpriteAtlas(id), nullptr);
    }

    // Whole but undecodable: found only when drawn, with the handler game::Boot sets.
    fs::remove_all(data.path() / std::string(engine::BundleCache::kFolderName));
    tree.SceneBundle(id, "key_screen", PageThatDoesNotInflate());
    // The handler is global and stays set until it is replaced, so the test takes it out again at
    // its end.
    engine::SetUnreadablePictureHandler(&AssetBundleManager::OnUnreadablePage);
    {
        testsupport::TestGame game;
        GameRun run(data.path());
        run.bundles->Get(id, 1, 3);
        ASSERT_TRUE(run.Until(game, [&] { return run.Events() > 0; }));
        EXPECT_TRUE(run.errors.empty());
        auto atlas = run.assets->GetSpriteAtlas(id);
        ASSERT_NE(atlas, nullptr);
        // The page passed the check on arrival, so the bundle is still cached here. The pixels()
        // call below makes the difference.
        ASSERT_TRUE(fs::exists(cached));
        const engine::TexturePtr page = atlas->pages().at(0);
        // The first decode happens here and fails. The placeholder keeps the page's 4x4 size, so
        // the frames of the atlas still fit and its sprites stay usable.
        const std::vector<uint8_t>& px = page->pixels();
        ASSERT_EQ(px.size(), 4u * 4u * 4u);
        for (size_t i = 0; i < px.size(); i += 4) {
            EXPECT_EQ(px[i + 3], 255) << "the placeholder is opaque";
            EXPECT_EQ(px[i], px[i + 1]);
        }
        EXPECT_FALSE(fs::exists(cached)) << "the bundle is fetched again at its next load";
        EXPECT_TRUE(atlas->GetSprite("lamp") != nullptr);
    }
    engine::SetUnreadablePictureHandler(nullptr);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Gives 0 when the file cannot be read, which the test rules out before it compares. A file that
// is replaced by a new one normally gets another inode even when the bytes are the same, so this
// shows a rewrite that comparing the text would miss.
ino_t Inode(const fs::path& p) {
    // The word struct is needed because a function of the same name hides the type.
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The version files' local copies are durable writes: a start whose server
// answers the same texts leaves them as they are, a changed text replaces them.
TEST_F(AssetBundleManagerTest, LocalVersionCopiesAreWrittenOnlyWhenTheServersTextChanges) {
    const fs::path versions = data.path() / std::string(AssetBundleManager::VersionFileName);
    const fs::path content = data.path() / std::string(AssetBundleManager::ContentVersionFileName);
    {
        testsupport::TestGame game;
        GameRun run(data.path());
        LoadAll(game, run);
    }
    const ino_t versionsFile = Inode(versions);
    const ino_t contentFile = Inode(content);
    ASSERT_NE(versionsFile, 0u);
    ASSERT_NE(contentFile, 0u);
    {
        testsupport::TestGame game;
        GameRun run(data.path());
        LoadAll(game, run);
        EXPECT_TRUE(run.errors.empty());
    }
    EXPECT_EQ(Inode(versions), versionsFile) << "rewritten with the same text";
    EXPECT_EQ(Inode(content), contentFile) << "rewritten with the same text";

    // Only maxUpgrades and the content version change; the bundles that LoadAll asks for keep
    // their versions in the list.
    const std::string newer = R"({"maxUpgrades":4,"versions":[
            {"assetBundleName":"lucys_trunk","assetBundleVersion":3},
            {"assetBundleName":"flyingobjects","assetBundleVersion":2}]})";
    tree.Versions(newer);
    tree.ContentVersion(R"({"version":3})");
    {
        testsupport::TestGame game;
        GameRun run(data.path());
        LoadAll(game, run);
        EXPECT_EQ(run.bundles->GetMaxUpgrades(), 4);
    }
    // The local copy has to match the server's text byte for byte, line breaks included and
    // without the mark, rather than being written out again from the parsed values.
    EXPECT_EQ(ReadFile(versions), newer);
    EXPECT_EQ(ReadFile(content), R"({"version":3})");
}

}  // namespace
}  // namespace game
