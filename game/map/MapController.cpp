/*
 * Runs the map scene: Awake claims the manager slot, Start works through one long ordered list of
 * set-up steps, and the first update after it flies to the next sector and thins the clouds. From
 * then on events and delayed calls drive the work. A controller that finds the slot taken skips
 * its start-up. Managers are looked up in GameManager's slots when needed and may be absent, in
 * which case the step is passed over, often with a log line. Several steps open windows, so their
 * order decides what the player sees first.
 */
#include "game/map/MapController.h"
#include "game/progression/library/LibraryManager.h"

#include "game/loot/LootBoxManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/Common.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/decoration/MapDecorationManager.h"
#include "game/drops/DropController.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/loader/SceneLoader.h"
#include "game/map/MapCamera.h"
#include "game/map/MapSector.h"
#include "game/map/changing/ChangingSlot.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/map/clouds/CloudsController.h"
#include "game/map/daynight/DayNightCycleController.h"
#include "game/monetizr/MonetizrDatabase.h"
#include "game/monetizr/MonetizrManager.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/progression/quests/QuestManager.h"
#include "game/rewards/daily/DailyRewardManager.h"
#include "game/rewards/daily/ReturnToGameGiftController.h"
#include "game/rewards/events/EffectsManager.h"
#include "game/rewards/events/GameEventManager.h"
#include "game/safe/SafeController.h"
#include "game/save/PlayerManager.h"
#include "game/services/SimpleGameServerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/PurchasingManager.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopManager.h"
#include "game/tools/DebugController.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep10Controller.h"
#include "game/tutorial/steps/TutorialStep5Controller.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/upgrade/UpgradeManager.h"

#include <algorithm>

namespace game {
namespace {

// Challenge types as GameManager.OpenChallengeWindow holds them.
constexpr int32_t kNoChallenge = 2;

// Null when the content manager or the current map's feature is absent, so callers test it before
// reading a threshold. The pointer leads into the content's own data and is fetched again for each
// use.
const GameParameters* Params() {
    ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    return feature != nullptr ? &feature->gameParameters : nullptr;
}

}  // namespace

void MapController::GrantPendingBookRewards() {
    // The books window is new with this scene: a draw still pending is from an
    // earlier visit or run (the app ended before the claim), so it is paid now.
    LootBoxManager* books = GameManager::LootBoxManager.Get();
    if (books == nullptr) {
        GameManager::LogEmptySlot("LootBoxManager", "GrantPendingRewards");
        return;
    }
    if (books->HasPendingRewards()) {
        // The call pays the rewards and returns what it paid. The list serves only for the log
        // here.
        const std::vector<RewardLoot> paid = books->GrantPendingRewards();
        engine::Log::Info("books: {} rewards of an unclaimed book paid", paid.size());
    }
}

// Puts the run-wide state back to its beginning: the next StartUp computes the energy maximum
// again and the to-be-continued window may show once more. The canvas width and the ad counters
// belong to other classes but share the same lifetime, so they are reset here too.
void MapController::ResetRunState() {
    sectors.clear();
    computeMaxEnergyLimitOneTime = true;
    toBeContinuedWindowShowed = false;
    ChangingWindow::CanvasSizeX = 0.0f;
    ChangingSlot::PuzzleAdsCounter.clear();
}

// The slot names the one live controller. OnEnable and Start ask this first, so a controller that
// lost the registration touches neither the windows nor the start-up.
bool MapController::IsRegistered() const {
    return GameManager::MapController == this;
}

void MapController::Awake() {
    if (!GameManager::Register(GameManager::MapController, this)) {
        engine::Log::Debug("map: a map controller is alive already, this one stays idle");
        return;
    }
    dayNightCycleController =
        engine::Ref<DayNightCycleController>(gameObject()->GetComponent<DayNightCycleController>());
    GetCurrentEventSystem();
}

// Searches the scene only while the reference is empty, which includes the time after a found
// event system was destroyed. The result may still be null when the scene has none.
engine::EventSystem* MapController::GetCurrentEventSystem() {
    if (!currentEventSystem) {
        currentEventSystem = engine::GameObject::FindObjectOfType<engine::EventSystem>();
    }
    return currentEventSystem.Get();
}

void MapController::OnEnable() {
    if (!IsRegistered()) {
        return;
    }
    // The map starts with an empty window stack.
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->ForceClear();
    }
}

void MapController::OnDisable() {
    // Ends the listening for finished builds while the map is disabled.
    // OnFlyingObjectBuildingFinish sets it up again.
    flyingObjectBuilt_.Reset();
}

void MapController::Start() {
    if (!IsRegistered()) {
        return;
    }
    StartUp();
    // Set only after the whole start-up, and not at all on an unregistered controller, so Update
    // does nothing there.
    startedUp_ = true;
}

void MapController::Update() {
    // FirstFrame sets onTargetSector as its first act, which makes this a single call. Waiting for
    // an update lets the start-up finish before the camera sets off.
    if (startedUp_ && !onTargetSector) {
        FirstFrame();
    }
}

void MapController::OnDestroy() {
    // Remove is paired with the Add in Subscribe, and the flag is set only when that Add took
    // place.
    if (listening_) {
        if (EventManager* events = GameManager::EventManager.Get()) {
            events->Remove(EventManager::INTERNET_CONNECTION_CHANGED_EVENT, this,
                           &MapController::OnInternetConnectionChanged);
        }
        listening_ = false;
    }
    // These handlers hold a bare this, so they must be gone before the object is.
    subscriptions_.clear();
    dropCompleted_.Reset();
    // The slot reads empty once this controller is destroyed.
    if (!GameManager::MapController || IsRegistered()) {
        sectors.clear();
    }
}

