/*
 * Takes the game from launch to the map scene as a state machine in phase_: save check, optional
 * video, consent, update check, content, map bundles one by one, then the scene load. Steps that
 * wait for an answer set phase_ first and the main handlers test it, so a late or repeated answer
 * is ignored. Connection changes and failed downloads, except on a full device, go through
 * Restart, which joins a running step or begins again at the consent check. requestInFlight_ and
 * requestedBundle_ tell which download is awaited, while failedAttempts_ and failureCause_ choose
 * the message shown.
 */
#include "game/loader/GameLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/VideoSound.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/loader/AppUpdateRequiredPopup.h"
#include "game/loader/OrvoGDPRPopup.h"
#include "game/loader/QuenfoldGDPRPopup.h"
#include "game/localization/LanguageManager.h"
#include "game/offers/SpecialOffersManager.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/promotions/SpecialPromotionsManager.h"
#include "game/save/PlayerManager.h"
#include "game/services/OrvoManager.h"
#include "game/shop/PurchasingManager.h"
#include "game/shop/ShopManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

// The loader writes the key the outside services wait for.
static_assert(GameLoader::GDPRforOrvoKey == OrvoManager::ConsentKey);

namespace {

constexpr std::string_view kOfflineLockit = "offline";
constexpr std::string_view kUnreachableLockit = "content_server_unreachable";
constexpr std::string_view kDamagedLockit = "content_damaged";
constexpr std::string_view kNoRoomLockit = "device_no_room";
constexpr std::string_view kSaveDamagedLockit = "save_damaged";
constexpr std::string_view kSaveDamagedInPlaceLockit = "save_damaged_in_place";

using FailureCause = AssetBundleManager::FailureCause;

// "{0}" of a lockit text replaced by `value`.
std::string WithValue(std::string text, const std::string& value) {
    // Only the first placeholder is replaced; a text without one comes back unchanged.
    if (size_t at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, value);
    }
    return text;
}

std::string Lockit(std::string_view id) {
    LanguageManager* language = GameManager::LanguageManager.Get();
    // Without a language manager the id itself is shown, so the player still sees some text.
    return language != nullptr ? language->GetLockit(std::string(id)) : std::string(id);
}

engine::Prefs* CurrentPrefs() {
    engine::IoSystem* io = engine::IoSystem::Current();
    return io != nullptr ? &io->prefs() : nullptr;
}

}  // namespace

std::string GameLoader::PercentText(float fill) {
    // lrint rounds half to even under the default rounding mode.
    long percent = std::lrint(static_cast<double>(fill) * 100.0);
    return std::to_string(percent) + "%";
}

std::string GameLoader::MapBundleName(int32_t index) {
    std::string name(MapName);
    // MapName must contain the placeholder: find would otherwise give npos and replace would throw
    // std::out_of_range.
    name.replace(name.find("{0}"), 3, std::to_string(index));
    return name;
}

void GameLoader::FormatLoadingText() {
    if (engine::Text* text = loadingText.Get()) {
        text->SetText(PercentText(Progress()));
    }
}

void GameLoader::SetProgress(float fill) {
    if (engine::Image* bar = progressImage.Get()) {
        bar->SetFillAmount(fill);
    }
    // The label is built from the bar's own fill, so the bar has to be set first; without a bar
    // the text stays at "0%".
    FormatLoadingText();
}

float GameLoader::Progress() const {
    engine::Image* bar = progressImage.Get();
    return bar != nullptr ? bar->fillAmount() : 0.0f;
}

// LoadMap asks this each frame and once more after its wait; a single unset flag holds the map
// back until the timeout.
bool GameLoader::AllReadyFlagsSet() {
    ContentManager* content = GameManager::ContentManager.Get();
    bool contentReady = content == nullptr || content->contentLoaded;
    ShopManager* shop = GameManager::ShopManager.Get();
    bool shopReady = shop == nullptr || shop->Inited();
    // The product table is built after this, so the offers are sellable this run.
    SpecialOffersManager* offers = GameManager::SpecialOffersManager.Get();
    bool offersReady = offers == nullptr || offers->IsInited();
    // The promotions too: their products join the table.
    SpecialPromotionsManager* promotions = GameManager::SpecialPromotionsManager.Get();
    bool promotionsReady = promotions == nullptr || promotions->Inited();
    // A manager that does not exist counts as ready.
    ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    bool challengesReady = challenges == nullptr || challenges->Inited();
    return contentReady && shopReady && offersReady && promotionsReady && challengesReady;
}

