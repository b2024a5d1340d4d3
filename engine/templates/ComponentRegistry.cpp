#include "engine/templates/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Default() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::string name, Factory create, Setter setFields) {
    entries_[std::move(name)] = Entry{std::move(create), std::move(setFields)};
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

}  // namespace engine
