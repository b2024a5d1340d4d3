#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// Small clouds over parts of the start sector, each gone once its location
// there is unlocked.
class CloudsUnlocker final : public engine::Component {
public:
    struct CloudUnlockData {
        // A hidden-object location of the start sector.
        std::string hoId;
        engine::Ref<engine::GameObject> cloud;
    };

    std::vector<CloudUnlockData> data;

protected:
    void Start() override;
};

}  // namespace game
