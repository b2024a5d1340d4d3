/*
 * Boots the game once, fetches each hidden-object location of the current map and checks, layer by
 * layer, that its pictures exist and its items stay within view. The fetch has to come first,
 * since it caches the layouts and the atlas that the checks read. Locations and catch pictures are
 * counted, so that empty content cannot pass unnoticed. The same game is then used to look up
 * texts in two languages and to start two sounds.
 */
#include "engine/render/SpriteAtlas.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/hidden_object/HoHudTemplate.h"
#include "game/localization/LanguageManager.h"
#include "tests/game/hidden_object/HoHarness.h"

#include <gtest/gtest.h>

// The sample hidden-object locations as the game downloads them: what each
// picture shows the player.
namespace game {
namespace {

using namespace hotest;

TEST(HoContent, EveryPictureKeepsItsItemsInViewAndItsSceneryReadyToSplit) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path());
    ContentManager* content = GameManager::ContentManager.Get();
    AssetManager* assets = GameManager::AssetManager.Get();
    // The widest views: the whole width at 16:9 and a tablet's 1920 at 4:3,
    // each above the item panel.
    const float phoneHalfHeight = HoCamera::SizeFor(1920, 1080);
    // Size times aspect gives the half width: 720 x 4/3 = 960, less than the phone's 1110, while
    // the phone's half height of 624.375 is less than the tablet's 720. Each axis is therefore
    // held to the tighter of the two screens.
    const float tabletHalfWidth = HoCamera::SizeFor(2048, 1536) * 4.0f / 3.0f;
    // PANEL_HEIGHT counts in a 1080-high layout, so each of its units is 1248.75 / 1080 = 1.15625
    // world units, measured up from the view's lower edge at -624.375.
    const float panelTop =
        -phoneHalfHeight + 2.0f * phoneHalfHeight * HoHudTemplate::PANEL_HEIGHT / 1080.0f;
    int locations = 0;
    int catches = 0;
    for (const Sector& sector : *content->GetSectors(GameManager::MapId)) {
        for (const Location& location : sector.locations) {
            if (!location.isHO) {
                continue;
            }
            ++locations;
            SCOPED_TRACE(location.id);
            ASSERT_TRUE(FetchLocation(*game, location.id));
            auto atlas = assets->GetSpriteAtlas(location.id);
            ASSERT_NE(atlas, nullptr);
            for (int32_t v = 0; v < location.hoLocation.GetVersionCount(); ++v) {
                const std::vector<Layer>* layers = content->GetAllLayersByScene(location.id, v);
                ASSERT_NE(layers, nullptr) << "version " << v;
                for (const Layer& layer : *layers) {
                    // Scenery is looked up in the atlas by the layer's own name, items by the
                    // names of their slot images.
                    if (layer.type == static_cast<int32_t>(Layer::LayerType::Deco)) {
                        EXPECT_NE(atlas->GetSprite(layer.name), nullptr)
                            << "the split copy of " << layer.name;
                    }
                    if (layer.type != static_cast<int32_t>(Layer::LayerType::Item)) {
                        continue;
                    }
                    const SlotImage* screen =
                        content->GetImage(location.id, layer.name, v, SlotImage::ImageType::Screen);
                    ASSERT_NE(screen, nullptr) << layer.name;
                    EXPECT_NE(
                        content->GetImage(location.id, layer.name, v, SlotImage::ImageType::Hud),
                        nullptr)
                        << layer.name;
                    // A catch picture is optional, so a missing one is passed over, but one that
                    // is listed must have its sprite.
                    if (const SlotImage* c = content->GetImage(location.id, layer.name, v,
                                                               SlotImage::ImageType::Catch)) {
                        EXPECT_NE(atlas->GetSprite(c->name), nullptr) << c->name;
                        ++catches;
                    }
                    engine::SpritePtr sprite = atlas->GetSprite(screen->name);
                    ASSERT_NE(sprite, nullptr) << screen->name;
                    // The position counts as the sprite's middle: at x 900 a sprite 120 wide ends
                    // exactly at 960 and still passes.
                    const engine::Vec2 half = sprite->bounds() * 0.5f;
                    EXPECT_GE(screen->x - half.x, -tabletHalfWidth) << layer.name << " v" << v;
                    EXPECT_LE(screen->x + half.x, tabletHalfWidth) << layer.name << " v" << v;
                    EXPECT_GE(screen->y - half.y, panelTop) << layer.name << " v" << v;
                    EXPECT_LE(screen->y + half.y, phoneHalfHeight) << layer.name << " v" << v;
                }
            }
        }
    }
    EXPECT_GE(locations, 5);
    EXPECT_GT(catches, 0) << "one item shows a picture of its own while taken";
    // The item tests take this key and expect its catch picture.
    EXPECT_NE(content->GetImage("lucys_trunk", "key", 0, SlotImage::ImageType::Catch), nullptr);

    for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::German}) {
        GameManager::LanguageManager->ChangeLanguage(language);
        for (const char* id : {"#find_differences", "tap_mistake_message_2", "bonus", "reward"}) {
            EXPECT_TRUE(GameManager::LanguageManager->HasLockit(id)) << id;
        }
    }
    for (const char* sound : {"ho_click", "combo"}) {
        GameManager::AudioManager->PlaySound(sound);
        EXPECT_TRUE(GameManager::AudioManager->IsPlaying(sound)) << sound;
    }
    // No fixture cleans up here. An ASSERT that returns early skips these two lines, and the next
    // BootToMap resets the statics itself.
    game.reset();
    ResetStatics();
}

}  // namespace
}  // namespace game
