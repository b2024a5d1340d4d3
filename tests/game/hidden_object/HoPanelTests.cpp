/*
 * Checks the item panel at two levels. The label tests call the static text functions of
 * HoWordSlot with a seeded random source and need no running game. The HoPanelTest cases boot a
 * game into one picture, hand the panel a list of items and a mode through CreateSlots, and read
 * the slots back. Taking an item is played by dispatching OnItemTaked, and StepSeconds then lets
 * the slot's timed change run. Panel, logic and event manager are reached through shared state,
 * which the fixture resets after a test.
 */
#include "engine/core/Random.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/hidden_object/HoFindDifferencesSlot.h"
#include "game/hidden_object/HoImageSlot.h"
#include "game/hidden_object/HoSpecialItemSlot.h"
#include "game/hidden_object/HoWordSlot.h"
#include "game/localization/LanguageManager.h"
#include "tests/game/hidden_object/HoHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

// The item panel: how each search mode writes an item, which item can be
// tapped, and how slots refill.
namespace game {
namespace {

using namespace hotest;
using T = HoType::Type;

// Counts whole code points, so a decoded ü is one letter. std::count returns a signed number; the
// cast lets the result be compared with 2u or a size_t without mixing signs.
size_t Count(const std::u32string& s, char32_t c) {
    return static_cast<size_t>(std::count(s.begin(), s.end(), c));
}

// Splits at blanks, starting from one empty word, so the result is never empty: "A Cup" gives "A"
// and "Cup". A leading, trailing or doubled blank would give an empty word, and the anagram check
// calls front() and back() on the words, so the names used there must have single inner blanks.
std::vector<std::u32string> Words(const std::u32string& s) {
    std::vector<std::u32string> out(1);
    for (char32_t c : s) {
        if (c == U' ') {
            out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    return out;
}

// Every word mode's label for an English name with blanks and a German one
// with umlauts, checked by what the mode promises.
TEST(HoWordSlotLabels, EveryWordModeWritesTheNameAsItPromises) {
    // The second string is the whole name reversed letter by letter, blanks included. The ü takes
    // two bytes in UTF-8, so reversing bytes instead of code points would break it.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"A Cup of Tea", "aeT fo puC A"}, {"Alter Schlüssel", "lessülhcS retlA"}};
    // MIRROR_B belongs with the plain modes because its text is unchanged; the slot turns the text
    // object upside down instead, which a panel test below checks.
    const std::vector<T> plain = {T::WORDS, T::PROMPT, T::TEST, T::CHALLENGE_WORD, T::MIRROR_B};
    const std::vector<T> reversed = {T::MIRROR_X, T::CHALLENGE_MIRROR_X};
    const std::vector<T> shuffled = {T::ANAGRAM, T::CHALLENGE_ANAGRAM};
    const std::vector<T> dashedOnce = {T::WORDS_WITHOUT_LETTERS, T::CHALLENGE_WORD_WITHOUT_LETTERS};
    const std::vector<T> hidden = {T::DISAPPEARING, T::CHALLENGE_DISAPPEARING};
    engine::Random random(7);
    for (const auto& [name, backwards] : names) {
        const std::u32string original = engine::Utf8::Decode(name);
        for (T mode : plain) {
            EXPECT_EQ(HoWordSlot::LabelFor(mode, name, random), name) << static_cast<int>(mode);
        }
        for (T mode : reversed) {
            EXPECT_EQ(HoWordSlot::LabelFor(mode, name, random), backwards);
        }
        for (T mode : shuffled) {
            // The shuffle is random, so one good label proves little; twenty draws per name and
            // mode must all keep the rules.
            for (int round = 0; round < 20; ++round) {
                const std::u32string label =
                    engine::Utf8::Decode(HoWordSlot::LabelFor(mode, name, random));
                const auto a = Words(original);
                const auto b = Words(label);
                // Stops the test on a mismatch, because the loop below indexes both word lists by
                // the size of the first.
                ASSERT_EQ(a.size(), b.size()) << name;
                for (size_t w = 0; w < a.size(); ++w) {
                    // The outer letters of a word stay in place and only the inner ones may move:
                    // "Schlüssel" must still begin with S and end with l.
                    EXPECT_EQ(a[w].front(), b[w].front()) << name;
                    EXPECT_EQ(a[w].back(), b[w].back()) << name;
                    std::u32string x = a[w], y = b[w];
                    // Sorting both copies compares the letters without their order. A word that
                    // comes back unchanged passes too, as "A" and "of" must, having no inner
                    // letters to move.
                    std::sort(x.begin(), x.end());
                    std::sort(y.begin(), y.end());
                    EXPECT_EQ(x, y) << "the same letters, shuffled: " << name;
                }
            }
        }
        for (T mode : dashedOnce) {
            const std::u32string label =
                engine::Utf8::Decode(HoWordSlot::LabelFor(mode, name, random));
            // Sizes are in code points, so a ü replaced by one dash keeps the length, while a dash
            // per byte would add one. The equal size also makes original[i] valid in the loop
            // below.
            ASSERT_EQ(label.size(), original.size()) << "letters stay whole: " << name;
            // Both names get three dashes although one has 12 characters and the other 15, blanks
            // included.
            EXPECT_EQ(Count(label, U'-'), 3u) << name;
            for (size_t i = 0; i < label.size(); ++i) {
                if (label[i] != U'-') {
                    EXPECT_EQ(label[i], original[i]);
                } else {
                    EXPECT_NE(original[i], U' ') << "never a blank";
                }
            }
        }
        for (T mode : hidden) {
            const std::u32string label =
                engine::Utf8::Decode(HoWordSlot::LabelFor(mode, name, random));
            EXPECT_EQ(Count(label, U'-'), 2u) << name;
            EXPECT_EQ(Count(label, U' '), Count(original, U' ')) << name;
        }
    }
}

// The number of dashes depends on the length in characters, not bytes: "Ü" is two bytes long but
// counts as one letter and keeps it, and "Bär" gets the same dashes as "Cup".
TEST(HoWordSlotLabels, DashesFollowTheNamesLengthAndSkipBlanks) {
    struct Case {
        std::string name;
        size_t dashesOnce;
        size_t hiddenEachSecond;
    };
    const std::vector<Case> cases = {
        {"O", 0, 0},       {"Ü", 0, 0},         {"Cup", 1, 1}, {"Ring", 2, 1},
        {"Teapots", 2, 2}, {"Old Lamps", 3, 2}, {"Bär", 1, 1},
    };
    engine::Random random(11);
    for (const Case& c : cases) {
        const size_t length = engine::Utf8::Length(c.name);
        // Which letters are replaced is random, but how many is not, so the counts must hold in
        // all ten rounds.
        for (int round = 0; round < 10; ++round) {
            const std::u32string once = engine::Utf8::Decode(HoWordSlot::ReplaceLetters(
                c.name, HoWordSlot::LettersReplacedOnce(length), random));
            EXPECT_EQ(Count(once, U'-'), c.dashesOnce) << c.name;
            // A dash put on a blank would lower this count: "Old Lamps" has to keep its one blank
            // beside three dashes.
            EXPECT_EQ(Count(once, U' '), Count(engine::Utf8::Decode(c.name), U' ')) << c.name;
            const std::u32string hidden = engine::Utf8::Decode(
                HoWordSlot::ReplaceLetters(c.name, HoWordSlot::LettersHidden(length), random));
            EXPECT_EQ(Count(hidden, U'-'), c.hiddenEachSecond) << c.name;
        }
    }
    // A name with fewer letters than asked loses them all instead of hanging.
    EXPECT_EQ(HoWordSlot::ReplaceLetters("a b", 3, random), "- -");
    // Short words of an anagram stay as they are.
    EXPECT_EQ(HoWordSlot::Anagram("of Tea ox", random), "of Tea ox");
}

class HoPanelTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs on a picture that
    // did not open.
    void SetUp() override {
        game = BootToMap(data.path());
        ASSERT_TRUE(LaunchPicture(*game, "lucys_trunk"));
    }
    void TearDown() override {
        // Done by hand because the fixture's members are destroyed only after TearDown, when
        // ResetStatics has already run.
        game.reset();
        ResetStatics();
    }
    // Keeps the order of the ids, since the tests compare slot i with list[i]. The items are
    // switched on because the panel refuses an inactive one.
    std::vector<HoItem*> Items(const std::vector<std::string>& ids) {
        std::vector<HoItem*> out;
        for (const std::string& id : ids) {
            HoItem* item = ItemNamed(id);
            EXPECT_NE(item, nullptr) << id;
            item->SetActive(true);
            out.push_back(item);
        }
        return out;
    }
    HoWordSlot* Word(size_t i) { return Panel()->wordSlots[i].Get(); }
    HoImageSlot* Picture(size_t i) { return Panel()->imageSlots[i].Get(); }
    std::string Label(size_t i) { return Word(i)->slotText->text(); }
    // The taken item leaves the list, then its take ends.
    void Taken(std::vector<HoItem*>& list, HoItem* item) {
        // The list changes before the event goes out, so a handler that reads it finds the item
        // gone. The item must be in the list, since erasing end() is undefined. Passing list[1] is
        // fine: the pointer is copied before the erase shifts the elements.
        list.erase(std::find(list.begin(), list.end(), item));
        GameManager::EventManager->DispatchOnItemTaked(item);
    }

    // Members are destroyed in reverse order, so the directory declared first outlives the game
    // booted on it.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(HoPanelTest, WordSlotsWriteTheLocalizedNameTheModesWay) {
    auto list = Items({"cup", "key", "book"});
    Panel()->CreateSlots(list, T::WORDS);
    EXPECT_EQ(Label(0), "A Cup of Tea");
    EXPECT_EQ(Label(1), "Old Key");
    Panel()->CreateSlots(list, T::MIRROR_B);
    EXPECT_EQ(Label(0), "A Cup of Tea");
    EXPECT_FLOAT_EQ(Word(0)->slotText->transform()->localScale().y, -1.0f) << "upside down";
    // The same slot is used again, so the flip left by MIRROR_B has to be undone.
    Panel()->CreateSlots(list, T::WORDS);
    EXPECT_FLOAT_EQ(Word(0)->slotText->transform()->localScale().y, 1.0f);

    // The labels are read after another CreateSlots, which writes them in the new language: "Eine
    // Tasse Tee" reversed is "eeT essaT eniE".
    GameManager::LanguageManager->ChangeLanguage(SystemLanguage::German);
    Panel()->CreateSlots(list, T::MIRROR_X);
    EXPECT_EQ(Label(0), "eeT essaT eniE");
    EXPECT_EQ(Label(1), "lessülhcS retlA");

    Panel()->CreateSlots(list, T::DISAPPEARING);
    // A new draw may hide the same letters again, so the test asks for just two different labels
    // among six. "Alter Schlüssel" has 14 letters, which makes 14 * 13 / 2 = 91 possible pairs.
    std::set<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        const std::u32string label = engine::Utf8::Decode(Label(1));
        EXPECT_EQ(Count(label, U'-'), 2u) << Label(1);
        seen.insert(Label(1));
        game->StepSeconds(1.0);
    }
    EXPECT_GT(seen.size(), 1u) << "letters are hidden anew every second";
}

TEST_F(HoPanelTest, ImageSlotsShowThePanelPictureAsTheModeAsks) {
    auto list = Items({"cup", "key", "book", "apple", "bottle"});
    struct Case {
        T mode;
        engine::Color colour;
        bool blinds;
    };
    // The order matters: BLINDS comes after SHAPES on the same slots, so it also proves that the
    // shape colour is put back to white.
    for (const Case& c : {Case{T::IMAGES, engine::Color::White(), false},
                          Case{T::SHAPES, HoImageSlot::SHAPE_COLOR, false},
                          Case{T::BLINDS, engine::Color::White(), true}}) {
        Panel()->CreateSlots(list, c.mode);
        for (size_t i = 0; i < 5; ++i) {
            HoImageSlot* slot = Picture(i);
            ASSERT_TRUE(slot->gameObject()->activeSelf());
            EXPECT_EQ(slot->SlotItem(), list[i]);
            // Has to stop the test when it fails, because the next line reads the sprite's name.
            ASSERT_TRUE(slot->slotImage->sprite());
            EXPECT_EQ(slot->slotImage->sprite()->name, list[i]->Id() + "_hud");
            EXPECT_EQ(slot->slotImage->color(), c.colour) << static_cast<int>(c.mode);
            EXPECT_EQ(slot->blindsMask->activeSelf(), c.blinds);
            EXPECT_FLOAT_EQ(slot->slotImage->rectTransform()->sizeDelta().x, 128.0f * 0.9f);
        }
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FALSE(Word(i)->gameObject()->activeSelf()) << "word slots are off";
        }
    }
}

// Slots fill from index 0: two names leave word slot 2 off, and three pictures leave picture slots
// 3 and 4 off.
TEST_F(HoPanelTest, FewerItemsThanSlotsLeaveTheRestHidden) {
    auto two = Items({"cup", "key"});
    Panel()->CreateSlots(two, T::WORDS);
    EXPECT_TRUE(Word(1)->gameObject()->activeSelf());
    EXPECT_FALSE(Word(2)->gameObject()->activeSelf());
    auto three = Items({"cup", "key", "book"});
    Panel()->CreateSlots(three, T::IMAGES);
    EXPECT_TRUE(Picture(2)->gameObject()->activeSelf());
    EXPECT_FALSE(Picture(3)->gameObject()->activeSelf());
    EXPECT_FALSE(Picture(4)->gameObject()->activeSelf());
}

TEST_F(HoPanelTest, OnlyListedItemsCanBeTakenAndEachModeDecides) {
    auto list = Items({"cup", "key", "book", "apple"});
    HoItem* apple = ItemNamed("apple");
    // Stays null on purpose: the panel must answer false for a null item.
    HoItem* bell = nullptr;
    Panel()->CreateSlots(list, T::WORDS);
    EXPECT_TRUE(Panel()->CanItemBeTaken(list[0]));
    // Three word slots hold the cup, the key and the book, so the apple, fourth in the list, has
    // to wait.
    EXPECT_FALSE(Panel()->CanItemBeTaken(apple)) << "not listed yet";
    list[1]->SetActive(false);
    EXPECT_FALSE(Panel()->CanItemBeTaken(list[1])) << "not chosen for this play";
    list[1]->SetActive(true);
    EXPECT_FALSE(Panel()->CanItemBeTaken(bell));

    // A slot fading out no longer lets its item be taken.
    GameManager::EventManager->DispatchOnItemTaked(list[0]);
    // The cup is still in the list and no time has passed, so the event alone must close its slot.
    EXPECT_FALSE(Panel()->CanItemBeTaken(list[0]));

    // This mode does not go by slots: the waiting apple and the cup taken a moment ago can both be
    // taken.
    Panel()->CreateSlots(list, T::DIFFERENCES);
    for (HoItem* item : list) {
        EXPECT_TRUE(Panel()->CanItemBeTaken(item)) << "every difference at once";
        EXPECT_TRUE(item->ItemCollider()->enabled());
    }
    for (T mode : {T::RANDOM, T::LOOPED_MODES, T::NONE}) {
        Panel()->CreateSlots(list, mode);
        // The book is active and was not taken, so it is the mode that refuses it.
        EXPECT_FALSE(Panel()->CanItemBeTaken(list[2])) << static_cast<int>(mode);
    }
}

TEST_F(HoPanelTest, ATakenItemsSlotListsTheNextInPickOrderAndStaysHiddenAtTheEnd) {
    auto list = Items({"cup", "key", "book", "apple"});
    Panel()->CreateSlots(list, T::WORDS);
    // Kept to show at the end that two takes leave the slot where it began.
    const engine::Vec2 middle = Word(1)->slotTransform->anchoredPosition();
    Taken(list, list[1]);
    // Long enough for the old item to go and the next to be listed. The list is now cup, book,
    // apple; the first two have slots, so the apple gets the free one.
    game->StepSeconds(0.7);
    EXPECT_EQ(Word(1)->SlotItem(), ItemNamed("apple"));
    EXPECT_EQ(Label(1), "Apple");
    EXPECT_TRUE(Panel()->CanItemBeTaken(ItemNamed("apple")));

    // Leaves cup and book, both already shown in slots 0 and 2, so slot 1 has nothing to take
    // over.
    Taken(list, ItemNamed("apple"));
    game->StepSeconds(0.7);
    EXPECT_FALSE(Word(1)->gameObject()->activeSelf()) << "nothing left to list";
    EXPECT_TRUE(Word(0)->gameObject()->activeSelf());
    EXPECT_TRUE(Word(2)->gameObject()->activeSelf());
    EXPECT_EQ(Word(1)->slotTransform->anchoredPosition(), middle);
}

// The middle is index 1 of the three word slots and index 2 of the five picture slots.
TEST_F(HoPanelTest, AChallengeModeUsesTheMiddleSlotOnly) {
    auto list = Items({"cup", "key"});
    Panel()->CreateSlots(list, T::CHALLENGE_WORD);
    EXPECT_FALSE(Word(0)->gameObject()->activeSelf());
    EXPECT_EQ(Word(1)->SlotItem(), list[0]);
    EXPECT_FALSE(Word(2)->gameObject()->activeSelf());
    // The key is not shown yet, but its position is already that of the middle slot, where it will
    // appear.
    EXPECT_EQ(Panel()->GetItemSlotPosition("key"), Word(1)->GetHudPosition());
    Taken(list, list[0]);
    game->StepSeconds(0.7);
    EXPECT_EQ(Word(1)->SlotItem(), ItemNamed("key"));

    auto pictures = Items({"book", "apple"});
    Panel()->CreateSlots(pictures, T::CHALLENGE_SHAPE);
    EXPECT_EQ(Picture(2)->SlotItem(), pictures[0]);
    EXPECT_EQ(Picture(2)->slotImage->color(), HoImageSlot::SHAPE_COLOR);
    EXPECT_FALSE(Picture(0)->gameObject()->activeSelf());
}

TEST_F(HoPanelTest, TheDifferencesCountNeverPassesItsTotal) {
    auto list = Items({"cup", "key", "book"});
    Panel()->CreateSlots(list, T::DIFFERENCES);
    HoFindDifferencesSlot* slot = Panel()->findDifferencesSlot.Get();
    EXPECT_EQ(slot->slotText->text(), "Differences: 0/3");
    // The same item is reported five times against a total of three, so the counter has to stop at
    // 3 and not show 5/3.
    for (int i = 0; i < 5; ++i) {
        GameManager::EventManager->DispatchOnItemTaked(list[0]);
    }
    EXPECT_EQ(slot->slotText->text(), "Differences: 3/3");
}

TEST_F(HoPanelTest, TheSpecialSlotShowsTheObjectInThePlaysOwnMode) {
    HoItem* letter = ItemNamed("old_letter");
    ASSERT_NE(letter, nullptr);
    letter->SetActive(true);
    std::vector<HoItem*> special = {letter};
    HoSpecialItemSlot* slot = Panel()->specialItemSlot.Get();

    // CreateSlots is told SPECIAL_ITEM, so the look of the slot comes from the logic's hoType,
    // which must be set before each call.
    Logic()->hoType = T::WORDS;
    Panel()->CreateSlots(special, T::SPECIAL_ITEM);
    EXPECT_TRUE(slot->gameObject()->activeSelf());
    EXPECT_EQ(slot->slotText->text(), "Old Letter");
    EXPECT_TRUE(slot->worldSlotImage->gameObject()->activeSelf());
    EXPECT_FALSE(slot->graphicSlotImage->gameObject()->activeSelf());
    EXPECT_TRUE(letter->CanBeTaken());
    EXPECT_TRUE(Panel()->CanItemBeTaken(letter));
    EXPECT_TRUE(letter->ItemCollider()->enabled());

    Logic()->hoType = T::SHAPES;
    Panel()->CreateSlots(special, T::SPECIAL_ITEM);
    EXPECT_TRUE(slot->graphicSlotImage->gameObject()->activeSelf());
    EXPECT_EQ(slot->slotImage->sprite()->name, "old_letter_hud");

    Logic()->hoType = T::DIFFERENCES;
    Panel()->CreateSlots(special, T::SPECIAL_ITEM);
    EXPECT_EQ(slot->slotText->text(), "Differences: 0/1");
    // The list is emptied before the event, as in a real take, yet the label must still read 1/1:
    // the total has to be the one from CreateSlots, not the size of the list now.
    special.clear();
    GameManager::EventManager->DispatchOnItemTaked(letter);
    EXPECT_EQ(slot->slotText->text(), "Differences: 1/1");
    EXPECT_FALSE(letter->CanBeTaken());
}

}  // namespace
}  // namespace game
