// The library's templates: the part row, the library window with its person
// circles and list, the book window with its reading-mode panel, and the
// locked window.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/progression/library/ui/LibraryPartSlot.h"
#include "game/progression/library/ui/LibraryScrollView.h"
#include "game/progression/library/ui/LibraryWindow.h"
#include "game/ui/ListView.h"
#include "game/ui/WindowLook.h"

#include <string>

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// Used both as Picture's colour and in a later SetColor, so the tint is the same whichever way
// Picture applies its own argument.
constexpr Color kRowColor{0.93f, 0.86f, 0.72f, 1.0f};
constexpr Color kPageColor{0.99f, 0.96f, 0.88f, 1.0f};
// Shared by the library and book windows. Positions inside the panel are laid out from its centre,
// so y runs from -450 to 450 and x from -750 to 750.
constexpr Vec2 kLibraryPanel{1500.0f, 900.0f};
// Has to fit between the panel's bottom margin and the person circles. Raising it by more than 35
// makes the list run into the circles' lower edge.
constexpr float kListHeight = 560.0f;
// The upper limit on persons the window can show: LibraryWindow::SetPersons warns about the
// surplus and leaves it out.
constexpr int kCircles = 4;

// Deduces T from the argument, so the builders can fill their Ref fields from raw pointers without
// naming the type.
template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// Connects a button to a member function that takes no arguments. The listener holds a Ref instead
// of a raw pointer, so a click that comes after the owner is gone finds null and does nothing.
template <typename T, typename Fn>
void Bind(engine::Button* button, T* owner, Fn fn) {
    engine::Ref<T> self(owner);
    button->SetListener([self, fn] {
        if (T* o = self.Get()) {
            (o->*fn)();
        }
    });
}

// One state's panel: the chapter's picture, its ribbon and title.
LibraryPartSlot::StateViews StatePanel(const std::string& name, engine::Transform* row) {
    // BuildTemplate calls this three times for one row. The panels have the same position and
    // size, so they lie over each other, and none of them is hidden here.
    LibraryPartSlot::StateViews v;
    engine::RectTransform* panel =
        P::Rect(name, row, {0.0f, 0.0f}, {LibraryPartSlot::RowWidth, LibraryPartSlot::RowHeight});
    // The frame spans x from -577 to -363 and the ribbon from -330 to 90, which leaves 33 between
    // them.
    engine::Image* frame = P::Picture("PictureFrame", panel, {-470.0f, 0.0f}, {214.0f, 214.0f},
                                      Type::UI_ELEMENTS, "summary_reward_slot_bg");
    engine::Image* picture = P::Picture("StoryImage", frame->transform(), {0.0f, 0.0f},
                                        {196.0f, 196.0f}, Type::UI_ELEMENTS, "");
    // Chapter pictures of other proportions keep their shape inside the square instead of being
    // stretched.
    picture->preserveAspect = true;
    // The ribbon's lower edge is at y = 62 - 38 = 24. The part title, built on the row itself,
    // reaches up to 0, so the two don't touch.
    engine::Image* ribbon = P::Picture("Ribbon", panel, {-120.0f, 62.0f}, {420.0f, 76.0f},
                                       Type::UI_ELEMENTS, "library_ribbon");
    engine::Text* title =
        P::Label("ChapterTitle", ribbon->transform(), {0.0f, 4.0f}, {360.0f, 60.0f}, 38, P::WHITE);
    title->SetBold(true);
    v.panel = RefOf(panel->gameObject());
    v.storyImage = RefOf(picture);
    v.ribbonImage = RefOf(ribbon);
    v.chapterTitleText = RefOf(title);
    return v;
}

