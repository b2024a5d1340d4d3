/*
 * Declares models, row holders and slot components that turn a board entry into labels on screen.
 * A holder needs its root set, then CollectViews, then UpdateViews with a model; the slot
 * components take an entry directly through Create and look nothing up.
 */
#pragma once

// A second family of board rows, kept for screens that show a board as model
// and row holder pairs; no screen uses it now.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "game/leaderboard/LeaderboardRecords.h"

#include <typeindex>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class LeaderboardBaseModel {
public:
    // Pure virtual to make the class abstract, as it has no other virtual method.
    virtual ~LeaderboardBaseModel() = 0;

    PersonInfoData InfoData;
    // std::type_index has no default constructor, so each derived model must pass its own type up.
    std::type_index CachedType;

protected:
    explicit LeaderboardBaseModel(std::type_index type) : CachedType(type) {}
};

class LeaderboardModel : public LeaderboardBaseModel {
public:
    LeaderboardModel() : LeaderboardBaseModel(typeid(LeaderboardModel)) {}

    // Separate from InfoData in the base: IsPlayer and the row holders read this one.
    PersonInfoData PersonData;
    bool IsPlayer() const;
};

class PlayerLeaderboardModel : public LeaderboardBaseModel {
public:
    PlayerLeaderboardModel() : LeaderboardBaseModel(typeid(PlayerLeaderboardModel)) {}
};

// A row holder: its labels are found under the row when it collects its views.
class LeaderboardBaseVH {
public:
    virtual ~LeaderboardBaseVH() = default;

    engine::Ref<engine::RectTransform> root;
    engine::Ref<engine::Text> placeText;
    engine::Ref<engine::Text> playerNameText;
    engine::Ref<engine::Text> playerScoreText;

    // Has to run after root is set and before UpdateViews; until then the references are empty and
    // UpdateViews writes nothing.
    virtual void CollectViews() = 0;
    virtual void UpdateViews(const LeaderboardModel& model);
};

class SummaryLeaderboardVH : public LeaderboardBaseVH {
public:
    // Paths are relative to root. A child renamed in the layout must be renamed here too, or its
    // view stays empty without an error.
    static constexpr const char* PlaceTextPath = "PlaceText";
    static constexpr const char* NameTextPath = "PlayerPanel/BgImage/PlayerNameText";
    static constexpr const char* ScoreTextPath = "PlayerPanel/BgImage/PlayerScoreText";
    static constexpr const char* ImagePath = "PlayerPanel/PlayerBgImage/PlayerImage";

    engine::Ref<engine::Image> playerImage;

    void CollectViews() override;
    // Also shows the opponent's picture.
    void UpdateViews(const LeaderboardModel& model) override;
};

class SummaryPlayerLeaderboardVH : public LeaderboardBaseVH {
public:
    void CollectViews() override;
};

class SummaryLeaderboardSlot final : public engine::Component {
public:
    engine::Ref<engine::Text> placeText;
    engine::Ref<engine::Text> playerNameText;
    engine::Ref<engine::Text> playerScoreText;
    engine::Ref<engine::Image> playerImage;

    void Create(const PersonInfoData& entry, engine::SpritePtr picture);
};

class SummaryPlayerLeaderboardSlot final : public engine::Component {
public:
    static constexpr const char* PlayerImage = "PlayerImage";

    engine::Ref<engine::Text> placeText;
    engine::Ref<engine::Text> playerNameText;
    engine::Ref<engine::Text> playerScoreText;

    void Create(const PersonInfoData& entry);
};

}  // namespace game
