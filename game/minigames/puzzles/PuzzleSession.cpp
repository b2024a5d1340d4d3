/*
 * Runs a puzzle visit from its music to the way back to the map. The session root starts a
 * sequence; the builder sets the puzzle up and reports when it is solved, while the countdown
 * turns the time left into a score. The summary pays the reward or starts another round, and the
 * pause window halts the countdown and sets the volumes. These parts share the ids and managers
 * held by GameManager and look the puzzle's record up through CurrentPuzzleLocation. Finishing,
 * breaking off and closing the summary end in LeaveSession, which drops the location's content and
 * loads the map.
 */
#include "game/minigames/puzzles/PuzzleSession.h"

#include "engine/anim/Animator.h"
#include "engine/anim/BezierPath.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/LocationRecords.h"
#include "game/content/records/MiniGameLocationQueries.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/loader/GameSceneLoader.h"
#include "game/localization/LanguageManager.h"
#include "game/map/changing/ChangingSlot.h"
#include "game/minigames/puzzles/PuzzleMath.h"
#include "game/minigames/puzzles/PuzzlesController.h"
#include "game/minigames/puzzles/PuzzlesCreator.h"
#include "game/minigames/puzzles/PuzzlesHolder.h"
#include "game/save/PlayerGamePrefs.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/story/CutsceneCreator.h"
#include "game/ui/EnergyPanel.h"
#include "game/ui/WindowManager.h"
#include "game/ui/components/SliderDrag.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

void PlaySound(std::string_view name) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

// Falls back to the id itself, so a label without a language manager still shows a word such as
// "claim".
std::string Lockit(const std::string& id) {
    LanguageManager* language = GameManager::LanguageManager.Get();
    return language != nullptr ? language->GetLockit(id) : id;
}

bool IsPlayed() {
    PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr && player->IsMiniGamePlayed(GameManager::LocationId);
}

int32_t PlayerResource(Config::Resources resource) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr ? player->GetResource(resource) : 0;
}

// Ads needed for another round; one when the content or the map's feature record is absent.
int32_t PuzzleAds() {
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    return feature != nullptr ? feature->gameParameters.puzzleAds : 1;
}

// Drops what the location brought and leaves for the map, with the list of
// the last sector to open.
void LeaveSession() {
    // A missing manager is logged and skipped, so the way back to the map stays open. The atlas
    // and layers go before OnPuzzleComplete is dispatched, so its listeners must not count on
    // them.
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
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->OnPuzzleComplete.Dispatch(GameManager::LocationId);
    } else {
        GameManager::LogEmptySlot("EventManager", "OnPuzzleComplete");
    }
    auto* creator = engine::GameObject::FindObjectOfType<Cutscene::CutsceneCreator>(true);
    // The overlay is preferred, and a plain scene load stands in when the creator or its overlay
    // is gone.
    if (creator != nullptr && creator->GameSceneLoader) {
        creator->GameSceneLoader->ShowLoadingScreen(Config::MAP_SCENE_ID);
    } else {
        engine::Engine::Get().scenes().LoadSceneAsync(Config::MAP_SCENE_ID);
    }
}

void ForgetMusicTimes() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->ResetTimes();
    }
}

}  // namespace

// Looks the record up by the current map, sector and location at each call. Null means no content
// manager, no such location, or a location that is no mini-game. The pointer leads into the
// location's record, which the caller does not own.
const MiniGameLocation* CurrentPuzzleLocation() {
    const ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        return nullptr;
    }
    const Location* location =
        content->GetLocation(GameManager::MapId, GameManager::SectorId, GameManager::LocationId);
    return location != nullptr && location->isMiniGame ? &location->miniGameLocation : nullptr;
}

// ---- builder and button node ----