// Builds one circle with its component and button on the background object. The background takes
// the pointer for the whole circle, and the pictures on top of it are taken out of raycasts so
// that they can't catch the click instead.
LibraryPersonCircle* Circle(engine::Transform* parent, int index, float x, float y) {
    engine::Image* background =
        P::Picture("PersonCircle" + std::to_string(index), parent, {x, y}, {150.0f, 150.0f},
                   Type::UI_ELEMENTS, "library_circle", {0.85f, 0.74f, 0.55f, 1.0f});
    background->raycastTarget = true;
    auto* circle = background->gameObject()->AddComponent<LibraryPersonCircle>();
    auto* button = background->gameObject()->AddComponent<engine::Button>();
    // At 170 against the circle's 150, the sparkle sticks out by 10 on each side, so its edge
    // stays visible around the background.
    engine::Image* sparkle = P::Picture("Sparkle", background->transform(), {0.0f, 0.0f},
                                        {170.0f, 170.0f}, Type::RESOURCE, "icon_prestige");
    sparkle->SetColor({1.0f, 0.9f, 0.45f, 0.45f});
    sparkle->raycastTarget = false;
    engine::Image* person = P::Picture("Person", background->transform(), {0.0f, 0.0f},
                                       {126.0f, 126.0f}, Type::UI_ELEMENTS, "");
    person->preserveAspect = true;
    person->raycastTarget = false;
    engine::Image* frame = P::Picture("HoverFrame", background->transform(), {0.0f, 0.0f},
                                      {150.0f, 150.0f}, Type::UI_ELEMENTS, "library_circle_frame");
    frame->raycastTarget = false;
    // The offset (56, 56) is about 79 from the centre, just past the circle's radius of 75, so the
    // dot straddles the rim at the upper right.
    engine::Image* dot =
        P::Picture("RedDot", background->transform(), {56.0f, 56.0f}, {40.0f, 40.0f},
                   Type::UI_ELEMENTS, "library_red_dot", {0.9f, 0.2f, 0.2f, 1.0f});
    dot->raycastTarget = false;
    circle->_personImage = RefOf(person);
    circle->_backgroundImage = RefOf(background);
    circle->_hoverFrameImage = RefOf(frame);
    circle->_particle = RefOf(sparkle->gameObject());
    circle->_redDot = RefOf(dot->gameObject());
    circle->_button = RefOf(button);
    Bind(button, circle, &LibraryPersonCircle::OnPersonClick);
    // Starts hidden because the number of persons isn't known yet. LibraryWindow::SetPersons shows
    // the circles that get a person, and the others stay hidden.
    background->gameObject()->SetActive(false);
    return circle;
}

// The reward button: its amount and the prestige icon.
engine::Button* RewardButton(const std::string& name, engine::Transform* parent, Vec2 position,
                             engine::Text** value, engine::Image** icon) {
    // Both out parameters are written without a check, so callers must pass valid addresses.
    // Across the 340-wide face the caption takes x from -160 to 40, the value 40 to 100 and the
    // icon 105 to 155, so a longer caption or amount has little room to spare.
    engine::Image* face = P::Picture(name, parent, position, {340.0f, 100.0f}, Type::UI_ELEMENTS,
                                     "pink_button", {0.85f, 0.40f, 0.62f, 1.0f}, true);
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    engine::Text* caption = P::Label("Label", face->transform(), {-60.0f, 0.0f}, {200.0f, 80.0f},
                                     34, P::WHITE, "library_reward");
    caption->SetBold(true);
    *value = P::Label("Value", face->transform(), {70.0f, 0.0f}, {60.0f, 80.0f}, 38, P::WHITE);
    (*value)->SetBold(true);
    *icon = P::Picture("Icon", face->transform(), {130.0f, 0.0f}, {50.0f, 50.0f}, Type::RESOURCE,
                       "icon_prestige");
    return button;
}

}  // namespace

