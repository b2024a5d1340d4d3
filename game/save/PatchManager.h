#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace game {

// Brings saves of older versions up to date, one numbered migration at a time,
// once per run right after the content manager has stored the first content;
// each result is saved at once.
class PatchManager final : public engine::Component {
public:
    static constexpr int32_t LATEST_PATCH = 4;

    // Applies every migration after the player's stored number, in order.
    void Init();
    void ApplyPatch(int32_t patch);

    bool ranThisRun() const { return ran_; }

protected:
    void Awake() override;

private:
    bool ran_ = false;
};

}  // namespace game
