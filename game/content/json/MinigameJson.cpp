/*
 * Maps a wheel of fortune and its rewards to and from JSON, under keys that start with a capital.
 */
#include "game/content/json/RecordJson.h"

namespace game {

CONTENT_FIELDS(WheelOfFortuneReward) {
    F(Type);
    F(Id);
    F(Image);
    F(Amount);
    F(Angle);
    F(TintR);
    F(TintG);
    F(TintB);
}
CONTENT_FIELDS(WheelOfFortune) {
    F(Id);
    F(Rewards);
    F(StudsSpacing);
}

CONTENT_JSON_DEFINE(WheelOfFortuneReward)
CONTENT_JSON_DEFINE(WheelOfFortune)

}  // namespace game
