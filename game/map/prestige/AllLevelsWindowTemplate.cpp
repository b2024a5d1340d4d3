// The all-levels window's template: a framed list under the top bar whose
// rows each hold four views (completed, current, next, coming soon).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/ResourceAmountViewer.h"
#include "game/map/SectorWindowParts.h"
#include "game/map/prestige/AllLevelsWindow.h"
#include "game/map/prestige/AllLocationsScrollView.h"
#include "game/map/prestige/PrestigeSlotAll.h"
#include "game/ui/ListView.h"
#include "game/ui/WindowLook.h"

#include <string>

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

constexpr Vec2 kPanel{1560.0f, 860.0f};
// BuildTemplate also hands this width to the list, which works out its side margins from it, so
// the drawn row and the margins agree.
constexpr float kRowWidth = 1400.0f;
// Taken from the list class, which lays its rows out with the same constant; a separate number
// here could make rows overlap or drift apart.
constexpr float kRowHeight = AllLocationsScrollView::RowHeight;
constexpr Color kCurrent{1.0f, 0.9f, 0.62f, 1.0f};
constexpr Color kDone{0.88f, 0.83f, 0.72f, 1.0f};
constexpr Color kLocked{0.72f, 0.7f, 0.68f, 1.0f};

// Makes the full-size root of one view in a row. The view's other parts are built under the
// returned object, so switching that object on or off shows or hides the whole view.
engine::GameObject* Background(const std::string& name, engine::Transform* row, Color tint) {
    engine::Image* back = P::Picture(name, row, {0.0f, 0.0f}, {kRowWidth, kRowHeight},
                                     Type::UI_ELEMENTS, "slot", tint, true);
    back->SetColor(tint);
    return back->gameObject();
}

// The level number on a round badge at the row's left.
engine::Text* LevelBadge(engine::Transform* view) {
    engine::Image* badge = P::Picture("LevelBadge", view, {-620.0f, 0.0f}, {110.0f, 110.0f},
                                      Type::UI_ELEMENTS, "button_blue",
                                      {0.29f, 0.54f, 0.82f, 1.0f}, true);
    P::Label("LevelCaption", badge->transform(), {0.0f, 72.0f}, {180.0f, 36.0f}, 26, P::TEXT_COLOR,
             "player_level");
    // The number gets no text key, unlike the caption above it; callers keep the returned label in
    // levelText so that it can be filled per level.
    engine::Text* level =
        P::Label("Level", badge->transform(), {0.0f, 0.0f}, {110.0f, 110.0f}, 52, P::WHITE);
    level->SetBold(true);
    return level;
}

engine::Image* LocationPicture(engine::Transform* view) {
    // The frame is 16 units larger than the picture in both directions and shares its centre,
    // which leaves an 8-unit border all round. It is created first so that it lies behind the
    // picture.
    P::Picture("PictureFrame", view, {-380.0f, 0.0f}, {336.0f, 228.0f}, Type::UI_ELEMENTS, "slot",
               {0.55f, 0.32f, 0.18f, 1.0f}, true);
    engine::Image* picture = P::Picture("Picture", view, {-380.0f, 0.0f}, {320.0f, 212.0f},
                                        Type::CHANGING, "", {0.8f, 0.72f, 0.58f, 1.0f});
    // Pictures of other proportions are fitted inside the 320 by 212 box instead of being
    // stretched to it.
    picture->preserveAspect = true;
    return picture;
}

// Builds each star as a grey holder with a coloured star on top, and a banner that can stand in
// for the whole strip. The fills are stored from left to right, so v.stars[i] belongs to holder i.
void Stars(PrestigeSlotAll::View& v, engine::Transform* view) {
    for (int i = 0; i < PrestigeSlotAll::MaxRewards; ++i) {
        engine::Image* holder =
            P::Picture("StarHolder" + std::to_string(i), view,
                       {-170.0f + 60.0f * static_cast<float>(i), 30.0f}, {58.0f, 58.0f},
                       Type::UI_ELEMENTS, "icon_star", {0.55f, 0.5f, 0.45f, 1.0f});
        holder->SetGrayscale(1.0f);
        engine::Image* fill = P::Picture("StarFill", holder->transform(), {0.0f, 0.0f},
                                         {58.0f, 58.0f}, Type::UI_ELEMENTS, "icon_star");
        // A horizontal fill uncovers the coloured star sideways over its grey holder, so an amount
        // of 0.5 shows half a star. It starts at 0, with only the grey one visible.
        fill->SetType(engine::Image::Type::Filled);
        fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
        fill->SetFillAmount(0.0f);
        v.stars.emplace_back(fill);
    }
    // The banner is 300 wide around -50, so it spans -200 to 100 and starts over the left edge of
    // the first star. It stays hidden until the slot needs it.
    engine::Image* all = P::Picture("AllStars", view, {-50.0f, 30.0f}, {300.0f, 60.0f},
                                    Type::UI_ELEMENTS, "special_item_slot",
                                    {0.93f, 0.74f, 0.25f, 1.0f}, true);
    P::Label("Label", all->transform(), {0.0f, 0.0f}, {300.0f, 60.0f}, 30, P::TEXT_COLOR,
             "location_completed")
        ->SetBold(true);
    v.panelAllStars = engine::Ref<engine::GameObject>(all->gameObject());
    all->gameObject()->SetActive(false);
}

