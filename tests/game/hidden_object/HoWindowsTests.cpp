/*
 * Checks the scene's smaller windows in an opened location, without playing a search. The fixture
 * boots the game and enters the start location, so the windows come from the scene's own factory
 * and canvas. The special-object window is filled over and over by mode, the factory is asked for
 * each entry it knows, and the inventory view is put together by hand and filled from an item and
 * the player's inventory.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hidden_object/InventoryContainer.h"
#include "game/hidden_object/InventoryItem.h"
#include "game/hidden_object/InventorySlot.h"
#include "game/hidden_object/Material.h"
#include "tests/game/hidden_object/HoPlayHarness.h"

#include "game/story/dialog/NewDialogWindow.h"

#include <gtest/gtest.h>

// The scene's small windows and views: the special-object window by search
// mode, the window factory's entries, and the inventory view.
namespace game {
namespace {

using namespace hoplay;
using T = HoType::Type;

class HoWindowsTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests may count on the
    // scene being open.
    void SetUp() override {
        game = BootWith(data.path(), "launch_progress.json");
        ASSERT_TRUE(OpenLocation(*game, "lucys_trunk"));
    }
    // The game goes before the statics are reset, and the data folder, declared first, is
    // destroyed last.
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(HoWindowsTest, TheSpecialObjectWindowShowsThePictureOrTheNameByMode) {
    SpecialItemWindow* window = SpecialWindow();
    ASSERT_NE(window, nullptr);
    // Separates the group from its content: the two challenge modes switch on a slot but leave its
    // text or picture empty, and Neither switches on no slot at all.
    enum class Shows { Picture, Name, WordGroupOnly, PictureGroupOnly, Neither };
    struct Case {
        T mode;
        Shows shows;
    };
    const std::vector<Case> cases = {
        {T::IMAGES, Shows::Picture},
        {T::SHAPES, Shows::Picture},
        {T::BLINDS, Shows::Picture},
        {T::WORDS, Shows::Name},
        {T::ANAGRAM, Shows::Name},
        {T::TEST, Shows::Name},
        {T::DIFFERENCES, Shows::Neither},
        {T::NONE, Shows::Neither},
        {T::CHALLENGE_WORD, Shows::WordGroupOnly},
        {T::CHALLENGE_SHAPE, Shows::PictureGroupOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Emptied before each case, since the same window is used throughout and a name or picture
        // from the case before would pass for a new one.
        window->specialItemText->SetText("");
        window->specialItemImage->SetSprite(nullptr);
        window->Create("old_letter", c.mode);
        const bool picture = c.shows == Shows::Picture || c.shows == Shows::PictureGroupOnly;
        const bool word = c.shows == Shows::Name || c.shows == Shows::WordGroupOnly;
        EXPECT_EQ(window->imageSlot->activeSelf(), picture);
        EXPECT_EQ(window->wordSlot->activeSelf(), word);
        EXPECT_EQ(window->specialItemText->text(), c.shows == Shows::Name ? "Old Letter" : "");
        EXPECT_EQ(window->specialItemImage->sprite() != nullptr, c.shows == Shows::Picture);
    }
    // The loop value changes nothing.
    window->Create("old_letter", T::WORDS);
    // Called right after WORDS, whose word slot must still be active, so this mode leaves the
    // earlier layout alone.
    window->Create("old_letter", T::LOOPED_MODES);
    EXPECT_TRUE(window->wordSlot->activeSelf());
}

// Walks through the whole enum, so an entry the factory does not make has to come back as null,
// and exactly twelve are made.
TEST_F(HoWindowsTest, TheFactoryMakesOnlyTheWindowsThisSceneHas) {
    HOWindowsCreator* creator = Ui()->windowsCreator.Get();
    ASSERT_EQ(creator->windows.size(), 12u);
    for (int i = 0; i < HOWindowsCreator::WINDOW_COUNT; ++i) {
        const auto w = static_cast<HOWindowsCreator::Window>(i);
        using W = HOWindowsCreator::Window;
        const bool made =
            w == W::PauseWindow || w == W::SummaryWindow || w == W::SpecialItemWindow ||
            w == W::NewDialogWindow || w == W::FailureWindow || w == W::FacebookConnectHOWindow ||
            w == W::ExternalShopWindow || w == W::EnergyWindow || w == W::AdEnergyWindow ||
            w == W::NoAdWindow || w == W::AdEnergyForAdWindow || w == W::ChallengeSummaryWindow;
        EXPECT_EQ(creator->Get(w) != nullptr, made) << i;
    }
    // Being made does not mean being shown: the window starts inactive.
    EXPECT_FALSE(SpecialWindow()->gameObject()->activeSelf());
    // The dialog window is, and it is the one the factory made.
    Ui()->ShowNewDialogWindow();
    EXPECT_TRUE(GameManager::WindowManager->HasWindowType<NewDialogWindow>());
    EXPECT_EQ(GameManager::WindowManager->CurrentWindow(), creator->NewDialogWindow());
}

TEST_F(HoWindowsTest, TheInventoryViewFadesTheObjectsNotYetFound) {
    // The view is built here piece by piece, with only the parts Create is checked on: a parent
    // for the slots, a title and the slot template.
    engine::RectTransform* root =
        engine::RectTransform::Create("Inventory", Ui()->windowsCanvas->transform());
    auto* view = root->gameObject()->AddComponent<InventoryContainer>();
    engine::RectTransform* content = engine::RectTransform::Create("Slots", root);
    view->slotsContent = engine::Ref<engine::GameObject>(content->gameObject());
    view->titleText = engine::Ref<engine::Text>(root->gameObject()->AddComponent<engine::Text>());
    view->slotTemplate = &InventorySlot::BuildTemplate;
    InventoryItem item;
    item.mapId = "orvo";
    item.sectorId = "sector_46";
    item.locationId = "lucys_trunk";
    // Positions 1 and 2 are left unset, and the view makes no slots for them: two entries give two
    // slots, in the order of their positions.
    item.items[0] = "old_letter";
    item.items[3] = "music_box";
    // Only the letter is added, so the music box is the one that has to appear faded.
    GameManager::PlayerManager->Inventory().AddToInventory("orvo", "sector_46", "lucys_trunk",
                                                           "old_letter");
    view->Create(item);
    // The title joins the location's display name and the sector's, looked up from the ids in the
    // item.
    EXPECT_EQ(view->titleText->text(), "Lucy's Trunk - Lantern Lane");
    std::vector<InventorySlot*> slots =
        content->gameObject()->GetComponentsInChildren<InventorySlot>();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_TRUE(slots[0]->IsOwned());
    EXPECT_TRUE(slots[0]->backgroundOn->activeSelf());
    EXPECT_FLOAT_EQ(slots[0]->slotImage->color().a, 1.0f);
    EXPECT_EQ(slots[0]->slotText->text(), "Old Letter");
    EXPECT_FALSE(slots[1]->IsOwned());
    EXPECT_FALSE(slots[1]->backgroundOn->activeSelf());
    EXPECT_FLOAT_EQ(slots[1]->slotImage->color().a, InventorySlot::NOT_OWNED_ALPHA);
    // Besides the lower alpha, the slot of an object not yet found has its material tinted; the
    // green part stands for the tint here.
    EXPECT_FLOAT_EQ(slots[1]->MaterialCopy()->GetFloat("_Color.g"), 0.55f);
    // Made again, the view holds the new slots only.
    view->Create(item);
    // A frame passes before the count. Slots left over from the first Create would make it 4.
    game->StepFrames(1);
    EXPECT_EQ(content->gameObject()->GetComponentsInChildren<InventorySlot>().size(), 2u);
}

}  // namespace
}  // namespace game
