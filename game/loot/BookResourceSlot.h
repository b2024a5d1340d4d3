#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/LootBoxRecords.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// The wheel screen's book counter: both kinds summed. A change counts up only
// after the wheel's prize has landed, unless the wheel forces it.
class BookResourceSlot final : public engine::Component {
public:
    static constexpr double UPDATE_DELAY = 7.75;
    static constexpr double COUNT_TIME = 0.5;

    engine::Ref<engine::Text> _value;

    void UpdateBookCounter(LootBoxType type, int32_t value);
    // Ends a waiting or running count-up at once, at the total.
    void ForceValueChange();

    int32_t shownValue() const { return shown_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static int32_t Total();
    void Show(int32_t value);
    void Finish();

    engine::Subscription countChange_;
    int32_t shown_ = 0;
};

}  // namespace game
