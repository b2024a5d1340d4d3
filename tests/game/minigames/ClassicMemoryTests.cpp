#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ContentManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/minigames/legacy/ClassicMemory.h"
#include "game/minigames/legacy/MemoryRecords.h"
#include "game/save/DumpSave.h"
#include "game/save/PlayerManager.h"
#include "game/tools/DebugMemoryLoad.h"
#include "game/ui/UiCanvas.h"
#include "tests/game/hidden_object/HoHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace game {
namespace {

using namespace hotest;

constexpr const char* kLocation = "lucys_trunk";

ClassicMemory* Memory() {
    return engine::GameObject::FindObjectOfType<ClassicMemory>(true);
}

class ClassicMemoryTest : public ::testing::Test {
protected:
    void TearDown() override {
        ClassicMemory::CancelRequest();
        game.reset();
        ResetStatics();
    }

    // The location's bundle fetched as a launch does, then scene 3 as the pairs game.
    void Start(const std::string& location = kLocation) {
        game = BootToMap(dir.path());
        ASSERT_TRUE(game);
        ASSERT_TRUE(FetchLocation(*game, location));
        SetLaunchState(location);
        ClassicMemory::PlayNextScene(location);
        game->LoadScene(Config::CLASSIC_MEMORY_SCENE_ID);
        ASSERT_TRUE(game->RunUntil([] { return Memory() != nullptr && !Memory()->cards.empty(); },
                                   60, "the deal"));
    }

    // Runs past the shuffle's moves (0.2 s wait, two moves of 0.5 s).
    void RunPastShuffle() { game->StepSeconds(1.4); }

    engine::Vec2 ScreenOf(ClassicMemoryCard* card) {
        return Memory()->classicMemoryCamera->WorldToScreenPoint(
            card->transform()->position().xy());
    }

    // A finger down on the card for a frame, then lifted.
    void TapCard(ClassicMemoryCard* card) {
        const engine::Vec2 at = ScreenOf(card);
        game->TouchDown(at);
        game->Step();
        game->TouchUp(at);
        game->Step();
    }

    std::vector<ClassicMemoryCard*> Cards() {
        std::vector<ClassicMemoryCard*> out;
        for (const auto& c : Memory()->cards) {
            out.push_back(c.Get());
        }
        return out;
    }

    // The two cards of an item, and a card of another item.
    ClassicMemoryCard* Twin(ClassicMemoryCard* card) {
        for (ClassicMemoryCard* c : Cards()) {
            if (c != card && c->Id() == card->Id()) {
                return c;
            }
        }
        return nullptr;
    }
    ClassicMemoryCard* Other(ClassicMemoryCard* card) {
        for (ClassicMemoryCard* c : Cards()) {
            if (c->Id() != card->Id() && c->gameObject()->activeSelf()) {
                return c;
            }
        }
        return nullptr;
    }

