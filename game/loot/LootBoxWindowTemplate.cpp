// The books window's template: a library wall behind the two closed books with
// their titles, counts and open buttons; the open-book view with a side panel
// per kind (its small book, count and open-next button) and the reload and
// claim buttons under the open book. A book is an interior page under a cover
// that turns about the spine; its reward slots lie on both.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/loot/LootBoxRewardSlot.h"
#include "game/loot/LootBoxWindow.h"
#include "game/loot/SmallLootBox.h"
#include "game/map/SectorWindowParts.h"
#include "game/tutorial/TutorialBooksTrigger.h"

#include <string>

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// Flat colours for the template. kParchment also tints a book's interior when its page sprite is
// absent, kInk colours the text on slots and side panels, and kTitle is for the titles on the
// wall.
constexpr Color kBackground{0.24f, 0.16f, 0.11f, 1.0f};
constexpr Color kParchment{0.95f, 0.89f, 0.76f, 1.0f};
constexpr Color kInk{0.30f, 0.18f, 0.09f, 1.0f};
constexpr Color kTitle{1.0f, 0.95f, 0.82f, 1.0f};

// The two books mirror each other: BuildKind multiplies kBookX and kBookTilt by a side of -1 or 1,
// so the normal book lies at x -400 and the special one at 400. Titles, count badges and open
// buttons use the same product, so changing kBookX moves each whole column. The glow behind the
// special open button uses kBookX too.
constexpr float kBookX = 400.0f;
constexpr float kBookY = 10.0f;
constexpr float kBookTilt = 3.0f;
constexpr Vec2 kSlotSize{140.0f, 160.0f};
constexpr Vec2 kOpenButton{340.0f, 110.0f};
constexpr float kOpenButtonY = -345.0f;
constexpr Vec2 kBadge{120.0f, 120.0f};
// Distance of both side panels from the middle. With a width of 340 the right one reaches from 585
// to 925. MakeSmallBook uses it as well to start its book over the panel, so the two stay aligned
// only while they share this value.
constexpr float kSideX = 755.0f;
constexpr Vec2 kSidePanel{340.0f, 640.0f};
// Place, tilt and scale of the small book, read both by the picture on the side panel and by
// MakeSmallBook. The opened book seems to rise out of that picture because the two match, so don't
// replace them with separate values in one place.
constexpr Vec2 kSmallBookPlace{0.0f, 100.0f};
constexpr float kSmallBookTilt = -8.0f;
constexpr float kSmallBookScale = 0.34f;
constexpr Vec2 kOpenNextButton{280.0f, 100.0f};
constexpr float kOpenNextY = -190.0f;
constexpr Vec2 kClaimButton{360.0f, 110.0f};
constexpr float kClaimRowY = -405.0f;

// Returns null when there is no asset manager, so callers have to cope with a null sprite;
// BookObject does so by falling back to a flat colour.
engine::SpritePtr Other(const std::string& name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(Type::OTHER, name) : nullptr;
}

engine::SpritePtr Ui(const std::string& name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(Type::UI_ELEMENTS, name) : nullptr;
}

// The prefix of a kind's sprite names, for example "special_book" and then "_pages_open". A type
// other than SPECIAL_BOX counts as normal, as in the other choices by type here.
std::string KindName(LootBoxType type) {
    return type == LootBoxType::SPECIAL_BOX ? "special_book" : "normal_book";
}

// Art for both states of a book. SpritesOf fills it by position, so the order of these fields must
// match the order of its list: closed cover, opened cover, closed pages, opened pages.
struct BookSprites {
    engine::SpritePtr closedCover;
    engine::SpritePtr openedCover;
    engine::SpritePtr closedInterior;
    engine::SpritePtr openedInterior;
};

BookSprites SpritesOf(LootBoxType type) {
    const std::string kind = KindName(type);
    return {Other(kind + "_cover"), Other(kind + "_cover_open"), Other(kind + "_pages"),
            Other(kind + "_pages_open")};
}