namespace Orvo {

// Initializes the creator before the controller, which refers to a creator as well, and the holder
// after both. built_ is set last, so after the early return OnDisable has nothing to undo.
void PuzzlesBuilder::OnEnable() {
    PuzzlesCreator* creator = _creator.Get();
    PuzzlesController* controller = _controller.Get();
    if (creator == nullptr || controller == nullptr) {
        engine::Log::Error("content error: puzzle builder \"{}\" lacks its creator or controller",
                           gameObject()->name());
        return;
    }
    creator->Initialize();
    controller->Initialize();
    if (PuzzlesHolder* holder = _holder.Get()) {
        holder->Initialize();
    }
    // Subscribed after the set-up, so a completion dispatched while initializing would not count.
    complete_ = controller->OnPuzzlesComplete.Subscribe([this] { Finish(); });
    built_ = true;
}

void PuzzlesBuilder::OnDisable() {
    if (!built_) {
        return;
    }
    built_ = false;
    // The subscription goes first, so nothing Clean does can finish the minigame; the controller
    // is cleaned before the creator, the reverse of the set-up.
    complete_.Reset();
    if (PuzzlesController* controller = _controller.Get()) {
        controller->Clean();
    }
    if (PuzzlesCreator* creator = _creator.Get()) {
        creator->Clean();
    }
}

void PuzzlesBuilder::Finish() {
    OnMinigameFinished.Dispatch();
}

void ClickButtonAction::Execute() {
    if (engine::Button* button = _button.Get()) {
        click_ = button->onClick.Subscribe([this] { Finish(); });
    }
}

// Drops the subscription before finishing, so a further click cannot finish the action twice.
void ClickButtonAction::Finish() {
    click_.Reset();
    Action::Finish();
}

}  // namespace Orvo

