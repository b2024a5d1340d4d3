/*
 * Runs the game's start-up, resets the static slots and cross-scene state, and watches the network
 * and touches. Awake claims Instance or destroys a duplicate object; Start and Update do nothing
 * unless this component holds Instance. Start records reachability, launches the poll and then
 * calls Init, which reaches each service through its slot, so services must have filled their
 * slots by then. The poll reports changes through the event bus.
 */
#include "game/core/GameManager.h"
#include "game/rewards/daily/NewDailyRewardSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Reachability.h"
#include "game/audio/AudioManager.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/localization/LanguageManager.h"
#include "game/minigames/wheel/GameLoader.h"
#include "game/monetizr/MonetizrManager.h"
#include "game/offers/SpecialOffersManager.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/progression/library/LibraryManager.h"
#include "game/promotions/SpecialPromotionWindow.h"
#include "game/promotions/SpecialPromotionsManager.h"
#include "game/rewards/events/GameEventWindowContentPart.h"
#include "game/rewards/news/DailyNewsManager.h"
#include "game/save/PCSettings.h"
#include "game/save/PlayerManager.h"
#include "game/save/StartUpSaves.h"
#include "game/services/GameNotificationManager.h"
#include "game/services/OrvoManager.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ShopManager.h"
#include "game/tutorial/NewTutorialManager.h"

namespace game {

// The slot is the first argument but the call is printed first: ShopManager and Init give "Init
// skipped: GameManager.ShopManager is empty".
void GameManager::LogEmptySlot(std::string_view slot, std::string_view call) {
    engine::Log::Debug("{} skipped: GameManager.{} is empty", call, slot);
}

// With no IoSystem present the answer is connected; only an existing system that reports no
// reachability counts as offline.
bool GameManager::IsInternetConnection() {
    engine::IoSystem* io = engine::IoSystem::Current();
    return io == nullptr || io->reachability().IsReachable();
}

void GameManager::Init() {
    // No recovery here: each step handles its own failures and the next one runs.
    if (auto* tutorial = NewTutorialManager.Get()) {
        tutorial->Init();
    } else {
        LogEmptySlot("NewTutorialManager", "Init");
    }
    if (auto* player = PlayerManager.Get()) {
        player->Init();
        // The services below save what they set up; the start writes it once.
        StartUpSaves::Hold(*player);
    } else {
        LogEmptySlot("PlayerManager", "Init");
    }
    if (auto* content = ContentManager.Get()) {
        content->Init();
    } else {
        LogEmptySlot("ContentManager", "Init");
    }
    if (auto* language = LanguageManager.Get()) {
        language->Init();
    } else {
        LogEmptySlot("LanguageManager", "Init");
    }
    if (auto* audio = AudioManager.Get()) {
        audio->Init();
    } else {
        LogEmptySlot("AudioManager", "Init");
    }
    if (auto* notifications = GameNotificationManager.Get()) {
        notifications->Init();
    } else {
        LogEmptySlot("GameNotificationManager", "Init");
    }
    if (auto* shop = ShopManager.Get()) {
        shop->Init();
    } else {
        LogEmptySlot("ShopManager", "Init");
    }
    if (auto* offers = SpecialOffersManager.Get()) {
        offers->Init();
    } else {
        LogEmptySlot("SpecialOffersManager", "Init");
    }
    if (auto* news = DailyNewsManager.Get()) {
        news->Init();
    } else {
        LogEmptySlot("DailyNewsManager", "Init");
    }
    // The services below are not built yet; each step names the call its
    // service takes once it is.
    if (auto* library = LibraryManager.Get()) {
        library->Init();
    } else {
        LogEmptySlot("LibraryManager", "Init");
    }
    if (auto* energy = EnergyManager.Get()) {
        energy->ComputeEnergy();
        energy->CheckInfinityEnergyStatus();
    } else {
        // Two lines, since this slot carries two of the sixteen steps; the other fourteen slots
        // take one call each.
        LogEmptySlot("EnergyManager", "ComputeEnergy");
        LogEmptySlot("EnergyManager", "CheckInfinityEnergyStatus");
    }
    // After the energy start-up: a running infinite energy holds the promotion back.
    if (auto* promotions = SpecialPromotionsManager.Get()) {
        promotions->Init();
    } else {
        LogEmptySlot("SpecialPromotionsManager", "Init");
    }
    if (auto* monetizr = MonetizrManager.Get()) {
        monetizr->Init();
    } else {
        LogEmptySlot("MonetizrManager", "Init");
    }
    if (auto* challenges = ChallengeManager.Get()) {
        challenges->Init();
    } else {
        LogEmptySlot("ChallengeManager", "Init");
    }
    if (auto* orvo = OrvoManager.Get()) {
        orvo->Init();
    } else {
        LogEmptySlot("OrvoManager", "Init");
    }
}

// For example, one dragging finger gives true, two fingers of which one rests give false, and two
// that are neither moving nor resting give true.
bool GameManager::ComputeTouchCorrect(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) {
        return false;
    }
    // Has to come before the loop, which would otherwise turn down a single moving finger.
    if (touches.size() == 1) {
        return true;
    }
    for (const engine::Touch& t : touches) {
        if (t.phase == engine::TouchPhase::Moved || t.phase == engine::TouchPhase::Stationary) {
            return false;
        }
    }
    return true;
}

