/*
 * Stores a counter's value first and raises OnStatChanged after, so listeners read the new value.
 */
#include "game/progression/achievements/AchievementStat.h"

namespace game {

void AchievementStat::SetProgress(int32_t value) {
    _progress = value;
    OnStatChanged(*this);
}

void AchievementStat::Initialize() {
    if (_progress != 0) {
        OnStatChanged(*this);
    }
}

}  // namespace game
