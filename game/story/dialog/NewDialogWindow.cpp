/*
 * Plays a hidden-object location's dialog: portraits that fade and change size from line to line,
 * over a moving picture or a video. Create compares each line with previousDialog to pick its
 * transitions, and Hide clears that memory so the next dialog starts without any.
 * StartBackgroundAnimation runs separately and ends in looping motion, a video under a fading
 * black cover, or the fallback picture. Portrait tweens belong to the window and background tweens
 * to the background object, so a line change stops the first group and leaves the second running.
 */
#include "game/story/dialog/NewDialogWindow.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/IoSystem.h"
#include "engine/io/NameValidator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HoCamera.h"
#include "game/story/dialog/DialogLineView.h"
#include "game/story/dialog/DialogManager.h"

#include <filesystem>
#include <system_error>

namespace game {
namespace {

constexpr size_t LEFT = 0;
constexpr size_t RIGHT = 1;
constexpr size_t THIRD = 2;

// Covers both a short list and an empty reference with one null result. The rect lists hold two
// entries while the image lists hold three, so callers rely on the bounds check rather than on
// equal lengths.
template <typename T>
T* At(const std::vector<engine::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

void SetShown(engine::Image* image, bool shown) {
    if (image != nullptr) {
        image->gameObject()->SetActive(shown);
    }
}

void SetAlpha(engine::Image* image, float alpha) {
    if (image != nullptr) {
        image->SetAlpha(alpha);
    }
}

engine::SpritePtr DialogSprite(const std::string& name) {
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        return assets->GetSprite(ResourceLoader::LoaderType::DIALOG, name);
    }
    GameManager::LogEmptySlot("AssetManager", "GetSprite");
    return nullptr;
}

// speakingPerson counts from 1 and the slots from 0, so speaker 2 reads slot 1.
Dialog::PersonVersion SpeakerVersion(const Dialog& line) {
    return DialogLineView::Version(line, line.speakingPerson - 1);
}

}  // namespace

// Lines.

void NewDialogWindow::Create(const Dialog& dialog) {
    if (engine::Text* text = dialogText.Get()) {
        text->SetText(DialogLineView::Text(dialog));
    }
    SetShown(specialObjectImage.Get(), false);
    SetShown(At(personsImage, THIRD), false);
    SetShown(At(secondPersonsImage, THIRD), false);

    // Points into previousDialog itself, not at a copy. Everything that needs the old line has to
    // run before previousDialog is overwritten near the end of this method.
    const Dialog* previous = previousDialog ? &*previousDialog : nullptr;
    for (size_t side : {LEFT, RIGHT}) {
        const auto slot = static_cast<int32_t>(side);
        engine::Image* portrait = At(personsImage, side);
        engine::Image* twin = At(secondPersonsImage, side);
        // Only the right side may be empty. The left portrait is shown for every line.
        if (side == RIGHT && DialogLineView::Person(dialog, slot).empty()) {
            SetShown(portrait, false);
            SetShown(twin, false);
            continue;
        }
        if (portrait != nullptr) {
            portrait->SetSprite(DialogLineView::Portrait(dialog, slot));
        }
        SetShown(portrait, true);
        // The twin starts hidden on each line, and CrossFade shows it again if this line needs it.
        // Its sprite is set to the old line's portrait in either case.
        SetShown(twin, false);
        if (previous != nullptr && twin != nullptr) {
            twin->SetSprite(DialogLineView::Portrait(*previous, slot));
        }
    }

    // The previous line's fades and scalings end where they are.
    engine::Tweens::Kill(gameObject());

    // Sets the resting sizes at once: with speaker 2 the left portrait gets 0.85 and the right
    // 1.0. Any other speaker number leaves both sizes as they are.
    if (dialog.speakingPerson == 2) {
        ChangeLeftPersonScale(MinPersonScale);
        ChangeRightPersonScale(MaxPersonScale);
    } else if (dialog.speakingPerson == 1) {
        ChangeLeftPersonScale(MaxPersonScale);
        ChangeRightPersonScale(MinPersonScale);
    }

    const bool speakerOnASide = dialog.speakingPerson == 1 || dialog.speakingPerson == 2;
    // Each line's version is taken from its own speaker, so the comparison may be between two
    // different people. Equal versions mean no fade, even when the speaker changed.
    if (previous == nullptr || !speakerOnASide ||
        SpeakerVersion(dialog) == SpeakerVersion(*previous)) {
        // Also the first line after a show, and lines with no side to fade: a
        // fade that a tap or a hide cut short never leaves a portrait half drawn.
        ChangeLeftPersonAlpha(1.0f);
        ChangeRightPersonAlpha(1.0f);
        // The twin setters invert their value, so 0 gives the twins alpha 1. They are not seen,
        // because the loop above has hidden them.
        ChangeSecondLeftPersonAlpha(0.0f);
        ChangeSecondRightPersonAlpha(0.0f);
    } else {
        CrossFade(dialog.speakingPerson == 2 ? RIGHT : LEFT);
    }

    if (previous != nullptr && previous->speakingPerson != dialog.speakingPerson) {
        engine::Ref<NewDialogWindow> self(this);
        // From speaker 1 to 2 the left portrait shrinks from 1.0 to 0.85 while the right one grows
        // from 0.85 to 1.0. From 2 to 1 the sides swap. Both tweens end at the resting sizes set
        // earlier.
        const bool toTheRight = previous->speakingPerson < dialog.speakingPerson;
        // Builds the setter for either direction. Whether a side shrinks or grows comes from the
        // start and end values given to the tween.
        auto shrink = [self](size_t side) {
            return [self, side](float v) {
                if (self) {
                    self->SetPersonScale(side, v);
                }
            };
        };
        const size_t shrinking = toTheRight ? LEFT : RIGHT;
        const size_t growing = toTheRight ? RIGHT : LEFT;
        engine::Tweens::Value(this, MaxPersonScale, MinPersonScale, PersonSizeAnimTime,
                              shrink(shrinking))
            .SetEase(engine::EaseType::Linear);
        // OutBack runs a little past the full size before it settles, which gives the new speaker
        // a small bounce.
        engine::Tweens::Value(this, MinPersonScale, MaxPersonScale, PersonSizeAnimTime,
                              shrink(growing))
            .SetEase(engine::EaseType::OutBack);
    }

    // Replaces the line that previous points to, so the old values are gone from here on.
    previousDialog = dialog;
    DialogLineView::ShowSpeaker(dialog, personsCloud, personNames);
}

// Runs two tweens for one side. The new portrait appears over 0.45 s, while the old one on top
// waits 0.15 s and then fades for 0.45 s, so the whole change takes 0.6 s. The overlap keeps the
// side from going empty in between.
void NewDialogWindow::CrossFade(size_t side) {
    SetShown(At(secondPersonsImage, side), true);
    const size_t other = side == LEFT ? RIGHT : LEFT;
    // The other side may have been stopped in the middle of its own fade, so it is made fully
    // opaque again.
    SetAlpha(At(personsImage, other), 1.0f);
    SetAlpha(At(personsImage, side), 0.0f);
    SetAlpha(At(secondPersonsImage, side), 1.0f);
    engine::Ref<NewDialogWindow> self(this);
    engine::Tweens::Value(this, 0.0f, 1.0f, PersonAlphaAnimTime, [self, side](float v) {
        if (self) {
            side == LEFT ? self->ChangeLeftPersonAlpha(v) : self->ChangeRightPersonAlpha(v);
        }
    });
    // Also runs from 0 to 1, because the setter turns v into 1 - v: the old portrait goes from
    // opaque to clear. It stays active at alpha 0 until the next line hides it.
    engine::Tweens::Value(this, 0.0f, 1.0f, PersonAlphaAnimTime, [self, side](float v) {
        if (self) {
            side == LEFT ? self->ChangeSecondLeftPersonAlpha(v)
                         : self->ChangeSecondRightPersonAlpha(v);
        }
    }).SetDelay(PersonAlphaDelayTime);
}

void NewDialogWindow::Refresh() {
    if (DialogManager* dialogs = GameManager::DialogManager.Get()) {
        dialogs->NextDialog();
    } else {
        GameManager::LogEmptySlot("DialogManager", "NextDialog");
    }
}

// Background.

void NewDialogWindow::StartBackgroundAnimation() {
    // The checks come before anything is changed: without content, a hidden-object location or the
    // background widgets, an earlier background is left as it was.
    const ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetLocation");
        return;
    }
    const Location* location =
        content->GetLocation(GameManager::MapId, GameManager::SectorId, GameManager::LocationId);
    if (location == nullptr || !location->isHO) {
        return;
    }
    engine::RectTransform* bg = bgRectTransform.Get();
    engine::Image* image = backgroundImage.Get();
    if (bg == nullptr || image == nullptr) {
        return;
    }
    // A new start: the loops, the cover and the video of an earlier one end here.
    engine::Tweens::Kill(bg->gameObject());
    StopSceneVideo();
    ReleaseClip();

