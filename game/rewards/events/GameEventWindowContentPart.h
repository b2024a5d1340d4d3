#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/content/records/GameEventRecords.h"
#include "game/content/records/SceneRecords.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// One screen of the game-event window: its pictures and texts, and the
// buttons that lead where the screen sends the player.
class GameEventWindowContentPart final : public engine::Component {
public:
    using Destination = GameEventWindowData::WindowDestination;

    // Shared by every screen of the run: the first share of a run pays.
    static inline bool AddShareRewardOnlyOnceInSession = true;

    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> eventImage;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> windowTitle;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> goButton;
    engine::Ref<engine::Button> eventChallengeButton;
    engine::Ref<engine::Button> promoCodeButton;
    engine::Ref<engine::Button> shareButton;
    // The event challenge's countdown, on the challenge screen only.
    engine::Ref<engine::GameObject> eventChallengeTimer;

    void Create(const GameEventWindowData& data, bool isLast, int screensCount);
    // The screen's main button.
    void GotoDestination();
    void Close();
    void GoToEventChallenge();
    // The share button of a promo screen: starts the screen's effect.
    void Share();
    void UsePromoCode();

    Destination destination() const { return _destination; }
    bool last() const { return _last; }
    const std::string& promoCode() const { return _promoCode; }
    const std::string& effectId() const { return _effectId; }

protected:
    void OnEnable() override;

private:
    void SetButtons();
    void ShareDestination();
    static void ReportShare();
    void OpenShareSheet() const;

    Destination _destination = Destination::None;
    std::string _shareLink;
    SceneReward _shareReward;
    std::string _promoCode;
    std::string _effectId;
    bool _last = false;
    int _screens = 0;
    bool _created = false;
};

}  // namespace game