    // The dealt pairs, each as its two cards, in deal order.
    std::vector<std::pair<ClassicMemoryCard*, ClassicMemoryCard*>> Pairs() {
        std::vector<std::pair<ClassicMemoryCard*, ClassicMemoryCard*>> out;
        for (ClassicMemoryCard* card : Cards()) {
            if (card->gameObject()->name().back() == '0') {
                out.emplace_back(card, Twin(card));
            }
        }
        return out;
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::TestGame> game;
};

// The deal: sixteen pairs of the layout's item layers, named by item and copy,
// in a grid of eight columns that fills the screen's width; no hidden-object play.
TEST_F(ClassicMemoryTest, DealsSixteenPairsOfTheLayoutsItemsInEightColumns) {
    Start();
    ClassicMemory* memory = Memory();
    EXPECT_EQ(GameManager::HOSceneLogic.Get(), nullptr);
    ASSERT_EQ(memory->cards.size(), 32u);
    EXPECT_EQ(memory->PairsDealt(), 16);

    std::set<std::string> layoutItems;
    for (const Layer& layer :
         *GameManager::ContentManager->GetAllLayersByScene(kLocation, GameManager::SceneVersion)) {
        if (layer.type == static_cast<int32_t>(Layer::LayerType::Item)) {
            layoutItems.insert(layer.name);
        }
    }
    ASSERT_GE(layoutItems.size(), 17u) << "the sample keeps one item undealt";
    std::map<std::string, std::set<std::string>> names;
    for (ClassicMemoryCard* card : Cards()) {
        EXPECT_TRUE(layoutItems.count(card->Id())) << card->Id();
        names[card->Id()].insert(card->gameObject()->name());
        ASSERT_TRUE(card->item);
        EXPECT_EQ(card->item->name(), card->Id());
        EXPECT_FALSE(card->item->activeSelf()) << "face down";
        ASSERT_TRUE(card->cardRenderer->sprite()) << "card art";
        EXPECT_EQ(card->cardRenderer->sprite()->name, ClassicMemoryCard::BACK_SPRITE);
    }
    EXPECT_EQ(names.size(), 16u);
    for (const auto& [id, set] : names) {
        EXPECT_EQ(set, (std::set<std::string>{id + "_0", id + "_1"}));
    }
    // The undealt items stay in the list.
    EXPECT_EQ(memory->items.size(), layoutItems.size() - 16);

    // Before the shuffle the pairs lie side by side in the grid.
    const engine::Vec2 size = memory->cards.front()->GetCardSize();
    EXPECT_FLOAT_EQ(memory->width, size.x + ClassicMemory::CARD_GAP);
    for (int i = 0; i < 32; ++i) {
        const engine::Vec2 at = ClassicMemory::GridPosition(i, 32, size);
        EXPECT_FLOAT_EQ(memory->cards[i]->transform()->localPosition().x, at.x) << i;
        EXPECT_FLOAT_EQ(memory->cards[i]->transform()->localPosition().y, at.y) << i;
    }
    engine::Camera* camera = memory->classicMemoryCamera.Get();
    EXPECT_FLOAT_EQ(camera->orthographicSize(),
                    (8.0f * memory->width + 20.0f) / (2.0f * camera->aspect()));
    EXPECT_FALSE(memory->canStart);

    // After the shuffle every card is on screen and no two share a place.
    RunPastShuffle();
    EXPECT_TRUE(memory->canStart);
    std::set<std::pair<int, int>> places;
    for (ClassicMemoryCard* card : Cards()) {
        const engine::Vec2 s = ScreenOf(card);
        EXPECT_TRUE(s.x > 0 && s.x < 1920 && s.y > 0 && s.y < 1080) << card->gameObject()->name();
        places.insert({static_cast<int>(std::lround(card->transform()->localPosition().x)),
                       static_cast<int>(std::lround(card->transform()->localPosition().y))});
    }
    EXPECT_EQ(places.size(), 32u);
}

// The grid for a given card size and the camera that shows its eight columns.
TEST(ClassicMemoryGridTest, PositionsAndCameraFollowTheCardSize) {
    struct Case {
        int index;
        int count;
        engine::Vec2 card;
        engine::Vec2 at;
    };
    // Pitch 210 x 160: columns from -735 to 735, four rows from -240 to 240.
    const Case cases[] = {
        {0, 32, {200, 150}, {-735, -240}},
        {7, 32, {200, 150}, {735, -240}},
        {8, 32, {200, 150}, {-735, -80}},
        {31, 32, {200, 150}, {735, 240}},
        {17, 32, {200, 150}, {-525, 80}},
        // Five pairs: one short row of ten centred as two rows.
        {0, 10, {100, 100}, {-385, -55}},
        {9, 10, {100, 100}, {-275, 55}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 at = ClassicMemory::GridPosition(c.index, c.count, c.card);
        EXPECT_FLOAT_EQ(at.x, c.at.x) << c.index << "/" << c.count;
        EXPECT_FLOAT_EQ(at.y, c.at.y) << c.index << "/" << c.count;
    }
    EXPECT_FLOAT_EQ(ClassicMemory::CameraHalfHeight(210.0f, 16.0f / 9.0f), 1700.0f * 9.0f / 32.0f);
    EXPECT_FLOAT_EQ(ClassicMemory::CameraHalfHeight(110.0f, 4.0f / 3.0f), 900.0f * 3.0f / 8.0f);
}

// Taking cards: one can be taken while the shuffle still moves it, a face-up
// card cannot be taken again, taps while two cards are up are ignored, and a
// wrong pair turns back and can be taken again.
TEST_F(ClassicMemoryTest, CardsAreTakenOnceAndTapsWaitForTheResolve) {
    Start();
    ClassicMemory* memory = Memory();
    // The shuffle starts 0.2 s in and its moves run for a second.
    game->StepSeconds(0.3);
    ASSERT_TRUE(memory->canStart);
    ASSERT_TRUE(engine::Tweens::IsTweening(memory->cards[0]->transform())) << "still moving";
    game->StepSeconds(0.6);  // on their way to their drawn places
    // Moving cards cross: the tap takes whichever lies on top there.
    TapCard(memory->cards[0].Get());
    ClassicMemoryCard* first = memory->firstCard.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(engine::Tweens::IsTweening(first->transform())) << "taken while it moves";
    EXPECT_FALSE(first->CardCollider()->enabled());
    game->StepSeconds(0.8);
    EXPECT_TRUE(first->item->activeSelf()) << "face up";
    EXPECT_EQ(first->cardRenderer->sprite()->name, ClassicMemoryCard::FACE_SPRITE);

    // A second tap on the face-up card does nothing.
    TapCard(first);
    EXPECT_EQ(memory->firstCard.Get(), first);
    EXPECT_EQ(memory->secondCard.Get(), nullptr);

    ClassicMemoryCard* wrong = Other(first);
    TapCard(wrong);
    EXPECT_EQ(memory->secondCard.Get(), wrong);
    // During the second's resolve no third card turns.
    ClassicMemoryCard* third = Other(first);
    for (ClassicMemoryCard* c : Cards()) {
        if (c != first && c != wrong && c->Id() != wrong->Id()) {
            third = c;
            break;
        }
    }
    game->StepSeconds(0.4);
    TapCard(third);
    EXPECT_TRUE(third->CardCollider()->enabled());
    EXPECT_NE(memory->firstCard.Get(), third);
    game->StepSeconds(0.5);
    EXPECT_FALSE(third->IsFaceUp());

    // The resolve turns the wrong pair back, and both can be taken again.
    game->StepSeconds(0.6);
    EXPECT_EQ(memory->firstCard.Get(), nullptr);
    EXPECT_EQ(memory->secondCard.Get(), nullptr);
    EXPECT_TRUE(first->CardCollider()->enabled());
    EXPECT_TRUE(wrong->CardCollider()->enabled());
    game->StepSeconds(0.4);
    EXPECT_FALSE(first->item->activeSelf());
    EXPECT_EQ(first->cardRenderer->sprite()->name, ClassicMemoryCard::BACK_SPRITE);
    EXPECT_EQ(memory->itemCount, 0);
    TapCard(first);
    EXPECT_EQ(memory->firstCard.Get(), first);
}

// A tap that starts over the interface turns no card.
TEST_F(ClassicMemoryTest, ATapOverTheInterfaceTurnsNothing) {
    Start();
    RunPastShuffle();
    ClassicMemoryCard* card = Memory()->cards[5].Get();
    // An interface panel over that card.
    engine::RectTransform* canvas = UiCanvas::Create("Cover", 10);
    engine::RectTransform* rt = engine::RectTransform::Create("Panel", canvas);
    rt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({120.0f, 120.0f});
    rt->SetAnchoredPosition(ScreenOf(card));
    rt->gameObject()->AddComponent<engine::Image>()->raycastTarget = true;
    game->Step();
    TapCard(card);
    EXPECT_EQ(Memory()->firstCard.Get(), nullptr);
    EXPECT_TRUE(card->CardCollider()->enabled());
    canvas->gameObject()->SetActive(false);
    game->Step();
    TapCard(card);
    EXPECT_EQ(Memory()->firstCard.Get(), card);
}

// Every pair found: the cards go, and after the sixteenth the map loads with
// no summary, no reward and nothing saved.
TEST_F(ClassicMemoryTest, TheSixteenthPairLoadsTheMapAndGrantsNothing) {
    Start();
    RunPastShuffle();
    PlayerManager* player = GameManager::PlayerManager.Get();
    std::map<int, int32_t> resources;
    for (int r = 0; r < Config::RESOURCES_COUNT; ++r) {
        resources[r] = player->GetResource(static_cast<Config::Resources>(r));
    }
    const int32_t stars = player->GetStars(GameManager::MapId, GameManager::SectorId, kLocation);
    int found = 0;
    // The last match unloads the scene: its cards are not looked at after it.
    for (const auto& [card, twin] : Pairs()) {
        const std::string id = card->Id();
        TapCard(card);
        TapCard(twin);
        game->StepSeconds(1.2);
        ++found;
        if (found < 16) {
            EXPECT_FALSE(card->gameObject()->activeSelf()) << id;
            EXPECT_FALSE(twin->gameObject()->activeSelf()) << id;
            EXPECT_EQ(Memory()->itemCount, found);
            EXPECT_EQ(engine::Engine::Get().scenes().activeSceneIndex(),
                      Config::CLASSIC_MEMORY_SCENE_ID);
        }
    }
    EXPECT_EQ(found, 16);
    ASSERT_TRUE(game->RunUntil(
        [] { return engine::Engine::Get().scenes().activeSceneIndex() == Config::MAP_SCENE_ID; },
        120, "the map"));
    ASSERT_TRUE(RunToMap(*game));
    // What a play pays (the town's other timers run on their own meanwhile).
    for (Config::Resources r :
         {Config::Resources::MAIN_CURRENCY, Config::Resources::SPECIAL_CURRENCY}) {
        EXPECT_EQ(GameManager::PlayerManager->GetResource(r), resources[static_cast<int>(r)])
            << static_cast<int>(r);
    }
    EXPECT_EQ(
        GameManager::PlayerManager->GetStars(GameManager::MapId, GameManager::SectorId, kLocation),
        stars);
}

// A layout of five items deals five pairs and ends after the fifth.
TEST_F(ClassicMemoryTest, AShortLayoutDealsWhatItHasAndEnds) {
    game = BootToMap(dir.path());
    ASSERT_TRUE(FetchLocation(*game, kLocation));
    SetLaunchState(kLocation);
    // The cached layout cut down to five items.
    ContentManager* content = GameManager::ContentManager.Get();
    const std::string key = ContentManager::LayersKey(kLocation, GameManager::SceneVersion);
    std::vector<Layer>& layers = content->layers[key];
    int kept = 0;
    layers.erase(std::remove_if(layers.begin(), layers.end(),
                                [&kept](const Layer& l) {
                                    return l.type == static_cast<int32_t>(Layer::LayerType::Item) &&
                                           ++kept > 5;
                                }),
                 layers.end());
    ClassicMemory::PlayNextScene(kLocation);
    game->LoadScene(Config::CLASSIC_MEMORY_SCENE_ID);
    ASSERT_TRUE(game->RunUntil([] { return Memory() != nullptr && !Memory()->cards.empty(); }, 60,
                               "the deal"));
    EXPECT_EQ(Memory()->PairsDealt(), 5);
    ASSERT_EQ(Memory()->cards.size(), 10u);
    EXPECT_TRUE(Memory()->items.empty());
    RunPastShuffle();
    int played = 0;
    for (const auto& [card, twin] : Pairs()) {
        TapCard(card);
        TapCard(twin);
        game->StepSeconds(1.2);
        if (++played < 5) {
            EXPECT_EQ(Memory()->itemCount, played);
        }
    }
    EXPECT_EQ(played, 5);
    ASSERT_TRUE(game->RunUntil(
        [] { return engine::Engine::Get().scenes().activeSceneIndex() == Config::MAP_SCENE_ID; },
        120, "the map"));
}

// The debug row starts the location as the pairs game; the next start of the
// same location is the hidden-object play again.
TEST(ClassicMemoryDebugTest, TheDebugRowStartsTheLocationAsThePairsGame) {
    ResetStatics();
    testsupport::TempDir dir;
    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    o.dataDir = dir.path();
    o.debugTools = true;
    auto game = std::make_unique<testsupport::TestGame>(o);
    ASSERT_TRUE(RunToMap(*game));
    std::vector<std::string> rows;
    DebugMemoryLoad* row = nullptr;
    for (DebugMemoryLoad* r : engine::GameObject::FindObjectsOfType<DebugMemoryLoad>(true)) {
        rows.push_back(r->gameObject()->name());
        if (r->locationId == kLocation) {
            row = r;
        }
    }
    // One row per hidden-object location of the sample, and none for the stories.
    EXPECT_EQ(rows.size(), 7u);
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), "memory_lucys_trunk") != rows.end());
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), "memory_old_well") == rows.end());
    ASSERT_NE(row, nullptr);
    GameManager::SectorId = "";
    row->OnClickLoad();
    EXPECT_EQ(GameManager::LocationId, kLocation);
    EXPECT_EQ(GameManager::SectorId, "sector_46");
    ASSERT_TRUE(Until(
        *game, [] { return Memory() != nullptr && !Memory()->cards.empty(); }, 4000,
        "the pairs game"));
    EXPECT_EQ(GameManager::HOSceneLogic.Get(), nullptr);
    EXPECT_EQ(Memory()->PairsDealt(), 16);
    // The request was taken: scene 3 builds the hidden-object play next time.
    EXPECT_FALSE(ClassicMemory::TakeRequest(kLocation));
    game.reset();
    ResetStatics();
}

