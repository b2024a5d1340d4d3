// The starts of a row: the guards, the energy (or the minigame replay's ads or
// premium currency), the record of the launch, the drop and the hand-over to the map.

#include "game/map/changing/ChangingSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/ShopRecords.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ui/AdWindowHelpers.h"
#include "game/ui/UIController.h"

#include <algorithm>

namespace game {
namespace {

void PlayClick() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound("button_click", 0.0f);
    }
}

void ResetAudioTimes() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->ResetTimes();
    } else {
        GameManager::LogEmptySlot("AudioManager", "ResetTimes");
    }
}

bool OwnsPernamentEnergy() {
    return ShopManager::OwnsPernamentEnergy();
}

// A start ignored while another is under way or the touch is not a clean tap.
bool Refused() {
    return GameManager::DisableBackButton || !GameManager::IsTouchCorrect;
}

template <typename Report>
void ReportToBoth(Report&& report) {
    if (AnalyticsManager* a = GameManager::AnalyticsManager.Get()) {
        report(static_cast<AnalyticsReporter&>(*a));
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "report");
    }
    if (OrvoManager* o = GameManager::OrvoManager.Get()) {
        report(static_cast<AnalyticsReporter&>(*o));
    } else {
        GameManager::LogEmptySlot("OrvoManager", "report");
    }
}

}  // namespace

// A locked row only ever reaches OnClickLock. For an open row the first flag set wins, in the
// order hidden-object, cutscene, minigame, and a location with none of them set does nothing on a
// tap.
void ChangingSlot::OnClickSlot() {
    if (!CheckIfSlotIsUnlocked()) {
        OnClickLock();
        return;
    }
    if (myLocation.isHO) {
        StartHO();
    } else if (myLocation.isCutscene) {
        StartCutscene();
    } else if (myLocation.isMiniGame) {
        StartMinigame();
    }
}

void ChangingSlot::OnClickLock() {
    PlayClick();
    if (GameManager::DisableBackButton) {
        return;
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowGameGuideWindow();
    }
}

// Besides answering, this is the null check for the map: PayAndStart, StartCutscene and
// StartMinigame use the MapController without testing it again, so this call has to stay ahead of
// those uses.
bool ChangingSlot::SceneAvailable() const {
    if (GameManager::MapController.Get() == nullptr) {
        GameManager::LogEmptySlot("MapController", "LoadHOScene");
        return false;
    }
    // Refused before anything is paid: the launch would wait for a scene that never loads.
    if (!MapController::IsSceneBuilt(MapController::KindOf(myLocation))) {
        engine::Log::Warn("map: \"{}\" cannot start: this build has no scene for it yet",
                          myLocation.id);
        return false;
    }
    return true;
}

// Shuts off two separate inputs: the event system that feeds the interface and the colliders of
// the sectors on the map. No method here turns them back on, so call it only once the start is
// certain, after every check that can still return.
void ChangingSlot::DisableInput() {
    if (MapController* map = GameManager::MapController.Get()) {
        if (engine::EventSystem* input = map->GetCurrentEventSystem()) {
            input->SetEnabled(false);
        }
        map->SetColliderEnabledForAllSectors(false);
    }
}

// Keeps the location in two places: the global id of the current launch and the sector's save
// data. ChangingWindow::Create reads the second to choose the row it scrolls to. Nothing is
// written to disk here, and a missing player or sector leaves just the global id set.
void ChangingSlot::RecordLaunch() {
    GameManager::LocationId = myLocation.id;
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        if (SectorData* data = player->GetSectorData(GameManager::MapId, GameManager::SectorId)) {
            data->lastPlayedLocationId = myLocation.id;
        }
    }
}

engine::Vec3 ChangingSlot::DropTarget() const {
    // The energy icon on the play button: the second of the button's images.
    if (const engine::Button* button = playButton.Get()) {
        int seen = 0;
        for (engine::Image* image :
             button->gameObject()->GetComponentsInChildren<engine::Image>()) {
            // Counts in the order GetComponentsInChildren returns the images, so adding an image
            // to the button ahead of the icon moves the target. With fewer than two images the
            // button's own position serves, and without a button the row's.
            if (++seen == 2) {
                return image->transform()->position();
            }
        }
        return button->transform()->position();
    }
    return transform()->position();
}

