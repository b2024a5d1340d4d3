#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class SafeController;

// The safe's button on the map: how full the current safe is, or the time left
// to buy it once full; a tap opens the safe's window.
class SafePanel final : public engine::Component {
public:
    static constexpr const char* SAFE_ICON = "safe_icon";

    engine::Ref<engine::Text> timeValueText;
    engine::Ref<engine::Image> progressBar;

    void ShowProgressBar();
    void OnSafeInit();
    void UpdateView();
    void OnResourceWithValueChanged(Config::Resources resource, int32_t value);
    void OnTimeTick(const std::string& id, int32_t seconds);
    void OnTimeEnd(const std::string& id);

    // The fill share in whole percent, rounded down: shown as "45 %".
    static int64_t Percent(int64_t stockSum, int64_t capSum);

    // The panel under the map interface's parent, with its art.
    static SafePanel* Build(engine::Transform* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine UpdateViewOnEndOfFrame();
    static SafeController* Controller(std::string_view call);

    engine::Subscription resourceChanged_;
    engine::Subscription tick_;
    engine::Subscription end_;
    engine::Subscription safeInit_;
};

}  // namespace game
