/*
 * Runs a pairs game from dealing to the return to the map. Start collects the location's item
 * names, deals two cards for each one drawn, sizes the camera and schedules the shuffle, which
 * opens the game to touches. Update turns a touch into a card and passes it to Take; the second
 * card taken starts a timer, and Resolve then turns both back or removes them. firstCard and
 * secondCard hold the open turn between these calls, and a set secondCard blocks further touches.
 * Finish loads the map after the last pair, or at once when nothing was dealt.
 */
#include "game/minigames/legacy/ClassicMemory.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"

#include <algorithm>

namespace game {
namespace {

using Loader = ResourceLoader::LoaderType;

constexpr float kCameraZ = -10.0f;
// Without the card art the grid still lays out at the drawn card's size.
constexpr engine::Vec2 kFallbackCardSize{200.0f, 200.0f};
// The item's picture covers at most this share of the card.
constexpr float kPictureShare = 0.8f;

// Null, with a log entry, when no asset manager is set; callers have to cope with a missing
// sprite.
engine::SpritePtr OtherSprite(const char* name) {
    AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSprite");
        return nullptr;
    }
    return assets->GetSprite(Loader::OTHER, name);
}

// The location's HUD picture of an item.
engine::SpritePtr ItemPicture(const std::string& itemId) {
    ContentManager* content = GameManager::ContentManager.Get();
    AssetManager* assets = GameManager::AssetManager.Get();
    if (content == nullptr || assets == nullptr) {
        GameManager::LogEmptySlot(content == nullptr ? "ContentManager" : "AssetManager",
                                  "GetImage");
        return nullptr;
    }
    // Two lookups: the content manager gives the image's name for this item and scene version,
    // then the location's atlas gives the sprite of that name.
    const SlotImage* image = content->GetImage(
        GameManager::LocationId, itemId, GameManager::SceneVersion, SlotImage::ImageType::Hud);
    return image != nullptr ? assets->GetSpriteFromAtlas(GameManager::LocationId, image->name)
                            : nullptr;
}

}  // namespace

// ---- card ----

engine::GameObject* ClassicMemoryCard::BuildTemplate(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("Card", parent);
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    auto* collider = go->AddComponent<engine::BoxCollider2D>();
    auto* card = go->AddComponent<ClassicMemoryCard>();
    card->cardRenderer = engine::Ref<engine::SpriteRenderer>(renderer);
    card->cardCollider = engine::Ref<engine::BoxCollider2D>(collider);
    return go;
}

// Expects the renderer and collider refs to be set already, as BuildTemplate does. It adds the
// item's picture as a hidden child, so it is meant to run once per card.
void ClassicMemoryCard::Create(const std::string& itemId) {
    id = itemId;
    cardTransform = engine::Ref<engine::Transform>(transform());
    engine::SpriteRenderer* renderer = cardRenderer.Get();
    engine::SpritePtr back = OtherSprite(BACK_SPRITE);
    if (renderer != nullptr) {
        renderer->SetSprite(back);
    }
    if (engine::BoxCollider2D* collider = cardCollider.Get()) {
        collider->SetSize(back ? back->bounds() : kFallbackCardSize);
    }
    engine::GameObject* picture = engine::GameObject::Create(itemId, gameObject());
    picture->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    picture->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    auto* pictureRenderer = picture->AddComponent<engine::SpriteRenderer>();
    // One order above the card, or the face would compete with the picture drawn on it.
    pictureRenderer->SetSortingOrder((renderer != nullptr ? renderer->sortingOrder() : 0) + 1);
    engine::SpritePtr sprite = ItemPicture(itemId);
    if (!sprite) {
        engine::Log::Error("memory: no picture of \"{}\" in \"{}\"", itemId,
                           GameManager::LocationId);
    }
    pictureRenderer->SetSprite(sprite);
    // The location's pictures and the cards come from atlases of different
    // resolutions: the picture is fitted inside the card.
    if (sprite && back) {
        const engine::Vec2 card = back->bounds();
        const engine::Vec2 own = sprite->bounds();
        const float side = std::max(own.x, own.y);
        // The longer side decides, so the picture keeps its proportions. On a 200 x 200 card a 400
        // x 100 picture gets s = 0.8 * 200 / 400 = 0.4 and covers 160 x 40. The test avoids
        // dividing by zero for an empty sprite.
        if (side > 0.0f) {
            const float s = kPictureShare * std::min(card.x, card.y) / side;
            picture->transform()->SetLocalScale({s, s, 1.0f});
        }
    }
    // Cards are dealt face down; Turn switches the picture on and off together with the face.
    picture->SetActive(false);
    item = engine::Ref<engine::GameObject>(picture);
}

