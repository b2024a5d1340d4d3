#include "engine/input/Input.h"
#include "engine/platform/LocalShareSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/localization/LanguageManager.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/progression/challenges/ui/ChallengeWindow.h"
#include "game/rewards/events/EffectsManager.h"
#include "game/rewards/events/GameEffectIcon.h"
#include "game/rewards/events/GameEventIcon.h"
#include "game/rewards/events/GameEventManager.h"
#include "game/rewards/events/GameEventPromoCodeWindow.h"
#include "game/rewards/events/GameEventWindow.h"
#include "game/rewards/events/GameEventWindowContentPart.h"
#include "game/shop/ui/InternalShopWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/game/shop/ShopBoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

namespace game {
namespace {

using namespace shoptest;
using D = GameEventWindowData::WindowDestination;
using R = Config::Resources;

constexpr int64_t kSummerStart = 1780272000;  // the sample event's start, 2026-06-01
constexpr int64_t kSummerEnd = 1893456000;
constexpr int64_t kJuly = kSummerStart + 30 * 86400;
constexpr const char* kSummer = "summer_game_event";
constexpr int64_t kFairEnd = 4102444800;  // the sample's event challenge, 2100-01-01

GameEventWindow* EventWindow() {
    return dynamic_cast<GameEventWindow*>(GameManager::UIController->GameEventWindow());
}
GameEventManager& Events() {
    return *GameManager::GameEventManager;
}
GameEventIcon* EventIcon() {
    return GameManager::UIController->gameEventIcon.Get();
}
bool Shown(const BaseWindow* w) {
    return GameManager::WindowManager->IsLastWindow(w) && w->gameObject()->activeInHierarchy();
}
bool Active(const engine::Ref<engine::Button>& b) {
    return b.Get() != nullptr && b->gameObject()->activeSelf();
}
std::vector<D> Destinations() {
    std::vector<D> out;
    for (const auto& part : EventWindow()->parts()) {
        out.push_back(part->destination());
    }
    return out;
}
GameEventWindowContentPart* Screen(int i) {
    return EventWindow()->parts().at(static_cast<size_t>(i)).Get();
}
engine::LocalShareSheet& Sheet(testsupport::TestGame& game) {
    return game.platform()->share();
}
int LoggedCount(const std::filesystem::path& dir, const std::string& event) {
    int n = 0;
    for (const shoptest::Logged& l : AnalyticsLog(dir)) {
        n += l.event == event ? 1 : 0;
    }
    return n;
}
// The outside services that heard the event: the game's own analytics and
// the publisher's gateway each reach at least one.
size_t ServicesThatLogged(const std::filesystem::path& dir, const std::string& event) {
    std::set<std::string> services;
    for (const shoptest::Logged& l : AnalyticsLog(dir)) {
        if (l.event == event) {
            services.insert(l.service);
        }
    }
    return services.size();
}

// Taps a button of the screen on show, as a finger would.
void Tap(testsupport::TestGame& game, const engine::Ref<engine::Button>& button) {
    ASSERT_NE(button.Get(), nullptr);
    launchtest::TapUi(game, button->gameObject()->GetComponent<engine::Image>());
    game.StepFrames(2);
}
// Pages right with the arrow, through the slide.
void PageRight(testsupport::TestGame& game, int times = 1) {
    for (int i = 0; i < times; ++i) {
        Tap(game, EventWindow()->rightArrow);
        game.StepSeconds(GameEventWindow::SwitchScreenAnimTime + 0.1);
    }
}
int PageOf(D destination) {
    const std::vector<D> list = Destinations();
    auto it = std::find(list.begin(), list.end(), destination);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

GameEventWindowData ScreenOf(D destination, const std::string& title) {
    GameEventWindowData d;
    d.WindowTitleId = "event_summer_title";
    d.TitleId = title;
    d.Destination = destination;
    return d;
}
GameEvent EventOf(const std::string& id, std::vector<GameEventWindowData> screens) {
    GameEvent e;
    e.Id = id;
    e.InitialTimestamp = kSummerStart;
    e.EndTimestamp = kSummerEnd;
    e.WindowData = std::move(screens);
    return e;
}

struct EventsRun {
    int64_t startUnix = kJuly;
    std::string fixture = "map_progress.json";
    // The content's events replaced as the content arrives.
    std::optional<std::vector<GameEvent>> events;
    // The challenge service's slot emptied once the map has started.
    bool noChallenges = false;
    // Changes to the content's events, made as the content arrives.
    std::function<void(std::vector<GameEvent>&)> editEvents;
};

// The game booted as the app does, up to the map's finished start-up.
std::unique_ptr<testsupport::TestGame> Boot(const std::filesystem::path& dir, const EventsRun& r) {
    startup_test::ResetStatics();
    std::filesystem::create_directories(dir);
    if (!r.fixture.empty() &&
        !engine::FileUtil::Exists(dir / std::string(PlayerManager::SaveFileName))) {
        maptest::PlaceSave(dir, r.fixture);
    }
    testsupport::TestGame::Options t;
    t.boot = true;
    t.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    t.dataDir = dir;
    t.startUnixMs = r.startUnix * 1000;
    auto game = std::make_unique<testsupport::TestGame>(t);
    if (r.events || r.editEvents) {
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
        // Another map's content: the same database with other events.
        auto* map = const_cast<MapDatabase*>(GameManager::ContentManager->GetMap("orvo"));
        if (map != nullptr && r.events) {
            map->gameEvents.Events = *r.events;
        }
        if (map != nullptr && r.editEvents) {
            r.editEvents(map->gameEvents.Events);
        }
    }
    EXPECT_TRUE(startup_test::RunToMap(*game));
    if (r.noChallenges) {
        GameManager::ChallengeManager.Reset();
    }
    game->StepFrames(3);
    return game;
}

// The window of the events not introduced yet comes 1.5 s after the map's start.
void AwaitWindow(testsupport::TestGame& game) {
    game.StepSeconds(MapController::GameEventWindowDelay + 0.2);
}

// Two events of two screens and one: the first introduction pages through
// all three in content order, and the map button shows the first event.
TEST(GameEventsInPlay, TheFirstIntroductionShowsEveryScreenOfTheNewEventsInOrder) {
    testsupport::TempDir dir;
    EventsRun r;
    r.events = {EventOf("a_game_event", {ScreenOf(D::NextWindow, "event_summer_head"),
                                         ScreenOf(D::Hangar, "event_summer_kite")}),
                EventOf("b_game_event", {ScreenOf(D::None, "event_summer_share")})};
    auto game = Boot(dir.path(), r);
    ASSERT_FALSE(Shown(EventWindow())) << "the window waits for the map to settle";
    AwaitWindow(*game);
    ASSERT_TRUE(Shown(EventWindow()));
    EXPECT_EQ(Destinations(), (std::vector<D>{D::NextWindow, D::Hangar, D::None}));
    EXPECT_EQ(Screen(0)->title->text(),
              GameManager::LanguageManager->GetLockit("event_summer_head"));
    EXPECT_EQ(Screen(0)->windowTitle->text(),
              GameManager::LanguageManager->GetLockit("event_summer_title"));
    EXPECT_TRUE(Screen(0)->windowTitle->upperCase());
    const std::vector<bool> closable = {Active(Screen(0)->closeButton),
                                        Active(Screen(1)->closeButton),
                                        Active(Screen(2)->closeButton)};
    EXPECT_EQ(closable, (std::vector<bool>{false, false, true}));

    struct Step {
        int screen;
        bool left;
        bool right;
    };
    for (const Step& s : {Step{0, false, true}, Step{1, true, true}, Step{2, true, false}}) {
        if (s.screen > 0) {
            PageRight(*game);
        }
        EXPECT_EQ(EventWindow()->currentScreen(), s.screen);
        EXPECT_EQ(Active(EventWindow()->leftArrow), s.left) << "screen " << s.screen;
        EXPECT_EQ(Active(EventWindow()->rightArrow), s.right) << "screen " << s.screen;
    }

    ASSERT_NE(EventIcon(), nullptr);
    EXPECT_TRUE(EventIcon()->gameObject()->activeInHierarchy());
    EXPECT_EQ(EventIcon()->gameEvent()->Id, "a_game_event");
    EXPECT_EQ(EventIcon()->_counterText->text(),
              Helper::FormatTime(GameManager::TimeManager->GetSeconds("a_game_event")));
    const SaveData saved = SavedGame(dir.path());
    ASSERT_TRUE(saved.gameEventsData.has_value());
    EXPECT_EQ(saved.gameEventsData->initedGameEventsIds,
              (std::vector<std::string>{"a_game_event", "b_game_event"}));

    // The last screen's main button closes the window.
    Tap(*game, Screen(2)->goButton);
    EXPECT_FALSE(GameManager::UIController->IsWindowStacked(WindowType::GameEventWindow));
}

// The event challenge's screen shows only while an event challenge runs;
// without the challenge service none does, and nothing reopens the window.
TEST(GameEventsInPlay, TheChallengeScreenNeedsARunningEventChallenge) {
    for (const bool withChallenges : {true, false}) {
        SCOPED_TRACE(withChallenges ? "the challenge service runs" : "its slot is empty");
        testsupport::TempDir dir;
        EventsRun r;
        r.noChallenges = !withChallenges;
        auto game = Boot(dir.path(), r);
        AwaitWindow(*game);
        ASSERT_TRUE(Shown(EventWindow()));
        std::vector<D> expected = {D::NextWindow, D::Hangar, D::EventChallenge, D::Share,
                                   D::ShareWithPromoCodeAndEffect};
        if (!withChallenges) {
            expected.erase(expected.begin() + 2);
        } else {
            ASSERT_NE(GameManager::ChallengeManager->GetEventChallenge(), nullptr)
                << "the sample's summer fair challenge";
            GameEventWindowContentPart* challenge = Screen(2);
            EXPECT_TRUE(Active(challenge->eventChallengeButton));
            EXPECT_FALSE(Active(challenge->goButton));
        }
        EXPECT_EQ(Destinations(), expected);
        game->StepSeconds(2);
        EXPECT_TRUE(Shown(EventWindow()));
        EXPECT_EQ(EventWindow()->currentScreen(), 0);
    }
}

// The challenge screen counts the event challenge down and opens its window;
// when the challenge ends before the event, the window closes and comes back
// for the event without the challenge screen.
TEST(GameEventsInPlay, TheEventChallengesEndReopensTheWindowWithoutItsScreen) {
    testsupport::TempDir dir;
    EventsRun r;
    // The sample's summer fair challenge runs until 2100: here the event
    // lasts a day longer.
    r.startUnix = kFairEnd - 20;
    r.editEvents = [](std::vector<GameEvent>& events) {
        ASSERT_FALSE(events.empty());
        events.front().EndTimestamp = kFairEnd + 86400;
    };
    auto game = Boot(dir.path(), r);
    AwaitWindow(*game);
    ASSERT_TRUE(Shown(EventWindow()));
    const Challenge* fair = GameManager::ChallengeManager->GetEventChallenge();
    ASSERT_NE(fair, nullptr);
    ASSERT_EQ(fair->EndTimestamp, kFairEnd);
    const int page = PageOf(D::EventChallenge);
    ASSERT_GT(page, 0);
    for (int i = 0; i < EventWindow()->screensCount(); ++i) {
        EXPECT_EQ(Screen(i)->eventChallengeTimer->activeSelf(), i == page) << "screen " << i;
    }
    PageRight(*game, page);
    auto* timeLeft = Screen(page)
                         ->eventChallengeTimer->transform()
                         ->Find("TimeLeft")
                         ->gameObject()
                         ->GetComponent<engine::Text>();
    ASSERT_NE(timeLeft, nullptr);
    // The label moves on at the timer's ticks: up to a second behind the clock.
    auto showsTimeLeft = [&] {
        const int64_t left = ChallengeManager::SecondsLeft(*fair);
        return timeLeft->text() == Helper::FormatTime(left) ||
               timeLeft->text() == Helper::FormatTime(left + 1);
    };
    EXPECT_TRUE(showsTimeLeft()) << timeLeft->text();
    const std::string before = timeLeft->text();
    game->StepSeconds(2);
    EXPECT_TRUE(showsTimeLeft()) << timeLeft->text();
    EXPECT_NE(timeLeft->text(), before) << "the label follows the challenge's ticks";

    Tap(*game, Screen(page)->eventChallengeButton);
    game->StepFrames(3);
    BaseWindow* challengeWindow =
        GameManager::UIController->windowsCreator->Get(WindowType::ChallengeWindow);
    ASSERT_TRUE(Shown(challengeWindow));
    EXPECT_EQ(ChallengeWindow::ChallengeType, ChallengeManager::ChallengeType::EVENT);
    GameManager::WindowManager->RemoveWindow();
    game->StepFrames(3);
    ASSERT_TRUE(Shown(EventWindow()));
    EXPECT_EQ(EventWindow()->currentScreen(), page) << "no rebuild while the event challenge runs";

    game->StepSeconds(20);
    EXPECT_EQ(GameManager::ChallengeManager->GetEventChallenge(), nullptr);
    EXPECT_TRUE(Events().IsGameEventActive(kSummer));
    ASSERT_TRUE(Shown(EventWindow())) << "closed and shown again after 0.1 s";
    EXPECT_EQ(EventWindow()->currentScreen(), 0);
    EXPECT_EQ(PageOf(D::EventChallenge), -1);
    EXPECT_EQ(Destinations().front(), D::NextWindow);
}

// The first share of a run pays its reward before the sheet opens; a second
// share opens the sheet again and pays nothing.
TEST(GameEventsInPlay, ASecondShareInOneRunOpensTheSheetAgainWithoutAReward) {
    testsupport::TempDir dir;
    auto game = Boot(dir.path(), EventsRun{});
    AwaitWindow(*game);
    ASSERT_TRUE(Shown(EventWindow()));
    const int share = PageOf(D::Share);
    ASSERT_GT(share, 0);
    PageRight(*game, share);
    const int32_t gems = Amount(R::SPECIAL_CURRENCY);
    int perShare = 0;
    for (int press = 1; press <= 2; ++press) {
        Tap(*game, Screen(share)->goButton);
        EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), gems + 5) << "press " << press;
        ASSERT_EQ(Sheet(*game).requests().size(), static_cast<size_t>(press));
        EXPECT_EQ(Sheet(*game).requests().back().text, "https://example.invalid/lanternhall/share");
        if (press == 1) {
            perShare = LoggedCount(dir.path(), "share_event");
            EXPECT_GE(ServicesThatLogged(dir.path(), "share_event"), 2u) << "both paths";
        }
        EXPECT_EQ(LoggedCount(dir.path(), "share_event"), perShare * press);
    }
    EXPECT_EQ(SavedAmount(SavedGame(dir.path()), R::SPECIAL_CURRENCY), gems + 5);
    EXPECT_TRUE(Shown(EventWindow())) << "a screen before the last leaves the window open";
}

// The hangar screen opens the hangar at the event's objects; back from it,
// the window starts again at the first active event's first screen.
TEST(GameEventsInPlay, BackFromTheHangarTheWindowStartsAgainAtTheFirstScreen) {
    testsupport::TempDir dir;
    EventsRun r;
    r.noChallenges = true;
    auto game = Boot(dir.path(), r);
    AwaitWindow(*game);
    const int hangar = PageOf(D::Hangar);
    ASSERT_EQ(hangar, 1);
    PageRight(*game);
    Tap(*game, Screen(hangar)->goButton);
    game->StepSeconds(1.0);
    InternalShopWindow* shop = GameManager::UIController->InternalShopWindow();
    ASSERT_TRUE(Shown(shop));
    EXPECT_TRUE(EventWindow()->IsAnotherWindowShown());
    const FlyingObjectManager& flying = *GameManager::FlyingObjectManager;
    std::vector<std::string> listed;
    for (const MultiShopModel& row : shop->CreateFlyingObjectItems()) {
        listed.push_back(row.FlyingObjectData.Data.id);
    }
    EXPECT_NE(std::find(listed.begin(), listed.end(), "kite_gem"), listed.end())
        << "the running event's kite is for sale";
    EXPECT_EQ(listed.size(), flying.GetFlyingObjectsWithoutGameEvents().size() + 1)
        << "no daily object is bought in the fixture";

    GameManager::WindowManager->RemoveWindow();
    game->StepFrames(3);
    ASSERT_TRUE(Shown(EventWindow()));
    EXPECT_EQ(EventWindow()->currentScreen(), 0);
    EXPECT_EQ(EventWindow()->screensCount(), 4) << "the first event's screens, rebuilt";
    EXPECT_FALSE(EventWindow()->IsAnotherWindowShown());
    EXPECT_TRUE(Active(EventWindow()->rightArrow));
}

// The events of a run are fixed at its first map start: one that begins
// later waits for the next start of the app.
TEST(GameEventsInPlay, AnEventThatBeginsDuringTheRunWaitsForTheNextStart) {
    testsupport::TempDir dir;
    EventsRun r;
    r.startUnix = kSummerStart - 20;
    {
        auto game = Boot(dir.path(), r);
        game->StepSeconds(40);
        EXPECT_FALSE(Events().IsAnyGameEventActive());
        EXPECT_FALSE(GameManager::UIController->IsWindowStacked(WindowType::GameEventWindow));
        EXPECT_FALSE(EventIcon()->gameObject()->activeSelf());
        EXPECT_EQ(GameManager::TimeManager->Exist(kSummer), -1);
    }
    r.startUnix = kSummerStart + 60;
    auto game = Boot(dir.path(), r);
    EXPECT_TRUE(Events().IsGameEventActive(kSummer));
    AwaitWindow(*game);
    EXPECT_TRUE(Shown(EventWindow()));
}

// The sample runs its summer event as rounds of its months under one id: the
// map's button counts down to the month's end, and there the next round goes
// on without an end heard, its countdown to the next month's end.
TEST(GameEventsInPlay, AMonthsEndHandsTheEventToItsNextRound) {
    testsupport::TempDir dir;
    EventsRun r;
    r.startUnix = kJuly - 40;
    auto game = Boot(dir.path(), r);
    ASSERT_TRUE(Events().IsGameEventActive(kSummer));
    EXPECT_LT(GameManager::TimeManager->GetSeconds(kSummer), 40);
    AwaitWindow(*game);
    ASSERT_TRUE(Shown(EventWindow()));
    int finished = 0;
    engine::Subscription heard = Events().OnFinishGameEvent.Subscribe(
        [&](const std::string& id) { finished += id == kSummer ? 1 : 0; });
    game->StepSeconds(60);
    EXPECT_EQ(finished, 0);
    ASSERT_TRUE(Events().IsGameEventActive(kSummer));
    EXPECT_EQ(Events().ActiveGameEvents().front().EndTimestamp, 1785542400) << "2026-08-01";
    const int32_t left = GameManager::TimeManager->GetSeconds(kSummer);
    EXPECT_GT(left, 31 * 86400 - 60);
    EXPECT_LE(left, 31 * 86400);
    ASSERT_TRUE(EventIcon()->gameObject()->activeInHierarchy());
    EXPECT_EQ(EventIcon()->_counterText->text(), "30d 23h");
}

// An introduced event opens by itself once per player; after a restart only
// its map button opens it, at once.
TEST(GameEventsInPlay, AfterARestartOnlyTheMapButtonOpensAnIntroducedEvent) {
    testsupport::TempDir dir;
    {
        auto game = Boot(dir.path(), EventsRun{});
        AwaitWindow(*game);
        ASSERT_TRUE(Shown(EventWindow()));
    }
    auto game = Boot(dir.path(), EventsRun{});
    AwaitWindow(*game);
    game->StepSeconds(2);
    EXPECT_FALSE(GameManager::UIController->IsWindowStacked(WindowType::GameEventWindow));
    EXPECT_TRUE(Events().IsGameEventInited(kSummer));
    ASSERT_TRUE(EventIcon()->gameObject()->activeInHierarchy());
    EXPECT_NE(EventIcon()->_iconImage->sprite(), nullptr) << "the event's own badge";
    // The daily gifts open at the start; the player closes them.
    maptest::CloseDailyGifts(*game);
    launchtest::TapUi(*game, EventIcon()->_iconImage.Get());
    game->StepFrames(2);
    EXPECT_TRUE(Shown(EventWindow()));
    EXPECT_EQ(Screen(0)->destination(), D::NextWindow);
}

// The end of an event hides its button and ends its flying objects; a window
// rebuilt after the end has nothing to show and closes.
TEST(GameEventsInPlay, TheEventsEndHidesItsButtonAndClosesAWindowRebuiltAfterIt) {
    testsupport::TempDir dir;
    EventsRun r;
    r.startUnix = kSummerEnd - 30;
    r.noChallenges = true;
    auto game = Boot(dir.path(), r);
    AwaitWindow(*game);
    ASSERT_TRUE(Shown(EventWindow()));
    ASSERT_TRUE(EventIcon()->gameObject()->activeInHierarchy());
    int finished = 0;
    engine::Subscription heard = Events().OnFinishGameEvent.Subscribe([&](const std::string& id) {
        finished += id == kSummer ? 1 : 0;
        EXPECT_TRUE(Events().IsGameEventActive(id)) << "heard while still listed";
    });
    PageRight(*game);
    Tap(*game, Screen(1)->goButton);
    game->StepSeconds(1.0);
    ASSERT_TRUE(Shown(GameManager::UIController->InternalShopWindow()));
    game->StepSeconds(30);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Events().IsAnyGameEventActive());
    EXPECT_FALSE(EventIcon()->gameObject()->activeSelf());

