/*
 * Maps one dialog line to and from JSON; personVersions are stored as numbers.
 */
#include "game/content/json/RecordJson.h"

namespace game {

CONTENT_FIELDS(Dialog) {
    F(id);
    F(backgroundId);
    F(persons);
    F(names);
    F(personVersions);
    F(speakingPerson);
    F(specialObjectId);
    F(textId);
    F(order);
}

CONTENT_JSON_DEFINE(Dialog)

}  // namespace game
