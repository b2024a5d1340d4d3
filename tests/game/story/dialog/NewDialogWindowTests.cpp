/*
 * Drives the hidden-object dialog window by hand in a bare scene and samples its animated values
 * at chosen times. A test first sets the location, starts the background and shows the window,
 * then passes lines to it. Each line is compared with the one before to decide whether the
 * speaker's portrait fades and whether the two sides change size. The background runs apart from
 * the lines: a video under a black cover when one can play, otherwise a picture that slowly grows
 * and drifts. The last tests check the dialog manager's path through the button and the canvas
 * scaler rule, where the map's window is built beside this one.
 */
#include "engine/anim/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "game/core/EventManager.h"
#include "game/story/dialog/DialogWindow.h"
#include "tests/game/story/dialog/DialogHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// The hidden-object dialog window in a bare scene with the picture's camera:
// its portrait transitions between lines, its picture or video background and
// the scaler rule it shares with the map's window.
namespace game {
namespace {

using namespace dialogtest;
using V = Dialog::PersonVersion;

// Indexes into the window's portrait lists. Speaker 1 stands on the left and speaker 2 on the
// right, so the index is the speaker less one.
constexpr size_t LEFT = 0;
constexpr size_t RIGHT = 1;
// Just above what one frame changes in a portrait fade: at 60 frames a second, (1/60) / 0.45 is
// about 0.037. A sample may therefore be one frame early or late.
constexpr float kNear = 0.04f;

class NewDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Start(1920, 1080); }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // Can be called again inside a test to boot with another screen size. The old game is
    // destroyed before the new one is created, and the window, camera and player are looked up
    // afresh because the earlier pointers die with it.
    void Start(int width, int height) {
        game.reset();
        game = BootToMap(data.path(), width, height);
        game->LoadScene(BARE_SCENE);
        game->StepFrames(2);
        window = engine::GameObject::FindObjectOfType<NewDialogWindow>(true);
        ASSERT_NE(window, nullptr);
        camera = GameManager::HOSceneLogic->HoCamera();
        ASSERT_NE(camera, nullptr);
        player = camera->_videoPlayer;
        ASSERT_NE(player, nullptr);
    }
    // What the scene's facade does: the background first, then the window.
    void Open(const std::string& locationId) {
        // The location has to be set first, since the background is chosen from it. A failed
        // assertion here leaves just this helper, not the test that called it.
        ASSERT_NE(SetLocation(locationId), nullptr) << locationId;
        window->StartBackgroundAnimation();
        window->Show();
        game->Step();
    }
    float Alpha(const std::vector<engine::Ref<engine::Image>>& images, size_t side) const {
        return images[side]->color().a;
    }
    float Scale(const std::vector<engine::Ref<engine::RectTransform>>& rects, size_t side) const {
        return rects[side]->localScale().x;
    }
    float BackgroundAlpha() const { return window->backgroundImage->color().a; }
    float BackgroundScale() const { return window->bgRectTransform->localScale().x; }
    float BackgroundX() const { return window->bgRectTransform->anchoredPosition().x; }
    // Frames until the camera's player reports the picture has started.
    bool UntilVideoStarts() {
        // Gives up after 120 frames, so a video that never starts fails the test instead of
        // hanging it.
        return game->RunUntil([this] { return player->isPlaying(); }, 120, "the video's start");
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    NewDialogWindow* window = nullptr;
    HoCamera* camera = nullptr;
    engine::VideoPlayer* player = nullptr;
};

// Lucy on the left, Henry on the right and nobody third. The tests vary just the speaker and the
// two expressions, which are what the transitions depend on.
Dialog Speaks(int32_t speaker, V lucy, V henry) {
    return Line({"lucy", "henry", ""}, {"Lucy", "Henry", ""}, {lucy, henry, V::None}, speaker);
}

TEST_F(NewDialogWindowTest, TheSameSpeakerAndExpressionNeitherFadesNorScales) {
    Open("henrys_house");
    window->Create(Speaks(2, V::Normal, V::Normal));
    // Speaker 2 in front at once, the other a little smaller.
    EXPECT_FLOAT_EQ(Scale(window->personsRectTransform, LEFT), NewDialogWindow::MinPersonScale);
    EXPECT_FLOAT_EQ(Scale(window->personsRectTransform, RIGHT), NewDialogWindow::MaxPersonScale);
    EXPECT_FLOAT_EQ(Scale(window->secondPersonsRectTransform, LEFT),
                    NewDialogWindow::MinPersonScale);
    // Only the listener's expression differs: the speaker's is what counts.
    window->Create(Speaks(2, V::Surprise, V::Normal));
    // The listener's new face is swapped in place. No tween starts, and the second set of
    // portraits, which holds the old face during a fade, stays hidden.
    EXPECT_FALSE(engine::Tweens::IsTweening(window));
    EXPECT_EQ(SpriteOf(window->personsImage[LEFT]), "lucy_surprise");
    EXPECT_FALSE(Shown(window->secondPersonsImage[LEFT]));
    EXPECT_FALSE(Shown(window->secondPersonsImage[RIGHT]));
    EXPECT_FLOAT_EQ(Alpha(window->personsImage, LEFT), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(window->personsImage, RIGHT), 1.0f);
    // A second is longer than either transition, so a tween that started by mistake would have
    // moved the sizes by now.
    game->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Scale(window->personsRectTransform, LEFT), NewDialogWindow::MinPersonScale);
    EXPECT_FLOAT_EQ(Scale(window->personsRectTransform, RIGHT), NewDialogWindow::MaxPersonScale);
}

