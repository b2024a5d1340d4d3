#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/content/records/LocationRecords.h"
#include "game/content/records/LootBoxRecords.h"
#include "game/hidden_object/RewardObject.h"
#include "game/hidden_object/ScoreData.h"

#include <cstdint>
#include <vector>

namespace engine {
class Camera;
class CanvasGroup;
class Collider2D;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
struct Finger;
}  // namespace engine

namespace game {

struct Challenge;
class FdCamera;
class Flashlight;
class FloatingTextController;
class HintSwapper;
class HoCamera;
class HoItem;
class HoObjectCounter;
class HoPanel;
class HoTimer;
class ReelCombo;
class SimpleDropController;

// The controller of one play of a hidden-object scene, registered in its
// GameManager slot while scene 3 is loaded. Once the picture is built it
// chooses the search mode, the items and the special object, sets the cameras
// and the item panel, and shows the start screen; then it counts finds and
// misses, scores the play, grants its rewards and hands the results to the
// summary. It also lays out the split picture of find-the-differences and
// decides which camera a tap goes through.
class HOSceneLogic final : public engine::Component {
public:
    enum class FDGameMode : int32_t { LEFT = 0, RIGHT = 1, MIXED = 2, NONE = 3 };
    enum class HOGameState : int32_t { Start = 0, Play = 1, End = 2 };
    // A challenge type as the challenges keep it: MAIN 0, EVENT 1, NONE 2.
    static constexpr int32_t NO_CHALLENGE = 2;

    static constexpr float PrecisionAge = 0.1f;
    static constexpr int32_t MaxMistakes = 4;
    static constexpr const char* PlayerName = "You";
    static constexpr float HALF_PICTURE_WIDTH = 1110.0f;
    static constexpr float PICTURE_WIDTH = 2220.0f;
    static constexpr int LEFT_LAYER = Config::LEFT_FD_CAMERA_LAYER;
    static constexpr int RIGHT_LAYER = Config::RIGHT_FD_CAMERA_LAYER;
    // How far the difference cameras move from the centre to show their halves.
    static constexpr float FD_CAMERA_SHIFT = 555.0f;
    static constexpr float FD_CAMERA_UNMIRRORED_SHIFT = 1665.0f;
    static constexpr int32_t MAX_REEL_REWARDS = 3;
    static constexpr int32_t MISTAKE_PENALTY_SECONDS = 5;
    static constexpr float HINT_TRAIL_TIME = 0.75f;
    static constexpr float HINT_TRAIL_CONTROL = 250.0f;
    static constexpr float HINT_TRAIL_ALPHA = 0.5f;
    static constexpr float WRONG_TAP_MARK_TIME = 0.6f;

    engine::Ref<HoPanel> hoPanel;
    engine::Ref<game::HoCamera> hoCamera;
    engine::Ref<ReelCombo> _reelCombo;
    engine::Ref<HoTimer> _hoTimer;
    engine::Ref<HoObjectCounter> hoObjectCounter;
    engine::Ref<FdCamera> fdLeftCamera;
    engine::Ref<FdCamera> fdRightCamera;
    engine::Ref<Flashlight> flashLight;
    engine::Ref<FloatingTextController> floatingTextController;
    engine::Ref<SimpleDropController> _simpleDropController;
    engine::Ref<engine::GameObject> hintTrailObject;
    engine::Ref<engine::GameObject> hintEndingObject;
    engine::Ref<engine::GameObject> wrongTapObject;
    engine::Ref<engine::ParticleSystem> underHintParticleSystem1;
    engine::Ref<engine::ParticleSystem> underHintParticleSystem2;
    engine::Ref<engine::RectTransform> mainHintRectTransform;
    // The hint panel's swapper comes with the hints; until then it stays empty.
    engine::Ref<HintSwapper> hintSwapper;
    engine::Ref<engine::Image> pauseButtonImage;
    engine::Ref<engine::CanvasGroup> hintCanvasGroup;
    engine::Ref<engine::GameObject> comboMultiplier;
    engine::Ref<engine::Text> comboMultiplierText;
    const Location* currentLocation = nullptr;
    std::vector<HoItem*> searchHOItemList;
    std::vector<HoItem*> specialItemsList;
    int32_t score = 0;
    int32_t timeScore = 0;
    int32_t itemScore = 0;
    int32_t hintScore = 0;
    int32_t precisionScore = 0;
    int32_t cacheStar = 0;
    bool sceneStarted = false;
    double currentComboTime = -1.0e9;
    int32_t itemCount = 0;
    HoType::Type hoType = HoType::Type::NONE;
    FDGameMode fdGameMode = FDGameMode::NONE;
    bool fdMirror = false;
    RewardObject rewardsData;
    ScoreData scoreData;
    std::string specialItemIdInUse;
    int32_t mistakeCounter = 0;
    int32_t maxAvailableScore = 0;
    engine::Ref<engine::ParticleSystem> hintParticleRenderer;
    engine::Color particleTintColor{0.5f, 0.5f, 0.5f, 0.5f};
    bool wasWindowClosed = false;
    HOGameState currentHOState = HOGameState::Start;
    LootBoxType addedLootBoxType = LootBoxType::NONE;
    std::vector<Config::Resources> _comboRewards;
    engine::Vec3 _lastItemPosition{};
    bool _isComboActive = true;