namespace Cutscene {

// ---- session root ----

void PuzzleController::Execute() {
    // The sequence is entered once: a second Execute would restart the music and the steps.
    if (started_) {
        return;
    }
    started_ = true;
    AudioManager* audio = GameManager::AudioManager.Get();
    if (audio != nullptr) {
        // Stops before the puzzle's own track begins, since StopAll covers music as a type and
        // would silence that track too.
        audio->StopAll(Sound::Type::Music);
    } else {
        GameManager::LogEmptySlot("AudioManager", "StopAll");
    }
    const MiniGameLocation* puzzle = CurrentPuzzleLocation();
    if (puzzle == nullptr) {
        engine::Log::Error("content error: \"{}\" is no puzzle location", GameManager::LocationId);
    } else if (!puzzle->minigameMusicId.empty() && audio != nullptr) {
        audio->PlaySound(puzzle->minigameMusicId);
    }
    // Runs even without a puzzle record; only the music is left out.
    SequenceAction::Execute();
}

void PuzzleController::Finish() {
    if (finished_) {
        return;
    }
    // Set before LeaveSession, so the session is left once even when Break and the end of the
    // sequence both arrive here.
    finished_ = true;
    ForgetMusicTimes();
    GameManager::OpenChangingWindowOnLastSector = true;
    GameManager::DisableBackButton = true;
    LeaveSession();
}

void PuzzleController::Break() {
    Finish();
    SequenceAction::Break();
}

// The back key toggles the pause window, except once the session is finished or while the dialog
// or summary is visible.
void PuzzleController::Update() {
    if (finished_ || !engine::Input::GetBackKeyDown()) {
        return;
    }
    auto shown = [](const engine::Ref<engine::GameObject>& go) {
        return go && go->activeInHierarchy();
    };
    if (shown(_dialog) || shown(_summary)) {
        return;
    }
    PuzzlePauseWindow* pause = _pause.Get();
    if (pause == nullptr) {
        return;
    }
    if (pause->IsShown()) {
        pause->Hide();
    } else {
        pause->Show();
    }
}

// ---- countdown ----

void PuzzlesTimer::Awake() {
    for (const engine::Ref<engine::Text>& label : _thresholdTexts) {
        engine::Animator* animator =
            label ? label->gameObject()->GetComponent<engine::Animator>() : nullptr;
        // A label without an animator adds an empty entry, so animators and labels keep the same
        // index.
        _thresholdAnimators.emplace_back(animator);
    }
    if (const MiniGameLocation* puzzle = CurrentPuzzleLocation()) {
        _maxTime = static_cast<float>(puzzle->maxTime);
        _thresholds = puzzle->thresholds;
        _maxEnergy = puzzle->maxEnergy;
    } else {
        engine::Log::Error("content error: the countdown of \"{}\" finds no puzzle record",
                           GameManager::LocationId);
    }
    // The number of steps is a divisor in OnEnable and Score, so it must be at least 1.
    if (_thresholds < 1) {
        engine::Log::Error("content error: puzzle \"{}\" has {} reward steps; counted as 1",
                           GameManager::LocationId, _thresholds);
        _thresholds = 1;
    }
}

void PuzzlesTimer::OnEnable() {
    // With four steps each covers 0.25 of the time; the top one, index 3, is current at the start.
    _step = 1.0f / static_cast<float>(_thresholds);
    if (_particlesSystem) {
        _particlesTransform = engine::Ref<engine::Transform>(_particlesSystem->transform());
    }
    if (_startTransform && _endTransform) {
        const engine::Vec3 a = _startTransform->position();
        const engine::Vec3 b = _endTransform->position();
        // Set before RefreshBar, which moves the trail by a share of this length.
        _fillSize = std::hypot(b.x - a.x, b.y - a.y);
    }
    _currentTime = _maxTime;
    RefreshBar();
    _active = true;
    _currentThreshold = _thresholds - 1;
    PlayLabel(_currentThreshold, ANIMATE_IN);
    if (engine::ParticleSystem* trail = _particlesSystem.Get()) {
        trail->gameObject()->SetActive(true);
        trail->SetEmitting(true);
    }
    for (size_t i = 0; i < _thresholdTexts.size(); ++i) {
        if (engine::Text* label = _thresholdTexts[i].Get()) {
            // Label i shows the score at the lower bound of its step: with four steps and 20
            // energy, 5, 10, 15 and 20.
            label->SetText(std::to_string(Score(static_cast<float>(i) * _step)));
        }
    }
}

void PuzzlesTimer::OnDisable() {
    SwitchOff();
}

void PuzzlesTimer::SwitchOff() {
    _active = false;
    PlayLabel(_currentThreshold, ANIMATE_OUT);
    if (engine::ParticleSystem* trail = _particlesSystem.Get()) {
        trail->SetEmitting(false);
    }
}

void PuzzlesTimer::Update() {
    if (!_active) {
        return;
    }
    _currentTime -= static_cast<float>(engine::Time::deltaTime());
    const bool ran_out = _currentTime < 0.0f;
    if (ran_out) {
        _currentTime = 0.0f;
    }
    RefreshBar();
    const float fraction = _maxTime > 0.0f ? _currentTime / _maxTime : 0.0f;
    // With 100 seconds, four steps and 49 left, 0.49 / 0.25 is 1.96 and step 1 is current. A full
    // bar gives 4, which the clamp takes back to 3.
    const int32_t index =
        std::clamp(static_cast<int32_t>(std::floor(fraction / _step)), 0, _thresholds - 1);
    if (index != _currentThreshold) {
        PlayLabel(_currentThreshold, ANIMATE_OUT);
        _currentThreshold = index;
        PlayLabel(_currentThreshold, ANIMATE_IN);
    }
    // Comes after the label change, so SwitchOff plays out the label that is current now. Running
    // out only stops the countdown; the puzzle itself is not ended here.
    if (ran_out) {
        SwitchOff();
    }
}

void PuzzlesTimer::RefreshBar() {
    const float fill = _maxTime > 0.0f ? _currentTime / _maxTime : 0.0f;
    if (engine::Image* image = _fillImage.Get()) {
        image->SetFillAmount(fill);
    }
    if (engine::Text* text = _timeText.Get()) {
        // The cast cuts fractions: 9.9 seconds left are shown as 9.
        text->SetText(Helper::FormatTimeWithoutUnits(static_cast<int64_t>(_currentTime)));
    }
    if (_particlesTransform && _startTransform) {
        engine::Vec3 p = _particlesTransform->position();
        // The trail moves in x alone, from the start mark by the filled share: start 100, length
        // 400 and fill 0.25 give 200.
        p.x = _startTransform->position().x + fill * _fillSize;
        _particlesTransform->SetPosition(p);
    }
}

void PuzzlesTimer::PlayLabel(int32_t index, const char* state) {
    // Labels may be fewer than steps; an index without one is passed over.
    if (index < 0 || static_cast<size_t>(index) >= _thresholdAnimators.size()) {
        return;
    }
    if (engine::Animator* animator = _thresholdAnimators[static_cast<size_t>(index)].Get()) {
        animator->Play(state);
    }
}

// Keeps the time and the current label and hides the trail object, where SwitchOff plays the label
// out and only stops the trail's emission.
void PuzzlesTimer::Pause() {
    _active = false;
    if (engine::ParticleSystem* trail = _particlesSystem.Get()) {
        trail->gameObject()->SetActive(false);
    }
}

void PuzzlesTimer::Resume() {
    _active = true;
    if (engine::ParticleSystem* trail = _particlesSystem.Get()) {
        trail->gameObject()->SetActive(true);
    }
}

// Values outside the range are cut: with 60 at most, 75 becomes 60. The step label does not change
// here but in the next Update that counts.
void PuzzlesTimer::SetCurrentTime(float seconds) {
    _currentTime = std::clamp(seconds, 0.0f, _maxTime);
    RefreshBar();
}

int32_t PuzzlesTimer::GetScore() const {
    return Score(_maxTime > 0.0f ? _currentTime / _maxTime : 0.0f);
}

// Counts the steps reached, the begun one included, and gives that share of the energy. With three
// steps, 10 energy and progress 0.5, floor(1.5) + 1 is 2, and two thirds of 10 is 6.67, so 7. At
// progress 0 one step still counts and gives 3.
int32_t PuzzlesTimer::Score(float progress) const {
    const double step = 1.0 / static_cast<double>(_thresholds);
    // A label's own fraction (i x step) must not fall a step short by rounding.
    const double level = std::floor(static_cast<double>(progress) / step + 1e-6) + 1.0;
    // Halves go to the even number: one of four steps of 10 is 2.5 and gives 2, three are 7.5 and
    // give 8.
    return static_cast<int32_t>(
        Orvo::RoundHalfEven(step * level * static_cast<double>(_maxEnergy)));
}

// ---- summary ----

void PuzzlesSummary::OnEnable() {
    // Lets Claim pay again when the summary is shown after another round.
    claiming_ = false;
    const ContentManager* content = GameManager::ContentManager.Get();
    const MonetizationParams* params =
        content != nullptr
            ? content->GetMonetizationParams(GameManager::MapId, MonetizationParams::Type::PUZZLE)
            : nullptr;
    // Without parameters the summary takes the currency way at a price of 0, which a balance of 0
    // already covers.
    _adMode = params != nullptr && params->UseAds;
    _premiumCost = params != nullptr ? params->SpecialCurrencyCost : 0;
    if (_mobileContent) {
        _mobileContent->SetActive(_adMode);
    }
    if (_desktopContent) {
        _desktopContent->SetActive(!_adMode);
    }
    if (!_adMode) {
        if (engine::Text* price = _valueText.Get()) {
            price->SetText(fmt::format("{}", _premiumCost));
        }
        // A button the player cannot pay for turns grey and does not respond; if the sprite is
        // missing, the old look stays.
        const bool canPay = PlayerResource(Config::Resources::SPECIAL_CURRENCY) >= _premiumCost;
        if (engine::Button* button = _playAgainButton.Get()) {
            if (auto* image = button->gameObject()->GetComponent<engine::Image>()) {
                if (AssetManager* assets = GameManager::AssetManager.Get()) {
                    if (engine::SpritePtr s =
                            assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS,
                                              canPay ? "blue_button" : "grey_button")) {
                        image->SetSprite(std::move(s));
                    }
                }
            }
            button->SetInteractable(canPay);
        }
    } else if (engine::Button* button = _playAgainButton.Get()) {
        button->SetInteractable(true);
    }
    if (_energyIconsContainer) {
        _energyIconsContainer->SetActive(false);
    }
    // Read before Claim adds the reward: OnIconArrived later counts the bar up from this value.
    oldEnergy = PlayerResource(Config::Resources::ENERGY);
    if (EnergyPanel* panel = _energyPanel.Get()) {
        panel->CreateFakeView(oldEnergy);
    }
    if (engine::Text* title = _buttonTitleText.Get()) {
        title->SetText(Lockit("claim"));
    }
    const MiniGameLocation* puzzle = CurrentPuzzleLocation();
    std::vector<SceneReward> rewards;
    if (puzzle != nullptr) {
        rewards = GetSceneReward(*puzzle);
    }
    if (rewards.empty()) {
        engine::Log::Error("content error: puzzle \"{}\" has no reward row",
                           GameManager::LocationId);
        reward = SceneReward{};
    } else {
        reward = rewards.front();
    }
    if (reward.resource == Config::Resources::ENERGY) {
        if (engine::Text* value = _rewardValueText.Get()) {
            // A first play shows the value of the reward row, a repeated one the score from the
            // time left; Claim chooses in the same way, and the two must agree.
            const int32_t amount =
                IsPlayed() && _puzzlesTimer ? _puzzlesTimer->GetScore() : reward.value;
            value->SetText(fmt::format("+{}", amount));
        }
    }
    const std::string& id = GameManager::LocationId;
    // The counter lives outside the summary and is filled only when the location has no entry, so
    // ads already watched still count when the summary opens again.
    if (ChangingSlot::PuzzleAdsCounter.find(id) == ChangingSlot::PuzzleAdsCounter.end()) {
        ChangingSlot::PuzzleAdsCounter[id] = PuzzleAds();
    }
    SetPlayAgainLabel(ChangingSlot::PuzzleAdsCounter[id]);
    if (puzzle != nullptr && !puzzle->eventId.empty()) {
        if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
            analytics->ReportEvent(puzzle->eventId);
        }
        if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
            orvo->ReportEvent(puzzle->eventId, false);
        }
    }
}