TEST_F(NewDialogWindowTest, AnExpressionChangeCrossFadesTheSpeaker) {
    Open("henrys_house");
    window->Create(Speaks(2, V::Normal, V::Normal));
    window->Create(Speaks(2, V::Normal, V::Smile));
    // The new face over the old one, which waits 0.15 s before it fades.
    ASSERT_TRUE(Shown(window->secondPersonsImage[RIGHT]));
    EXPECT_EQ(SpriteOf(window->secondPersonsImage[RIGHT]), "henry_normal");
    EXPECT_EQ(SpriteOf(window->personsImage[RIGHT]), "henry_smile");
    EXPECT_FLOAT_EQ(Alpha(window->personsImage, RIGHT), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(window->secondPersonsImage, RIGHT), 1.0f);
    // Expected opacity of the new and the old face at a time counted from the line change.
    struct Moment {
        double at;
        float face;
        float previous;
    };
    double now = 0.0;
    // The new face fades in over 0.45 s from the start, and the old one fades out over 0.45 s
    // after its wait. At 0.3 s the new face is at 0.3 / 0.45 = 0.67, and the old one has faded for
    // 0.15 s, which leaves 0.67. At 0.45 s the new face is full and the old one at 0.33. By 0.7 s
    // the old one, due to end at 0.6 s, is gone.
    for (const Moment& m :
         {Moment{0.1, 0.1f / 0.45f, 1.0f}, Moment{0.3, 0.3f / 0.45f, 1.0f - 0.15f / 0.45f},
          Moment{0.45, 1.0f, 1.0f - 0.3f / 0.45f}, Moment{0.7, 1.0f, 0.0f}}) {
        // The times are absolute, so just the difference from the last sample is stepped.
        game->StepSeconds(m.at - now);
        now = m.at;
        EXPECT_NEAR(Alpha(window->personsImage, RIGHT), m.face, kNear) << m.at;
        EXPECT_NEAR(Alpha(window->secondPersonsImage, RIGHT), m.previous, kNear) << m.at;
        EXPECT_FLOAT_EQ(Alpha(window->personsImage, LEFT), 1.0f) << m.at;
    }
    // Speaker 1 changing face does the same on the left.
    window->Create(Speaks(1, V::Surprise, V::Smile));
    // Here the speaker changes as well as the face. The fade belongs to the new speaker, so the
    // right side, whose face stays the same, keeps full opacity.
    EXPECT_TRUE(Shown(window->secondPersonsImage[LEFT]));
    EXPECT_EQ(SpriteOf(window->secondPersonsImage[LEFT]), "lucy_normal");
    EXPECT_FLOAT_EQ(Alpha(window->personsImage, LEFT), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(window->personsImage, RIGHT), 1.0f);
}

