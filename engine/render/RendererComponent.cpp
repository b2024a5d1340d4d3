/*
 * Looks the layer name up on each call; no index is cached.
 */
#include "engine/render/RendererComponent.h"

#include "engine/render/SortingLayers.h"

namespace engine {

int RendererComponent::sortingLayerIndex() const {
    return SortingLayers::IndexOf(sortingLayerName_);
}

}  // namespace engine
