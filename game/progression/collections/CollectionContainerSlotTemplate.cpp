// A collection row: the title over five item tiles (count, and a tick or the
// buy button), the reward at right, and under it the collect button or the
// promotion panel with its discount, time left and price.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hidden_object/Material.h"
#include "game/map/SectorWindowParts.h"
#include "game/progression/collections/CollectionContainerSlot.h"
#include "game/progression/collections/CollectionItemUI.h"
#include "game/progression/collections/CollectionPromotionViewer.h"

#include <string>

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

constexpr Color kRowColor{0.88f, 0.80f, 0.66f, 1.0f};
constexpr Color kTileColor{0.73f, 0.83f, 0.94f, 1.0f};
constexpr Color kPromotionColor{0.98f, 0.86f, 0.55f, 1.0f};
// An item is 160 wide and the step is 172, which leaves a gap of 12. From -600 the places run
// -600, -428, -256 and so on, so a change to the width needs a matching step.
constexpr Vec2 kItem{160.0f, 300.0f};
constexpr float kFirstItemX = -600.0f;
constexpr float kItemStep = 172.0f;
constexpr float kRewardX = 300.0f;
// Shared by the collect button and the promotion panel, which can overlap because SetupPromotion
// shows only one of them.
constexpr float kActionX = 545.0f;

// Lets the compiler deduce the type, so the wiring below need not repeat it.
template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// Makes a click call a member function without arguments on the owner. The listener keeps a
// reference instead of the raw pointer and resolves it on each click, so nothing is called when
// the owner cannot be resolved.
template <typename T, typename Fn>
void Bind(engine::Button* button, T* owner, Fn fn) {
    engine::Ref<T> self(owner);
    button->SetListener([self, fn] {
        if (T* o = self.Get()) {
            (o->*fn)();
        }
    });
}

// Builds one item's view at the place given by its index and returns its component with the
// references set. The picture has no sprite id yet; it and the texts depend on the item given
// later.
CollectionItemUI* ItemView(engine::Transform* row, int index) {
    engine::RectTransform* root =
        P::Rect("CollectionItem" + std::to_string(index), row,
                {kFirstItemX + static_cast<float>(index) * kItemStep, -10.0f}, kItem);
    auto* view = root->gameObject()->AddComponent<CollectionItemUI>();
    engine::Image* tile = P::Picture("Tile", root, {0.0f, 40.0f}, {150.0f, 150.0f},
                                     Type::UI_ELEMENTS, "summary_collection_slot_bg", kTileColor);
    engine::Image* image = P::Picture("Image", tile->transform(), {0.0f, 0.0f}, {118.0f, 118.0f},
                                      Type::COLLECTION, "");
    // Item pictures need not be square; this keeps their proportions inside the square tile.
    image->preserveAspect = true;
    engine::Text* count =
        P::Label("Count", root, {0.0f, -62.0f}, {kItem.x, 40.0f}, 34, CollectionItemUI::greyColor);
    count->SetBold(true);
    // The tick and the buy button below sit at the same spot, as two states of one item of which
    // one is meant to show at a time.
    engine::Image* collected = P::Picture("Collected", root, {0.0f, -118.0f}, {60.0f, 60.0f},
                                          Type::UI_ELEMENTS, "icon_check");
    engine::Image* face =
        P::Picture(CollectionItemUI::BUY_BUTTON_PREFIX, root, {0.0f, -118.0f}, {kItem.x, 66.0f},
                   Type::UI_ELEMENTS, "button_blue", {0.29f, 0.54f, 0.82f, 1.0f}, true);
    // The button component is put on this picture's own object, so the picture has to take pointer
    // hits for clicks to land.
    face->raycastTarget = true;
    auto* buy = face->gameObject()->AddComponent<engine::Button>();
    // The gem and the price are children of the button face, so switching the face off hides them
    // with it.
    P::Picture("Gem", face->transform(), {-46.0f, 0.0f}, {44.0f, 44.0f}, Type::RESOURCE,
               "icon_special_currency");
    engine::Text* price =
        P::Label("Price", face->transform(), {20.0f, 0.0f}, {96.0f, 60.0f}, 34, P::WHITE);
    price->SetBold(true);
    Bind(buy, view, &CollectionItemUI::BuyCollection);
    view->image = RefOf(image);
    view->count = RefOf(count);
    view->price = RefOf(price);
    view->buttonBuy = RefOf(buy);
    // The order matters to code that picks a state by index: the tick is 0 and the buy button is
    // 1.
    view->stateCollection = {RefOf(collected->gameObject()), RefOf(face->gameObject())};
    return view;
}

