#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/story/Action.h"

namespace game::Cutscene {

// Sets the opacity of its target's sprite or image (and, when recursive, of
// every object below it) and completes at once.
class SetAlphaAction : public Action {
public:
    engine::Ref<engine::GameObject> _target;
    bool _recursive = false;
    float _to = 1.0f;

    void Execute() override;

    // The sprite renderer's colour, else the UI image's, keeps its red, green and blue.
    static void SetAlpha(engine::GameObject* target, float alpha, bool recursive);

protected:
    void SetAlpha(float alpha) { SetAlpha(_target.Get(), alpha, _recursive); }
};

}  // namespace game::Cutscene
