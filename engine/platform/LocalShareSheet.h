#pragma once

#include "engine/platform/ShareSheet.h"

#include <vector>

namespace engine {

class MainThreadQueue;

// Desktop share: the text goes to the clipboard when there is a display;
// every request is recorded either way.
class LocalShareSheet final : public ShareSheet {
public:
    explicit LocalShareSheet(MainThreadQueue& queue) : queue_(&queue) {}

    void Share(const ShareRequest& request) override;
    const std::vector<ShareRequest>& requests() const { return requests_; }
    bool lastCopiedToClipboard() const { return copied_; }

private:
    MainThreadQueue* queue_;
    std::vector<ShareRequest> requests_;
    bool copied_ = false;
};

}  // namespace engine