    GameManager::WindowManager->RemoveWindow();
    game->StepFrames(3);
    EXPECT_FALSE(GameManager::UIController->IsWindowStacked(WindowType::GameEventWindow));
    EXPECT_FALSE(EventWindow()->gameObject()->activeSelf());
}

// The promo screen's share starts its effect (the code is spent with it) and
// pays no share reward.
TEST(GameEventsInPlay, ThePromoScreensShareStartsTheEffectAndSpendsTheCode) {
    testsupport::TempDir dir;
    EventsRun r;
    r.noChallenges = true;
    auto game = Boot(dir.path(), r);
    AwaitWindow(*game);
    EffectsManager& effects = *GameManager::EffectsManager;
    ASSERT_TRUE(effects.CanTrigger("effect_energy_code"));
    const int promo = PageOf(D::ShareWithPromoCodeAndEffect);
    ASSERT_EQ(promo, EventWindow()->screensCount() - 1);
    PageRight(*game, promo);
    GameEventWindowContentPart* screen = Screen(promo);
    EXPECT_TRUE(Active(screen->promoCodeButton));
    EXPECT_FALSE(screen->windowTitle->gameObject()->activeSelf());
    const int32_t gems = Amount(R::SPECIAL_CURRENCY);

    Tap(*game, screen->shareButton);
    ASSERT_NE(effects.GetActiveEffect("effect_energy_code"), nullptr);
    EXPECT_FALSE(Active(screen->promoCodeButton));
    EXPECT_TRUE(Active(screen->shareButton));
    EXPECT_TRUE(GameManager::UIController->gameEffectIcon->gameObject()->activeInHierarchy());
    EXPECT_EQ(Sheet(*game).requests().size(), 1u);
    EXPECT_EQ(Amount(R::SPECIAL_CURRENCY), gems) << "no share reward on this path";
    EXPECT_GE(ServicesThatLogged(dir.path(), "share_event"), 2u) << "both analytics paths";

    // The code window, opened as the screen did before, now starts nothing.
    const int64_t started = effects.GetActiveEffect("effect_energy_code")->InitTimestamp();
    const size_t running = effects.GetActiveEffects().size();
    GameManager::UIController->ShowGameEventPromoCodeWindow(screen->promoCode(),
                                                            screen->effectId());
    game->StepFrames(2);
    auto* codeWindow = dynamic_cast<GameEventPromoCodeWindow*>(
        GameManager::UIController->windowsCreator->Get(WindowType::GameEventPromoCodeWindow));
    launchtest::TapUi(*game, codeWindow->codeInputField.Get());
    game->StepFrames(2);
    for (char c : std::string("LANTERN")) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Text;
        e.text = static_cast<char32_t>(c);
        engine::Input::Push(e);
    }
    game->StepFrames(2);
    codeWindow->UsePromoCode();
    game->StepFrames(2);
    EXPECT_TRUE(Shown(codeWindow)) << "a spent code leaves the window open";
    EXPECT_EQ(effects.GetActiveEffects().size(), running);
    EXPECT_EQ(effects.GetActiveEffect("effect_energy_code")->InitTimestamp(), started);
}

}  // namespace
}  // namespace game
