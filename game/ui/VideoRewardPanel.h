#pragma once

#include "engine/core/Component.h"

namespace game {

// The bar's element of the period of cheaper scenes won with a rewarded
// video; its icon explains the period.
class VideoRewardPanel final : public engine::Component {
public:
    void OnIconTap();
};

}  // namespace game
