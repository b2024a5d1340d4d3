#pragma once

// The quest types, one class each. They are small (a count, one event, one
// destination), so each family shares a source file:
//   SectorGameQuests.cpp      upgrades and unlocks
//   ResourceGameQuests.cpp    held and gained resources, stars
//   LocationGameQuests.cpp    plays of locations
//   CollectionGameQuests.cpp  claimed collections
//   ShopGameQuests.cpp        flying objects and map decorations
//   BookGameQuests.cpp        opened books, watched videos

#include "game/progression/quests/GameQuest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Rules every type shares: Initialize does nothing for a quest already
// complete; Clear drops the one subscription Initialize made.
class CountingGameQuest : public GameQuest {
public:
    using GameQuest::GameQuest;
    void Clear() override { Unsubscribe(); }
};

// Sectors.
class UpgradeSectorGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
    int32_t Total() const override { return 1; }
};

class UnlockSectorGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
    int32_t Total() const override { return 1; }
};

class UpgradeSectorsGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

class UnlockSectorsGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

// Resources and stars.
class ReachGeneralResourcesGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

// Counts gains only: spending never lowers the progress. A daily quest counts
// each of its targets.
class GetResourcesGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;

private:
    void OnResourceChanged(Config::Resources resource);

    int32_t startResourceValue = 0;
    std::vector<int32_t> startResourcesValues;
};

class ReachGeneralStarsGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

class GetStarsGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;

private:
    int32_t startStars = 0;
};

class GetHOSceneStarsGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;

private:
    std::string questSectorId;
};

// Locations.
class PlayLocationGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

class PlayLocationsGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

// Collections.
class CollectCollectionGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

class CollectCollectionsGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

// Flying objects.
class BuyFlyingObjectGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
    int32_t Total() const override { return 1; }
};

class BuyFlyingObjectsGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

class AcquireFlyingObjectsGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

// Map decorations.
class BuyMapDecorationGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
    int32_t Total() const override { return 1; }
};

class BuyMapDecorationsGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

class AcquireMapDecorationsGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

// Books and videos.
class OpenBookGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

class OpenBooksGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

class WatchVideoGameQuest final : public CountingGameQuest {
public:
    using CountingGameQuest::CountingGameQuest;
    void Initialize() override;
    void Show() override;
};

}  // namespace game
