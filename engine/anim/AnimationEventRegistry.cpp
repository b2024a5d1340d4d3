/*
 * Finds a handler by event name in one shared table and runs it on the target object; registering
 * a name again replaces its handler.
 */
#include "engine/anim/AnimationEventRegistry.h"

#include "engine/anim/AnimationClip.h"

#include <map>

namespace engine {
namespace {
// Built on first use, so registering during static initialisation works. The transparent
// comparator lets find take a string_view directly.
std::map<std::string, AnimationEventRegistry::Handler, std::less<>>& Handlers() {
    static std::map<std::string, AnimationEventRegistry::Handler, std::less<>> handlers;
    return handlers;
}
}  // namespace

void AnimationEventRegistry::Register(std::string function, Handler handler) {
    Handlers()[std::move(function)] = std::move(handler);
}

void AnimationEventRegistry::Unregister(std::string_view function) {
    auto it = Handlers().find(function);
    if (it != Handlers().end()) {
        Handlers().erase(it);
    }
}

bool AnimationEventRegistry::Dispatch(GameObject& target, const AnimationEvent& event) {
    auto it = Handlers().find(event.function);
    if (it == Handlers().end() || !it->second) {
        return false;
    }
    // Runs a copy, so a handler may unregister or replace itself without destroying the function
    // being executed.
    Handler h = it->second;
    h(target, event);
    return true;
}

}  // namespace engine