// Subscribes to the bus before any step here can start a download, so no answer is missed, and
// hides the status views. An unreadable or damaged save then leaves the normal path; otherwise the
// start goes on to the video or the connection check.
void GameLoader::Start() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Add(EventManager::INTERNET_CONNECTION_CHANGED_EVENT, this,
                    &GameLoader::OnInternetConnectionChanged);
        busSubscriptions_[0] = events->OnAssetBundleDownload.Subscribe(
            [this](const std::string& id, float p) { OnAssetBundleDownload(id, p); });
        busSubscriptions_[1] = events->OnAssetBundleDownloadError.Subscribe(
            [this](const std::string& id) { OnAssetBundleDownloadError(id); });
        busSubscriptions_[2] = events->OnAssetBundleDownloadCompleted.Subscribe(
            [this](const std::string& id, int32_t index) {
                OnAssetBundleDownloadCompleted(id, index);
            });
        busSubscriptions_[3] = events->OnContentDownloaded.Subscribe(
            [this](const std::string& mapId, const std::shared_ptr<MapDatabase>& content) {
                OnContentDownloaded(mapId, content);
            });
        listening_ = true;
    } else {
        engine::Log::Warn("loader: no event bus, downloads cannot be followed");
    }
    if (engine::Text* offline = offlineText.Get()) {
        offline->gameObject()->SetActive(false);
    }
    if (engine::GameObject* group = loader.Get()) {
        group->SetActive(false);
    }
    if (engine::Text* unreachable = unreachableText.Get()) {
        unreachable->gameObject()->SetActive(false);
    }
    // Nothing is loaded over a save that could not be read: going on would start
    // a game that can never be saved, or one that replaces the player's.
    if (PlayerManager* player = GameManager::PlayerManager.Get();
        player != nullptr && player->IsSaveUnreadable()) {
        ShowSaveProblem();
        return;
    }
    // A damaged save was kept aside and a new game begun: the player hears of it
    // before anything else, not only the log.
    if (PlayerManager* player = GameManager::PlayerManager.Get();
        player != nullptr && player->IsSaveDamaged()) {
        ShowDamagedSave();
        return;
    }
    GoOnAfterSaveCheck();
}

void GameLoader::GoOnAfterSaveCheck() {
    if (enablePostIntro) {
        PlayPostIntro();
    } else {
        AfterPostIntro();
    }
}

// Tells the player about a damaged save and waits in SaveDamaged until OnDamagedSaveRead is
// called. A scene without the popup has nothing to press, so the start goes straight on.
void GameLoader::ShowDamagedSave() {
    engine::GameObject* popup = damagedSavePopup.Get();
    if (popup == nullptr) {
        engine::Log::Warn("loader: no damaged-save popup in this scene; the start goes on");
        GoOnAfterSaveCheck();
        return;
    }
    phase_ = Phase::SaveDamaged;
    PlayerManager* player = GameManager::PlayerManager.Get();
    const std::string copy = player != nullptr ? player->DamagedSaveCopy() : std::string();
    if (engine::Text* text = damagedSaveText.Get()) {
        // A copy name fills the placeholder of one text; an empty name picks the other text, which
        // takes no value.
        text->SetText(copy.empty() ? Lockit(kSaveDamagedInPlaceLockit)
                                   : WithValue(Lockit(kSaveDamagedLockit), copy));
    }
    if (engine::GameObject* panel = loaderPanel.Get()) {
        panel->SetActive(true);
    }
    popup->SetActive(true);
}

void GameLoader::OnDamagedSaveRead() {
    // A second press finds another phase and does nothing, so the start cannot go on twice.
    if (phase_ != Phase::SaveDamaged) {
        return;
    }
    if (engine::GameObject* popup = damagedSavePopup.Get()) {
        popup->SetActive(false);
    }
    phase_ = Phase::Idle;
    GoOnAfterSaveCheck();
}

