/*
 * Turns JSON text into animation clips and animator state graphs. The readers throw on the first
 * bad value, and the two public entry points catch that, together with the JSON library's own
 * exceptions, and report it as a message with a null or false result. Both work on local data
 * until the whole text has passed, so a failed parse hands out no partial clip and leaves the
 * animator as it was. A clip inside an animator state goes through the same reader as a standalone
 * one.
 */
#include "engine/anim/AnimationClipJson.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

using Json = nlohmann::json;

// The fallback stands in for an absent key only; a key that is there with another type, null
// included, is an error.
float Num(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) {
        return fallback;
    }
    if (!it->is_number()) {
        throw std::runtime_error(std::string("\"") + key + "\" is not a number");
    }
    float v = it->get<float>();
    // A number that fits a double can still be too large for a float: 1e39 becomes infinity here
    // and is refused.
    if (!std::isfinite(v)) {
        throw std::runtime_error(std::string("\"") + key + "\" is not finite");
    }
    return v;
}

std::string Str(const Json& j, const char* key, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
        // Required means present: an empty string passes.
        if (required) {
            throw std::runtime_error(std::string("missing \"") + key + "\"");
        }
        return {};
    }
    if (!it->is_string()) {
        throw std::runtime_error(std::string("\"") + key + "\" is not a string");
    }
    return it->get<std::string>();
}

Keyframe ReadKey(const Json& k) {
    Keyframe key;
    if (k.is_array()) {
        if (k.size() < 2 || !k[0].is_number() || !k[1].is_number()) {
            throw std::runtime_error("a key array needs [time, value]");
        }
        key.time = k[0].get<float>();
        key.value = k[1].get<float>();
        // Tangents are taken only as a pair, so [0, 1] and [0, 1, 2] both keep the Keyframe
        // defaults.
        if (k.size() >= 4 && k[2].is_number() && k[3].is_number()) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        return key;
    }
    if (!k.is_object()) {
        throw std::runtime_error("a key is neither an array nor an object");
    }
    // In the object form each missing field is 0, so {} is a key at time 0 with value 0.
    key.time = Num(k, "time", 0.0f);
    key.value = Num(k, "value", 0.0f);
    key.inTangent = Num(k, "inTangent", 0.0f);
    key.outTangent = Num(k, "outTangent", 0.0f);
    return key;
}

std::shared_ptr<AnimationClip> ReadClip(const Json& j) {
    if (!j.is_object()) {
        throw std::runtime_error("a clip is not an object");
    }
    auto clip = std::make_shared<AnimationClip>(Str(j, "name", false));
    // Without this key the clip keeps its negative marker and works its length out from its keys
    // and events. A negative length is refused below because it would read as that marker.
    if (j.contains("length")) {
        float len = Num(j, "length", 0.0f);
        if (len < 0.0f) {
            throw std::runtime_error("negative clip length");
        }
        clip->SetLength(len);
    }
    if (auto it = j.find("loop"); it != j.end()) {
        // Anything but a JSON true means no looping; a 1 or "true" is not an error, it just counts
        // as false.
        clip->SetLoop(it->is_boolean() && it->get<bool>());
    }
    if (auto it = j.find("curves"); it != j.end()) {
        if (!it->is_array()) {
            throw std::runtime_error("\"curves\" is not an array");
        }
        for (const Json& c : *it) {
            if (!c.is_object()) {
                throw std::runtime_error("a curve is not an object");
            }
            // The name is not checked against the registered properties, so a clip can be loaded
            // before the layer that registers them; Sample passes over names that are still
            // unknown.
            std::string property = Str(c, "property", true);
            std::vector<Keyframe> keys;
            auto ks = c.find("keys");
            if (ks == c.end() || !ks->is_array()) {
                throw std::runtime_error("curve \"" + property + "\" has no \"keys\" array");
            }
            for (const Json& k : *ks) {
                keys.push_back(ReadKey(k));
            }
            AnimationCurve curve(std::move(keys));
            auto lin = c.find("linear");
            if (lin != c.end() && lin->is_boolean() && lin->get<bool>()) {
                curve.SetLinearTangents();
            }
            clip->AddCurve(Str(c, "path", false), std::move(property), std::move(curve));
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) {
            throw std::runtime_error("\"events\" is not an array");
        }
        for (const Json& e : *it) {
            if (!e.is_object()) {
                throw std::runtime_error("an event is not an object");
            }
            AnimationEvent ev;
            ev.time = Num(e, "time", 0.0f);
            ev.function = Str(e, "function", true);
            ev.stringParameter = Str(e, "string", false);
            ev.floatParameter = Num(e, "float", 0.0f);
            // Read as a float and cut toward zero, so 2.7 gives 2 and -2.7 gives -2.
            ev.intParameter = static_cast<int>(Num(e, "int", 0.0f));
            // Events may stand in any order in the text, as AddEvent sorts them in.
            clip->AddEvent(std::move(ev));
        }
    }
    return clip;
}

