#pragma once

#include "engine/core/Component.h"

namespace engine {

// Overrides what a layout group reads of a child; negative values are unset.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace engine
