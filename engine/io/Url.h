#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Url {
public:
    // Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - . _ ~,
    // so the result is safe as one path segment or one query value.
    static std::string EncodeSegment(std::string_view text);
    // application/x-www-form-urlencoded body: key=value pairs joined by '&'.
    static std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields);
};

}  // namespace engine
