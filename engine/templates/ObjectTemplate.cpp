/*
 * Turns a JSON description of an object tree into live GameObjects. Parse checks the shape of the
 * JSON and collects the path of each object, and Validate then checks component types and
 * references against a registry. Instantiate validates again and works in passes: create all
 * objects, add all components, apply fields, then switch objects off. A failure in any pass ends
 * in a null result, and whatever was built is destroyed, so callers never receive half a tree.
 */
#include "engine/templates/ObjectTemplate.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/JsonUtil.h"
#include "engine/templates/ComponentRegistry.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

// The root's path is the empty string and its name is not part of any path: a child is "Body" and
// a grandchild "Body/Arm".
std::string ChildPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Returns false so that a check can report and leave in one statement. The message is dropped when
// the caller passed no string.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

// Shape of one object, recursively; collects the paths objects will have.
bool CheckShape(const Json& obj, const std::string& path, std::set<std::string>& paths,
                std::string* error, int depth) {
    std::string where = path.empty() ? "root" : "\"" + path + "\"";
    // The root has depth 0, so depth 64 still passes and 65 is refused. This bounds the recursion
    // here and in the later walks over the same tree.
    if (depth > 64) {
        return Fail(error, "template nests deeper than 64 objects");
    }
    if (!obj.is_object()) {
        return Fail(error, fmt::format("object {} is not a JSON object", where));
    }
    if (const Json* n = JsonUtil::Find(obj, "name"); n && !n->is_string()) {
        return Fail(error, fmt::format("object {}: \"name\" must be a string", where));
    }
    if (const Json* a = JsonUtil::Find(obj, "active"); a && !a->is_boolean()) {
        return Fail(error, fmt::format("object {}: \"active\" must be true or false", where));
    }
    if (const Json* t = JsonUtil::Find(obj, "transform"); t && !t->is_object()) {
        return Fail(error, fmt::format("object {}: \"transform\" must be an object", where));
    }
    if (const Json* comps = JsonUtil::Find(obj, "components")) {
        if (!comps->is_array()) {
            return Fail(error, fmt::format("object {}: \"components\" must be a list", where));
        }
        for (const auto& c : *comps) {
            const Json* type = JsonUtil::Find(c, "type");
            // CheckComponents and Instantiate read c["type"] as a string without testing it, and
            // they rely on this check.
            if (!type || !type->is_string()) {
                return Fail(error, fmt::format("object {}: a component has no \"type\"", where));
            }
            if (const Json* f = JsonUtil::Find(c, "fields"); f && !f->is_object()) {
                return Fail(error, fmt::format("object {}: fields of \"{}\" must be an object",
                                               where, type->get<std::string>()));
            }
        }
    }
    if (const Json* kids = JsonUtil::Find(obj, "children")) {
        if (!kids->is_array()) {
            return Fail(error, fmt::format("object {}: \"children\" must be a list", where));
        }
        for (const auto& k : *kids) {
            // The default name must be the same here, in CheckComponents and in Build, or the
            // collected paths would not match the objects that are created.
            std::string name = JsonUtil::Get<std::string>(k, "name", "GameObject");
            // A slash would make one name look like two steps of a path: "a/b" could mean a child
            // or a grandchild.
            if (name.empty() || name.find('/') != std::string::npos) {
                return Fail(
                    error, fmt::format("object {}: child name \"{}\" is not allowed", where, name));
            }
            std::string childPath = ChildPath(path, name);
            // Same-named siblings fall together into one path here. A reference to it is valid and
            // resolves to the first of them.
            paths.insert(childPath);
            if (!CheckShape(k, childPath, paths, error, depth + 1)) {
                return false;
            }
        }
    }
    return true;
}

// Every {"ref": ...} anywhere inside a fields value must name a path of the tree,
// except inside {"template": ...}: a tree of its own, whose references are its
// own and are checked when it is parsed.
bool CheckRefs(const Json& v, const std::set<std::string>& paths, const std::string& where,
               std::string* error) {
    if (v.is_object()) {
        // Only an object with this single key counts as a nested template. With more keys it is
        // taken as ordinary data and searched; the same rule holds for "ref" and "asset".
        if (v.size() == 1 && JsonUtil::Find(v, "template") != nullptr) {
            return true;
        }
        if (const Json* ref = JsonUtil::Find(v, "ref"); ref && v.size() == 1) {
            // The set also holds the empty path, so {"ref": ""} is valid and means the root.
            if (!ref->is_string() || !paths.count(ref->get<std::string>())) {
                return Fail(error, fmt::format("{}: reference {} is not an object of the template",
                                               where, ref->dump()));
            }
            return true;
        }
        if (const Json* asset = JsonUtil::Find(v, "asset"); asset && v.size() == 1) {
            if (!asset->is_string() || asset->get<std::string>().empty()) {
                return Fail(error, fmt::format("{}: asset name must be a non-empty string", where));
            }
            return true;
        }
        // Goes down through plain objects and lists, so a reference inside a list is found too,
        // such as the target of a button's onClick entry.
        for (const auto& [k, child] : v.items()) {
            if (!CheckRefs(child, paths, where, error)) {
                return false;
            }
        }
    } else if (v.is_array()) {
        for (const auto& child : v) {
            if (!CheckRefs(child, paths, where, error)) {
                return false;
            }
        }
    }
    return true;
}

