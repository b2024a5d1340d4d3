/*
 * Reads typed values out of one JSON object on behalf of a component's setter. The getters look
 * their key up through Field and convert what they find, giving a fallback or an empty result when
 * nothing usable is there. GetEase, GetCurve and ForEachEntry also report bad data through Fail,
 * which works on a const object because the error text is mutable. Object references go through a
 * path map and assets through a resolver; both are borrowed pointers, like the JSON itself, so all
 * three must outlive this object.
 */
#include "engine/templates/TemplateFields.h"

#include "engine/io/JsonUtil.h"

#include <cmath>

namespace engine {

namespace {
using Json = nlohmann::json;

// The header holds the JSON as const void* and so names no JSON type. The cast checks nothing: the
// pointer must really be a Json.
const Json& J(const void* p) {
    return *static_cast<const Json*>(p);
}

// A null JSON pointer acts like an object without fields, so a component entry may leave its
// fields out.
const Json* Field(const void* json, std::string_view key) {
    return json == nullptr ? nullptr : JsonUtil::Find(J(json), key);
}

// Each missing or non-numeric element takes its own fallback: [5] read by GetVec2 with fallback
// {1, 2} gives {5, 2}.
float Num(const Json& a, size_t i, float fallback) {
    return i < a.size() && a[i].is_number() ? a[i].get<float>() : fallback;
}
}  // namespace

bool TemplateFields::Has(std::string_view key) const {
    return Field(json_, key) != nullptr;
}

bool TemplateFields::GetBool(std::string_view key, bool fallback) const {
    const Json* v = Field(json_, key);
    return v ? JsonUtil::As<bool>(*v, fallback) : fallback;
}

int TemplateFields::GetInt(std::string_view key, int fallback) const {
    const Json* v = Field(json_, key);
    return v ? JsonUtil::As<int>(*v, fallback) : fallback;
}

float TemplateFields::GetFloat(std::string_view key, float fallback) const {
    const Json* v = Field(json_, key);
    return v ? JsonUtil::As<float>(*v, fallback) : fallback;
}

std::string TemplateFields::GetString(std::string_view key, std::string_view fallback) const {
    const Json* v = Field(json_, key);
    // Other types are not turned into text: a field holding 5 gives the fallback.
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

std::vector<std::string> TemplateFields::GetStringList(std::string_view key) const {
    std::vector<std::string> out;
    const Json* v = Field(json_, key);
    if (v && v->is_array()) {
        for (const auto& item : *v) {
            // Items of another type are dropped, so positions can shift: ["a", 3, "b"] gives two
            // strings.
            if (item.is_string()) {
                out.push_back(item.get<std::string>());
            }
        }
    }
    return out;
}

Vec2 TemplateFields::GetVec2(std::string_view key, Vec2 fallback) const {
    const Json* v = Field(json_, key);
    if (!v || !v->is_array()) {
        return fallback;
    }
    return {Num(*v, 0, fallback.x), Num(*v, 1, fallback.y)};
}

Vec3 TemplateFields::GetVec3(std::string_view key, Vec3 fallback) const {
    const Json* v = Field(json_, key);
    if (!v || !v->is_array()) {
        return fallback;
    }
    return {Num(*v, 0, fallback.x), Num(*v, 1, fallback.y), Num(*v, 2, fallback.z)};
}

Color TemplateFields::GetColor(std::string_view key, Color fallback) const {
    const Json* v = Field(json_, key);
    if (!v || !v->is_array()) {
        return fallback;
    }
    // A missing alpha means opaque, not fallback.a: [1, 0, 0] gives alpha 1 even when the
    // fallback's alpha is 0.5. The fallback's alpha counts only when the field is no array.
    return {Num(*v, 0, fallback.r), Num(*v, 1, fallback.g), Num(*v, 2, fallback.b),
            Num(*v, 3, 1.0f)};
}

std::vector<float> TemplateFields::GetFloatList(std::string_view key) const {
    std::vector<float> out;
    const Json* v = Field(json_, key);
    if (v && v->is_array()) {
        for (const auto& item : *v) {
            if (item.is_number()) {
                out.push_back(item.get<float>());
            }
        }
    }
    return out;
}

std::vector<Vec2> TemplateFields::GetVec2List(std::string_view key) const {
    std::vector<Vec2> out;
    const Json* v = Field(json_, key);
    if (v && v->is_array()) {
        for (const auto& item : *v) {
            if (item.is_array()) {
                // A short pair is filled with zeros, so [4] becomes {4, 0}.
                out.push_back({Num(item, 0, 0.0f), Num(item, 1, 0.0f)});
            }
        }
    }
    return out;
}

EaseType TemplateFields::GetEase(std::string_view key, EaseType fallback) const {
    const Json* v = Field(json_, key);
    if (!v) {
        return fallback;
    }
    if (v->is_string()) {
        if (auto ease = Ease::FromName(v->get<std::string>())) {
            return *ease;
        }
    }
    // Reached by an unknown name and by a value that is no string; a missing field has already
    // returned without a failure.
    Fail("field \"" + std::string(key) + "\" names no ease: " + v->dump());
    return fallback;
}

AnimationCurve TemplateFields::GetCurve(std::string_view key,
                                        const AnimationCurve& fallback) const {
    const Json* v = Field(json_, key);
    if (!v) {
        return fallback;
    }
    const Json* keys = v;
    bool linear = false;
    // In the object form a missing "keys" leaves the pointer null, which the next check catches
    // together with a wrong type and an empty array.
    if (v->is_object()) {
        keys = JsonUtil::Find(*v, "keys");
        linear = JsonUtil::Get<bool>(*v, "linear", false);
    }
    if (keys == nullptr || !keys->is_array() || keys->empty()) {
        Fail("curve \"" + std::string(key) + "\" has no keys");
        return fallback;
    }
    AnimationCurve curve;
    for (const auto& k : *keys) {
        Keyframe key0;
        // [0.5, 1] is a full key with flat tangents; the third and fourth numbers are optional.
        if (k.is_array() && k.size() >= 2 && k[0].is_number() && k[1].is_number()) {
            key0.time = k[0].get<float>();
            key0.value = k[1].get<float>();
            key0.inTangent = Num(k, 2, 0.0f);
            key0.outTangent = Num(k, 3, 0.0f);
        } else if (k.is_object()) {
            key0.time = JsonUtil::Get<float>(k, "time", 0.0f);
            key0.value = JsonUtil::Get<float>(k, "value", 0.0f);
            key0.inTangent = JsonUtil::Get<float>(k, "inTangent", 0.0f);
            key0.outTangent = JsonUtil::Get<float>(k, "outTangent", 0.0f);
        } else {
            Fail("curve \"" + std::string(key) +
                 "\": a key is neither [time, value] nor an object");
            return fallback;
        }
        // A JSON number beyond the range of float, such as 1e39, can become infinite when
        // converted.
        if (!std::isfinite(key0.time) || !std::isfinite(key0.value)) {
            Fail("curve \"" + std::string(key) + "\": a key is not finite");
            return fallback;
        }
        curve.AddKey(key0);
    }
    // Done after the loop because the slope of a segment needs the keys at both of its ends.
    if (linear) {
        curve.SetLinearTangents();
    }
    return curve;
}

std::string TemplateFields::GetJsonText(std::string_view key) const {
    const Json* v = Field(json_, key);
    // This is JSON text, so a string field keeps its quotes and escapes.
    return v ? v->dump() : std::string();
}

GameObject* TemplateFields::GetObject(std::string_view key) const {
    const Json* v = Field(json_, key);
    if (!v || !v->is_object()) {
        return nullptr;
    }
    const Json* ref = JsonUtil::Find(*v, "ref");
    if (!ref || !ref->is_string() || objects_ == nullptr) {
        return nullptr;
    }
    auto it = objects_->find(ref->get<std::string>());
    // An unknown path gives null and records no failure; a setter that needs the object has to
    // check.
    return it == objects_->end() ? nullptr : it->second;
}

std::vector<GameObject*> TemplateFields::GetObjectList(std::string_view key) const {
    std::vector<GameObject*> out;
    const Json* v = Field(json_, key);
    if (!v || !v->is_array() || objects_ == nullptr) {
        return out;
    }
    for (const auto& item : *v) {
        const Json* ref = JsonUtil::Find(item, "ref");
        if (ref && ref->is_string()) {
            auto it = objects_->find(ref->get<std::string>());
            // An unknown path still takes a slot, as null, while an item without a string "ref"
            // takes none.
            out.push_back(it == objects_->end() ? nullptr : it->second);
        }
    }
    return out;
}

std::string TemplateFields::GetAssetName(std::string_view key) const {
    const Json* v = Field(json_, key);
    if (!v || !v->is_object()) {
        return {};
    }
    return JsonUtil::Get<std::string>(*v, "asset", std::string());
}

void TemplateFields::ForEachEntry(std::string_view key,
                                  const std::function<void(const TemplateFields&)>& fn) const {
    const Json* v = Field(json_, key);
    if (!v || !v->is_array()) {
        return;
    }
    for (const auto& item : *v) {
        if (!item.is_object()) {
            Fail("field \"" + std::string(key) + "\": an entry is not an object");
            return;
        }
        // The entry has its own error but shares the object map and resolver, so references work
        // inside it. It lives for one pass of the loop, so fn must not keep its address.
        TemplateFields entry(&item, objects_, assets_);
        fn(entry);
        if (entry.failed()) {
            // The first failing entry ends the loop; fn has already run for the entries before it.
            Fail(entry.error());
            return;
        }
    }
}

std::string TemplateFields::GetAssetNameOrString(std::string_view key) const {
    const Json* v = Field(json_, key);
    if (v && v->is_string()) {
        return v->get<std::string>();
    }
    return GetAssetName(key);
}

std::any TemplateFields::ResolveAsset(const std::string& name) const {
    // Tests the pointer and then the function behind it, since calling an empty std::function
    // throws. The empty result makes GetNamedAsset record the failure.
    if (assets_ == nullptr || !*assets_) {
        return {};
    }
    return (*assets_)(name);
}

void TemplateFields::Fail(std::string message) const {
    // The first message wins. failed() tests for text, so an empty message records nothing.
    if (error_.empty()) {
        error_ = std::move(message);
    }
}

}  // namespace engine
