/*
 * Maps the three layout records to and from JSON, with one field list serving both directions.
 */
#include "game/content/json/RecordJson.h"

namespace game {

CONTENT_FIELDS(SlotImage) {
    F(type);
    F(name);
    F(x);
    F(y);
}
CONTENT_FIELDS(Layer) {
    F(type);
    F(name);
    F(images);
}
CONTENT_FIELDS(Layers) {
    F(layers);
}

CONTENT_JSON_DEFINE(SlotImage)
CONTENT_JSON_DEFINE(Layer)
CONTENT_JSON_DEFINE(Layers)

}  // namespace game