// Connects the map to the event and time managers. The subscription objects are kept in
// subscriptions_, which holds the handlers until OnDestroy clears it. Without an event manager the
// method ends before the timers are reached.
void MapController::Subscribe() {
    EventManager* events = GameManager::EventManager.Get();
    if (events == nullptr) {
        GameManager::LogEmptySlot("EventManager", "Add");
        return;
    }
    events->Add(EventManager::INTERNET_CONNECTION_CHANGED_EVENT, this,
                &MapController::OnInternetConnectionChanged);
    listening_ = true;
    subscriptions_.push_back(events->OnAssetBundleDownload.Subscribe(
        [this](const std::string& id, float p) { OnAssetBundleDownload(id, p); }));
    subscriptions_.push_back(events->OnAssetBundleDownloadError.Subscribe(
        [this](const std::string& id) { OnAssetBundleDownloadError(id); }));
    subscriptions_.push_back(events->OnAssetBundleDownloadCompleted.Subscribe(
        [this](const std::string& id, int32_t index) {
            OnAssetBundleDownloadCompleted(id, index);
        }));
    subscriptions_.push_back(
        events->OnMapSectorSelected.Subscribe([this] { OnMapSectorSelected(); }));
    subscriptions_.push_back(
        events->OnMapSectorDeselected.Subscribe([this] { OnMapSectorDeselected(); }));
    subscriptions_.push_back(events->OnUpgradeSectorBegin.Subscribe(
        [this](const std::string& m, const std::string& s) { OnUpgradeSectorBegin(m, s); }));
    subscriptions_.push_back(events->OnUpgradeSectorFinish.Subscribe(
        [this](const std::string& m, const std::string& s, bool delay) {
            OnUpgradeSectorFinish(m, s, delay);
        }));
    subscriptions_.push_back(events->OnResourceChanged.Subscribe(
        [this](Config::Resources r, const std::string& s, bool animate) {
            OnResourceChange(r, s, animate);
        }));
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        subscriptions_.push_back(
            timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); }));
        subscriptions_.push_back(
            timers->OnTimeStart.Subscribe([this](const std::string& id) { OnTimeStart(id); }));
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeEnd");
    }
}

void MapController::StartMapMusic(bool changeMusic) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlayMapMusic(changeMusic, 0.0f);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlayMapMusic");
    }
}