void SetError(std::string* error, const std::string& message) {
    if (error != nullptr) {
        *error = message;
    }
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClipJson::Parse(std::string_view text, std::string* error) {
    try {
        Json j = Json::parse(text);
        return ReadClip(j);
    } catch (const std::exception& e) {
        SetError(error, std::string("animation clip: ") + e.what());
        return nullptr;
    }
}

bool AnimationClipJson::ParseAnimator(std::string_view text, Animator& animator,
                                      std::string* error) {
    struct PendingState {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed;
    };
    struct PendingTransition {
        std::string from, to, trigger;
    };
    // Everything is collected here first; the animator is not touched until the last check has
    // passed.
    std::vector<PendingState> states;
    std::vector<PendingTransition> transitions;
    std::string defaultState;
    try {
        Json j = Json::parse(text);
        if (!j.is_object()) {
            throw std::runtime_error("not an object");
        }
        defaultState = Str(j, "default", false);
        auto ss = j.find("states");
        if (ss == j.end() || !ss->is_array()) {
            throw std::runtime_error("no \"states\" array");
        }
        for (const Json& s : *ss) {
            if (!s.is_object()) {
                throw std::runtime_error("a state is not an object");
            }
            PendingState st;
            st.name = Str(s, "name", true);
            st.speed = Num(s, "speed", 1.0f);
            auto c = s.find("clip");
            // A state without a clip gets an empty one under its own name, with a computed length
            // of 0.
            st.clip = c != s.end() ? ReadClip(*c) : std::make_shared<AnimationClip>(st.name);
            states.push_back(std::move(st));
        }
        // Used only after all states are read, so a transition may name any of them wherever it
        // stands in the text.
        auto is_state = [&](const std::string& n) {
            for (const auto& s : states) {
                if (s.name == n) {
                    return true;
                }
            }
            return false;
        };
        if (!defaultState.empty() && !is_state(defaultState)) {
            throw std::runtime_error("default state \"" + defaultState + "\" is not a state");
        }
        if (auto ts = j.find("transitions"); ts != j.end()) {
            if (!ts->is_array()) {
                throw std::runtime_error("\"transitions\" is not an array");
            }
            for (const Json& t : *ts) {
                if (!t.is_object()) {
                    throw std::runtime_error("a transition is not an object");
                }
                PendingTransition pt{Str(t, "from", true), Str(t, "to", true),
                                     Str(t, "trigger", false)};
                // The any-state name is accepted as a source only; as a target it has to be a
                // listed state like any other.
                if ((pt.from != Animator::kAnyState && !is_state(pt.from)) || !is_state(pt.to)) {
                    throw std::runtime_error("transition " + pt.from + " -> " + pt.to +
                                             " names an unknown state");
                }
                auto onEnd = t.find("onEnd");
                bool end = onEnd != t.end() && onEnd->is_boolean() && onEnd->get<bool>();
                if (pt.trigger.empty() && !end) {
                    throw std::runtime_error("transition " + pt.from + " -> " + pt.to +
                                             " has neither a trigger nor onEnd");
                }
                // An end transition fires from the end of one particular state, so the any-state
                // source can only go with a trigger.
                if (end && pt.from == Animator::kAnyState) {
                    throw std::runtime_error("an end transition needs a source state");
                }
                // onEnd wins over a trigger given beside it. Clearing the trigger matters, since
                // an empty one is how the loop below recognizes an end transition: "go" with onEnd
                // true is added as an end transition and "go" is dropped.
                if (end) {
                    pt.trigger.clear();
                }
                transitions.push_back(std::move(pt));
            }
        }
    } catch (const std::exception& e) {
        SetError(error, std::string("animator: ") + e.what());
        return false;
    }
    // States go in before the transitions and the default state, which refer to them by name.
    for (auto& s : states) {
        animator.AddState(std::move(s.name), std::move(s.clip), s.speed);
    }
    for (auto& t : transitions) {
        if (t.trigger.empty()) {
            animator.AddEndTransition(std::move(t.from), std::move(t.to));
        } else {
            animator.AddTransition(std::move(t.from), std::move(t.to), std::move(t.trigger));
        }
    }
    // When the text names no default, the animator's own choice is left alone.
    if (!defaultState.empty()) {
        animator.SetDefaultState(defaultState);
    }
    return true;
}

}  // namespace engine
