#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AnimationClip;
class Animator;

// Reads clips and animator graphs from JSON text (kept apart so the JSON
// library stays out of the public headers).
class AnimationClipJson {
public:
    static std::shared_ptr<AnimationClip> Parse(std::string_view text, std::string* error);
    // {"default", "states": [{"name", "speed", "clip"}], "transitions": [{"from", "to", "trigger" |
    // "onEnd"}]}
    static bool ParseAnimator(std::string_view text, Animator& animator, std::string* error);
};

}  // namespace engine