    HoType::Type CurrentHoType() const { return hoType; }
    game::HoCamera* HoCamera() const { return hoCamera.Get(); }
    std::vector<HoItem*>& SearchHOItemList() { return searchHOItemList; }
    bool FdMirror() const { return fdMirror; }
    FdCamera* FdLeftCamera() const { return fdLeftCamera.Get(); }
    FdCamera* FdRightCamera() const { return fdRightCamera.Get(); }
    Flashlight* FlashLight() const { return flashLight.Get(); }
    const Location* CurrentLocation() const { return currentLocation; }
    engine::Image* PauseButtonImage() const { return pauseButtonImage.Get(); }
    engine::CanvasGroup* HintCanvasGroup() const { return hintCanvasGroup.Get(); }
    bool SceneStarted() const { return sceneStarted; }
    bool WasWindowClosed() const { return wasWindowClosed; }
    // A window closes on the release that pressed its button, which reaches the
    // picture's release listener first; the mark is for that release only.
    void SetWasWindowClosed(bool closed);
    HOGameState CurrentHoState() const { return currentHOState; }
    void SetCurrentHoState(HOGameState state) { currentHOState = state; }

    // Set-up, once the picture is built.
    void OnHOSceneCreated(const std::vector<HoItem*>& hoItems,
                          const std::vector<engine::GameObject*>& decoList);
    void SetupScene(const std::vector<HoItem*>& hoItems,
                    const std::vector<engine::GameObject*>& decoList);
    // Picks up to maxItems items that are neither special nor owned, in the
    // order drawn; stops early (a content error) when no such item is left.
    void GenerateRandomItem(const std::vector<HoItem*>& hoItems, int32_t maxItems,
                            const std::vector<HoItem*>& specialItems);
    static int32_t GetItemCount(int32_t stars, int32_t itemCountMin, int32_t itemCountMax);
    // The mode of the next play of the loop, advancing the loop's index.
    static HoType::Type NextLoopedMode();

    // Starts or resumes counting taps; with newTime the timer starts afresh.
    void StartGame(bool newTime);
    void StopGame();
    void StartHOMusic();

    // Play.
    void OnHOItemSelected(HoItem* item);
    void OnFingerUp(const engine::Finger& finger);
    // True when the item was a special object.
    bool TakeItem(HoItem* item);
    void FinishHO(bool specialItem);
    HoItem* SetUpSpecialItem();
    void OnHOItemsListEmpty();
    void OnAfterDialogCompleted();
    void ShowPointSummaryWindow();
    void OnTimeFinish();
    void OnReelRewardObtained(Config::Resources resource, int32_t value);
    void OnTutorialCompleted();
    // Tints every item still to be found red (a testing aid of the debug tools).
    void SelectAllItems();

    // Hint visuals.
    void UseHintTrailAnimation(HoItem* item);
    void OnHintRefilled(int32_t type, float progress);
    void DecreaseHintScore();
    void SetHintPanelVisibility(bool visible);

    // Scoring.
    void SetScore();
    void AddScore();
    RewardObject AddRewards();
    std::vector<SceneReward> GetPlayerRewards(int32_t count, float fraction);
    int32_t GetTimeScore(int32_t sceneTime, int32_t remainingTime) const;
    // Whether the results are saved (the scene saw the end of its play).
    bool ResultsShown() const { return resultsShown_; }

    // Puts each scenery sprite in the left half and its copy in the right one,
    // then the items to find and the special objects.
    void BuildFdScene(const std::vector<engine::GameObject*>& decoList);
    // Places items in a half by the play's side rule; returns the same list.
    std::vector<HoItem*>& PrepareFdItems(std::vector<HoItem*>& items);
    // The same picture point in the other half.
    engine::Vec3 GetMirrorItemPosition(const HoItem& item) const;

    // The camera a tap at this screen point goes through: in a split picture
    // the difference camera whose view holds the point, else the main camera.
    engine::Camera* TapCamera(engine::Vec2 screenPoint) const;
    // The topmost tap area at the point, through that camera only.
    engine::Collider2D* HitTest(engine::Vec2 screenPoint) const;

    // Whether this play belongs to a challenge: the challenges have a play selected.
    bool IsChallengePlay() const;
    // The challenge type of this play; NONE without a challenge.
    int32_t ChallengeType() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool PlaceOnLeft(bool previousLeft);
    void ChooseMode();
    void TestSetup(const std::vector<HoItem*>& hoItems);
    void SetupCameras(const std::vector<engine::GameObject*>& decoList);
    void RunBeforeDialog(bool askHasDialogs);
    // Makes the dialog current on the scene's dialog window; true when it has
    // lines the player has not completed.
    bool CreateDialog(const std::string& dialogId);
    void OnBeforeDialogCompleted();
    void RunAfterDialog();
    void WaitForDialog(void (HOSceneLogic::*completion)());
    void GenerateLeaderboard();
    void MistakeCheck();
    void ShowWrongTap(engine::Vec3 point);
    void UpdateMultiplierBadge();
    void HideMultiplierBadge();
    void StopTimer();
    bool IsItemOwned(const std::string& itemId, bool searchEverything) const;
    void ReportPlayed() const;
    // The running challenge of a hidden-object challenge play, or null.
    const Challenge* PlayedChallenge() const;
    // The challenge's countdown in seconds; -1 when the play has none.
    int32_t ChallengeTimeLimit() const;
    // The end of a challenge play: its score goes to the challenge.
    void ShowChallengeResults();

    engine::Subscription sceneCreated_;
    engine::Subscription itemSelected_;
    engine::Subscription hintRefilled_;
    engine::Subscription fingerUp_;
    engine::Subscription tutorialCompleted_;
    engine::Subscription reelReward_;
    engine::Subscription timerFinished_;
    // The frame in which an item reported a tap: that release is a find.
    int64_t itemTapFrame_ = -1;
    int64_t windowClosedFrame_ = -1;
    bool resultsShown_ = false;
};

}  // namespace game
