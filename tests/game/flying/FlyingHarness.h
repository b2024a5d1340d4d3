/*
 * Gives the flying-object tests a booted game on the map, with shortcuts to its live managers,
 * content records, hangar rows, tooltips and save file. The fixture boots into a temporary data
 * directory, and the helpers then go through the game's global pointers, so they rely on a running
 * game. A test that wants an object in flight loads the bundle first and calls PutOnMap after it.
 * Content helpers return references, so a test edits the running game's own records.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/ContentManager.h"
#include "game/core/TimeManager.h"
#include "game/flying/FlyingObjectController.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/flying/FlyingObjectShopSlot.h"
#include "game/flying/FlyingObjectTooltips.h"
#include "game/flying/MapFlyingObject.h"
#include "game/flying/SellFlyingObjectWindow.h"
#include "tests/game/shop/ui/InternalShopHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::flyingtest {

using namespace shoptest;
using Kind = FlyingObjectTooltipKind;
using State = FlyingObjectShopSlot::State;

inline FlyingObjectManager* Flying() {
    return GameManager::FlyingObjectManager.Get();
}

inline FlyingObjectController* Controller() {
    return GameManager::FlyingObjectController.Get();
}

inline FlyingObjects& ContentFlying() {
    return *GameManager::ContentManager->maps.at("orvo")->flyingObjects;
}

// The live content record, for a test to reshape.
inline FlyingObject& ContentObject(const std::string& id) {
    for (FlyingObject& o : ContentFlying().objects) {
        if (o.id == id) {
            return o;
        }
    }
    ADD_FAILURE() << "no flying object " << id;
    // A reference has to come back even for an unknown id. ADD_FAILURE is non-fatal, so the test
    // runs on with this shared blank record.
    static FlyingObject none;
    return none;
}

// The hangar row of an object, with the hangar open.
inline FlyingObjectShopSlot* HangarRow(const std::string& id) {
    const std::vector<MultiShopModel> rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].FlyingObjectData.Data.id == id) {
            // The position in Rows() doubles as the slot index, so both must follow the same
            // order.
            MultiShopSlot* row = RowSlot(static_cast<int>(i));
            return row != nullptr ? row->_flyingObjectShopSlot.Get() : nullptr;
        }
    }
    return nullptr;
}

// Loads the flying-objects bundle the way the map does and waits for it.
inline bool LoadBundle(testsupport::TestGame& game) {
    GameManager::AssetBundleManager->LoadFlyingObjectsAssetBundle(true, false, false);
    return game.RunUntil([] { return GameManager::AssetBundleManager->IsFlyingObjectsAssetBundleLoaded(); },
                         600);
}

// Owned, built and flying on the first free path (the bundle must be loaded).
inline int32_t PutOnMap(const std::string& id) {
    Flying()->BuyFlyingObject(id);
    Flying()->FinishBuildingFlyingObject(id);
    const int32_t path = Flying()->GetAvailablePath();
    // With all paths taken this is -1; the check is non-fatal, so the calls below would still run
    // with it.
    EXPECT_GE(path, 0) << id;
    Flying()->PlaceFlyingObjectOnMap(id, path);
    Controller()->AddToMap(id, path, false);
    return path;
}

// More flight paths than the content's, each a copy of path 0's points.
inline void SetPathCount(int32_t count) {
    ContentFlying().maxObjectsOnMap = count;
    std::vector<FlyingObjectPath>& paths = Controller()->paths;
    // Copied by value, because push_back may reallocate the vector and leave a reference into it
    // dangling.
    const FlyingObjectPath first = paths.at(0);
    while (static_cast<int32_t>(paths.size()) < count) {
        FlyingObjectPath p = first;
        // The index is the size before the push: growing from 2 to 5 adds paths 2, 3 and 4. A
        // smaller count removes no path.
        p.path = static_cast<int32_t>(paths.size());
        paths.push_back(p);
    }
    Flying()->ResetPaths();
}

inline bool HasTooltip(Kind kind, const std::string& id) {
    return GameManager::TooltipController->GetFlyingObjectTooltip(kind, id) != nullptr;
}

// Live tooltips of a kind over an object, wherever they were made.
template <typename T>
int CountTooltips(const std::string& id) {
    int n = 0;
    for (T* t : engine::GameObject::FindObjectsOfType<T>(true)) {
        n += t->FlyingObjectId() == id && !t->gameObject()->IsDestroyed() ? 1 : 0;
    }
    return n;
}

inline const FlyingObjectData* Record(const std::string& id) {
    return Flying()->GetFlyingObjectData(id);
}

inline const FlyingObjectData* SavedRecord(const std::filesystem::path& dataDir,
                                           const std::string& id) {
    // Static, so that the returned pointer outlives the call. The next call overwrites it, so
    // finish with one record before asking for another.
    static SaveData last;
    last = ReadSave(dataDir);
    if (!last.flyingObjectData) {
        return nullptr;
    }
    for (const FlyingObjectData& d : last.flyingObjectData->objects) {
        if (d.id == id) {
            return &d;
        }
    }
    return nullptr;
}

class FlyingTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = BootToMap(data.path(), kProgress);
        ASSERT_NE(Flying(), nullptr);
        ASSERT_NE(Controller(), nullptr);
    }
    void TearDown() override {
        // The game goes down before the statics are reset, and the data directory, a member,
        // outlives both.
        game.reset();
        ResetStatics();
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

}  // namespace game::flyingtest