void MapController::StartUp() {
    Subscribe();

    // The old music is stopped before the map's own begins. In the other order this call would
    // silence the map.
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->StopAll(Sound::Type::Music);
    } else {
        GameManager::LogEmptySlot("AudioManager", "StopAll");
    }
    StartMapMusic(true);

    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        assets->InvokeAtlasCallbacks();
    } else {
        GameManager::LogEmptySlot("AssetManager", "InvokeAtlasCallbacks");
    }
    engine::Input::SetMultiTouchEnabled(true);

    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        // Comes ahead of CheckReturnToGameGiftAndSafeIconStatus, which asks the same controller
        // for its number of safes at the end of the start-up.
        if (SafeController* safe = player->SafeController()) {
            safe->Init();
        } else {
            GameManager::LogEmptySlot("PlayerManager.SafeController", "Init");
        }
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SafeController");
    }
    // The energy maximum with the catch-up since the last save, once per run.
    if (EnergyManager* energy = GameManager::EnergyManager.Get()) {
        if (computeMaxEnergyLimitOneTime) {
            energy->ComputeMaxEnergyLimit(true);
            computeMaxEnergyLimitOneTime = false;
        }
        // Outside the once-only part, so the ad counter is set at every start of the map.
        energy->SetExtraEnergyAdCounter();
    } else {
        GameManager::LogEmptySlot("EnergyManager", "ComputeMaxEnergyLimit");
    }

    UnlockNewLocations();
    StartGameServer();
    GrantPendingBookRewards();

    UIController* ui = GameManager::UIController.Get();
    WindowManager* windows = GameManager::WindowManager.Get();
    // An open window keeps the top panel as it stands. Without a window manager the stack counts
    // as empty.
    if (ui != nullptr && (windows == nullptr || !windows->HasWindows())) {
        ui->ResetTopPanel();
    }

    // The star total is read once, and the window checks below compare this same number with their
    // thresholds. It is 0 without a player, which leaves only thresholds of 0 within reach.
    PlayerManager* player = GameManager::PlayerManager.Get();
    const int32_t stars = player != nullptr ? player->GetAllStars(GameManager::MapId) : 0;
    // Whether the library window is due is settled first, because PendingRequests may show it in
    // place of another window.
    PendingRequests(LibraryLockedWindowDue(stars));
    CheckMonetizrShopIconStatusAndShowPopupWindow();
    Promotions(stars);

    // The news of the shop's video rows waits for the end of the guided tour:
    // the tour's second scene earns their stars, and the news would open
    // under the tour's next step.
    const NewTutorialManager* tour = GameManager::NewTutorialManager.Get();
    // A missing tutorial manager counts as no tour here, while DailyRewardCheck and GameEvents
    // treat it as an unfinished one.
    const bool touring = tour != nullptr && !tour->IsAllCompleted();
    if (const GameParameters* params = Params();
        params != nullptr && player != nullptr && ui && !touring) {
        // The news opens while the check still answers false and the stars have reached the
        // threshold: with a threshold of 30, 29 stars don't open it and 30 do. The currency news
        // below is tested on its own, so one start can ask for both windows.
        if (!player->CheckIfCanShowSpecialBook() &&
            stars >= params->specialBookAdShopSlotStarsReq) {
            ui->ShowUnlockSpecialBookWindow();
        }
        if (!player->CheckIfCanShowMainAndSpecialCurrencyAdSlot() &&
            stars >= params->mainAndSpecialCurrencyAdShopSlotStarsReq) {
            ui->ShowUnlockMainAndSpecialCurrencyWindow();
        }
    }

    FillBuildingSectors();
    SetBuildingUpgradeIcon();
    if (GameEventManager* events = GameManager::GameEventManager.Get()) {
        events->Init();
    } else {
        GameManager::LogEmptySlot("GameEventManager", "Init");
    }
    if (FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get()) {
        flying->ResetPaths();
        // The bundle is loaded only when there is something on the map to fly, and the routine
        // does it after the start-up rather than holding it up.
        if (flying->IsAnyFlyingObjectOnMap()) {
            StartRoutine(LoadFlyingObjectsRoutine());
        }
    } else {
        GameManager::LogEmptySlot("FlyingObjectManager", "ResetPaths");
    }
    ToBeContinuedCheck();

    if (ui != nullptr) {
        // One particle speaks for three sources. The checks run from left to right and stop at the
        // first that holds.
        ui->SetInternalShopIconParticleVisibility(CheckIfHangarParticleCanBeVisible() ||
                                                  CheckIfStatueParticleCanBeVisible() ||
                                                  CheckIfSectorParticleCanBeVisible());
        ui->SetNewsletterIconParticleVisibility(false);
        // Stays false without a player or preferences, so the campaign icon keeps its particle
        // until the reward is known to be taken.
        bool campaign = false;
        if (player != nullptr && player->GetPlayerGamePrefs() != nullptr) {
            campaign = player->GetPlayerGamePrefs()->Data().CampaignInvestReward;
        }
        ui->SetCampaignIconParticleVisibility(!campaign);
    }
    // The library button's red dot, now and after every purchase of a story part.
    if (LibraryManager* library = GameManager::LibraryManager.Get()) {
        RefreshLibraryIcon();
        // Refreshed once above for the present state. The subscription then keeps the dot right
        // while the map stays open.
        subscriptions_.push_back(
            library->OnBuyAnyStory.Subscribe([this] { RefreshLibraryIcon(); }));
    } else {
        GameManager::LogEmptySlot("LibraryManager", "OnBuyAnyStory");
    }

    // The blurred backdrop takes one snapshot of the map; only its updates are
    // armed here, since this engine's camera blur draws on screen when on. A
    // window this start already opened (the daily gifts, a news window) took
    // its snapshot: arming over it would read back and blur every frame drawn
    // until the updates stop.
    if (::game::MapCamera* camera = mapCamera.Get()) {
        if (engine::Camera* main = camera->MainCamera(); main != nullptr && !main->blur().enabled) {
            main->blur().updating = true;
        }
        // The delayed call may come after the camera is gone, so it holds a reference and tests
        // it. It is set up even when the blur was already on, so updates begun by an open window
        // stop as well.
        engine::Ref<::game::MapCamera> ref(camera);
        Invoke(BlurSnapshotTime, [ref] {
            if (::game::MapCamera* c = ref.Get()) {
                c->OffUpdateBlur();
            }
        });
    }

    CheckGameRating();
    StartTutorial();
    // GameManager.CanCreateNotifications is set here once local notifications are built.
    GameManager::LogEmptySlot("GameNotificationManager", "CanCreateNotifications");
    GameEvents();
    // The first running effect's icon, then the special promotion icon.
    if (const EffectsManager* effects = GameManager::EffectsManager.Get()) {
        const std::vector<Effect> running = effects->GetActiveEffects();
        if (!running.empty() && ui != nullptr) {
            ui->ShowGameEffectIcon(running.front());
        }
    } else {
        GameManager::LogEmptySlot("EffectsManager", "GetActiveEffects");
    }
    if (ui != nullptr) {
        ui->ShowSpecialPromotionIcon();
    }
    if (QuestManager* quests = GameManager::QuestManager.Get()) {
        quests->Initialize();
    } else {
        GameManager::LogEmptySlot("QuestManager", "Initialize");
    }
    if (CollectionManager* collections = GameManager::CollectionManager.Get()) {
        collections->StartPromotion();
    } else {
        GameManager::LogEmptySlot("CollectionManager", "StartPromotion");
    }

    if (EventManager* events = GameManager::EventManager.Get()) {
        // A second listener beside OnResourceChange, for prestige alone: a change in another
        // resource leaves the mode list as it is.
        subscriptions_.push_back(events->OnResourceChanged.Subscribe(
            [this](Config::Resources r, const std::string&, bool) {
                if (r == Config::Resources::PRESTIGE) {
                    ComputeLoopedHoModes();
                }
            }));
    }
    // Builds the list for the present state, as the subscription above acts only on later changes.
    ComputeLoopedHoModes();
    if (PlayerManager* player = GameManager::PlayerManager.Get();
        player != nullptr && player->ReturnToGameGiftController() != nullptr) {
        // The gifts are initialised before the status check below reads their count and the
        // current gift.
        player->ReturnToGameGiftController()->Init();
    } else {
        GameManager::LogEmptySlot("PlayerManager.ReturnToGameGiftController", "Init");
    }
    CheckReturnToGameGiftAndSafeIconStatus();
}

