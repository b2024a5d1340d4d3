/*
 * Builds a horizontal strip of screens from the windows of the given events and moves the whole
 * strip sideways to change screens. Create rebuilds the strip from nothing and has to run before
 * the first Show; the arrows then go through Switch, which locks further moves until its slide
 * ends. Hide and Show handle being covered by another window: Hide sets a flag, and Show uses it
 * to decide whether the screens are still valid or have to be rebuilt. A subscription to the end
 * of a challenge closes the window and asks for a new one while an event is still active.
 */
#include "game/rewards/events/GameEventWindow.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/rewards/events/GameEventManager.h"
#include "game/rewards/events/GameEventWindowContentPart.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

namespace game {
namespace {

// The width of the interface canvas: screens lie one width apart.
engine::Vec2 CanvasSize(const engine::Transform* from) {
    // Two sources are tried before the fixed size: the interface canvas, then the rectangle passed
    // in. A null at any step falls through to the next source.
    if (UIController* ui = WindowHelpers::Ui()) {
        if (engine::Canvas* canvas = ui->UiCanvas()) {
            if (auto* rt = engine::RectTransform::Of(canvas->transform())) {
                return rt->size();
            }
        }
    }
    // Outside the map's facade: the window's own root spans the canvas.
    if (const auto* rt = engine::RectTransform::Of(from)) {
        return rt->size();
    }
    // The last resort, so the screen spacing is not zero even when no rectangle can be found.
    return {1920.0f, 1080.0f};
}

}  // namespace

// A missing manager is logged and counts as no challenge, so Create then leaves the challenge
// screens out.
bool GameEventWindow::IsEventChallengeRunning() {
    const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    if (challenges == nullptr) {
        GameManager::LogEmptySlot("ChallengeManager", "GetEventChallenge");
        return false;
    }
    return challenges->GetEventChallenge() != nullptr;
}

// May be called again on a window already in use: old slide, screens, index and lock are cleared
// before the new list is laid out.
void GameEventWindow::Create(const std::vector<GameEvent>& gameEvents) {
    _isAnotherWindowShown = false;
    engine::RectTransform* screens = parent.Get();
    if (screens != nullptr) {
        // The old slide is stopped before the strip is put back to x = 0; otherwise it would go on
        // moving the new screens.
        engine::Tweens::Kill(screens);
    }
    for (const engine::Ref<GameEventWindowContentPart>& part : _parts) {
        if (GameEventWindowContentPart* p = part.Get()) {
            engine::Destroy(p->gameObject());
        }
    }
    _parts.clear();
    _currentScreen = 0;
    _stopSwitchScreens = false;
    if (screens != nullptr) {
        // Only x goes back to the start; the y given by the layout is kept.
        screens->SetAnchoredPosition({0.0f, screens->anchoredPosition().y});
    }
    const engine::Vec2 canvas = CanvasSize(transform());
    _sizeX = canvas.x;

    const bool eventChallenge = IsEventChallengeRunning();
    // The list points into gameEvents and is used only during this call, so a temporary vector as
    // argument is fine; the pointers must not be stored.
    std::vector<const GameEventWindowData*> list;
    for (const GameEvent& e : gameEvents) {
        for (const GameEventWindowData& data : e.WindowData) {
            if (data.Destination == GameEventWindowData::WindowDestination::EventChallenge &&
                !eventChallenge) {
                continue;
            }
            list.push_back(&data);
        }
    }
    // The count comes from the filtered list, not from the screens made. If the factory returns
    // null, that place in the strip stays empty and the later screens keep their positions.
    _screensCount = static_cast<int>(list.size());
    if (screens != nullptr && screenTemplate != nullptr) {
        for (int i = 0; i < _screensCount; ++i) {
            GameEventWindowContentPart* part = screenTemplate(screens);
            if (part == nullptr) {
                continue;
            }
            if (auto* rt = engine::RectTransform::Of(part->transform())) {
                rt->SetLocalScale({1.0f, 1.0f, 1.0f});
                // With a canvas 1920 wide the screens stand at x = 0, 1920, 3840 and so on, so
                // moving the strip by one width brings in the neighbour.
                rt->Place({0.5f, 0.5f}, {_sizeX * static_cast<float>(i), 0.0f}, canvas);
            }
            // Activated before it is filled: the part's OnEnable skips an unfilled screen, and its
            // Create sets the buttons right after.
            part->gameObject()->SetActive(true);
            part->Create(*list[static_cast<size_t>(i)], i == _screensCount - 1, _screensCount);
            _parts.emplace_back(part);
        }
    }
    // The first screen has nothing to its left.
    if (engine::Button* left = leftArrow.Get()) {
        left->gameObject()->SetActive(false);
    }
    if (engine::Button* right = rightArrow.Get()) {
        // One screen (or, against the content check, none) has nowhere to go.
        right->gameObject()->SetActive(_screensCount > 1);
    }
    if (ChallengeManager* challenges = GameManager::ChallengeManager.Get()) {
        // The handler holds a plain this, so the subscription must not outlive the window's use;
        // Close and OnDisable both reset it.
        _challengeEnd =
            challenges->OnChallengeEnd.Subscribe([this](const Challenge&) { OnChallengeEnd(); });
    } else {
        _challengeEnd.Reset();
    }
}

void GameEventWindow::GotoRight() {
    Switch(+1);
}

void GameEventWindow::GotoLeft() {
    Switch(-1);
}

// Takes +1 for right and -1 for left. A single screen returns silently, while a press during a
// slide or past an end still clicks but moves nothing.
void GameEventWindow::Switch(int direction) {
    if (_screensCount <= 1) {
        return;
    }
    WindowHelpers::PlaySound("button_click");
    if (_stopSwitchScreens) {
        return;
    }
    const int next = _currentScreen + direction;
    engine::RectTransform* screens = parent.Get();
    // Past either end there is no screen to slide to.
    if (next < 0 || next >= _screensCount || screens == nullptr) {
        return;
    }
    // Only the end of the slide or a new Create releases this lock. Without it a second press
    // would measure its target from a strip still in motion, and the screens would stop off
    // centre.
    _stopSwitchScreens = true;
    if (engine::Button* left = leftArrow.Get()) {
        left->gameObject()->SetActive(false);
    }
    if (engine::Button* right = rightArrow.Get()) {
        right->gameObject()->SetActive(false);
    }
    // The index changes at once, before the strip arrives, so currentScreen() already names the
    // target while sliding() is true.
    _currentScreen = next;
    // The strip moves against the direction: going right from x = -1920 with a width of 1920 gives
    // -3840, going left gives 0.
    const float to = screens->anchoredPosition().x - static_cast<float>(direction) * _sizeX;
    engine::Ref<GameEventWindow> self(this);
    engine::UiTweens::AnchoredX(screens, to, SwitchScreenAnimTime).OnComplete([self] {
        if (GameEventWindow* w = self.Get()) {
            w->_stopSwitchScreens = false;
            w->ShowArrows();
        }
    });
}

// On three screens, index 0 shows only the right arrow, 1 shows both and 2 only the left.
void GameEventWindow::ShowArrows() {
    if (engine::Button* left = leftArrow.Get()) {
        left->gameObject()->SetActive(_currentScreen > 0);
    }
    if (engine::Button* right = rightArrow.Get()) {
        right->gameObject()->SetActive(_currentScreen < _screensCount - 1);
    }
}

void GameEventWindow::Show() {
    BaseWindow::Show();
    // Rebuilds only when the window was covered and no event challenge runs now, since the old
    // strip may still hold a challenge screen. In the other cases the existing strip and its
    // current screen are kept.
    if (!IsEventChallengeRunning() && _isAnotherWindowShown) {
        const GameEventManager* events = GameManager::GameEventManager.Get();
        if (events == nullptr || !events->IsAnyGameEventActive()) {
            // The events ended while it was covered: nothing is left to show.
            engine::Log::Debug("game events: none runs any more; the window closes");
            // Leaves before the blend, top panel and activation, so a window with nothing to show
            // does not appear.
            Close();
            return;
        }
        // Only the first active event is shown after a rebuild. Create also clears the covered
        // flag, so the next Show does not rebuild unless the window is covered again.
        Create({events->ActiveGameEvents().front()});
    }
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowBlend();
        using R = Config::Resources;
        ui->SetupTopPanel(
            {R::MAIN_CURRENCY, R::SPECIAL_CURRENCY, R::ENERGY, R::STARS, R::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, false);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowBlend");
    }
    gameObject()->SetActive(true);
    // Uncovered without a rebuild: it hears of a challenge's end again.
    if (!_challengeEnd.Active()) {
        if (ChallengeManager* challenges = GameManager::ChallengeManager.Get()) {
            _challengeEnd = challenges->OnChallengeEnd.Subscribe(
                [this](const Challenge&) { OnChallengeEnd(); });
        }
    }
}

// The flag set here is what lets the next Show tell a return from a first opening.
void GameEventWindow::Hide() {
    _isAnotherWindowShown = true;
    // A slide cut short by a window above ends where it was going.
    if (engine::RectTransform* screens = parent.Get()) {
        engine::Tweens::Complete(screens);
    }
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    WindowHelpers::UncoverScene();
}

void GameEventWindow::Close() {
    _challengeEnd.Reset();
    BaseWindow::Close();
    WindowHelpers::RemoveWindow();
}

// A window that is not on screen must not react to a challenge's end by closing and reopening
// itself.
void GameEventWindow::OnDisable() {
    _challengeEnd.Reset();
}

void GameEventWindow::OnChallengeEnd() {
    // Closed first so that the new window does not open over the old one. The rest uses no
    // instance members, only the managers and a static constant.
    Close();
    const GameEventManager* events = GameManager::GameEventManager.Get();
    if (events == nullptr || !events->IsAnyGameEventActive()) {
        return;
    }
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowGameEventWindow({events->ActiveGameEvents().front()}, ReopenDelay);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowGameEventWindow");
    }
}

}  // namespace game
