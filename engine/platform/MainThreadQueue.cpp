/*
 * Empties the queue by swapping first, so callbacks can Post without disturbing the loop.
 */
#include "engine/platform/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    batch.swap(pending_);
    for (auto& fn : batch) {
        fn();
    }
}

}  // namespace engine
