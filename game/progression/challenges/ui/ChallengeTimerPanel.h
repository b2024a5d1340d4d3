#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <string>

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The top bar's countdown of the challenge that the challenge window shows
// (ChallengeWindow::ChallengeType): its trophy, the time left and a bar of
// the time left out of the challenge's whole run.
class ChallengeTimerPanel final : public engine::Component {
public:
    engine::Ref<engine::Image> _trophyImage;
    engine::Ref<engine::Text> _timeText;
    engine::Ref<engine::Image> _fillImage;

    void SetTrophyImage(const std::string& trophyImageId);

    // The element of the bar, under `bar`, at `x` from its left edge.
    static ChallengeTimerPanel* Build(engine::Transform* bar, float x);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    engine::Subscription tick_;
};

}  // namespace game
