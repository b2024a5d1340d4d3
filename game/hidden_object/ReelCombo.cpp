/*
 * Runs the combo as a countdown that each find refills. Init loads the rewards and arms the reel,
 * Update drains the time and moves the bar and its spark, and IncreaseBonus raises the bonus and
 * refills the time. When the time reaches zero, Update calls StopCombo, and in this class only
 * Init arms the reel again. StartSpinner adds a second count, separate from the bonus, which
 * decides when a reward is paid through OnReelRewardObtained.
 */
#include "game/hidden_object/ReelCombo.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HoCamera.h"
#include "game/localization/LanguageManager.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void ReelCombo::Awake() {
    if (!_rectTransform) {
        _rectTransform =
            engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    }
    if (engine::RectTransform* rt = _rectTransform.Get()) {
        // Remembered before PutLastItem can lift the reel away, so that Init can bring it back to
        // this height.
        reelRestY_ = rt->anchoredPosition().y;
    }
}

void ReelCombo::OnDestroy() {
    engine::Tweens::Kill(this);
}

bool ReelCombo::IsShown() const {
    engine::GameObject* root = _reelRoot.Get();
    return root != nullptr && root->activeSelf();
}

void ReelCombo::SetShown(bool shown) {
    if (engine::GameObject* root = _reelRoot.Get()) {
        root->SetActive(shown);
    }
}

engine::Color ReelCombo::ColourFor(int32_t bonus) const {
    if (_comboColors.empty()) {
        return engine::Color::White();
    }
    // The bonus is clamped before it becomes an index, since a negative value cast to size_t would
    // turn huge. With ten colours, a bonus of 12 takes entry 9 and a bonus of -3 takes entry 0.
    const size_t i = static_cast<size_t>(std::clamp<int32_t>(bonus, 0, 1000));
    return _comboColors[std::min(i, _comboColors.size() - 1)];
}

// The two services are told independently: an empty slot is logged and does not keep the other
// from getting the action.
void ReelCombo::Report(const char* action) const {
    if (auto* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportHoReelUse(action);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportHoReelUse");
    }
    if (auto* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportHoReelUse(action);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportHoReelUse");
    }
}

void ReelCombo::PlaceSpark(float fill) {
    engine::RectTransform* spark = _particleTransform.Get();
    if (spark == nullptr) {
        return;
    }
    engine::RectTransform* end = _particleEndTransform.Get();
    const float endX = end != nullptr ? end->anchoredPosition().x : 0.0f;
    engine::Vec2 p = spark->anchoredPosition();
    // The distance is counted rightwards from the end marker. With the end at -200 and a length of
    // 400, a fill of 1 gives 200, a fill of 0.5 gives 0, and an empty bar puts the spark on the
    // end marker.
    p.x = endX + _bonusLength * fill;
    spark->SetAnchoredPosition(p);
}

void ReelCombo::FollowSpark() {
    engine::ParticleSystem* particle = _particle.Get();
    engine::RectTransform* spark = _particleTransform.Get();
    HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
    HoCamera* camera = logic != nullptr ? logic->HoCamera() : nullptr;
    engine::Camera* itemCamera = camera != nullptr ? camera->ItemCamera() : nullptr;
    if (particle == nullptr || spark == nullptr || itemCamera == nullptr) {
        return;
    }
    // The spark is drawn by the item camera, over the interface, where the
    // bar's spark is on screen.
    engine::Vec2 world = itemCamera->ScreenToWorldPoint(spark->WorldCenter());
    particle->transform()->SetPosition({world, 0.0f});
}

