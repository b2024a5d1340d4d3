#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "game/drops/Drop.h"
#include "game/map/MapController.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ui/EnergyWindow.h"
#include "game/ui/TopPanelController.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace game {
namespace {

using namespace launchtest;
using Failure = testsupport::TestHttpServer::Failure;

const std::string kPlatforms = "/lanternhall/Platforms";

std::string BundlePath(const std::string& name) {
    return kPlatforms + "/Android/" + name + ".bundle";
}

std::string VideoPath(const std::string& id) {
    return "/lanternhall/DialogVideo/" + id + ".m4v";
}

int FlyingDrops() {
    int n = 0;
    for (Drop* d : engine::GameObject::FindObjectsOfType<Drop>()) {
        n += d->IsAvailable() ? 0 : 1;
    }
    return n;
}

bool InputEnabled() {
    engine::EventSystem* input = Map() != nullptr ? Map()->GetCurrentEventSystem() : nullptr;
    return input != nullptr && input->enabled();
}

// A game on a copy of the sample server, served over HTTP so a test can fail
// or slow down single files and count what was fetched.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        CopyServer(tree.path() / "site", 3);
        server = std::make_unique<testsupport::TestHttpServer>(tree.path() / "site");
        ASSERT_TRUE(server->IsRunning());
    }
    void TearDown() override {
        fills.clear();
        watch.Reset();
        game.reset();
        ResetStatics();
    }

    void Start(const std::string& fixture = "launch_progress.json") {
        game = BootAt(server->Url(""), data.path(), fixture);
        ASSERT_NE(Map(), nullptr);
    }

    // Every fill the loading overlay shows while it is up, in order.
    void WatchTheBar() {
        watch = game->engine().Hook(engine::FramePhase::Render).Subscribe([this] {
            MapController* map = Map();
            if (map == nullptr || !map->sceneLoader ||
                !map->sceneLoader->gameObject()->activeInHierarchy()) {
                return;
            }
            const float fill = OverlayFill();
            if (fills.empty() || fills.back() != fill) {
                fills.push_back(fill);
            }
        });
    }

    // Frames pass faster than the server's real answers: the waits are long enough
    // in frames for a slow answer, and each frame lets transfers move.
    bool RunToScene(int index, int maxFrames = 4000) {
        return Until(
            *game, [&] { return ActiveScene(*game) == index; }, maxFrames, "the scene load");
    }
    void StepSecondsWithTransfers(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            game->io().http().WaitForActivity(1);
            game->StepFrames(1);
        }
    }

    // Brings the row into view and taps its play button.
    void TapPlay(int row) {
        ListWindow()->changingWindowScrollView->List()->JumpTo(row);
        game->StepFrames(1);
        ChangingSlot* slot = Row(ListWindow(), row);
        ASSERT_NE(slot, nullptr) << "row " << row;
        TapUi(*game, slot->playButton.Get());
    }

    testsupport::TempDir data;
    testsupport::TempDir tree;
    std::unique_ptr<testsupport::TestHttpServer> server;
    std::unique_ptr<testsupport::TestGame> game;
    std::vector<float> fills;
    engine::Subscription watch;
};

