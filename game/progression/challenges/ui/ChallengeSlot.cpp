/*
 * Fills a row of the challenge list from a model and starts the play of its location. Create
 * copies the model into the row, and Play later works from that copy. Play checks the launch,
 * takes the price, locks the input, enables the challenge and saves. A location paid in energy
 * then waits for the drop animation, held by the subscription in drop_, while other launches go
 * straight to LoadScene. The scene itself is loaded by a delayed call on the map controller.
 */
#include "game/progression/challenges/ui/ChallengeSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/localization/LanguageManager.h"
#include "game/map/MapController.h"
#include "game/map/changing/ChangingSlot.h"
#include "game/save/PlayerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopManager.h"
#include "game/ui/UIController.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

// Gives null for an empty name or a missing asset manager. Create keeps the former star, panel and
// price icon choice to itself: stars and panel ignore a null sprite, the location picture takes
// it.
engine::SpritePtr Sprite(ResourceLoader::LoaderType type, const std::string& name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr && !name.empty() ? assets->GetSprite(type, name) : nullptr;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) {
        go->SetActive(shown);
    }
}

// Ownership is asked first and needs no energy manager; without the manager only that ownership
// counts.
bool InfiniteOrPermanentEnergy() {
    const EnergyManager* energy = GameManager::EnergyManager.Get();
    return ShopManager::OwnsPernamentEnergy() || (energy != nullptr && energy->InfinityEnergy());
}

}  // namespace

// Expects thresholds in rising order. Each one reached gives a full star, the next gets its share
// of the gap, and the rest stay at 0. With thresholds 100, 200 and 400, a score of 250 gives 1, 1
// and (250 - 200) / 200 = 0.25. The summary window uses it too, so both show the same stars for a
// score.
std::vector<float> ChallengeSlot::FillAmounts(int32_t score,
                                              const std::vector<int32_t>& thresholds) {
    std::vector<float> fills(thresholds.size(), 0.0f);
    for (size_t i = 0; i < thresholds.size(); ++i) {
        if (score >= thresholds[i]) {
            fills[i] = 1.0f;
            continue;
        }
        // The first threshold above the score: the part of the way from the one before.
        const double from = i == 0 ? 0.0 : static_cast<double>(thresholds[i - 1]);
        const double span = static_cast<double>(thresholds[i]) - from;
        // The clamp turns a negative score into an empty star, and a gap of zero gives 0 instead
        // of a division by zero.
        fills[i] =
            span > 0.0 ? static_cast<float>(std::clamp((score - from) / span, 0.0, 1.0)) : 0.0f;
        break;
    }
    return fills;
}

void ChallengeSlot::OnDestroy() {
    // The callback captures this slot, so the subscription must not outlive it.
    drop_.Reset();
}

