#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/TimeManager.h"
#include "game/rewards/daily/ReturnToGameGiftController.h"
#include "game/rewards/daily/ReturnToGameWindow.h"
#include "game/safe/SafeController.h"
#include "game/save/SaveFile.h"
#include "game/shop/EnergyManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/game/shop/ShopBoot.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace game {
namespace {

using namespace shoptest;
using R = Config::Resources;

constexpr int64_t kStart = 1767225600;  // 2026-01-01, the tests' usual clock
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

ReturnToGameGift Gift(const std::string& id, R resource, int32_t amount, int32_t absence) {
    ReturnToGameGift g;
    g.giftId = id;
    g.resource = resource;
    g.numberOfResource = amount;
    g.timeToCollectGift = absence;
    return g;
}

// The save a run starts from, when the folder has none yet.
struct Fixture {
    int64_t lastStart = 0;
    std::optional<std::string> giftInTurn;
    bool permanentEnergy = false;
};

void PlaceFixture(const std::filesystem::path& dir, const Fixture& f) {
    const std::filesystem::path source =
        std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "save" / "map_progress.json";
    SaveData data;
    std::string error;
    ASSERT_TRUE(SaveFile::FromJsonText(maptest::ReadAll(source), data, error)) << error;
    data.playerInfo->lastStartGameTimestamp = f.lastStart;
    if (f.giftInTurn) {
        data.returnToGameGiftSaveData = ReturnToGameGiftSaveData{*f.giftInTurn, {}};
    }
    if (f.permanentEnergy) {
        data.shopData = ShopData{};
        data.shopData->pernamentEnergy = true;
    }
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(SaveFile::Write(dir / std::string(PlayerManager::SaveFileName),
                                dir / "TempSave.dat", SaveFile::Encode(data)));
}

struct GiftRun {
    int64_t at = kStart;
    Fixture fixture;
    // The content's gifts replaced as the content arrives.
    std::optional<std::vector<ReturnToGameGift>> gifts;
};

// The game booted as the app does, up to the map's finished start-up.
std::unique_ptr<testsupport::TestGame> Boot(const std::filesystem::path& dir, const GiftRun& r) {
    startup_test::ResetStatics();
    if (!engine::FileUtil::Exists(dir / std::string(PlayerManager::SaveFileName))) {
        PlaceFixture(dir, r.fixture);
    }
    testsupport::TestGame::Options t;
    t.boot = true;
    t.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    t.dataDir = dir;
    t.startUnixMs = r.at * 1000;
    auto game = std::make_unique<testsupport::TestGame>(t);
    if (r.gifts) {
        EXPECT_TRUE(startup_test::Until(
            *game,
            [] {
                GameLoader* loader = startup_test::Loader();
                if (loader != nullptr && loader->orvoGDPRPopup &&
                    loader->orvoGDPRPopup->gameObject()->activeInHierarchy()) {
                    loader->orvoGDPRPopup->Accept();
                }
                return GameManager::ContentManager &&
                       GameManager::ContentManager->GetMap("orvo") != nullptr;
            },
            8000, "the content"));
        auto* map = const_cast<MapDatabase*>(GameManager::ContentManager->GetMap("orvo"));
        if (map != nullptr) {
            map->additionalFeature.returnToGameGiftContainer.gifts = *r.gifts;
        }
    }
    EXPECT_TRUE(startup_test::RunToMap(*game));
    game->StepFrames(3);
    return game;
}

// The run ends as the app's does: the pause saves.
void EndRun(std::unique_ptr<testsupport::TestGame>& game) {
    game->Pause();
    game.reset();
}

ReturnToGameGiftController& Gifts() {
    return *GameManager::PlayerManager->ReturnToGameGiftController();
}
ReturnToGameWindow* Window() {
    return dynamic_cast<ReturnToGameWindow*>(
        GameManager::UIController->windowsCreator->Get(WindowType::ReturnToGameWindow));
}
// The outside services that heard the event.
size_t ServicesThatLogged(const std::filesystem::path& dir, const std::string& event) {
    std::set<std::string> services;
    for (const Logged& l : AnalyticsLog(dir)) {
        if (l.event == event) {
            services.insert(l.service);
        }
    }
    return services.size();
}
bool Shown(const BaseWindow* w) {
    return w != nullptr && GameManager::WindowManager->IsLastWindow(w) &&
           w->gameObject()->activeInHierarchy();
}
engine::GameObject* GiftIcon() {
    return GameManager::UIController->_returnToGameGiftPanel.Get();
}
bool GiftIconShown() {
    return GiftIcon() != nullptr && GiftIcon()->activeSelf();
}
bool SafeShown() {
    engine::GameObject* safe = GameManager::UIController->safePanel.Get();
    return safe != nullptr && safe->activeSelf();
}
void Tap(testsupport::TestGame& game, engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    launchtest::TapUi(game, go->GetComponent<engine::Image>());
    game.StepFrames(2);
}
// Opens the window from the map's gift button.
void OpenWindow(testsupport::TestGame& game) {
    ASSERT_TRUE(GiftIconShown());
    Tap(game, GiftIcon());
    game.StepFrames(2);
    ASSERT_TRUE(Shown(Window()));
}
// The button the gift in turn shows: play for infinite energy, else claim.
void Claim(testsupport::TestGame& game) {
    ReturnToGameWindow* w = Window();
    engine::GameObject* button =
        w->playButton->activeSelf() ? w->playButton.Get() : w->claimButton.Get();
    Tap(game, button);
    game.StepSeconds(ReturnToGameWindow::CLOSE_DELAY_AFTER_CLAIM + 0.3);
}

// Gifts A (an hour away) and B (a day away) take turns over the runs; the
// absence is measured from one run's first map opening to the next.
TEST(ReturnToGameGift, GiftsTakeTurnsAsTheAbsencesReachTheirTimes) {
    testsupport::TempDir dir;
    GiftRun r;
    r.gifts = {
        {Gift("gift_a", R::MAIN_CURRENCY, 100, kHour), Gift("gift_b", R::ENERGY, 1800, kDay)}};
    struct Step {
        int64_t at;
        bool due;
        const char* inTurnAfter;  // after the claim of a due gift
    };
    const Step steps[] = {
        {kStart, false, "gift_a"},                          // a new stamp: nobody was away
        {kStart + 2 * kHour, true, "gift_b"},               // away two hours: A
        {kStart + 3 * kHour, false, "gift_b"},              // away one hour: B needs a day
        {kStart + 3 * kHour + kDay + 300, true, "gift_a"},  // a day: B, A next again
        {kStart + 5 * kHour + kDay + 300, true, "gift_b"},  // two hours: A once more
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "run at +" << (s.at - kStart) << " s");
        r.at = s.at;
        auto game = Boot(dir.path(), r);
        EXPECT_EQ(GiftIconShown(), s.due);
        EXPECT_EQ(GameManager::ReturnToGameGiftStatus, s.due);
        EXPECT_FALSE(SafeShown() && GiftIconShown()) << "they share one place";
        // The stamp is the map's opening, a few seconds of start-up after the boot.
        EXPECT_NEAR(static_cast<double>(GameManager::PlayerManager->LastStartGameTimestamp()),
                    static_cast<double>(s.at), 60.0);
        if (s.due) {
            OpenWindow(*game);
            Claim(*game);
            EXPECT_FALSE(Shown(Window()));
        }
        EXPECT_EQ(Gifts().CurrentGiftId, s.inTurnAfter);
        EndRun(game);
        EXPECT_EQ(SavedGame(dir.path()).returnToGameGiftSaveData->currentGiftId, s.inTurnAfter);
    }
}