// Builds the promotion panel with its header, discount badge, time and buy button, and returns the
// viewer whose UpdateView is later given the price, discount and seconds. The header is fixed, so
// no reference to it is kept.
CollectionPromotionViewer* PromotionPanel(engine::Transform* row) {
    engine::Image* panel = P::Picture("PromotionPanel", row, {kActionX, -5.0f}, {280.0f, 280.0f},
                                      Type::UI_ELEMENTS, "slot", kPromotionColor, true);
    panel->SetColor(kPromotionColor);
    auto* viewer = panel->gameObject()->AddComponent<CollectionPromotionViewer>();
    engine::Transform* t = panel->transform();
    engine::Text* header = P::Label("Header", t, {0.0f, 100.0f}, {260.0f, 46.0f}, 30, P::TEXT_COLOR,
                                    "collection_promotion");
    header->SetBold(true);
    engine::Image* badge =
        P::Picture("DiscountBadge", t, {-72.0f, 46.0f}, {116.0f, 58.0f}, Type::UI_ELEMENTS,
                   "button_red", {0.82f, 0.31f, 0.25f, 1.0f}, true);
    // Placed inside the badge, so the discount text moves and hides together with its red
    // background.
    engine::Text* discount =
        P::Label("Discount", badge->transform(), {0.0f, 0.0f}, {108.0f, 54.0f}, 34, P::WHITE);
    discount->SetBold(true);
    engine::Text* time = P::Label("Time", t, {58.0f, 46.0f}, {140.0f, 50.0f}, 30, P::TEXT_COLOR);
    engine::Image* face =
        P::Picture(CollectionPromotionViewer::BUY_BUTTON_NAME, t, {0.0f, -58.0f}, {240.0f, 96.0f},
                   Type::UI_ELEMENTS, "button_green", {0.36f, 0.69f, 0.25f, 1.0f}, true);
    face->raycastTarget = true;
    auto* buy = face->gameObject()->AddComponent<engine::Button>();
    P::Picture("Gem", face->transform(), {-66.0f, 0.0f}, {54.0f, 54.0f}, Type::RESOURCE,
               "icon_special_currency");
    engine::Text* price =
        P::Label("Price", face->transform(), {24.0f, 0.0f}, {140.0f, 80.0f}, 42, P::WHITE);
    price->SetBold(true);
    // The click goes to the viewer, not to the row. The row makes its claim when the viewer raises
    // OnBuyCompleted, which it subscribes to in Awake.
    Bind(buy, viewer, &CollectionPromotionViewer::Buy);
    viewer->_timeText = RefOf(time);
    viewer->_discountText = RefOf(discount);
    viewer->_priceText = RefOf(price);
    // Starts hidden, as a new row has no collection; SetupPromotion shows the panel once the row's
    // collection is the promoted one.
    panel->gameObject()->SetActive(false);
    return viewer;
}

}  // namespace

// Builds an empty row and returns its rect. Until SetCollection is called the row has no
// collection, so IsBound is false and its event callbacks do nothing.
engine::RectTransform* CollectionContainerSlot::BuildTemplate(engine::RectTransform* content) {
    engine::RectTransform* row =
        P::Rect("CollectionSlot", content, {0.0f, 0.0f}, {RowWidth, RowHeight});
    engine::Image* back = P::Picture("Background", row, {0.0f, 0.0f}, {RowWidth, RowHeight},
                                     Type::UI_ELEMENTS, "slot", kRowColor, true);
    back->SetColor(kRowColor);
    auto* slot = row->gameObject()->AddComponent<CollectionContainerSlot>();

    // Taking positions as centres, the left edge is -320 - 360 = -680, in line with the first item
    // at -600 - 80.
    engine::Text* title = P::Label("Title", row, {-320.0f, 138.0f}, {720.0f, 56.0f}, 42,
                                   P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    title->SetBold(true);
    slot->title = RefOf(title);
    // Views are added from left to right, and SetCollection gives the view at each index the item
    // at the same index.
    for (int i = 0; i < Collection::MAX_COLLECTION_DATA; ++i) {
        slot->collectionItems.push_back(RefOf(ItemView(row, i)));
    }

    // A fixed caption that no method changes, so the row keeps no reference to it.
    P::Label("RewardTitle", row, {kRewardX, 138.0f}, {200.0f, 50.0f}, 32, P::TEXT_COLOR, "rewards");
    engine::Image* frame = P::Picture("RewardFrame", row, {kRewardX, 35.0f}, {150.0f, 150.0f},
                                      Type::UI_ELEMENTS, "summary_reward_slot_bg", kTileColor);
    engine::Image* reward = P::Picture("RewardImage", frame->transform(), {0.0f, 0.0f},
                                       {112.0f, 112.0f}, Type::COLLECTION, "");
    reward->preserveAspect = true;
    engine::Text* money =
        P::Label("RewardMoney", row, {kRewardX, -80.0f}, {200.0f, 50.0f}, 40, P::TEXT_COLOR);
    money->SetBold(true);
    // The field is an Image despite its name. Besides showing the reward, it is where FlyRewards
    // starts its animation.
    slot->spriteRenderer = RefOf(reward);
    slot->rewardMoney = RefOf(money);

    // The name is only the prefix here; SetCollection appends the collection's id, so "Collect_"
    // becomes "Collect_abc" for an id of "abc". The face starts grey until CheckAvaibleBuy finds
    // every item collected.
    engine::Button* collect = P::CaptionButton(COLLECT_BUTTON_PREFIX, row, {kActionX, -10.0f},
                                               {250.0f, 100.0f}, GREY_BUTTON, "collect");
    Bind(collect, slot, &CollectionContainerSlot::GetReward);
    slot->buttonCollect = RefOf(collect);
    slot->collectionPromotionViewer = RefOf(PromotionPanel(row));

    // The two materials share a shader and differ in the grayscale property, set to 1 only on the
    // grey one. The row owns both and its getters hand out raw pointers, so users must not keep
    // those longer than the row keeps the materials.
    slot->greyMaterial = Material::WithShader(Material::DefaultShader);
    slot->greyMaterial->name = "CollectionGrey";
    slot->greyMaterial->SetFloat(CollectionItemUI::GRAYSCALE_PROPERTY, 1.0f);
    slot->coloredMaterial = Material::WithShader(Material::DefaultShader);
    slot->coloredMaterial->name = "CollectionColored";
    return row;
}

}  // namespace game