// May run many times on one row as the list recycles it, so scales, fills and visibility are set
// again for each model.
void ChallengeSlot::Create(const ChallengeModel& model) {
    _model = model;
    // Ends a wait begun for the former model; its drop would otherwise launch the location bound
    // now, since LoadScene reads _model.
    drop_.Reset();
    const ChallengeLocation& location = _model.location;
    const bool ho = location.IsHO();
    const std::string& id = location.HoChallengeLocation.Id;

    // Stars.
    const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    const int32_t score =
        ho && challenges != nullptr ? challenges->GetScore(_model.challenge.Id, id) : 0;
    const std::vector<float> fills = FillAmounts(score, location.PointThresholds);
    engine::SpritePtr star =
        Sprite(ResourceLoader::LoaderType::CHALLENGE, _model.challenge.StarImageId);
    for (size_t i = 0; i < _starImages.size(); ++i) {
        engine::Image* image = _starImages[i].Get();
        if (image == nullptr) {
            continue;
        }
        // Stars beyond the location's thresholds are emptied, not left with the fill of an earlier
        // model.
        image->SetFillAmount(i < fills.size() ? fills[i] : 0.0f);
        image->transform()->SetLocalScale(DEFAULT_SCALE);
        if (star) {
            image->SetSprite(star);
        }
        if (i < _starBackImages.size()) {
            if (engine::Image* back = _starBackImages[i].Get(); back != nullptr && star) {
                back->SetSprite(star);
            }
        }
    }
    // FillAmounts stops at the first star that is not full, so a full last star means that all of
    // them are full.
    const bool allStars = !fills.empty() && fills.back() >= 1.0f;
    if (engine::Image* panel = _allStarsPanel.Get()) {
        if (engine::SpritePtr s =
                Sprite(ResourceLoader::LoaderType::CHALLENGE, _model.challenge.AllStarsPanelId)) {
            panel->SetSprite(std::move(s));
        }
        panel->gameObject()->SetActive(allStars);
    }
    // Won stars are enlarged only while some are still missing: fills of 1, 1 and 0.25 scale the
    // first two to 1.2. With all of them won, the stars keep the default scale and the panel marks
    // the row.
    if (!allStars) {
        for (size_t i = 0; i < _starImages.size() && i < fills.size(); ++i) {
            if (engine::Image* image = _starImages[i].Get(); image != nullptr && fills[i] >= 1.0f) {
                image->transform()->SetLocalScale(EMPHASISED_SCALE);
            }
        }
    }

    // Picture, name and time limit, for a hidden-object location.
    if (engine::Image* picture = _locationImage.Get()) {
        // A null sprite is set as well, so a reused row does not keep the picture of its former
        // location.
        picture->SetSprite(
            ho ? Sprite(ResourceLoader::LoaderType::CHANGING, id + ChangingSlot::UnlockedValue)
               : nullptr);
    }
    if (engine::Text* name = _nameText.Get()) {
        const LanguageManager* language = GameManager::LanguageManager.Get();
        name->SetText(ho && language != nullptr ? language->GetLockit(id) : std::string());
    }
    const int32_t time = location.HoChallengeLocation.Time;
    // A time of zero or less means no limit. Both labels are hidden for a location of another
    // kind.
    SetShown(_unlimitedTimeLabel, ho && time <= 0);
    SetShown(_limitedTimeLabel, ho && time > 0);
    if (engine::Text* value = _timeValueText.Get()) {
        value->SetText(time > 0 ? Helper::FormatTime(time) : std::string());
    }

    // The play button; a location of another kind cannot be played.
    if (engine::Button* play = _playButton.Get()) {
        play->gameObject()->SetName("Play_" + id);
        play->gameObject()->SetActive(ho);
    }
    if (engine::Text* price = _priceText.Get()) {
        price->SetText(fmt::format("{0}", location.GameCostValue));
    }
    if (engine::Image* icon = _priceIcon.Get()) {
        const ContentManager* content = GameManager::ContentManager.Get();
        const Resource* resource =
            content != nullptr ? content->GetResource(location.GameCostResource) : nullptr;
        if (resource != nullptr) {
            icon->SetSprite(Sprite(ResourceLoader::LoaderType::RESOURCE, resource->image));
        }
    }
    if (engine::Button* ad = _watchAdButton.Get()) {
        ad->gameObject()->SetActive(false);
    }
}

