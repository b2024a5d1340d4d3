/*
 * Closes a finished jigsaw: shows what the play earned, pays it and leads back to the map. Show
 * notes the current energy and whether the location was played before, and that note picks the
 * branch Claim takes. A repeat play goes straight to the map. A first play is recorded and paid at
 * once, so the icons that then fly to the bar are display only, and the last one to land starts
 * the timed exit through LeaveForMap. Show has to run before Claim, which relies on the reward,
 * the energy and the played flag stored there.
 */
#include "game/minigames/jigsaw/MinigameSummaryPopup.h"

#include "engine/anim/BezierPath.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/MiniGameLocationQueries.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/loader/GameSceneLoader.h"
#include "game/localization/LanguageManager.h"
#include "game/minigames/puzzles/PuzzleSession.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/story/CutsceneCreator.h"
#include "game/ui/EnergyPanel.h"

#include <fmt/format.h>

namespace game::jigsaw {

namespace {

void PlaySound(std::string_view name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

// Falls back to the id itself, so without a language manager the button reads "ok" or "claim"
// rather than staying blank.
std::string Lockit(const std::string& id) {
    LanguageManager* language = GameManager::LanguageManager.Get();
    return language != nullptr ? language->GetLockit(id) : id;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) {
        t->SetText(value);
    }
}

void SetShown(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

// Through the puzzle scene's loading overlay when the popup has none of its own.
void LoadMap(GameSceneLoader* loader) {
    if (loader == nullptr) {
        if (auto* creator = engine::GameObject::FindObjectOfType<Cutscene::CutsceneCreator>(true)) {
            loader = creator->GameSceneLoader.Get();
        }
    }
    // With no overlay to be found the map is loaded directly, so the player still gets off the
    // finished board.
    if (loader != nullptr) {
        loader->ShowLoadingScreen(Config::MAP_SCENE_ID);
    } else {
        engine::Engine::Get().scenes().LoadSceneAsync(Config::MAP_SCENE_ID);
    }
}

}  // namespace

void MinigameSummaryPopup::Show() {
    gameObject()->SetActive(true);
    claiming_ = false;
    SetShown(energyIconsContainer.Get(), false);
    PlayerManager* player = GameManager::PlayerManager.Get();
    // Read before anything is paid. The panel gets it now, and OnIconArrived hands it over again
    // as the figure to count up from.
    oldEnergy = player != nullptr ? player->GetResource(Config::Resources::ENERGY) : 0;
    if (EnergyPanel* panel = energyPanel.Get()) {
        panel->CreateFakeView(oldEnergy);
    }
    // Fixed here for the whole visit: Claim adds the location to the played ones, so asking again
    // later would give another answer.
    played_ = player != nullptr && player->IsMiniGamePlayed(GameManager::LocationId);
    const MiniGameLocation* puzzle = CurrentPuzzleLocation();
    if (played_) {
        SetShown(rewardImage ? rewardImage->gameObject() : nullptr, false);
        SetShown(rewardValueText ? rewardValueText->gameObject() : nullptr, false);
        SetText(buttonTitleText, Lockit("ok"));
    } else {
        SetShown(nextPlayImage.Get(), false);
        SetShown(nextPlayText ? nextPlayText->gameObject() : nullptr, false);
        SetText(buttonTitleText, Lockit("claim"));
        std::vector<SceneReward> rewards;
        if (puzzle != nullptr) {
            rewards = GetSceneReward(*puzzle);
        }
        // A missing row is logged and replaced by a default reward, which also clears one left by
        // an earlier Show, and the popup stays usable.
        if (rewards.empty()) {
            engine::Log::Error("content error: jigsaw \"{}\" has no reward row",
                               GameManager::LocationId);
            reward = SceneReward{};
        } else {
            reward = rewards.front();
        }
        // Other resources leave the image and the text as they were set up. For energy, a value of
        // 25 reads "+25".
        if (reward.resource == Config::Resources::ENERGY) {
            if (engine::Image* image = rewardImage.Get()) {
                if (AssetManager* assets = GameManager::AssetManager.Get()) {
                    if (engine::SpritePtr s = assets->GetSprite(
                            ResourceLoader::LoaderType::COLLECTION, "collections_energy")) {
                        image->SetSprite(std::move(s));
                    }
                }
            }
            SetText(rewardValueText, fmt::format("+{}", reward.value));
        }
    }
    // Reported when the popup opens, on repeat plays too, and not tied to the button being
    // pressed.
    if (puzzle != nullptr && !puzzle->eventId.empty()) {
        if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
            analytics->ReportEvent(puzzle->eventId);
        }
        if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
            orvo->ReportEvent(puzzle->eventId, false);
        }
    }
}