// A due gift left unclaimed stays in turn but must be earned again by the
// next absence, which counts from the last run's map opening, not from the
// run before; a second map opening in a run tests nothing.
TEST(ReturnToGameGift, AnUnclaimedGiftIsDueAgainOnlyAfterAWholeAbsence) {
    testsupport::TempDir dir;
    GiftRun r;
    r.gifts = {{Gift("gift_a", R::MAIN_CURRENCY, 100, kHour)}};
    r.fixture.lastStart = kStart - 2 * kHour;
    struct Step {
        int64_t at;
        bool due;
    };
    const Step steps[] = {
        {kStart, true},                          // two hours since the saved start
        {kStart + 30 * 60, false},               // half an hour since the first run's opening
        {kStart + 30 * 60 + kHour + 300, true},  // a whole hour since the second
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "run at +" << (s.at - kStart) << " s");
        r.at = s.at;
        auto game = Boot(dir.path(), r);
        EXPECT_EQ(GiftIconShown(), s.due);
        EXPECT_EQ(Gifts().CurrentGiftId, "gift_a");
        if (!s.due) {
            // The map again, two hours later in the same run: no second test.
            game->JumpWallClock(2.0 * kHour);
            ASSERT_TRUE(launchtest::BackOnMap(*game));
            game->StepFrames(3);
            EXPECT_FALSE(GiftIconShown());
            EXPECT_NEAR(static_cast<double>(GameManager::PlayerManager->LastStartGameTimestamp()),
                        static_cast<double>(s.at), 60.0);
        }
        EndRun(game);
    }
}

