#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace engine {

// Fades a subtree and decides whether it takes input: alpha multiplies the
// children's colours; interactable off greys out selectables; blocksRaycasts
// off lets pointer events fall through to whatever lies below.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) {
        if (interactable_ != on) {
            interactable_ = on;
            ++revision_;
        }
    }
    // Ignore groups further up the tree.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) {
        if (ignoreParentGroups_ != on) {
            ignoreParentGroups_ = on;
            ++revision_;
        }
    }
    // Bumped by every change of any group's two switches above, so what is
    // worked out from them can be kept until one moves.
    static uint64_t Revision() { return revision_; }

private:
    bool interactable_ = true;
    bool ignoreParentGroups_ = false;
    static inline uint64_t revision_ = 0;
};

}  // namespace engine