// The rewards title and the panel the reward rows are copied into.
void Rewards(PrestigeSlotAll::View& v, engine::Transform* view, bool withTitle) {
    // NextView passes false because it has a title of its own, so its rewardsTitle reference stays
    // empty and users of a view must allow for that.
    if (withTitle) {
        engine::Text* title =
            P::Label("RewardsTitle", view, {400.0f, 90.0f}, {520.0f, 40.0f}, 30, P::TEXT_COLOR,
                     "rewards_title");
        v.rewardsTitle = engine::Ref<engine::GameObject>(title->gameObject());
    }
    v.resourcesPanel = engine::Ref<engine::RectTransform>(
        P::Rect("Resources", view, {400.0f, -10.0f}, {520.0f, 110.0f}));
}

// Builds a view with stars, rewards and a button that leads to the location. The completed and
// current views share this layout and differ only in name and tint; each fills its own View, so
// the two never share a label or picture.
void PlayableView(PrestigeSlotAll& slot, PrestigeSlotAll::View& v, engine::Transform* row,
                  const char* name, Color tint, const char* caption) {
    engine::GameObject* view = Background(name, row, tint);
    v.slot = engine::Ref<engine::GameObject>(view);
    v.levelText = engine::Ref<engine::Text>(LevelBadge(view->transform()));
    v.image = engine::Ref<engine::Image>(LocationPicture(view->transform()));
    engine::Text* label = P::Label("Name", view->transform(), {-20.0f, 100.0f}, {380.0f, 50.0f},
                                   38, P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    // With the pivot on the left edge, the position set next is where the text begins: the label
    // runs from -190 to 190 however long the name is.
    label->rectTransform()->SetPivot({0.0f, 0.5f});
    label->rectTransform()->SetAnchoredPosition({-190.0f, 100.0f});
    label->SetBold(true);
    v.nameText = engine::Ref<engine::Text>(label);
    Stars(v, view->transform());
    Rewards(v, view->transform(), true);
    engine::Button* go = P::CaptionButton("GoToLocationButton", view->transform(),
                                          {-56.0f, -82.0f}, {300.0f, 84.0f}, "button_green",
                                          caption);
    // The listener keeps a reference and looks the slot up at each press, so a press after the
    // slot has gone does nothing.
    engine::Ref<PrestigeSlotAll> self(&slot);
    go->SetListener([self] {
        if (PrestigeSlotAll* s = self.Get()) {
            s->GoToLocation();
        }
    });
    // Views start hidden, so a new row shows none of them until the list fills it and picks one.
    view->SetActive(false);
}

// Builds the view of a location still ahead: a grey picture under a lock, and a text block where
// the playable views have their stars and button. The stars of this View therefore stay empty.
void NextView(PrestigeSlotAll::View& v, engine::Transform* row) {
    engine::GameObject* view = Background("Next", row, kLocked);
    v.slot = engine::Ref<engine::GameObject>(view);
    v.levelText = engine::Ref<engine::Text>(LevelBadge(view->transform()));
    engine::Image* picture = LocationPicture(view->transform());
    picture->SetGrayscale(1.0f);
    v.image = engine::Ref<engine::Image>(picture);
    // Centred on the same point as the picture and created after it, so the lock lies on top.
    P::Picture("Lock", view->transform(), {-380.0f, 0.0f}, {90.0f, 90.0f}, Type::UI_ELEMENTS,
               "icon_lock");
    engine::Text* label = P::Label("Name", view->transform(), {-20.0f, 90.0f}, {380.0f, 50.0f},
                                   38, P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    label->rectTransform()->SetPivot({0.0f, 0.5f});
    label->rectTransform()->SetAnchoredPosition({-190.0f, 90.0f});
    label->SetBold(true);
    v.nameText = engine::Ref<engine::Text>(label);
    engine::Text* title =
        P::Label("Title", view->transform(), {-20.0f, 10.0f}, {380.0f, 90.0f}, 30, P::TEXT_COLOR,
                 nullptr, engine::TextAnchor::MiddleLeft);
    title->rectTransform()->SetPivot({0.0f, 0.5f});
    title->rectTransform()->SetAnchoredPosition({-190.0f, 0.0f});
    // The title may need more than one line, so it wraps within its 380 units instead of running
    // into the rewards on the right.
    title->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
    v.titleText = engine::Ref<engine::Text>(title);
    P::Label("LevelRewardsTitle", view->transform(), {400.0f, 90.0f}, {520.0f, 40.0f}, 30,
             P::TEXT_COLOR, "level_rewards");
    Rewards(v, view->transform(), false);
    view->SetActive(false);
}

// Makes one reward entry with a check mark that starts hidden. The mark is stored in the viewer,
// which can then show it once the reward is collected.
ResourceAmountViewer* RewardRow(engine::Transform* panel) {
    ResourceAmountViewer* viewer = ResourceAmountViewer::Create(panel, 96.0f);
    engine::Image* mark = P::Picture("Collected", viewer->transform(), {30.0f, -30.0f},
                                     {40.0f, 40.0f}, Type::UI_ELEMENTS, "icon_check");
    mark->gameObject()->SetActive(false);
    viewer->_collectedImage = engine::Ref<engine::Image>(mark);
    return viewer;
}

}  // namespace

engine::RectTransform* AllLevelsWindow::BuildRow(engine::RectTransform* content) {
    // The batch holds back waking until the function ends. The slot component is added before its
    // views exist, so without the batch it could wake with empty references.
    engine::AwakeBatch batch;
    engine::RectTransform* row = P::Rect("LevelRow", content, {0.0f, 0.0f}, {kRowWidth, kRowHeight});
    auto* slot = row->gameObject()->AddComponent<PrestigeSlotAll>();
    PlayableView(*slot, slot->_completed, row, "Completed", kDone, "play");
    PlayableView(*slot, slot->_current, row, "Current", kCurrent, "play");
    NextView(slot->_next, row);
    engine::GameObject* soon = Background("ComingSoon", row, kLocked);
    P::Label("Label", soon->transform(), {0.0f, 0.0f}, {kRowWidth - 80.0f, 80.0f}, 48,
             P::TEXT_COLOR, "coming_soon")
        ->SetBold(true);
    soon->SetActive(false);
    slot->_comingSoonSlot = engine::Ref<engine::GameObject>(soon);
    // The badge hangs on the row and not on a view, so it can appear with whichever view is
    // showing; being created last, it is drawn above them.
    engine::Image* badge = P::Picture("NewModeBadge", row, {-300.0f, 96.0f}, {200.0f, 52.0f},
                                      Type::UI_ELEMENTS, "button_blue", {0.29f, 0.54f, 0.82f, 1.0f},
                                      true);
    P::Label("Label", badge->transform(), {0.0f, 0.0f}, {200.0f, 52.0f}, 26, P::WHITE, "new_mode")
        ->SetBold(true);
    badge->gameObject()->SetActive(false);
    slot->newModeBadge = engine::Ref<engine::GameObject>(badge->gameObject());
    // The slot gets the builder function instead of a finished entry, so it can make as many
    // reward entries as a level needs.
    slot->rewardTemplate = &RewardRow;
    return row;
}

engine::GameObject* AllLevelsWindow::BuildTemplate(engine::Transform* parent) {
    // The list wakes once its scroll view and row builder are set.
    engine::AwakeBatch batch;
    WindowLook::Parts parts = WindowLook::Frame(parent, "AllLevelsWindow", "all_levels", false, kPanel);
    auto* window = parts.root->AddComponent<AllLevelsWindow>();
    engine::RectTransform* panel = parts.panel;
    // Moves the frame down to leave room for the top bar.
    panel->SetAnchoredPosition({0.0f, -60.0f});

    // The area is 1520 by 690 and sits 50 below the panel's centre, which leaves 135 units above
    // it for the heading and 35 below.
    engine::RectTransform* view =
        P::Rect("ScrollView", panel, {0.0f, -50.0f}, {kPanel.x - 40.0f, kPanel.y - 170.0f});
    // A fully transparent image gives the scroll area a surface for the pointer, so a drag can
    // also begin in the gaps between rows.
    auto* hit = view->gameObject()->AddComponent<engine::Image>();
    hit->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    auto* list = AddListView<AllLocationsScrollView>(view, &AllLevelsWindow::BuildRow);
    // Must be set while the batch still holds the list back, because the list reads it for its
    // margins when it starts.
    list->rowWidth = kRowWidth;
    window->_scrollView = engine::Ref<AllLocationsScrollView>(list);
    return parts.root;
}

}  // namespace game
