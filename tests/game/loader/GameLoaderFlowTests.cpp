/*
 * Drives the whole start of the game, from the intro through the loader to the map, and checks
 * what the player sees and what the server is asked for. A test copies a server tree, boots the
 * game on it from files or over a local HTTP server, accepts the consent and steps frames until a
 * condition holds. Faults come in at chosen moments: a lost connection, slow or failing answers,
 * damaged bundles, a full device, an update demand or a bad save. The fixture holds the running
 * game, its data folder and the counters that the event and render hooks fill. Static state is
 * reset around each game, so what carries over between two starts is the data folder.
 */
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/platform/LocalAttribution.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/loader/AppUpdateRequiredPopup.h"
#include "game/loader/GameLoader.h"
#include "game/loader/Intro.h"
#include "game/loader/OrvoGDPRPopup.h"
#include "game/localization/LanguageManager.h"
#include "game/map/MapController.h"
#include "game/save/PlayerManager.h"
#include "tests/game/save/SaveTestWorld.h"
#include "tests/support/StartupHarness.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <vector>

namespace game {
namespace {

using namespace startup_test;

constexpr const char* kBundlePath = "/lanternhall/Platforms/Android/";

std::string BundlePath(const std::string& name) {
    return kBundlePath + name + ".bundle";
}

bool ActiveScene(testsupport::TestGame& game, int index) {
    return game.engine().scenes().activeSceneIndex() == index;
}

// There is no loader outside its own scene, so that case has to answer false instead of reaching
// through a null pointer. The conditions given to Until rely on this, as they are also asked
// during the intro.
bool PopupShown() {
    GameLoader* loader = Loader();
    return loader != nullptr && loader->orvoGDPRPopup &&
           loader->orvoGDPRPopup->gameObject()->activeInHierarchy();
}

bool OfflineShown() {
    GameLoader* loader = Loader();
    return loader != nullptr && loader->offlineText &&
           loader->offlineText->gameObject()->activeInHierarchy();
}

// Owns at most one game at a time together with the folders it works on. Tests call Start first,
// then CountContentLoads if they need counts, then AcceptConsent and RunToMap; the later helpers
// use the running game.
class StartupFlowTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override {
        // The game goes before the statics are reset, so that it is not torn down after the state
        // it uses has been cleared.
        game.reset();
        ResetStatics();
    }

    // Also serves as a restart: the old game is destroyed, but the data folder stays, so the next
    // game finds the prefs and save of the one before. A test that wants a true first start again
    // has to empty that folder itself.
    void Start(const std::string& url, bool offline = false) {
        game.reset();
        ResetStatics();
        game = Boot(url, data.path(), offline);
    }

    // Runs frames until scene 1's loader shows the consent popup, then accepts it.
    void AcceptConsent() {
        // A failed ASSERT leaves only this helper, not the calling test, so the test goes on after
        // it. The same holds for RunToMap and CountContentLoads.
        ASSERT_TRUE(Until(*game, PopupShown, 4000, "the consent popup"));
        Loader()->orvoGDPRPopup->Accept();
    }

    // Frames until the map scene is active, noting every fill and label the bar shows.
    void RunToMap() {
        engine::Subscription watch =
            game->engine().Hook(engine::FramePhase::Render).Subscribe([this] {
                GameLoader* loader = Loader();
                // Frames with the bar hidden, as in the offline view, add nothing to the record.
                if (loader == nullptr || !loader->loader || !loader->loader->activeInHierarchy()) {
                    return;
                }
                float fill = loader->Progress();
                // Only repeats in a row are dropped. A bar that fell back would add a smaller
                // value after a larger one, which the sorted check in the first-start test would
                // catch.
                if (fills.empty() || fills.back() != fill) {
                    fills.push_back(fill);
                }
                labels.insert(loader->loadingText->text());
            });
        ASSERT_TRUE(Until(
            *game, [&] { return ActiveScene(*game, Config::MAP_SCENE_ID); }, 6000,
            "the map scene"));
    }