// An owner of permanent energy never gets an infinite-energy gift, however
// long away; it stays in turn, and the safe keeps its place.
TEST(ReturnToGameGift, PermanentEnergyNeverShowsAnEnergyGift) {
    testsupport::TempDir dir;
    GiftRun r;
    r.fixture.permanentEnergy = true;
    r.fixture.giftInTurn = "gift_energy";
    r.fixture.lastStart = kStart - 400 * kDay;
    for (const int64_t at : {kStart, kStart + 30 * kDay}) {
        r.at = at;
        auto game = Boot(dir.path(), r);
        EXPECT_FALSE(GiftIconShown());
        EXPECT_EQ(Gifts().CurrentGiftId, "gift_energy");
        EXPECT_EQ(SafeShown(), GameManager::PlayerManager->SafeController()->GetSafesCount() > 0);
        EndRun(game);
    }
}

// Without gifts the feature is off: no test, no stamp, no icon.
TEST(ReturnToGameGift, AnEmptyListTestsNothingAndShowsNothing) {
    testsupport::TempDir dir;
    GiftRun r;
    r.gifts = std::vector<ReturnToGameGift>{};
    r.fixture.lastStart = kStart - 30 * kDay;
    auto game = Boot(dir.path(), r);
    EXPECT_EQ(Gifts().GetGiftsCount(), 0);
    EXPECT_FALSE(GiftIconShown());
    EXPECT_TRUE(GameManager::CheckReturnToGameGiftStatus) << "the test never ran";
    EXPECT_EQ(GameManager::PlayerManager->LastStartGameTimestamp(), kStart - 30 * kDay);
    EXPECT_EQ(Gifts().CurrentGiftId, "");
    EXPECT_EQ(Gifts().GetGift(0), nullptr);
    EXPECT_EQ(Gifts().GetResource("gift_energy"), R::NONE);
}

// A saved gift the content no longer has falls back to the first, at once in
// the save too.
TEST(ReturnToGameGift, ASavedGiftGoneFromTheContentFallsBackToTheFirst) {
    testsupport::TempDir dir;
    GiftRun r;
    r.fixture.giftInTurn = "gift_gone";
    auto game = Boot(dir.path(), r);
    EXPECT_EQ(Gifts().CurrentGiftId, "gift_energy");
    EXPECT_EQ(SavedGame(dir.path()).returnToGameGiftSaveData->currentGiftId, "gift_energy");
}