void GameLoader::Update() {
    // A drop shorter than the reachability poll raises no change event; without
    // this the offline view would wait for one that never comes.
    if (phase_ == Phase::Offline && GameManager::IsInternetConnection()) {
        // With a connection, Restart moves from Offline to Consent, so this does not repeat every
        // frame. The message depends on phase_ and is therefore worked out afterwards.
        Restart();
        UpdateUnreachableText();
    }
}

void GameLoader::OnDestroy() {
    if (listening_) {
        if (EventManager* events = GameManager::EventManager.Get()) {
            events->Remove(EventManager::INTERNET_CONNECTION_CHANGED_EVENT, this,
                           &GameLoader::OnInternetConnectionChanged);
        }
    }
    // These callbacks capture this, so they must be dropped before the object goes away.
    for (auto& s : busSubscriptions_) {
        s.Reset();
    }
    acceptSubscription_.Reset();
    quenfoldAcceptSubscription_.Reset();
    preparedSubscription_.Reset();
    endSubscription_.Reset();
    errorSubscription_.Reset();
}

void GameLoader::ShowSaveProblem() {
    // Restart returns at once in this phase, so a connection change cannot start a load over the
    // unreadable save.
    phase_ = Phase::SaveProblem;
    if (engine::GameObject* panel = loaderPanel.Get()) {
        panel->SetActive(true);
    }
    if (engine::GameObject* popup = saveProblemPopup.Get()) {
        popup->SetActive(true);
    } else {
        // No popup in this scene: the log is all there is, and the game still stops.
        engine::Log::Error("loader: the save cannot be read; quitting");
        QuitGame();
    }
}

void GameLoader::QuitGame() {
    if (engine::Engine* engine = engine::Engine::Current()) {
        engine->Quit();
    }
}

void GameLoader::UpdateUnreachableText() {
    engine::Text* unreachable = unreachableText.Get();
    if (unreachable == nullptr) {
        return;
    }
    // A full device is said at once, online or not; a damaged file at once while
    // online; an unreachable server only after a few failures in a row.
    const auto cause = static_cast<FailureCause>(failureCause_);
    // phase_ can still be Offline just after the network is back, until Restart moves on, so both
    // are tested.
    const bool online = phase_ != Phase::Offline && GameManager::IsInternetConnection();
    bool show = false;
    std::string text;
    switch (cause) {
        case FailureCause::NoRoom:
            show = failedAttempts_ > 0 && phase_ != Phase::Offline;
            text = Lockit(kNoRoomLockit);
            break;
        case FailureCause::Damaged:
            show = failedAttempts_ > 0 && online;
            text = WithValue(Lockit(kDamagedLockit), failureFile_);
            break;
        case FailureCause::Unreachable:
            // A success sets the cause back to Unreachable and the count to 0, so this case also
            // serves as the state with nothing to report.
            show = failedAttempts_ >= UnreachableAfterFailures && online;
            text = Lockit(kUnreachableLockit);
            break;
    }
    if (show) {
        unreachable->SetText(text);
    }
    unreachable->gameObject()->SetActive(show);
}

void GameLoader::AfterPostIntro() {
    if (GameManager::IsInternetConnection()) {
        StartConsentCheck();
    } else {
        // In Offline, Update polls the connection and the change event restarts as well, so either
        // one ends the wait.
        phase_ = Phase::Offline;
        SetOfflineView();
    }
}

// Post-intro video.

void GameLoader::PlayPostIntro() {
    // Set before the routine starts: without a player it calls IntroVideoPlayerOnLoopPointReached,
    // which does nothing in another phase, and the loader would be stuck.
    phase_ = Phase::PostIntro;
    if (engine::GameObject* panel = loaderPanel.Get()) {
        panel->SetActive(false);
    }
    StartRoutine(PostIntroRoutine());
}