// Builds one reward slot and hands its icon and value text to the component, which fills them when
// a reward is shown. The place is measured from the page's middle, and the flag records whether
// the slot lies on the cover or on the interior.
LootBoxRewardSlot* Slot(engine::Transform* page, const std::string& name, Vec2 at, bool cover) {
    engine::RectTransform* rt = P::Rect(name, page, at, kSlotSize);
    auto* slot = rt->gameObject()->AddComponent<LootBoxRewardSlot>();
    slot->cover = cover;
    P::Picture("Plate", rt, {0.0f, 14.0f}, {124.0f, 124.0f}, Type::UI_ELEMENTS, "slot",
               {0.90f, 0.82f, 0.66f, 1.0f}, true)
        ->SetColor({1.0f, 0.97f, 0.88f, 0.85f});
    engine::Image* icon =
        P::Picture("RewardImage", rt, {0.0f, 14.0f}, {100.0f, 100.0f}, Type::RESOURCE, "");
    icon->preserveAspect = true;
    engine::Text* value =
        P::Label("RewardValue", rt, {0.0f, -60.0f}, {kSlotSize.x, 44.0f}, 36, kInk);
    value->SetBold(true);
    slot->rewardImage = engine::Ref<engine::Image>(icon);
    slot->rewardValueText = engine::Ref<engine::Text>(value);
    // Slots start hidden. SmallLootBox::FadeOutSlots counts just the active ones, so a slot that
    // has shown nothing yet is not waited for.
    rt->gameObject()->SetActive(false);
    return slot;
}

// Slot places on one page, from its middle: two in a column, or four in a grid.
std::vector<Vec2> SlotPlaces(int perSide) {
    // The two-place column also serves a count of one, which then uses the upper place. BookObject
    // indexes the result up to perSide, so perSide must not be more than 4.
    if (perSide <= 2) {
        return {{0.0f, 115.0f}, {0.0f, -115.0f}};
    }
    // With slots of 140 by 160, centres at 105 and 125 from the middle leave 70 between the
    // columns and 90 between the rows. A larger kSlotSize eats into these gaps.
    return {{-105.0f, 125.0f}, {105.0f, 125.0f}, {-105.0f, -125.0f}, {105.0f, -125.0f}};
}

// What BookObject hands back, so that BuildKind can store it in the window's book and
// MakeSmallBook in a SmallLootBox. The pointers are plain; both callers wrap what they keep in
// engine::Ref.
struct BookParts {
    engine::RectTransform* root = nullptr;
    engine::RectTransform* cover = nullptr;
    engine::Image* coverImage = nullptr;
    engine::Image* interiorImage = nullptr;
    std::vector<LootBoxRewardSlot*> coverSlots;
    std::vector<LootBoxRewardSlot*> interiorSlots;
};

