#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

namespace game {

// The lock-out after four misses in a row: taps stop counting for five
// seconds while a message counts down; the scene timer keeps running.
class HOMistakeScreen final : public engine::Component {
public:
    static constexpr int32_t MistakeTimeInSeconds = 5;
    static constexpr const char* MessageLockit = "tap_mistake_message_2";

    engine::Ref<engine::Text> timeMessageText;
    int32_t currentTime = 0;
    bool isShowed = false;

    bool IsShowed() const { return isShowed; }
    void Show();
    void Hide();

    // The countdown's name: the screen's object's name.
    std::string CountdownId() const;

protected:
    void OnDestroy() override;

private:
    void UpdateMessage();
    void StopListening();

    engine::Subscription tick_;
    engine::Subscription end_;
};

}  // namespace game
