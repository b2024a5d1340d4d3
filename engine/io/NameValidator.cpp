/*
 * Works as an allow-list of bytes, so slashes, spaces and non-ASCII bytes fail, while the
 * leading-dot rule refuses "." and "..".
 */
#include "engine/io/NameValidator.h"

namespace engine {

bool NameValidator::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > kMaxLength || name.front() == '.') {
        return false;
    }
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '.' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