// A book whose root's centre is the closed book's centre; both the interior
// and the cover are pinned at the spine, the closed book's left edge.
BookParts BookObject(engine::Transform* parent, const std::string& name, LootBoxType type,
                     const BookSprites& sprites) {
    // The binding, the interior and the cover are created in that order, so the cover lies over
    // the pages and the pages over the binding. Only the closed sprites are used here; the opened
    // ones are kept by the callers for the moment the book turns.
    BookParts parts;
    const Vec2 page = LootBoxWindow::PAGE_SIZE;
    parts.root = P::Rect(name, parent, {0.0f, 0.0f}, page);
    const Color fallback = type == LootBoxType::SPECIAL_BOX ? Color{0.75f, 0.54f, 0.16f, 1.0f}
                                                            : Color{0.29f, 0.48f, 0.75f, 1.0f};
    // Makes a page-sized image whose anchor and pivot are both the middle of the left edge.
    // Scaling it in x therefore works about the spine: at 1 it covers the right side, at 0 it is
    // edge-on, and at -1 it lies on the left. It ignores clicks unless the caller turns
    // raycastTarget on again.
    auto pinned = [&](const std::string& part) {
        engine::RectTransform* rt = engine::RectTransform::Create(part, parts.root);
        rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rt->SetPivot({0.0f, 0.5f});
        rt->SetSizeDelta(page);
        rt->SetAnchoredPosition({0.0f, 0.0f});
        auto* image = rt->gameObject()->AddComponent<engine::Image>();
        image->raycastTarget = false;
        return std::pair{rt, image};
    };
    // The binding shows between the pages of the open book.
    engine::RectTransform* binding = engine::RectTransform::Create("Binding", parts.root);
    binding->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    binding->SetSizeDelta({28.0f, page.y - 8.0f});
    binding->SetAnchoredPosition({-2.0f, 0.0f});
    auto* bindingImage = binding->gameObject()->AddComponent<engine::Image>();
    bindingImage->raycastTarget = false;
    bindingImage->SetColor(type == LootBoxType::SPECIAL_BOX ? Color{0.36f, 0.10f, 0.18f, 1.0f}
                                                            : Color{0.15f, 0.26f, 0.45f, 1.0f});
    auto [interiorRt, interior] = pinned("Interior");
    interior->SetSprite(sprites.closedInterior);
    // The tint is set only when the sprite is absent, so real art keeps its own colours. The cover
    // below follows the same rule.
    if (!sprites.closedInterior) {
        interior->SetColor(kParchment);
    }
    auto [coverRt, cover] = pinned("Cover");
    cover->SetSprite(sprites.closedCover);
    if (!sprites.closedCover) {
        cover->SetColor(fallback);
    }
    parts.cover = coverRt;
    parts.coverImage = cover;
    parts.interiorImage = interior;
    // Half of the rewards go on each side. A count of 4 gives 2 per side and the column, and 8
    // gives 4 and the grid. Integer division drops an odd one, so 5 also gives 2 per side.
    const int perSide = LootBoxManager::RewardCount(type) / 2;
    const std::vector<Vec2> places = SlotPlaces(perSide);
    for (int i = 0; i < perSide; ++i) {
        // The cover's x is negated because the turned cover is drawn mirrored. In the grid, place
        // 0 is at -105, so its cover slot is built at 105 and appears at -105 once the cover has
        // turned, next to the outer edge.
        const Vec2 at = places[static_cast<size_t>(i)];
        // The turned cover's slots read from the page's outer edge inwards.
        parts.coverSlots.push_back(
            Slot(coverRt, "CoverSlot" + std::to_string(i), {-at.x, at.y}, true));
        parts.interiorSlots.push_back(
            Slot(interiorRt, "InteriorSlot" + std::to_string(i), at, false));
    }
    return parts;
}

// A round count with its label, first shown with the empty face. The label is written to count
// without a check, so the caller must pass a valid pointer.
engine::Image* Badge(engine::Transform* parent, const std::string& name, Vec2 at,
                     engine::Text** count) {
    engine::Image* badge = P::Picture(name, parent, at, kBadge, Type::OTHER, "books_count_empty",
                                      {0.55f, 0.55f, 0.55f, 1.0f});
    engine::Text* label =
        P::Label("Count", badge->transform(), {0.0f, 2.0f}, {100.0f, 80.0f}, 48, P::WHITE);
    label->SetBold(true);
    *count = label;
    return badge;
}

// A caption button with a CanvasGroup, so its face, caption and later children can fade as one.
// The caption is found by the child name "Label" and used unchecked, which ties this to the child
// that CaptionButton creates. Callers get the text back because the window changes it later.
engine::Button* FadingButton(const std::string& name, engine::Transform* parent, Vec2 at, Vec2 size,
                             const char* face, engine::Text** caption) {
    engine::Button* button = P::CaptionButton(name, parent, at, size, face, nullptr);
    button->gameObject()->AddComponent<engine::CanvasGroup>();
    *caption = button->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    return button;
}

// Makes the button call a window method that takes no arguments. The listener holds an engine::Ref
// and looks it up at each click, so a click after the window is gone does nothing instead of using
// a dead pointer.
template <typename Fn>
void Bind(engine::Button* button, LootBoxWindow* window, Fn fn) {
    engine::Ref<LootBoxWindow> self(window);
    button->SetListener([self, fn] {
        if (LootBoxWindow* w = self.Get()) {
            (w->*fn)();
        }
    });
}