TEST(ReturnToGameGift, AnEnergyGiftReadsItsDurationInItsLargestUnits) {
    const std::pair<int32_t, const char*> cases[] = {
        {1800, "30m"}, {3600, "01h"}, {7200, "02h 00m"}, {2 * 86400, "02d 00h"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(ReturnToGameWindow::DurationText(seconds), text) << seconds << " s";
    }
}

// The sample's hour of infinite energy: the window ignores Back, its play
// button starts (or lengthens) infinite energy, which a restart keeps, and
// the safe comes back to its place.
TEST(ReturnToGameGift, TheEnergyGiftStartsInfiniteEnergyThatOutlastsARestart) {
    struct Case {
        const char* name;
        int64_t runningBefore;  // seconds of infinite energy left at the start
    };
    for (const Case& c : {Case{"none running", 0}, Case{"ten minutes left", 600}}) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        GiftRun r;
        r.fixture.lastStart = kStart - 3 * kDay;
        r.fixture.giftInTurn = "gift_energy";
        auto game = Boot(dir.path(), r);
        if (c.runningBefore > 0) {
            GameManager::EnergyManager->ApplyInfinityEnergy(static_cast<int32_t>(c.runningBefore));
        }
        ASSERT_TRUE(GiftIconShown());
        EXPECT_FALSE(SafeShown()) << "the gift holds the safe's place";
        OpenWindow(*game);
        ReturnToGameWindow* w = Window();
        EXPECT_EQ(w->giftDurationText->text(), "01h");
        EXPECT_TRUE(w->playButton->activeSelf());
        EXPECT_FALSE(w->claimButton->activeSelf());
        EXPECT_TRUE(w->particles->transform()->Find("ENERGY")->gameObject()->activeSelf());
        EXPECT_FALSE(w->particles->transform()->Find("MAIN_CURRENCY")->gameObject()->activeSelf());

        game->PressBack();
        game->StepFrames(3);
        ASSERT_TRUE(Shown(w)) << "Back does nothing: the gift must be claimed";

        Claim(*game);
        EXPECT_FALSE(Shown(w));
        EXPECT_FALSE(GameManager::DisableBackButton);
        EXPECT_TRUE(GameManager::EnergyManager->InfinityEnergy());
        const int64_t left =
            GameManager::TimeManager->GetSeconds(std::string(EnergyManager::InfinityEnergyId));
        EXPECT_NEAR(static_cast<double>(left), 3600.0 + static_cast<double>(c.runningBefore), 5.0);
        EXPECT_FALSE(GiftIconShown());
        EXPECT_EQ(SafeShown(), GameManager::PlayerManager->SafeController()->GetSafesCount() > 0);
        EXPECT_EQ(Gifts().CurrentGiftId, "gift_coins");
        EXPECT_GE(ServicesThatLogged(dir.path(), "return_to_game_gift"), 2u) << "both paths";
        EndRun(game);

        r.at = kStart + 10 * 60;
        game = Boot(dir.path(), r);
        EXPECT_TRUE(GameManager::EnergyManager->InfinityEnergy()) << "after a restart";
        EXPECT_FALSE(GiftIconShown());
    }
}

// The coins are paid once however often Claim is tapped; the next gift is
// saved before the window waits for the coins to fly and closes.
TEST(ReturnToGameGift, TheCoinGiftPaysOnceAndSavesTheNextGiftBeforeItCloses) {
    testsupport::TempDir dir;
    GiftRun r;
    r.fixture.lastStart = kStart - 8 * kDay;
    r.fixture.giftInTurn = "gift_coins";
    auto game = Boot(dir.path(), r);
    OpenWindow(*game);
    ReturnToGameWindow* w = Window();
    EXPECT_EQ(w->giftNumberText->text(), "300");
    EXPECT_FALSE(w->giftDurationText->gameObject()->activeSelf());
    EXPECT_NE(w->resourceImage->sprite(), nullptr) << "the coin's picture";
    EXPECT_TRUE(w->particles->transform()->Find("MAIN_CURRENCY")->gameObject()->activeSelf());
    const int32_t coins = Amount(R::MAIN_CURRENCY);

    Tap(*game, w->claimButton.Get());
    Tap(*game, w->claimButton.Get());
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + 300);
    EXPECT_EQ(SavedGame(dir.path()).returnToGameGiftSaveData->currentGiftId, "gift_energy")
        << "saved before the window closes";
    game->StepSeconds(1.0);
    EXPECT_TRUE(Shown(w)) << "the coins fly first";
    game->StepSeconds(ReturnToGameWindow::CLOSE_DELAY_AFTER_CLAIM);
    EXPECT_FALSE(Shown(w));
    EXPECT_EQ(Amount(R::MAIN_CURRENCY), coins + 300);
    EXPECT_EQ(SavedAmount(SavedGame(dir.path()), R::MAIN_CURRENCY), coins + 300);
}

}  // namespace
}  // namespace game