TEST_F(LaunchTest, TheStartLocationPaysWithADropThenLoadsItsSceneAndIsCachedTheSecondTime) {
    Start();
    const int32_t before = Energy();
    ChangingWindow* list = OpenList(*game, "sector_46");
    ASSERT_NE(list, nullptr);
    ChangingSlot* row = Row(list, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->gameObject()->name(), "lucys_trunk");
    EXPECT_EQ(row->energyCostText->text(), "10");
    EXPECT_EQ(row->startGamePlayText->text(), "Play");

    WatchTheBar();
    TapPlay(0);
    // Paid and saved at once; the icons fly from the counter to the button.
    EXPECT_EQ(Energy(), before - 10);
    SaveData saved = ReadSave(data.path());
    EXPECT_EQ(SavedResource(saved, Config::Resources::ENERGY), before - 10);
    EXPECT_EQ(SavedLastPlayed(saved, "sector_46"), "lucys_trunk");
    EXPECT_EQ(GameManager::LocationId, "lucys_trunk");
    EXPECT_TRUE(GameManager::DisableBackButton);
    EXPECT_FALSE(InputEnabled());
    EXPECT_EQ(FlyingDrops(), 17);  // a cost of 10 flies 50 / 3 icons
    EXPECT_FALSE(Map()->sceneLoader->gameObject()->activeSelf());

    ASSERT_TRUE(RunToScene(Config::GAME_SCENE_ID));
    EXPECT_EQ(GameManager::SceneVersion, 0);
    EXPECT_EQ(server->HitCount(BundlePath("lucys_trunk")), 1);
    // Its dialog video ships with the game.
    EXPECT_EQ(server->HitCount(VideoPath("built_in_dialog_video")), 0);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front(), 0.0f);
    EXPECT_GE(fills.back(), 0.5f);
    for (size_t i = 1; i < fills.size(); ++i) {
        EXPECT_GE(fills[i], fills[i - 1]) << "the bar went back at step " << i;
    }

    // Back from the scene with two stars on the location: the bundle comes from
    // the cache and the picture's version follows the stars.
    ASSERT_TRUE(BackOnMap(*game));
    GameManager::PlayerManager->AddScore("orvo", "sector_46", "lucys_trunk", 2500);
    OpenList(*game, "sector_46");
    TapPlay(0);
    ASSERT_TRUE(RunToScene(Config::GAME_SCENE_ID));
    EXPECT_EQ(server->HitCount(BundlePath("lucys_trunk")), 1);
    EXPECT_EQ(GameManager::SceneVersion, 2);
}

TEST(SceneVersionTest, FollowsTheStarsWithinTheVersionsALocationShips) {
    Location five;
    five.hoLocation.versions = {"a_v0", "a_v1", "a_v2", "a_v3", "a_v4"};
    Location three = five;
    three.hoLocation.versions = {"b_v0", "b_v1", "b_v2", "", ""};
    Location one = five;
    one.hoLocation.versions = {"c_v0", "", "", "", ""};
    Location story;
    story.isHO = false;
    story.isCutscene = true;
    struct Case {
        const char* what;
        const Location* location;
        int32_t stars;
        int32_t version;
    };
    const Case cases[] = {
        {"five versions, no star", &five, 0, 0},
        {"five versions, two stars", &five, 2, 2},
        {"five versions, four stars", &five, 4, 4},
        {"five versions, five stars", &five, 5, 4},
        {"three versions, four stars", &three, 4, 2},
        {"one version, five stars", &one, 5, 0},
        {"a story", &story, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapController::ChooseSceneVersion(*c.location, c.stars), c.version) << c.what;
    }
}

TEST_F(LaunchTest, ADialogVideoIsFetchedOnceWhileTheBarRunsFromAQuarterToAHalf) {
    // A slow answer holds the bar where the video starts.
    server->SetSlowSeconds(1.0);
    server->SetFailure(VideoPath("greenhouse_video"), Failure::Slow);
    Start();
    OpenList(*game, "sector_46");
    ASSERT_EQ(Row(ListWindow(), 1)->gameObject()->name(), "greenhouse");
    WatchTheBar();
    TapPlay(1);
    ASSERT_TRUE(RunToScene(Config::GAME_SCENE_ID));
    EXPECT_EQ(server->HitCount(VideoPath("greenhouse_video")), 1);
    EXPECT_TRUE(std::filesystem::exists(MapController::DialogVideoPath("greenhouse_video")));
    // The bundle fills the first quarter, the video waits at a quarter, the scene from a half.
    ASSERT_FALSE(fills.empty());
    const auto video = std::find(fills.begin(), fills.end(), 0.25f);
    ASSERT_NE(video, fills.end());
    for (auto it = fills.begin(); it != video; ++it) {
        EXPECT_LE(*it, 0.25f);
    }
    EXPECT_GE(fills.back(), 0.5f);

    // Stored now: the next launch goes from the bundle straight to the scene.
    server->ClearFailures();
    ASSERT_TRUE(BackOnMap(*game));
    EXPECT_FALSE(Map()->loadVideo);
    OpenList(*game, "sector_46");
    TapPlay(1);
    ASSERT_TRUE(RunToScene(Config::GAME_SCENE_ID));
    EXPECT_EQ(server->HitCount(VideoPath("greenhouse_video")), 1);
}