// The values must match the initialisers in the class, so a new static slot or state variable
// needs a line here as well. lastInternetConnection is not static and is left out; Start sets it
// for the live instance.
void GameManager::ResetRunState() {
    // With Instance empty, a component that is still alive stops acting in Update, and the next
    // one to wake can claim the place.
    Instance.Reset();
    AudioManager.Reset();
    AssetManager.Reset();
    ContentManager.Reset();
    PatchManager.Reset();
    AssetBundleManager.Reset();
    EventManager.Reset();
    LanguageManager.Reset();
    WindowManager.Reset();
    PlayerManager.Reset();
    HintManager.Reset();
    QuestManager.Reset();
    CollectionManager.Reset();
    DialogManager.Reset();
    ShopManager.Reset();
    UpgradeManager.Reset();
    LeaderboardManager.Reset();
    TimeManager.Reset();
    EnergyManager.Reset();
    PurchasingManager.Reset();
    LootBoxManager.Reset();
    FlyingObjectManager.Reset();
    AnalyticsManager.Reset();
    NewTutorialManager.Reset();
    GameNotificationManager.Reset();
    PlovenManager.Reset();
    GameEventManager.Reset();
    DailyRewardManager.Reset();
    SimpleGameServerManager.Reset();
    EffectsManager.Reset();
    SpecialOffersManager.Reset();
    OrvoManager.Reset();
    MapDecorationManager.Reset();
    WrappersManager.Reset();
    DailyNewsManager.Reset();
    SpecialPromotionsManager.Reset();
    LibraryManager.Reset();
    MonetizrManager.Reset();
    ChallengeManager.Reset();
    MapController.Reset();
    UIController.Reset();
    TooltipController.Reset();
    HOUIController.Reset();
    HOSceneLogic.Reset();
    HOPanel.Reset();
    FlyingObjectController.Reset();
    AchievementsManager.Reset();
    FacebookController.Reset();
    WheelOfFortuneGameLoader.Reset();
    MapId.clear();
    SectorId.clear();
    LocationId.clear();
    SceneVersion = 0;
    IsComboMultiplierAssigned = false;
    OpenChangingWindowOnLastSector = false;
    ShowPromotions = false;
    ShortTimeOfPrestigeAnimation = false;
    DisableBackButton = true;
    LocationsPlayedCounter = 0;
    IsTouchCorrect = true;
    // This is NONE in the numbering given at the declaration; zero would mean MAIN.
    OpenChallengeWindow = 2;
    ComboMultiplier = 0;
    CurrentLoopedHoModeIndex = 0;
    LoopedHoModes.clear();
    HintForAd = true;
    CheckReturnToGameGiftStatus = true;
    ReturnToGameGiftStatus = false;
    // This and the next two statics belong to other classes, so their starting values are repeated
    // here and have to follow any change there.
    SpecialPromotionWindow::_showSpecialPromotion = true;
    NewDailyRewardSlot::_lastEnabledDay = -1;
    GameEventWindowContentPart::AddShareRewardOnlyOnceInSession = true;
}

bool GameManager::IsLiveInstance() const {
    return Instance == this;
}

void GameManager::Awake() {
    if (!Instance) {
        Instance = engine::Ref<GameManager>(this);
        engine::DontDestroyOnLoad(gameObject());
        return;
    }
    // False if Awake runs again on the holder itself, which must not destroy its own object.
    if (!IsLiveInstance()) {
        // A second copy of the loader's object: it goes, the first one stays as it is.
        engine::Log::Debug("GameManager: an instance is alive already, destroying \"{}\"",
                           gameObject()->name());
        // Removes the whole game object, not just this component. Start and Update test the
        // instance themselves, so a duplicate that still receives them does nothing.
        engine::Destroy(gameObject());
    }
}

void GameManager::Start() {
    if (!IsLiveInstance()) {
        return;
    }
    // Taken before the poll starts, which compares against it. The member begins as false, so
    // without this line a connected start would be reported as a change.
    lastInternetConnection = IsInternetConnection();
    StartRoutine(ReachabilityPoll());
    Init();
}

void GameManager::Update() {
    if (!IsLiveInstance()) {
        return;
    }
    IsTouchCorrect = ComputeTouchCorrect(engine::Input::touches());
    // The desktop's keys for full screen, wherever the player is.
    if (engine::Input::GetKeyDown(engine::Key::F11) ||
        (engine::Input::GetKey(engine::Key::Alt) &&
         engine::Input::GetKeyDown(engine::Key::Enter))) {
        // One condition covers both shortcuts, so F11 and Alt+Enter in the same frame toggle once,
        // not twice.
        PCSettings::ToggleFullscreen();
    }
}

engine::Routine GameManager::ReachabilityPoll() {
    for (;;) {
        // The state is sampled once per pass, so a loss that comes and goes between two passes is
        // not noticed.
        bool connected = IsInternetConnection();
        // Only changes are sent: online, online, offline, offline gives a single event.
        if (connected != lastInternetConnection) {
            // Stored before the dispatch, so a listener that reads it sees the new state. It is
            // stored even when the bus slot is empty, and that change is then not sent later.
            lastInternetConnection = connected;
            if (auto* events = EventManager.Get()) {
                // Within this class the bare name EventManager is the static slot, so the type
                // needs its full path. The event carries no value; listeners have to ask for the
                // state.
                events->Dispatch(::game::EventManager::INTERNET_CONNECTION_CHANGED_EVENT);
            }
        }
        // Real seconds: a paused game (time scale 0) still notices a lost connection.
        co_await engine::WaitRealtime(REACHABILITY_POLL_INTERVAL);
    }
}

}  // namespace game