void MinigameSummaryPopup::Claim() {
    // Either flag turns a second press away, so the reward is not added again while the icons fly.
    // The global flag is left set on the way out; PuzzleGameController::Start clears it when the
    // next board is ready.
    if (GameManager::DisableBackButton || claiming_) {
        return;
    }
    GameManager::DisableBackButton = true;
    claiming_ = true;
    if (played_) {
        PlaySound("button_click");
        if (AudioManager* audio = GameManager::AudioManager.Get()) {
            audio->ResetTimes();
        }
        GameManager::OpenChangingWindowOnLastSector = true;
        LoadMap(gameSceneLoader.Get());
        return;
    }
    PlaySound("collect");
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        // Marked first, so the reward's save holds both and a quit in between
        // cannot pay the first play twice.
        player->AddPlayedMiniGame(GameManager::LocationId);
        // A NONE reward adds nothing, but the play still counts as done.
        if (reward.resource != Config::Resources::NONE) {
            player->AddResource(reward.resource, reward.value);
        }
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
    }
    SetShown(energyIconsContainer.Get(), true);
    // Without icons no arrival callback would ever come, so the exit is timed from here.
    if (energyIcons.empty()) {
        Invoke(0.5, [this] { LeaveForMap(); });
        return;
    }
    // The container was shown just now, so the canvases are brought up to date before positions
    // are read from it.
    engine::Canvas::ForceUpdateCanvases();
    engine::Vec3 target{};
    if (EnergyPanel* panel = energyPanel.Get()) {
        target = panel->transform()->position();
    }
    // The offsets below are in canvas units and the container's world scale converts them. At a
    // scale of 0.5, 300 becomes 150 and the flight ends 43.5 left of and 29.5 below the panel's
    // position.
    const float scale =
        energyIconsContainer ? energyIconsContainer->transform()->lossyScale().x : 1.0f;
    engine::Random random = engine::Random::Stream(GameManager::LocationId + "_summary");
    for (size_t i = 0; i < energyIcons.size(); ++i) {
        engine::Transform* icon = energyIcons[i].Get();
        if (icon == nullptr) {
            continue;
        }
        const engine::Vec3 s = icon->position();
        const float k = (random.Value() < 0.5f ? -300.0f : 300.0f) * scale;
        const engine::Vec3 d = target - s;
        engine::BezierPath path(s, {k + 0.66f * d.x, 0.66f * d.y, 0.66f * d.z},
                                {k + 0.33f * d.x, 0.33f * d.y, 0.33f * d.z},
                                {target.x - 87.0f * scale, target.y - 59.0f * scale, target.z});
        engine::Ref<MinigameSummaryPopup> self(this);
        // Starts are a tenth of a second apart: icon 0 lands after 0.35 s, icon 5 after 0.6 + 0.25
        // = 0.85 s. The callback goes through a Ref because the popup may be gone by then.
        engine::Tweens::Path(icon, std::move(path), 0.25)
            .SetDelay(0.1 * static_cast<double>(i + 1))
            .OnComplete([self, i] {
                if (MinigameSummaryPopup* p = self.Get()) {
                    p->OnIconArrived(i);
                }
            });
    }
}

void MinigameSummaryPopup::OnIconArrived(size_t index) {
    if (index < energyIcons.size() && energyIcons[index]) {
        energyIcons[index]->gameObject()->SetActive(false);
    }
    // Index 5 is the sixth icon. With 40 energy before and a reward of 25 the panel is handed 40
    // and 65. The real amount changed in Claim already, so this moves the display alone.
    if (index == 5 && !EnergyPanel::IsPernamentEnergy() &&
        reward.resource == Config::Resources::ENERGY) {
        if (EnergyPanel* panel = energyPanel.Get()) {
            panel->FakeUpdateView(oldEnergy, oldEnergy + reward.value);
        }
    }
    // Delays grow with the index, so the last icon lands after the rest and can start the exit for
    // all of them.
    if (index + 1 == energyIcons.size()) {
        Invoke(0.5, [this] { LeaveForMap(); });
    }
}

// Ends a first play. The atlas and the layers are found by LocationId, so this has to run while
// that still names the jigsaw, and the location's sprites should not be fetched after it.
void MinigameSummaryPopup::LeaveForMap() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->ResetTimes();
    }
    GameManager::OpenChangingWindowOnLastSector = true;
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        assets->RemoveSpriteAtlas(GameManager::LocationId);
    }
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        content->RemoveLayers(GameManager::LocationId);
    }
    LoadMap(gameSceneLoader.Get());
}

}  // namespace game::jigsaw
