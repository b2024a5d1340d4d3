#include "game/core/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/TimeManager.h"

namespace game {
namespace {

constexpr std::array<std::string_view, GameManager::INIT_STEP_COUNT> kInitStepNames = {
    "NewTutorialManager.Init",
    "PlayerManager.Init",
    "ContentManager.Init",
    "LanguageManager.Init",
    "AudioManager.Init",
    "GameNotificationManager.Init",
    "ShopManager.Init",
    "SpecialOffersManager.Init",
    "DailyNewsManager.Init",
    "LibraryManager.Init",
    "EnergyManager.ComputeEnergy",
    "EnergyManager.CheckInfinityEnergyStatus",
    "SpecialPromotionsManager.Init",
    "MonetizrManager.Init",
    "ChallengeManager.Init",
    "OrvoManager.Init",
};

struct BoundStep {
    engine::Ref<engine::Object> owner;
    std::function<void()> call;
};

std::array<BoundStep, GameManager::INIT_STEP_COUNT>& InitSteps() {
    static std::array<BoundStep, GameManager::INIT_STEP_COUNT> steps;
    return steps;
}

std::function<bool()>& ReachabilityProbe() {
    static std::function<bool()> probe;
    return probe;
}

}  // namespace

std::string_view GameManager::InitStepName(InitStep step) {
    auto i = static_cast<size_t>(step);
    return i < kInitStepNames.size() ? kInitStepNames[i] : std::string_view("?");
}

bool GameManager::SetInitStep(InitStep step, engine::Object* owner, std::function<void()> call) {
    auto i = static_cast<size_t>(step);
    if (i >= INIT_STEP_COUNT || owner == nullptr || owner->IsDestroyed() || !call) {
        return false;
    }
    BoundStep& bound = InitSteps()[i];
    if (bound.owner && bound.owner.Get() != owner) {
        return false;
    }
    bound.owner = engine::Ref<engine::Object>(owner);
    bound.call = std::move(call);
    return true;
}

void GameManager::ClearInitSteps() {
    for (BoundStep& bound : InitSteps()) {
        bound = {};
    }
}

void GameManager::LogEmptySlot(std::string_view slot, std::string_view call) {
    engine::Log::Debug("{} skipped: GameManager.{} is empty", call, slot);
}

bool GameManager::IsInternetConnection() {
    const auto& probe = ReachabilityProbe();
    return probe ? probe() : true;
}

void GameManager::SetReachabilityProbe(std::function<bool()> probe) {
    ReachabilityProbe() = std::move(probe);
}

void GameManager::Init() {
    // No recovery here: each step handles its own failures and the next one runs.
    for (size_t i = 0; i < INIT_STEP_COUNT; ++i) {
        BoundStep& bound = InitSteps()[i];
        if (!bound.call || !bound.owner) {
            engine::Log::Debug("GameManager.Init: {} skipped, its service is not there",
                               kInitStepNames[i]);
            continue;
        }
        // Copy: a step may rebind steps while it runs.
        std::function<void()> call = bound.call;
        call();
    }
}

bool GameManager::ComputeTouchCorrect(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) {
        return false;
    }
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

void GameManager::ResetRunState() {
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
    OpenChallengeWindow = 2;
    ComboMultiplier = 0;
    CurrentLoopedHoModeIndex = 0;
    LoopedHoModes.clear();
    HintForAd = true;
    CheckReturnToGameGiftStatus = true;
    ReturnToGameGiftStatus = false;
    ClearInitSteps();
    TimeManager::links = {};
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
    if (!IsLiveInstance()) {
        // A second copy of the loader's object: it goes, the first one stays as it is.
        engine::Log::Debug("GameManager: an instance is alive already, destroying \"{}\"",
                           gameObject()->name());
        engine::Destroy(gameObject());
    }
}

void GameManager::Start() {
    if (!IsLiveInstance()) {
        return;
    }
    lastInternetConnection = IsInternetConnection();
    StartRoutine(ReachabilityPoll());
    Init();
}

void GameManager::Update() {
    if (!IsLiveInstance()) {
        return;
    }
    IsTouchCorrect = ComputeTouchCorrect(engine::Input::touches());
}

engine::Routine GameManager::ReachabilityPoll() {
    for (;;) {
        bool connected = IsInternetConnection();
        if (connected != lastInternetConnection) {
            lastInternetConnection = connected;
            if (auto* events = EventManager.Get()) {
                events->Dispatch(::game::EventManager::INTERNET_CONNECTION_CHANGED_EVENT);
            }
        }
        // Real seconds: a paused game (time scale 0) still notices a lost connection.
        co_await engine::WaitRealtime(REACHABILITY_POLL_INTERVAL);
    }
}

}  // namespace game
