#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class Component;

namespace detail {

struct RoutineEntry {
    uint64_t id = 0;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    WaitRequest wait;
    uint64_t waitFrame = 0;
    double target = 0.0;
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

}  // namespace detail

// Owns every running routine and resumes them once a frame (and at end of frame
// for EndOfFrame waits). Frames of stopped routines are destroyed only when
// they are not executing, so a routine may stop itself or its owner safely.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(uint64_t id);
    void StopAll(const Component* owner);
    bool IsRunning(uint64_t id) const;
    size_t Count() const;

    // Resumes routines whose wait is over. endOfFrame selects EndOfFrame waits.
    void Tick(bool endOfFrame);
    // Frees the frames of finished and stopped routines.
    void Collect();
    void Clear();

private:
    bool Ready(const detail::RoutineEntry& e, bool endOfFrame) const;
    void Resume(detail::RoutineEntry& e);

    std::vector<std::unique_ptr<detail::RoutineEntry>> entries_;
    uint64_t nextId_ = 0;
    int tickDepth_ = 0;
};

}  // namespace engine
