#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Drop;

// What both drop pools share: icons made from a template and reused, the
// choice of the icon that reports the end of a group, and the Back-key block
// of a bought resource.
class DropPool : public engine::Component {
public:
    using DropTemplate = std::function<engine::GameObject*(engine::Transform* parent)>;

    // Set before the object wakes; empty means the plain icon below.
    DropTemplate dropTemplate;

    // Hands out the first idle icon; when all fly, makes one more.
    Drop* GetDrop();
    // Makes another `DropSize` icons.
    void CreateDropPool();
    const std::vector<engine::Ref<Drop>>& Drops() const { return drops; }
    size_t FlyingCount() const;
    bool IsListeningForBoughtDrop() const { return boughtListener_.Active(); }

    // A plain icon: an image under the parent.
    static engine::GameObject* DefaultDropTemplate(engine::Transform* parent);

    void OnBoughtResourceDropCompleted(const std::string& sectorId, const std::string& locationId,
                                       Config::Resources resource);

protected:
    DropPool(int32_t dropSize, std::optional<engine::Vec3> dropLocalPosition)
        : dropSize_(dropSize), dropLocalPosition_(dropLocalPosition) {}

    void Awake() override;

    // Icons in a group, from `count` units at `factor` units per icon: to the
    // nearest whole number, halves to the even one, at least 1.
    static int32_t IconCount(int32_t count, float factor);
    // The icon of the group that starts last (ties: the one handed out first).
    static Drop* LatestDrop(const std::vector<Drop*>& group);
    static void PlaySound(const char* name);

    // The common part of a bought-resource group, once the end is known.
    void StartBoughtResourceGroup(engine::Vec3 startPos, engine::Vec3 endPos,
                                  Config::Resources resource, int32_t count, bool dispatchEvent);

private:
    Drop* MakeDrop();

    int32_t dropSize_;
    std::optional<engine::Vec3> dropLocalPosition_;
    std::vector<engine::Ref<Drop>> drops;
    engine::Subscription boughtListener_;
    uint64_t nextSequence_ = 0;
};

}  // namespace game