TEST_F(LaunchTest, ACutVideoIsNotKeptAndTheSceneStillLoads) {
    server->SetFailure(VideoPath("greenhouse_video"), Failure::Truncate);
    Start();
    OpenList(*game, "sector_46");
    TapPlay(1);
    ASSERT_TRUE(RunToScene(Config::GAME_SCENE_ID));
    EXPECT_EQ(server->HitCount(VideoPath("greenhouse_video")), 1);
    EXPECT_FALSE(std::filesystem::exists(MapController::DialogVideoPath("greenhouse_video")));
}

TEST(DialogVideoTest, OnlyASafeNamedVideoOfItsOwnIsFetched) {
    struct Case {
        const char* id;
        bool fetched;
    };
    const Case cases[] = {
        {"greenhouse_video", true}, {"", false},         {"built_in_dialog_video", false},
        {"../save", false},         {"a/b", false},      {".hidden", false},
        {"video name", false},      {"v-2.final", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapController::IsDownloadableDialogVideo(c.id), c.fetched) << c.id;
    }
}

TEST_F(LaunchTest, ALostConnectionShowsTheOfflineTextAndItsReturnRestartsTheDownload) {
    server->SetSlowSeconds(3.0);
    server->SetFailure(BundlePath("lucys_trunk"), Failure::Slow);
    Start();
    OpenList(*game, "sector_46");
    TapPlay(0);
    ASSERT_TRUE(Until(
        *game, [] { return Map()->sceneLoader->gameObject()->activeSelf(); }, 300, "the overlay"));
    game->StepSeconds(0.3);
    game->SetOnline(false);
    engine::Text* offline = Map()->sceneLoader->offlineText.Get();
    ASSERT_TRUE(Until(
        *game, [&] { return offline->gameObject()->activeSelf(); }, 300, "the offline text"));
    game->StepSeconds(4.0);
    // Being offline is no failure: nothing counted, nothing offered, still on the map.
    EXPECT_EQ(Map()->FailedDownloads(), 0);
    EXPECT_FALSE(Map()->backToMapButton->gameObject()->activeSelf());
    EXPECT_EQ(ActiveScene(*game), Config::MAP_SCENE_ID);

    server->ClearFailures();
    game->SetOnline(true);
    ASSERT_TRUE(RunToScene(Config::GAME_SCENE_ID, 600));
}

TEST_F(LaunchTest, ThreeFailedDownloadsOfferTheWayBackAndGiveTheEnergyBack) {
    server->SetFailure(BundlePath("lucys_trunk"), Failure::Status500);
    Start();
    const int32_t before = Energy();
    OpenList(*game, "sector_46");
    TapPlay(0);
    EXPECT_EQ(Energy(), before - 10);
    engine::Button* back = Map()->backToMapButton.Get();
    ASSERT_TRUE(Until(
        *game, [&] { return back->gameObject()->activeSelf(); }, 900, "the way back"));
    EXPECT_EQ(Map()->FailedDownloads(), MapController::DownloadFailuresBeforeBack);
    // Only the way back takes a tap: the bar is gone while the overlay is up.
    EXPECT_FALSE(GameManager::UIController->TopPanelController()->gameObject()->activeSelf());
    EXPECT_TRUE(InputEnabled());
    // Tries go on meanwhile, further apart each time.
    StepSecondsWithTransfers(2.0);
    EXPECT_EQ(Map()->FailedDownloads(), MapController::DownloadFailuresBeforeBack);
    StepSecondsWithTransfers(3.0);
    EXPECT_EQ(Map()->FailedDownloads(), MapController::DownloadFailuresBeforeBack + 1);

    MapController* failed = Map();
    TapUi(*game, back);
    ASSERT_TRUE(Until(
        *game, [&] { return Map() != nullptr && Map() != failed && Map()->startedUp(); }, 900,
        "the map afresh"));
    EXPECT_EQ(Energy(), before);
    EXPECT_EQ(SavedResource(ReadSave(data.path()), Config::Resources::ENERGY), before);
    EXPECT_FALSE(GameManager::DisableBackButton);
}

