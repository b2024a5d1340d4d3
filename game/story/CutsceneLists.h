#pragma once

#include "game/story/CutsceneData.h"
#include "game/story/CutsceneResourceData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ObjectTemplate;
}

namespace game::Cutscene {

// The built-in asset with both lists of the story locations: the downloads
// each needs and the template each plays. The templates are built-in assets
// of their own, next to it.
//
//   {"resources": [{"Id", "AssetBundleName", "Videos": [...]}],
//    "cutscenes": [{"Id", "Template", "IsPuzzle", "VariantTemplate"}]}
class CutsceneLists {
public:
    static constexpr std::string_view PATH = "Cutscene/Cutscenes.json";
    static constexpr std::string_view TEMPLATE_FOLDER = "Cutscene/Templates/";

    std::vector<CutsceneResourceData> resources;
    std::vector<CutsceneData> cutscenes;

    // Empty lists, with a content error logged, when the asset is missing or damaged.
    static CutsceneLists LoadBuiltIn();
    static bool Parse(std::string_view json, CutsceneLists& out, std::string* error);
    // The built-in template of that name; null with the reason when it is
    // missing, damaged or names an unknown component.
    static std::shared_ptr<const engine::ObjectTemplate> LoadTemplate(const std::string& name,
                                                                      std::string* error);
};

}  // namespace game::Cutscene