void MapController::StartGameServer() {
    SimpleGameServerManager* server = GameManager::SimpleGameServerManager.Get();
    if (server == nullptr) {
        GameManager::LogEmptySlot("SimpleGameServerManager", "Init");
        return;
    }
    // Each start of the map comes through here, so the test keeps a return to the map from
    // registering or logging in again.
    if (server->Inited()) {
        return;
    }
    server->Init();
    server->RegisterOrLogin();
}

void MapController::RefreshLibraryIcon() {
    const LibraryManager* library = GameManager::LibraryManager.Get();
    UIController* ui = GameManager::UIController.Get();
    if (library == nullptr || ui == nullptr) {
        return;
    }
    // The dot stays off until the library is initialised, even if a story could be bought.
    ui->SetLibraryIconParticleVisibility(library->Inited() &&
                                         library->CheckIfLibraryHasAnyStoryToBuy());
}

// True only while three things hold: the player hasn't been shown the window, the sector that
// opens the library is still locked, and the stars reach the requirement. With a requirement of
// 20, 19 stars give false and 20 give true.
bool MapController::LibraryLockedWindowDue(int32_t stars) const {
    const LibraryManager* library = GameManager::LibraryManager.Get();
    if (library == nullptr) {
        GameManager::LogEmptySlot("LibraryManager", "Inited");
        return false;
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    const GameParameters* params = Params();
    // The null tests must stay in front, since the last operand reads through the preferences.
    if (!library->Inited() || player == nullptr || params == nullptr ||
        player->GetPlayerGamePrefs() == nullptr ||
        player->GetPlayerGamePrefs()->Data().ShowLibraryLockedWindow) {
        return false;
    }
    const std::string sectorId = library->GetUnlockRequirements().SectorId;
    return !player->IsSectorUnlocked(GameManager::MapId, sectorId) &&
           stars >= params->libraryLockedStarsRequirement;
}

void MapController::ShowLibraryLockedWindow() {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player != nullptr && player->GetPlayerGamePrefs() != nullptr) {
        // Marked before the window opens, so LibraryLockedWindowDue answers false from here on.
        // The save follows once the window has been asked for.
        player->GetPlayerGamePrefs()->Data().ShowLibraryLockedWindow = true;
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowLibraryLockedWindow();
    }
    if (player != nullptr && player->GetPlayerGamePrefs() != nullptr) {
        player->GetPlayerGamePrefs()->Save();
    }
}

// Opens or schedules at most one window, in a fixed order: the changing window asked for by the
// last sector, then a waiting challenge, then the library news.
void MapController::PendingRequests(bool libraryLockedDue) {
    UIController* ui = GameManager::UIController.Get();
    if (GameManager::OpenChangingWindowOnLastSector) {
        GameManager::OpenChangingWindowOnLastSector = false;
        // The library news takes the place of the changing window. The request was cleared above,
        // so the changing window doesn't follow at the next start.
        if (libraryLockedDue) {
            ShowLibraryLockedWindow();
        } else if (ui != nullptr) {
            ui->ShowChangingWindow();
        } else {
            GameManager::LogEmptySlot("UIController", "ShowChangingWindow");
        }
        return;
    }
    if (GameManager::OpenChallengeWindow != kNoChallenge) {
        // The request is read and cleared when the delay ends, so it still stands until then. The
        // early return leaves the library news unmarked, and it can come at a later start.
        Invoke(ChallengeWindowDelay, [] {
            if (UIController* u = GameManager::UIController.Get()) {
                u->ShowChallengeWindow(GameManager::OpenChallengeWindow);
            }
            GameManager::OpenChallengeWindow = kNoChallenge;
        });
        return;
    }
    if (libraryLockedDue) {
        ShowLibraryLockedWindow();
    }
}

// Asks the player manager whether a rating may be requested and opens the window at once if so.
// Without a player nothing is asked.
void MapController::CheckGameRating() {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "CheckIfCanShowRatingWindow");
        return;
    }
    if (!player->CheckIfCanShowRatingWindow()) {
        return;
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowRatingWindow();
    } else {
        GameManager::LogEmptySlot("UIController", "ShowRatingWindow");
    }
}

// Looks for branded goods within the player's stars that the shop hasn't shown yet. Two preference
// keys keep track: the item's id is written once the shop was opened, and the id with the popup
// suffix once its popup came. Only the presence of a key counts, not its value of 0.
void MapController::CheckMonetizrShopIconStatusAndShowPopupWindow() {
    MonetizrManager* monetizr = GameManager::MonetizrManager.Get();
    PlayerManager* player = GameManager::PlayerManager.Get();
    engine::IoSystem* io = engine::IoSystem::Current();
    if (monetizr == nullptr || player == nullptr || io == nullptr) {
        GameManager::LogEmptySlot(monetizr == nullptr ? "MonetizrManager" : "PlayerManager",
                                  "GetMonetizrItemsCount");
        return;
    }
    UIController* ui = GameManager::UIController.Get();
    engine::Prefs& prefs = io->prefs();
    const int32_t stars = player->GetAllStars(GameManager::MapId);
    const int32_t count = monetizr->GetMonetizrItemsCount();
    for (int32_t i = 0; i < count; ++i) {
        const std::optional<std::string> id = monetizr->GetMonetizrItemId(i);
        // An item needing 10 stars passes at 12 unless its key exists, and one needing 15 is
        // skipped. An index without an id is skipped as well.
        if (!id || monetizr->GetMonetizrItemStars(i) > stars || prefs.HasKey(*id)) {
            continue;
        }
        if (ui != nullptr) {
            ui->SetMonetizrRedNotificationVisibility(true);
        }
        const std::string popupKey = *id + std::string(MonetizrDatabase::PopupKeySuffix);
        // The red mark stays lit for an item whose popup already came, and the search goes on for
        // one whose popup hasn't.
        if (prefs.HasKey(popupKey)) {
            continue;
        }
        if (ui != nullptr) {
            ui->ShowMonetizrPopupWindow(i);
        } else {
            GameManager::LogEmptySlot("UIController", "ShowMonetizrPopupWindow");
        }
        // Written right away so the same popup doesn't come back at the next start. The return
        // below limits a call to one popup, and further items get their turn at later calls.
        prefs.SetInt(popupKey, 0);
        if (engine::IoResult saved = prefs.Save(); !saved) {
            engine::Log::Warn("branded goods: the settings were not written: {}", saved.error);
        }
        return;
    }
}

