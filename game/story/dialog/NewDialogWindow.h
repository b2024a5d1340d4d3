#pragma once

#include "engine/core/Object.h"
#include "game/content/records/DialogRecords.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class HoCamera;

// The hidden-object scene's dialog window: a left and a right portrait that
// cross-fade when the speaker's expression changes and grow or shrink when the
// speaker changes, over the location's slowly moving picture or its video.
class NewDialogWindow final : public BaseWindow {
public:
    static constexpr std::string_view BuiltInDialogVideo = "built_in_dialog_video";
    static constexpr std::string_view BuiltInDialogVideoPath = "Video/built_in_dialog_video";
    static constexpr float BgSpriteWidth = 1020.0f;
    static constexpr float BgSpriteHeight = 662.0f;
    // The larger of the two: the picture breathes between 1.35 and 1.4.
    static constexpr float MinBgScale = 1.4f;
    static constexpr float MaxBgScale = 1.35f;
    static constexpr double BgAnimTime = 8.0;
    static constexpr float MinPersonScale = 0.85f;
    static constexpr float MaxPersonScale = 1.0f;
    static constexpr double PersonSizeAnimTime = 0.9;
    static constexpr double PersonAlphaAnimTime = 0.45;
    static constexpr float BgMoveLength = 50.0f;
    static constexpr double PersonAlphaDelayTime = 0.15;
    // The black cover over a starting video waits, then fades.
    static constexpr double BlackCoverDelay = 1.0;
    static constexpr double BlackCoverFadeTime = 0.5;
    // The picture shown when a video cannot play.
    static constexpr std::string_view FallbackBackgroundId = "bg_dialog_2";
    // Downloaded dialog videos in the data folder: "<dialogVideoId>.m4v".
    static constexpr std::string_view VideoFileExtension = ".m4v";

    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Text> dialogText;
    // Always hidden by this window.
    engine::Ref<engine::Image> specialObjectImage;
    // 0 left, 1 right.
    std::vector<engine::Ref<engine::RectTransform>> personsRectTransform;
    // Three; the third is always hidden.
    std::vector<engine::Ref<engine::Image>> personsImage;
    // The previous line's portraits, for the cross-fades.
    std::vector<engine::Ref<engine::Image>> secondPersonsImage;
    std::vector<engine::Ref<engine::RectTransform>> secondPersonsRectTransform;
    std::vector<engine::Ref<engine::Text>> personNames;
    std::vector<engine::Ref<engine::Image>> personsCloud;
    engine::Ref<engine::RectTransform> bgRectTransform;
    // The line shown before; none after a hide.
    std::optional<Dialog> previousDialog;
    float cachedMatchWidthOrHeight = 0.0f;
    // The built-in clip (its path in the game's assets) while the scene camera
    // holds it.
    std::optional<std::string> dialogVideoClip;

    // Renders one line with its transitions.
    void Create(const Dialog& dialog);
    // Sets up the picture or the video of the current location; the scene's
    // facade calls it right before it pushes the window.
    void StartBackgroundAnimation();
    // Advances the dialog; the advance button calls it.
    void Refresh();

    void Show() override;
    void Hide() override;
    void ModifyScaler();
    void ResetScaler();

    // Setters the tweens drive.
    void ChangeBgScale(float value);
    void ChangeBgAnchoredPosX(float value);
    void ChangeBgAlpha(float value);
    void ChangeLeftPersonScale(float value);
    void ChangeRightPersonScale(float value);
    void ChangeLeftPersonAlpha(float value);
    void ChangeRightPersonAlpha(float value);
    // Alpha 1 - value of the previous line's portrait.
    void ChangeSecondLeftPersonAlpha(float value);
    void ChangeSecondRightPersonAlpha(float value);

    // Video callbacks: the cover fades once the picture runs; on an error the
    // fallback picture moves instead.
    void AnimateBlackBackground();
    void OnVideoError();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    void StartBackgroundLoops();
    void StopSceneVideo();
    void ReleaseClip();
    void SetPersonScale(size_t side, float value);
    // Fades in the new portrait of a side over its previous-line twin.
    void CrossFade(size_t side);
    engine::GameObject* BackgroundObject() const;
    // The camera of the hidden-object scene's logic; none outside that scene.
    static HoCamera* SceneCamera();
};

}  // namespace game
