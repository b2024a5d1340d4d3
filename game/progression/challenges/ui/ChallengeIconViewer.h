#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct Challenge;

// The map's button of the main challenge: shown, with its sparkle and the
// time left, while a tier of the running main challenge is still to be
// claimed; it opens the entrance window the first time, the challenge window
// after that.
class ChallengeIconViewer final : public engine::Component {
public:
    engine::Ref<engine::GameObject> _icon;
    engine::Ref<engine::Image> _iconImage;
    engine::Ref<engine::GameObject> _notificationParticle;
    engine::Ref<engine::Text> _timeText;

    void ShowChallengeWindow();
    bool IsShown() const;

    // The button and its time label under `panel`, at the given place.
    static ChallengeIconViewer* Build(engine::Transform* panel, float x, float y);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();
    void SetShown(bool shown);
    void RefreshTime(const Challenge& main);

    engine::Subscription start_;
    engine::Subscription end_;
    engine::Subscription collected_;
    engine::Subscription tick_;
};

}  // namespace game
