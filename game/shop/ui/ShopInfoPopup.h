#pragma once

#include "engine/core/Component.h"

namespace game {

// The information popup inside a shop window; its own close button hides it.
class ShopInfoPopup final : public engine::Component {
public:
    void Open();
    void Close();
    bool IsOpen() const;
};

}  // namespace game