    float width = 0.0f;
    if (auto* parent = dynamic_cast<engine::RectTransform*>(transform()->parent())) {
        width = parent->rect().width;
    }
    // Keeps the picture's proportions at the parent's width: 1920 wide gives 1920 / 1020 * 662,
    // about 1246 high. A parent that is no RectTransform leaves the width at 0.
    bg->SetSizeDelta({width, width / BgSpriteWidth * BgSpriteHeight});
    // Resets what the stopped loops left behind. At 1.35 a width of 1920 becomes 2592, and those
    // 672 extra units leave room for the sideways drift of 50. A video's cover stays at this scale
    // because no loops start for it.
    ChangeBgScale(MaxBgScale);
    ChangeBgAnchoredPosX(0.0f);

    const HOLocation& ho = location->hoLocation;
    if (ho.dialogVideoId.empty()) {
        image->SetSprite(DialogSprite(ho.dialogBackgroundId));
        image->SetColor(engine::Color::White());
        StartBackgroundLoops();
        return;
    }

    // Without a sprite and tinted black, the image becomes the cover that hides the video until it
    // runs.
    image->SetSprite(nullptr);
    image->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    using Fit = engine::VideoPlayer::AspectRatio;
    const Fit fit = Helper::IsTablet(true) ? Fit::FitVertically : Fit::FitHorizontally;
    HoCamera* camera = SceneCamera();
    if (camera == nullptr || camera->_videoPlayer == nullptr) {
        // Without the scene's video player nothing would ever uncover the picture.
        engine::Log::Debug("dialog: no scene camera plays the video, the picture stays");
        OnVideoError();
        return;
    }
    // Video callbacks can arrive later, so they hold a reference to the window and test it before
    // use.
    engine::Ref<NewDialogWindow> self(this);
    auto onStart = [self] {
        if (self) {
            self->AnimateBlackBackground();
        }
    };
    auto onError = [self] {
        if (self) {
            self->OnVideoError();
        }
    };

