#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
struct AnimationEvent;

// Global names a clip event may call, for events that data-driven templates
// use: the handler finds its component on the animated object.
class AnimationEventRegistry {
public:
    using Handler = std::function<void(GameObject&, const AnimationEvent&)>;
    static void Register(std::string function, Handler handler);
    static void Unregister(std::string_view function);
    // False when no handler has that name.
    static bool Dispatch(GameObject& target, const AnimationEvent& event);
};

}  // namespace engine
