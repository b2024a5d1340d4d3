#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <memory>

namespace engine {
class AnimationClip;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

// The popup that shows the book a purchase, a video or a reward brought: its
// picture is the normal book unless told to show the special one. Its claim
// plays the closing animation, whose end tells the host (OnPopupClose).
class ClaimRewardVideoBookPopup final : public engine::Component {
public:
    static constexpr const char* NORMAL_BOOK = "normal_book";
    static constexpr const char* SPECIAL_BOOK = "special_book";
    static constexpr const char* OPEN_STATE = "RewardVideoClaimBookPopupAnimationOpen";
    static constexpr const char* CLOSE_STATE = "RewardVideoClaimBookPopupAnimationClose";

    engine::Signal<> OnPopupClose;
    engine::Ref<engine::Image> _bookImage;
    // The panel; centred two frames after the popup shows. Its name in the
    // host's template is "Panel", which the animations move.
    engine::Ref<engine::RectTransform> subCanvasTransform;

    void SetSpecialBook();
    void SetNormalBook();
    // Plays "get_book" and opens the popup.
    void Show();
    // Its button: the closing animation.
    void Claim();
    // The end of the closing animation: the host hears, then the popup hides.
    void OnAnimationRewardVideoCompleted();
    void Hide();

    bool IsShown() const;
    bool ShowsSpecialBook() const { return special_; }

    static std::shared_ptr<engine::AnimationClip> OpenClip();
    static std::shared_ptr<engine::AnimationClip> CloseClip();

protected:
    void Awake() override;

private:
    void SetBook(const char* sprite);
    engine::Routine CenterSubCanvas();

    bool special_ = false;
};

}  // namespace game
