#pragma once

#include <memory>
#include <string_view>

namespace engine {
class ComponentRegistry;
class ObjectTemplate;
class TemplateFields;
}  // namespace engine

namespace game::Orvo {

// Makes the puzzle pack's components known to a registry as "Orvo.<class>":
// pieces, creators, mixers, movers and the puzzle kinds.
class PuzzleComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
    // A field {"template": {...}}: a tree copies are made of (pieces, holders).
    // Null, with the template's fault on the fields, for anything else.
    static std::shared_ptr<const engine::ObjectTemplate> ObjectTemplateField(
        const engine::TemplateFields& f, std::string_view key);
};

}  // namespace game::Orvo