engine::Vec2 ClassicMemoryCard::GetCardSize() const {
    const engine::SpriteRenderer* renderer = cardRenderer.Get();
    if (renderer == nullptr || !renderer->sprite()) {
        return kFallbackCardSize;
    }
    return renderer->sprite()->size();
}

void ClassicMemoryCard::TurnFaceUp() {
    Turn(true);
}

void ClassicMemoryCard::TurnFaceDown() {
    Turn(false);
}

// Flips the card by squeezing its width to zero, swapping the sprite and picture while nothing can
// be seen, and widening it again. faceUp_ changes at once, ahead of what is drawn.
void ClassicMemoryCard::Turn(bool faceUp) {
    faceUp_ = faceUp;
    engine::Transform* t = transform();
    const engine::Vec3 s = t->localScale();
    // The callback runs half a turn later, when the card may be gone, so it goes through a Ref
    // instead of a raw pointer.
    engine::Ref<ClassicMemoryCard> self(this);
    engine::Sequence& turn = engine::Tweens::NewSequence(this);
    turn.Append(engine::Tweens::Scale(t, {0.0f, s.y, s.z}, TURN_HALF_SECONDS));
    turn.AppendCallback([self, faceUp] {
        ClassicMemoryCard* card = self.Get();
        if (card == nullptr) {
            return;
        }
        if (engine::SpriteRenderer* renderer = card->cardRenderer.Get()) {
            renderer->SetSprite(OtherSprite(faceUp ? FACE_SPRITE : BACK_SPRITE));
        }
        if (engine::GameObject* picture = card->item.Get()) {
            picture->SetActive(faceUp);
        }
    });
    // Widens to 1 and not to the width read at the start, so a turn begun on a half-squeezed card
    // still ends at full width.
    turn.Append(engine::Tweens::Scale(t, {1.0f, s.y, s.z}, TURN_HALF_SECONDS));
}

// The object is switched off and not destroyed, so the game's list of cards keeps its length.
void ClassicMemoryCard::Remove() {
    engine::Ref<engine::GameObject> self(gameObject());
    engine::Tweens::Scale(transform(), 0.0f, REMOVE_SECONDS).OnComplete([self] {
        if (engine::GameObject* go = self.Get()) {
            go->SetActive(false);
        }
    });
}

// ---- game ----

bool ClassicMemory::TakeRequest(const std::string& locationId) {
    // A request for another location stays pending; only a matching one is used up. An empty
    // request matches nothing, not even an empty location id.
    if (requested_.empty() || requested_ != locationId) {
        return false;
    }
    requested_.clear();
    return true;
}

// Centres the grid on the origin, with positions at card centres. With 200 x 200 cards and eight
// columns the pitch is 210, so x runs from 105 - 840 = -735 to 735. Sixteen cards make two rows,
// at y -105 and 105. Halving the columns in whole numbers centres the grid only for an even column
// count.
engine::Vec2 ClassicMemory::GridPosition(int index, int count, engine::Vec2 cardSize) {
    const int columns = Config::CLASSIC_MEMORY_COLUMN_COUNT;
    const float w = cardSize.x + CARD_GAP;
    const float f = cardSize.y + CARD_GAP;
    // Rows are counted whole so that a short last row still centres the grid;
    // for full rows this is count / columns.
    const int rows = (count + columns - 1) / columns;
    return {
        w / 2.0f - static_cast<float>(columns / 2) * w + w * static_cast<float>(index % columns),
        f / 2.0f - f * static_cast<float>(rows) / 2.0f + f * static_cast<float>(index / columns)};
}

// An orthographic half-height times the aspect gives the half-width, so the width to show is
// divided by twice the aspect. Eight columns of 210 plus the margin are 1700 across; at aspect 2
// that gives 425. An aspect of zero or less is treated as 1.
float ClassicMemory::CameraHalfHeight(float columnPitch, float aspect) {
    const float across =
        static_cast<float>(Config::CLASSIC_MEMORY_COLUMN_COUNT) * columnPitch + SCREEN_MARGIN;
    return aspect > 0.0f ? across / (2.0f * aspect) : across / 2.0f;
}