    // Call this after Start, since it subscribes to the running game's events, and before
    // AcceptConsent, since content loading comes after the consent. Otherwise early loads could go
    // uncounted.
    void CountContentLoads() {
        ASSERT_TRUE(Until(
            *game, [] { return Loader() != nullptr; }, 600, "the loader"));
        contentSub = GameManager::EventManager->OnContentDownloaded.Subscribe(
            [this](const std::string&, const std::shared_ptr<MapDatabase>&) { ++contentLoads; });
        completedSub = GameManager::EventManager->OnAssetBundleDownloadCompleted.Subscribe(
            [this](const std::string& id, int32_t) { ++completed[id]; });
    }

    // Prefs and saves live here, so it outlasts each game within a test but not the test itself.
    testsupport::TempDir data;
    testsupport::TempDir server;
    std::unique_ptr<testsupport::TestGame> game;
    std::vector<float> fills;
    std::set<std::string> labels;
    int contentLoads = 0;
    engine::Subscription contentSub;
    // Counts finished downloads by bundle id, so a bundle reported twice shows as 2 and an
    // unexpected one as an extra entry.
    std::map<std::string, int> completed;
    engine::Subscription completedSub;
};

TEST_F(StartupFlowTest, FirstStartOverFileThenRestartSkipsIntroAndConsent) {
    auto tree = server.path() / "tree";
    // With 3, the tree offers the map bundles map_0, map_1 and map_2, and the fill values expected
    // below rest on that count.
    CopyServer(tree, 3);
    Start("file://" + tree.string());

    Intro* intro = engine::GameObject::FindObjectOfType<Intro>();
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(game->io().prefs().HasKey(Intro::IntroOneTimeKey));
    // One frame is enough for the intro to play and to store its key, which is what makes the
    // second start skip it.
    game->Step();
    EXPECT_TRUE(intro->played());
    EXPECT_TRUE(game->io().prefs().HasKey(Intro::IntroOneTimeKey));

    ASSERT_TRUE(Until(
        *game, [] { return Loader() != nullptr; }, 600, "the loader scene"));
    EXPECT_FALSE(game->io().prefs().HasKey(GameLoader::GDPRforOrvoKey));
    AcceptConsent();
    // The stored value is 0, so the default of -1 is needed to tell a written key from a missing
    // one.
    EXPECT_EQ(game->io().prefs().GetInt(GameLoader::GDPRforOrvoKey, -1), 0);
    // The consent reaches the attribution service through the ads and analytics gateway.
    EXPECT_TRUE(game->platform()->attribution().optedIn());
    RunToMap();

    ASSERT_FALSE(fills.empty());
    EXPECT_FLOAT_EQ(fills.front(), 0.0f);
    EXPECT_FLOAT_EQ(fills.back(), 1.0f);
    // The bar may stand still but must not run backwards on the way to the map.
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    // Each finished bundle of three moves the bar to its eighth, the last one to the half.
    for (float step : {0.125f, 0.25f, 0.5f}) {
        // Exact comparison works here because 0.125, 0.25 and 0.5 have exact float forms.
        EXPECT_NE(std::find(fills.begin(), fills.end(), step), fills.end()) << step;
    }
    // The third bundle climbs towards 0.375; nothing shows between that and the half.
    for (float f : fills) {
        EXPECT_FALSE(f > 0.375f && f < 0.5f) << f;
    }
    // A fill of 0.125 is 12.5 percent, and the tie goes to the even 12.
    EXPECT_TRUE(labels.count("12%")) << "bar labels";
    EXPECT_TRUE(labels.count("50%"));
    EXPECT_TRUE(labels.count("100%"));
    EXPECT_FALSE(GameManager::MapId.empty());
    const std::string mapId = GameManager::MapId;

    // Second run on the same data: no intro video, no popup, the same map.
    Start("file://" + tree.string());
    intro = engine::GameObject::FindObjectOfType<Intro>();
    ASSERT_NE(intro, nullptr);
    game->Step();
    EXPECT_FALSE(intro->played());
    // The popup could open and close again before the map comes, so each check remembers whether
    // it was seen, not just the last one.
    bool popupSeen = false;
    ASSERT_TRUE(Until(
        *game,
        [&] {
            popupSeen = popupSeen || PopupShown();
            return ActiveScene(*game, Config::MAP_SCENE_ID);
        },
        6000, "the map on the second start"));
    EXPECT_FALSE(popupSeen);
    EXPECT_EQ(GameManager::MapId, mapId);
}

TEST_F(StartupFlowTest, FailureDuringThirdBundleResumesThereAfterReconnection) {
    auto tree = server.path() / "tree";
    CopyServer(tree, 3);
    testsupport::TestHttpServer http(tree);
    ASSERT_TRUE(http.IsRunning());
    // The half-second delay keeps map_2 under way long enough for the connection to be cut in the
    // middle of it.
    http.SetSlowSeconds(0.5);
    http.SetFailure(BundlePath("map_2"), testsupport::TestHttpServer::Failure::Slow);
    Start(http.Url(""));
    CountContentLoads();
    AcceptConsent();
    ASSERT_TRUE(Until(
        *game, [] { return Loader()->requestedBundle() == "map_2"; }, 4000, "the third bundle"));
    // Two finished bundles at an eighth each give 2 * 0.125 = 0.25, with nothing yet for the
    // third.
    EXPECT_FLOAT_EQ(Loader()->Progress(), 0.25f);
    game->SetOnline(false);
    ASSERT_TRUE(Until(*game, OfflineShown, 600, "the offline view"));
    EXPECT_EQ(Loader()->phase(), GameLoader::Phase::Offline);
    EXPECT_EQ(Loader()->offlineText->text(), GameManager::LanguageManager->GetLockit("offline"));
    EXPECT_FALSE(Loader()->loader->activeSelf());
    // Clearing the delay before going back online lets the retried bundle arrive at normal speed.
    http.ClearFailures();
    game->SetOnline(true);
    RunToMap();

    // Resumed at the third bundle: the first two neither fetched nor counted again.
    EXPECT_EQ(http.HitCount(BundlePath("map_0")), 1);
    EXPECT_EQ(http.HitCount(BundlePath("map_1")), 1);
    // The cut request may already have reached the server, so the third bundle can be hit more
    // than once. Its completion is still counted once below.
    EXPECT_GE(http.HitCount(BundlePath("map_2")), 1);
    EXPECT_EQ(http.HitCount(BundlePath("map_3")), 0);
    // Comparing the whole map also shows that no other bundle id was reported.
    EXPECT_EQ(completed, (std::map<std::string, int>{{"map_0", 1}, {"map_1", 1}, {"map_2", 1}}));
    EXPECT_EQ(contentLoads, 2) << "the content is loaded again before the bundles go on";
    // ... from the bundle cache: a first run fetches the content bundle once, however
    // often its chain starts over.
    EXPECT_EQ(http.HitCount(BundlePath("content")), 1);
}

TEST_F(StartupFlowTest, ConnectionChangeWhileSecondBundleDownloadsFetchesEachBundleOnce) {
    auto tree = server.path() / "tree";
    CopyServer(tree, 3);
    testsupport::TestHttpServer http(tree);
    ASSERT_TRUE(http.IsRunning());
    http.SetSlowSeconds(0.3);
    http.SetFailure(BundlePath("map_1"), testsupport::TestHttpServer::Failure::Slow);
    Start(http.Url(""));
    CountContentLoads();
    AcceptConsent();
    ASSERT_TRUE(Until(
        *game, [] { return Loader()->requestedBundle() == "map_1"; }, 4000, "the second bundle"));
    // The event is sent twice with a frame between while map_1 is still under way, though the
    // connection itself never drops. A loader that began a second chain for either event would
    // fetch bundles again or load the content twice.
    GameManager::EventManager->Dispatch(EventManager::INTERNET_CONNECTION_CHANGED_EVENT);
    game->Step();
    GameManager::EventManager->Dispatch(EventManager::INTERNET_CONNECTION_CHANGED_EVENT);
    RunToMap();

    for (const char* name : {"map_0", "map_1", "map_2"}) {
        EXPECT_EQ(http.HitCount(BundlePath(name)), 1) << name;
    }
    EXPECT_EQ(completed, (std::map<std::string, int>{{"map_0", 1}, {"map_1", 1}, {"map_2", 1}}));
    // Here the content stays at one load, unlike after a real loss of connection, where the chain
    // starts over and loads it again.
    EXPECT_EQ(contentLoads, 1);
}

TEST_F(StartupFlowTest, OfflineAtStartShowsTheOfflineTextAndGoesOnWhenReachable) {
    auto tree = server.path() / "tree";
    CopyServer(tree, 3);
    Start("file://" + tree.string(), true);
    ASSERT_TRUE(Until(*game, OfflineShown, 2000, "the offline view"));
    const std::string offline = Loader()->offlineText->text();
    EXPECT_EQ(offline, GameManager::LanguageManager->GetLockit("offline"));
    // The expected text above comes from the same lookup as the key itself, so this shows
    // separately that the key is really there.
    EXPECT_TRUE(GameManager::LanguageManager->HasLockit("offline"));
    // Three seconds offline must not move the start along: no consent popup and no map until the
    // connection is back.
    game->StepSeconds(3.0);
    EXPECT_TRUE(ActiveScene(*game, Config::MAIN_SCENE_ID));
    EXPECT_FALSE(PopupShown());
    game->SetOnline(true);
    AcceptConsent();
    RunToMap();
}

TEST_F(StartupFlowTest, RequiredUpdateStopsTheChainUnderItsPopup) {
    auto tree = server.path() / "tree";
    CopyServer(tree, 3);
    WriteAll(tree / "lanternhall" / "AppUpdateRequired.json",
             R"({"Data":[{"Platform":"Android","Version":"1.4.0"}]})");
    Start("file://" + tree.string());
    ASSERT_TRUE(Until(
        *game, [] { return Loader() != nullptr; }, 600, "the loader"));
    // Set before the consent is accepted, because the version check follows it. The installed
    // 1.3.9 counts as 10309, below the 10400 of the 1.4.0 in the file.
    Loader()->appUpdateRequiredPopup->installedVersion = "1.3.9";
    AcceptConsent();
    ASSERT_TRUE(Until(
        *game, [] { return Loader()->appUpdateRequiredPopup->IsShown(); }, 600,
        "the update popup"));
    game->StepSeconds(3.0);
    EXPECT_TRUE(ActiveScene(*game, Config::MAIN_SCENE_ID));
    // The phase stays at the check itself, and the content flag below shows that nothing after it
    // has run.
    EXPECT_EQ(Loader()->phase(), GameLoader::Phase::UpdateCheck);
    EXPECT_TRUE(Loader()->appUpdateRequiredPopup->content->activeSelf());
    EXPECT_FALSE(GameManager::ContentManager->contentLoaded);
    // A connection change does not get past the popup either.
    GameManager::EventManager->Dispatch(EventManager::INTERNET_CONNECTION_CHANGED_EVENT);
    game->StepSeconds(2.0);
    EXPECT_FALSE(GameManager::ContentManager->contentLoaded);
}

TEST_F(StartupFlowTest, WithoutPostIntroAndOfflineTheOfflineViewIsAtOnce) {
    Start("file:///nonexistent", true);
    // Past the intro into the loader's first frame.
    ASSERT_TRUE(Until(
        *game, [] { return Loader() != nullptr; }, 600, "the loader"));
    // Must be cleared before the next step, since the single frame below is expected to bring the
    // loader straight to the offline view.
    Loader()->enablePostIntro = false;
    game->Step();
    EXPECT_TRUE(OfflineShown());
    EXPECT_EQ(Loader()->phase(), GameLoader::Phase::Offline);
}

TEST_F(StartupFlowTest, FirstStartOverRealHttpReachesTheMap) {
    auto tree = server.path() / "tree";
    CopyServer(tree, 3);
    testsupport::TestHttpServer http(tree);
    ASSERT_TRUE(http.IsRunning());
    Start(http.Url(""));
    AcceptConsent();
    RunToMap();
    EXPECT_EQ(fills.back(), 1.0f);
    // A first start without trouble asks for each of these bundles exactly once.
    for (const char* name : {"content", "map_0", "map_1", "map_2"}) {
        EXPECT_EQ(http.HitCount(BundlePath(name)), 1) << name;
    }
}

// The same text field serves the unreachable server, the damaged bundle and the full device, so a
// true answer doesn't say which one is meant. Tests compare the text for that.
bool UnreachableShown() {
    GameLoader* loader = Loader();
    return loader != nullptr && loader->unreachableText &&
           loader->unreachableText->gameObject()->activeInHierarchy();
}

TEST_F(StartupFlowTest, ContentServerThatKeepsFailingIsNamedWhileTheLoaderKeepsTrying) {
    auto tree = server.path() / "tree";
    CopyServer(tree, 3);
    testsupport::TestHttpServer http(tree);
    ASSERT_TRUE(http.IsRunning());
    // The version list sits beside the Android folder and is no bundle, so BundlePath can't build
    // its path. With it failing, the chain can't get as far as the bundles.
    const std::string versions = "/lanternhall/Platforms/AssetBundleAndroidVersion.json";
    http.SetFailure(versions, testsupport::TestHttpServer::Failure::Status500);
    Start(http.Url(""));
    AcceptConsent();
    ASSERT_TRUE(Until(*game, UnreachableShown, 6000, "the unreachable text"));
    EXPECT_GE(Loader()->failedAttempts(), GameLoader::UnreachableAfterFailures);
    EXPECT_EQ(Loader()->unreachableText->text(),
              GameManager::LanguageManager->GetLockit("content_server_unreachable"));
    EXPECT_TRUE(GameManager::LanguageManager->HasLockit("content_server_unreachable"));
    EXPECT_FALSE(OfflineShown());

    // Still trying, each time a little later: not once a second.
    const int hits = http.HitCount(versions);
    game->StepSeconds(30.0);
    // Trying once a second would add around 30 hits in these 30 seconds, so a limit of 4 tells a
    // growing delay from a fixed one.
    const int more = http.HitCount(versions) - hits;
    EXPECT_GE(more, 1) << "it keeps trying";
    EXPECT_LE(more, 4) << "with the delay doubling from the third failure on";
    EXPECT_TRUE(UnreachableShown());

    // Going offline shows the offline text instead; the server back, the map loads.
    game->SetOnline(false);
    ASSERT_TRUE(Until(*game, OfflineShown, 600, "the offline view"));
    EXPECT_FALSE(UnreachableShown());
    http.ClearFailures();
    game->SetOnline(true);
    ASSERT_TRUE(Until(
        *game, [] { return Loader()->phase() == GameLoader::Phase::MapLoad; }, 8000,
        "the map load"));
    EXPECT_FALSE(UnreachableShown());
    // Getting through to the map load clears the count, so a later failure starts from zero again.
    EXPECT_EQ(Loader()->failedAttempts(), 0);
    RunToMap();
}

TEST_F(StartupFlowTest, TheLoaderSaysWhatIsWrongAndStopsWhereTryingAgainCannotHelp) {
    auto tree = server.path() / "tree";
    CopyServer(tree, 3);
    testsupport::TestHttpServer http(tree);
    ASSERT_TRUE(http.IsRunning());

    // A damaged bundle on the server: named at the first failure, and tried again.
    const std::filesystem::path map0 = tree / "lanternhall/Platforms/Android/map_0.bundle";
    // The good bytes are kept so that the same bundle can be put back later while the game is
    // still running.
    const std::string sound = ReadAll(map0);
    WriteAll(map0, "not a bundle at all");
    Start(http.Url(""));
    AcceptConsent();
    ASSERT_TRUE(Until(*game, UnreachableShown, 6000, "the damaged-file text"));
    EXPECT_EQ(Loader()->failedAttempts(), 1) << "said at once, not after three failures";
    const std::string damaged = Loader()->unreachableText->text();
    // The text carries the name of the file, so it is searched for that name instead of being
    // compared with the bare localized string.
    EXPECT_NE(damaged.find("map_0.bundle"), std::string::npos) << damaged;
    EXPECT_NE(damaged, GameManager::LanguageManager->GetLockit("content_server_unreachable"));
    EXPECT_TRUE(GameManager::LanguageManager->HasLockit("content_damaged"));
    // A damaged file on the server counts as a passing fault, unlike the full device further down,
    // where this flag must be true.
    EXPECT_FALSE(Loader()->stoppedForGood());
    const int hits = http.HitCount(BundlePath("map_0"));
    game->StepSeconds(30.0);
    EXPECT_GT(http.HitCount(BundlePath("map_0")), hits) << "the server's file may be mended";

    // Mended on the server: the next try loads the map and the words go.
    WriteAll(map0, sound);
    ASSERT_TRUE(Until(
        *game, [] { return Loader()->phase() == GameLoader::Phase::MapLoad; }, 8000,
        "the map load"));
    EXPECT_FALSE(UnreachableShown());

    // A full device: said at once, and no download is asked for again.
    game.reset();
    ResetStatics();
    // With the old folder, bundles would come from the cache and the consent would not be asked
    // again. The game is destroyed first so that nothing still uses the folder when it is removed.
    std::filesystem::remove_all(data.path());
    std::filesystem::create_directories(data.path());
    Start(http.Url(""));
    AcceptConsent();
    // Injected after the consent, so the start up to that point writes normally and the first
    // writes to fail are those that come after it.
    engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::Write, ENOSPC);
    const bool said = Until(*game, UnreachableShown, 6000, "the no-room text");
    // The injection is static and would outlive this test, so it is cleared before the ASSERT
    // below can return early.
    engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::None);
    ASSERT_TRUE(said);
    EXPECT_EQ(Loader()->unreachableText->text(),
              GameManager::LanguageManager->GetLockit("device_no_room"));
    EXPECT_TRUE(Loader()->stoppedForGood());
    const int asked = http.HitCount(BundlePath("content"));
    game->StepSeconds(30.0);
    // The count must stand still for 30 seconds, whereas the damaged bundle above had to be asked
    // for again in the same time.
    EXPECT_EQ(http.HitCount(BundlePath("content")), asked) << "trying again cannot help";
    EXPECT_TRUE(UnreachableShown());
}

