/*
 * Builds the two kinds of board row, fills them with entries and finds them again under a row
 * view. Each BuildTemplate makes a transparent box that carries the slot component, with the
 * visible plate and its labels as children. The box is named by the path constant of
 * LeaderboardSlotViewsHolder, and CollectViews looks the slots up by those same names. UpdateViews
 * then writes an entry into the references that BuildTemplate stored.
 */
#include "game/leaderboard/LeaderboardSlots.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/leaderboard/LeaderboardManager.h"
#include "game/ui/WindowLook.h"

#include <string>
#include <utility>

namespace game {

namespace {

// Both tints are opaque; the player's is the brighter one, which sets that row apart from the
// opponents'.
constexpr engine::Color kPlayerPlate{0.98f, 0.86f, 0.45f, 1.0f};
constexpr engine::Color kOpponentPlate{0.92f, 0.84f, 0.68f, 1.0f};

void SetLabel(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) {
        t->SetText(std::move(text));
    }
}

// A row's plate: the UI's slot sprite tinted, place at the left, the name, the
// score at the right; the opponent's row leaves room for the picture.
engine::Image* Plate(engine::Transform* parent, const char* name, engine::Vec2 size,
                     engine::Color tint, bool withPicture, engine::Ref<engine::Text>& place,
                     engine::Ref<engine::Text>& person, engine::Ref<engine::Text>& score) {
    engine::Image* plate = WindowLook::Box(parent, name, {0.0f, 0.0f}, size, tint);
    if (const AssetManager* assets = GameManager::AssetManager.Get()) {
        // Without the asset manager or the sprite the plate stays a plain tinted box. Sliced keeps
        // the sprite's borders from stretching with the row's width.
        if (engine::SpritePtr s = assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, "slot")) {
            plate->SetSprite(std::move(s));
            plate->SetType(engine::Image::Type::Sliced);
        }
    }
    // The plate does not catch the pointer, so input can pass to what lies behind it.
    plate->raycastTarget = false;
    // Place at the left, then the picture, then the name over the score.
    const float h = size.y;
    // Positions are measured from the centre of the plate, so its left edge is at minus half the
    // width. At 400 by 64 that is -200, and the place label spans -196 to -152.
    const float left = -size.x / 2.0f;
    const float placeW = 44.0f;
    const float pictureW = withPicture ? h - 14.0f : 0.0f;
    engine::Text* placeText = WindowLook::Label(plate->transform(), "PlaceText",
                                                {left + 4.0f + placeW / 2.0f, 0.0f}, {placeW, h}, 26);
    placeText->SetBold(true);
    // At 400 by 64 with a picture, which is 50 wide, the text starts at -200 + 6 + 44 + 50 + 4 =
    // -96 and is 200 - 8 + 96 = 288 wide, ending 8 short of the right edge. Without a picture it
    // starts at -146 and is 338 wide.
    const float textLeft = left + 6.0f + placeW + pictureW + 4.0f;
    const float textW = size.x / 2.0f - 8.0f - textLeft;
    engine::Text* nameText = WindowLook::Label(plate->transform(), "NameText",
                                               {textLeft + textW / 2.0f, h * 0.2f}, {textW, h * 0.45f}, 24);
    nameText->alignment = engine::TextAnchor::MiddleLeft;
    nameText->SetBold(true);
    engine::Text* scoreText = WindowLook::Label(plate->transform(), "ScoreText",
                                                {textLeft + textW / 2.0f, -h * 0.22f},
                                                {textW, h * 0.42f}, 22);
    scoreText->alignment = engine::TextAnchor::MiddleLeft;
    place = engine::Ref<engine::Text>(placeText);
    person = engine::Ref<engine::Text>(nameText);
    score = engine::Ref<engine::Text>(scoreText);
    return plate;
}

}  // namespace

// Goes by name alone, so the board must have been made with this same player name.
bool LeaderboardSlotModel::IsPlayer() const {
    return PersonData.Name == HOSceneLogic::PlayerName;
}

void LeaderboardPlayerSlot::UpdateViews(const PersonInfoData& person) {
    SetLabel(_placeText, std::to_string(person.Place));
    SetLabel(_nameText, person.Name);
    SetLabel(_scoreText, std::to_string(person.Score));
}