// Builds everything one kind of book needs and records it in book. The parts are spread over four
// parents: title and open button on allView, the book on booksArea, its count on overlay and the
// rest on sidePanel, so each group can be shown or faded apart. The buttons get no listener here;
// they are only recorded.
void BuildKind(LootBoxWindow* window, LootBoxWindow::Book& book, LootBoxType type, float side,
               engine::Transform* allView, engine::Transform* booksArea, engine::Transform* overlay,
               engine::RectTransform* sidePanel) {
    const std::string kind = KindName(type);
    const bool special = type == LootBoxType::SPECIAL_BOX;
    const std::string Kind = special ? "Special" : "Normal";
    book.type = type;
    const BookSprites sprites = SpritesOf(type);
    book.closedCover = sprites.closedCover;
    book.openedCover = sprites.openedCover;
    book.closedInterior = sprites.closedInterior;
    book.openedInterior = sprites.openedInterior;

    // The closed book on the wall.
    BookParts parts = BookObject(booksArea, Kind + "Book", type, sprites);
    parts.root->gameObject()->AddComponent<engine::CanvasGroup>();
    // BookObject leaves the root at the centre, upright and at its own scale, so the wall place is
    // applied here: x -400 with tilt -3 for the normal book, x 400 with tilt 3 for the special
    // one.
    parts.root->SetAnchoredPosition({side * kBookX, kBookY});
    parts.root->SetLocalRotation(side * kBookTilt);
    parts.root->SetLocalScale({LootBoxWindow::CLOSED_SCALE, LootBoxWindow::CLOSED_SCALE, 1.0f});
    book.root = engine::Ref<engine::RectTransform>(parts.root);
    book.cover = engine::Ref<engine::RectTransform>(parts.cover);
    book.coverImage = engine::Ref<engine::Image>(parts.coverImage);
    book.interiorImage = engine::Ref<engine::Image>(parts.interiorImage);
    // Unlike SmallLootBox::rewards, the two sides stay in separate lists here and are not
    // interleaved.
    for (LootBoxRewardSlot* s : parts.coverSlots) {
        book.coverSlots.emplace_back(s);
    }
    for (LootBoxRewardSlot* s : parts.interiorSlots) {
        book.interiorSlots.emplace_back(s);
    }

    engine::Text* title =
        P::Label(Kind + "BookTitle", allView, {side * kBookX, 330.0f}, {560.0f, 76.0f}, 50, kTitle);
    title->SetBold(true);
    book.title = engine::Ref<engine::Text>(title);
    window->fadetext.emplace_back(title);

    engine::Text* count = nullptr;
    // The offset of 190 is not multiplied by side, so both badges sit at the lower right of their
    // book: at x -210 for the normal one and 590 for the special one, with y -205.
    engine::Image* badge =
        Badge(overlay, Kind + "BookCount", {side * kBookX + 190.0f, kBookY - 215.0f}, &count);
    book.counterBackground = engine::Ref<engine::Image>(badge);
    book.countText = engine::Ref<engine::Text>(count);

    engine::Text* openLabel = nullptr;
    engine::Button* open =
        FadingButton("Open" + Kind + "BookButton", allView, {side * kBookX, kOpenButtonY},
                     kOpenButton, special ? "blue_button" : "green_button", &openLabel);
    book.openButton = engine::Ref<engine::Button>(open);
    book.openButtonText = engine::Ref<engine::Text>(openLabel);
    // This list gets open, small book and open-next for each kind, normal first, and then the plus
    // button from BuildTemplate. Code that goes by index depends on that order.
    window->allButtons.emplace_back(open);

    // The side panel of the open-book view.
    engine::Text* sideTitle =
        P::Label(Kind + "SideTitle", sidePanel, {0.0f, 262.0f}, {kSidePanel.x - 40.0f, 56.0f}, 36,
                 kInk, special ? "special_book_title" : "normal_book_title");
    sideTitle->SetBold(true);
    // The closed cover at kSmallBookScale of the page size. It is a plain picture with no cover to
    // turn; the book that really opens comes from MakeSmallBook.
    engine::Image* smallIcon = P::Picture(Kind + "SmallBook", sidePanel, kSmallBookPlace,
                                          {LootBoxWindow::PAGE_SIZE.x * kSmallBookScale,
                                           LootBoxWindow::PAGE_SIZE.y * kSmallBookScale},
                                          Type::OTHER, kind + "_cover", {0.5f, 0.5f, 0.5f, 1.0f});
    // The picture has to receive clicks for the button added to it below to work.
    smallIcon->raycastTarget = true;
    smallIcon->rectTransform()->SetLocalRotation(kSmallBookTilt);
    auto* smallButton = smallIcon->gameObject()->AddComponent<engine::Button>();
    book.smallBookButton = engine::Ref<engine::Button>(smallButton);
    window->allButtons.emplace_back(smallButton);

    engine::Text* openedCount = nullptr;
    engine::Image* openedBadge =
        Badge(sidePanel, Kind + "OpenedCount", {0.0f, -50.0f}, &openedCount);
    book.openedCounterBackground = engine::Ref<engine::Image>(openedBadge);
    book.openedCountText = engine::Ref<engine::Text>(openedCount);

    engine::Text* nextLabel = nullptr;
    engine::Button* next =
        FadingButton("OpenNext" + Kind + "BookButton", sidePanel, {0.0f, kOpenNextY},
                     kOpenNextButton, "green_button", &nextLabel);
    nextLabel->SetFontSize(36);
    book.openNextButton = engine::Ref<engine::Button>(next);
    book.openNextButtonText = engine::Ref<engine::Text>(nextLabel);
    window->allButtons.emplace_back(next);
}

