// What the player can do from the summary: play again, watch an ad for a
// cheaper replay, return to the map or its location list, log in to the
// social network; and what waits on the map.

#include "game/hidden_object/SummaryWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/hidden_object/HOSceneExit.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HOUIController.h"
#include "game/hidden_object/SceneEndButtons.h"
#include "game/leaderboard/LeaderboardManager.h"
#include "game/leaderboard/LeaderboardSlots.h"
#include "game/save/PlayerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/social/FacebookController.h"
#include "game/ui/EnergyPanel.h"
#include "game/ui/WindowManager.h"
#include "game/upgrade/UpgradeManager.h"

#include <fmt/format.h>

namespace game {

namespace {

// Scale from sprite bounds to flying icon size: bounds of 200 by 200 give a 60 by 60 icon, the
// same as the fallback in LostEnergyAnimation.
constexpr float kIconScale = 0.3f;

// With no player the balance reads as 0, so any cost above zero counts as not affordable.
int32_t Energy() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr ? player->GetResource(Config::Resources::ENERGY) : 0;
}

// A result above zero means the reduced replay price is running. No player gives 0, which selects
// the normal price.
int64_t RewardVideoRestTime() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr ? player->GetRewardVideoRestTime() : 0;
}

// Either kind of endless energy is enough. It makes both the ad button and the extra energy offer
// pointless, so both are held back by this test.
bool Unlimited() {
    return EnergyPanel::IsInfinityEnergy() || EnergyPanel::IsPernamentEnergy();
}

// The name of the intended call goes into the log when the slot is empty. The result can be null
// and the caller must test it.
HOUIController* Ui(std::string_view call) {
    HOUIController* ui = GameManager::HOUIController.Get();
    if (ui == nullptr) {
        GameManager::LogEmptySlot("HOUIController", call);
    }
    return ui;
}

}  // namespace

// Returns the first row for the resource, so a later duplicate is ignored. The pointer leads into
// currentLoc's own list; copy the row if it must be kept longer than the location.
const SceneRequiredResource* SummaryWindow::CostRow(Config::Resources resource) const {
    if (currentLoc == nullptr) {
        return nullptr;
    }
    for (const SceneRequiredResource& row : currentLoc->hoLocation.requiredResources) {
        if (row.resource == resource) {
            return &row;
        }
    }
    return nullptr;
}

// Fills the board, the price and the map notice once, from the state at this moment. Later changes
// come in through OnTimeEnd, OnFacebookConnected and the tutorial calls.
void SummaryWindow::SetUpButtons() {
    if (engine::Text* text = facebookRewardEnergyText.Get()) {
        text->gameObject()->SetActive(false);
    }
    FillLeaderboard();
    SetPlayButtonBackground();
    const int64_t rest = RewardVideoRestTime();
    if (rest > 0) {
        // The timer gets the time still left, not a full period. When it ends, OnTimeEnd brings
        // back the normal price without the window being reopened.
        if (TimeManager* timers = GameManager::TimeManager.Get()) {
            timers->AddTimeEvent(REWARD_VIDEO_TIME, static_cast<int32_t>(rest));
        } else {
            GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
        }
    }
    SetNotification();
    // The connect offer shows while nobody is logged in.
    bool loggedIn = false;
    if (const FacebookController* social = GameManager::FacebookController.Get()) {
        loggedIn = social->IsLoggedIn();
    } else {
        GameManager::LogEmptySlot("FacebookController", "IsLoggedIn");
    }
    // A missing controller leaves loggedIn false, so the offer is shown in that case too.
    if (engine::GameObject* offer = buttonPanel.Get()) {
        offer->SetActive(!loggedIn);
    }
}

// The front entry of the list is taken as first place, so the list has to come ordered best first.
// An empty or missing list hides both slots; otherwise one slot shows, the player's or the other
// person's.
void SummaryWindow::FillLeaderboard() {
    const std::vector<PersonInfoData>* persons = nullptr;
    if (const LeaderboardManager* boards = GameManager::LeaderboardManager.Get()) {
        persons = boards->GetPersons(GameManager::LocationId);
    } else {
        GameManager::LogEmptySlot("LeaderboardManager", "GetPersons");
    }
    // The scene makes the board when it sets up; without one neither slot shows.
    const PersonInfoData* first =
        persons != nullptr && !persons->empty() ? &persons->front() : nullptr;
    // The player is recognised by name alone. This can be true only when first is not null, which
    // is why the player branch below can dereference first after testing playerFirst.
    const bool playerFirst = first != nullptr && first->Name == HOSceneLogic::PlayerName;
    if (engine::GameObject* slot = firstPlacePlayerSlot.Get()) {
        slot->SetActive(first != nullptr && playerFirst);
        if (auto* view = slot->GetComponent<LeaderboardPlayerSlot>();
            view != nullptr && playerFirst) {
            view->UpdateViews(*first);
        }
    }
    if (engine::GameObject* slot = firstPlaceNonPlayerSlot.Get()) {
        slot->SetActive(first != nullptr && !playerFirst);
        if (auto* view = slot->GetComponent<LeaderboardNonPlayerSlot>();
            view != nullptr && first != nullptr && !playerFirst) {
            view->UpdateViews(*first);
        }
    }
}