void MapController::HideIconAfterMonetizrShopOpened() {
    MonetizrManager* monetizr = GameManager::MonetizrManager.Get();
    PlayerManager* player = GameManager::PlayerManager.Get();
    engine::IoSystem* io = engine::IoSystem::Current();
    if (monetizr != nullptr && player != nullptr && io != nullptr) {
        const int32_t stars = player->GetAllStars(GameManager::MapId);
        for (const MonetizrItem& item : monetizr->GetMonetizrItems()) {
            // Marks each item within reach as seen, which makes the check above skip it. Items
            // that need more stars get no key, so they can light the mark once the stars suffice.
            if (item.stars <= stars) {
                io->prefs().SetInt(item.id, 0);
            }
        }
        if (engine::IoResult saved = io->prefs().Save(); !saved) {
            engine::Log::Warn("branded goods: the settings were not written: {}", saved.error);
        }
    } else {
        GameManager::LogEmptySlot(monetizr == nullptr ? "MonetizrManager" : "PlayerManager",
                                  "GetMonetizrItems");
    }
    // The mark goes out even when the items could not be marked, because this step stands outside
    // the test above.
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->SetMonetizrRedNotificationVisibility(false);
    }
}

// Two paths lead to the promotions. The first time the stars reach the requirement they are shown
// at once and the flag is set. On other starts the daily reward is checked, and promotions return
// after a number of played scenes: with a setting of 3, a counter of 2 shows none, while 3 resets
// it to 0 and shows them.
void MapController::Promotions(int32_t stars) {
    const GameParameters* params = Params();
    if (params == nullptr) {
        return;
    }
    if (GameManager::ShowPromotions || stars < params->starsNeededToShowPromotionWindow) {
        DailyRewardCheck();
        if (GameManager::LocationsPlayedCounter >= params->numberOfScenesToShowPromotionWindow) {
            GameManager::LocationsPlayedCounter = 0;
            ShowPromotions();
        }
        return;
    }
    // The flag is set before showing, so later starts take the counting path whether or not a
    // window came up.
    GameManager::ShowPromotions = true;
    ShowPromotions();
}

void MapController::ShowPromotions() {
    std::vector<const ShopItem*> items;
    if (const ShopManager* shop = GameManager::ShopManager.Get()) {
        items = shop->ActivePromotionItems();
    } else {
        GameManager::LogEmptySlot("ShopManager", "ActivePromotionItems");
    }
    // With no promotion running, the daily reward gets its turn after the same delay a promotion
    // window would have had.
    if (items.empty()) {
        Invoke(PromotionDelay, [this] { DailyRewardCheck(); });
        return;
    }
    // The one ending first comes first; ties keep the shop's order.
    std::stable_sort(items.begin(), items.end(), [](const ShopItem* a, const ShopItem* b) {
        return a->endTimestamp < b->endTimestamp;
    });
    StartRoutine(ShowPromotionsRoutine(std::move(items)));
}

// The list is taken by value because it must live in the coroutine's frame across the waits. Its
// pointers lead to the shop's own items and are followed only after both waits, so those items
// have to remain in place until the copy is made.
engine::Routine MapController::ShowPromotionsRoutine(std::vector<const ShopItem*> items) {
    co_await engine::Wait(PromotionDelay);
    co_await engine::Until([] {
        const PurchasingManager* road = GameManager::PurchasingManager.Get();
        // Without a purchasing manager there is nothing to wait for, so the condition holds at
        // once.
        return road == nullptr || road->IsInitialized();
    });
    std::vector<ShopItem> shown;
    shown.reserve(items.size());
    for (const ShopItem* item : items) {
        shown.push_back(*item);
    }
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        GameManager::LogEmptySlot("UIController", "ShowPromotionWindow");
    } else if (ui->ShowPromotionWindow(shown, {})) {
        // A shown window ends the routine here, so the daily reward doesn't open on top of it.
        co_return;
    }
    // Nothing shown: the daily reward's turn, as when no promotion runs.
    DailyRewardCheck();
}

void MapController::DailyRewardCheck() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    // The calendar waits for the whole tutorial. A missing manager counts as unfinished, so no
    // reward window can break into a tour whose state is unknown.
    if (tutorial == nullptr || !tutorial->IsAllCompleted()) {
        return;
    }
    DailyRewardManager::CheckCalendar();
}

