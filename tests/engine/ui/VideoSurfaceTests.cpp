/*
 * Plays a short generated clip and checks that the surface's image is enabled only while the
 * player has a picture. The test writes the clip, links a surface to a player, and follows the
 * image from before opening, through the first frame, to after release.
 */
#include "engine/ui/VideoSurface.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoWriter.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(VideoSurfaceTest, ShowsThePlayersFramesOnlyWhileThereIsAPicture) {
    testsupport::TestGame game;
    // The backend is chosen by a static call, not per player, so the test selects "null" again
    // when it ends.
    ASSERT_TRUE(VideoPlayer::SetBackend("ffmpeg"));
    auto clip = game.dataDir() / "clip.avi";
    VideoWriter::Options options;
    options.frameCount = 20;
    std::string error;
    ASSERT_TRUE(VideoWriter::Write(
        clip.string(), options,
        [](int index, std::vector<uint8_t>& rgba) {
            for (size_t i = 0; i < rgba.size(); ++i) {
                // Every fourth byte is alpha and stays opaque. The grey level rises by 10 a frame
                // and ends at 19 * 10 = 190, within a byte.
                rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : index * 10);
            }
        },
        &error))
        << error;

    auto* canvas = RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<Canvas>();
    auto* rt = RectTransform::Create("Video", canvas);
    auto* surface = rt->gameObject()->AddComponent<VideoSurface>();
    auto* player = GameObject::Create("Player")->AddComponent<VideoPlayer>();
    surface->player = player;
    // The test never adds an Image itself; it must come with the surface.
    Image* image = rt->gameObject()->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    game.Step();
    EXPECT_FALSE(image->enabled()) << "nothing to show before the clip opens";

    player->SetUrl(clip.string());
    player->Play();
    ASSERT_TRUE(game.RunUntil([&] { return image->enabled(); }, 60, "the first frame"));
    ASSERT_NE(image->sprite(), nullptr);
    // The sprite shares the player's own texture object and not a copy.
    EXPECT_EQ(image->sprite()->texture.get(), player->texture().get());
    EXPECT_EQ(image->sprite()->rect.width, 64);
    EXPECT_TRUE(image->preserveAspect);

    player->Stop();
    player->Release();
    game.StepFrames(2);
    EXPECT_FALSE(image->enabled());
    VideoPlayer::SetBackend("null");
}

}  // namespace