// Builds the row that the list view uses as its template: one panel for each of the read, buy and
// locked states, plus the part title they share. The slot component sits on the row, and its
// fields are filled here as the pieces are made.
engine::RectTransform* LibraryPartSlot::BuildTemplate(engine::RectTransform* content) {
    engine::RectTransform* row =
        P::Rect("LibraryPartSlot", content, {0.0f, 0.0f}, {RowWidth, RowHeight});
    engine::Image* back = P::Picture("Background", row, {0.0f, 0.0f}, {RowWidth, RowHeight},
                                     Type::UI_ELEMENTS, "slot", kRowColor, true);
    back->SetColor(kRowColor);
    auto* slot = row->gameObject()->AddComponent<LibraryPartSlot>();

    slot->_readState = StatePanel("ReadState", row);
    engine::Button* read =
        P::CaptionButton("Read", slot->_readState.panel->transform(), {420.0f, 0.0f},
                         {280.0f, 104.0f}, "green_button", "library_read");
    Bind(read, slot, &LibraryPartSlot::Read);
    slot->_readStateReadButton = RefOf(read);

    slot->_buyWithResourceState = StatePanel("BuyState", row);
    engine::Text* price = nullptr;
    // PriceButton hands back its price label through the last argument, so the slot can keep a
    // reference to the text as well as to the button.
    engine::Button* buy =
        P::PriceButton("Buy", slot->_buyWithResourceState.panel->transform(), {420.0f, 0.0f},
                       {300.0f, 104.0f}, "blue_button", "library_buy", &price);
    Bind(buy, slot, &LibraryPartSlot::Buy);
    slot->_buyWithResourceStateBuyButton = RefOf(buy);
    slot->_buyWithResourceStateValueText = RefOf(price);
    // Depends on PriceButton giving its button a child named "Gem" with an Image on it. The result
    // of Find is used directly, so the name here and the one in PriceButton must change together.
    slot->_buyWithResourceStateResourceImage =
        RefOf(buy->transform()->Find("Gem")->gameObject()->GetComponent<engine::Image>());

    slot->_lockState = StatePanel("LockState", row);
    engine::Transform* lock = slot->_lockState.panel->transform();
    P::Picture("Padlock", lock, {250.0f, 0.0f}, {80.0f, 80.0f}, Type::UI_ELEMENTS, "icon_lock");
    // The fill is 252 by 28 inside a 260 by 36 back, which leaves a border of 4 all round.
    engine::Image* bar = P::Picture("FillBack", lock, {450.0f, -24.0f}, {260.0f, 36.0f},
                                    Type::UI_ELEMENTS, "", {0.55f, 0.45f, 0.35f, 1.0f});
    engine::Image* fill = P::Picture("Fill", bar->transform(), {0.0f, 0.0f}, {252.0f, 28.0f},
                                     Type::UI_ELEMENTS, "", {0.98f, 0.80f, 0.25f, 1.0f});
    // As a horizontally filled image the bar can show the star progress through its fill amount,
    // without its rectangle being resized.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    // The star ends at x = 384 and the counter's box starts at 390. Left alignment keeps the
    // number next to the star however many digits it has.
    P::Picture("Star", lock, {360.0f, 30.0f}, {48.0f, 48.0f}, Type::RESOURCE, "icon_stars");
    engine::Text* counter = P::Label("StarsCounter", lock, {470.0f, 30.0f}, {160.0f, 50.0f}, 36,
                                     P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    counter->SetBold(true);
    slot->_lockStateFillImage = RefOf(fill);
    slot->_lockStateStarsCounterText = RefOf(counter);

    // Placed on the row and not on a state panel, so one label serves the three states and
    // switching panels doesn't affect it.
    engine::Text* part =
        P::Label("PartTitle", row, {-120.0f, -30.0f}, {420.0f, 60.0f}, 40, P::TEXT_COLOR);
    part->SetBold(true);
    slot->_partTitleText = RefOf(part);
    return row;
}

engine::GameObject* LibraryWindow::BuildTemplate(engine::Transform* parent) {
    // LibraryWindow::Awake walks _personCircles to subscribe to each circle, and that list is
    // filled only after AddComponent. The batch is therefore opened first and spans the whole
    // build.
    engine::AwakeBatch batch;
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "LibraryWindow", "library", true, kLibraryPanel);
    auto* window = parts.root->AddComponent<LibraryWindow>();
    engine::RectTransform* panel = parts.panel;
    panel->SetAnchoredPosition({0.0f, -60.0f});
    const float top = kLibraryPanel.y * 0.5f;
    for (int i = 0; i < kCircles; ++i) {
        // Spreads the circles evenly around the panel's centre: with four of them (kCircles - 1) *
        // 0.5 is 1.5, so x is -285, -95, 95 and 285. The step of 190 leaves 40 between circles 150
        // wide.
        const float x = (static_cast<float>(i) - (kCircles - 1) * 0.5f) * 190.0f;
        window->_personCircles.push_back(RefOf(Circle(panel, i, x, top - 200.0f)));
    }
    // Puts the list 30 above the panel's bottom edge: -450 + 30 + 280 = -140, so it covers y from
    // -420 to 140. The circles, centred at 250, end at 175.
    const float listY = -top + 30.0f + kListHeight * 0.5f;
    engine::Image* view = P::Picture("ScrollView", panel, {0.0f, listY},
                                     {LibraryPartSlot::RowWidth + 20.0f, kListHeight},
                                     Type::UI_ELEMENTS, "", {0.0f, 0.0f, 0.0f, 0.0f});
    // The picture is fully transparent but still takes the pointer, so a drag that starts in the
    // gap between two rows has something to hit.
    view->raycastTarget = true;
    // The list gets its rows from the builder passed here, so a change to the row's layout belongs
    // in LibraryPartSlot::BuildTemplate.
    auto* list =
        AddListView<LibraryScrollView>(view->rectTransform(), &LibraryPartSlot::BuildTemplate);
    window->_libraryScrollView = RefOf(list);

    // Covers exactly the list's rectangle and takes the pointer, so the rows beneath can't be used
    // while a bundle loads. The circles lie above it and are not covered.
    engine::Image* loading = P::Picture("LoadingPanel", panel, {0.0f, listY},
                                        {LibraryPartSlot::RowWidth + 20.0f, kListHeight},
                                        Type::UI_ELEMENTS, "", {0.0f, 0.0f, 0.0f, 0.45f});
    loading->raycastTarget = true;
    P::Label("LoadingLabel", loading->transform(), {0.0f, 0.0f}, {600.0f, 80.0f}, 48, P::WHITE,
             "loading");
    // LibraryWindow::OnSelectPerson shows the panel, and the loaded and not-loaded handlers hide
    // it again.
    loading->gameObject()->SetActive(false);
    window->_loadingPanel = RefOf(loading->gameObject());

    Bind(parts.close, window, &LibraryWindow::Close);
    return parts.root;
}

