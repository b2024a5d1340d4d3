#pragma once

#include "engine/core/Signal.h"

#include <string>
#include <string_view>

namespace engine {

// An in-app web page. Events arrive on the main thread.
class WebView {
public:
    virtual ~WebView() = default;
    // False (and `refused`) for an address it will not open.
    virtual bool Open(std::string_view url) = 0;

    Signal<const std::string&, int> loaded;  // url, HTTP status
    Signal<const std::string&> closed;
    Signal<const std::string&, const std::string&> refused;  // url, reason
};

}  // namespace engine