void ClassicMemory::Start() {
    // The stream is named after the location; the deal and the shuffle both draw from it, in that
    // order.
    random_ = engine::Random::Stream("classic_memory:" + GameManager::LocationId);
    BuildItemList();
    Deal();
    // Has to follow Deal, which sets the column pitch the camera is sized by.
    SizeCamera();
    if (pairsDealt_ == 0) {
        engine::Log::Error("memory: \"{}\" has no items to deal; back to the map",
                           GameManager::LocationId);
        Finish();
        return;
    }
    Invoke(SHUFFLE_DELAY, [this] { Shuffle(); });
}

void ClassicMemory::BuildItemList() {
    items.clear();
    ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetAllLayersByScene");
        return;
    }
    const std::vector<Layer>* layers =
        content->GetAllLayersByScene(GameManager::LocationId, GameManager::SceneVersion);
    // Leaving the list empty is enough here: Deal then makes no pairs and Start goes back to the
    // map.
    if (layers == nullptr) {
        engine::Log::Error("memory: no layout of \"{}\" is cached", GameManager::LocationId);
        return;
    }
    for (const Layer& layer : *layers) {
        if (static_cast<Layer::LayerType>(layer.type) == Layer::LayerType::Item) {
            items.push_back(layer.name);
        }
    }
}

void ClassicMemory::Deal() {
    const int wanted = Config::CLASSIC_MEMORY_PAIR_NUMBER;
    // A short layout deals what it has and ends after its last pair.
    if (static_cast<int>(items.size()) < wanted) {
        engine::Log::Warn("memory: \"{}\" has {} items, fewer than {} pairs",
                          GameManager::LocationId, items.size(), wanted);
    }
    for (int p = 0; p < wanted && !items.empty(); ++p) {
        // The drawn index is used directly, so Range must leave out its upper bound. Erasing the
        // entry keeps it from being drawn again.
        const int i = random_.Range(0, static_cast<int>(items.size()));
        const std::string itemId = items[static_cast<size_t>(i)];
        items.erase(items.begin() + i);
        for (int copy = 0; copy < 2; ++copy) {
            engine::GameObject* go = cardTemplate != nullptr ? cardTemplate(transform()) : nullptr;
            ClassicMemoryCard* card =
                go != nullptr ? go->GetComponent<ClassicMemoryCard>() : nullptr;
            if (card == nullptr) {
                engine::Log::Error("memory: the card template makes no card");
                return;
            }
            go->SetName(itemId + "_" + std::to_string(copy));
            card->Create(itemId);
            cards.emplace_back(card);
        }
        // Counted only once both copies exist, since Resolve compares the matches found with this
        // number to end the game.
        ++pairsDealt_;
    }
    if (cards.empty()) {
        return;
    }
    // The first card speaks for all, as they share one back sprite.
    const engine::Vec2 size = cards.front()->GetCardSize();
    width = size.x + CARD_GAP;
    const int n = static_cast<int>(cards.size());
    for (int i = 0; i < n; ++i) {
        if (ClassicMemoryCard* card = cards[static_cast<size_t>(i)].Get()) {
            const engine::Vec2 at = GridPosition(i, n, size);
            const float z = card->transform()->localPosition().z;
            card->transform()->SetLocalPosition({at.x, at.y, z});
        }
    }
}

void ClassicMemory::SizeCamera() {
    engine::Camera* camera = classicMemoryCamera.Get();
    if (camera == nullptr) {
        return;
    }
    // The width is still zero when no card was dealt; the fallback pitch is then 210.
    const float pitch = width > 0.0f ? width : kFallbackCardSize.x + CARD_GAP;
    camera->SetOrthographicSize(CameraHalfHeight(pitch, camera->aspect()));
}

// Deals the existing grid positions out again. All of them are collected before any card moves,
// and each is removed once drawn, so no two cards end on the same spot; a card may draw its own.
void ClassicMemory::Shuffle() {
    std::vector<engine::Vec3> pool;
    pool.reserve(cards.size());
    for (const auto& card : cards) {
        if (card) {
            pool.push_back(card->transform()->localPosition());
        }
    }
    for (const auto& ref : cards) {
        ClassicMemoryCard* card = ref.Get();
        if (card == nullptr || pool.empty()) {
            continue;
        }
        const int i = random_.Range(0, static_cast<int>(pool.size()));
        const engine::Vec3 to = pool[static_cast<size_t>(i)];
        pool.erase(pool.begin() + i);
        engine::Transform* t = card->transform();
        const float z = t->localPosition().z;
        engine::Sequence& moves = engine::Tweens::NewSequence(t);
        // Every card first gathers at the centre, then moves out to its new place, half a second
        // each way. The card's own z is kept throughout.
        moves.Append(engine::Tweens::MoveLocal(t, {0.0f, 0.0f, z}, SHUFFLE_MOVE_SECONDS));
        moves.Append(engine::Tweens::MoveLocal(t, {to.x, to.y, z}, SHUFFLE_MOVE_SECONDS));
    }
    // Cards can be taken while they still move.
    canStart = true;
}