void ChallengeSlot::Play() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound("button_click", 0.0f);
    }
    // Play sets DisableBackButton itself once it has paid, so a second press ends here and does
    // not pay again.
    if (GameManager::DisableBackButton || !GameManager::IsTouchCorrect) {
        return;
    }
    const ChallengeLocation& location = _model.location;
    PlayerManager* player = GameManager::PlayerManager.Get();
    MapController* map = GameManager::MapController.Get();
    ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    // Everything the launch depends on is checked before the price is taken.
    if (!location.IsHO() || player == nullptr || map == nullptr || challenges == nullptr) {
        engine::Log::Warn("challenges: \"{}\" cannot be played here",
                          location.HoChallengeLocation.Id);
        return;
    }
    const Config::Resources resource = location.GameCostResource;
    // A negative price counts as free, so the payment below can never add to the player's
    // resource.
    const int32_t cost = std::max(0, location.GameCostValue);
    const int32_t held = player->GetResource(resource);
    const bool energy = resource == Config::Resources::ENERGY;
    // Only an energy price is covered by an energy without limit: a currency is
    // never paid below zero.
    if (held < cost && !(energy && InfiniteOrPermanentEnergy())) {
        // Nothing has been paid on this path. A missing currency opens the shop with the
        // shortfall: a cost of 30 with 10 held passes 20. A resource of another kind opens no
        // window.
        UIController* ui = GameManager::UIController.Get();
        if (ui == nullptr) {
            GameManager::LogEmptySlot("UIController", "ShowEnergyWindow");
        } else if (energy) {
            ui->ShowEnergyWindow();
        } else if (resource == Config::Resources::MAIN_CURRENCY ||
                   resource == Config::Resources::SPECIAL_CURRENCY) {
            ui->ShowMainShopWindow(static_cast<int32_t>(ShopItem::Category::SPECIAL_CURRENCY),
                                   cost - held);
        }
        return;
    }

    // Read before and after the payment, because the amount taken may differ from the cost. A
    // counter going from 50 to 30 records 20; one that stays at 50 records 0.
    const int32_t before = player->GetResource(resource);
    player->AddResource(resource, -cost, std::string(), true, false, true);
    if (energy) {
        // What really left the counter is what a failed launch gives back.
        map->SetLaunchEnergyPaid(std::max(0, before - player->GetResource(resource)));
    }
    GameManager::DisableBackButton = true;
    if (engine::EventSystem* input = map->GetCurrentEventSystem()) {
        input->SetEnabled(false);
    }
    map->SetColliderEnabledForAllSectors(false);

    challenges->EnableChallenge(location, _model.type);
    // Saved after both the payment and EnableChallenge, so the save is not written between the
    // two.
    player->SaveData();

    const std::string& id = location.HoChallengeLocation.Id;
    GameManager::LocationId = id;
    if (const ContentManager* content = GameManager::ContentManager.Get()) {
        // Without a matching sector, SectorId keeps its value.
        if (const Sector* sector = content->GetSectorForLocation(GameManager::MapId, id)) {
            GameManager::SectorId = sector->id;
        }
    }
    EventManager* events = GameManager::EventManager.Get();
    // Only a real energy price has a drop to wait for; another resource, a free play or a missing
    // event manager loads directly.
    if (!energy || cost == 0 || events == nullptr) {
        LoadScene();
        return;
    }
    // Subscribed before the animation starts, so an early completion is not missed. The event also
    // reports other resources, hence the check.
    drop_ = events->OnDropCompleted.Subscribe(
        [this](const std::string&, const std::string&, Config::Resources r) {
            if (r == Config::Resources::ENERGY) {
                OnDropCompleted();
            }
        });
    const engine::Image* target = _priceIcon.Get();
    const engine::Vec3 at =
        target != nullptr ? target->transform()->position() : transform()->position();
    // Without drop icons nothing would end the wait.
    if (!map->MakeDropAnimation(at, cost)) {
        drop_.Reset();
        LoadScene();
    }
}

void ChallengeSlot::OnDropCompleted() {
    // Reset before loading, so a second energy drop cannot start another load.
    drop_.Reset();
    LoadScene();
}

void ChallengeSlot::LoadScene() {
    MapController* map = GameManager::MapController.Get();
    if (map == nullptr) {
        GameManager::LogEmptySlot("MapController", "LoadHOScene");
        return;
    }
    // The id is copied into the callback, which uses nothing of this slot and looks the managers
    // up again when it runs.
    const std::string id = _model.location.HoChallengeLocation.Id;
    // On the map's own clock: the list's row may be recycled meanwhile.
    map->Invoke(LOAD_DELAY, [id] {
        if (AudioManager* audio = GameManager::AudioManager.Get()) {
            audio->ResetTimes();
        }
        if (MapController* m = GameManager::MapController.Get()) {
            m->LoadHOScene(id);
        }
    });
}

}  // namespace game
