/*
 * Carries out the button presses of the end-of-play windows, holding no state of its own. A replay
 * runs through PayReplay, StartReplay, FlyEnergyIcons and ReloadSceneLater, which the calling
 * window has to chain itself. DisableBackButton in GameManager ties the exits together:
 * StartReplay and LeaveToMap set it, and PayReplay refuses while it is set.
 */
#include "game/hidden_object/SceneEndButtons.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneExit.h"
#include "game/hidden_object/HOUIController.h"

namespace game {

bool SceneEndButtons::PayReplay(int32_t cost) {
    // The click sounds for a refused press too.
    HOSceneExit::PlaySound("button_click");
    if (GameManager::DisableBackButton) {
        return false;
    }
    return HOSceneExit::PayForReplay(cost);
}

void SceneEndButtons::StartReplay(int32_t sceneVersion) {
    GameManager::SceneVersion = sceneVersion;
    GameManager::DisableBackButton = true;
}

void SceneEndButtons::FlyEnergyIcons(const std::vector<engine::Ref<engine::Image>>& icons,
                                     const std::function<engine::Vec3(engine::Image& icon)>& place,
                                     engine::Vec3 target,
                                     const std::function<void(int32_t)>& done) {
    // The list may have empty entries, so the last icon present is found first; its landing is the
    // one that calls `done`.
    int32_t last = -1;
    for (size_t i = 0; i < icons.size(); ++i) {
        if (icons[i]) {
            last = static_cast<int32_t>(i);
        }
    }
    if (last < 0) {
        done(-1);
        return;
    }
    for (size_t i = 0; i < icons.size(); ++i) {
        engine::Image* icon = icons[i].Get();
        if (icon == nullptr) {
            continue;
        }
        icon->gameObject()->SetActive(true);
        const engine::Vec3 s = place(*icon);
        const engine::BezierPath path(s, s + engine::Vec3{300.0f, -400.0f, 0.0f},
                                      s + engine::Vec3{150.0f, -200.0f, 0.0f}, target);
        const auto index = static_cast<int32_t>(i);
        engine::Ref<engine::Image> ref(icon);
        // All flights last equally long and the delay grows with the index, so the highest index
        // lands last. With icons 0 and 2 present, icon 2 waits 0.1125 s, flies 0.3375 s and calls
        // `done` at 0.45 s; the gap of icon 1 is not closed up.
        engine::Tweens::Path(icon->transform(), path, IconFlight)
            .SetDelay(IconStagger * static_cast<float>(i + 1))
            .OnComplete([done, ref, index, last] {
                // An icon destroyed in the meantime is skipped, but `done` does not depend on it
                // and is still called.
                if (engine::Image* im = ref.Get()) {
                    im->gameObject()->SetActive(false);
                }
                if (index == last) {
                    done(index);
                }
            });
    }
}

void SceneEndButtons::ReloadSceneLater(engine::Component* owner) {
    // Nothing is downloaded or dropped: the atlas, layouts and countdowns stay.
    engine::Tweens::DelayedCall(owner, LoadDelay, [] { HOSceneExit::LoadSceneAgain(); });
}

void SceneEndButtons::LeaveToMap() {
    HOSceneExit::PlaySound("button_close");
    HOSceneExit::DisableInput();
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->ResetTimes();
    }
    GameManager::DisableBackButton = true;
    HOSceneExit::DropLocationAndLoadMap();
}

void SceneEndButtons::OfferAdEnergy() {
    HOSceneExit::PlaySound("button_click");
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowAdEnergyWindow();
    } else {
        GameManager::LogEmptySlot("HOUIController", "ShowAdEnergyWindow");
    }
}

void SceneEndButtons::OfferExtraEnergyLater(engine::Component* owner, float delay,
                                            std::function<void()> first) {
    // The callback is moved into the delayed call because it must outlive this function; it may be
    // empty.
    engine::Tweens::DelayedCall(owner, delay, [first = std::move(first)] {
        if (first) {
            first();
        }
        if (HOUIController* ui = GameManager::HOUIController.Get()) {
            ui->ShowAdEnergyForAdWindow();
        } else {
            GameManager::LogEmptySlot("HOUIController", "ShowAdEnergyForAdWindow");
        }
    });
}

}  // namespace game