void ChangingSlot::StartAtOnce() {
    MapController* map = GameManager::MapController.Get();
    if (map == nullptr) {
        return;
    }
    map->StartLocation(myLocation.id, MapController::KindOf(myLocation), 0.0);
}

// Shared start for whatever costs energy. False means the launch was given up before input was
// switched off; true means it is committed, either started at once or waiting for the energy drop
// to end. The flag says whether running infinite energy may stand in for a counter that is too
// low.
bool ChangingSlot::PayAndStart(bool infiniteEnergyCounts) {
    if (!SceneAvailable()) {
        return false;
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    MapController* map = GameManager::MapController.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "GetResource");
        return false;
    }
    EnergyManager* energy = GameManager::EnergyManager.Get();
    const std::optional<SceneRequiredResource> cost = GetEnergyReq();
    // No requirement and a negative one both become 0. Without the clamp a cost of -5 would turn
    // the payment below into a gift of 5.
    const int32_t value = cost ? std::max(0, cost->value) : 0;
    const int32_t have = player->GetResource(Config::Resources::ENERGY);
    const bool infinite = infiniteEnergyCounts && energy != nullptr && energy->InfinityEnergy();
    // With a cost of 20 and 15 in hand, infinite energy passes if the caller lets it count.
    // Otherwise an owner of permanent energy has the effect applied first and goes on, and anyone
    // else gets the energy window and keeps working input.
    if (have >= value || infinite) {
        DisableInput();
    } else if (!OwnsPernamentEnergy()) {
        if (UIController* ui = GameManager::UIController.Get()) {
            ui->ShowEnergyWindow();
        }
        return false;
    } else {
        DisableInput();
        if (energy != nullptr) {
            energy->ApplyEnergyEffect(StoreBehaviour::PERNAMENT_ENERGY, false);
        }
    }
    // Recorded before the payment, so the save the payment writes carries it.
    RecordLaunch();
    // Read again here because the permanent energy effect above may have changed the counter since
    // the first reading. If 50 becomes 30 after the payment, 20 is noted as paid; if it stays at
    // 50, 0 is noted.
    const int32_t before = player->GetResource(Config::Resources::ENERGY);
    player->AddResource(Config::Resources::ENERGY, -value, {}, true, true, false);
    // What really left the counter (nothing under infinite energy) is what a failed
    // launch gives back.
    map->SetLaunchEnergyPaid(std::max(0, before - player->GetResource(Config::Resources::ENERGY)));
    // From here on Refused() turns down further taps, so a second row cannot be paid for while
    // this one waits for its drop.
    GameManager::DisableBackButton = true;
    if (value == 0) {
        // No icons fly for nothing, so no drop would ever end: start now.
        StartAtOnce();
        return true;
    }
    EventManager* events = GameManager::EventManager.Get();
    if (events == nullptr) {
        GameManager::LogEmptySlot("EventManager", "OnDropCompleted");
        StartAtOnce();
        return true;
    }
    // Subscribed before the animation is made, so a drop that ends straight away is not missed.
    // The subscription is kept in a member so that both the handler and the fallback below can end
    // it.
    dropCompleted_ = events->OnDropCompleted.Subscribe(
        [this](const std::string& s, const std::string& l, Config::Resources r) {
            OnDropCompleted(s, l, r);
        });
    // Without drop icons nothing would end the wait.
    if (!map->MakeDropAnimation(DropTarget(), value * EnergyDropFactor)) {
        // Dropped before the direct start, or a later energy drop would launch the location a
        // second time.
        dropCompleted_.Reset();
        StartAtOnce();
    }
    return true;
}

void ChangingSlot::OnDropCompleted(const std::string&, const std::string&,
                                   Config::Resources resource) {
    // A drop of some other resource leaves the subscription in place and the wait goes on. The
    // first energy drop ends it, which keeps one payment to one launch.
    if (resource != Config::Resources::ENERGY) {
        return;
    }
    dropCompleted_.Reset();
    ResetAudioTimes();
    if (MapController* map = GameManager::MapController.Get()) {
        map->StartLocation(myLocation.id, MapController::KindOf(myLocation), StartLocationDelay);
    }
}

void ChangingSlot::StartHO() {
    PlayClick();
    if (Refused()) {
        return;
    }
    // True: a hidden-object scene is the one kind of row that running infinite energy covers.
    PayAndStart(true);
}