TEST_F(NewDialogWindowTest, ASpeakerChangeGrowsTheNewSpeaker) {
    Open("henrys_house");
    window->Create(Speaks(1, V::Normal, V::Normal));
    window->Create(Speaks(2, V::Normal, V::Normal));
    // Linear on the side that shrinks, overshooting on the side that grows.
    game->StepSeconds(0.45);
    // The change of size takes 0.9 s. Half way through, the shrinking side is midway between 1.0
    // and 0.85, which is 0.925.
    EXPECT_NEAR(Scale(window->personsRectTransform, LEFT), 0.925f, kNear / 4);
    // A linear growth would also be at 0.925 here. Being past 0.97 shows that this side eases
    // differently.
    EXPECT_GT(Scale(window->personsRectTransform, RIGHT), 0.97f);
    // The old face's portrait has to keep the same size as the new one, or the two would not line
    // up during a cross fade.
    EXPECT_FLOAT_EQ(Scale(window->secondPersonsRectTransform, RIGHT),
                    Scale(window->personsRectTransform, RIGHT));
    // This brings the total to 0.95 s, just past the end, so both sides must rest exactly on their
    // final sizes.
    game->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Scale(window->personsRectTransform, LEFT), 0.85f);
    EXPECT_FLOAT_EQ(Scale(window->personsRectTransform, RIGHT), 1.0f);

    // The same change in the other direction, which shows that neither curve is tied to a side.
    window->Create(Speaks(1, V::Normal, V::Normal));
    game->StepSeconds(0.45);
    EXPECT_GT(Scale(window->personsRectTransform, LEFT), 0.97f);
    EXPECT_NEAR(Scale(window->personsRectTransform, RIGHT), 0.925f, kNear / 4);
    game->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Scale(window->personsRectTransform, LEFT), 1.0f);
    EXPECT_FLOAT_EQ(Scale(window->personsRectTransform, RIGHT), 0.85f);
}

TEST_F(NewDialogWindowTest, ALineCutsThePreviousTransitionsShortAndAHideForgetsTheLine) {
    Open("henrys_house");
    window->Create(Speaks(1, V::Normal, V::Normal));
    window->Create(Speaks(2, V::Normal, V::Smile));
    // At 0.2 s both transitions are still under way: the new face is at about 0.2 / 0.45 = 0.44
    // and the right side is still growing.
    game->StepSeconds(0.2);
    // The next tap ends the fade and the growth where they are.
    window->Create(Speaks(2, V::Normal, V::Smile));
    // The repeated line starts no transition of its own. Full opacity and full size therefore come
    // from the old tweens being brought to their end values, not left at the values they had at
    // 0.2 s.
    EXPECT_FALSE(engine::Tweens::IsTweening(window));
    EXPECT_FLOAT_EQ(Alpha(window->personsImage, RIGHT), 1.0f);
    EXPECT_FLOAT_EQ(Scale(window->personsRectTransform, RIGHT), 1.0f);

    // The remembered line is what the next one is compared with. If it outlived the hide, the next
    // opening would fade from a face out of an earlier dialog.
    window->Hide();
    EXPECT_FALSE(window->previousDialog.has_value());
    window->StartBackgroundAnimation();
    window->Show();
    // The first line after a show has nothing to fade from.
    window->Create(Speaks(1, V::Surprise, V::Normal));
    // Speaker and expression both differ from the last line before the hide, so a remembered line
    // would have started a fade and a growth here.
    EXPECT_FALSE(engine::Tweens::IsTweening(window));
    EXPECT_FALSE(Shown(window->secondPersonsImage[LEFT]));
    EXPECT_FLOAT_EQ(Alpha(window->personsImage, LEFT), 1.0f);
}

