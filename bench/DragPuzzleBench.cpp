// Releases on a drag jigsaw of 48 pieces (8 x 6, 100 units each): every
// piece dropped at its left neighbour's side joins that neighbour's group,
// so each row grows into one group; then the relayering of 48 single pieces,
// which a long session reaches once the depth offsets of a size run out.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Selectable.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/minigames/puzzles/DragPuzzlesController.h"
#include "game/minigames/puzzles/Puzzle.h"
#include "game/minigames/puzzles/PuzzleSnapper.h"
#include "game/minigames/puzzles/PuzzlesCreator.h"
#include "tests/support/TestGame.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using game::Orvo::DragPuzzlesController;
using game::Orvo::Puzzle;

constexpr int kColumns = 8;
constexpr int kRows = 6;

// Hands the controller a copy of a list built beforehand, so the same pieces serve every round.
class FixedCreator : public game::Orvo::PuzzlesCreator {
public:
    std::vector<engine::Ref<Puzzle>> pieces;
    std::vector<engine::Ref<Puzzle>> CreatePuzzlesList() override { return pieces; }
};

// The game member is initialised before the constructor body runs, and must be, because that body
// creates game objects. The raw pointers do not own what they point to.
struct Board {
    std::unique_ptr<testsupport::TestGame> game = std::make_unique<testsupport::TestGame>();
    FixedCreator* creator = nullptr;
    DragPuzzlesController* controller = nullptr;
    std::vector<Puzzle*> pieces;

    Board() {
        auto* cam = engine::GameObject::Create("cam");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->SetOrthographicSize(540);
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->texture = engine::Texture::Solid("piece", 100, 100, 200, 180, 120);
        sprite->rect = {0, 0, 100, 100};
        sprite->pixelsPerUnit = 1;
        creator = engine::GameObject::Create("creator")->AddComponent<FixedCreator>();
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                auto* go = engine::GameObject::Create("p");
                go->AddComponent<engine::SpriteRenderer>(sprite);
                go->AddComponent<engine::Selectable>();
                auto* p = go->AddComponent<Puzzle>();
                // Centres the picture on the origin: x runs from -350 to 350 and y from -250 to
                // 250.
                go->transform()->SetPosition({c * 100.0f - 350, r * 100.0f - 250, 0});
                p->Initialize(go->transform()->position(), r == 0 || c == 0);
                // Both lists are filled row by row, so the piece at row r, column c has index r *
                // 8 + c.
                creator->pieces.emplace_back(p);
                pieces.push_back(p);
            }
        }
        controller = engine::GameObject::Create("puzzle")->AddComponent<DragPuzzlesController>();
        controller->_creator = creator;
        controller->_snapper =
            engine::GameObject::Create("snap")->AddComponent<game::Orvo::PuzzleSnapper>();
    }

    void Start() {
        controller->SetEnabled(true);
        controller->Initialize();
        for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
            std::vector<engine::Ref<Puzzle>> adj;
            // Neighbours stay within a row: piece 8 starts the second row, so it gets piece 9 but
            // not piece 7.
            if (i % kColumns > 0) {
                adj.emplace_back(pieces[i - 1]);
            }
            if (i % kColumns < kColumns - 1) {
                adj.emplace_back(pieces[i + 1]);
            }
            pieces[i]->SetAdjacents(std::move(adj));
            // Away from the picture, 300 units up and apart.
            pieces[i]->transform()->SetPosition({i * 150.0f - 3600, 900, 0});
        }
        // Releases end at once while the controller does not run frames.
        controller->SetEnabled(false);
    }
};

// Built on the first call and shared by both benchmarks, so each of them resets it with Clean and
// Start.
Board& TheBoard() {
    static Board board;
    return board;
}

void BM_DragJigsawJoinRows(benchmark::State& state) {
    Board& b = TheBoard();
    int64_t releases = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.controller->Clean();
        b.Start();
        state.ResumeTiming();
        for (int i = 0; i < static_cast<int>(b.pieces.size()); ++i) {
            // The first piece of a row has no left neighbour, so a round makes 6 x 7 = 42
            // releases.
            if (i % kColumns == 0) {
                continue;
            }
            Puzzle* p = b.pieces[i];
            // The group is assembled before the move and the release comes last. Going left to
            // right, the left neighbour has already been placed, so the row grows by one piece
            // each time.
            b.controller->AssemblyGroup(*p);
            p->transform()->SetPosition(
                DragPuzzlesController::GetDestinationOffset(*p, *b.pieces[i - 1]));
            b.controller->OnPuzzleDeselect(*p);
            ++releases;
        }
    }
    // Rate and invert together give the time per release: 42 releases in 84 microseconds show as 2
    // microseconds.
    state.counters["releases"] = benchmark::Counter(
        static_cast<double>(releases), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DragJigsawJoinRows)->Unit(benchmark::kMicrosecond);

// The set-up is done once, outside the loop, and undoes whatever the other benchmark joined.
void BM_DragJigsawRelayerSingles(benchmark::State& state) {
    Board& b = TheBoard();
    b.controller->Clean();
    b.Start();
    auto group = b.controller->GroupOf(*b.pieces[0]);
    for (auto _ : state) {
        // Put back before each call, so that every pass starts from the same offset whatever the
        // last call left there.
        b.controller->_groupsLayerOffset[1] = 1.0f;
        b.controller->SetLayerOffset(group);
    }
}
BENCHMARK(BM_DragJigsawRelayerSingles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
