#pragma once

#include <functional>
#include <vector>

namespace engine {

// Callbacks of outside services, held until the frame's input phase so they
// always reach the game on the main thread between frames' work.
class MainThreadQueue {
public:
    void Post(std::function<void()> fn) { pending_.push_back(std::move(fn)); }
    // Runs what was posted before this call; callbacks posted meanwhile wait a frame.
    void Drain();
    size_t size() const { return pending_.size(); }

private:
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
