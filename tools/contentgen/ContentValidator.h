#pragma once

#include "tools/contentgen/ContentSources.h"

#include <string>
#include <vector>

namespace contentgen {

// Checks the records against themselves, the lockits and the generated art.
// Every problem is one readable line; an empty list means the content is sound.
class ContentValidator {
public:
    static std::vector<std::string> Validate(const ContentSources& sources,
                                             const GeneratedArt& art);
    // Only the checks that need no art (used before drawing anything).
    static std::vector<std::string> ValidateRecords(const ContentSources& sources);
};

}  // namespace contentgen