// Builds a complete closed book that lies exactly over the side panel's small picture, ready for
// SmallLootBox::Set to carry it to the reading place. The parent should share its centre with the
// opened view, since the start position is worked out from there.
SmallLootBox* MakeSmallBook(LootBoxType type, engine::Transform* parent) {
    engine::AwakeBatch batch;
    const std::string Kind = type == LootBoxType::SPECIAL_BOX ? "Special" : "Normal";
    BookParts parts = BookObject(parent, "Small" + Kind + "BookOpened", type, SpritesOf(type));
    auto* small = parts.root->gameObject()->AddComponent<SmallLootBox>();
    small->lootBoxType = type;
    const BookSprites sprites = SpritesOf(type);
    // With the closed sprites given here, SmallLootBox::Start has nothing to fill in; it copies
    // from the images only when these are null.
    small->closedCover = sprites.closedCover;
    small->openedCover = sprites.openedCover;
    small->closedInterior = sprites.closedInterior;
    small->openedInterior = sprites.openedInterior;
    small->cover = engine::Ref<engine::RectTransform>(parts.cover);
    small->coverImage = engine::Ref<engine::Image>(parts.coverImage);
    small->interiorImage = engine::Ref<engine::Image>(parts.interiorImage);
    // Interleaves the sides in reveal order: cover 0, interior 0, cover 1, interior 1. ShowRewards
    // pairs this list with the rewards by index, so the second reward lands on the interior page
    // and the third on the cover again.
    for (size_t i = 0; i < parts.coverSlots.size(); ++i) {
        small->rewards.emplace_back(parts.coverSlots[i]);
        if (i < parts.interiorSlots.size()) {
            small->rewards.emplace_back(parts.interiorSlots[i]);
        }
    }
    // The open book itself takes the claim.
    parts.coverImage->raycastTarget = true;
    auto* claim = parts.coverImage->gameObject()->AddComponent<engine::Button>();
    // Disabled until the rewards have been revealed; SmallLootBox turns it on after Set and off
    // again in Hide.
    claim->SetInteractable(false);
    small->claimButton = engine::Ref<engine::Button>(claim);
    // It starts where the small book of the side panel lies.
    const float side = type == LootBoxType::SPECIAL_BOX ? 1.0f : -1.0f;
    // The panel's x plus the picture's place inside it: (755, 100) for the special book and (-755,
    // 100) for the normal one. Set reads this position, tilt and scale as the start of its tweens.
    parts.root->SetAnchoredPosition({side * kSideX + kSmallBookPlace.x, kSmallBookPlace.y});
    parts.root->SetLocalRotation(kSmallBookTilt);
    parts.root->SetLocalScale({kSmallBookScale, kSmallBookScale, 1.0f});
    return small;
}

}  // namespace

