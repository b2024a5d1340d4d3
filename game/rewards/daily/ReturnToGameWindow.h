#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The return gift's window (map window 40): the gift in turn, paid by its one
// button. It has no close button and ignores Back: the gift must be claimed.
class ReturnToGameWindow final : public BaseWindow {
public:
    static constexpr double CLOSE_DELAY_AFTER_CLAIM = 2.2;
    static constexpr int32_t GIFT_ICONS = 10;

    engine::Ref<engine::GameObject> subCanvasPanel;
    engine::Ref<engine::GameObject> playButton;
    engine::Ref<engine::Text> giftDurationText;
    engine::Ref<engine::GameObject> claimButton;
    engine::Ref<engine::Image> resourceImage;
    engine::Ref<engine::Text> giftNumberText;
    // One child per resource the gifts pay, named after the resource.
    engine::Ref<engine::GameObject> particles;

    void Show() override;
    void Hide() override;
    void Close() override;

    void Create();
    // The claim and play buttons.
    void ClaimGift();

    // The energy gift's duration: a whole hour or less reads as its first unit.
    static std::string DurationText(int32_t seconds);

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    engine::Routine ShowGiftAtEndOfFrame();
    engine::Routine CloseAfterClaim();

    // A claim runs once, however often its button is tapped before the close.
    bool claimed_ = false;
};

}  // namespace game