void ReelCombo::Init(const std::vector<Config::Resources>& threeRewards) {
    _rewards = threeRewards;
    ContentManager* content = GameManager::ContentManager.Get();
    AssetManager* assets = GameManager::AssetManager.Get();
    for (size_t i = 0; i < _resourceImages.size(); ++i) {
        engine::Image* image = _resourceImages[i].Get();
        if (image == nullptr) {
            continue;
        }
        // Pictures and rewards pair up by index. With three pictures and two rewards the third
        // picture is hidden, and WinningPicture leaves it out as well.
        const bool shows = i < _rewards.size();
        image->gameObject()->SetActive(shows);
        if (!shows || content == nullptr || assets == nullptr) {
            continue;
        }
        if (const Resource* r = content->GetResource(_rewards[i])) {
            image->SetSprite(assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, r->image));
        }
    }
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    // Without a feature record for the map the earlier values stay; on a new reel these are 0, and
    // a step of 0 never pays.
    if (feature != nullptr) {
        _reelRewardValue = feature->gameParameters.reelRewardValue;
        _stepComboReward = feature->gameParameters.stepComboReward;
    } else {
        GameManager::LogEmptySlot("ContentManager", "GetAdditionalFeature");
    }
    // Counting starts at 1, so the first raise already makes 2, which is enough for IncreaseBonus
    // to show the reel.
    _currentBonus = 1;
    SetShown(false);
    _timeAcc = WINDOW_SECONDS;
    _isActive = true;
    engine::RectTransform* start = _particleStartTransform.Get();
    engine::RectTransform* end = _particleEndTransform.Get();
    _bonusLength = start != nullptr && end != nullptr
                       ? std::fabs(end->anchoredPosition().x - start->anchoredPosition().x)
                       : 0.0f;
    if (engine::Image* bar = _progressBarImage.Get()) {
        bar->SetColor(ColourFor(0));
        bar->SetFillAmount(1.0f);
    }
    PlaceSpark(1.0f);
    if (engine::ParticleSystem* particle = _particle.Get()) {
        particle->Play();
    }
    if (engine::Animator* animator = _reelAnimator.Get()) {
        animator->Play(SPINNER_INTRO_ANIMATION);
        // Speed 0 holds the reel still on the intro clip until StartSpinner sets the speed to 1.
        animator->SetSpeed(0.0f);
    }
    if (engine::RectTransform* rt = _rectTransform.Get()) {
        // The rise started by PutLastItem may still be waiting or running. It has to be killed
        // before the position is set, or it would carry the reel away again.
        engine::Tweens::Kill(rt);
        rt->SetAnchoredPosition({rt->anchoredPosition().x, reelRestY_});
    }
}

void ReelCombo::Update() {
    if (!_isActive) {
        // The particle keeps following the spark after the combo has ended, because PutLastItem
        // may play it then without placing it.
        FollowSpark();
        return;
    }
    _timeAcc -= static_cast<float>(engine::Time::deltaTime());
    if (_timeAcc <= 0.0f) {
        _timeAcc = 0.0f;
        StopCombo();
        return;
    }
    // The share of the window that is left: with four seconds in all and one remaining, the bar is
    // a quarter full.
    const float fill = _timeAcc / WINDOW_SECONDS;
    if (engine::Image* bar = _progressBarImage.Get()) {
        bar->SetFillAmount(fill);
    }
    PlaceSpark(fill);
    FollowSpark();
}

// Picks the picture whose y is closest to 0, above or below. With pictures at 120, -10 and -130
// the result is 1. On a tie the lower index wins, because a later picture must be strictly nearer.
int32_t ReelCombo::WinningPicture() const {
    int32_t best = -1;
    float nearest = 0.0f;
    const size_t shown = std::min(_rewards.size(), _resourceImages.size());
    for (size_t i = 0; i < shown; ++i) {
        engine::Image* image = _resourceImages[i].Get();
        if (image == nullptr) {
            continue;
        }
        const float d = std::fabs(image->rectTransform()->anchoredPosition().y);
        if (best < 0 || d < nearest) {
            best = static_cast<int32_t>(i);
            nearest = d;
        }
    }
    return best;
}

void ReelCombo::IncreaseBonus() {
    _currentBonus = std::min(_currentBonus + 1, Config::MAX_COMBO);
    // Called after the raise, because it compares the new bonus with MAX_COMBO.
    IncreaseComboMultiplier();
    if (_spinnerStarted) {
        ++_currentReelBonus;
        // A step of 0 pays nothing: the count just goes on.
        const int32_t step =
            _stepComboReward > 0 ? _currentReelBonus % _stepComboReward : _currentReelBonus;
        ShowAnimatedText(step);
        if (_stepComboReward > 0 && step == 0) {
            if (engine::Text* value = _reelRewardValueText.Get()) {
                std::string label = "+";
                label += std::to_string(_reelRewardValue);
                value->SetText(label);
            }
            // Chosen before the next clip is started, so the pick goes by where the pictures stand
            // at the moment of the raise.
            const int32_t winner = WinningPicture();
            if (engine::Animator* animator = _reelAnimator.Get()) {
                animator->Play(SPINNER_BONUS_UP_ANIMATION);
            }
            // The index is valid in _rewards, since WinningPicture looks only at pictures that
            // have a reward.
            if (winner >= 0) {
                OnReelRewardObtained.Dispatch(_rewards[static_cast<size_t>(winner)],
                                              _reelRewardValue);
            }
            Report(REWARD_ACTION);
            Report(AUTO_SPIN_ACTION);
        }
    }
    if (engine::Image* bar = _progressBarImage.Get()) {
        bar->SetColor(ColourFor(_currentBonus));
    }
    if (engine::Text* bonus = _comboValueText.Get()) {
        std::string label = "x";
        label += std::to_string(_currentBonus);
        bonus->SetText(label);
    }
    _timeAcc = WINDOW_SECONDS;
    if (_currentBonus > 1) {
        SetShown(true);
        if (auto* audio = GameManager::AudioManager.Get()) {
            audio->PlaySound(Sound::Combo);
        } else {
            GameManager::LogEmptySlot("AudioManager", "PlaySound");
        }
    }
}