TEST_F(StartupFlowTest, UnreadableSaveStopsTheStartWithAMessageAndQuits) {
    auto tree = server.path() / "tree";
    CopyServer(tree, 3);
    // A folder where the save should be: it cannot be read as a file (see the save tests).
    const auto save = data.path() / std::string(PlayerManager::SaveFileName);
    std::filesystem::create_directories(save);
    Start("file://" + tree.string());
    ASSERT_TRUE(Until(
        *game,
        [] { return Loader() != nullptr && Loader()->phase() == GameLoader::Phase::SaveProblem; },
        2000, "the save problem"));
    engine::GameObject* popup = Loader()->saveProblemPopup.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->activeInHierarchy());
    engine::Text* message = nullptr;
    // The popup has no direct handle on its message, so the text is found by its object's name.
    // Renaming that object in the scene breaks this search, and likewise the one for the quit
    // button.
    for (auto* t : popup->GetComponentsInChildren<engine::Text>(true)) {
        if (t->gameObject()->name() == "Message") {
            message = t;
        }
    }
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), GameManager::LanguageManager->GetLockit("save_unreadable"));

    // Nothing loads behind it, whatever the network does.
    game->StepSeconds(3.0);
    GameManager::EventManager->Dispatch(EventManager::INTERNET_CONNECTION_CHANGED_EVENT);
    game->StepSeconds(2.0);
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(GameManager::ContentManager->contentLoaded);
    EXPECT_FALSE(game->engine().quitRequested()) << "the player reads it first";

    engine::Button* quit = nullptr;
    for (auto* b : popup->GetComponentsInChildren<engine::Button>(true)) {
        if (b->gameObject()->name() == "QuitButton") {
            quit = b;
        }
    }
    ASSERT_NE(quit, nullptr);
    // Only the button asks to quit; the waits before it had to leave the engine running.
    quit->onClick.Dispatch();
    EXPECT_TRUE(game->engine().quitRequested());
    game->Step();
    // The folder must be left as it was, still empty, and no corrupt copy may appear beside it: a
    // save that can't be read is not treated as a damaged one.
    EXPECT_TRUE(std::filesystem::is_directory(save));
    EXPECT_TRUE(std::filesystem::is_empty(save));
    for (const auto& e : std::filesystem::directory_iterator(data.path())) {
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos);
    }
}