// Builds the whole window and returns it inactive, so the caller has to activate it. The views
// come first, because BuildKind needs all of them as parents, and later children of the root lie
// over earlier ones.
engine::GameObject* LootBoxWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    engine::RectTransform* root = engine::RectTransform::Create("LootBoxWindow", parent);
    root->StretchToParent();
    auto* window = root->gameObject()->AddComponent<LootBoxWindow>();

    engine::Image* wall = P::Picture("Background", root, {0.0f, 0.0f}, {0.0f, 0.0f}, Type::OTHER,
                                     "books_window_background", kBackground);
    wall->rectTransform()->StretchToParent();
    wall->preserveAspect = false;
    wall->raycastTarget = true;

    engine::RectTransform* all = P::Rect("AllBooksView", root, {0.0f, 0.0f}, {0.0f, 0.0f});
    all->StretchToParent();
    all->gameObject()->AddComponent<engine::CanvasGroup>();
    window->allBooksView = engine::Ref<engine::GameObject>(all->gameObject());
    // The shelf the closed books stand on.
    engine::Image* shelf = P::Picture("Shelf", all, {0.0f, -270.0f}, {1500.0f, 70.0f}, Type::OTHER,
                                      "books_shelf", {0.45f, 0.29f, 0.16f, 1.0f});
    shelf->preserveAspect = false;
    // The shelf has its own group so that it can fade without the rest of AllBooksView.
    auto* shelfGroup = shelf->gameObject()->AddComponent<engine::CanvasGroup>();
    window->fadeOutObject.emplace_back(shelfGroup);
    // Lies behind the special book's open button, which BuildKind adds to the same view later. At
    // 430 by 180 it is 90 wider and 70 taller than the button, so a rim of 45 at the sides and 35
    // above and below stays visible.
    engine::Image* glow = P::Picture("BuyMoreParticle", all, {kBookX, kOpenButtonY},
                                     {kOpenButton.x + 90.0f, kOpenButton.y + 70.0f}, Type::OTHER,
                                     "books_glow", {1.0f, 0.85f, 0.4f, 0.5f});
    glow->preserveAspect = false;
    window->buyMoreParticle = engine::Ref<engine::GameObject>(glow->gameObject());

    // The books hang beside AllBooksView and not inside it, so switching that view off leaves a
    // book on screen to be opened.
    engine::RectTransform* booksArea = P::Rect("BooksArea", root, {0.0f, 0.0f}, {0.0f, 0.0f});
    booksArea->StretchToParent();
    window->booksArea = engine::Ref<engine::RectTransform>(booksArea);

    // The closed books' counts lie over the books and fade with the shelf.
    engine::RectTransform* overlay = P::Rect("AllBooksCounts", root, {0.0f, 0.0f}, {0.0f, 0.0f});
    overlay->StretchToParent();
    window->fadeOutObject.emplace_back(overlay->gameObject()->AddComponent<engine::CanvasGroup>());
    window->allBooksCounts = engine::Ref<engine::GameObject>(overlay->gameObject());

    engine::RectTransform* opened = P::Rect("OpenedBookView", root, {0.0f, 0.0f}, {0.0f, 0.0f});
    opened->StretchToParent();
    window->openedBookView = engine::Ref<engine::GameObject>(opened->gameObject());
    engine::Image* left = P::Picture("LeftPage", opened, {-kSideX, 0.0f}, kSidePanel,
                                     Type::UI_ELEMENTS, "window_frame", kParchment, true);
    engine::Image* right = P::Picture("RightPage", opened, {kSideX, 0.0f}, kSidePanel,
                                      Type::UI_ELEMENTS, "window_frame", kParchment, true);
    window->leftPage = engine::Ref<engine::RectTransform>(left->rectTransform());
    window->rightPage = engine::Ref<engine::RectTransform>(right->rectTransform());

    // The side must agree with the panel passed: -1 goes with the left page and 1 with the right
    // one, as MakeSmallBook assumes the same pairing.
    BuildKind(window, window->normalBook, LootBoxType::NORMAL_BOX, -1.0f, all, booksArea, overlay,
              left->rectTransform());
    BuildKind(window, window->specialBook, LootBoxType::SPECIAL_BOX, 1.0f, all, booksArea, overlay,
              right->rectTransform());
    // Only the special book gets a buy-more button, set just to the right of its opened count.
    engine::Image* plus =
        P::Picture("BuyMoreSpecialBookButton", right->transform(), {100.0f, -50.0f}, {84.0f, 84.0f},
                   Type::UI_ELEMENTS, "top_panel_plus", {0.3f, 0.62f, 0.25f, 1.0f});
    plus->raycastTarget = true;
    auto* buyMore = plus->gameObject()->AddComponent<engine::Button>();
    Bind(buyMore, window, &LootBoxWindow::OpenMainShopBooks);
    window->buyMoreSpecialBookButton = engine::Ref<engine::Button>(buyMore);
    window->allButtons.emplace_back(buyMore);

    engine::Text* reloadLabel = nullptr;
    // The two buttons stand at -210 and 210 and are 360 wide, which leaves 60 between them.
    engine::Button* reload = FadingButton("ReloadButton", opened, {-210.0f, kClaimRowY},
                                          kClaimButton, "blue_button", &reloadLabel);
    // Narrows the caption and moves it left to make room for the price: it now spans -160 to 60,
    // and the coin starts at 67.
    if (auto* rt = engine::RectTransform::Of(reloadLabel->transform())) {
        rt->SetAnchoredPosition({-50.0f, 0.0f});
        rt->SetSizeDelta({220.0f, kClaimButton.y});
    }
    P::Picture("Coin", reload->transform(), {95.0f, 0.0f}, {56.0f, 56.0f}, Type::RESOURCE,
               "icon_main_currency");
    engine::Text* price =
        P::Label("Price", reload->transform(), {150.0f, 0.0f}, {70.0f, kClaimButton.y}, 40,
                 P::WHITE, nullptr, engine::TextAnchor::MiddleLeft);
    price->SetBold(true);
    Bind(reload, window, &LootBoxWindow::Reload);
    window->reloadButton = engine::Ref<engine::Button>(reload);
    window->reloadButtonText = engine::Ref<engine::Text>(reloadLabel);
    window->reloadPriceText = engine::Ref<engine::Text>(price);

    engine::Text* claimLabel = nullptr;
    engine::Button* claim = FadingButton("ClaimButton", opened, {210.0f, kClaimRowY}, kClaimButton,
                                         "green_button", &claimLabel);
    Bind(claim, window, &LootBoxWindow::Claim);
    window->claimButton = engine::Ref<engine::Button>(claim);
    window->claimButtonText = engine::Ref<engine::Text>(claimLabel);
    // Claim goes into its own list and reload into neither, so code that runs over allButtons does
    // not touch these two.
    window->claimsButtons.emplace_back(claim);
    reload->gameObject()->SetActive(false);
    claim->gameObject()->SetActive(false);

    // Looked up once while the template is built. If there is no asset manager at that time, these
    // sprites stay null.
    window->booksEmptyCount = Other("books_count_empty");
    window->booksHaveCount = Other("books_count_have");
    window->grayButton = Ui("grey_button");
    window->greanButton = Ui("green_button");
    // MakeSmallBook is local to this source file, so the window receives it as a function pointer
    // and can create small books without knowing how they are built.
    window->smallBookTemplate = &MakeSmallBook;

    opened->gameObject()->SetActive(false);
    // Over everything of the window, inactive until the books tour starts.
    TutorialBooksTrigger::BuildTemplate(root);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace game
