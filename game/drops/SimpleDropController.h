#pragma once

#include "engine/core/Math.h"
#include "game/core/Config.h"
#include "game/drops/DropPool.h"

#include <optional>

namespace game {

// A small pool of drop icons for places that give both ends of the flight
// (the hidden-object scene, shop slots, social-login windows).
class SimpleDropController final : public DropPool {
public:
    static constexpr int32_t DropSize = 32;

    SimpleDropController() : DropPool(DropSize, std::nullopt) {}

    void MakeBoughtResourceAnimation(engine::Vec3 startPos, engine::Vec3 endPos,
                                     Config::Resources resource, int32_t count, bool dispatchEvent);

protected:
    void Start() override;
};

}  // namespace game
