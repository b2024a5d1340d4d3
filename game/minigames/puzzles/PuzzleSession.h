#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "game/content/records/SceneRecords.h"
#include "game/story/Action.h"
#include "game/story/InvokableObject.h"
#include "game/story/SequenceAction.h"
#include "game/story/interaction/MinigameController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace game {

class EnergyPanel;
struct MiniGameLocation;
class PuzzlePauseWindow;

// The puzzle record of the location being played, or null.
const MiniGameLocation* CurrentPuzzleLocation();

namespace Orvo {
class PuzzlesController;
class PuzzlesCreator;
class PuzzlesHolder;

// The minigame a puzzle template's minigame node hosts: it builds the pieces
// when its object comes on and clears them when it goes off.
class PuzzlesBuilder : public Cutscene::MinigameController {
public:
    engine::Ref<PuzzlesCreator> _creator;
    engine::Ref<PuzzlesController> _controller;
    // A drag jigsaw's tray; may be empty.
    engine::Ref<PuzzlesHolder> _holder;

    void Finish();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription complete_;
    bool built_ = false;
};

// Completes on a press of its button.
class ClickButtonAction : public Cutscene::Action {
public:
    engine::Ref<engine::Button> _button;

    void Execute() override;
    void Finish() override;

private:
    engine::Subscription click_;
};

}  // namespace Orvo

namespace Cutscene {

// The root of a puzzle location's template: music, then its steps once; at the
// end (or a quit) it leaves for the map. The Back key opens and closes the
// pause window while neither the dialog nor the summary shows.
class PuzzleController : public SequenceAction {
public:
    engine::Ref<engine::GameObject> _dialog;
    engine::Ref<engine::GameObject> _summary;
    engine::Ref<PuzzlePauseWindow> _pause;

    void OnActivate() override {}
    void Break() override;
    void Execute() override;
    void Finish() override;

    bool finished() const { return finished_; }

protected:
    void Start() override { Execute(); }
    void Update() override;

private:
    bool started_ = false;
    bool finished_ = false;
};

// The countdown bar of a puzzle: the location's time cut into reward steps.
class PuzzlesTimer : public engine::Component {
public:
    static constexpr const char* ANIMATE_IN = "In";
    static constexpr const char* ANIMATE_OUT = "Out";

    engine::Ref<engine::Image> _fillImage;
    engine::Ref<engine::Text> _timeText;
    std::vector<engine::Ref<engine::Text>> _thresholdTexts;
    engine::Ref<engine::ParticleSystem> _particlesSystem;
    engine::Ref<engine::Transform> _startTransform;
    engine::Ref<engine::Transform> _endTransform;

    void Pause();
    void Resume();
    int32_t GetScore() const;
    int32_t GetScore(float progress) const { return Score(progress); }
    int32_t Score(float progress) const;

    float currentTime() const { return _currentTime; }
    void SetCurrentTime(float seconds);
    int32_t currentThreshold() const { return _currentThreshold; }
    bool active() const { return _active; }
    float maxTime() const { return _maxTime; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void RefreshBar();
    void PlayLabel(int32_t index, const char* state);
    void SwitchOff();

    std::vector<engine::Ref<engine::Animator>> _thresholdAnimators;
    engine::Ref<engine::Transform> _particlesTransform;
    float _fillSize = 0.0f;
    float _maxTime = 0.0f;
    int32_t _thresholds = 1;
    int32_t _maxEnergy = 0;
    int32_t _currentThreshold = 0;
    float _currentTime = 0.0f;
    bool _active = false;
    float _step = 1.0f;
};

// The panel after a puzzle: the reward, the energy icons flying into the bar,
// and a replay paid with ads or premium currency.
class PuzzlesSummary : public engine::Component {
public:
    engine::Ref<InvokableObject> OnClaimInvokableObject;
    engine::Ref<InvokableObject> OnPlayAgainInvokableObject;
    engine::Ref<engine::Text> _rewardValueText;
    engine::Ref<engine::Text> _buttonTitleText;
    engine::Ref<PuzzlesTimer> _puzzlesTimer;
    engine::Ref<engine::Button> _playAgainButton;
    engine::Ref<engine::GameObject> _energyIconsContainer;
    std::vector<engine::Ref<engine::Transform>> _energyIcons;
    engine::Ref<EnergyPanel> _energyPanel;
    engine::Ref<engine::GameObject> _mobileContent;
    engine::Ref<engine::GameObject> _desktopContent;
    engine::Ref<engine::Text> _valueText;
    engine::Ref<engine::Text> _playAgainButtonText;

    SceneReward reward;
    int32_t oldEnergy = 0;
    std::vector<engine::Vec3> iconsPositions;
    int32_t rewardAmount = 0;
    bool _adMode = false;
    int32_t _premiumCost = 0;

    void Claim();
    void WatchAd();
    void Close();
    void OnAdWatched();
    // The debug panel's stand-ins for the ad service.
    void DebugAdGranted() { OnAdWatched(); }
    void DebugAdDeclined() {}
    void DebugAdUnavailable() { PlayAgain(); }

    bool claiming() const { return claiming_; }

protected:
    void OnEnable() override;

private:
    void PlayAgain();
    void OnIconArrived(size_t index);
    void SetPlayAgainLabel(int32_t count);

    bool claiming_ = false;
};

}  // namespace Cutscene

// The puzzle's pause window: sound and music volumes and a way out.
class PuzzlePauseWindow : public engine::Component {
public:
    engine::SpritePtr activeFillSprite;
    engine::SpritePtr inactiveFillSprite;
    engine::SpritePtr activeHandleSprite;
    engine::SpritePtr inactiveHandleSprite;
    engine::Color activeColor = engine::Color::White();
    engine::Color inactiveColor = engine::Color::FromRgba8(150, 150, 150);
    engine::Ref<engine::Slider> soundFXSlider;
    engine::Ref<engine::Image> fxFillImage;
    engine::Ref<engine::Image> fxHandleImage;
    engine::Ref<engine::Text> soundFXText;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Image> musicFillImage;
    engine::Ref<engine::Image> musicHandleImage;
    engine::Ref<engine::Text> musicText;
    engine::Ref<Cutscene::PuzzleController> _puzzleController;
    engine::Ref<Cutscene::PuzzlesTimer> _puzzlesTimer;

    void Show();
    void Hide();
    void Quit();
    bool IsShown() const;

    void OnSoundFXVolumeChange(float value);
    void OnMusicVolumeChange(float value);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Detach(); }

private:
    void Attach();
    void Detach();
    void SetLook(float value, engine::Image* fill, engine::Image* handle, engine::Text* caption);

    engine::Subscription fxChanged_;
    engine::Subscription musicChanged_;
    bool attached_ = false;
};

}  // namespace game
