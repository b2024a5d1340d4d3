#pragma once

#include "engine/core/Signal.h"

#include <string>

namespace engine {

struct ShareRequest {
    std::string subject;
    std::string text;
    std::string title;
    std::string filePath;  // attachment, may be empty
};

// The native share sheet.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Share(const ShareRequest& request) = 0;
    Signal<const ShareRequest&> shared;
};

}  // namespace engine
