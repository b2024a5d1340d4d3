/*
 * Keeps a map button in step with the main challenge. Signals from the challenge and time managers
 * drive it: a start leads to a full Refresh, an end or a last reward hides the button, and a timer
 * tick rewrites the time text. Each handler asks the manager for the main challenge again instead
 * of keeping a pointer, and compares it by Id. Build lays out the objects, hands their references
 * to the component and routes the tap to ShowChallengeWindow, which picks the window to open.
 */
#include "game/progression/challenges/ui/ChallengeIconViewer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/map/MapArt.h"
#include "game/map/SectorWindowParts.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"

namespace game {

using Type = ChallengeManager::ChallengeType;

// Subscribes first and refreshes last, so a challenge that was already running before this object
// woke is shown without waiting for a start signal.
void ChallengeIconViewer::Awake() {
    if (ChallengeManager* challenges = GameManager::ChallengeManager.Get()) {
        start_ = challenges->OnChallengeStart.Subscribe([this](const Challenge&) { Refresh(); });
        // The ended challenge must carry the main challenge's Id to hide the button; the end of
        // another challenge leaves it as it is.
        end_ = challenges->OnChallengeEnd.Subscribe([this](const Challenge& c) {
            const ChallengeManager* m = GameManager::ChallengeManager.Get();
            const Challenge* main = m != nullptr ? m->GetMainChallenge() : nullptr;
            if (main != nullptr && main->Id == c.Id) {
                SetShown(false);
            }
        });
        // Hides directly rather than through Refresh, so the result does not hang on what
        // IsRewardAvailable answers while the signal is being sent.
        collected_ = challenges->OnLastRewardCollected.Subscribe([this](const Challenge& c) {
            const ChallengeManager* m = GameManager::ChallengeManager.Get();
            const Challenge* main = m != nullptr ? m->GetMainChallenge() : nullptr;
            if (main != nullptr && main->Id == c.Id) {
                SetShown(false);
            }
        });
    } else {
        GameManager::LogEmptySlot("ChallengeManager", "OnChallengeStart");
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        // The tick's number is ignored; the remaining time is worked out again from the challenge
        // record, so the label agrees with what Refresh writes.
        tick_ = timers->OnTimeTick.Subscribe([this](const std::string& id, int32_t) {
            const ChallengeManager* m = GameManager::ChallengeManager.Get();
            const Challenge* main = m != nullptr ? m->GetMainChallenge() : nullptr;
            if (main != nullptr && main->Id == id) {
                RefreshTime(*main);
            }
        });
    }
    Refresh();
}

// The handlers capture a raw this, so the subscriptions are dropped here, before a later signal
// could call into a destroyed component.
void ChallengeIconViewer::OnDestroy() {
    start_.Reset();
    end_.Reset();
    collected_.Reset();
    tick_.Reset();
}

// Decides visibility from the manager's present state, so it can be called at any moment and
// repeated without harm.
void ChallengeIconViewer::Refresh() {
    const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    const Challenge* main = challenges != nullptr ? challenges->GetMainChallenge() : nullptr;
    // The null test must stay first: a non-null main also proves that challenges is non-null,
    // which the second test relies on.
    if (main == nullptr || !challenges->IsRewardAvailable(main->Id)) {
        SetShown(false);
        return;
    }
    if (engine::Image* image = _iconImage.Get()) {
        // A picture that cannot be found leaves the previous sprite in place and does not keep the
        // button from showing.
        if (const AssetManager* assets = GameManager::AssetManager.Get()) {
            if (engine::SpritePtr sprite =
                    assets->GetSprite(ResourceLoader::LoaderType::CHALLENGE, main->TrophyImageId)) {
                image->SetSprite(std::move(sprite));
            }
        }
    }
    // The time is written before the button is switched on, so it does not appear with an old
    // label.
    RefreshTime(*main);
    SetShown(true);
}

void ChallengeIconViewer::RefreshTime(const Challenge& main) {
    if (engine::Text* text = _timeText.Get()) {
        text->SetText(Helper::FormatTime(ChallengeManager::SecondsLeft(main)));
    }
}

// The sparkle is a sibling of the button, not its child, so it has to be switched separately. The
// trophy and time plate are children of the button and follow it.
void ChallengeIconViewer::SetShown(bool shown) {
    if (engine::GameObject* icon = _icon.Get()) {
        icon->SetActive(shown);
    }
    if (engine::GameObject* particle = _notificationParticle.Get()) {
        particle->SetActive(shown);
    }
}

bool ChallengeIconViewer::IsShown() const {
    const engine::GameObject* icon = _icon.Get();
    return icon != nullptr && icon->activeSelf();
}

// Looks the challenge up at the moment of the tap; with no main challenge or no UI controller the
// tap does nothing.
void ChallengeIconViewer::ShowChallengeWindow() {
    const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    const Challenge* main = challenges != nullptr ? challenges->GetMainChallenge() : nullptr;
    UIController* ui = GameManager::UIController.Get();
    if (main == nullptr || ui == nullptr) {
        return;
    }
    const PlayerManager* player = GameManager::PlayerManager.Get();
    // Without a player manager the entrance question cannot be asked, and the tap goes straight to
    // the challenge window.
    if (player != nullptr && player->CheckIfCanShowEntranceChallengeWindow(main->Id)) {
        ui->ShowChallengeEntranceWindow(static_cast<int32_t>(Type::MAIN));
    } else {
        ui->ShowChallengeWindow(static_cast<int32_t>(Type::MAIN));
    }
}

ChallengeIconViewer* ChallengeIconViewer::Build(engine::Transform* panel, float x, float y) {
    using P = SectorWindowParts;
    constexpr float kSize = 120.0f;
    // Opened before the first object and kept until return, so it spans both the adding of the
    // component and the assigning of its references, which Refresh needs to have any effect.
    engine::AwakeBatch batch;
    engine::RectTransform* holder = P::Rect("ChallengeIconViewer", panel, {x, y}, {kSize, kSize});
    // The sparkle behind the button, on while a tier waits.
    engine::Image* sparkle =
        P::Picture("NotificationParticle", holder, {0.0f, 0.0f}, {kSize + 40.0f, kSize + 40.0f},
                   ResourceLoader::LoaderType::NONE, "", {1.0f, 0.9f, 0.45f, 0.55f});
    sparkle->SetSprite(MapArt::Sprite(MapArt::HUD_ATLAS, "icon_prestige"));
    sparkle->preserveAspect = true;
    engine::Image* face =
        P::Picture("ChallengeIcon", holder, {0.0f, 0.0f}, {kSize, kSize},
                   ResourceLoader::LoaderType::NONE, "", {0.55f, 0.32f, 0.62f, 1.0f});
    face->SetSprite(MapArt::Sprite(MapArt::HUD_ATLAS, "hud_round_blue"));
    face->SetColor({0.8f, 0.62f, 1.0f, 1.0f});
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    // The trophy is 120 * 0.56 = 67.2 units wide and raised by 12, which leaves the lower part of
    // the button to the time plate.
    engine::Image* trophy =
        P::Picture("Trophy", face->transform(), {0.0f, 12.0f}, {kSize * 0.56f, kSize * 0.56f},
                   ResourceLoader::LoaderType::CHALLENGE, "");
    trophy->preserveAspect = true;
    // Over the button's lower rim: the column's next button sits 20 below it.
    engine::Image* plate = P::Picture("TimePlate", face->transform(), {0.0f, -kSize / 2.0f + 10.0f},
                                      {200.0f, 40.0f}, ResourceLoader::LoaderType::UI_ELEMENTS,
                                      "button_blue", {0.3f, 0.2f, 0.5f, 1.0f}, true);
    engine::Text* time =
        P::Label("TimeLeft", plate->transform(), {0.0f, 0.0f}, {190.0f, 38.0f}, 24, P::WHITE);
    time->SetBold(true);
    auto* viewer = holder->gameObject()->AddComponent<ChallengeIconViewer>();
    // The component sits on the holder while the icon is the face below it, so hiding the button
    // does not deactivate the object that carries the viewer.
    viewer->_icon = engine::Ref<engine::GameObject>(face->gameObject());
    viewer->_iconImage = engine::Ref<engine::Image>(trophy);
    viewer->_notificationParticle = engine::Ref<engine::GameObject>(sparkle->gameObject());
    viewer->_timeText = engine::Ref<engine::Text>(time);
    // The listener holds a reference it checks on each tap instead of a raw pointer, so a tap
    // after the viewer is gone does nothing.
    engine::Ref<ChallengeIconViewer> self(viewer);
    button->SetListener([self] {
        if (ChallengeIconViewer* v = self.Get()) {
            v->ShowChallengeWindow();
        }
    });
    return viewer;
}

}  // namespace game
