/*
 * Carries out the steps that end a hidden-object play, either back to the map or into another play
 * of the same location. The managers are reached through their GameManager slots, and an empty
 * slot costs only its own step while the rest still run. For a replay, PayForReplay decides
 * whether the play may go on, ReplaySceneVersion works out which version it uses, and
 * LoadSceneAgain opens the loading screen. These three do not call one another, so their order is
 * up to the caller.
 */
#include "game/hidden_object/HOSceneExit.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/hidden_object/HOUIController.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/save/PlayerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/StoreBehaviour.h"
#include "game/ui/EnergyPanel.h"
#include "game/ui/WindowManager.h"

#include <algorithm>

namespace game {

void HOSceneExit::PlaySound(const char* name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

void HOSceneExit::DisableInput() {
    if (engine::EventSystem* input = engine::EventSystem::current()) {
        input->SetEnabled(false);
    }
}

void HOSceneExit::DropLocationAndLoadMap() {
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->ForceClear();
    } else {
        GameManager::LogEmptySlot("WindowManager", "ForceClear");
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timers->Clear();
    } else {
        GameManager::LogEmptySlot("TimeManager", "Clear");
    }
    // The atlas and the layouts are both dropped by LocationId, so the id must still name the
    // location being left when this runs.
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        assets->RemoveSpriteAtlas(GameManager::LocationId);
    } else {
        GameManager::LogEmptySlot("AssetManager", "RemoveSpriteAtlas");
    }
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        content->RemoveLayers(GameManager::LocationId);
    } else {
        GameManager::LogEmptySlot("ContentManager", "RemoveLayers");
    }
    engine::Input::SetMultiTouchEnabled(true);
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowLoadingScreen(Config::MAP_SCENE_ID);
    } else {
        GameManager::LogEmptySlot("HOUIController", "ShowLoadingScreen");
    }
}

void HOSceneExit::LoadSceneAgain() {
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowLoadingScreen(Config::GAME_SCENE_ID);
    } else {
        GameManager::LogEmptySlot("HOUIController", "ShowLoadingScreen");
    }
}

int32_t HOSceneExit::ReplaySceneVersion() {
    const ContentManager* content = GameManager::ContentManager.Get();
    const Location* location = content != nullptr
                                   ? content->GetLocation(GameManager::MapId, GameManager::SectorId,
                                                          GameManager::LocationId)
                                   : nullptr;
    // Without a hidden-object record there are no versions to choose from, so the current one is
    // kept.
    if (location == nullptr || !location->isHO) {
        return GameManager::SceneVersion;
    }
    const int32_t versions = location->hoLocation.GetVersionCount();
    // A challenge play fixes its version; never one the location does not ship.
    if (const ChallengeManager* challenges = GameManager::ChallengeManager.Get()) {
        if (std::optional<int32_t> fixed = challenges->GetSceneVersion()) {
            // With three versions a fixed 5 becomes 2. With none, the inner max keeps the upper
            // bound at 0, as clamp needs bounds in order.
            return std::clamp(*fixed, 0, std::max(0, versions - 1));
        }
    } else {
        GameManager::LogEmptySlot("ChallengeManager", "GetSceneVersion");
    }
    if (versions <= 1) {
        return GameManager::SceneVersion;
    }
    const PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "GetStars");
        return GameManager::SceneVersion;
    }
    // The star count serves directly as the version index: 4 stars in a location with three
    // versions give 2. At least two versions exist here, so the clamp bounds are in order.
    const int32_t stars =
        player->GetStars(GameManager::MapId, GameManager::SectorId, GameManager::LocationId);
    // Never a version the location does not ship.
    return std::clamp(std::min(stars, 4), 0, versions - 1);
}

bool HOSceneExit::PayForReplay(int32_t cost) {
    const PlayerManager* held = GameManager::PlayerManager.Get();
    // A missing PlayerManager counts as zero energy, so a positive cost then depends on infinite
    // or permanent energy.
    const int32_t energy = held != nullptr ? held->GetResource(Config::Resources::ENERGY) : 0;
    if (energy >= cost || EnergyPanel::IsInfinityEnergy()) {
        DisableInput();
    } else if (!EnergyPanel::IsPernamentEnergy()) {
        // Input stays on along this path, because the player has to be able to use the energy
        // window.
        if (HOUIController* ui = GameManager::HOUIController.Get()) {
            ui->ShowEnergyWindow();
        } else {
            GameManager::LogEmptySlot("HOUIController", "ShowEnergyWindow");
        }
        return false;
    } else {
        DisableInput();
        if (EnergyManager* manager = GameManager::EnergyManager.Get()) {
            manager->ApplyEnergyEffect(StoreBehaviour::PERNAMENT_ENERGY, false);
        } else {
            GameManager::LogEmptySlot("EnergyManager", "ApplyEnergyEffect");
        }
    }
    // Each way that pays ends here, so the full cost is also handed over as a negative amount when
    // infinite or permanent energy let the player through.
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->AddResource(Config::Resources::ENERGY, -cost, "", true, true, false);
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
    }
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->ForceClear();
    }
    return true;
}

}  // namespace game
