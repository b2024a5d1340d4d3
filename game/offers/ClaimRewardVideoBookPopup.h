#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace game {

// The popup that shows the book a purchase or a video brought: its picture is
// the normal book unless told to show the special one.
class ClaimRewardVideoBookPopup final : public engine::Component {
public:
    static constexpr const char* NORMAL_BOOK = "normal_book";
    static constexpr const char* SPECIAL_BOOK = "special_book";

    engine::Ref<engine::Image> _bookImage;

    void SetSpecialBook();
    void SetNormalBook();
    // Plays "get_book" and opens the popup.
    void Show();
    void Hide();
    void OnClaimClick() { Hide(); }

    bool IsShown() const;
    bool ShowsSpecialBook() const { return special_; }

private:
    void SetBook(const char* sprite);

    bool special_ = false;
};

}  // namespace game
