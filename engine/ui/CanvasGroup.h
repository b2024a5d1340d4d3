#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades a subtree and decides whether it takes input: alpha multiplies the
// children's colours; interactable off greys out selectables; blocksRaycasts
// off lets pointer events fall through to whatever lies below.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Ignore groups further up the tree.
    bool ignoreParentGroups = false;
};

}  // namespace engine
