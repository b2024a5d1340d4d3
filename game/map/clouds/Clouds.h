#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace game {

// The clouds over one sector; the group's object is named by the sector id.
class Clouds final : public engine::Component {
public:
    static constexpr int CloudsSortingOrder = 200;

    // Set by the scene builder.
    std::vector<engine::Ref<engine::SpriteRenderer>> cloudsRenderers;
    // The groups of the sectors next to this one.
    std::vector<engine::Ref<Clouds>> neighbors;

    // Draws the group above every sector, lower-numbered sectors' clouds on top.
    void Build();
    void SetAlpha(float alpha);
    void SetVisiblity(bool visible);
    void SetNeighbors(float alpha);

    float Alpha() const { return alpha_; }
    bool Visible() const;

    // Drawing order of renderer `index` of the group of that sector.
    static int OrderFor(const std::string& sectorId, int sectorCount, int index);

private:
    float alpha_ = 1.0f;
};

}  // namespace game
