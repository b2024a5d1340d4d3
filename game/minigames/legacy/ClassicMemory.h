#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

#include <string>
#include <vector>

namespace engine {
class BoxCollider2D;
class Camera;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

// One card of the pairs game: its back, its face and, on the face, the
// picture of the item it stands for.
class ClassicMemoryCard final : public engine::Component {
public:
    static constexpr const char* BACK_SPRITE = "memorycard_revers";
    static constexpr const char* FACE_SPRITE = "memorycard_avers";
    static constexpr double TURN_HALF_SECONDS = 0.15;
    static constexpr double REMOVE_SECONDS = 0.1;

    std::string id;
    engine::Ref<engine::Transform> cardTransform;
    engine::Ref<engine::SpriteRenderer> cardRenderer;
    engine::Ref<engine::GameObject> item;
    engine::Ref<engine::BoxCollider2D> cardCollider;

    const std::string& Id() const { return id; }
    engine::BoxCollider2D* CardCollider() const { return cardCollider.Get(); }

    void Create(const std::string& itemId);
    // The back sprite's texture size in pixels.
    engine::Vec2 GetCardSize() const;
    void TurnFaceUp();
    void TurnFaceDown();
    void Remove();
    bool IsFaceUp() const { return faceUp_; }

    // The card object: sprite, box collider and this component.
    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    void Turn(bool faceUp);
    bool faceUp_ = false;
};

// The pairs game on the items of a hidden-object location: its item pictures
// on face-down cards in eight columns; two cards turned at a time, a match
// leaves the table, and after the last pair the town map loads. It grants and
// saves nothing.
class ClassicMemory final : public engine::Component {
public:
    static constexpr float CARD_GAP = 10.0f;
    static constexpr float SCREEN_MARGIN = 20.0f;
    static constexpr double SHUFFLE_DELAY = 0.2;
    static constexpr double SHUFFLE_MOVE_SECONDS = 0.5;
    static constexpr double RESOLVE_SECONDS = 1.0;

    using CardTemplate = engine::GameObject* (*)(engine::Transform* parent);

    engine::Ref<engine::Camera> classicMemoryCamera;
    CardTemplate cardTemplate = &ClassicMemoryCard::BuildTemplate;
    std::vector<std::string> items;
    std::vector<engine::Ref<ClassicMemoryCard>> cards;
    engine::Ref<ClassicMemoryCard> firstCard;
    engine::Ref<ClassicMemoryCard> secondCard;
    int itemCount = 0;
    bool canStart = false;
    float width = 0.0f;

    // The next scene 3 of that location builds this game instead of the
    // hidden-object play. Taken once by the scene's builder.
    static void PlayNextScene(const std::string& locationId) { requested_ = locationId; }
    static bool TakeRequest(const std::string& locationId);
    static void CancelRequest() { requested_.clear(); }

    // Where card `index` of `count` lies before the shuffle.
    static engine::Vec2 GridPosition(int index, int count, engine::Vec2 cardSize);
    // The camera's half-height that fits the eight columns and a margin across the screen.
    static float CameraHalfHeight(float columnPitch, float aspect);

    int PairsDealt() const { return pairsDealt_; }
    bool Resolving() const { return secondCard.Get() != nullptr; }

protected:
    void Start() override;
    void Update() override;

private:
    void BuildItemList();
    void Deal();
    void SizeCamera();
    void Shuffle();
    void Take(ClassicMemoryCard* card);
    void Resolve();
    void Finish();

    engine::Random random_;
    int pairsDealt_ = 0;
    bool finished_ = false;
    static inline std::string requested_;
};

// Scene 3 when it holds the pairs game: its camera and the game at the world
// origin, and nothing of the interface over the cards.
class ClassicMemoryScene {
public:
    static ClassicMemory* Build();
};

}  // namespace game
