/*
 * Reads template fields by key into pointers, assets and plain values, and reports a wrong one
 * through Fail. NeedObject is the lookup under the transform and single-component readers: it
 * reports a missing object and returns null, which they pass on. The optional readers ask Has
 * first, so an absent key gives null without a report.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/templates/TemplateFields.h"
#include "game/story/AnimateAction.h"

#include <string>
#include <string_view>
#include <vector>

// The checks the cutscene components' field readers share: a field the
// template must set fails the build when it is missing or names the wrong thing.
namespace game::Cutscene::fields {

using engine::TemplateFields;

inline engine::GameObject* NeedObject(const TemplateFields& f, std::string_view key) {
    engine::GameObject* go = f.GetObject(key);
    if (go == nullptr) {
        f.Fail("field \"" + std::string(key) + "\" must name an object of the template");
    }
    return go;
}

// One mistake gives one message here: NeedObject has already reported a missing object, so the
// second report is kept for an object that exists but lacks the component.
template <typename T>
T* NeedComponent(const TemplateFields& f, std::string_view key, std::string_view what) {
    engine::GameObject* go = NeedObject(f, key);
    T* component = go != nullptr ? go->GetComponent<T>() : nullptr;
    if (go != nullptr && component == nullptr) {
        f.Fail("field \"" + std::string(key) + "\": \"" + go->name() + "\" has no " +
               std::string(what));
    }
    return component;
}

inline engine::Transform* NeedTransform(const TemplateFields& f, std::string_view key) {
    engine::GameObject* go = NeedObject(f, key);
    return go != nullptr ? go->transform() : nullptr;
}

// Only the key is optional: once it is present, the object and its component are required as in
// NeedComponent.
template <typename T>
T* OptionalComponent(const TemplateFields& f, std::string_view key, std::string_view what) {
    return f.Has(key) ? NeedComponent<T>(f, key, what) : nullptr;
}

// Every object the list names must carry the component.
template <typename T>
std::vector<engine::Ref<T>> NeedList(const TemplateFields& f, std::string_view key,
                                     std::string_view what) {
    std::vector<engine::Ref<T>> out;
    for (T* c : f.GetComponentList<T>(key)) {
        if (c == nullptr) {
            f.Fail("field \"" + std::string(key) + "\" names an object without a " +
                   std::string(what));
            // The first bad entry drops the whole list, so a caller never gets part of it. With
            // three names and the second lacking the component, there is one message and an empty
            // result.
            return {};
        }
        out.emplace_back(c);
    }
    return out;
}

inline engine::SpritePtr OptionalSprite(const TemplateFields& f, std::string_view key) {
    if (!f.Has(key)) {
        return nullptr;
    }
    return f.GetNamedAsset<const engine::Sprite>(f.GetAssetNameOrString(key), key);
}

inline engine::AudioClipPtr OptionalSound(const TemplateFields& f, std::string_view key) {
    if (!f.Has(key)) {
        return nullptr;
    }
    return f.GetNamedAsset<engine::AudioClip>(f.GetAssetNameOrString(key), key);
}

inline void AnimateFields(AnimateAction& a, const TemplateFields& f) {
    // The action's present values are passed as the fallbacks for these fields; only the target
    // has none and must be named.
    a._durationInSeconds = f.GetFloat("_durationInSeconds", a._durationInSeconds);
    a._curve = f.GetCurve("_curve", a._curve);
    a._ease = f.GetEase("_ease", a._ease);
    a._mirrorX = f.GetBool("_mirrorX", a._mirrorX);
    a._mirrorY = f.GetBool("_mirrorY", a._mirrorY);
    a._target = NeedTransform(f, "_target");
}

}  // namespace game::Cutscene::fields
