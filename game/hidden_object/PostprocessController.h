#pragma once

#include "engine/core/Component.h"
#include "game/content/records/LocationRecords.h"

namespace game {

class SepiaPostprocess;

// The screen effect of the scene's main camera, chosen by the location.
class PostprocessController final : public engine::Component {
public:
    SepiaPostprocess* _sepiaPostprocess = nullptr;

    void Activate(Location::PostprocessType type);
    void Animate(Location::PostprocessType type, bool firstTimeAnimation);

protected:
    void Awake() override;
};

}  // namespace game