engine::Routine GameLoader::PostIntroRoutine() {
    engine::VideoPlayer* player = _introVideoPlayer.Get();
    engine::IoSystem* io = engine::IoSystem::Current();
    if (player == nullptr || io == nullptr) {
        engine::Log::Debug("loader: no video player, the post-intro video is skipped");
        IntroVideoPlayerOnLoopPointReached();
        co_return;
    }
    // The clip is read from the built-in assets: a frame for the load, then the end of it.
    co_await engine::NextFrame();
    co_await engine::EndOfFrame();
    player->SetClip(io->resources(), PostIntroClip);
    player->SetAspectRatio(Helper::IsTablet(true)
                               ? engine::VideoPlayer::AspectRatio::FitVertically
                               : engine::VideoPlayer::AspectRatio::FitHorizontally);
    player->SetEnabled(true);
    RouteVideoSound(*player);
    // The handlers are in place before Prepare, so an event raised during that call is not lost.
    // The first prepared event drops its own subscription, so Play is called once.
    preparedSubscription_ = player->prepareCompleted.Subscribe([this](engine::VideoPlayer& p) {
        preparedSubscription_.Reset();
        p.Play();
    });
    endSubscription_ = player->loopPointReached.Subscribe(
        [this](engine::VideoPlayer&) { IntroVideoPlayerOnLoopPointReached(); });
    // A missing or broken clip must not hold the game at a black screen.
    errorSubscription_ =
        player->errorReceived.Subscribe([this](engine::VideoPlayer&, const std::string& error) {
            engine::Log::Warn("loader: post-intro video failed ({}), going on", error);
            IntroVideoPlayerOnLoopPointReached();
        });
    player->Prepare();
}

// Common exit for the end of the clip, a playback error and a missing player. The phase test lets
// just the first of them through, so the next step is started once.
void GameLoader::IntroVideoPlayerOnLoopPointReached() {
    if (phase_ != Phase::PostIntro) {
        return;
    }
    preparedSubscription_.Reset();
    endSubscription_.Reset();
    errorSubscription_.Reset();
    if (engine::VideoPlayer* player = _introVideoPlayer.Get()) {
        player->Stop();
        player->Release();
        player->SetEnabled(false);
    }
    if (engine::GameObject* panel = loaderPanel.Get()) {
        panel->SetActive(true);
    }
    phase_ = Phase::Idle;
    AfterPostIntro();
}

// Consent.

void GameLoader::StartConsentCheck() {
    phase_ = Phase::Consent;
    StartRoutine(CheckOrvoGDPR());
}

engine::Routine GameLoader::CheckOrvoGDPR() {
    // A retry after a failed download passes here again, so this delay also spaces out repeated
    // tries.
    co_await engine::Wait(ConsentDelaySeconds);
    engine::Prefs* prefs = CurrentPrefs();
    // Only the presence of the key counts: OnAcceptOrvoGDPR stores 0, so a test for a non-zero
    // value would ask the player again.
    if (prefs != nullptr && prefs->HasKey(GDPRforOrvoKey)) {
        OnAcceptOrvoGDPR();
        co_return;
    }
    OrvoGDPRPopup* popup = orvoGDPRPopup.Get();
    if (popup == nullptr) {
        engine::Log::Warn("loader: no consent popup, loading cannot go on");
        co_return;
    }
    acceptSubscription_ = popup->OnAccept.Subscribe([this] { OnAcceptOrvoGDPR(); });
    popup->Show();
}

// Reached from the popup and from a stored consent alike, so the key is written and the service
// told again on each start and retry. The phase test drops a second press.
void GameLoader::OnAcceptOrvoGDPR() {
    if (phase_ != Phase::Consent) {
        return;
    }
    acceptSubscription_.Reset();
    if (OrvoGDPRPopup* popup = orvoGDPRPopup.Get()) {
        popup->Hide();
    }
    if (engine::Prefs* prefs = CurrentPrefs()) {
        prefs->SetInt(GDPRforOrvoKey, 0);
        if (auto saved = prefs->Save(); !saved) {
            // This run goes on regardless; if the key did not reach the disk, the next start shows
            // the popup again.
            engine::Log::Warn("loader: consent could not be written: {}", saved.error);
        }
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->SetGDPR();
    } else {
        GameManager::LogEmptySlot("OrvoManager", "SetGDPR");
    }
    // Set before ShowIfNeeded, because its callback ends in ContinueLoadingGame, which returns
    // unless the phase is UpdateCheck.
    phase_ = Phase::UpdateCheck;
    AppUpdateRequiredPopup* update = appUpdateRequiredPopup.Get();
    if (update == nullptr) {
        engine::Log::Debug("loader: no update check in this scene");
        ContinueLoadingGame();
        return;
    }
    // The answer can arrive after a network request, when the loader may be gone, so the callback
    // asks this reference instead of holding a bare pointer.
    engine::Ref<GameLoader> self(this);
    update->ShowIfNeeded([self] {
        if (GameLoader* loader = self.Get()) {
            loader->ContinueLoadingGame();
        }
    });
}

