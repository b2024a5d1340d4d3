#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/progression/challenges/ChallengeRecords.h"
#include "game/save/records/ProgressionRecords.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The timed challenges of the content server: loads the list once a run,
// keeps the running main and event challenge in their two slots with a
// countdown each (re-checked every second), remembers the location being
// played as a challenge, answers the hidden-object scene's questions about
// that play, and owns the saved scores and claimed tiers.
class ChallengeManager final : public engine::Component {
public:
    static constexpr std::string_view INFINITY_CHALLENGE = "InfinityChallenge";
    // The file under the content server's "lanternhall/" folder.
    static std::string CHALLENGE_DATA_URL();
    // Read instead of the download in editor mode, under the data folder.
    static constexpr std::string_view EDITOR_FILE = "Resources/Challenge/Challenge.json";

    // The play being made as a challenge.
    struct PlayChallengeData {
        // Also selects the slot everywhere else (the challenge windows, the map's reopening).
        enum class ChallengeType : int32_t { MAIN = 0, EVENT = 1, NONE = 2 };
        ChallengeType Type = ChallengeType::NONE;
        ChallengeLocation Location;
    };
    using ChallengeType = PlayChallengeData::ChallengeType;

    // The looks of one challenge's summary window.
    struct ChallengeGraphic {
        std::string challengeId;
        engine::Color fontColor = engine::Color::White();
        // Builds the summary's star particle under the given parent.
        std::function<engine::GameObject*(engine::Transform*)> particle;
    };

    engine::Signal<const Challenge&> OnChallengeStart;
    engine::Signal<const Challenge&> OnChallengeEnd;
    engine::Signal<const Challenge&> OnLastRewardCollected;

    // A development switch: the file comes from the data folder.
    bool _editorMode = false;
    std::vector<ChallengeGraphic> challengeGraphics;

    // Starts the load; once per run, from GameManager.Init.
    void Init();
    // The download attempt is over (whatever its outcome).
    bool Inited() const { return _inited; }

    // Empty slot: null. The pointer is good until the slot's challenge ends.
    const Challenge* GetMainChallenge() const;
    const Challenge* GetEventChallenge() const;
    const Challenge* GetChallenge(ChallengeType type) const;
    // The id of the challenge in either slot.
    bool IsRunning(std::string_view challengeId) const;

    // Selects the play and creates its saved progress; the caller saves.
    void EnableChallenge(const ChallengeLocation& data, ChallengeType type);
    void DisableChallenge();
    // The selected play, or null: the one question that tells a challenge play.
    const PlayChallengeData* GetPlayChallengeData() const;
    // The same through the service's slot; null (logged) while the slot is empty.
    static const PlayChallengeData* SelectedPlay();
    // The search mode of the next play of the location; each call moves the
    // location's cycle one step.
    HoType::Type GetGameType(ChallengeType type, const std::string& locationId);
    // The layout version of the selected play, when it fixes one.
    std::optional<int32_t> GetSceneVersion() const;

    // Adds to the saved sum and returns the new one; 0 without a record.
    int32_t AddScore(const std::string& challengeId, const std::string& locationId, int32_t score);
    int32_t GetScore(const std::string& challengeId, const std::string& locationId) const;
    int32_t GetStars(const std::string& challengeId, const ChallengeLocation& location) const;
    // The sum of the stars over the challenge's locations.
    int32_t GetTotalStars(const Challenge& challenge) const;
    // -1 without a record.
    int32_t GetLastRewardIndex(const std::string& challengeId) const;
    // Does nothing without a record; does not save.
    void SetLastRewardIndex(const std::string& challengeId, int32_t newLastRewardIndex);
    // A tier is still to be claimed of the running challenge of that id.
    bool IsRewardAvailable(const std::string& challengeId) const;
    const std::vector<ChallengeGraphic>& GetChallengeGraphics() const { return challengeGraphics; }

    // The saved record, or nothing for a new game or an old save.
    void LoadData(std::optional<ChallengeSaveData> data);
    const ChallengeSaveData& SaveData() const { return _saveData; }

    // Whole seconds from now to the challenge's end, never below 0.
    static int64_t SecondsLeft(const Challenge& challenge);
    // The stars of a score against ascending thresholds.
    static int32_t StarsOf(int32_t score, const std::vector<int32_t>& thresholds);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Load();
    void Scheduling();
    void OnTimeTick(const std::string& id);
    void OnTimeEnd(const std::string& id);
    void End(std::optional<Challenge>& slot, ChallengeType type);
    ChallengeData* FindRecord(const std::string& challengeId);
    const ChallengeData* FindRecord(const std::string& challengeId) const;
    void RemoveRecord(const std::string& challengeId);
    static void SavePlayer();

    // The challenges that ran when the file was last read; the file's text is
    // kept to read those that start later when they begin.
    std::vector<Challenge> _data;
    std::string _text;
    int64_t _nextStart = std::numeric_limits<int64_t>::max();
    bool _inited = false;
    bool _initStarted = false;
    std::optional<Challenge> _currentMainChallenge;
    std::optional<Challenge> _currentEventChallenge;
    std::optional<PlayChallengeData> _playChallengeData;
    ChallengeSaveData _saveData;
    // Memory only: after a restart every location starts its cycle again.
    std::map<std::string, int32_t> _typesIndexes;

    engine::Subscription _tickListener;
    engine::Subscription _endListener;
};

}  // namespace game