TEST_F(NewDialogWindowTest, ShowsTwoPortraitsAndTheSpeakersName) {
    Open("henrys_house");
    // The line names an item and a third person, both of which the map's window would draw, and
    // leaves the second person empty.
    window->Create(Line({"lucy", "", "vodud"}, {"Lucy", "", "Vodud"},
                        {V::Smile, V::None, V::Normal}, 3, "dialog_lucy_outro_1", "old_letter"));
    // No item picture and no third portrait in this window.
    EXPECT_FALSE(Shown(window->specialObjectImage));
    EXPECT_FALSE(Shown(window->personsImage[2]));
    EXPECT_FALSE(Shown(window->secondPersonsImage[2]));
    EXPECT_TRUE(Shown(window->personsImage[LEFT]));
    // An empty second person hides both of the right portraits, the current face and the one kept
    // for fading.
    EXPECT_FALSE(Shown(window->personsImage[RIGHT]));
    EXPECT_FALSE(Shown(window->secondPersonsImage[RIGHT]));
    EXPECT_EQ(TextOf(window->dialogText), English("dialog_lucy_outro_1"));
    // A third speaker has a cloud and a name of its own, "Vodud" as Arthur.
    EXPECT_FALSE(Shown(window->personsCloud[0]));
    EXPECT_TRUE(Shown(window->personsCloud[2]));
    EXPECT_EQ(TextOf(window->personNames[2]), "Arthur");
}

TEST_F(NewDialogWindowTest, WithoutAVideoTheLocationsPictureBreathes) {
    Open("henrys_house");
    EXPECT_EQ(SpriteOf(window->backgroundImage), "bg_dialog_henrys_house");
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 1.0f);
    // The picture fills the width of 1920 and keeps the proportion 1020 to 662, so its height is
    // 1920 / 1020 * 662, about 1246.1.
    const engine::Vec2 size = window->bgRectTransform->sizeDelta();
    EXPECT_FLOAT_EQ(size.x, 1920.0f);
    EXPECT_NEAR(size.y, 1920.0f / 1020.0f * 662.0f, 0.01f);
    EXPECT_NEAR(BackgroundScale(), 1.35f, 0.001f);
    EXPECT_FALSE(player->enabled());
    struct Moment {
        double at;
        float scale;
        float x;
    };
    double now = 0.0;
    // Scale and position go out together for 8 s, from 1.35 to 1.4 and from 0 to 50, and come back
    // in the next 8 s. The samples at 4 s and 12 s fall midway, at 1.375 and 25.
    for (const Moment& m : {Moment{4.0, 1.375f, 25.0f}, Moment{8.0, 1.4f, 50.0f},
                            Moment{12.0, 1.375f, 25.0f}, Moment{16.0, 1.35f, 0.0f}}) {
        game->StepSeconds(m.at - now);
        now = m.at;
        EXPECT_NEAR(BackgroundScale(), m.scale, 0.003f) << m.at;
        EXPECT_NEAR(BackgroundX(), m.x, 0.5f) << m.at;
    }
    window->Hide();
    // Taken after the hide, so the second that follows shows that the loop has stopped, wherever
    // it stood.
    const float scale = BackgroundScale();
    game->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(BackgroundScale(), scale);
}

TEST_F(NewDialogWindowTest, TheBuiltInVideoPlaysUnderACoverThatFadesOnce) {
    Open("lucys_trunk");
    // The clip is held while the built-in video is in use. For a downloaded file it stays empty
    // and the player's address alone says what plays.
    ASSERT_TRUE(window->dialogVideoClip.has_value());
    EXPECT_EQ(*window->dialogVideoClip, NewDialogWindow::BuiltInDialogVideoPath);
    EXPECT_TRUE(player->enabled());
    EXPECT_NE(player->url().find("built_in_dialog_video"), std::string::npos);
    EXPECT_EQ(player->aspectRatio(), engine::VideoPlayer::AspectRatio::FitHorizontally);
    // The background image has no sprite here. It serves as an opaque black cover that hides the
    // player until the picture has started.
    EXPECT_EQ(SpriteOf(window->backgroundImage), "");
    EXPECT_EQ(window->backgroundImage->color(), (engine::Color{0.0f, 0.0f, 0.0f, 1.0f}));

    // The times below count from the video's real start, because how many frames the player needs
    // to prepare can vary.
    ASSERT_TRUE(UntilVideoStarts());
    window->Create(Speaks(1, V::Normal, V::Normal));
    game->StepSeconds(0.9);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 1.0f);
    // A tap while the cover fades no longer stops it half way.
    game->StepSeconds(0.35);
    // This line changes both speaker and face, so it ends the portrait tweens in progress. The
    // cover's fade must not be among those it stops.
    window->Create(Speaks(2, V::Normal, V::Smile));
    // 0.9 + 0.35 + 0.4 gives 1.65 s since the start, by which time the cover has to be fully
    // clear.
    game->StepSeconds(0.4);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.0f);
    // No picture loops run over a video.
    EXPECT_NEAR(BackgroundScale(), 1.35f, 0.001f);

    // Hiding stops the video and lets the clip go.
    window->Hide();
    EXPECT_FALSE(player->enabled());
    EXPECT_FALSE(window->dialogVideoClip.has_value());
    // Switching the player off is not enough: it must also drop what it had prepared, along with
    // its last texture.
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->texture(), nullptr);
}