// Returns the first object with that name, or null when there is none, so callers check the result
// before using it.
engine::GameObject* Child(engine::GameObject* root, const std::string& name) {
    for (auto* t : root->GetComponentsInChildren<engine::Transform>(true)) {
        if (t->gameObject()->name() == name) {
            return t->gameObject();
        }
    }
    return nullptr;
}

// A save that lost a part: the player is told, with the name of the kept copy,
// before the start goes on; then the new game starts as a first start does.
TEST_F(StartupFlowTest, ADamagedSaveIsNamedBeforeTheStartGoesOnWithANewGame) {
    auto tree = server.path() / "tree";
    CopyServer(tree, 3);
    // The part is removed before sealing, so the seal is made over the shortened record and the
    // missing part is what the game has to notice.
    nlohmann::ordered_json record = savetest::CompleteRecordJson();
    record.erase("resourceData");
    const engine::Bytes file = savetest::SealedRecord(record);
    const auto save = data.path() / std::string(PlayerManager::SaveFileName);
    ASSERT_TRUE(engine::AtomicFile::Write(save, engine::ByteView(file)));
    Start("file://" + tree.string());
    ASSERT_TRUE(Until(
        *game,
        [] { return Loader() != nullptr && Loader()->phase() == GameLoader::Phase::SaveDamaged; },
        2000, "the damaged-save notice"));
    const std::string copy = GameManager::PlayerManager->DamagedSaveCopy();
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix.
    ASSERT_EQ(copy.rfind(std::string(PlayerManager::SaveFileName) + ".corrupt-", 0), 0u) << copy;
    EXPECT_EQ(engine::FileUtil::ReadBytes(data.path() / copy).bytes, file);
    engine::GameObject* popup = Loader()->damagedSavePopup.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->activeInHierarchy());
    std::string expected = GameManager::LanguageManager->GetLockit("save_damaged");
    // Replaces the three characters of the placeholder with the copy's name. A text without the
    // placeholder would make replace throw, so the localized string has to keep it.
    expected.replace(expected.find("{0}"), 3, copy);
    EXPECT_EQ(Loader()->damagedSaveText->text(), expected);

    // Nothing goes on behind it until the player has read it, not even when
    // the connection changes meanwhile.
    game->StepSeconds(3.0);
    GameManager::EventManager->Dispatch(EventManager::INTERNET_CONNECTION_CHANGED_EVENT);
    game->StepSeconds(1.0);
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(popup->activeInHierarchy());
    EXPECT_EQ(Loader()->phase(), GameLoader::Phase::SaveDamaged);
    engine::GameObject* ok = Child(popup, "ContinueButton");
    ASSERT_NE(ok, nullptr);
    ok->GetComponent<engine::Button>()->onClick.Dispatch();
    // The popup closes within the click itself, as no frame is stepped in between.
    EXPECT_FALSE(popup->activeInHierarchy());
    AcceptConsent();
    ASSERT_TRUE(Until(
        *game, [&] { return game->engine().scenes().activeSceneIndex() == 2; }, 6000, "the map"));
    // The starting amount shows that a new game began, since the damaged record had no resources
    // to take it from.
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::MAIN_CURRENCY),
              Config::START_MAIN_CURRENCY);
    EXPECT_EQ(engine::FileUtil::ReadBytes(data.path() / copy).bytes, file) << "the copy stays";
}

