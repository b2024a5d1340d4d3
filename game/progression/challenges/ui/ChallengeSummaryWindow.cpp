/*
 * Shows the result of a challenge play: the score counts up, then the stars move from the fills of
 * the old score to those of the new one. SetData must come before Show, because Show calls Create,
 * which derives the fills and star indices that Animate then plays. The player leaves either
 * through PlayAgain, which pays, flies the energy icons and reloads the scene, or through GoToMap,
 * which ends the challenge and loads the map. Both share GameManager::DisableBackButton as a lock,
 * so only the first exit takes effect.
 */
#include "game/progression/challenges/ui/ChallengeSummaryWindow.h"

#include "engine/anim/BezierPath.h"
#include "engine/anim/Tween.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneExit.h"
#include "game/hidden_object/HOUIController.h"
#include "game/progression/challenges/ui/ChallengeSlot.h"
#include "game/progression/challenges/ui/ChallengeSummaryStarView.h"
#include "game/ui/WindowHelpers.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

using Type = ChallengeManager::ChallengeType;

// Only stores the values. The current score drives the counting text, while the old and new scores
// decide how the stars are filled.
void ChallengeSummaryWindow::SetData(Type challengeType, int32_t currentScore, int32_t oldScore,
                                     int32_t newScore) {
    _challengeType = challengeType;
    _currentScore = currentScore;
    _oldScore = oldScore;
    _newScore = newScore;
}

void ChallengeSummaryWindow::Show() {
    BaseWindow::Show();
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowBlend();
    }
    gameObject()->SetActive(true);
    if (engine::GameObject* sub = _subCanvas.Get()) {
        sub->SetActive(false);
    }
    // The sub canvas stays hidden for the frame in which Create sets the contents, and is shown on
    // the next one.
    StartRoutine(ShowSubCanvasNextFrame());
    Create();
}

engine::Routine ChallengeSummaryWindow::ShowSubCanvasNextFrame() {
    co_await engine::NextFrame();
    // Fetched again after the wait, since the object may be gone by then.
    if (engine::GameObject* sub = _subCanvas.Get()) {
        sub->SetActive(true);
    }
}