void ChangingSlot::StartCutscene() {
    PlayClick();
    if (Refused()) {
        return;
    }
    const PlayerManager* player = GameManager::PlayerManager.Get();
    if (player != nullptr && player->IsCutsceneWatched(myLocation.id)) {
        // A watched story replays for free, at once.
        if (!SceneAvailable()) {
            return;
        }
        DisableInput();
        ResetAudioTimes();
        RecordLaunch();
        GameManager::DisableBackButton = true;
        MapController* map = GameManager::MapController.Get();
        // Overwrites the amount left by an earlier paid launch, so a failed free replay does not
        // give that energy back.
        map->SetLaunchEnergyPaid(0);
        map->LoadCutscene(myLocation.id);
        return;
    }
    // Infinite energy does not pay for a story's first play.
    PayAndStart(false);
}

void ChangingSlot::StartMinigame() {
    PlayClick();
    if (Refused()) {
        return;
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    // The first play is paid in energy like the other rows; only a puzzle already played goes on
    // to ads or premium currency. A missing player also takes this way, and PayAndStart logs it
    // and refuses.
    if (player == nullptr || !player->IsMiniGamePlayed(myLocation.id)) {
        PayAndStart(false);
        return;
    }
    if (!SceneAvailable()) {
        return;
    }
    MapController* map = GameManager::MapController.Get();
    map->SetColliderEnabledForAllSectors(false);
    if (_adMode) {
        WatchAd();
        return;
    }
    const ContentManager* content = GameManager::ContentManager.Get();
    const MonetizationParams* params =
        content != nullptr
            ? content->GetMonetizationParams(GameManager::MapId, MonetizationParams::Type::PUZZLE)
            : nullptr;
    // Without monetization parameters the price is 0 and the replay is free. The clamp keeps a
    // negative price from paying the player.
    const int32_t price = params != nullptr ? std::max(0, params->SpecialCurrencyCost) : 0;
    const int32_t have = player->GetResource(Config::Resources::SPECIAL_CURRENCY);
    // The shop is told only what is lacking: with a price of 50 and 30 in hand it gets 20. Nothing
    // has been recorded or spent at this point.
    if (have < price) {
        if (UIController* ui = GameManager::UIController.Get()) {
            ui->ShowMainShopWindow(static_cast<int32_t>(ShopItemEnums::Category::SPECIAL_CURRENCY),
                                   price - have);
        }
        return;
    }
    DisableInput();
    RecordLaunch();
    player->AddResource(Config::Resources::SPECIAL_CURRENCY, -price, {}, true, true, false);
    ReportToBoth([](AnalyticsReporter& r) { r.ReportSpendSpecialCurrency("play_puzzle"); });
    ResetAudioTimes();
    GameManager::DisableBackButton = true;
    map->SetLaunchEnergyPaid(0);
    map->LoadPuzzle(myLocation.id);
}

void ChangingSlot::WatchAd() {
    AdWindowHelpers::ShowRewardedAdTo(this);
}

void ChangingSlot::OnRewardGranted() {
    ReportToBoth([](AnalyticsReporter& r) { r.ReportWatchAd("play_puzzle_again"); });
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportRewardVideoComplete();
    }
    // One call stands for one ad watched. Starting from 3, the first two calls leave 2 and 1 and
    // only update the text; the third reaches 0 and launches the puzzle. A location with no entry
    // starts at 0, drops to -1 and launches on its first ad.
    int32_t& counter = PuzzleAdsCounter[myLocation.id];
    counter -= 1;
    if (counter > 0) {
        SetWatchAdText(counter);
        return;
    }
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    // Refills the count for the next replay. It is at least 1, also when the content or the map's
    // feature is missing.
    counter = std::max(1, feature != nullptr ? feature->gameParameters.puzzleAds : 1);
    MapController* map = GameManager::MapController.Get();
    if (map == nullptr || !SceneAvailable()) {
        return;
    }
    DisableInput();
    ResetAudioTimes();
    RecordLaunch();
    GameManager::DisableBackButton = true;
    map->SetLaunchEnergyPaid(0);
    map->LoadPuzzle(myLocation.id);
}

void ChangingSlot::OnRewardUnavailable() {
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowNoAdWindow();
    }
}

}  // namespace game
