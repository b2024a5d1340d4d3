/*
 * Applies keyed curves to an object tree by looking up each curve's property name in one table of
 * setters shared by all clips. The lookup happens at every sample, so a property may be registered
 * after a clip that names it was built.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/AnimationClipJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

using Setter = AnimationClip::PropertySetter;

Setter LocalPositionAxis(int axis) {
    return [axis](GameObject& go, float v) {
        // The whole vector is read back first, so curves for x, y and z can be applied one after
        // another without undoing each other.
        Vec3 p = go.transform()->localPosition();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        go.transform()->SetLocalPosition(p);
    };
}

Setter LocalScaleAxis(int axis) {
    return [axis](GameObject& go, float v) {
        Vec3 s = go.transform()->localScale();
        (axis == 0 ? s.x : axis == 1 ? s.y : s.z) = v;
        go.transform()->SetLocalScale(s);
    };
}

std::map<std::string, Setter, std::less<>>& Properties() {
    // Built on first use, so a static initializer in another source file can already register a
    // property.
    static std::map<std::string, Setter, std::less<>> props = [] {
        std::map<std::string, Setter, std::less<>> m;
        m["localPosition.x"] = LocalPositionAxis(0);
        m["localPosition.y"] = LocalPositionAxis(1);
        m["localPosition.z"] = LocalPositionAxis(2);
        m["localScale.x"] = LocalScaleAxis(0);
        m["localScale.y"] = LocalScaleAxis(1);
        m["localScale.z"] = LocalScaleAxis(2);
        m["localRotation"] = [](GameObject& go, float v) { go.transform()->SetLocalRotation(v); };
        // A curve running from 0 to 1 switches the object on only once it is past 0.5; exactly 0.5
        // is still off.
        m["active"] = [](GameObject& go, float v) { go.SetActive(v > 0.5f); };
        return m;
    }();
    return props;
}

}  // namespace

float AnimationClip::length() const {
    // An explicit 0 counts as set; only the negative default leads to the scan. Curves ending at
    // 1.0 with an event at 1.5 give 1.5, and an empty clip gives 0.
    if (length_ >= 0.0f) {
        return length_;
    }
    float len = 0.0f;
    for (const auto& b : curves_) {
        len = std::max(len, b.curve.endTime());
    }
    for (const auto& e : events_) {
        len = std::max(len, e.time);
    }
    return len;
}

void AnimationClip::AddCurve(std::string path, std::string property, AnimationCurve curve) {
    curves_.push_back({std::move(path), std::move(property), std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // The search lands behind events of equal time: with 0, 1, 1 stored, another 1 goes in at
    // index 3. It relies on the list being sorted, which holds because events are inserted nowhere
    // else.
    auto it = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(it, std::move(event));
}

void AnimationClip::Sample(GameObject& root, float time) const {
    auto& props = Properties();
    // Bindings run in the order added, so the later of two on the same property wins. A missing
    // child or unknown property skips just that binding.
    for (const auto& b : curves_) {
        GameObject* target = b.path.empty() ? &root : root.FindChild(b.path);
        if (target == nullptr) {
            continue;
        }
        auto it = props.find(b.property);
        if (it == props.end()) {
            continue;
        }
        it->second(*target, b.curve.Evaluate(time));
    }
}

void AnimationClip::RegisterProperty(std::string name, PropertySetter setter) {
    Properties()[std::move(name)] = std::move(setter);
}

bool AnimationClip::HasProperty(std::string_view name) {
    return Properties().find(name) != Properties().end();
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string_view text, std::string* error) {
    return AnimationClipJson::Parse(text, error);
}

}  // namespace engine
