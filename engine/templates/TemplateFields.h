#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Looks an asset up by name for a template ("atlas/sprite", "sounds/click").
// The value is a std::shared_ptr<T> of the asset's type, or empty when unknown.
using TemplateAssetResolver = std::function<std::any(std::string_view name)>;

// The fields of one component entry of a template, read by that component's
// registered setter. Missing fields or fields of another type give the
// fallback; a setter reports a field it cannot accept with Fail().
class TemplateFields {
public:
    bool Has(std::string_view key) const;
    bool GetBool(std::string_view key, bool fallback = false) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    std::vector<std::string> GetStringList(std::string_view key) const;
    // [x, y] / [x, y, z] / [r, g, b, a] (0..1) arrays.
    Vec2 GetVec2(std::string_view key, Vec2 fallback = {}) const;
    Vec3 GetVec3(std::string_view key, Vec3 fallback = {}) const;
    Color GetColor(std::string_view key, Color fallback = Color::White()) const;
    std::vector<float> GetFloatList(std::string_view key) const;
    // [[x, y], ...].
    std::vector<Vec2> GetVec2List(std::string_view key) const;
    // An ease by name ("linear", "outBack", ...); a name that is no ease is a failure.
    EaseType GetEase(std::string_view key, EaseType fallback = EaseType::Linear) const;
    // Keys as [[time, value], [time, value, inTangent, outTangent], ...] or
    // {"keys": [...], "linear": true} (tangents along each segment); a malformed
    // curve is a failure.
    AnimationCurve GetCurve(std::string_view key, const AnimationCurve& fallback) const;
    // The field's JSON as text (for values that carry their own format); empty when missing.
    std::string GetJsonText(std::string_view key) const;

    // {"ref": "path/from/root"}: an object of the same instance ("" is the root).
    GameObject* GetObject(std::string_view key) const;
    template <typename T>
    T* GetComponent(std::string_view key) const {
        GameObject* go = GetObject(key);
        return go != nullptr ? go->GetComponent<T>() : nullptr;
    }
    std::vector<GameObject*> GetObjectList(std::string_view key) const;
    // The component of each listed object; an object without one gives null.
    template <typename T>
    std::vector<T*> GetComponentList(std::string_view key) const {
        std::vector<T*> out;
        for (GameObject* go : GetObjectList(key)) {
            out.push_back(go != nullptr ? go->GetComponent<T>() : nullptr);
        }
        return out;
    }

    // Calls fn with the fields of each object of a list field ([{...}, ...]);
    // a failure inside an entry is this field set's failure.
    void ForEachEntry(std::string_view key,
                      const std::function<void(const TemplateFields&)>& fn) const;

    // {"asset": "name"}.
    std::string GetAssetName(std::string_view key) const;
    // {"asset": "name"} or a plain "name".
    std::string GetAssetNameOrString(std::string_view key) const;
    // The asset through the instantiation's resolver; empty (and a failure
    // recorded) when the name is not known or has another type.
    template <typename T>
    std::shared_ptr<T> GetAsset(std::string_view key) const {
        return GetNamedAsset<T>(GetAssetName(key), key);
    }
    // An asset by name through the resolver (empty name: none, no failure).
    template <typename T>
    std::shared_ptr<T> GetNamedAsset(const std::string& name, std::string_view key) const {
        if (name.empty()) {
            return nullptr;
        }
        std::any found = ResolveAsset(name);
        if (auto* p = std::any_cast<std::shared_ptr<T>>(&found)) {
            if (*p) {
                return *p;
            }
        }
        Fail("asset \"" + name + "\" of field \"" + std::string(key) + "\" not found");
        return nullptr;
    }

    void Fail(std::string message) const;
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Built by ObjectTemplate only: `json` is the entry's fields object.
    TemplateFields(const void* json, const std::map<std::string, GameObject*>* objects,
                   const TemplateAssetResolver* assets)
        : json_(json), objects_(objects), assets_(assets) {}

private:
    std::any ResolveAsset(const std::string& name) const;

    const void* json_;
    const std::map<std::string, GameObject*>* objects_;
    const TemplateAssetResolver* assets_;
    mutable std::string error_;
};

}  // namespace engine
