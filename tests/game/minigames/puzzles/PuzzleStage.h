#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/FingerEvents.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/puzzles/Puzzle.h"
#include "game/minigames/puzzles/PuzzlesCreator.h"
#include "tests/support/TestGame.h"

#include <memory>
#include <string>
#include <vector>

namespace game::puzzletest {

// A creator that hands out pieces made beforehand, so a puzzle kind can be
// played without an atlas.
class FixedCreator : public Orvo::PuzzlesCreator {
public:
    std::vector<engine::Ref<Orvo::Puzzle>> pieces;
    std::vector<engine::Ref<Orvo::Puzzle>> CreatePuzzlesList() override { return pieces; }
};

// A solid square sprite, one world unit per pixel: its alpha is its shape.
inline engine::SpritePtr Square(int size) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = "square";
    s->texture = engine::Texture::Solid("square", size, size, 200, 180, 120);
    s->rect = {0, 0, static_cast<float>(size), static_cast<float>(size)};
    s->pixelsPerUnit = 1;
    return s;
}

inline engine::Camera* MainCamera() {
    auto* go = engine::GameObject::Create("cam");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(540);
    return cam;
}

// A tappable piece at its place; Initialize has made that its destination.
inline Orvo::Puzzle* MakePiece(const std::string& name, engine::Vec2 at, int size = 100) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::SpriteRenderer>(Square(size));
    go->AddComponent<engine::Selectable>();
    auto* piece = go->AddComponent<Orvo::Puzzle>();
    go->transform()->SetPosition({at.x, at.y, 0.0f});
    piece->Initialize(go->transform()->position(), false);
    return piece;
}

// The board's touch parts: a selection on finger down and a finger-down
// source, switched on by the puzzle kind.
struct Board {
    engine::Selector* selection;
    engine::FingerEvents* fingerDown;
};

inline Board MakeBoard() {
    auto* go = engine::GameObject::Create("board");
    auto* selector = go->AddComponent<engine::Selector>();
    selector->trigger = engine::Selector::Trigger::Down;
    auto* down = go->AddComponent<engine::FingerEvents>();
    down->SetEnabled(false);
    return {selector, down};
}

// World point -> screen point for the camera MainCamera makes at 1920 x 1080.
inline engine::Vec2 Screen(engine::Vec3 world) {
    return {world.x + 960.0f, world.y + 540.0f};
}

}  // namespace game::puzzletest
