/*
 * Keeps each share request and tries to copy its text to the clipboard, then posts the shared
 * signal whether or not the copy worked.
 */
#include "engine/platform/LocalShareSheet.h"

#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/SystemBridge.h"

namespace engine {

void LocalShareSheet::Share(const ShareRequest& request) {
    requests_.push_back(request);
    copied_ = SystemBridge::SetClipboardText(request.text);
    queue_->Post([this, request] { shared.Dispatch(request); });
}

}  // namespace engine
