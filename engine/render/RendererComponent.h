/*
 * Holds the sorting layer and order that Renderer::BuildFrame copies into a renderable's sort key.
 * The layer is stored by name and turned into an index on request.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/render/WorldRenderable.h"

#include <string>

namespace engine {

// Shared part of the engine's world drawables: sorting layer and order.
class RendererComponent : public Component, public WorldRenderable {
public:
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int sortingOrder() const override { return sortingOrder_; }
    // Shows from the next frame built, as sort keys are made afresh each time.
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    int sortingLayerIndex() const override;

protected:
    RendererComponent() = default;

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
};

}  // namespace engine