// Chooses the replay price and redraws what depends on it. Without a location it returns before
// touching anything, so the old price and look stay.
void SummaryWindow::SetPlayButtonBackground() {
    if (currentLoc == nullptr) {
        return;
    }
    // One flag decides the cost row, the button sprite and the ad button. With a rest time of 120
    // the ENERGY_REWARD_VIDEO row is used, the button turns blue and the ad button goes; at 0 the
    // ENERGY row and the green button return.
    const bool reduced = RewardVideoRestTime() > 0;
    const SceneRequiredResource* row =
        CostRow(reduced ? Config::Resources::ENERGY_REWARD_VIDEO : Config::Resources::ENERGY);
    // The row is copied by value. When the location lists none, a row of the same resource with
    // price 0 stands in, so the text shows 0 and PlayAgain asks for 0.
    energyRequiredResource =
        row != nullptr
            ? *row
            : SceneRequiredResource{
                  reduced ? Config::Resources::ENERGY_REWARD_VIDEO : Config::Resources::ENERGY, 0};
    if (engine::Button* button = startGameButton.Get()) {
        if (auto* image = button->gameObject()->GetComponent<engine::Image>()) {
            if (const AssetManager* assets = GameManager::AssetManager.Get()) {
                // A sprite that can't be found leaves the present one on the button; the price
                // below is still updated.
                if (engine::SpritePtr s =
                        assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS,
                                          reduced ? "blue_button" : "green_button")) {
                    image->SetSprite(std::move(s));
                }
            }
        }
    }
    if (engine::Text* text = playAgainEnergyText.Get()) {
        text->SetText(fmt::format("{}", energyRequiredResource.value));
    }
    if (engine::Text* text = playAgainForAdEnergyText.Get()) {
        // Looked up apart from the price in force, because this text tells what a replay would
        // cost after the ad, even while the normal price applies.
        const SceneRequiredResource* ad = CostRow(Config::Resources::ENERGY_REWARD_VIDEO);
        text->SetText(fmt::format("{}", ad != nullptr ? ad->value : 0));
    }
    if (engine::Button* ad = watchAdButton.Get()) {
        ad->gameObject()->SetActive(!reduced && !Unlimited());
    }
}

// The handler gets the ids of other timers as well, so it must filter. The price is read again
// from the player's rest time, not assumed to be the normal one.
void SummaryWindow::OnTimeEnd(const std::string& id) {
    if (id == REWARD_VIDEO_TIME) {
        SetPlayButtonBackground();
    }
}

// Payment comes first, and a refusal ends the call with nothing started. After that the replay is
// prepared, and the icons' flight leads to the scene reload when it completes.
void SummaryWindow::PlayAgain() {
    if (!SceneEndButtons::PayReplay(energyRequiredResource.value)) {
        return;
    }
    SceneEndButtons::StartReplay(HOSceneExit::ReplaySceneVersion());
    LostEnergyAnimation();
}

void SummaryWindow::LostEnergyAnimation() {
    HOSceneExit::PlaySound("hint");
    engine::Vec3 target{};
    if (engine::Button* button = startGameButton.Get()) {
        // The second image found under the button is the target, so adding or reordering images in
        // the template moves the end of the flight. With fewer than two, the target stays at the
        // zero vector.
        const auto images = button->gameObject()->GetComponentsInChildren<engine::Image>(true);
        if (images.size() > 1) {
            target = images[1]->transform()->position();
        }
    }
    if (engine::GameObject* container = energyIconsContainer.Get()) {
        container->SetActive(true);
    }
    engine::Image* source = energyIcon.Get();
    // Without a panel icon the flight starts at the target itself, apart from the sideways spread,
    // so the completion callback still has a flight to follow.
    const engine::Vec3 from = source != nullptr ? source->transform()->position() : target;
    engine::Vec2 size{60.0f, 60.0f};
    if (source != nullptr && source->sprite()) {
        size = source->sprite()->bounds() * kIconScale;
    }
    // The first callback prepares an icon and returns its start point. The start is spread up to
    // 100 units to either side: a panel icon at x 500 gives starts from 400 to 600, all at the
    // same height. The last callback leads on to the reload.
    SceneEndButtons::FlyEnergyIcons(
        energyIcons,
        [from, size](engine::Image& icon) {
            icon.rectTransform()->SetSizeDelta(size);
            const engine::Vec3 s{from.x + engine::Random::Global().Range(-100.0f, 100.0f), from.y,
                                 from.z};
            icon.transform()->SetPosition(s);
            return s;
        },
        target, [this](int32_t last) { OnEnergyIconMoveComplete(last); });
}

