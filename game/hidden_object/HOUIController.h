#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/content/records/LocationRecords.h"
#include "game/hidden_object/HOWindowsCreator.h"
#include "game/hidden_object/RewardObject.h"
#include "game/hidden_object/ScoreData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace game {

class CompleteTutorialWindow;
class ExternalShopWindow;
class FailureWindow;
class GameSceneLoader;
class HOMistakeScreen;
class HOStartScreen;
class HOWindowsCreator;
class MobileBlurBlend;
class PauseWindow;
class SummaryWindow;

// The hidden-object scene's single entry to its interface: the HUD, the
// blurred backdrop, the start and lock-out screens, the pause button, the
// window canvases, and one show method per window the scene can open.
// Registered in its GameManager slot while scene 3 is loaded.
class HOUIController final : public engine::Component {
public:
    // What the play handed to the summary, kept for the summary window.
    struct SummaryRequest {
        ScoreData scoreData;
        RewardObject rewardsData;
        std::string specialItemId;
        bool isSpecialItem = false;
        bool isScoreRecord = false;
    };
    // What a challenge play handed to the challenge summary.
    struct ChallengeSummaryRequest {
        int32_t challengeType = 2;
        int32_t currentScore = 0;
        int32_t oldScore = 0;
        int32_t newScore = 0;
    };

    engine::Ref<HOWindowsCreator> windowsCreator;
    engine::Ref<engine::Canvas> hudCanvas;
    engine::Ref<HOStartScreen> hoStartScreen;
    engine::Ref<HOMistakeScreen> hoMistakeScreen;
    engine::Ref<engine::Canvas> windowsCanvas;
    engine::Ref<engine::GameObject> foregroundCanvas;
    engine::Ref<GameSceneLoader> gameSceneLoader;
    engine::Ref<MobileBlurBlend> blurBlend;
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<CompleteTutorialWindow> completeTutorialWindow;

    void ShowBlend();
    void HideBlend();
    void SetHUDVisibility(bool value);
    bool IsHUDVisible() const;

    void ShowStartScreen();
    void ForceHideStartScreen();
    void ShowMistakeScreen();
    void HideMistakeScreen();
    bool IsMistakeScreenShowed() const;

    void HidePauseButton();
    void ShowPauseButton();
    bool IsPauseButtonShown() const;
    void ShowPauseWindow();

    void ShowSummaryWindow(const ScoreData& scoreData, const RewardObject& rewardsData,
                           const std::string& specialItemId, bool isSpecialItem,
                           bool isScoreRecord);
    void ShowSpecialItemWindow(const std::string& specialItemId, HoType::Type hoType);
    void ShowNewDialogWindow();
    void ShowFailureWindow(int32_t challengeType);
    void ShowEnergyWindow();
    void ShowExternalShopWindow(int32_t tab, int32_t minValue);
    // The scene's own main shop, made by its window factory.
    ::game::ExternalShopWindow* ExternalShopWindow() const;
    void ShowMainShopWindow(int32_t tab, int32_t minValue);
    void ShowAdEnergyWindow();
    void ShowNoAdWindow();
    void ShowFacebookConnectHOWindow();
    void ShowAdEnergyForAdWindow();
    void ShowCompleteTutorialWindow();
    void ShowChallengeSummaryWindow(int32_t challengeType, int32_t currentScore, int32_t oldScore,
                                    int32_t newScore);
    void HideForegroundCanvas();
    void ShowLoadingScreen(int32_t sceneId);

    // The last summary the play asked for, and the challenge type of the last
    // failure window; empty while none was asked for.
    const std::optional<SummaryRequest>& LastSummary() const { return lastSummary_; }
    const std::optional<int32_t>& LastFailure() const { return lastFailure_; }
    const std::optional<ChallengeSummaryRequest>& LastChallengeSummary() const {
        return lastChallengeSummary_;
    }

    ::game::PauseWindow* PauseWindow() const;
    ::game::SummaryWindow* SummaryWindow() const;
    ::game::FailureWindow* FailureWindow() const;
    engine::Canvas* WindowsCanvas() const { return windowsCanvas.Get(); }

    // The Back key, tested every frame.
    void HandleBackKey();

protected:
    void Awake() override;
    void Update() override;

private:
    void PushCreated(HOWindowsCreator::Window which, std::string_view call, std::string_view name);

    std::optional<SummaryRequest> lastSummary_;
    std::optional<int32_t> lastFailure_;
    std::optional<ChallengeSummaryRequest> lastChallengeSummary_;
};

}  // namespace game