    if (ho.dialogVideoId == BuiltInDialogVideo) {
        // Stored before playback starts, so that an error or a hide finds it set and ReleaseClip
        // frees the clip.
        dialogVideoClip = std::string(BuiltInDialogVideoPath);
        camera->StartVideoClip(*dialogVideoClip, fit, onStart, onError);
        return;
    }
    // The id comes from the content server: it becomes a file name only when it is a plain name.
    if (!engine::NameValidator::IsSafeName(ho.dialogVideoId)) {
        engine::Log::Warn("dialog: refused video id \"{}\"", ho.dialogVideoId);
        OnVideoError();
        return;
    }
    engine::IoSystem* io = engine::IoSystem::Current();
    // The id "abc" looks for "abc.m4v". No IoSystem and no usable path both end as an empty
    // optional, which the next test turns into the fallback picture.
    std::optional<std::filesystem::path> file =
        io != nullptr ? io->data().PathOf(ho.dialogVideoId + std::string(VideoFileExtension))
                      : std::nullopt;
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing. The path is
    // tested first because it is dereferenced right after.
    if (!file || !std::filesystem::is_regular_file(*file, ec)) {
        OnVideoError();
        return;
    }
    // dialogVideoClip stays empty for a downloaded file, so stopping the video is all the cleanup
    // it gets.
    camera->StartVideo(file->string(), fit, onStart, onError);
}

void NewDialogWindow::AnimateBlackBackground() {
    engine::GameObject* bg = BackgroundObject();
    if (bg == nullptr) {
        return;
    }
    // On the background, not the window: a line change must not stop the cover
    // half way and leave the video partly hidden.
    engine::Ref<NewDialogWindow> self(this);
    // The cover stays opaque for 1 s after the video starts and then fades for 0.5 s, so the video
    // is fully visible after 1.5 s.
    engine::Tweens::Value(bg, 1.0f, 0.0f, BlackCoverFadeTime, [self](float v) {
        if (self) {
            self->ChangeBgAlpha(v);
        }
    }).SetDelay(BlackCoverDelay);
}

// Also called directly when a video cannot even be started. Size and position are already set by
// then, so only the image and its motion change here.
void NewDialogWindow::OnVideoError() {
    StopSceneVideo();
    ReleaseClip();
    engine::Image* image = backgroundImage.Get();
    if (image == nullptr) {
        return;
    }
    if (engine::GameObject* bg = BackgroundObject()) {
        engine::Tweens::Kill(bg);  // a cover fade already under way
    }
    image->SetSprite(DialogSprite(std::string(FallbackBackgroundId)));
    // White undoes the black tint and any alpha a half-finished cover fade left. The fade has to
    // be stopped before this, or it would make the fallback picture transparent.
    image->SetColor(engine::Color::White());
    StartBackgroundLoops();
}