TEST_F(NewDialogWindowTest, ADownloadedVideoPlaysFromTheDataFolder) {
    // The file has to be in place before Open, because starting the background is what looks for
    // it.
    std::filesystem::copy_file(
        GeneratedServerDir() / "lanternhall" / "DialogVideo" / "greenhouse_video.m4v",
        data.path() / "greenhouse_video.m4v");
    Open("greenhouse");
    EXPECT_FALSE(window->dialogVideoClip.has_value());
    // Compared as paths, not as text, so a different way of writing the separators does not
    // matter.
    EXPECT_EQ(std::filesystem::path(player->url()), data.path() / "greenhouse_video.m4v");
    ASSERT_TRUE(UntilVideoStarts());
    // By 1.6 s after the start the cover is clear, just as with the built-in video.
    game->StepSeconds(1.6);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.0f);
}

// A video that cannot play leaves the fallback picture moving, at once when
// there is nothing to play and on the player's error otherwise.
struct BrokenVideo {
    // Becomes the ending of the test's name, so it may hold just letters, digits and underscores.
    const char* name;
    const char* videoId;
    const char* fileContents;  // written as "<videoId>.m4v" unless null
};

// Takes over the whole fixture and adds the parameter, so each broken video gets a newly booted
// game and an empty data folder.
class NewDialogWindowFallbackTest : public NewDialogWindowTest,
                                    public ::testing::WithParamInterface<BrokenVideo> {};

TEST_P(NewDialogWindowFallbackTest, ShowsTheFallbackPicture) {
    const BrokenVideo& c = GetParam();
    if (c.fileContents != nullptr) {
        // The stream is a temporary that closes at the end of this statement, so the contents are
        // on disk before the window looks for the file.
        std::ofstream(data.path() / (std::string(c.videoId) + ".m4v")) << c.fileContents;
    }
    // The greenhouse's video id as a content server might send it.
    auto* location = const_cast<Location*>(SetLocation("greenhouse"));
    // The id must change after the location is chosen and before the background starts. That is
    // why the steps of Open are written out here instead of calling it.
    location->hoLocation.dialogVideoId = c.videoId;
    window->StartBackgroundAnimation();
    window->Show();
    // A few frames leave the player time to report an error for the file that exists but is not a
    // video.
    game->StepFrames(3);
    EXPECT_EQ(SpriteOf(window->backgroundImage), "bg_dialog_2");
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 1.0f);
    EXPECT_FALSE(player->enabled());
    EXPECT_FALSE(window->dialogVideoClip.has_value());
    // The fallback moves like a location's own picture: 4 s is half of the way out, so the scale
    // is 1.375.
    game->StepSeconds(4.0);
    EXPECT_NEAR(BackgroundScale(), 1.375f, 0.003f);
}