void PuzzlesSummary::SetPlayAgainLabel(int32_t count) {
    if (engine::Text* label = _playAgainButtonText.Get()) {
        label->SetText(fmt::format("{} x{}", Lockit("play_again"), count));
    }
}

void PuzzlesSummary::Claim() {
    // The icons are flying: the reward is paid already.
    if (claiming_) {
        return;
    }
    claiming_ = true;
    PlaySound("collect");
    // Must come before AddPlayedMiniGame: once the location is marked, IsPlayed is true and a
    // first play would be paid by score.
    rewardAmount = IsPlayed() && _puzzlesTimer ? _puzzlesTimer->GetScore() : reward.value;
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        // Marked first, so the reward's save holds both and a quit in between
        // cannot pay the first play twice.
        player->AddPlayedMiniGame(GameManager::LocationId);
        if (reward.resource != Config::Resources::NONE) {
            player->AddResource(reward.resource, rewardAmount);
        }
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
    }
    if (_energyIconsContainer) {
        _energyIconsContainer->SetActive(true);
    }
    // Taken once, laid out: the container shows for the first time only now.
    if (iconsPositions.empty()) {
        engine::Canvas::ForceUpdateCanvases();
        for (const engine::Ref<engine::Transform>& icon : _energyIcons) {
            // An empty icon holds its place with a zero vector, so positions match icons by index.
            // Later claims reuse this list because a flight has moved the icons away.
            iconsPositions.push_back(icon ? icon->position() : engine::Vec3{});
        }
    }
    if (_energyIcons.empty()) {
        // With no icons to wait for, the claim is passed on at once; otherwise the last icon's
        // arrival does it.
        if (InvokableObject* claim = OnClaimInvokableObject.Get()) {
            claim->Dispatch();
        }
        return;
    }
    engine::Vec3 target{};
    if (EnergyPanel* panel = _energyPanel.Get()) {
        target = panel->transform()->position();
    }
    // The flight's offsets are in reference pixels; the canvas scales them.
    const float scale =
        _energyIconsContainer ? _energyIconsContainer->transform()->lossyScale().x : 1.0f;
    engine::Random random = engine::Random::Stream(GameManager::LocationId + "_summary");
    for (size_t i = 0; i < _energyIcons.size(); ++i) {
        engine::Transform* icon = _energyIcons[i].Get();
        if (icon == nullptr) {
            continue;
        }
        const engine::Vec3 s = i < iconsPositions.size() ? iconsPositions[i] : icon->position();
        icon->SetPosition(s);
        icon->gameObject()->SetActive(true);
        // Even odds of swinging left or right, by 300 reference pixels: at a canvas scale of 0.5
        // that is 150 units.
        const float k = (random.Value() < 0.5f ? -300.0f : 300.0f) * scale;
        const engine::Vec3 d = target - s;
        engine::BezierPath path(s, {k + 0.66f * d.x, 0.66f * d.y, 0.66f * d.z},
                                {k + 0.33f * d.x, 0.33f * d.y, 0.33f * d.z},
                                {target.x - 87.0f * scale, target.y - 59.0f * scale, target.z});
        // Delays grow by 0.1 from icon to icon, 0.1 for the first and 0.6 for the sixth, over
        // flights of equal length, so the last icon lands last, as OnIconArrived expects.
        engine::Tweens::Path(icon, std::move(path), 0.25)
            .SetDelay(0.1 * static_cast<double>(i + 1))
            .OnComplete([this, i] { OnIconArrived(i); });
    }
}

