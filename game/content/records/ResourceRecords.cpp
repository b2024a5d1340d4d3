/*
 * Rebuilds the resource table from the enum; 20 values less NONE give 19 rows, however often it is
 * called.
 */
#include "game/content/records/ResourceRecords.h"

namespace game {

void Materials::CreateResourcesOfAllType() {
    resources.clear();
    for (int32_t i = 0; i < Config::RESOURCES_COUNT; ++i) {
        auto type = static_cast<Config::Resources>(i);
        if (type == Config::Resources::NONE) {
            continue;
        }
        Resource row;
        row.type = type;
        resources.push_back(row);
    }
}

}  // namespace game