void GameLoader::ContinueLoadingGame() {
    if (phase_ != Phase::UpdateCheck) {
        return;
    }
    // Tested again, since the connection may have dropped during the consent and update steps,
    // where Restart changes just the view.
    if (GameManager::IsInternetConnection()) {
        DownloadContent();
    } else {
        phase_ = Phase::Offline;
        SetOfflineView();
    }
}

// Downloads.

void GameLoader::DownloadContent() {
    ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        engine::Log::Error("loader: no content manager, the content cannot be loaded");
        phase_ = Phase::Idle;
        return;
    }
    phase_ = Phase::Content;
    // Phase and flag are set before LoadContent, so an error that comes during the call is taken
    // as ours.
    requestInFlight_ = true;
    content->LoadContent();
    SetOnlineView();
    SetProgress(0.0f);
}

void GameLoader::OnContentDownloaded(const std::string&, const std::shared_ptr<MapDatabase>&) {
    if (phase_ != Phase::Content) {
        return;
    }
    // Content from the cache says nothing of the server; a clean run of requests does.
    AssetBundleManager* bundles = GameManager::AssetBundleManager.Get();
    if (bundles != nullptr && bundles->ConsecutiveFailures() == 0) {
        failedAttempts_ = 0;
        failureCause_ = static_cast<int32_t>(FailureCause::Unreachable);
        UpdateUnreachableText();
    }
    RequestMapBundle();
}

void GameLoader::RequestMapBundle() {
    AssetBundleManager* bundles = GameManager::AssetBundleManager.Get();
    if (bundles == nullptr) {
        engine::Log::Error("loader: no bundle manager, the map cannot be loaded");
        requestInFlight_ = false;
        phase_ = Phase::Idle;
        return;
    }
    phase_ = Phase::MapBundle;
    requestInFlight_ = true;
    // The name is stored before Get because the handlers compare ids with it. Restart does not
    // reset currentMapUpgrade: after a failure at index 2 the content is loaded anew, but bundles
    // 0 and 1 are not asked for again.
    requestedBundle_ = MapBundleName(currentMapUpgrade);
    bundles->Get(requestedBundle_, MapVersions, Config::GAME_SCENE_ID);
}

void GameLoader::OnAssetBundleDownload(const std::string& id, float progress) {
    if (phase_ != Phase::MapBundle || id != requestedBundle_) {
        return;
    }
    AssetBundleManager* bundles = GameManager::AssetBundleManager.Get();
    int32_t steps = bundles != nullptr ? bundles->GetMaxUpgrades() + 1 : 0;
    if (steps <= 0) {
        return;
    }
    // The bundles share the first half of the bar, split into one step more than there are
    // upgrades. With 4 upgrades there are 5 steps and a is 0.1, so index 2 half done shows 0.1 *
    // 0.5 + 0.1 * 2 = 0.25.
    float a = 0.5f / static_cast<float>(steps);
    SetProgress(a * progress + a * static_cast<float>(currentMapUpgrade));
}