// Puts the window in its starting state, with a score of 0 and the stars at their old fills, and
// leaves the movement to Animate.
void ChallengeSummaryWindow::Create() {
    _animationEnded = false;
    const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    const Challenge* challenge =
        challenges != nullptr ? challenges->GetChallenge(_challengeType) : nullptr;
    // Without a challenge there is nothing to sum up, so the window is removed and the map loads
    // without opening the challenge window.
    if (challenge == nullptr) {
        WindowHelpers::RemoveWindow();
        GoToMap(false);
        return;
    }
    _currentChallenge = *challenge;
    // Graphics are matched by challenge id; without a match, the colours and the particle stay as
    // they are.
    for (const ChallengeManager::ChallengeGraphic& graphic : challenges->GetChallengeGraphics()) {
        if (graphic.challengeId != challenge->Id) {
            continue;
        }
        for (const engine::Ref<ChallengeSummaryStarView>& star : _stars) {
            if (ChallengeSummaryStarView* s = star.Get()) {
                s->SetPercentFillValueColor(graphic.fontColor);
            }
        }
        for (engine::Text* text : {_scoreTitleText.Get(), _scoreValueText.Get()}) {
            if (text != nullptr) {
                text->SetColor(graphic.fontColor);
            }
        }
        engine::GameObject* old = _starParticle.Get();
        if (graphic.particle && old != nullptr) {
            // The new particle is made under the parent of the old one and takes over its anchored
            // position. The old one is destroyed only once a new one exists, so a failed creation
            // keeps it.
            if (engine::GameObject* particle = graphic.particle(old->transform()->parent())) {
                auto* from = old->GetComponent<engine::RectTransform>();
                auto* to = particle->GetComponent<engine::RectTransform>();
                if (from != nullptr && to != nullptr) {
                    to->SetAnchoredPosition(from->anchoredPosition());
                }
                old->SetActive(false);
                engine::Destroy(old);
                _starParticle = engine::Ref<engine::GameObject>(particle);
            }
        }
    }

    if (engine::Text* score = _scoreValueText.Get()) {
        score->SetText("0");
    }
    // Both arrays have one entry per star, whatever the number of thresholds, so Animate can use a
    // star's index on them directly.
    _oldFillAmounts.assign(_stars.size(), 0.0f);
    _newFillAmounts.assign(_stars.size(), 0.0f);
    for (const engine::Ref<ChallengeSummaryStarView>& star : _stars) {
        if (ChallengeSummaryStarView* s = star.Get()) {
            s->SetStarsImage(challenge->StarImageId);
            s->SetFillAmount(0.0f);
            s->SwitchPercentFillValuePanelVisibility(false);
        }
    }
    // The played location's thresholds.
    const ChallengeManager::PlayChallengeData* play = challenges->GetPlayChallengeData();
    const std::vector<int32_t> thresholds =
        play != nullptr ? play->Location.PointThresholds : std::vector<int32_t>{};
    // Both scores are measured against the same thresholds. Without play data the list is empty
    // and all stars stay at 0.
    const std::vector<float> oldFills = ChallengeSlot::FillAmounts(_oldScore, thresholds);
    const std::vector<float> newFills = ChallengeSlot::FillAmounts(_newScore, thresholds);
    for (size_t i = 0; i < _stars.size(); ++i) {
        _oldFillAmounts[i] = i < oldFills.size() ? oldFills[i] : 0.0f;
        _newFillAmounts[i] = i < newFills.size() ? newFills[i] : 0.0f;
        if (ChallengeSummaryStarView* s = _stars[i].Get()) {
            s->SetFillAmount(_oldFillAmounts[i]);
        }
    }
    // _oldStar is the first star not full at the old score, and -1 when all were full, which
    // leaves nothing to animate. _newStar is the next one if that star gets filled. With
    // thresholds 100, 200 and 400, going from 150 to 250 changes the fills from 1, 0.5, 0 to 1, 1,
    // 0.25, so _oldStar is 1 and _newStar is 2.
    _oldStar = -1;
    _newStar = -1;
    for (size_t i = 0; i < _oldFillAmounts.size(); ++i) {
        if (_oldFillAmounts[i] < 1.0f) {
            _oldStar = static_cast<int32_t>(i);
            _newStar = _newFillAmounts[i] >= 1.0f ? _oldStar + 1 : _oldStar;
            break;
        }
    }

    if (engine::Button* ad = _watchAdButton.Get()) {
        ad->gameObject()->SetActive(false);
    }
    if (engine::Button* again = _playAgainButton.Get()) {
        again->gameObject()->SetActive(true);
    }
    if (engine::Text* price = _playAgainPriceText.Get()) {
        price->SetText(fmt::format("{0}", play != nullptr ? play->Location.GameCostValue : 0));
    }
    if (engine::GameObject* icons = _energyIconsContainer.Get()) {
        icons->SetActive(false);
    }
    // Started last, since it reads the star indices and fill arrays set above.
    StartRoutine(Animate());
}

