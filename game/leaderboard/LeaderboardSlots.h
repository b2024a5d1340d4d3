#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/leaderboard/LeaderboardRecords.h"

#include <cstdint>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// One row of a board's list: an entry and whether it is the player's.
struct LeaderboardSlotModel {
    PersonInfoData PersonData;
    bool IsPlayer() const;
};

// The player's row: place, name and score on the player's own plate.
class LeaderboardPlayerSlot final : public engine::Component {
public:
    engine::Ref<engine::Text> _placeText;
    engine::Ref<engine::Text> _nameText;
    engine::Ref<engine::Text> _scoreText;

    void UpdateViews(const LeaderboardSlotModel& model) { UpdateViews(model.PersonData); }
    void UpdateViews(const PersonInfoData& person);

    static LeaderboardPlayerSlot* BuildTemplate(engine::Transform* parent, engine::Vec2 size);
};

// An opponent's row: the same labels and the opponent's picture.
class LeaderboardNonPlayerSlot final : public engine::Component {
public:
    engine::Ref<engine::Text> _placeText;
    engine::Ref<engine::Text> _nameText;
    engine::Ref<engine::Text> _scoreText;
    engine::Ref<engine::Image> _image;

    void UpdateViews(const LeaderboardSlotModel& model) { UpdateViews(model.PersonData); }
    void UpdateViews(const PersonInfoData& person);

    static LeaderboardNonPlayerSlot* BuildTemplate(engine::Transform* parent, engine::Vec2 size);
};

// A row view of the board's list: both slots, one shown at a time.
struct LeaderboardSlotViewsHolder {
    static constexpr const char* PlayerSlotPath = "PlayerSlot";
    static constexpr const char* NonPlayerSlotPath = "NonPlayerSlot";

    engine::Ref<engine::RectTransform> root;
    engine::Ref<LeaderboardPlayerSlot> _playerSlot;
    engine::Ref<LeaderboardNonPlayerSlot> _nonPlayerSlot;
    int32_t itemIndex = -1;

    LeaderboardPlayerSlot* PlayerSlot() const { return _playerSlot.Get(); }
    LeaderboardNonPlayerSlot* NonPlayerSlot() const { return _nonPlayerSlot.Get(); }
    void CollectViews();
};

}  // namespace game
