#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <map>
#include <string>

namespace game {

class Clouds;

// The clouds over the sectors the player does not own: opaque over those out
// of reach, faint over those that can be unlocked, gone over owned land. Its
// direct children are the groups, by sector id, beside the fixed frame of
// clouds around the map.
class CloudsController final : public engine::Component {
public:
    static constexpr const char* BorderClouds = "Border_clouds";

    // Ids without a group are ignored.
    void SetCloudsAlpha(const std::string& sectorId, float alpha);
    void SetCloudsVisibility(const std::string& sectorId, bool visible);
    void SetCloudsNeighbors(const std::string& sectorId, float alpha);

    // The registered group of a sector; null when it has none.
    Clouds* GetClouds(const std::string& sectorId) const;
    size_t Count() const { return allClouds.size(); }

protected:
    void Awake() override;

private:
    std::map<std::string, engine::Ref<Clouds>> allClouds;
};

}  // namespace game
