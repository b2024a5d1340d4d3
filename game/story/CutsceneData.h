#pragma once

#include <memory>
#include <string>

namespace engine {
class ObjectTemplate;
}

namespace game::Cutscene {

// The template a story (or puzzle) location's scene instantiates.
struct CutsceneData {
    std::string Id;
    // Names of built-in templates.
    std::string Template;
    bool IsPuzzle = false;
    // A puzzle location played before uses this one.
    std::string VariantTemplate;
    // The parsed templates, read by name when first needed.
    std::shared_ptr<const engine::ObjectTemplate> TemplateAsset;
    std::shared_ptr<const engine::ObjectTemplate> VariantTemplateAsset;
};

}  // namespace game::Cutscene
