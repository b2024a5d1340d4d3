#pragma once

#include "tools/contentgen/ContentSources.h"

#include <nlohmann/json_fwd.hpp>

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
    // The airship assembly's template (a "Cutscene.Cutscene04Controller" in the
    // object tree `root`): its object must carry the final animation, switched
    // off until the closing dialog ends, with the end event in its clip, since
    // nothing else leaves the scene.
    static void ValidateAirshipTemplate(const std::string& name, const nlohmann::ordered_json& root,
                                        std::vector<std::string>& problems);
};

}  // namespace contentgen
