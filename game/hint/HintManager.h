#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/save/records/MapRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class HOSceneLogic;
class HoItem;
class MapDatabase;

// The player's stock of hints per kind: kept with the save, changed by grants
// and refills, and spent in a hidden-object scene to point at items or to take
// them. One hint runs at a time; it ends when the play stops.
class HintManager final : public engine::Component {
public:
    // Saved as its integer value.
    enum class HintType : int32_t { SINGLE = 0, TRIPLE = 1, MAGNET = 2, NONE = 3 };

    // The kinds a player owns, in the order a new player gets them.
    static constexpr HintType Kinds[] = {HintType::SINGLE, HintType::TRIPLE, HintType::MAGNET};

    // Loads the counts; without a list (or with an empty one, see the .cpp) a
    // new stock is made once the content is known.
    void SetData(const std::vector<HintData>* data);
    // A new player's stock: each kind gets the map's start count at the next
    // content download.
    void CreateData();
    std::vector<HintData> ConvertToData() const;

    // Adds `count` (negative to spend); a kind without an entry gets one.
    void AddHint(HintType type, int32_t count);
    // Back to the map's start count.
    void ResetHint(HintType type);
    // Runs the refill animation and tells the listeners of the new count.
    void UpdateHint(HintType type);
    bool HasHint(HintType type) const;
    // -1 for a kind without an entry.
    int32_t GetHintCount(HintType type) const;

    // Runs one hint of the kind in the current hidden-object scene. A press
    // while a hint runs is ignored.
    void UseHint(HintType type);
    // A hint is between its press and its last step in the live scene.
    bool IsHintRunning() const;
    // Ends the running hint where it stands; nothing more is pointed at or taken.
    void StopHint();
    // The last step of a hint: the next press may start one.
    void EndHint();

    bool HintLocked() const { return _hintLocked; }

    // The map's start count of each kind (hintCounter); 0 without content.
    static int32_t StartCount();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnContentDownloaded(const std::string& mapId, const std::shared_ptr<MapDatabase>& content);
    int32_t* Entry(HintType type);
    void OnCameraMoveCompleted(HintType type);
    std::vector<HoItem*> EligibleItems(const HOSceneLogic& logic) const;
    void Consume(HintType type, HOSceneLogic& logic);

    // In the order entries were made: the save keeps it.
    std::vector<std::pair<HintType, int32_t>> _hints;
    bool _hintLocked = false;

    engine::Subscription contentDownloaded_;
    // The scene whose play the running hint belongs to; the hint reads as
    // ended once that scene is gone.
    engine::Ref<HOSceneLogic> runningScene_;
    bool running_ = false;
    std::optional<engine::RoutineHandle> walk_;
};

}  // namespace game