// Runs in three steps: the score, a pause, then the stars. References are fetched again after each
// wait, because the objects may be destroyed between frames.
engine::Routine ChallengeSummaryWindow::Animate() {
    engine::Text* score = _scoreValueText.Get();
    double elapsed = 0.0;
    while (elapsed < SCORE_ANIMATION_TIME) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        // Limiting the share to 1 makes the last step show exactly the final score, even when a
        // long frame overshoots the time.
        const double shown = _currentScore * std::min(1.0, elapsed / SCORE_ANIMATION_TIME);
        if ((score = _scoreValueText.Get()) != nullptr) {
            score->SetText(fmt::format("{0}", static_cast<int64_t>(std::nearbyint(shown))));
        }
    }
    co_await engine::Wait(STARS_WAIT);

    const int32_t count = static_cast<int32_t>(_stars.size());
    if (_oldStar >= 0 && _newStar >= 0 && _oldStar < count) {
        ChallengeSummaryStarView* first = _stars[static_cast<size_t>(_oldStar)].Get();
        // If the star stays the same, it moves to its new fill; if the play completed it, it moves
        // to full. From 150 to 250 in the example in Create, star 1 goes from 0.5 to 1.
        const float from = _oldFillAmounts[static_cast<size_t>(_oldStar)];
        const float to =
            _oldStar == _newStar ? _newFillAmounts[static_cast<size_t>(_oldStar)] : 1.0f;
        if (first != nullptr) {
            first->SwitchPercentFillValuePanelVisibility(true);
        }
        for (double t = 0.0; t < STAR_FILL_TIME;) {
            co_await engine::NextFrame();
            t += engine::Time::deltaTime();
            if ((first = _stars[static_cast<size_t>(_oldStar)].Get()) != nullptr) {
                first->SetFillAmount(
                    from + (to - from) * static_cast<float>(std::min(1.0, t / STAR_FILL_TIME)));
            }
        }
        // _newStar equals the number of stars when the last one was just filled, so the bound must
        // be checked before the arrays are read. Otherwise the percent moves on to the next star,
        // which starts empty and in the example rises to 0.25.
        if (_oldStar != _newStar && _newStar < count) {
            if (first != nullptr) {
                first->SwitchPercentFillValuePanelVisibility(false);
            }
            ChallengeSummaryStarView* second = _stars[static_cast<size_t>(_newStar)].Get();
            const float target = _newFillAmounts[static_cast<size_t>(_newStar)];
            if (second != nullptr) {
                second->SwitchPercentFillValuePanelVisibility(true);
            }
            for (double t = 0.0; t < STAR_FILL_TIME;) {
                co_await engine::NextFrame();
                t += engine::Time::deltaTime();
                if ((second = _stars[static_cast<size_t>(_newStar)].Get()) != nullptr) {
                    second->SetFillAmount(target *
                                          static_cast<float>(std::min(1.0, t / STAR_FILL_TIME)));
                }
            }
        }
    }
    // Set only when the whole sequence has run; Create clears it.
    _animationEnded = true;
}

void ChallengeSummaryWindow::PlayAgain() {
    HOSceneExit::PlaySound("button_click");
    // Set once a replay is paid or the map is loading, so a further press does not pay again.
    if (GameManager::DisableBackButton) {
        return;
    }
    const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    const ChallengeManager::PlayChallengeData* play =
        challenges != nullptr ? challenges->GetPlayChallengeData() : nullptr;
    // The price and the location to replay come from the play data, so without it the only way on
    // is the map.
    if (play == nullptr) {
        WindowHelpers::RemoveWindow();
        GoToMap(false);
        return;
    }
    // Always paid in energy, whatever the location's price is in.
    if (!HOSceneExit::PayForReplay(play->Location.GameCostValue)) {
        return;
    }
    GameManager::SceneVersion = HOSceneExit::ReplaySceneVersion();
    // Set after the payment and before the flight, so closing the window while the icons fly does
    // not load the map.
    GameManager::DisableBackButton = true;
    EnergyFlight();
}