void LeaderboardNonPlayerSlot::UpdateViews(const PersonInfoData& person) {
    SetLabel(_placeText, std::to_string(person.Place));
    SetLabel(_nameText, person.Name);
    SetLabel(_scoreText, std::to_string(person.Score));
    engine::Image* image = _image.Get();
    if (image == nullptr) {
        // The labels are already written, so a row without a picture view still shows its text.
        return;
    }
    engine::SpritePtr picture;
    if (const LeaderboardManager* boards = GameManager::LeaderboardManager.Get()) {
        picture = boards->GetPersonImage(person.Name);
    } else {
        GameManager::LogEmptySlot("LeaderboardManager", "GetPersonImage");
    }
    // A name the cast does not know shows no picture rather than the last one.
    image->SetSprite(picture);
    // Set on each update, because a row reused for another entry may have hidden its picture
    // earlier. The sprite is passed above without std::move since it is still tested here.
    image->SetEnabled(picture != nullptr);
}

LeaderboardPlayerSlot* LeaderboardPlayerSlot::BuildTemplate(engine::Transform* parent,
                                                            engine::Vec2 size) {
    // The name must stay PlayerSlotPath and the parent must be the row's root, or CollectViews
    // will not find the slot.
    auto* slot = WindowLook::Box(parent, LeaderboardSlotViewsHolder::PlayerSlotPath, {0.0f, 0.0f},
                                 size, {0.0f, 0.0f, 0.0f, 0.0f})
                     ->gameObject()
                     ->AddComponent<LeaderboardPlayerSlot>();
    slot->gameObject()->GetComponent<engine::Image>()->raycastTarget = false;
    Plate(slot->transform(), "Plate", size, kPlayerPlate, false, slot->_placeText, slot->_nameText,
          slot->_scoreText);
    return slot;
}

LeaderboardNonPlayerSlot* LeaderboardNonPlayerSlot::BuildTemplate(engine::Transform* parent,
                                                                  engine::Vec2 size) {
    auto* slot = WindowLook::Box(parent, LeaderboardSlotViewsHolder::NonPlayerSlotPath,
                                 {0.0f, 0.0f}, size, {0.0f, 0.0f, 0.0f, 0.0f})
                     ->gameObject()
                     ->AddComponent<LeaderboardNonPlayerSlot>();
    slot->gameObject()->GetComponent<engine::Image>()->raycastTarget = false;
    Plate(slot->transform(), "Plate", size, kOpponentPlate, true, slot->_placeText,
          slot->_nameText, slot->_scoreText);
    // Must agree with pictureW in Plate, which reserves the same height less 14 for it.
    const float pictureSize = size.y - 14.0f;
    // The 50 matches the 6 + 44 that Plate leaves before the picture. At 400 by 64 the centre is
    // at -200 + 50 + 25 = -125, so the picture spans -150 to -100, between the place label and the
    // text. It is added after the plate as its sibling, not its child.
    engine::Image* picture = WindowLook::Box(slot->transform(), "PersonImage",
                                             {-size.x / 2.0f + 50.0f + pictureSize / 2.0f, 0.0f},
                                             {pictureSize, pictureSize}, engine::Color::White());
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    slot->_image = engine::Ref<engine::Image>(picture);
    return slot;
}

// Needs root to be set first. A missing root, child or component leaves that reference empty, and
// PlayerSlot or NonPlayerSlot then returns null, so callers have to check.
void LeaderboardSlotViewsHolder::CollectViews() {
    engine::RectTransform* rt = root.Get();
    engine::GameObject* player = rt != nullptr ? rt->gameObject()->FindChild(PlayerSlotPath) : nullptr;
    engine::GameObject* other =
        rt != nullptr ? rt->gameObject()->FindChild(NonPlayerSlotPath) : nullptr;
    _playerSlot = engine::Ref<LeaderboardPlayerSlot>(
        player != nullptr ? player->GetComponent<LeaderboardPlayerSlot>() : nullptr);
    _nonPlayerSlot = engine::Ref<LeaderboardNonPlayerSlot>(
        other != nullptr ? other->GetComponent<LeaderboardNonPlayerSlot>() : nullptr);
}

}  // namespace game