void GameLoader::OnAssetBundleDownloadCompleted(const std::string& id, int32_t) {
    // Only the bundle asked for counts: another download's answer must not skip a map bundle.
    if (phase_ != Phase::MapBundle || id != requestedBundle_) {
        return;
    }
    requestInFlight_ = false;
    // Cleared at once, so a repeated completion of the same id no longer matches and cannot raise
    // the counter twice.
    requestedBundle_.clear();
    failedAttempts_ = 0;
    failureCause_ = static_cast<int32_t>(FailureCause::Unreachable);
    UpdateUnreachableText();
    ++currentMapUpgrade;
    AssetBundleManager* bundles = GameManager::AssetBundleManager.Get();
    int32_t maxUpgrades = bundles != nullptr ? bundles->GetMaxUpgrades() : 0;
    // With 4 upgrades, bundles 0 to 3 are fetched: after index 2 the counter is 3 and the bar
    // shows 0.3, after index 3 it is 4 and the bar goes to 0.5. Without a bundle manager the
    // maximum is 0, which leads straight to the map.
    if (currentMapUpgrade >= maxUpgrades) {
        SetProgress(0.5f);
        phase_ = Phase::MapLoad;
        StartRoutine(LoadMap());
        return;
    }
    SetProgress(0.5f / static_cast<float>(maxUpgrades + 1) * static_cast<float>(currentMapUpgrade));
    RequestMapBundle();
}

void GameLoader::OnAssetBundleDownloadError(const std::string& id) {
    // While the content loads, the failure of any id counts as ours, since no name is kept for
    // that step; a map bundle has to match by name.
    bool ours = (phase_ == Phase::Content && requestInFlight_) ||
                (phase_ == Phase::MapBundle && id == requestedBundle_);
    if (!ours) {
        engine::Log::Debug("loader: ignoring the failure of \"{}\", not asked for now", id);
        return;
    }
    engine::Log::Info("loader: \"{}\" failed, starting over", id);
    requestInFlight_ = false;
    requestedBundle_.clear();
    // Stops at the largest value, because one more would overflow a signed integer, which is
    // undefined.
    if (failedAttempts_ < std::numeric_limits<int32_t>::max()) {
        ++failedAttempts_;
    }
    AssetBundleManager* bundles = GameManager::AssetBundleManager.Get();
    FailureCause cause =
        bundles != nullptr ? bundles->LastFailureCause() : FailureCause::Unreachable;
    failureCause_ = static_cast<int32_t>(cause);
    failureFile_ = bundles != nullptr ? bundles->LastFailureFile() : std::string();
    // Idle means that nothing is running, so Restart begins again instead of joining. On a full
    // device it also keeps Update from retrying, since that acts only in Offline.
    phase_ = Phase::Idle;
    if (cause == FailureCause::NoRoom) {
        // Asking again would only fill the disk again: the player frees room and
        // starts the game again (or a connection change tries once more).
        engine::Log::Warn("loader: \"{}\" cannot be kept, the device has no room left", id);
        stoppedForGood_ = true;
        UpdateUnreachableText();
        return;
    }
    Restart();
    // Worked out last, because Restart may have turned to Offline, where none of the failure
    // messages may show.
    UpdateUnreachableText();
}

void GameLoader::OnInternetConnectionChanged() {
    stoppedForGood_ = false;
    Restart();
}

// Entry for connection changes, failed downloads and the poll in Update. Returning from the switch
// leaves the current step alone; falling out of it starts over at the consent check, or waits in
// Offline without a network.
void GameLoader::Restart() {
    switch (phase_) {
        case Phase::PostIntro:
        case Phase::MapLoad:
        case Phase::SaveProblem:
        case Phase::SaveDamaged:
            // The video's end goes on by itself; the map is on its way; nothing
            // loads over an unreadable save, nor before the player has read of a
            // damaged one (its Continue goes on).
            return;
        case Phase::Consent:
        case Phase::UpdateCheck:
            // Joined: the running step goes on; an update popup stays up.
            if (!GameManager::IsInternetConnection()) {
                // The phase is left alone: the consent or update step has its own way on, and
                // ContinueLoadingGame tests the connection later.
                SetOfflineView();
            } else if (engine::Text* offline = offlineText.Get()) {
                offline->gameObject()->SetActive(false);
            }
            return;
        case Phase::Content:
        case Phase::MapBundle:
            if (requestInFlight_) {
                // Joined: asking again would fetch the bundle twice and count it twice.
                if (GameManager::IsInternetConnection()) {
                    SetOnlineView();
                } else {
                    SetOfflineView();
                }
                return;
            }
            // No request is awaited, so no answer would move this phase on; it has to start over.
            break;
        case Phase::Idle:
        case Phase::Offline:
            break;
    }
    if (GameManager::IsInternetConnection()) {
        StartConsentCheck();
    } else {
        phase_ = Phase::Offline;
        SetOfflineView();
    }
}

