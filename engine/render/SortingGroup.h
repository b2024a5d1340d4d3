#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine {

// Sorts its object's whole subtree as one unit at its own sorting layer and
// order; inside the group renderers sort among themselves as usual.
class SortingGroup : public Component {
public:
    SortingGroup() = default;
    SortingGroup(std::string sortingLayer, int order)
        : sortingLayerName_(std::move(sortingLayer)), sortingOrder_(order) {}

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
};

}  // namespace engine