// Adds two endless tweens without stopping older ones, so callers stop the background's tweens
// first. Both take 8 s each way and move in step: scale 1.35 at x 0, then 1.4 at x 50, then back.
void NewDialogWindow::StartBackgroundLoops() {
    engine::GameObject* bg = BackgroundObject();
    if (bg == nullptr) {
        return;
    }
    engine::Ref<NewDialogWindow> self(this);
    engine::Tweens::Value(bg, MaxBgScale, MinBgScale, BgAnimTime,
                          [self](float v) {
                              if (self) {
                                  self->ChangeBgScale(v);
                              }
                          })
        .SetEase(engine::EaseType::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
    engine::Tweens::Value(bg, 0.0f, BgMoveLength, BgAnimTime,
                          [self](float v) {
                              if (self) {
                                  self->ChangeBgAnchoredPosX(v);
                              }
                          })
        .SetEase(engine::EaseType::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

HoCamera* NewDialogWindow::SceneCamera() {
    HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
    return logic != nullptr ? logic->HoCamera() : nullptr;
}

void NewDialogWindow::StopSceneVideo() {
    if (HoCamera* camera = SceneCamera()) {
        camera->StopVideo();
    }
}

void NewDialogWindow::ReleaseClip() {
    // Set only for the built-in clip, so this returns at once for downloaded files, for pictures
    // and on a second call.
    if (!dialogVideoClip) {
        return;
    }
    // The player keeps the decoded clip until told otherwise.
    if (HoCamera* camera = SceneCamera(); camera != nullptr && camera->_videoPlayer != nullptr) {
        camera->_videoPlayer->Release();
    }
    // Cleared even when there is no camera to release from, so the window does not try again
    // later.
    dialogVideoClip.reset();
}

engine::GameObject* NewDialogWindow::BackgroundObject() const {
    engine::RectTransform* bg = bgRectTransform.Get();
    return bg != nullptr ? bg->gameObject() : nullptr;
}

// Window.

void NewDialogWindow::Show() {
    // Leaves the tweens alone: a background started before the window is shown keeps its loops.
    BaseWindow::Show();
    DialogLineView::PlayClick();
    ModifyScaler();
    gameObject()->SetActive(true);
}

void NewDialogWindow::Hide() {
    BaseWindow::Hide();
    // The window's tweens and the background's have different owners, so each group needs its own
    // stop. Otherwise the endless loops would run on behind the hidden window.
    engine::Tweens::Kill(gameObject());
    if (engine::GameObject* bg = BackgroundObject()) {
        engine::Tweens::Kill(bg);
    }
    // With no previous line, the next Create draws its portraits at full alpha and starts no fades
    // or size changes.
    previousDialog.reset();
    ResetScaler();
    StopSceneVideo();
    ReleaseClip();
    gameObject()->SetActive(false);
}

void NewDialogWindow::ModifyScaler() {
    cachedMatchWidthOrHeight = DialogLineView::ModifyScaler(*this, cachedMatchWidthOrHeight);
}

void NewDialogWindow::ResetScaler() {
    DialogLineView::ResetScaler(*this, cachedMatchWidthOrHeight);
}

// Setters.

void NewDialogWindow::ChangeBgScale(float value) {
    if (engine::RectTransform* bg = bgRectTransform.Get()) {
        bg->SetLocalScale({value, value, 1.0f});
    }
}

void NewDialogWindow::ChangeBgAnchoredPosX(float value) {
    if (engine::RectTransform* bg = bgRectTransform.Get()) {
        bg->SetAnchoredPosition({value, bg->anchoredPosition().y});
    }
}

void NewDialogWindow::ChangeBgAlpha(float value) {
    SetAlpha(backgroundImage.Get(), value);
}

// Scales the portrait and its twin together, so the two pictures of a side still cover each other
// during a cross-fade.
void NewDialogWindow::SetPersonScale(size_t side, float value) {
    for (engine::RectTransform* rt :
         {At(personsRectTransform, side), At(secondPersonsRectTransform, side)}) {
        if (rt != nullptr) {
            rt->SetLocalScale({value, value, 1.0f});
        }
    }
}

void NewDialogWindow::ChangeLeftPersonScale(float value) {
    SetPersonScale(LEFT, value);
}

void NewDialogWindow::ChangeRightPersonScale(float value) {
    SetPersonScale(RIGHT, value);
}

void NewDialogWindow::ChangeLeftPersonAlpha(float value) {
    SetAlpha(At(personsImage, LEFT), value);
}

void NewDialogWindow::ChangeRightPersonAlpha(float value) {
    SetAlpha(At(personsImage, RIGHT), value);
}

void NewDialogWindow::ChangeSecondLeftPersonAlpha(float value) {
    SetAlpha(At(secondPersonsImage, LEFT), 1.0f - value);
}

void NewDialogWindow::ChangeSecondRightPersonAlpha(float value) {
    SetAlpha(At(secondPersonsImage, RIGHT), 1.0f - value);
}

}  // namespace game