// Searches the map's locations for an item marked as last that the player already holds, and
// announces the continuation at the first one found.
void MapController::ToBeContinuedCheck() {
    ContentManager* content = GameManager::ContentManager.Get();
    PlayerManager* player = GameManager::PlayerManager.Get();
    const std::vector<Sector>* list =
        content != nullptr ? content->GetSectors(GameManager::MapId) : nullptr;
    if (list == nullptr || player == nullptr) {
        return;
    }
    for (const Sector& sector : *list) {
        for (const Location& location : sector.locations) {
            if (!location.isHO) {
                continue;
            }
            const HOLocation& ho = location.hoLocation;
            // Flags and objects belong together by index, and the loop ends with the shorter list:
            // three flags and two objects check only indexes 0 and 1.
            for (size_t j = 0; j < ho.lastItem.size() && j < ho.specialObjects.size(); ++j) {
                if (!ho.lastItem[j]) {
                    continue;
                }
                if (player->Inventory().IsItemInInventory(
                        GameManager::MapId, sector.id, location.id, ho.specialObjects[j], true) &&
                    !toBeContinuedWindowShowed) {
                    // Remembered until ResetRunState, so the window comes up once even though each
                    // start of the map repeats the search.
                    toBeContinuedWindowShowed = true;
                    if (UIController* ui = GameManager::UIController.Get()) {
                        ui->ShowToBeContinue();
                    }
                    return;
                }
            }
        }
    }
}

void MapController::StartTutorial() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "InitOnMap");
        return;
    }
    // The tutorial is set up for the map before its steps are queried or started.
    tutorial->InitOnMap();
    // The offer to skip comes at each start until the first step is complete.
    if (!tutorial->IsTutorialCompleted("step1")) {
        if (UIController* ui = GameManager::UIController.Get()) {
            ui->ShowSkipTutorialWindow();
        }
    }
    // A step is due when the one before it is complete and it is not. With step4 done and step5
    // open the fifth step starts here, and with both done nothing happens, so a finished step
    // isn't repeated.
    auto due = [&](const char* done, const char* next) {
        return tutorial->IsTutorialCompleted(done) && !tutorial->IsTutorialCompleted(next);
    };
    if (due("step4", "step5")) {
        if (TutorialStep5Controller* step = tutorial->Step5.Get()) {
            step->StartStep();
        }
    }
    if (due("step9", "step10")) {
        if (TutorialStep10Controller* step = tutorial->Step10.Get()) {
            step->StartStep();
        }
    }
}

// Event introductions wait for the end of the tutorial, just as the daily reward does, and then
// come after GameEventWindowDelay.
void MapController::GameEvents() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr || !tutorial->IsAllCompleted()) {
        return;
    }
    GameEventManager::IntroduceGameEvents(GameEventWindowDelay);
}

// Decides whether a return gift is due and which of two icons shows in the shared place. The
// decision is kept in GameManager, so later map starts in the run only set the icons from it.
void MapController::CheckReturnToGameGiftAndSafeIconStatus() {
    PlayerManager* player = GameManager::PlayerManager.Get();
    const ReturnToGameGiftController* gifts =
        player != nullptr ? player->ReturnToGameGiftController() : nullptr;
    // Once a run, at the first map opening: the absence is the time since the
    // last run's first map opening.
    if (GameManager::CheckReturnToGameGiftStatus && gifts != nullptr &&
        gifts->GetGiftsCount() > 0) {
        // Only reached with at least one gift. Without gifts the check flag stays set and the
        // stored start time is left as it was.
        const int64_t now = Common::UTCNowTimestamp();
        const std::string& id = gifts->CurrentGiftId;
        if (ShopManager::OwnsPernamentEnergy() &&
            gifts->GetResource(id) == Config::Resources::ENERGY) {
            // Infinite energy means nothing to an owner of permanent energy;
            // that gift stays in turn.
            GameManager::ReturnToGameGiftStatus = false;
        } else {
            GameManager::ReturnToGameGiftStatus =
                now - player->LastStartGameTimestamp() >= gifts->GetTimeToCollectGift(id);
        }
        if (GameManager::ReturnToGameGiftStatus) {
            engine::Log::Info("return gift: \"{}\" is due after {} s away", id,
                              now - player->LastStartGameTimestamp());
        }
        // Must follow the comparison and the log line, which both need the old time. Stored
        // earlier, it would make the absence zero.
        player->SetLastStartGameTimestamp(now);
        GameManager::CheckReturnToGameGiftStatus = false;
    }
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        return;
    }
    ui->SetReturnToGameGiftIconVisibility(GameManager::ReturnToGameGiftStatus);
    // The safe shares the gift's place: shown while safes exist and the gift is not.
    int32_t safes = 0;
    if (player != nullptr) {
        if (const SafeController* safe = player->SafeController()) {
            safes = safe->GetSafesCount();
        } else {
            GameManager::LogEmptySlot("PlayerManager.SafeController", "GetSafesCount");
        }
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SafeController");
    }
    ui->SetSafeIconVisibility(safes > 0 && !GameManager::ReturnToGameGiftStatus);
}

// Does what needs all sectors in place: the flight to the next sector, the clouds around unlocked
// land and the sector particles.
void MapController::FirstFrame() {
    // Set before the player is looked up, so a missing player ends the attempt for good instead of
    // logging in every frame.
    onTargetSector = true;
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "GetSuperPlayData");
        return;
    }
    SuperPlayData next = player->GetSuperPlayData(GameManager::MapId);
    // An empty sector id means there is no target, and an id without a sector on the map leaves
    // the camera where it is.
    if (::game::MapCamera* camera = mapCamera.Get(); camera != nullptr && !next.sectorId.empty()) {
        if (MapSector* target = GetSector(next.sectorId)) {
            camera->GotoSectorWithAnimation(target, {});
        }
    }
    // After every sector set its own clouds: land next to owned land thins out.
    if (::game::CloudsController* clouds = cloudsController.Get()) {
        for (const auto& [id, ref] : sectors) {
            // The reference is tested because the table may still list a sector whose object is
            // gone.
            if (ref && player->IsSectorUnlocked(GameManager::MapId, id)) {
                clouds->SetCloudsNeighbors(id, NeighbourCloudsAlpha);
            }
        }
    }
    SetSectorParticleActivity(true);
}