void PuzzlesSummary::OnIconArrived(size_t index) {
    if (index < _energyIcons.size() && _energyIcons[index]) {
        _energyIcons[index]->gameObject()->SetActive(false);
    }
    // The bar counts energy only: another reward would show a wrong number.
    if (index == 5 && !EnergyPanel::IsPernamentEnergy() &&
        reward.resource == Config::Resources::ENERGY) {
        if (EnergyPanel* panel = _energyPanel.Get()) {
            panel->FakeUpdateView(oldEnergy, oldEnergy + rewardAmount);
        }
    }
    if (index + 1 == _energyIcons.size()) {
        if (InvokableObject* claim = OnClaimInvokableObject.Get()) {
            claim->Dispatch();
        }
    }
}

void PuzzlesSummary::WatchAd() {
    if (_adMode) {
        OrvoManager* orvo = GameManager::OrvoManager.Get();
        if (orvo == nullptr) {
            GameManager::LogEmptySlot("OrvoManager", "ShowRewardedAd");
            return;
        }
        // The callbacks may run after the summary is gone, so they hold a Ref and look it up when
        // called.
        engine::Ref<PuzzlesSummary> self(this);
        orvo->ShowRewardedAd(
            [self] {
                if (PuzzlesSummary* s = self.Get()) {
                    s->OnAdWatched();
                }
            },
            [] {},
            [self] {
                // This path starts another round without reporting or counting an ad.
                if (PuzzlesSummary* s = self.Get()) {
                    s->PlayAgain();
                }
            });
        return;
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    // Checked again at the moment of paying, since the button was set when the summary opened.
    if (player == nullptr ||
        player->GetResource(Config::Resources::SPECIAL_CURRENCY) < _premiumCost) {
        return;
    }
    player->AddResource(Config::Resources::SPECIAL_CURRENCY, -_premiumCost);
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportSpendSpecialCurrency("puzzles_summary");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportSpendSpecialCurrency("puzzles_summary");
    }
    PlayAgain();
}

