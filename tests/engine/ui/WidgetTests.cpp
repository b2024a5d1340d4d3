/*
 * Checks the interactive widgets and the layout groups on a live canvas. Input tests send taps,
 * touches or key events through the game and read the widget's state and its callbacks. Layout
 * tests compare world rectangles with worked-out numbers, or with what a forced rebuild gives. The
 * later tests guard cached results: they apply a table of changes one after another, each starting
 * from what the previous ones left, and check that the kept result follows.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace engine;

namespace {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = RectTransform::Create("Canvas");
        root->gameObject()->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    // Places a box by its lower left corner and size. It always carries an Image, which one of the
    // tests below fetches and switches off without a null check.
    RectTransform* Box(const std::string& name, Transform* parent, Rect r) {
        auto* rt = RectTransform::Create(name, parent);
        rt->Place({0, 0}, {r.x, r.y}, {r.width, r.height});
        rt->gameObject()->AddComponent<Image>();
        return rt;
    }
    testsupport::TestGame game;
    RectTransform* root = nullptr;
};

TEST_F(WidgetTest, ToggleGroupKeepsExactlyOneOn) {
    auto* group = GameObject::Create("Tabs")->AddComponent<ToggleGroup>();
    Toggle* a = Box("A", root, {0, 0, 100, 100})->gameObject()->AddComponent<Toggle>();
    Toggle* b = Box("B", root, {200, 0, 100, 100})->gameObject()->AddComponent<Toggle>();
    // The toggle is on before it joins, so the group starts with one toggle on.
    a->SetIsOn(true);
    a->SetGroup(group);
    b->SetGroup(group);
    std::vector<bool> bChanges;
    Subscription sub = b->onValueChanged.Subscribe([&](bool on) { bChanges.push_back(on); });
    // Lands in B, which spans x 200 to 300. Only B is tapped, so A can go off only through the
    // group.
    game.Tap({250, 50});
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    // Tapping the one that is on keeps it on.
    game.Tap({250, 50});
    EXPECT_TRUE(b->isOn());
    // A single entry: the second tap changed nothing and so reported nothing.
    EXPECT_EQ(bChanges, (std::vector<bool>{true}));
    // With this set, the same tap that was ignored before turns the toggle off and leaves the
    // group with none on.
    group->allowSwitchOff = true;
    game.Tap({250, 50});
    EXPECT_FALSE(b->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, SliderFollowsTheFingerAndReportsRelease) {
    auto* area = Box("Slider", root, {100, 100, 400, 40});
    auto* slider = area->gameObject()->AddComponent<Slider>();
    slider->SetRange(0, 10);
    slider->wholeNumbers = true;
    auto* fill = RectTransform::Create("Fill", area);
    // The slider shows its value by moving the right anchor of this rectangle, which is why the
    // checks below read anchorMax().x.
    slider->fillRect = fill;
    std::vector<float> values;
    int ups = 0;
    Subscription s1 = slider->onValueChanged.Subscribe([&](float v) { values.push_back(v); });
    Subscription s2 = slider->onPointerUp.Subscribe([&]() { ++ups; });
    // The bar starts at 100 and is 400 wide: (180 - 100) / 400 = 0.2, and 0.2 of the range 0 to 10
    // is 2.
    game.TouchDown({180, 120});  // a fifth of the way: 2
    game.Step();
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    // The bar ends at x = 500. The drag goes on beyond it, and the value is held at the maximum.
    game.TouchMove({600, 120});  // past the end
    game.Step();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    EXPECT_NEAR(fill->anchorMax().x, 1.0f, 1e-6f);
    game.TouchUp({600, 120});
    game.StepFrames(2);
    EXPECT_EQ(ups, 1);
    // One report per change of value; lifting the finger at the same place adds none.
    EXPECT_EQ(values, (std::vector<float>{2.0f, 10.0f}));
    // The fill must still follow, to 5 / 10 = 0.5, although no callback runs.
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_NEAR(fill->anchorMax().x, 0.5f, 1e-6f);
}

TEST_F(WidgetTest, InputFieldTakesTypedTextWhileFocused) {
    auto* box = Box("Name", root, {100, 100, 400, 60});
    auto* field = box->gameObject()->AddComponent<InputField>();
    auto* textRt = RectTransform::Create("Text", box);
    textRt->StretchToParent();
    field->textComponent = textRt->gameObject()->AddComponent<Text>();
    field->characterLimit = 5;
    std::string ended;
    Subscription sub = field->onEndEdit.Subscribe([&](const std::string& t) { ended = t; });
    // Queues one text event per character and then steps one frame, so several characters arrive
    // within the same frame.
    auto type = [&](std::u32string s) {
        for (char32_t c : s) {
            InputEvent e;
            e.type = InputEvent::Type::Text;
            e.text = c;
            Input::Push(e);
        }
        game.Step();
    };
    // No field has the focus yet, so these characters must go nowhere.
    type(U"ignored");
    EXPECT_EQ(field->text(), "");
    game.Tap({200, 120});
    EXPECT_TRUE(field->isFocused());
    type(U"Zoë");
    EXPECT_EQ(field->text(), "Zoë");
    EXPECT_EQ(field->textComponent->text(), "Zoë");
    // Removes the whole ë, two bytes in UTF-8, and leaves "Zo".
    Input::Push({InputEvent::Type::KeyDown, 0, {}, Key::Backspace});
    game.Step();
    Input::Push({InputEvent::Type::KeyUp, 0, {}, Key::Backspace});
    // "Zo" has room for three more characters, so "ëll" is taken and "e!" is dropped.
    type(U"ëlle!");
    EXPECT_EQ(field->text(), "Zoëll");  // the limit is in characters, not bytes
    game.Tap({1000, 800});              // elsewhere
    EXPECT_FALSE(field->isFocused());
    // Losing the focus ends the edit and hands over the final text.
    EXPECT_EQ(ended, "Zoëll");
}

TEST_F(WidgetTest, LayoutGroupsPlaceChildrenAndFitTheirContent) {
    auto* column = RectTransform::Create("Column", root);
    // Anchored to the top left corner with height 0; the height comes from fitHeight.
    column->Place({0, 1}, {0, 0}, {300, 0});
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->padding.top = 5;
    v->fitHeight = true;
    v->childControlWidth = true;
    v->childForceExpandWidth = true;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        auto* r = RectTransform::Create("Row", column);
        r->SetSizeDelta({50, 40});
        rows.push_back(r);
    }
    auto* hidden = RectTransform::Create("Hidden", column);
    // An inactive child must take neither room nor spacing. Counting it would add at least another
    // 10 to the height below.
    hidden->gameObject()->SetActive(false);
    // Lays out at once, so the rectangles can be read without stepping a frame.
    Canvas::ForceUpdateCanvases();
    // Top padding 5, three rows of 40 and two gaps of 10 make 145.
    EXPECT_NEAR(column->size().y, 5 + 3 * 40 + 2 * 10, 0.01f);
    Rect third = rows[2]->WorldRect();
    // The row asked for a width of 50, but the column controls widths and stretches it to its own
    // 300.
    EXPECT_NEAR(third.width, 300, 0.01f);
    // The screen is 1080 high. Below the padding of 5, two rows with their gaps take 2 * 50, so
    // the third row's top is at 975.
    EXPECT_NEAR(third.yMax(), 1080 - 5 - 2 * 50, 0.01f);

    auto* row = RectTransform::Create("Bar", root);
    row->Place({0, 0}, {0, 0}, {500, 100});
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->childAlignment = TextAnchor::MiddleCenter;
    h->spacing = 20;
    auto* a = RectTransform::Create("A", row);
    a->SetSizeDelta({100, 50});
    auto* b = RectTransform::Create("B", row);
    b->SetSizeDelta({100, 50});
    // B stays a child but is left out of the layout; otherwise three cells would be centred
    // instead of two.
    b->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    auto* c = RectTransform::Create("C", row);
    c->SetSizeDelta({100, 50});
    Canvas::ForceUpdateCanvases();
    // A and C: 220 wide together, centred in 500.
    EXPECT_NEAR(a->WorldRect().x, 140, 0.01f);
    // A starts at (500 - 220) / 2 = 140, and C follows at 140 + 100 + 20 = 260. Vertically, (100 -
    // 50) / 2 = 25.
    EXPECT_NEAR(c->WorldRect().x, 260, 0.01f);
    EXPECT_NEAR(c->WorldRect().y, 25, 0.01f);

    auto* grid = RectTransform::Create("Grid", root);
    grid->Place({0, 0}, {0, 0}, {350, 400});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->spacing = {10, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(RectTransform::Create("Cell", grid));
    }
    Canvas::ForceUpdateCanvases();
    // Three columns fit in 350: the fourth cell starts the second row.
    EXPECT_NEAR(cells[2]->WorldRect().x, 220, 0.01f);
    EXPECT_NEAR(cells[3]->WorldRect().x, 0, 0.01f);
    EXPECT_NEAR(cells[3]->WorldRect().yMax(), 400 - 110, 0.01f);
}

// Counts its runs; otherwise a column like any other.
class CountingColumn : public VerticalLayoutGroup {
public:
    int arranged = 0;

protected:
    // Counts first and then does the normal work, so the positions stay those of a plain column
    // while a skipped run shows as an unchanged count.
    void Arrange() override {
        ++arranged;
        VerticalLayoutGroup::Arrange();
    }
};

// Layouts are run again only when something they read or set changed. After
// each change the result must be the one a forced rebuild gives; a change of
// nothing must not run them.
TEST_F(WidgetTest, LayoutsRunAgainExactlyWhenSomethingTheyReadChanged) {
    auto* column = RectTransform::Create("Column", root);
    column->Place({0, 1}, {0, 0}, {300, 0});
    column->SetAnchors({0, 1}, {1, 1});  // as wide as the screen
    auto* v = column->gameObject()->AddComponent<CountingColumn>();
    v->spacing = 10;
    v->fitHeight = true;
    // Row heights come from the children's preferred heights. That is why a height set by hand is
    // later put back, and why the label's text can move the rows.
    v->childControlHeight = true;
    std::vector<RectTransform*> rows;
    std::vector<LayoutElement*> elements;
    for (int i = 0; i < 3; ++i) {
        auto* r = RectTransform::Create("Row", column);
        r->SetSizeDelta({300, 40});
        elements.push_back(r->gameObject()->AddComponent<LayoutElement>());
        elements.back()->preferredHeight = 40;
        rows.push_back(r);
    }
    // Has no LayoutElement, so that changes to the text itself have to reach the column.
    auto* labelRow = RectTransform::Create("LabelRow", column);
    labelRow->SetSizeDelta({300, 10});
    Text* label = labelRow->gameObject()->AddComponent<Text>();
    label->SetText("Lantern");
    label->SetFontSize(20);

    // Reads the children afresh on every call, in sibling order, so an added row makes the list
    // longer.
    auto positions = [&] {
        std::vector<Rect> out{column->WorldRect()};
        for (Transform* t : column->children()) {
            out.push_back(RectTransform::Of(t)->WorldRect());
        }
        return out;
    };
    // Takes the positions as they stand, forces a rebuild and compares. A difference means the
    // layout had been left out of date. The forced rebuild may itself raise the run count, so the
    // count must be read after this call, not before.
    auto expectSettled = [&](const char* what) {
        std::vector<Rect> cached = positions();
        LayoutGroup::RebuildUnder(root->gameObject());
        EXPECT_EQ(cached, positions()) << what << ": the layout was not run again";
    };

    Canvas::ForceUpdateCanvases();
    expectSettled("first layout");
    int runs = v->arranged;
    Canvas::ForceUpdateCanvases();
    game.StepFrames(3);
    // Covers both ways to a layout, the forced canvas update and ordinary frames.
    EXPECT_EQ(v->arranged, runs) << "nothing changed, nothing may run";

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool moves;  // false: the layout puts things back where they were
    };
    const Change changes[] = {
        {"a layout element's field", [&] { elements[1]->preferredHeight = 70; }, true},
        {"the group's own field", [&] { v->spacing = 25; }, true},
        {"a row switched off", [&] { rows[0]->gameObject()->SetActive(false); }, true},
        {"a row moved by hand",
         [&] {
             // The column sets positions itself, so the row returns to its place. The layout still
             // has to run for that, hence the check on the count even where nothing moves in the
             // end.
             rows[2]->SetAnchoredPosition({40, -500});
         },
         false},
        {"a row resized by hand",
         [&] {
             // The first change gave this row a preferred height of 70, and the layout restores
             // that in place of 5.
             rows[1]->SetSizeDelta({300, 5});
         },
         false},
        {"the label's text", [&] { label->SetText("Lantern\nhall"); }, true},
        {"the label's size", [&] { label->SetFontSize(40); }, true},
        {"a row added",
         [&] {
             // The new row adds an entry to positions(), so the comparison differs wherever the
             // row lands.
             RectTransform::Create("Late", column)->SetSizeDelta({300, 33});
         },
         true},
        {"the rows reordered", [&] { rows[2]->SetAsFirstSibling(); }, true},
        {"an element switched off", [&] { elements[2]->SetEnabled(false); }, true},
        {"the screen resized", [&] { game.SetScreenSize(1280, 720); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        std::vector<Rect> before = positions();
        // Read again for every change, because the last check forced a rebuild.
        runs = v->arranged;
        change.apply();
        game.Step();
        EXPECT_GT(v->arranged, runs);
        expectSettled(change.what);
        // Compares with the positions before the change, which tells a layout that moved something
        // from one that only put things back.
        EXPECT_EQ(positions() != before, change.moves);
    }
}

// A change marks the canvas it happens under and no other, so each canvas
// looks for its layout groups again only after a change of its own tree.
TEST_F(WidgetTest, ChangesMarkOnlyTheCanvasTheyHappenUnder) {
    auto* other = RectTransform::Create("Other");
    other->gameObject()->AddComponent<Canvas>();
    RectTransform* panel = Box("Panel", root, {0, 0, 100, 100});
    RectTransform* item = Box("Item", panel, {0, 0, 50, 50});
    // A separate object for the destroy case, so that item is still there for the last move.
    RectTransform* spare = Box("Spare", root, {0, 0, 10, 10});
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool marksOther;
    };
    // The order matters: item is switched off before it is switched on, and it leaves for the
    // other canvas last. That last move must mark both canvases, the one left and the one joined.
    const Change changes[] = {
        {"an object made", [&] { RectTransform::Create("New", panel); }, false},
        {"an object deactivated", [&] { item->gameObject()->SetActive(false); }, false},
        {"an object activated", [&] { item->gameObject()->SetActive(true); }, false},
        {"a component added", [&] { item->gameObject()->AddComponent<LayoutElement>(); }, false},
        {"a component switched off",
         [&] { item->gameObject()->GetComponent<Image>()->SetEnabled(false); }, false},
        {"moved inside the canvas", [&] { item->SetParent(root, false); }, false},
        {"siblings reordered", [&] { item->SetAsFirstSibling(); }, false},
        {"an object destroyed", [&] { Destroy(spare->gameObject()); }, false},
        {"moved to the other canvas", [&] { item->SetParent(other, false); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Both revisions are read just before the change and compared before any frame is stepped,
        // so the mark must be made at once. Only a difference counts, not its size.
        const uint64_t mine = root->subtreeRevision();
        const uint64_t theirs = other->subtreeRevision();
        change.apply();
        EXPECT_NE(root->subtreeRevision(), mine);
        EXPECT_EQ(other->subtreeRevision() != theirs, change.marksOther);
        // Lets the frame's own work finish, so that it can't be mistaken for a mark of the next
        // change.
        game.Step();
    }
}

// Each canvas keeps the layout groups it found until its own tree changes:
// groups and cells made, activated or moved under either canvas are laid out
// at the next frame as a forced rebuild lays them out.
TEST_F(WidgetTest, LayoutFollowsMadeActivatedAndMovedObjectsUnderEachCanvas) {
    auto* second = RectTransform::Create("Second");
    second->gameObject()->AddComponent<Canvas>();
    auto row = [&](const char* name, Transform* canvas, float y) {
        auto* r = RectTransform::Create(name, canvas);
        r->Place({0, 0}, {0, y}, {600, 50});
        auto* h = r->gameObject()->AddComponent<HorizontalLayoutGroup>();
        h->spacing = 10;
        return r;
    };
    auto cell = [&](Transform* parent, float width) {
        auto* c = RectTransform::Create("Cell", parent);
        c->SetSizeDelta({width, 40});
        c->gameObject()->AddComponent<LayoutElement>()->preferredWidth = width;
        return c;
    };
    RectTransform* first = row("First", root, 0);
    RectTransform* other = row("Other", second, 100);
    RectTransform* moving = cell(first, 30);
    cell(first, 40);
    RectTransform* hidden = cell(first, 50);
    // Hidden before the first layout, so activating it later brings in a cell that was never laid
    // out.
    hidden->gameObject()->SetActive(false);
    cell(other, 60);
    // The first layout, after which both canvases have groups to remember.
    game.Step();

    // The rows whose cells are compared. A change that makes a new row must add it here.
    std::vector<RectTransform*> watched{first, other};
    auto rects = [&] {
        std::vector<Rect> out;
        for (RectTransform* r : watched) {
            for (Transform* t : r->children()) {
                out.push_back(RectTransform::Of(t)->WorldRect());
            }
        }
        return out;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a cell made under the second canvas", [&] { cell(other, 70); }},
        {"a hidden cell activated", [&] { hidden->gameObject()->SetActive(true); }},
        {"a cell moved to the other canvas's row", [&] { moving->SetParent(other, false); }},
        {"a group made under the second canvas",
         [&] {
             RectTransform* late = row("Late", second, 200);
             cell(late, 20);
             cell(late, 25);
             // Without this the new group's cells would be left out of the comparison, and a group
             // that was never found would go unnoticed.
             watched.push_back(late);
         }},
        {"a group moved from one canvas to the other",
         [&] {
             first->SetParent(second, false);
             // A new cell in the moved row makes a fresh layout necessary there, so the second
             // canvas has to know about the group it received.
             cell(first, 35);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        game.Step();
        // What one ordinary frame produced, taken before the forced rebuilds overwrite it.
        std::vector<Rect> laid = rects();
        LayoutGroup::RebuildUnder(root->gameObject());
        // Both canvases are rebuilt, as the watched rows lie under either and one of them changes
        // sides.
        LayoutGroup::RebuildUnder(second->gameObject());
        EXPECT_EQ(laid, rects());
    }
}

// Interactability is worked out once and kept; every change that can move it
// must be seen at once, without a frame in between.
TEST_F(WidgetTest, InteractabilityFollowsEveryChangeOfTheGroupsAbove) {
    RectTransform* outer = Box("Outer", root, {0, 0, 400, 400});
    RectTransform* inner = Box("Inner", outer, {0, 0, 200, 200});
    // Lies outside the outer box, so no canvas group is above a button moved here.
    RectTransform* elsewhere = Box("Elsewhere", root, {500, 0, 100, 100});
    auto* button = Box("Button", inner, {0, 0, 100, 100})->gameObject()->AddComponent<Button>();
    CanvasGroup* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    // Filled in by the fourth change. The callbacks capture the variable by reference, so the
    // fifth sees the group made by then.
    CanvasGroup* innerGroup = nullptr;
    game.Step();
    ASSERT_TRUE(button->IsInteractable());
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool interactable;
    };
    // Each expected value depends on the changes before it. The outer group, for example, still
    // blocks input when it is enabled again, and it is in force once more after the inner group
    // stops ignoring its parents.
    const Change changes[] = {
        {"the outer group switched off input", [&] { outerGroup->SetInteractable(false); }, false},
        {"the outer group disabled", [&] { outerGroup->SetEnabled(false); }, true},
        {"the outer group enabled", [&] { outerGroup->SetEnabled(true); }, false},
        {"a group that ignores those above added",
         [&] {
             innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
             // Cuts the button off from the blocking outer group, so it can be used again though
             // that group is unchanged.
             innerGroup->SetIgnoreParentGroups(true);
         },
         true},
        {"it stops ignoring them", [&] { innerGroup->SetIgnoreParentGroups(false); }, false},
        {"the button moved out from under them",
         [&] { button->transform()->SetParent(elsewhere, false); }, true},
        {"moved back", [&] { button->transform()->SetParent(inner, false); }, false},
        {"the outer group destroyed", [&] { Destroy(outerGroup); }, true},
        {"its own switch off", [&] { button->SetInteractable(false); }, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        // Asked directly after the change, so a kept answer that was not dropped fails here. This
        // holds for the destroyed group too: it must stop counting before the next frame.
        EXPECT_EQ(button->IsInteractable(), change.interactable);
        game.Step();
        // Asked again after a frame, as the answer must not change once the frame's own work has
        // been done.
        EXPECT_EQ(button->IsInteractable(), change.interactable);
    }
}

}  // namespace