// The number passed in is not needed; reaching this point is the whole signal.
void SummaryWindow::OnEnergyIconMoveComplete(int32_t) {
    // No skip may swallow it: it belongs to the button, not the sequence.
    SceneEndButtons::ReloadSceneLater(this);
}

void SummaryWindow::LoadScene() {
    HOSceneExit::LoadSceneAgain();
}

void SummaryWindow::WatchAd() {
    SceneEndButtons::OfferAdEnergy();
}

void SummaryWindow::BackToMap() {
    // An exit has begun; the second press is ignored.
    if (GameManager::DisableBackButton) {
        return;
    }
    SceneEndButtons::LeaveToMap();
}

// Tests the exit flag itself, although BackToMap does too. Otherwise a press during a running exit
// would still set the flag below and change what the map opens.
void SummaryWindow::GotoChanging() {
    if (GameManager::DisableBackButton) {
        return;
    }
    GameManager::OpenChangingWindowOnLastSector = true;
    BackToMap();
}

// The click sounds even when the press is then ignored because an exit has begun. A player without
// a stored id gets the connect window first; one with an id goes straight to Login.
void SummaryWindow::LoginToFacebook() {
    HOSceneExit::PlaySound("button_click");
    if (GameManager::DisableBackButton) {
        return;
    }
    const PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr || player->FacebookId().empty()) {
        if (HOUIController* ui = Ui("ShowFacebookConnectHOWindow")) {
            ui->ShowFacebookConnectHOWindow();
        }
        return;
    }
    if (FacebookController* social = GameManager::FacebookController.Get()) {
        social->Login();
    } else {
        GameManager::LogEmptySlot("FacebookController", "Login");
    }
}

void SummaryWindow::OnFacebookConnected() {
    if (engine::GameObject* offer = buttonPanel.Get()) {
        offer->SetActive(false);
    }
}

// Every resource row must be covered, and the first short one decides: rows of 50 and 20 against
// holdings of 60 and 10 fail at the second. An upgrade with an empty list counts as affordable.
bool SummaryWindow::CheckIfSectorCanBeUpgraded(const std::string& mapId,
                                               const std::string& sectorId) const {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    const UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
    if (player == nullptr || upgrades == nullptr || !player->IsSectorUnlocked(mapId, sectorId) ||
        !upgrades->HasNextUpgradeLevel(mapId, sectorId)) {
        return false;
    }
    for (const SectorUpgradeResource& row :
         upgrades->GetNextUpgradeLevelResources(mapId, sectorId)) {
        if (player->GetResource(row.type) < row.value) {
            return false;
        }
    }
    return true;
}

