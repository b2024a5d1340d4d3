/*
 * Fills the text labels and pictures of board rows from PersonInfoData entries. Holders first look
 * up their views by path under a root, then write a model into them; the slot components skip the
 * lookup and write straight to the references they hold. Both ways go through Write, which passes
 * over missing labels.
 */
#include "game/leaderboard/LeaderboardRows.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/leaderboard/LeaderboardManager.h"

#include <string>
#include <utility>

namespace game {

namespace {

// Gives an empty reference when the root, the child or its component is missing, so a changed
// layout shows up as a blank label and not as a crash here.
template <typename T>
engine::Ref<T> Under(const engine::Ref<engine::RectTransform>& root, const char* path) {
    engine::RectTransform* rt = root.Get();
    engine::GameObject* child = rt != nullptr ? rt->gameObject()->FindChild(path) : nullptr;
    return engine::Ref<T>(child != nullptr ? child->GetComponent<T>() : nullptr);
}

void Write(const engine::Ref<engine::Text>& place, const engine::Ref<engine::Text>& name,
           const engine::Ref<engine::Text>& score, const PersonInfoData& entry) {
    if (engine::Text* t = place.Get()) {
        t->SetText(std::to_string(entry.Place));
    }
    if (engine::Text* t = name.Get()) {
        t->SetText(entry.Name);
    }
    if (engine::Text* t = score.Get()) {
        t->SetText(std::to_string(entry.Score));
    }
}

}  // namespace

// The destructor is pure virtual but still needs this body, because the destructors of derived
// models call it.
LeaderboardBaseModel::~LeaderboardBaseModel() = default;

bool LeaderboardModel::IsPlayer() const {
    return PersonData.Name == HOSceneLogic::PlayerName;
}

void LeaderboardBaseVH::UpdateViews(const LeaderboardModel& model) {
    Write(placeText, playerNameText, playerScoreText, model.PersonData);
}

void SummaryLeaderboardVH::CollectViews() {
    placeText = Under<engine::Text>(root, PlaceTextPath);
    playerNameText = Under<engine::Text>(root, NameTextPath);
    playerScoreText = Under<engine::Text>(root, ScoreTextPath);
    playerImage = Under<engine::Image>(root, ImagePath);
}

void SummaryLeaderboardVH::UpdateViews(const LeaderboardModel& model) {
    LeaderboardBaseVH::UpdateViews(model);
    engine::Image* image = playerImage.Get();
    if (image == nullptr) {
        return;
    }
    if (const LeaderboardManager* boards = GameManager::LeaderboardManager.Get()) {
        // A name without a picture yields null, which replaces the sprite of the entry shown
        // before.
        image->SetSprite(boards->GetPersonImage(model.PersonData.Name));
    } else {
        GameManager::LogEmptySlot("LeaderboardManager", "GetPersonImage");
        image->SetSprite(nullptr);
    }
}

// Uses the paths of SummaryLeaderboardVH, so both row layouts must name their labels alike.
void SummaryPlayerLeaderboardVH::CollectViews() {
    placeText = Under<engine::Text>(root, SummaryLeaderboardVH::PlaceTextPath);
    playerNameText = Under<engine::Text>(root, SummaryLeaderboardVH::NameTextPath);
    playerScoreText = Under<engine::Text>(root, SummaryLeaderboardVH::ScoreTextPath);
}

void SummaryLeaderboardSlot::Create(const PersonInfoData& entry, engine::SpritePtr picture) {
    Write(placeText, playerNameText, playerScoreText, entry);
    if (engine::Image* image = playerImage.Get()) {
        image->SetSprite(std::move(picture));
    }
}

void SummaryPlayerLeaderboardSlot::Create(const PersonInfoData& entry) {
    Write(placeText, playerNameText, playerScoreText, entry);
}

}  // namespace game