// NotAVideo alone writes a file and so reaches the player. The other three write none, and two of
// them carry a path in the id where a plain name is expected.
INSTANTIATE_TEST_SUITE_P(
    Videos, NewDialogWindowFallbackTest,
    ::testing::Values(BrokenVideo{"NeverDownloaded", "greenhouse_video", nullptr},
                      BrokenVideo{"NotAVideo", "greenhouse_video", "not a video"},
                      BrokenVideo{"PathInTheId", "../greenhouse_video", nullptr},
                      BrokenVideo{"AbsoluteId", "/tmp/greenhouse_video", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewDialogWindowTest, OnATabletTheVideoFitsTheHeight) {
    // SetUp has already booted at 1920 by 1080. This boots again at 4:3, where the built-in video
    // is fitted to the height instead of the width.
    Start(2048, 1536);
    Open("lucys_trunk");
    EXPECT_EQ(player->aspectRatio(), engine::VideoPlayer::AspectRatio::FitVertically);
}

TEST_F(NewDialogWindowTest, TheButtonPlaysTheDialogThroughTheSequencer) {
    DialogManager* dialogs = GameManager::DialogManager.Get();
    int continued = 0;
    SetLocation("lucys_trunk");
    // The dialog is created before the window is shown, so its first line is already in place when
    // the scene opens.
    dialogs->Create("dialog_lucy_intro", window, true);
    ASSERT_TRUE(dialogs->HasDialogs());
    // No window stack is involved here, so the handler hides the window itself instead of removing
    // it from a stack.
    GameManager::EventManager->AddOnce(EventManager::DIALOG_COMPLETED, nullptr, "scene", [&] {
        ++continued;
        window->Hide();
    });
    Open("lucys_trunk");
    // The text is checked before each tap. The fourth tap follows the last line and completes the
    // dialog, so four lines take four taps.
    for (int line = 1; line <= 4; ++line) {
        EXPECT_EQ(TextOf(window->dialogText), English("dialog_lucy_intro_" + std::to_string(line)));
        TapOn(*game, window->gameObject(), DialogWindow::NEXT_BUTTON_NAME);
    }
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_EQ(dialogs->completedDialogs, std::vector<std::string>{"dialog_lucy_intro"});
}

// Both windows match the canvas to its width below 1920 units of window
// width after scale, else to its height, and give the old match back.
struct ScalerCase {
    // Width is in canvas units before the scale is applied. Match is the expected setting: 0
    // follows the canvas width and 1 its height.
    float width;
    float scale;
    float match;
};

class DialogScalerTest : public NewDialogWindowTest,
                         public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(DialogScalerTest, MatchesByTheWindowsWidth) {
    const ScalerCase c = GetParam();
    auto* scaler = window->gameObject()->GetComponentInParent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    // The map's window is built under the same parent, so both windows find the same scaler and
    // one check covers the two.
    auto* mapWindowObject = DialogWindow::BuildTemplate(
        dynamic_cast<engine::RectTransform*>(window->transform()->parent()));
    auto* mapWindow = mapWindowObject->GetComponent<DialogWindow>();
    for (BaseWindow* w : {static_cast<BaseWindow*>(window), static_cast<BaseWindow*>(mapWindow)}) {
        auto* rt = dynamic_cast<engine::RectTransform*>(w->transform());
        rt->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {c.width, 1080.0f});
        rt->SetLocalScale({c.scale, c.scale, 1.0f});
        // Brings the layout up to date at once, so the window is not measured with its earlier
        // size.
        engine::Canvas::ForceUpdateCanvases();
        // A value that neither rule produces, so the check after the reset can tell a restored
        // match from one left behind.
        scaler->SetMatchWidthOrHeight(0.5f);
        if (w == window) {
            window->ModifyScaler();
        } else {
            mapWindow->ModifyScaler();
        }
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), c.match) << c.width << " x" << c.scale;
        if (w == window) {
            window->ResetScaler();
        } else {
            mapWindow->ResetScaler();
        }
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.5f);
    }
}

// The first two cases stand on either side of the limit, and 1920 itself counts as wide. The
// others show that the scale takes part: 1000 * 2 = 2000 is wide, while 2400 * 0.5 = 1200 is
// narrow.
INSTANTIATE_TEST_SUITE_P(Widths, DialogScalerTest,
                         ::testing::Values(ScalerCase{1919.0f, 1.0f, 0.0f},
                                           ScalerCase{1920.0f, 1.0f, 1.0f},
                                           ScalerCase{1000.0f, 2.0f, 1.0f},
                                           ScalerCase{2400.0f, 0.5f, 0.0f}));

}  // namespace
}  // namespace game