engine::GameObject* LibraryBookWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "LibraryBookWindow", "", true, kLibraryPanel);
    auto* window = parts.root->AddComponent<LibraryBookWindow>();
    engine::RectTransform* panel = parts.panel;
    panel->SetAnchoredPosition({0.0f, -60.0f});
    // The frame's own title label is kept, because LibraryBookWindow::Create writes the chapter
    // heading into it.
    window->_storyPartTitleText = RefOf(parts.title);

    // The picture's frame spans x from -700 to -220 and the page from -190 to 690, so both fit the
    // panel's half width of 750 with a gap of 30 between them.
    engine::Image* frame = P::Picture("PictureFrame", panel, {-460.0f, 20.0f}, {480.0f, 480.0f},
                                      Type::UI_ELEMENTS, "summary_reward_slot_bg");
    engine::Image* picture = P::Picture("StoryImage", frame->transform(), {0.0f, 0.0f},
                                        {450.0f, 450.0f}, Type::UI_ELEMENTS, "");
    picture->preserveAspect = true;
    window->_storyPartImage = RefOf(picture);
    engine::Image* page = P::Picture("Page", panel, {250.0f, 20.0f}, {880.0f, 600.0f},
                                     Type::UI_ELEMENTS, "slot", kPageColor, true);
    page->SetColor(kPageColor);
    engine::Text* text = P::Label("StoryText", page->transform(), {0.0f, 0.0f}, {840.0f, 570.0f},
                                  26, P::TEXT_COLOR, nullptr, engine::TextAnchor::UpperLeft);
    window->_storyPartText = RefOf(text);

    engine::Button* readingMode =
        P::CaptionButton("ReadingModeButton", panel, {60.0f, -310.0f}, {320.0f, 100.0f},
                         "blue_button", "library_reading_mode");
    Bind(readingMode, window, &LibraryBookWindow::ShowReadingMode);
    window->_readingModeButton = RefOf(readingMode);
    // Both RewardButton calls below write to these two pointers, so the first button's label and
    // icon must be stored in the window before the second call overwrites them.
    engine::Text* value = nullptr;
    engine::Image* icon = nullptr;
    engine::Button* reward =
        RewardButton("RewardForReading", panel, {480.0f, -310.0f}, &value, &icon);
    Bind(reward, window, &LibraryBookWindow::CollectRewardForReading);
    window->_rewardForReadingButton = RefOf(reward);
    window->_rewardForReadingValueText = RefOf(value);
    window->_rewardForReadingResourceImage = RefOf(icon);

    // The reading mode: the text large on a full page.
    engine::Image* mode =
        P::Picture("ReadingModePanel", parts.root->transform(), {0.0f, -40.0f}, {1760.0f, 980.0f},
                   Type::UI_ELEMENTS, "slot", kPageColor, true);
    mode->SetColor(kPageColor);
    // Stops clicks from reaching the book's buttons behind the page. The page hangs on the
    // window's root, as its 1760 by 980 is larger than the panel.
    mode->raycastTarget = true;
    // The text box ends at y = 50 - 400 = -350 and the reward button below it starts at -390, so
    // the text can't run under the button while it keeps to its box.
    engine::Text* modeText =
        P::Label("ReadingModeText", mode->transform(), {0.0f, 50.0f}, {1200.0f, 800.0f}, 34,
                 P::TEXT_COLOR, nullptr, engine::TextAnchor::UpperLeft);
    window->_readingModeStoryPartText = RefOf(modeText);
    engine::Button* modeClose =
        WindowLook::CloseButton(mode->transform(), "ReadingModeClose", {820.0f, 430.0f});
    Bind(modeClose, window, &LibraryBookWindow::HideReadingMode);
    engine::Button* modeReward =
        RewardButton("ReadingModeReward", mode->transform(), {0.0f, -440.0f}, &value, &icon);
    // The same handler as on the book page. It tells the two buttons apart by asking
    // IsReadingMode, not by which one was pressed.
    Bind(modeReward, window, &LibraryBookWindow::CollectRewardForReading);
    window->_readingModeRewardForReadingButton = RefOf(modeReward);
    window->_readingModeRewardForReadingValueText = RefOf(value);
    window->_readingModeRewardForReadingResourceImage = RefOf(icon);
    // IsReadingMode reads this object's active state, so the panel has to start inactive for the
    // window to open in its ordinary mode.
    mode->gameObject()->SetActive(false);
    window->_readingModePanel = RefOf(mode->gameObject());

    Bind(parts.close, window, &LibraryBookWindow::Close);
    return parts.root;
}

engine::GameObject* LibraryLockedWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    // No panel size is passed, so this window takes Frame's default and its positions don't follow
    // kLibraryPanel.
    WindowLook::Parts parts = WindowLook::Frame(parent, "LibraryLockedWindow", "library", true);
    auto* window = parts.root->AddComponent<LibraryLockedWindow>();
    engine::RectTransform* panel = parts.panel;
    P::Picture("LibraryPicture", panel, {-330.0f, 10.0f}, {300.0f, 300.0f}, Type::UI_ELEMENTS,
               "library_locked");
    engine::Text* text = WindowLook::Label(panel, "Description", {180.0f, 40.0f}, {620.0f, 300.0f},
                                           38, "library_locked_text");
    // Replaces the colour the label was created with by the window style's text colour.
    text->SetColor(WindowLook::TEXT_COLOR);
    engine::Button* go =
        WindowLook::PrimaryButton(panel, "GoToLibraryButton", "library_go", {0.0f, -240.0f});
    Bind(go, window, &LibraryLockedWindow::GoToLibrary);
    Bind(parts.close, window, &LibraryLockedWindow::Close);
    return parts.root;
}

}  // namespace game