// Places all icons at the start, then sends them to the play again button one after another. The
// last one to arrive triggers the reload.
void ChallengeSummaryWindow::EnergyFlight() {
    HOSceneExit::PlaySound("hint");
    const engine::Image* source = _energyPanelIcon.Get();
    const engine::Vec3 from =
        (source != nullptr ? source->transform()->position() : transform()->position()) +
        engine::Vec3{35.0f, 0.0f, 0.0f};
    const engine::Image* target = _playAgainEnergyImage.Get();
    const engine::Vec3 end =
        (target != nullptr ? target->transform()->position() : transform()->position()) -
        engine::Vec3{75.0f, 0.0f, 0.0f};
    // Finds the last icon that is really set, as empty entries have no flight that could report
    // its arrival.
    int32_t last = -1;
    for (size_t i = 0; i < _energyIcons.size(); ++i) {
        if (engine::Image* icon = _energyIcons[i].Get()) {
            icon->transform()->SetLocalScale({0.3f, 0.3f, 1.0f});
            icon->transform()->SetPosition(from);
            last = static_cast<int32_t>(i);
        }
    }
    if (engine::GameObject* container = _energyIconsContainer.Get()) {
        container->SetActive(true);
    }
    // With no icon to fly, no completion would ever come, so the next step is called directly.
    if (last < 0) {
        OnLastIconArrived();
        return;
    }
    for (size_t i = 0; i < _energyIcons.size(); ++i) {
        engine::Image* icon = _energyIcons[i].Get();
        if (icon == nullptr) {
            continue;
        }
        icon->gameObject()->SetActive(true);
        // Each flight starts up to 100 units to the left or right of the common point, so the
        // icons do not follow one line.
        const engine::Vec3 p0 =
            icon->transform()->position() +
            engine::Vec3{engine::Random::Global().Range(-100.0f, 100.0f), 0.0f, 0.0f};
        const engine::BezierPath path(p0, p0 + engine::Vec3{150.0f, -200.0f, 0.0f},
                                      p0 + engine::Vec3{300.0f, -400.0f, 0.0f}, end);
        const auto index = static_cast<int32_t>(i);
        engine::Ref<engine::Image> ref(icon);
        // The callback holds references, not raw pointers, because the window or the icon may be
        // destroyed before the flight ends.
        engine::Ref<ChallengeSummaryWindow> self(this);
        // All flights take the same time and the delay grows with the index, so the icon at index
        // last arrives last. The icon at index 1 waits twice ICON_STAGGER.
        engine::Tweens::Path(icon->transform(), path, ICON_FLIGHT)
            .SetDelay(ICON_STAGGER * static_cast<float>(i + 1))
            .OnComplete([self, ref, index, last] {
                if (engine::Image* im = ref.Get()) {
                    im->gameObject()->SetActive(false);
                }
                ChallengeSummaryWindow* w = self.Get();
                if (w != nullptr && index == last) {
                    w->OnLastIconArrived();
                }
            });
    }
}

void ChallengeSummaryWindow::OnLastIconArrived() {
    // The selected play stays: the scene loads again as the same challenge,
    // with no new download.
    engine::Tweens::DelayedCall(this, LOAD_DELAY, [] { HOSceneExit::LoadSceneAgain(); });
}

// The challenge window is reopened on the map only if asked for and if play data exists; otherwise
// NONE is stored.
void ChallengeSummaryWindow::GoToMap(bool openChallengeWindow) {
    // A second exit (the close after a button) changes nothing and loads nothing.
    if (GameManager::DisableBackButton) {
        return;
    }
    ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    const ChallengeManager::PlayChallengeData* play =
        challenges != nullptr ? challenges->GetPlayChallengeData() : nullptr;
    // The type is read before DisableChallenge, since the play data belongs to the manager that
    // ends the challenge there.
    GameManager::OpenChallengeWindow = openChallengeWindow && play != nullptr
                                           ? static_cast<int32_t>(play->Type)
                                           : static_cast<int32_t>(Type::NONE);
    if (challenges != nullptr) {
        challenges->DisableChallenge();
    } else {
        GameManager::LogEmptySlot("ChallengeManager", "DisableChallenge");
    }
    HOSceneExit::PlaySound("button_close");
    HOSceneExit::DisableInput();
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->ResetTimes();
    }
    // Set only here, past the check at the top, which would otherwise stop this very exit.
    GameManager::DisableBackButton = true;
    HOSceneExit::DropLocationAndLoadMap();
}

// The delayed reload is bound to the window and the flights to the icons' transforms, so each
// needs its own Kill.
void ChallengeSummaryWindow::OnDestroy() {
    engine::Tweens::Kill(this);
    for (const engine::Ref<engine::Image>& icon : _energyIcons) {
        if (engine::Image* im = icon.Get()) {
            engine::Tweens::Kill(im->transform());
        }
    }
}

// Undoes Show, including the blend that Show requested from the HOUIController.
void ChallengeSummaryWindow::Hide() {
    BaseWindow::Hide();
    if (engine::GameObject* sub = _subCanvas.Get()) {
        sub->SetActive(false);
    }
    gameObject()->SetActive(false);
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->HideBlend();
    }
}

void ChallengeSummaryWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::RemoveWindow();
    // Closing asks for the challenge window to open on the map. After a paid replay or an earlier
    // exit this call returns at once.
    GoToMap(true);
}

}  // namespace game