// True when a flying object not yet announced can be had for the player's stars. Only the first
// requirement is looked at, and only if it is in stars: an object asking for 5 lights the particle
// at 5 stars, unless a notification for it exists.
bool MapController::CheckIfHangarParticleCanBeVisible() const {
    const FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get();
    const PlayerManager* player = GameManager::PlayerManager.Get();
    if (flying == nullptr || player == nullptr) {
        GameManager::LogEmptySlot(flying == nullptr ? "FlyingObjectManager" : "PlayerManager",
                                  "GetFlyingObjects");
        return false;
    }
    const int32_t stars = player->GetResource(Config::Resources::STARS);
    for (const FlyingObject& o : flying->GetFlyingObjects(false)) {
        if (!o.unlockRequirements.empty() &&
            o.unlockRequirements[0].type == Config::Resources::STARS &&
            stars >= o.unlockRequirements[0].value && !flying->CheckIfNotificationExist(o.id)) {
            return true;
        }
    }
    return false;
}

// Waits a second, shows the loading panel and asks for the bundle. The outcome arrives through one
// of two events, and each of them leads to the same cleanup.
engine::Routine MapController::LoadFlyingObjectsRoutine() {
    co_await engine::Wait(1.0);
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->SetTopLoadingPanelVisibility(true);
    }
    EventManager* events = GameManager::EventManager.Get();
    AssetBundleManager* bundles = GameManager::AssetBundleManager.Get();
    if (events == nullptr || bundles == nullptr) {
        GameManager::LogEmptySlot(events == nullptr ? "EventManager" : "AssetBundleManager",
                                  "LoadFlyingObjectsAssetBundle");
        // Nothing will be loaded, so the failure handler is called directly to take the panel down
        // again.
        OnFlyingObjectsNotLoaded();
        co_return;
    }
    // Both listeners are in place before the load is asked for, so an answer given during the call
    // itself is still heard.
    events->AddOnce(EventManager::FLYING_OBJECTS_LOADED, this,
                    &MapController::OnFlyingObjectsLoaded);
    events->AddOnce(EventManager::FLYING_OBJECTS_NOT_LOADED, this,
                    &MapController::OnFlyingObjectsNotLoaded);
    bundles->LoadFlyingObjectsAssetBundle(true, false, true);
}

void MapController::OnFlyingObjectsLoaded() {
    // The cleanup is shared with the failure case. The event that didn't come still has its
    // listener, which would otherwise stay registered for the next load.
    OnFlyingObjectsNotLoaded();
    FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get();
    if (flying == nullptr) {
        GameManager::LogEmptySlot("FlyingObjectManager", "SetPaths");
        return;
    }
    // The paths are set while the bundle is still loaded, and only then is it released.
    flying->SetPaths();
    if (AssetBundleManager* bundles = GameManager::AssetBundleManager.Get()) {
        bundles->UnloadFlyingObjectsAssetBundle();
    }
    // No build has finished at this point. The call is made for its subscription, which starts the
    // listening.
    OnFlyingObjectBuildingFinish();
}

void MapController::OnFlyingObjectsNotLoaded() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Remove(EventManager::FLYING_OBJECTS_LOADED, this,
                       &MapController::OnFlyingObjectsLoaded);
        events->Remove(EventManager::FLYING_OBJECTS_NOT_LOADED, this,
                       &MapController::OnFlyingObjectsNotLoaded);
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->SetTopLoadingPanelVisibility(false);
    }
}

void MapController::OnFlyingObjectBuildingFinish() {
    // Re-subscribes itself, so it is heard exactly once per finished build.
    flyingObjectBuilt_.Reset();
    FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get();
    if (flying == nullptr) {
        return;
    }
    engine::Ref<MapController> self(this);
    flyingObjectBuilt_ = flying->OnBuildingFinish.Subscribe([self] {
        if (MapController* map = self.Get()) {
            if (UIController* ui = GameManager::UIController.Get()) {
                ui->SetInternalShopIconVisibility(true);
            }
            // Has to be the last statement: it resets the very subscription whose handler is
            // running, so nothing captured may be used after it.
            map->OnFlyingObjectBuildingFinish();
        }
    });
}

bool MapController::CheckIfStatueParticleCanBeVisible() const {
    if (const MapDecorationManager* statues = GameManager::MapDecorationManager.Get()) {
        return statues->HasUnseenBuyableStatue();
    }
    GameManager::LogEmptySlot("MapDecorationManager", "GetAllMapDecorations");
    return false;
}

// True when at least one unlocked sector has a further upgrade level and no upgrade under way.
// Sectors flagged isBuildingUpgrade are left out, and a missing manager or sector list gives
// false.
bool MapController::CheckIfSectorParticleCanBeVisible() const {
    const UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
    const PlayerManager* player = GameManager::PlayerManager.Get();
    ContentManager* content = GameManager::ContentManager.Get();
    const std::vector<Sector>* list =
        content != nullptr ? content->GetSectors(GameManager::MapId) : nullptr;
    if (upgrades == nullptr || player == nullptr || list == nullptr) {
        GameManager::LogEmptySlot("UpgradeManager", "HasNextUpgradeLevel");
        return false;
    }
    for (const Sector& s : *list) {
        if (!s.isBuildingUpgrade && player->IsSectorUnlocked(GameManager::MapId, s.id) &&
            upgrades->HasNextUpgradeLevel(GameManager::MapId, s.id) &&
            !upgrades->IsUpgradeInProgress(GameManager::MapId, s.id)) {
            return true;
        }
    }
    return false;
}