void ReelCombo::IncreaseComboMultiplier() {
    // A challenge play never raises the multiplier.
    if (ChallengeManager::SelectedPlay() != nullptr) {
        return;
    }
    // Needs the bonus at its maximum, and then counts once: further raises at the maximum change
    // nothing until the flag is cleared elsewhere. The flag is set even when the multiplier
    // already stands at its cap.
    if (GameManager::IsComboMultiplierAssigned || _currentBonus < Config::MAX_COMBO) {
        return;
    }
    if (GameManager::ComboMultiplier < MAX_COMBO_MULTIPLIER) {
        ++GameManager::ComboMultiplier;
    }
    GameManager::IsComboMultiplierAssigned = true;
}

// Step 0 shows the reward text, any other step the bonus text with its number.
void ReelCombo::ShowAnimatedText(int32_t step) {
    engine::Text* text = _animatedComboText.Get();
    engine::RectTransform* rt = _animatedComboTextRectTransform.Get();
    if (text == nullptr || rt == nullptr) {
        return;
    }
    // Raises can come faster than the text fades. Killing both tweens and resetting height and
    // alpha makes each text start afresh instead of inheriting a half-finished move.
    engine::Tweens::Kill(rt);
    engine::Tweens::Kill(text);
    rt->SetAnchoredPosition({rt->anchoredPosition().x, 0.0f});
    text->SetAlpha(1.0f);
    LanguageManager* language = GameManager::LanguageManager.Get();
    auto lockit = [language](const char* id) {
        // Without a LanguageManager the id itself is shown.
        return language != nullptr ? language->GetLockit(id) : std::string(id);
    };
    text->SetText(step == 0 ? lockit("reward") : lockit("bonus") + " " + std::to_string(step));
    engine::UiTweens::AnchoredY(rt, -70.0f, 0.5).SetEase(engine::EaseType::OutBack);
    // The delay equals the length of the move, so the text fades only once it has arrived and is
    // gone after one second.
    engine::UiTweens::Alpha(text, 0.0f, 0.5).SetDelay(0.5);
}

void ReelCombo::StartSpinner() {
    // A second start during the same spin would set the reward count back to 0 and report another
    // spin.
    if (_spinnerStarted) {
        return;
    }
    _currentReelBonus = 0;
    if (engine::Animator* animator = _reelAnimator.Get()) {
        animator->Play(SPINNER_INTRO_ANIMATION);
        animator->SetSpeed(1.0f);
    }
    _spinnerStarted = true;
    Report(SPIN_ACTION);
}

void ReelCombo::StopCombo() {
    // Has to come before _spinnerStarted is cleared: a defeat is reported only if the spinner was
    // running. The bonus keeps its value here; Init sets it back to 1.
    if (_spinnerStarted) {
        Report(DEFEAT_ACTION);
    }
    _isActive = false;
    _spinnerStarted = false;
    if (engine::Animator* animator = _reelAnimator.Get()) {
        animator->Play(SPINNER_INTRO_ANIMATION);
        animator->SetSpeed(0.0f);
    }
    if (engine::ParticleSystem* particle = _particle.Get()) {
        particle->Stop();
    }
    SetShown(false);
}

void ReelCombo::PutLastItem() {
    if (engine::ParticleSystem* particle = _particle.Get()) {
        particle->rate = 200.0f;
        particle->lifetime = 4.0f;
        particle->Play();
    }
    if (engine::RectTransform* rt = _rectTransform.Get()) {
        // Leaves one second for the burst, then lifts the reel to a height of 400; Init undoes
        // this.
        engine::UiTweens::AnchoredY(rt, 400.0f, 0.75).SetDelay(1.0);
    }
}

}  // namespace game
