/*
 * Boots the game into the map from a prepared save, draws it with the software backend and checks
 * by rectangles that nothing sticks out or overlaps. The game has to be booted before Draw, which
 * builds the renderer on the game's engine, and Draw has to come before Save, which uses that
 * renderer. The same test runs for both screen sizes. The pictures go to the temporary folder,
 * while the geometry checks read the live UI objects and don't depend on the pictures.
 */
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/collections/CollectionContainerSlot.h"
#include "game/progression/collections/CollectionItemUI.h"
#include "game/progression/collections/CollectionPromotionViewer.h"
#include "game/progression/collections/CollectionWindowScrollView.h"
#include "game/progression/collections/CollectionsWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/hidden_object/HoHarness.h"
#include "tests/game/progression/collections/CollectionsWorld.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The collections window drawn for real at two screen sizes, the promotion
// panel on one row (also copied into $LANTERNHALL_SHOT_DIR when it is set).
namespace game {
namespace {

using namespace collectionstest;

struct Shot {
    int width;
    int height;
};

class CollectionsScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    void TearDown() override {
        // The renderer was built on the game's engine, so it is released before the game, and the
        // statics are reset once both are gone.
        renderer.reset();
        game.reset();
        startup_test::ResetStatics();
    }
    void Draw() {
        std::string error;
        auto backend = engine::RenderBackend::Create("software", GetParam().width,
                                                     GetParam().height, "shots", &error);
        ASSERT_TRUE(backend) << error;
        renderer = std::make_unique<engine::Renderer>(game->engine(), std::move(backend));
        // The canvases were created during the boot, before this renderer existed, so each is
        // switched off and on again now that it does.
        for (engine::Canvas* canvas : engine::GameObject::FindObjectsOfType<engine::Canvas>()) {
            canvas->SetEnabled(false);
            canvas->SetEnabled(true);
        }
    }
    void Save(const std::string& name) {
        // Three frames pass before the picture, so changes made just before the call have been
        // through the frame loop.
        game->StepFrames(3);
        testsupport::SaveScreenshot(*renderer, data.path(), name, GetParam().width,
                                    GetParam().height);
    }
    // Wholly inside `outer` (the screen when null).
    void ExpectInside(const engine::Component* c, const engine::Component* outer,
                      const std::string& what) {
        // Layout is brought up to date first, otherwise the rectangles could still be those from
        // before the last change.
        engine::Canvas::ForceUpdateCanvases();
        const engine::Rect r = c->gameObject()->GetComponent<engine::RectTransform>()->WorldRect();
        engine::Rect o{0.0f, 0.0f, static_cast<float>(GetParam().width),
                       static_cast<float>(GetParam().height)};
        if (outer != nullptr) {
            o = outer->gameObject()->GetComponent<engine::RectTransform>()->WorldRect();
        }
        // Half a unit of slack on each side absorbs rounding in the layout. On the 1280 wide
        // screen a left edge at -0.4 or a right edge at 1280.4 passes, while -0.6 or 1280.6 fails.
        EXPECT_GE(r.x, o.x - 0.5f) << what;
        EXPECT_GE(r.y, o.y - 0.5f) << what;
        EXPECT_LE(r.x + r.width, o.x + o.width + 0.5f) << what;
        EXPECT_LE(r.y + r.height, o.y + o.height + 0.5f) << what;
    }

    // Members are destroyed in reverse order, so the folder outlives the game and the renderer
    // that work with it.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_P(CollectionsScreenshotTest, TheWindowWithThePromotionPanelFitsTheScreen) {
    // The save has to be in the folder before the boot that loads it.
    maptest::PlaceSave(data.path(), "collections_saved.json");
    game = hotest::BootToMap(data.path(), GetParam().width, GetParam().height);
    game->StepFrames(3);
    Draw();
    Save("collections_map_button");
    // The map's button: on screen, clear of every other button of the map's interface.
    engine::GameObject* button = engine::GameObject::Find("CollectionsButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    ExpectInside(button->GetComponent<engine::Button>(), nullptr, "the collections button");
    const engine::Rect mine = button->GetComponent<engine::RectTransform>()->WorldRect();
    for (engine::Button* other : engine::GameObject::FindObjectsOfType<engine::Button>()) {
        // The button would always overlap itself, and hidden buttons can't get in its way.
        if (other->gameObject() == button || !other->gameObject()->activeInHierarchy()) {
            continue;
        }
        const engine::Rect r =
            other->gameObject()->GetComponent<engine::RectTransform>()->WorldRect();
        // Two rectangles are apart when one lies fully to one side of the other. Touching edges
        // count as apart: with mine at x 100 and 50 wide, a neighbour starting at 150 passes and
        // one starting at 149 needs a gap in height.
        const bool apart = r.x >= mine.x + mine.width || mine.x >= r.x + r.width ||
                           r.y >= mine.y + mine.height || mine.y >= r.y + r.height;
        EXPECT_TRUE(apart) << other->gameObject()->name();
    }
    GameManager::UIController->ShowCollectionWindow();
    game->StepSeconds(1.5);
    Save("collections_window");

    CollectionsWindow* window = GameManager::UIController->windowsCreator->CollectionsWindow();
    CollectionWindowScrollView* list = window->_collectionWindowScrollView.Get();
    ExpectInside(list, nullptr, "the list");
    int promoted = 0;
    // Two rows are checked, and both must have a slot in the list. A null slot ends the test
    // before it is used.
    for (int32_t i = 0; i < 2; ++i) {
        CollectionContainerSlot* row = list->GetSlot(i);
        ASSERT_NE(row, nullptr) << i;
        const std::string name = row->CollectionId();
        ExpectInside(row, list, name + " row");
        for (const engine::Ref<CollectionItemUI>& item : row->collectionItems) {
            ExpectInside(item->buttonBuy.Get(), row, name + " " + item->GetId());
        }
        // A row shows either the promotion panel or the collect button, so the one that is visible
        // is measured. The count afterwards makes sure that the panel was really among the things
        // measured.
        if (row->collectionPromotionViewer->gameObject()->activeInHierarchy()) {
            ++promoted;
            ExpectInside(row->collectionPromotionViewer.Get(), row, name + " promotion panel");
        } else {
            ExpectInside(row->buttonCollect.Get(), row, name + " collect button");
        }
    }
    EXPECT_EQ(promoted, 1);
}

// The generator turns the size into the case name, such as 1280x720. Test names may hold letters
// and digits but no punctuation, hence the plain x.
INSTANTIATE_TEST_SUITE_P(Sizes, CollectionsScreenshotTest,
                         ::testing::Values(Shot{1280, 720}, Shot{2560, 1440}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace game
