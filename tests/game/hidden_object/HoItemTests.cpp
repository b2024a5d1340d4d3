/*
 * Puts chosen items of one real picture into the panel's word slots and follows them through tap,
 * take and hint over simulated time. LaunchPicture leaves the items inactive and untappable, so a
 * test first activates and lists the ones it needs, and CreateSlots then makes listed items
 * tappable. A take is checked in stages, from its immediate changes through the shine and the
 * flight to the OnItemTaked event and the slot's refill. Steps add up, so changing one StepSeconds
 * shifts the later checks as well.
 */
#include "engine/input/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hidden_object/HoWordSlot.h"
#include "game/hidden_object/Material.h"
#include "game/hidden_object/ShineSweep.h"
#include "game/hidden_object/SpriteMaterial.h"
#include "tests/game/hidden_object/HoHarness.h"

#include <gtest/gtest.h>

// One hidden object: taps, the take into its panel slot, the hint shine.
namespace game {
namespace {

using namespace hotest;

class HoItemTest : public ::testing::Test {
protected:
    void SetUp() override { game = BootToMap(data.path()); }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // The picture of "lucys_trunk" with these items listed in word slots.
    void Launch(const std::vector<std::string>& ids) {
        // An ASSERT in a helper returns only from the helper, so after a failure here the calling
        // test still goes on. Launch is meant for one call per test, since it appends to list.
        ASSERT_TRUE(LaunchPicture(*game, "lucys_trunk"));
        for (const std::string& id : ids) {
            HoItem* item = ItemNamed(id);
            ASSERT_NE(item, nullptr) << id;
            item->SetActive(true);
            list.push_back(item);
        }
        // Kept in a member so that the handler stays connected after Launch returns.
        taken = GameManager::EventManager->OnItemTaked.Subscribe(
            [this](HoItem* item) { takenItems.push_back(item); });
        Panel()->CreateSlots(list, HoType::Type::WORDS);
    }
    // Takes an item the way the play does: it leaves the list, then flies.
    void Take(HoItem* item) {
        // The item must be in list: for one that is not, std::find returns end(), and erasing that
        // is undefined.
        list.erase(std::find(list.begin(), list.end(), item));
        item->TakeItem();
    }
    HoItem* Listed(size_t slot) { return Panel()->wordSlots[slot]->SlotItem(); }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    std::vector<HoItem*> list;
    std::vector<HoItem*> takenItems;
    // Declared after takenItems and so destroyed before it, while the vector its handler fills
    // still exists.
    engine::Subscription taken;
};

TEST_F(HoItemTest, AnItemIsTappableOnlyWhileASlotListsIt) {
    ASSERT_TRUE(LaunchPicture(*game, "lucys_trunk"));
    HoItem* cup = ItemNamed("cup");
    ASSERT_NE(cup, nullptr);
    SelectedItems selected;
    game->Tap(OnScreen(cup->ItemPosition()));
    EXPECT_TRUE(selected.items.empty()) << "an unlisted item ignores taps";

    for (const char* id : {"cup", "book", "apple"}) {
        ItemNamed(id)->SetActive(true);
        list.push_back(ItemNamed(id));
    }
    Panel()->CreateSlots(list, HoType::Type::WORDS);
    game->Tap(OnScreen(cup->ItemPosition()));
    EXPECT_EQ(selected.items, (std::vector<HoItem*>{cup}));
    // A tap on the empty picture selects nothing.
    game->Tap(OnScreen({1000.0f, 650.0f, 0.0f}));
    EXPECT_EQ(selected.items.size(), 1u);
}

TEST_F(HoItemTest, ATakenItemShowsItsCatchPictureFliesToItsSlotAndTheSlotRefills) {
    Launch({"key", "cup", "book", "apple"});
    HoItem* key = ItemNamed("key");
    ASSERT_EQ(Listed(0), key);
    // Read before the take, because the position is looked up by item id and the slot goes to
    // another item later.
    const engine::Vec3 slot = Panel()->GetItemSlotPosition("key");
    Take(key);
    // No frame has been stepped yet, so TakeItem itself must have set the layer, swapped the
    // picture and disabled the collider.
    EXPECT_EQ(key->gameObject()->layer(), HoItem::TAKEN_LAYER);
    EXPECT_EQ(key->itemRenderer->sprite()->name, "key_catch");
    EXPECT_FALSE(key->ItemCollider()->enabled());
    // The steps form a timeline: at 0.25 s the item shines and is enlarged, at 0.75 s the shine is
    // over but the take is not yet reported, at 1.35 s the item has arrived, and by 2.15 s the
    // slot lists a new item.
    game->StepSeconds(0.25);
    ASSERT_NE(SpriteMaterial::Of(key->gameObject()), nullptr);
    EXPECT_EQ(SpriteMaterial::Of(key->gameObject())->shader, Material::ShinyShader);
    EXPECT_GT(key->ItemScale().x, 1.0f) << "the pop";
    game->StepSeconds(0.5);
    EXPECT_EQ(SpriteMaterial::Of(key->gameObject())->shader, Material::DefaultShader);
    EXPECT_TRUE(takenItems.empty());

    game->StepSeconds(0.6);
    // Comparing the whole vector also catches a take that is reported twice.
    ASSERT_EQ(takenItems, (std::vector<HoItem*>{key}));
    EXPECT_FALSE(key->gameObject()->activeSelf());
    EXPECT_NEAR(key->ItemPosition().x, slot.x, 1.0f);
    EXPECT_NEAR(key->ItemPosition().y, slot.y, 1.0f);
    EXPECT_NEAR(key->itemRenderer->alpha(), 0.2f, 0.01f);

    // The slot fades out and lists the first item not yet listed.
    game->StepSeconds(0.8);
    // Of the four items "apple" was the one waiting, so it gets the freed slot 0, while "cup"
    // keeps slot 1 instead of moving up.
    EXPECT_EQ(Listed(0), ItemNamed("apple"));
    EXPECT_EQ(Listed(1), ItemNamed("cup"));
    EXPECT_TRUE(ItemNamed("apple")->ItemCollider()->enabled());
}

TEST_F(HoItemTest, AnItemWithoutACatchPictureKeepsItsOwn) {
    Launch({"cup", "book", "apple"});
    HoItem* cup = ItemNamed("cup");
    // Checks the test's own precondition: should the cup ever get a catch picture, the test stops
    // here instead of failing later on the sprite's name.
    ASSERT_EQ(GameManager::ContentManager->GetImage("lucys_trunk", "cup", GameManager::SceneVersion,
                                                    SlotImage::ImageType::Catch),
              nullptr);
    Take(cup);
    game->StepSeconds(0.3);
    EXPECT_EQ(cup->itemRenderer->sprite()->name, "cup");
    // This makes 1.5 s in all, a little more than the 1.35 s given to the key's take above.
    game->StepSeconds(1.2);
    EXPECT_EQ(takenItems, (std::vector<HoItem*>{cup}));
}

TEST_F(HoItemTest, WithoutAHudPictureTheTakeEndsInPlaceAndTheSlotRefills) {
    // The steps of LaunchPicture are done singly here, because the edit has to fall between the
    // fetch that caches the layout and the load that builds the picture from it. SetLaunchState
    // must come before the edit, as SceneVersion is part of the layers' key.
    ASSERT_TRUE(FetchLocation(*game, "lucys_trunk"));
    SetLaunchState("lucys_trunk");
    auto& layers =
        GameManager::ContentManager
            ->layers[ContentManager::LayersKey("lucys_trunk", GameManager::SceneVersion)];
    for (Layer& layer : layers) {
        if (layer.name == "cup") {
            // Only the Hud images go; the Screen image stays, so the cup still stands in the
            // picture.
            std::erase_if(layer.images, [](const SlotImage& i) {
                return i.type == static_cast<int32_t>(SlotImage::ImageType::Hud);
            });
        }
    }
    ASSERT_TRUE(LoadPicture(*game));
    for (const char* id : {"cup", "book", "apple", "key"}) {
        ItemNamed(id)->SetActive(true);
        list.push_back(ItemNamed(id));
    }
    taken = GameManager::EventManager->OnItemTaked.Subscribe(
        [this](HoItem* item) { takenItems.push_back(item); });
    Panel()->CreateSlots(list, HoType::Type::WORDS);
    HoItem* cup = ItemNamed("cup");
    const engine::Vec3 before = cup->ItemPosition();
    Take(cup);
    // 0.8 s is enough without a flight; the key's take above is still unreported at 0.75 s.
    game->StepSeconds(0.8);
    ASSERT_EQ(takenItems, (std::vector<HoItem*>{cup}));
    EXPECT_FALSE(cup->gameObject()->activeSelf());
    // A taken item is placed in the item camera's space, so its old position is converted before
    // the two are compared.
    EXPECT_NEAR(cup->ItemPosition().y,
                Logic()->HoCamera()->GetPositionFromHOCameraToItemCamera(before).y, 1.0f)
        << "taken where it was";
    game->StepSeconds(0.8);
    EXPECT_EQ(Listed(0), ItemNamed("key"));
}

TEST_F(HoItemTest, AHintShinesOnceAndMovesOnToTheNextHintedItem) {
    Launch({"cup", "book", "apple"});
    HoItem* cup = ItemNamed("cup");
    HoItem* book = ItemNamed("book");
    cup->Hint();
    EXPECT_EQ(HoItem::CurrentShinyItem.Get(), cup);
    const Material* shine = SpriteMaterial::Of(cup->gameObject());
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->shader, Material::ShinyShader);
    EXPECT_FLOAT_EQ(shine->GetFloat("_ShineWidth"), 0.168f);
    EXPECT_FLOAT_EQ(shine->GetFloat("_AlphaMultiplier"), 0.371f);
    // The sweep waits a second, then crosses the item.
    game->StepSeconds(0.9);
    EXPECT_FLOAT_EQ(shine->GetFloat("_ShineLocation"), 0.0f);
    bool sweepShown = false;
    float furthest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        game->StepFrames(1);
        // The largest value of the 60 frames is kept, not the last, so the check does not depend
        // on which frame shows the sweep furthest across.
        furthest = std::max(furthest, shine->GetFloat("_ShineLocation"));
        sweepShown = sweepShown || cup->gameObject()->GetComponent<ShineSweep>()->IsRenderVisible();
    }
    EXPECT_GT(furthest, 0.3f);
    EXPECT_TRUE(sweepShown);