// Needs a tree that CheckShape has accepted and the full set of paths, since a reference may point
// to an object later in the tree. The paths it rebuilds on the way serve only the error messages.
bool CheckComponents(const Json& obj, const std::string& path, const ComponentRegistry& registry,
                     const std::set<std::string>& paths, std::string* error) {
    std::string where = path.empty() ? "root" : "\"" + path + "\"";
    if (const Json* comps = JsonUtil::FindArray(obj, "components")) {
        for (const auto& c : *comps) {
            std::string type = c["type"].get<std::string>();
            if (!registry.Has(type)) {
                return Fail(error,
                            fmt::format("object {}: unknown component type \"{}\"", where, type));
            }
            if (const Json* f = JsonUtil::FindObject(c, "fields")) {
                if (!CheckRefs(*f, paths, fmt::format("object {}, component \"{}\"", where, type),
                               error)) {
                    return false;
                }
            }
        }
    }
    if (const Json* kids = JsonUtil::FindArray(obj, "children")) {
        for (const auto& k : *kids) {
            std::string childPath =
                ChildPath(path, JsonUtil::Get<std::string>(k, "name", "GameObject"));
            if (!CheckComponents(k, childPath, registry, paths, error)) {
                return false;
            }
        }
    }
    return true;
}

Vec3 ReadVec3(const Json& t, std::string_view key, Vec3 fallback) {
    const Json* v = JsonUtil::FindArray(t, key);
    if (!v) {
        return fallback;
    }
    auto at = [&](size_t i, float d) {
        // Each axis falls back on its own: [2, 3] with a fallback of (1, 1, 1) gives (2, 3, 1),
        // and a non-number counts as missing.
        return i < v->size() && (*v)[i].is_number() ? (*v)[i].get<float>() : d;
    };
    return {at(0, fallback.x), at(1, fallback.y), at(2, fallback.z)};
}

// Pairs an object with the JSON it came from. The pointer leads into the template's own tree,
// which stays unchanged while Instantiate runs.
struct Built {
    GameObject* object;
    const Json* json;
};

// Creates bare objects, parents before children, and records them in that order: a root with
// children A and B, where A has a child C, gives root, A, C, B.
GameObject* Build(const Json& obj, Transform* parent, const std::string& path,
                  std::map<std::string, GameObject*>& byPath, std::vector<Built>& order) {
    GameObject* go =
        GameObject::Create(JsonUtil::Get<std::string>(obj, "name", "GameObject"), parent);
    // The first of same-named siblings wins, as Transform::Find does.
    byPath.emplace(path, go);
    // Unlike byPath, this list keeps every same-named sibling, so the later ones still get their
    // components and fields.
    order.push_back({go, &obj});
    if (const Json* kids = JsonUtil::FindArray(obj, "children")) {
        for (const auto& k : *kids) {
            Build(k, go->transform(),
                  ChildPath(path, JsonUtil::Get<std::string>(k, "name", "GameObject")), byPath,
                  order);
        }
    }
    return go;
}

void ApplyObjectFields(GameObject* go, const Json& obj) {
    if (const Json* tag = JsonUtil::Find(obj, "tag"); tag && tag->is_string()) {
        go->SetTag(tag->get<std::string>());
    }
    // A missing layer means 0; the parent's layer is not inherited.
    go->SetLayer(JsonUtil::Get<int>(obj, "layer", 0));
    if (const Json* t = JsonUtil::FindObject(obj, "transform")) {
        Transform* tr = go->transform();
        tr->SetLocalPosition(ReadVec3(*t, "position", tr->localPosition()));
        tr->SetLocalRotation(JsonUtil::Get<float>(*t, "rotation", tr->localRotation()));
        tr->SetLocalScale(ReadVec3(*t, "scale", tr->localScale()));
    }
}

}  // namespace

