/*
 * Boots a fresh game to the map, starts a coin drop at a sector's world position and checks that
 * the drop begins at the screen point where the map camera shows that sector.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/drops/Drop.h"
#include "game/drops/DropController.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using namespace maptest;

// A resource won on a sector rises from where the player sees that sector.
TEST(MapDropsTest, AMapDropStartsWhereItsSectorIsOnScreen) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path());
    MapSector* sector = SectorObject("sector_46");
    ASSERT_NE(sector, nullptr);
    engine::Camera* camera = Map()->MapCamera()->_mapCamera.Get();
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 world = sector->transform()->position();
    const engine::Vec3 onScreen = camera->WorldToScreenPoint(world);

    DropController* drops = Map()->dropController.Get();
    ASSERT_NE(drops, nullptr);
    // The position passed in is in map space, while the drop's own transform is compared in screen
    // pixels below, so the conversion happens inside this call.
    drops->MakeAnimation(Config::Resources::MAIN_CURRENCY, 1, world, false);
    Drop* drop = nullptr;
    for (Drop* d : engine::GameObject::FindObjectsOfType<Drop>()) {
        // Inactive drops are skipped, since they are not the one just started.
        if (d->gameObject()->activeSelf()) {
            drop = d;
        }
    }
    ASSERT_NE(drop, nullptr);
    // Read before any frame is stepped, while the drop is still at its start; a later reading
    // would include its flight.
    const engine::Vec3 start = drop->transform()->position();
    EXPECT_NEAR(start.x, onScreen.x, 1.0f);
    EXPECT_NEAR(start.y, onScreen.y, 1.0f);
    game.reset();
    ResetStatics();
}

}  // namespace
}  // namespace game