void PuzzlesSummary::OnAdWatched() {
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportWatchAd("puzzle");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportWatchAd("puzzle");
        orvo->ReportRewardVideoComplete();
    }
    // A reference, so the decrement and the refill below change the shared entry. From 3, the
    // first ad leaves 2 and the label x2, the second leaves 1 and a label without a number, and
    // the third starts the round.
    int32_t& counter = ChangingSlot::PuzzleAdsCounter[GameManager::LocationId];
    --counter;
    engine::Button* button = _playAgainButton.Get();
    if (counter == 1) {
        if (engine::Text* label = _playAgainButtonText.Get()) {
            label->SetText(Lockit("play_again"));
        }
        if (button != nullptr) {
            button->SetInteractable(true);
        }
    } else if (counter <= 0) {
        if (button != nullptr) {
            button->SetInteractable(false);
        }
        // Refilled before PlayAgain, so the next summary asks for the full number of ads again.
        counter = PuzzleAds();
        PlayAgain();
    } else {
        SetPlayAgainLabel(counter);
        if (button != nullptr) {
            button->SetInteractable(true);
        }
    }
}

void PuzzlesSummary::PlayAgain() {
    if (InvokableObject* again = OnPlayAgainInvokableObject.Get()) {
        again->Dispatch();
    }
}

// Pays nothing itself and does not go through PuzzleController: it clears windows and timers and
// calls LeaveSession directly.
void PuzzlesSummary::Close() {
    PlaySound("button_click");
    ForgetMusicTimes();
    GameManager::DisableBackButton = true;
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->ForceClear();
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timers->Clear();
    }
    GameManager::OpenChangingWindowOnLastSector = true;
    LeaveSession();
}

}  // namespace Cutscene

// ---- pause window ----

bool PuzzlePauseWindow::IsShown() const {
    return gameObject()->activeSelf();
}

void PuzzlePauseWindow::Show() {
    gameObject()->SetActive(true);
    Attach();
    AudioManager* audio = GameManager::AudioManager.Get();
    const float sfx = audio != nullptr ? audio->GetVolume(AudioManager::SfxVolume) : 1.0f;
    const float music = audio != nullptr ? audio->GetVolume(AudioManager::MusicVolume) : 1.0f;
    if (engine::Slider* slider = soundFXSlider.Get()) {
        slider->SetRange(0.0f, 1.0f);
        // Set without notifying, because the two calls at the end of Show apply look and volume
        // for both sliders anyway.
        slider->SetValueWithoutNotify(sfx);
    }
    if (engine::Slider* slider = musicSlider.Get()) {
        slider->SetRange(0.0f, 1.0f);
        slider->SetValueWithoutNotify(music);
    }
    OnSoundFXVolumeChange(sfx);
    OnMusicVolumeChange(music);
}

