#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace game {

// Keeps its object hidden until the main tutorial is over, then shows it.
class ObjectActivatorAfterTutorial final : public engine::Component {
public:
    void Activate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Subscription completed_;
};

}  // namespace game
