#pragma once

#include "engine/core/Routine.h"
#include "game/story/Action.h"

namespace game::Cutscene {

// Completes after a number of seconds of game time.
class WaitAction : public Action {
public:
    float _durationInSeconds = 0.0f;
    engine::RoutineHandle _routine;

    void Break() override;
    void Finish() override;
    void Execute() override;

    engine::Routine Wait();

private:
    void StopWaiting();
};

}  // namespace game::Cutscene
