#pragma once

#include "engine/templates/TemplateFields.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ComponentRegistry;
class GameObject;
class Transform;

struct TemplateInstantiateOptions {
    const ComponentRegistry* registry = nullptr;  // the default registry when null
    TemplateAssetResolver assets;
};

// An object tree described as JSON: objects with a name, an active flag, a
// transform, components by registered type name with their fields, and
// children. Fields refer to objects of the same tree as {"ref": "a/b"} (a
// path from the template's root, "" for the root itself) and to assets as
// {"asset": "name"}. A field may hold a tree of its own as {"template": {...}}
// (its references name objects of that tree).
//
//   {"name": "Balloon", "root": {"name": "Balloon", "active": true,
//     "transform": {"position": [0, 1, 0], "rotation": 0, "scale": [1, 1, 1]},
//     "components": [{"type": "Spinner", "enabled": true, "fields": {"speed": 2}}],
//     "children": [...]}}
//
// The root object may also stand at the top level.
class ObjectTemplate {
public:
    using InstantiateOptions = TemplateInstantiateOptions;

    // Null with a reason for malformed JSON or a tree of the wrong shape.
    static std::shared_ptr<ObjectTemplate> Parse(std::string_view json,
                                                 std::string* error = nullptr);

    ~ObjectTemplate();
    const std::string& name() const { return name_; }

    // Every component type registered and every reference inside the tree.
    bool Validate(const ComponentRegistry& registry, std::string* error = nullptr) const;

    // Builds a fresh tree under `parent` (a scene root when null). Fields are
    // set before any Awake of the new components. On a failure nothing stays
    // in the scene and the reason is returned in `error`.
    GameObject* Instantiate(Transform* parent, std::string* error = nullptr,
                            const InstantiateOptions& options = {}) const;

private:
    struct Impl;
    ObjectTemplate();

    std::unique_ptr<Impl> impl_;
    std::string name_;
};

}  // namespace engine
