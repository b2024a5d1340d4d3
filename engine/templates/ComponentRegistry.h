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
// Each type may also carry named methods that template-bound events (a
// button's click, for one) call on a component of that type.
class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject&)>;
    using Setter = std::function<void(Component&, const TemplateFields&)>;
    // The component of the registered type on an object, or null.
    using Finder = std::function<Component*(const GameObject&)>;
    using Method = std::function<void(Component&)>;

    struct Entry {
        Factory create;
        Setter setFields;
        Finder find;
        std::map<std::string, Method, std::less<>> methods;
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
        Finder find = [](const GameObject& go) -> Component* { return go.GetComponent<T>(); };
        Add(std::move(name), std::move(create), std::move(set), std::move(find));
    }

    // A method a template event may call on components of a registered type;
    // ignored for a type that is not registered.
    template <typename T>
    void RegisterMethod(std::string_view typeName, std::string method, void (T::*fn)()) {
        AddMethod(typeName, std::move(method), [fn](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) {
                (t->*fn)();
            }
        });
    }

    // Replaces an earlier registration of the same name (and drops its methods).
    void Add(std::string name, Factory create, Setter setFields, Finder find = {});
    void AddMethod(std::string_view typeName, std::string method, Method fn);
    const Entry* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    void Remove(std::string_view name);

    // The component of the named type on `go`; null when the type is unknown
    // or the object has none.
    Component* FindComponent(const GameObject& go, std::string_view typeName) const;
    // The named method of a type; null when either is unknown.
    const Method* FindMethod(std::string_view typeName, std::string_view method) const;

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