TEST_F(StartupFlowTest, TimeAwayOnTheMapMovesEveryTimerButTheEnergyRefill) {
    auto tree = server.path() / "tree";
    CopyServer(tree, 3);
    Start("file://" + tree.string());
    AcceptConsent();
    RunToMap();
    // The map scene becomes active before its controller has finished starting up, so timers are
    // added only after that.
    ASSERT_TRUE(Until(
        *game, [] { return GameManager::MapController && GameManager::MapController->startedUp(); },
        600, "the map's start-up"));
    TimeManager* timers = GameManager::TimeManager.Get();
    ASSERT_NE(timers, nullptr);
    timers->AddTimeEvent("upgrade_sector_46", 500);
    timers->AddTimeEvent("EnergyRefill", 500);
    game->Step();

    // The order matters: the clock has to move between Pause and Resume to count as time away, and
    // a frame follows before the timers are read.
    game->Pause();
    game->JumpWallClock(100);
    game->Resume();
    game->Step();
    // 500 - 100 = 400 seconds remain, while the refill timer keeps its 500. The tolerance of 1
    // covers the frames stepped around the pause.
    EXPECT_NEAR(timers->GetSeconds("upgrade_sector_46"), 400, 1);
    EXPECT_NEAR(timers->GetSeconds("EnergyRefill"), 500, 1);

    // A clock set back while away counts as no time away.
    int before = timers->GetSeconds("upgrade_sector_46");
    game->Pause();
    // Taken at face value, an hour backwards would lengthen the timer from about 400 to about 4000
    // seconds, but it has to stay where it was.
    game->wallClock().AdvanceSeconds(-3600);
    game->Resume();
    game->Step();
    EXPECT_NEAR(timers->GetSeconds("upgrade_sector_46"), before, 1);
}

}  // namespace
}  // namespace game
