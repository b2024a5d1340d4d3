#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {
class AnimationClip;
class Image;
class Transform;
}  // namespace engine

namespace game {

// The popup of the hidden-object summary that shows the book the play earned;
// its claim plays the closing animation, whose end lets the summary go on.
class ClaimBookPopup final : public engine::Component {
public:
    static constexpr const char* NORMAL_BOOK = "normal_book";
    static constexpr const char* SPECIAL_BOOK = "special_book";
    static constexpr const char* OPEN_STATE = "ClaimBookPopupAnimationOpen";
    static constexpr const char* CLOSE_STATE = "ClaimBookPopupAnimationClose";
    static constexpr const char* COMPLETED_EVENT = "ClaimBookPopupAnimationCompletedEvent";
    static constexpr const char* SPECIAL_BOOK_TUTORIAL = "specialbooktrigger";
    static constexpr double TUTORIAL_DELAY = 1.5;

    engine::Ref<engine::Image> bookImage;

    // Shows the normal book, else the special one; neither leaves the image.
    void SetBook(bool normalBook, bool specialBook);
    void Show();
    // Its button.
    void Claim();
    // The end of the closing animation.
    void OnAnimationCompleted();
    void Hide();

    bool IsShown() const;

    static std::shared_ptr<engine::AnimationClip> OpenClip();
    static std::shared_ptr<engine::AnimationClip> CloseClip();
    static ClaimBookPopup* BuildTemplate(engine::Transform* parent);

private:
    engine::Routine StartTutorialStep();
    void SetAnimator(bool enabled);
};

}  // namespace game
