#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/MonetizationRecords.h"
#include "game/hint/HintManager.h"

#include <optional>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The refill button of an empty hint kind: a rewarded ad or the map's price
// in premium currency sets the kind back to its start count. The two ways
// take turns within a run.
class HoAdPlayer final : public engine::Component {
public:
    static constexpr const char* HINT_RESTORE = "hint_restore";

    HintManager::HintType hintType = HintManager::HintType::NONE;
    engine::Ref<engine::Text> _specialCurrencyValueText;
    engine::Ref<engine::Text> _costValueText;
    engine::Ref<engine::Text> _hintRefillValueShadowText;
    engine::Ref<engine::Text> _hintRefillValueText;
    engine::Ref<engine::Image> _priceButtonImage;
    engine::Ref<engine::Button> _premiumButton;
    // The debug tools' grant, decline and no-ad buttons.
    engine::Ref<engine::GameObject> debugAdPanel;
    std::optional<MonetizationParams> _monetizationParams;

    // Bound to both refill buttons.
    void WatchAd();
    void OnRewardGranted();
    void OnRewardDeclined() {}
    void OnRewardUnavailable();
    void DebugGrant();
    void DebugDecline() {}
    void DebugUnavailable();

    // The BASIC_HINT price; 0 without the row.
    int32_t Cost() const;

protected:
    void OnEnable() override;

private:
    void Grant(bool paidWithAd);
};

}  // namespace game
