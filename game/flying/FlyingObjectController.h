#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/flying/FlyingObjectParams.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class MapFlyingObject;

// The map scene's flying objects: it makes each one from its "FO_{id}" template
// of the flying-objects bundle, keeps one per id and removes them again.
class FlyingObjectController final : public engine::Component {
public:
    // Set by the map scene before the object wakes.
    std::vector<FlyingObjectParams> allFlyingObjects;
    std::vector<FlyingObjectPath> paths;

    void AddToMap(const std::string& flyingObjectId, int32_t path, bool moveCamera);
    void RemoveFromMap(const std::string& flyingObjectId, bool specialRemoval);
    void RemoveAllFromMap();

    MapFlyingObject* GetMapFlyingObject(const std::string& id) const;
    const FlyingObjectParams* GetFlyingObjectParams(const std::string& id) const;
    std::vector<engine::Vec3> GetPathPoints(int32_t path) const;
    size_t OnMapCount() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    MapFlyingObject* Instantiate(const std::string& flyingObjectId);

    std::map<std::string, engine::Ref<MapFlyingObject>> flyingObjects;
};

}  // namespace game