TEST_F(LaunchTest, InfiniteEnergyStartsAHiddenObjectRowButNotANewStory) {
    Start();
    // A story scene for the row to start in; the stories fill it later.
    game->engine().scenes().RegisterScene(Config::CUTSCENE_SCENE_ID, "Story", [] {});
    PlayerManager* player = GameManager::PlayerManager.Get();
    player->UnlockLocation("orvo", "sector_46", "railway_tower_2");
    player->SetResource(Config::Resources::ENERGY, 3);
    GameManager::EnergyManager->ApplyInfinityEnergy(3600);
    OpenList(*game, "sector_46");

    TapPlay(3);
    EXPECT_TRUE(GameManager::WindowManager->HasWindowType<EnergyWindow>());
    EXPECT_EQ(Energy(), 3);
    EXPECT_FALSE(GameManager::DisableBackButton);
    EXPECT_TRUE(InputEnabled());
    GameManager::WindowManager->RemoveWindow();
    // The list shows again under the closed shop and builds its rows anew.
    game->StepSeconds(1.5);

    TapPlay(0);
    EXPECT_TRUE(GameManager::DisableBackButton);
    EXPECT_EQ(Energy(), 3);
    ASSERT_TRUE(RunToScene(Config::GAME_SCENE_ID));
    EXPECT_EQ(Energy(), 3);
}

// Puzzles have their scene now (the puzzle tests play them from the list).
TEST_F(LaunchTest, AFreeLocationStartsAtOnceWithoutLeavingTheInputOff) {
    Start();
    OpenList(*game, "sector_46");
    const int32_t before = Energy();
    // A location that costs nothing has no drop to wait for: it starts at once.
    ListWindow()->changingWindowScrollView->List()->JumpTo(0);
    game->StepFrames(1);
    ChangingSlot* row = Row(ListWindow(), 0);
    ASSERT_NE(row, nullptr);
    Location costless = row->myLocation;
    costless.hoLocation.requiredResources = {{Config::Resources::ENERGY, 0}};
    const std::optional<LocationData> record = row->myLocationData;
    row->Create(costless, record);
    EXPECT_EQ(row->energyCostText->text(), "0");
    TapUi(*game, row->playButton.Get());
    EXPECT_EQ(FlyingDrops(), 0);
    EXPECT_EQ(Energy(), before);
    ASSERT_TRUE(RunToScene(Config::GAME_SCENE_ID, 300));
}

TEST_F(LaunchTest, TheReducedPeriodChargesTheSecondRowOnBlueButtons) {
    Start("reduced_energy_period.json");
    const int32_t before = Energy();
    OpenList(*game, "sector_46");
    ChangingSlot* row = Row(ListWindow(), 0);
    EXPECT_EQ(row->energyCostText->text(), "1");
    EXPECT_EQ(row->playButton->gameObject()->GetComponent<engine::Image>()->sprite()->name,
              ChangingSlot::BlueButton);
    TapPlay(0);
    EXPECT_EQ(Energy(), before - 1);
    EXPECT_EQ(FlyingDrops(), 2);  // 5 / 3 icons
}

TEST_F(LaunchTest, RowsTurnGreenWithTheirFullCostWhenTheReducedPeriodEnds) {
    Start("reduced_energy_period.json");
    ChangingWindow* list = OpenList(*game, "sector_46");
    EXPECT_FALSE(list->rewardVideoButton->activeSelf());
    EXPECT_TRUE(GameManager::UIController->GetTopElement(Config::Resources::ENERGY_REWARD_VIDEO)
                    ->activeSelf());
    // Away past the period's end: the countdown runs out on the way back.
    game->Pause();
    game->JumpWallClock(11 * 60);
    game->Resume();
    game->StepSeconds(2.0);
    for (int i = 0; i < 2; ++i) {
        ChangingSlot* row = Row(list, i);
        EXPECT_EQ(row->energyCostText->text(), "10") << i;
        EXPECT_EQ(row->playButton->gameObject()->GetComponent<engine::Image>()->sprite()->name,
                  ChangingSlot::GreenButton)
            << i;
    }
    EXPECT_TRUE(list->rewardVideoButton->activeSelf());
    EXPECT_FALSE(GameManager::UIController->GetTopElement(Config::Resources::ENERGY_REWARD_VIDEO)
                     ->activeSelf());
}

}  // namespace
}  // namespace game