void PuzzlePauseWindow::Hide() {
    PlaySound("button_close");
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        if (PlayerGamePrefs* prefs = player->GetPlayerGamePrefs()) {
            prefs->Save();
        }
    } else {
        GameManager::LogEmptySlot("PlayerManager", "PlayerGamePrefs.Save");
    }
    // Comes last, since switching off brings OnDisable, which detaches the sliders and resumes the
    // countdown.
    gameObject()->SetActive(false);
}

void PuzzlePauseWindow::Quit() {
    PlaySound("button_click");
    if (Cutscene::PuzzleController* controller = _puzzleController.Get()) {
        controller->Break();
    }
}

void PuzzlePauseWindow::OnEnable() {
    if (Cutscene::PuzzlesTimer* timer = _puzzlesTimer.Get()) {
        timer->Pause();
    }
}

void PuzzlePauseWindow::OnDisable() {
    Detach();
    if (Cutscene::PuzzlesTimer* timer = _puzzlesTimer.Get()) {
        timer->Resume();
    }
}

void PuzzlePauseWindow::Attach() {
    // Show can be called while the window is already shown; the flag keeps the sliders from being
    // subscribed to again.
    if (attached_) {
        return;
    }
    attached_ = true;
    if (engine::Slider* slider = soundFXSlider.Get()) {
        fxChanged_ =
            slider->onValueChanged.Subscribe([this](float v) { OnSoundFXVolumeChange(v); });
        auto* drag = slider->gameObject()->GetComponent<SliderDrag>();
        if (drag == nullptr) {
            drag = slider->gameObject()->AddComponent<SliderDrag>();
        }
        drag->OnSliderFinish = [] { PlaySound("combo"); };
    }
    if (engine::Slider* slider = musicSlider.Get()) {
        musicChanged_ =
            slider->onValueChanged.Subscribe([this](float v) { OnMusicVolumeChange(v); });
    }
}

void PuzzlePauseWindow::Detach() {
    attached_ = false;
    fxChanged_.Reset();
    musicChanged_.Reset();
    if (engine::Slider* slider = soundFXSlider.Get()) {
        if (auto* drag = slider->gameObject()->GetComponent<SliderDrag>()) {
            // The drag component stays for the next Attach, but its callback is emptied.
            drag->OnSliderFinish = nullptr;
        }
    }
}

void PuzzlePauseWindow::SetLook(float value, engine::Image* fill, engine::Image* handle,
                                engine::Text* caption) {
    // Only exact silence gets the inactive look: 0.01 already counts as active. A sprite that is
    // not set leaves the image as it is, while the caption's colour changes either way.
    const bool active = value > 0.0f;
    if (fill != nullptr && (active ? activeFillSprite : inactiveFillSprite)) {
        fill->SetSprite(active ? activeFillSprite : inactiveFillSprite);
    }
    if (handle != nullptr && (active ? activeHandleSprite : inactiveHandleSprite)) {
        handle->SetSprite(active ? activeHandleSprite : inactiveHandleSprite);
    }
    if (caption != nullptr) {
        caption->SetColor(active ? activeColor : inactiveColor);
    }
}

void PuzzlePauseWindow::OnSoundFXVolumeChange(float value) {
    SetLook(value, fxFillImage.Get(), fxHandleImage.Get(), soundFXText.Get());
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->SetVolume(AudioManager::SfxVolume, value);
    }
}

void PuzzlePauseWindow::OnMusicVolumeChange(float value) {
    SetLook(value, musicFillImage.Get(), musicHandleImage.Get(), musicText.Get());
    AudioManager* audio = GameManager::AudioManager.Get();
    if (audio == nullptr) {
        return;
    }
    // Volume first, so a track started below begins at the new level.
    audio->SetVolume(AudioManager::MusicVolume, value);
    const MiniGameLocation* puzzle = CurrentPuzzleLocation();
    // At zero no track is asked for; a value above it asks for the puzzle's music, so raising the
    // slider from 0 requests it anew.
    if (value > 0.0f && puzzle != nullptr && !puzzle->minigameMusicId.empty()) {
        audio->PlaySound(puzzle->minigameMusicId);
    }
}

}  // namespace game