void GameLoader::SetOnlineView() {
    if (engine::Text* offline = offlineText.Get()) {
        offline->gameObject()->SetActive(false);
    }
    if (engine::GameObject* group = loader.Get()) {
        group->SetActive(true);
    }
}

void GameLoader::SetOfflineView() {
    if (engine::GameObject* group = loader.Get()) {
        group->SetActive(false);
    }
    // The offline text says it all while there is no network.
    if (engine::Text* unreachable = unreachableText.Get()) {
        unreachable->gameObject()->SetActive(false);
    }
    engine::Text* offline = offlineText.Get();
    if (offline == nullptr) {
        return;
    }
    offline->SetText(Lockit(kOfflineLockit));
    offline->gameObject()->SetActive(true);
}

// Map load.

engine::Routine GameLoader::LoadMap() {
    double waited = 0.0;
    while (!AllReadyFlagsSet() && waited < ReadyFlagsTimeoutSeconds) {
        co_await engine::NextFrame();
        // Unscaled time keeps counting when game time is slowed or stopped, so the timeout still
        // runs out.
        waited += engine::Time::unscaledDeltaTime();
    }
    if (!AllReadyFlagsSet()) {
        engine::Log::Warn("loader: a remote file did not answer in {} s, loading the map anyway",
                          ReadyFlagsTimeoutSeconds);
    }
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        // Set before the map scene starts loading, so the id of the player's last scene is in
        // place by then.
        GameManager::MapId = player->LastSceneId();
    }
    if (PurchasingManager* purchasing = GameManager::PurchasingManager.Get()) {
        // Comes after the wait, so that the products of offers and promotions can join the table.
        purchasing->Initialize();
    } else {
        GameManager::LogEmptySlot("PurchasingManager", "Initialize");
    }
    std::shared_ptr<engine::SceneLoadOperation> load =
        engine::Engine::Get().scenes().LoadSceneAsync(Config::MAP_SCENE_ID);
    while (!load->IsDone()) {
        // A reported load of 0.9 counts as full: 0.45 gives 0.5 + 0.5 * 0.5 = 0.75, and min keeps
        // higher values from passing 1.
        SetProgress(0.5f + 0.5f * std::min(1.0f, load->Progress() / 0.9f));
        co_await engine::NextFrame();
    }
}

// The other edition's consent path.

void GameLoader::CheckQuenfoldGDPR() {
    StartRoutine(CheckQuenfoldGDPRRoutine());
}

engine::Routine GameLoader::CheckQuenfoldGDPRRoutine() {
    co_await engine::Wait(ConsentDelaySeconds);
}

void GameLoader::OnRequiredQuenfoldGDPR() {
    QuenfoldGDPRPopup* popup = quenfoldGDPRPopup.Get();
    if (popup == nullptr) {
        return;
    }
    quenfoldAcceptSubscription_ = popup->OnAccept.Subscribe([this] { OnAcceptQuenfoldGDPR(); });
    popup->Show();
}

// Joins the common path at the update check; phase_ has to be UpdateCheck, or ContinueLoadingGame
// would return without loading.
void GameLoader::OnNotRequiredQuenfoldGDPR() {
    phase_ = Phase::UpdateCheck;
    if (AppUpdateRequiredPopup* update = appUpdateRequiredPopup.Get()) {
        engine::Ref<GameLoader> self(this);
        update->ShowIfNeeded([self] {
            if (GameLoader* loader = self.Get()) {
                loader->ContinueLoadingGame();
            }
        });
    } else {
        ContinueLoadingGame();
    }
}

// Acceptance leads into the same path as when no consent was needed; the subscription is dropped
// first, so the answer is taken once.
void GameLoader::OnAcceptQuenfoldGDPR() {
    quenfoldAcceptSubscription_.Reset();
    if (QuenfoldGDPRPopup* popup = quenfoldGDPRPopup.Get()) {
        popup->Hide();
    }
    OnNotRequiredQuenfoldGDPR();
}

}  // namespace game
