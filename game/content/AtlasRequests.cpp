/*
 * Passes atlas requests on through one signal, created on first use and shared by every caller.
 */
#include "game/content/AtlasRequests.h"

namespace game {

engine::Signal<const std::string&, const AtlasRequests::Callback&>& AtlasRequests::Requested() {
    static engine::Signal<const std::string&, const Callback&> signal;
    return signal;
}

void AtlasRequests::Request(const std::string& tag, Callback callback) {
    Requested().Dispatch(tag, callback);
}

}  // namespace game
