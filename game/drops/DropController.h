#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Config.h"
#include "game/drops/DropPool.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Transform;
}

namespace game {

// The map scene's drop icons, aimed at the counters of the top bar.
class DropController final : public DropPool {
public:
    static constexpr int32_t DropSize = 64;
    static constexpr float DropFactor = 3.0f;
    static constexpr float DropDelay = 2.0f;

    // The counters; an empty one is taken from the top bar of the map's facade.
    engine::Ref<engine::Transform> mainCurrencyPanel;
    engine::Ref<engine::Transform> specialCurrencyPanel;
    engine::Ref<engine::Transform> energyPanel;
    engine::Ref<engine::Transform> prestigePanel;

    DropController() : DropPool(DropSize, engine::Vec3{0.0f, 0.0f, 500.0f}) {}

    void MakeAnimation(Config::Resources resource, int32_t count, engine::Vec3 startPos,
                       bool showWithDelay, std::optional<engine::Vec3> finishPos = std::nullopt,
                       bool isWindow = false, bool useMyDropFactor = false,
                       float myDropFactor = 0.0f);
    void MakeLostEnergyAnimation(engine::Vec3 endPos, int32_t count);
    void MakeBoughtResourceAnimation(engine::Vec3 startPos, Config::Resources resource,
                                     int32_t count, bool dispatchEvent);
    // The ids go with the completion event of the next map or spent-energy group.
    void SetSectorLocationId(const std::string& sector, const std::string& location);

    void StartAnimation(Config::Resources resource, int32_t count, engine::Vec3 startPos,
                        std::optional<engine::Vec3> finishPos, bool isWindow, bool useMyDropFactor,
                        float myDropFactor);

    // Past the top-left corner of the screen, at the given depth.
    static engine::Vec3 OffScreenTarget(float z);
    const std::string& SectorId() const { return sectorId; }
    const std::string& LocationId() const { return locationId; }

private:
    engine::Vec3 PanelPosition(Config::Resources resource) const;
    std::optional<engine::Vec3> CounterTarget(Config::Resources resource) const;
    void HandIdsTo(Drop* drop);

    std::string sectorId;
    std::string locationId;
};

}  // namespace game
