#pragma once

#include <any>
#include <string>
#include <string_view>

namespace game::Cutscene {

// How a story template names its assets: "sounds/<name>" is a registered
// sound's clip, "text/<name>" a text asset of a downloaded location bundle,
// "builtin/<path>" a text file of the built-in assets (both as
// std::shared_ptr<const std::string>), "<atlas>/<sprite>" a sprite of a
// registered atlas, and a bare "<sprite>" a sprite of the location's own atlas.
class CutsceneAssets {
public:
    static std::any Resolve(std::string_view name, const std::string& locationAtlas);
};

}  // namespace game::Cutscene