// Filled by Parse and only read afterwards, so one template can be instantiated many times.
struct ObjectTemplate::Impl {
    Json root;
    std::set<std::string> paths;
};

ObjectTemplate::ObjectTemplate() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
ObjectTemplate::~ObjectTemplate() = default;

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(std::string_view json, std::string* error) {
    auto parsed = JsonUtil::Parse(json);
    if (!parsed.ok) {
        Fail(error, "template is not valid JSON: " + parsed.error);
        return nullptr;
    }
    if (!parsed.value.is_object()) {
        Fail(error, "template must be a JSON object");
        return nullptr;
    }
    std::shared_ptr<ObjectTemplate> t(new ObjectTemplate());
    const Json* root = JsonUtil::Find(parsed.value, "root");
    // Two forms are accepted: a wrapper with a "root" key, or the root object itself as the whole
    // document. The outer "name" wins over the root's, and with neither the name is empty.
    t->impl_->root = root ? *root : parsed.value;
    t->name_ = JsonUtil::Get<std::string>(parsed.value, "name",
                                          JsonUtil::Get<std::string>(t->impl_->root, "name", ""));
    // CheckShape adds only the paths of children, so the root's has to be put in here.
    t->impl_->paths.insert("");
    if (!CheckShape(t->impl_->root, "", t->impl_->paths, error, 0)) {
        return nullptr;
    }
    return t;
}

// Kept apart from Parse because the known component types depend on the registry. It builds
// nothing.
bool ObjectTemplate::Validate(const ComponentRegistry& registry, std::string* error) const {
    return CheckComponents(impl_->root, "", registry, impl_->paths, error);
}

GameObject* ObjectTemplate::Instantiate(Transform* parent, std::string* error,
                                        const InstantiateOptions& options) const {
    const ComponentRegistry& registry =
        options.registry != nullptr ? *options.registry : ComponentRegistry::Default();
    std::string why;
    // Done on every call because the registry can differ or change between calls. It is also why
    // the entry found further down is used without a null test.
    if (!Validate(registry, &why)) {
        Fail(error, fmt::format("template \"{}\": {}", name_, why));
        return nullptr;
    }
    // Lives until the function returns, so it spans creation, fields, the active flags and the
    // clean-up after a failure.
    AwakeBatch batch;
    std::map<std::string, GameObject*> byPath;
    std::vector<Built> order;
    GameObject* root = Build(impl_->root, parent, "", byPath, order);

    // Remembers what the field pass needs. The entry pointer stays good because std::map does not
    // move its elements when others are added.
    struct Pending {
        Component* component;
        const ComponentRegistry::Entry* entry;
        const Json* fields;
        std::string where;
    };
    std::vector<Pending> pending;
    for (const Built& b : order) {
        ApplyObjectFields(b.object, *b.json);
        if (const Json* comps = JsonUtil::FindArray(*b.json, "components")) {
            for (const auto& c : *comps) {
                std::string type = c["type"].get<std::string>();
                const auto* entry = registry.Find(type);
                Component* comp = entry->create(*b.object);
                // The break leaves only the component loop; the non-empty message then stops the
                // object loop and the field pass.
                if (comp == nullptr) {
                    why = fmt::format("component \"{}\" of \"{}\" could not be created", type,
                                      b.object->name());
                    break;
                }
                if (!JsonUtil::Get<bool>(c, "enabled", true)) {
                    comp->SetEnabled(false);
                }
                pending.push_back(
                    {comp, entry, JsonUtil::FindObject(c, "fields"),
                     fmt::format("component \"{}\" of \"{}\"", type, b.object->name())});
            }
        }
        if (!why.empty()) {
            break;
        }
    }
    // Fields last, so references to any object or component of the tree resolve.
    for (const Pending& p : pending) {
        if (!why.empty()) {
            break;
        }
        // A type registered without a setter takes no fields, and calling an empty std::function
        // would throw.
        if (!p.entry->setFields) {
            continue;
        }
        TemplateFields fields(p.fields, &byPath, &options.assets);
        p.entry->setFields(*p.component, fields);
        if (fields.failed()) {
            why = fmt::format("{}: {}", p.where, fields.error());
        }
    }
    if (!why.empty()) {
        // Destroying the root takes the objects below it along, and the caller gets only the
        // message.
        Destroy(root);
        Fail(error, fmt::format("template \"{}\": {}", name_, why));
        return nullptr;
    }
    // Done last, so components are created and fields applied before any object of the tree is
    // switched off.
    for (const Built& b : order) {
        if (!JsonUtil::Get<bool>(*b.json, "active", true)) {
            b.object->SetActive(false);
        }
    }
    return root;
}

}  // namespace engine
