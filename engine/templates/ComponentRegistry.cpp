/*
 * Keeps the table that maps a component type name to its create, setter and finder functions and
 * its named methods. Registrations fill it, and FindComponent and FindMethod both look up the type
 * through Find first. Add must run before AddMethod, because a method for an unknown type is
 * dropped without an error. Returned pointers lead into the maps and end when their entry is
 * removed.
 */
#include "engine/templates/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Default() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::string name, Factory create, Setter setFields, Finder find) {
    entries_[std::move(name)] = Entry{std::move(create), std::move(setFields), std::move(find), {}};
}

void ComponentRegistry::AddMethod(std::string_view typeName, std::string method, Method fn) {
    if (auto it = entries_.find(typeName); it != entries_.end()) {
        it->second.methods[std::move(method)] = std::move(fn);
    }
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

void ComponentRegistry::Remove(std::string_view name) {
    if (auto it = entries_.find(name); it != entries_.end()) {
        entries_.erase(it);
    }
}

Component* ComponentRegistry::FindComponent(const GameObject& go, std::string_view typeName) const {
    const Entry* entry = Find(typeName);
    // An entry added without a finder gives null too, even if the object has such a component.
    return entry != nullptr && entry->find ? entry->find(go) : nullptr;
}

const ComponentRegistry::Method* ComponentRegistry::FindMethod(std::string_view typeName,
                                                               std::string_view method) const {
    const Entry* entry = Find(typeName);
    if (entry == nullptr) {
        return nullptr;
    }
    auto it = entry->methods.find(method);
    return it == entry->methods.end() ? nullptr : &it->second;
}

}  // namespace engine
