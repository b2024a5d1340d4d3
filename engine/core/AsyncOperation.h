#pragma once

#include "engine/core/Signal.h"

#include <memory>

namespace engine {

// Something that finishes over several frames (scene load, HTTP request, bundle
// load). Routines can `co_await` a shared_ptr to one; it is polled once a frame.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool IsDone() const { return done_; }
    float Progress() const { return done_ ? 1.0f : progress_; }

    // Fires once, on the main thread, when the operation finishes.
    Signal<AsyncOperation&> completed;

protected:
    void SetProgress(float p) { progress_ = p; }
    // Marks the operation done and fires `completed`; later calls do nothing.
    void Finish() {
        if (done_) {
            return;
        }
        done_ = true;
        progress_ = 1.0f;
        completed.Dispatch(*this);
    }

private:
    bool done_ = false;
    float progress_ = 0.0f;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
