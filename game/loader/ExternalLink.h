#pragma once

#include <string>

namespace game {

// Opens an outside page (consent terms, store page) through the platform's web
// view, which checks the address; without a platform the request is logged.
class ExternalLink {
public:
    static bool Open(const std::string& url);
};

}  // namespace game