    cup->Hint();
    // The pointers are compared: a different material would mean that the running shine had been
    // replaced.
    EXPECT_EQ(SpriteMaterial::Of(cup->gameObject()), shine) << "hinted again, the shine goes on";
    // One item shines at a time, so hinting the book also has to give the cup its default shader
    // back.
    book->Hint();
    EXPECT_EQ(HoItem::CurrentShinyItem.Get(), book);
    EXPECT_EQ(SpriteMaterial::Of(cup->gameObject())->shader, Material::DefaultShader);
    EXPECT_EQ(SpriteMaterial::Of(book->gameObject())->shader, Material::ShinyShader);
}

TEST(HoItemPath, ThePopKeepsTheScreenSizeAndTheFlightBendsAsAuthored) {
    // Both results fit 1 / s + 0.15 x s for the argument s: 1 + 0.15 at 1.0, and 2 + 0.075 at 0.5.
    EXPECT_FLOAT_EQ(HoItem::PopScale(1.0f), 1.15f);
    EXPECT_FLOAT_EQ(HoItem::PopScale(0.5f), 2.0f + 0.075f);
    // The expected bends fit points on the straight line plus the offset: 0.3 of the way is (-300,
    // -150), and adding (200, 200) gives (-100, 50); 0.7 of the way is (-700, -350), and adding
    // 200 to x alone gives (-500, -350).
    const engine::BezierPath path = HoItem::FlightPath({0, 0, 5}, {-1000, -500, 5}, {200, 200, 0});
    ASSERT_EQ(path.points().size(), 4u);
    // Authored start, then the bend nearer the end, then the one nearer the start.
    EXPECT_EQ(path.points()[1], (engine::Vec3{-100, 50, 5}));
    EXPECT_EQ(path.points()[2], (engine::Vec3{-500, -350, 5}));
    EXPECT_EQ(path.points()[3], (engine::Vec3{-1000, -500, 5}));
}

}  // namespace
}  // namespace game
