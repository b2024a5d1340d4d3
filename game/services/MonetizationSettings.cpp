/*
 * Offers stateless, bounds-checked helpers over a list of monetization entries passed in by the
 * caller, and a lookup by map and type that goes through the content manager.
 */
#include "game/services/MonetizationSettings.h"

#include "engine/core/Log.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"

namespace game {

int32_t MonetizationSettings::Count(const Monetization& list) {
    return static_cast<int32_t>(list.data.size());
}

const MonetizationParams* MonetizationSettings::Get(const Monetization& list, int32_t index) {
    if (index < 0 || index >= Count(list)) {
        return nullptr;
    }
    return &list.data[static_cast<size_t>(index)];
}

// The reference points into the list itself, so it must not be used after RemoveLast has destroyed
// that entry.
MonetizationParams& MonetizationSettings::Add(Monetization& list) {
    return list.data.emplace_back();
}

void MonetizationSettings::RemoveLast(Monetization& list) {
    if (!list.data.empty()) {
        list.data.pop_back();
    }
}

std::optional<MonetizationParams> MonetizationSettings::Find(const std::string& mapId,
                                                             MonetizationParams::Type type) {
    // An empty content manager slot and a missing entry end in the same warning and the same empty
    // result.
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        if (const MonetizationParams* p = content->GetMonetizationParams(mapId, type)) {
            // Copied out, so the result does not depend on the content manager's record staying in
            // place.
            return *p;
        }
    }
    engine::Log::Warn("monetization: map \"{}\" has no entry for type {}", mapId,
                      static_cast<int32_t>(type));
    return std::nullopt;
}

}  // namespace game