// The game as its binary runs it: from a fresh start to the map, the debug
// panel's row, the pairs played one by one back to the map, nothing granted.
TEST(ClassicMemoryScriptTest, APairsGameFromTheDebugPanelIsPlayedBackToTheMap) {
    ResetStatics();
    testsupport::TempDir dir;
    const testsupport::ScriptRun run = testsupport::PlayScript(
        dir.path(), "memory_game.txt", {"memory_grid.png", "memory_two_up.png"},
        {"--seed", "1", "--debug-tools"});
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(DumpSave(run.dataDir.string(), out, err), 0) << err.str();
    const nlohmann::json save = nlohmann::json::parse(out.str());
    for (const auto& row : save["resourceData"]) {
        if (row["type"].get<int>() == static_cast<int>(Config::Resources::MAIN_CURRENCY)) {
            EXPECT_EQ(row["value"].get<int32_t>(), 2500) << "the starting coins, nothing won";
        }
    }
}

// The board lookups answer -1 or nothing without boards, and by id with them.
TEST(MemoryManagerTest, LookupsWithAndWithoutBoards) {
    testsupport::TestGame game;
    auto* manager = engine::GameObject::Create("Memory")->AddComponent<MemoryManager>();
    EXPECT_EQ(manager->GetPoints("a"), -1);
    EXPECT_EQ(manager->GetSizeX("a"), -1);
    EXPECT_EQ(manager->GetSizeY("a"), -1);
    EXPECT_FALSE(manager->GetElements("a").has_value());
    EXPECT_FALSE(manager->GetElementId("a", 0).has_value());
    manager->boards = std::vector<MemoryBoard>{{"a", 4, 3, 50, {{"x"}, {"y"}}}};
    EXPECT_EQ(manager->GetBoardId(0), "a");
    EXPECT_EQ(manager->GetBoardId("a"), "a");
    EXPECT_EQ(manager->GetPoints("a"), 50);
    EXPECT_EQ(manager->GetSizeX("a"), 4);
    EXPECT_EQ(manager->GetSizeY("a"), 3);
    EXPECT_EQ(manager->GetElementId("a", 1), "y");
    EXPECT_EQ(manager->GetElementId("a", "x"), "x");
    EXPECT_FALSE(manager->GetElementId("a", "z").has_value());
}

}  // namespace
}  // namespace game