void ClassicMemory::Update() {
    // Exactly one finger counts, so a second one resting on the screen blocks play.
    if (!canStart || finished_ || engine::Input::touchCount() != 1) {
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    // Only the frame in which the touch begins takes a card; holding or dragging does nothing.
    // While a second card is set the pair is still being shown, and a third card is refused.
    if (touch.phase != engine::TouchPhase::Began ||
        engine::EventSystem::IsPointOverUI(touch.position) || secondCard.Get() != nullptr) {
        return;
    }
    engine::Camera* camera = classicMemoryCamera.Get();
    if (camera == nullptr) {
        camera = engine::Camera::main();
    }
    if (camera == nullptr) {
        return;
    }
    const engine::Vec2 world = camera->ScreenToWorldPoint(touch.position);
    engine::Collider2D* hit = engine::Collider2D::OverlapPointTopmost(world);
    ClassicMemoryCard* card =
        hit != nullptr ? hit->gameObject()->GetComponent<ClassicMemoryCard>() : nullptr;
    if (card == nullptr) {
        return;
    }
    // The collider search covers whatever lies under the finger, so a card this game did not deal
    // is ignored.
    const bool ours =
        std::any_of(cards.begin(), cards.end(), [card](const auto& c) { return c.Get() == card; });
    if (ours) {
        Take(card);
    }
}

void ClassicMemory::Take(ClassicMemoryCard* card) {
    // Off while the card is face up; otherwise a second tap on it would make it its own partner,
    // and its id would match itself.
    if (engine::BoxCollider2D* collider = card->CardCollider()) {
        collider->SetEnabled(false);
    }
    if (firstCard.Get() == nullptr) {
        firstCard = engine::Ref<ClassicMemoryCard>(card);
        card->TurnFaceUp();
        return;
    }
    secondCard = engine::Ref<ClassicMemoryCard>(card);
    card->TurnFaceUp();
    // The turn takes 0.3 of this one second, which leaves about 0.7 for looking at the second
    // card.
    Invoke(RESOLVE_SECONDS, [this] { Resolve(); });
}

void ClassicMemory::Resolve() {
    ClassicMemoryCard* first = firstCard.Get();
    ClassicMemoryCard* second = secondCard.Get();
    // Cleared before the outcome is known, so each path below leaves the table open for the next
    // turn.
    firstCard = {};
    secondCard = {};
    if (first == nullptr || second == nullptr) {
        return;
    }
    // Compared by item id and not by card. If a layout lists the same name twice and both are
    // dealt, any two of those four cards make a pair.
    if (first->Id() != second->Id()) {
        for (ClassicMemoryCard* card : {first, second}) {
            card->TurnFaceDown();
            if (engine::BoxCollider2D* collider = card->CardCollider()) {
                collider->SetEnabled(true);
            }
        }
        return;
    }
    // The colliders stay off from Take, so a matched card cannot be picked again while it shrinks.
    first->Remove();
    second->Remove();
    ++itemCount;
    // The map is requested in the same call that starts the last removal, without waiting for the
    // shrinking to end.
    if (itemCount >= pairsDealt_) {
        Finish();
    }
}

void ClassicMemory::Finish() {
    if (finished_) {
        return;
    }
    // Set before the scene load so that a repeated call cannot request the map twice and Update
    // takes no more cards.
    finished_ = true;
    canStart = false;
    engine::Engine::Get().scenes().LoadScene(Config::MAP_SCENE_ID);
}

// ---- scene ----

ClassicMemory* ClassicMemoryScene::Build() {
    engine::GameObject* cameraGo = engine::GameObject::Create("MainCamera");
    cameraGo->SetTag("MainCamera");
    // Ten units off the plane of the game's root, which sits at the origin.
    cameraGo->transform()->SetPosition({0.0f, 0.0f, kCameraZ});
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color::FromRgba8(38, 52, 44));

    engine::GameObject* root = engine::GameObject::Create("ClassicMemory");
    root->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    auto* game = root->AddComponent<ClassicMemory>();
    // Has to be set before Start runs: SizeCamera does nothing without it, and the view would then
    // not be fitted to the columns.
    game->classicMemoryCamera = engine::Ref<engine::Camera>(camera);
    return game;
}

}  // namespace game
