#pragma once

#include "engine/core/GameObject.h"
#include "engine/templates/TemplateFields.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Component types a template may name: type name -> factory + field setter.
// A Transform subclass (such as RectTransform) replaces the object's Transform.
class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject&)>;
    using Setter = std::function<void(Component&, const TemplateFields&)>;

    struct Entry {
        Factory create;
        Setter setFields;
    };

    // The registry templates use unless told otherwise.
    static ComponentRegistry& Default();

    template <typename T>
    void Register(std::string name, std::function<void(T&, const TemplateFields&)> setter = {}) {
        static_assert(std::is_base_of_v<Component, T>);
        Factory create = [](GameObject& go) -> Component* {
            if constexpr (std::is_base_of_v<Transform, T>) {
                return go.ReplaceTransform<T>();
            } else {
                return go.AddComponent<T>();
            }
        };
        Setter set;
        if (setter) {
            set = [setter](Component& c, const TemplateFields& f) {
                setter(static_cast<T&>(c), f);
            };
        }
        Add(std::move(name), std::move(create), std::move(set));
    }

    // Replaces an earlier registration of the same name.
    void Add(std::string name, Factory create, Setter setFields);
    const Entry* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    void Remove(std::string_view name);

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