// Walks the current map's sectors and adds 0 or 1 for each. Locked sectors, building upgrades and
// ordinary upgrades have separate tests, and a sector goes through just one of them.
int32_t SummaryWindow::GetMapNotificationsCounter() const {
    const ContentManager* content = GameManager::ContentManager.Get();
    const PlayerManager* player = GameManager::PlayerManager.Get();
    const UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
    const std::vector<Sector>* sectors =
        content != nullptr ? content->GetSectors(GameManager::MapId) : nullptr;
    if (sectors == nullptr || player == nullptr) {
        return 0;
    }
    // Missing upgrades do not end the count: locked sectors are still checked, since they need
    // only the player's stars.
    if (upgrades == nullptr) {
        GameManager::LogEmptySlot("UpgradeManager", "HasNextUpgradeLevel");
    }
    const std::string& mapId = GameManager::MapId;
    int32_t count = 0;
    for (const Sector& sector : *sectors) {
        if (!player->IsSectorUnlocked(mapId, sector.id)) {
            // Only the first STARS requirement is weighed; other requirements don't hold the
            // notice back. With 12 stars, a sector asking 10 counts and one asking 15 does not. A
            // sector with no STARS row adds nothing.
            for (const UnlockSectorRequirement& r : sector.requirements) {
                if (r.resource == Config::Resources::STARS) {
                    count += player->GetResource(Config::Resources::STARS) >= r.value ? 1 : 0;
                    break;
                }
            }
            continue;
        }
        if (upgrades == nullptr) {
            continue;
        }
        // A building counts when its wait has run out, or when none is running and its state is
        // WATCH. The cost of the next level is not looked at here, unlike for ordinary sectors.
        if (sector.isBuildingUpgrade) {
            if (!upgrades->HasNextUpgradeLevel(mapId, sector.id)) {
                continue;
            }
            if (upgrades->IsBuildingUpgradeInProgress(mapId, sector.id)) {
                count += upgrades->GetRestBuildingWaitTime(mapId, sector.id) <= 0 ? 1 : 0;
            } else {
                count +=
                    player->GetBuildingUpgradeState(mapId, sector.id) == BuildingUpgradeState::WATCH
                        ? 1
                        : 0;
            }
            continue;
        }
        // A running upgrade counts once its time is up. An idle one counts when its next level can
        // be paid for, so a running upgrade is not counted for being affordable.
        if (upgrades->IsUpgradeInProgress(mapId, sector.id)) {
            count += upgrades->GetRestUpgradeTime(mapId, sector.id) <= 0 ? 1 : 0;
        } else {
            count += CheckIfSectorCanBeUpgraded(mapId, sector.id) ? 1 : 0;
        }
    }
    return count;
}

// Swaps the two map buttons by the count. A count of 0 shows the plain one; a count of 3 shows the
// other, with "3" in its bubble.
void SummaryWindow::SetNotification() {
    const int32_t count = GetMapNotificationsCounter();
    const bool any = count > 0;
    if (engine::GameObject* plain = defaultBackToMapButtonObject.Get()) {
        plain->SetActive(!any);
    }
    if (engine::GameObject* notify = notificationBackToMapButtonObject.Get()) {
        notify->SetActive(any);
    }
    if (engine::Text* text = counterText.Get()) {
        text->gameObject()->SetActive(any);
        text->SetText(fmt::format("{}", count));
    }
    if (engine::ParticleSystem* particles = notificationParticleObject.Get()) {
        particles->gameObject()->SetActive(any);
        // The template turns playOnAwake off, so activating the object is not enough and the
        // sparks need this call.
        if (any) {
            particles->Play();
        }
    }
}

// Forces the plain look without changing the count, which lets a tutorial step hide the notice
// while sectors still wait.
void SummaryWindow::RemoveNotificationForTutorial() {
    if (engine::GameObject* plain = defaultBackToMapButtonObject.Get()) {
        plain->SetActive(true);
    }
    if (engine::GameObject* notify = notificationBackToMapButtonObject.Get()) {
        notify->SetActive(false);
    }
    if (engine::Text* text = counterText.Get()) {
        text->gameObject()->SetActive(false);
    }
    if (engine::ParticleSystem* particles = notificationParticleObject.Get()) {
        particles->gameObject()->SetActive(false);
    }
}

// Counts again instead of restoring what was hidden, so anything that changed during the tutorial
// is included.
void SummaryWindow::AddNotificationForTutorial() {
    SetNotification();
}

void SummaryWindow::ShowExtraEnergyWindowIfNeeded() {
    // Must stay ahead of the early returns, or the extra points would depend on whether energy is
    // short.
    AddExtraPoints(ShownStarRefs());
    if (Unlimited()) {
        return;
    }
    // Picks the same row as SetPlayButtonBackground, since below 1 and not above 0 are the same
    // test for whole numbers. The offer is therefore judged by the price on the button.
    const SceneRequiredResource* row =
        CostRow(RewardVideoRestTime() < 1 ? Config::Resources::ENERGY
                                          : Config::Resources::ENERGY_REWARD_VIDEO);
    // Energy equal to the cost is enough for a replay. At a cost of 20, a balance of 20 ends here
    // and 19 goes on to the offer.
    if (row == nullptr || Energy() >= row->value) {
        return;
    }
    const EnergyManager* energy = GameManager::EnergyManager.Get();
    if (energy == nullptr) {
        GameManager::LogEmptySlot("EnergyManager", "CanUseExtraEnergy");
        return;
    }
    if (!energy->CanUseExtraEnergy()) {
        return;
    }
    SceneEndButtons::OfferExtraEnergyLater(this, SceneEndButtons::ExtraEnergyDelay, nullptr);
}

}  // namespace game