// Rebuilds the rotation of looped modes from the content and the player's progress. It starts from
// an empty list, so repeated calls don't pile up entries, and without the map's feature the list
// stays empty.
void MapController::ComputeLoopedHoModes() {
    GameManager::LoopedHoModes.clear();
    ContentManager* content = GameManager::ContentManager.Get();
    PlayerManager* player = GameManager::PlayerManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    if (feature == nullptr) {
        return;
    }
    for (HoType::Type mode : feature->GetStartModes()) {
        GameManager::LoopedHoModes.push_back(static_cast<int32_t>(mode));
    }
    for (const HoModeData& entry : feature->hoModes) {
        const Sector* sector = content->GetSectorForLocation(GameManager::MapId, entry.locationId);
        // A mode whose location belongs to no sector is a content error. It is logged and passed
        // over, and the other modes still count.
        if (sector == nullptr) {
            engine::Log::Error("content: looped mode of \"{}\", a location of no sector",
                               entry.locationId);
            continue;
        }
        const Location* location = sector->FindLocation(entry.locationId);
        if (location == nullptr) {
            continue;
        }
        const bool met = RequirementsHold(GameManager::MapId, sector->id, entry.locationId,
                                          LocationRequirements(*location));
        const bool unlocked =
            player != nullptr &&
            player->IsLocationUnlocked(GameManager::MapId, sector->id, entry.locationId);
        if (met && !unlocked) {
            // The requirements are met but the location isn't unlocked yet, so the rotation goes
            // back to its front, where the insert below puts this mode. Without a player the
            // location counts as locked.
            GameManager::CurrentLoopedHoModeIndex = 0;
        }
        if (met) {
            // Each met mode goes to the front, so the later entry ends up first: start modes 0 and
            // 1 followed by met modes 5 and 6 give 6, 5, 0, 1.
            GameManager::LoopedHoModes.insert(GameManager::LoopedHoModes.begin(),
                                              static_cast<int32_t>(entry.type));
        }
    }
    // The testing mode lists every item of a picture: a developer's last
    // stop of the rotation, never a player's.
    if (DebugController::IsEnabled()) {
        GameManager::LoopedHoModes.push_back(static_cast<int32_t>(HoType::Type::TEST));
    }
}

// Switches the loading overlay between its offline and online views. Once the connection is back
// it also takes up the location download, which doesn't depend on the overlay being there.
void MapController::OnInternetConnectionChanged() {
    SceneLoader* overlay = sceneLoader.Get();
    if (!GameManager::IsInternetConnection()) {
        if (overlay != nullptr) {
            overlay->SetOfflineView();
        }
        return;
    }
    if (overlay != nullptr) {
        overlay->SetOnlineView();
    }
    DownloadLocation();
}

void MapController::ReloadMap() {
    // A second change of language while the map reloads would load it twice.
    if (reloading_) {
        return;
    }
    // Nothing here clears the flag, so this controller reloads the map at most once.
    reloading_ = true;
    // Windows and timers are cleared before the load begins, so they aren't carried into the new
    // scene from here.
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->Clear();
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timers->Clear();
    }
    if (SceneLoader* overlay = sceneLoader.Get()) {
        overlay->ShowLoadingScreen();
    }
    StartRoutine(ReloadMapRoutine());
}

engine::Routine MapController::ReloadMapRoutine() {
    // The coroutine holds the operation itself, so it stays alive while the loop asks for its
    // progress.
    std::shared_ptr<engine::SceneLoadOperation> load =
        engine::Engine::Get().scenes().LoadSceneAsync(Config::MAP_SCENE_ID);
    while (!load->IsDone()) {
        if (SceneLoader* overlay = sceneLoader.Get()) {
            // The scene load fills the upper half of the bar: a progress of 0.45 shows as 0.75,
            // and 0.9 or more as 1. The clamp keeps the value from running past the end.
            overlay->SetLoadingAssetProgress(
                0.5f + 0.5f * std::clamp(load->Progress() / 0.9f, 0.0f, 1.0f));
        }
        co_await engine::NextFrame();
    }
}

void MapController::MakeDropAnimation(Config::Resources resource, int32_t count,
                                      engine::Vec3 startPos, bool showWithDelay,
                                      std::optional<engine::Vec3> finishPos, bool isWindow,
                                      bool useMyDropFactor, float myDropFactor) {
    // The animation is all this does, so without a drop controller the call passes without effect.
    if (DropController* drops = dropController.Get()) {
        drops->MakeAnimation(resource, count, startPos, showWithDelay, finishPos, isWindow,
                             useMyDropFactor, myDropFactor);
    }
}

// Unlike the overload above, this one plays the lost-energy animation and reports whether there
// was a controller to play it, so a caller can go on without waiting when there was none.
bool MapController::MakeDropAnimation(engine::Vec3 finishPos, int32_t count) {
    DropController* drops = dropController.Get();
    if (drops == nullptr) {
        return false;
    }
    drops->MakeLostEnergyAnimation(finishPos, count);
    return true;
}

void MapController::MakeBoughtResourceAnimation(engine::Vec3 startPos, Config::Resources resource,
                                                int32_t count, bool dispatchEvent) {
    // The event asked for by dispatchEvent is left to the drop controller. Without one, nothing is
    // sent from here.
    if (DropController* drops = dropController.Get()) {
        drops->MakeBoughtResourceAnimation(startPos, resource, count, dispatchEvent);
    }
}

}  // namespace game
