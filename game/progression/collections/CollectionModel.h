#pragma once

#include "game/content/records/CollectionRecords.h"

namespace game {

// One row of the collections list: the collection it shows.
struct CollectionModel {
    Collection Data;
};

}  // namespace game
