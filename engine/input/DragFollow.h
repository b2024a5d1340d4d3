#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace engine {

// Moves its object with the finger that selected its Selectable (select on
// press makes a drag). The object keeps its z.
class DragFollow : public Component {
public:
    void SetCamera(Camera* camera) { camera_ = camera; }
    Camera* camera() const;

protected:
    void Awake() override;
    void Update() override;

private:
    Ref<Camera> camera_;
};

}  // namespace engine
