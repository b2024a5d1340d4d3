/*
 * Runs a visit to the book window: choosing a book, opening it, redrawing or claiming its rewards,
 * and going on to the next. The first book of a visit opens as the big book lying on the table;
 * later ones appear as a small book built from a template. LootBoxManager owns the counts and the
 * pending draw, while rewards_ here is the copy on show. The animations are chained through
 * completion callbacks, and a few flags decide which taps count and whether a later Show resumes
 * the visit or starts afresh.
 */
#include "game/loot/LootBoxWindow.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/loot/BookShopTab.h"
#include "game/loot/LootBoxManager.h"
#include "game/loot/LootBoxRewardSlot.h"
#include "game/loot/SmallLootBox.h"
#include "game/map/MapCamera.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ShopItem.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialBooksTrigger.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace game {
namespace {

constexpr double kMoveTime = 0.4;
// Half of a cover turn; TurnCover uses it twice, so the whole turn takes 0.3.
constexpr double kTurnHalf = 0.15;
constexpr double kPageSlide = 0.2;
constexpr double kButtonsTime = 0.2;
constexpr double kHideButtonsTime = 0.4;
// The time between the first and the last slot's start, shared out over the slots, not the gap
// between two of them.
constexpr double kRevealSpread = 0.3;
constexpr double kShrinkTime = 0.2;
constexpr float kPageSlideDistance = 260.0f;
constexpr float kSlideAside = 60.0f;

LootBoxManager* Books(std::string_view call) {
    LootBoxManager* books = GameManager::LootBoxManager.Get();
    if (books == nullptr) {
        GameManager::LogEmptySlot("LootBoxManager", call);
    }
    return books;
}

void SetShown(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

// A Ref may hold the game object itself or one of its components, and a component is switched
// through the object it sits on. An unset Ref is skipped.
template <typename T>
void SetShown(const engine::Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            c->SetActive(shown);
        } else {
            c->gameObject()->SetActive(shown);
        }
    }
}

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.Get()) {
        t->SetText(text);
    }
}

void SetFace(const engine::Ref<engine::Button>& ref, const engine::SpritePtr& sprite) {
    if (engine::Button* b = ref.Get()) {
        if (auto* image = b->gameObject()->GetComponent<engine::Image>()) {
            image->SetSprite(sprite);
        }
    }
}

void SetClickable(const engine::Ref<engine::Button>& ref, bool enabled) {
    if (engine::Button* b = ref.Get()) {
        b->SetInteractable(enabled);
    }
}

engine::SpritePtr UiSprite(const char* name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, name)
                             : nullptr;
}

engine::CanvasGroup* Group(engine::GameObject* go) {
    return go != nullptr ? go->GetComponent<engine::CanvasGroup>() : nullptr;
}

// The map is not drawn while the window covers it. Show turns these cameras off and Hide turns
// them on again, so the two must stay paired.
void SetMapCameras(bool enabled) {
    MapController* map = GameManager::MapController.Get();
    MapCamera* cameras = map != nullptr ? map->mapCamera.Get() : nullptr;
    if (cameras == nullptr) {
        return;
    }
    if (engine::Camera* c = cameras->MainCamera()) {
        c->SetEnabled(enabled);
    }
    if (engine::Camera* c = cameras->FlyingObjectsCamera()) {
        c->SetEnabled(enabled);
    }
}

// Calls `then` once every one of `count` parts has called the returned step.
std::function<void()> Countdown(size_t count, std::function<void()> then) {
    // Copies of the returned step share this counter, so the same step can be handed to several
    // slots. With a count of 4, three calls bring it to 1 and the fourth runs `then`; further
    // calls do nothing. A count of 0 never runs it.
    auto left = std::make_shared<size_t>(count);
    auto done = std::make_shared<std::function<void()>>(std::move(then));
    return [left, done] {
        if (*left > 0 && --*left == 0 && *done) {
            (*done)();
        }
    };
}

}  // namespace

// Records the resting places before any animation moves things. SetUpBook, the page slides and
// ShowButtons work from these values, so they must be read before the first book opens.
void LootBoxWindow::Awake() {
    for (Book* b : {&normalBook, &specialBook}) {
        if (engine::RectTransform* root = b->root.Get()) {
            b->startPosition = root->anchoredPosition();
            b->startRotation = root->localRotation();
        }
    }
    if (engine::RectTransform* page = leftPage.Get()) {
        leftPageHome_ = page->anchoredPosition();
    }
    if (engine::RectTransform* page = rightPage.Get()) {
        rightPageHome_ = page->anchoredPosition();
    }
    if (engine::Button* claim = claimButton.Get()) {
        if (auto* rt = engine::RectTransform::Of(claim->transform())) {
            claimButtonHome_ = rt->anchoredPosition();
        }
    }
    SetText(reloadButtonText, MapServices::Lockit("Reload"));
    SetText(claimButtonText, MapServices::Lockit("claim"));
    // This subscription lasts until the window is destroyed, so the counters also follow changes
    // made while it is hidden, such as a purchase in the shop.
    if (LootBoxManager* books = GameManager::LootBoxManager.Get()) {
        countChange_ = books->OnLootBoxCountChange.Subscribe(
            [this](LootBoxType type, int32_t value) { OnChangeValue(type, value); });
    } else {
        GameManager::LogEmptySlot("LootBoxManager", "OnLootBoxCountChange");
    }
}

void LootBoxWindow::OnDestroy() {
    countChange_.Reset();
    topPanelClose_.Reset();
    smallBookClaim_.Reset();
    KillAnimations();
}

// The window's own tweens and those of the small book have different owners and are stopped
// separately. Reward slots own theirs too; those end through the slots' Hide.
void LootBoxWindow::KillAnimations() {
    engine::Tweens::Kill(this);
    if (SmallLootBox* small = book_.Get()) {
        engine::Tweens::Kill(small);
    }
}

// Has three outcomes: back from a shop, or any hide that wasn't the player's closing, nothing is
// rebuilt; with a book open, the page stays; otherwise the table is laid out anew.
void LootBoxWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    SetMapCameras(false);
    SetAllButtons(true);
    if (UIController* ui = MapServices::Ui("SetupTopPanel")) {
        ui->SetupTopPanel({Config::Resources::MAIN_CURRENCY});
        ui->SetTopPanelButtonsVisibility(false, true);
        if (TopPanelController* bar = ui->TopPanelController()) {
            // Held for the time the window is shown; Hide drops it, so a close of the bar under
            // some other window does not mark this one.
            topPanelClose_ = bar->OnClose.Subscribe([this] { OnTopPanelClose(); });
        }
    }
    isClose_ = false;
    // After SetAllButtons(true), because this narrows it again: the next books stay locked until
    // the current one is claimed.
    SetOpenNextButton(isClaimed_);
    if (shopOpened_) {
        // Back from the shop: everything stays as the player left it.
        shopOpened_ = false;
        return;
    }
    if (state_ != WindowState::OPENED_BOOK) {
        SetUp();
        ShowTutorialStep();
    }
}

void LootBoxWindow::ShowTutorialStep() {
    const NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "IsTutorialCompleted");
        return;
    }
    // A finished tutorial never starts again from here; an unfinished one starts with each fresh
    // layout of the window.
    if (tutorial->IsTutorialCompleted(TutorialBooksTrigger::GetIdStatic())) {
        return;
    }
    if (auto* tour = gameObject()->GetComponentInChildren<TutorialBooksTrigger>(true)) {
        tour->StartStep();
    }
}

// Only notes that the player chose to close. Hide reads the flag and then ends the visit instead
// of keeping it for the next Show.
void LootBoxWindow::OnTopPanelClose() {
    isClose_ = true;
}

// Lays out the table with both books closed. It brings back what opening a big book faded out or
// switched off, so it works after a visit cut short at any point.
void LootBoxWindow::SetUp() {
    state_ = WindowState::VIEW_ALL_BOOK;
    closeBook_ = false;
    SetShown(claimButton, false);
    SetShown(reloadButton, false);
    RefreshPrice();
    SetUpBook(normalBook, false);
    SetUpBook(specialBook, true);
    if (engine::CanvasGroup* g = Group(allBooksView.Get())) {
        g->alpha = 1.0f;
    }
    for (const auto& ref : fadeOutObject) {
        if (engine::CanvasGroup* g = ref.Get()) {
            g->alpha = 1.0f;
        }
    }
    for (const auto& ref : fadetext) {
        if (engine::Text* t = ref.Get()) {
            t->SetAlpha(1.0f);
        }
    }
    SetShown(allBooksView, true);
    SetShown(allBooksCounts, true);
    SetShown(openedBookView, false);
    SetClaimButtons(false);
}

// Puts one book back to its closed look at its recorded place, undoing the move, the scale, the
// turned cover and the filled slots.
void LootBoxWindow::SetUpBook(Book& book, bool isSpecial) {
    const LootBoxManager* books = GameManager::LootBoxManager.Get();
    const int32_t count = books != nullptr ? books->GetCount(book.type) : 0;
    RefreshCount(book, count);
    SetText(book.title,
            MapServices::Lockit(isSpecial ? "special_book_title" : "normal_book_title"));
    if (engine::RectTransform* root = book.root.Get()) {
        root->SetAnchoredPosition(book.startPosition);
        root->SetLocalRotation(book.startRotation);
        root->SetLocalScale({CLOSED_SCALE, CLOSED_SCALE, 1.0f});
        SetShown(root->gameObject(), true);
        if (engine::CanvasGroup* g = Group(root->gameObject())) {
            g->alpha = 1.0f;
        }
    }
    // TurnCover shifts the cover relative to where it is, so the position is set to zero here; a
    // shift left from an earlier visit would otherwise add to the next one.
    if (engine::RectTransform* cover = book.cover.Get()) {
        cover->SetLocalScale({1.0f, 1.0f, 1.0f});
        cover->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (engine::Image* image = book.coverImage.Get()) {
        image->SetSprite(book.closedCover);
    }
    if (engine::Image* image = book.interiorImage.Get()) {
        image->SetSprite(book.closedInterior);
    }
    for (auto* list : {&book.coverSlots, &book.interiorSlots}) {
        for (const auto& ref : *list) {
            if (LootBoxRewardSlot* slot = ref.Get()) {
                slot->Hide();
            }
        }
    }
    SetShown(book.openButton, true);
    // Comes after the button is shown, since it hides the normal book's button again when none is
    // held.
    RefreshOpenButtons(book);
}

// The same number goes to the counter on the table and to the one beside an open book, so
// switching views never shows an old value.
void LootBoxWindow::RefreshCount(Book& book, int32_t value) {
    const std::string text = fmt::format("{}", value);
    SetText(book.countText, text);
    SetText(book.openedCountText, text);
    // One pairing everywhere: the "have" face while the kind is held.
    const engine::SpritePtr& face = value > 0 ? booksHaveCount : booksEmptyCount;
    for (const auto& ref : {book.counterBackground, book.openedCounterBackground}) {
        if (engine::Image* image = ref.Get()) {
            image->SetSprite(face);
        }
    }
}

void LootBoxWindow::RefreshPrice() {
    const LootBoxManager* books = GameManager::LootBoxManager.Get();
    SetText(reloadPriceText, fmt::format("{}", books != nullptr ? books->rerollCost : 0));
}

// Gives the book's three buttons one shared action. A normal book always gets the open action,
// since OpenLots refuses when none is held; a special one leads to the shop when there is none.
// The actions hold a Ref and look the window up at the tap.
void LootBoxWindow::SetBookButtons(Book& book, bool held) {
    engine::Ref<LootBoxWindow> self(this);
    const bool special = book.type == LootBoxType::SPECIAL_BOX;
    std::function<void()> action;
    if (!special) {
        action = [self] {
            if (LootBoxWindow* w = self.Get()) {
                w->OpenBook0();
            }
        };
    } else if (held) {
        action = [self] {
            if (LootBoxWindow* w = self.Get()) {
                w->OpenBook1();
            }
        };
    } else {
        action = [self] {
            if (LootBoxWindow* w = self.Get()) {
                w->OpenMainShopBooks();
            }
        };
    }
    for (const auto& ref : {book.openButton, book.openNextButton, book.smallBookButton}) {
        if (engine::Button* b = ref.Get()) {
            b->SetListener(action);
        }
    }
}

// The kinds differ at zero: the normal book's buttons disappear, while the special book's stay and
// turn into a link to the shop with another label and face. It must run after a count change, or a
// button would keep the action of the old count.
void LootBoxWindow::RefreshOpenButtons(Book& book) {
    const LootBoxManager* books = GameManager::LootBoxManager.Get();
    const bool held = books != nullptr && books->GetCount(book.type) > 0;
    SetBookButtons(book, held);
    if (book.type == LootBoxType::NORMAL_BOX) {
        SetText(book.openButtonText, MapServices::Lockit("open_book"));
        SetText(book.openNextButtonText, MapServices::Lockit("open_book"));
        SetShown(book.openButton, held);
        SetShown(book.openNextButton, held);
        if (!held) {
            SetFace(book.openButton, grayButton);
        }
        return;
    }
    const std::string label = MapServices::Lockit(held ? "open_book" : "buy_book");
    SetText(book.openButtonText, label);
    SetText(book.openNextButtonText, label);
    const engine::SpritePtr face = UiSprite(held ? "green_button" : "blue_button");
    SetFace(book.openButton, face);
    SetFace(book.openNextButton, face);
    SetShown(book.openButton, true);
    SetShown(book.openNextButton, true);
    SetShown(buyMoreParticle, !held);
}

void LootBoxWindow::SetAllButtons(bool enabled) {
    for (const auto& ref : allButtons) {
        SetClickable(ref, enabled);
    }
}

// The list changes during a visit: OpenSmallBook adds the small book's claim button and
// DestroySmallBook takes it out.
void LootBoxWindow::SetClaimButtons(bool enabled) {
    for (const auto& ref : claimsButtons) {
        SetClickable(ref, enabled);
    }
}

// The flag locks or frees the ways to a next book, including the shop link. The faces of the
// buttons on the table go by the counts instead, whatever the flag is.
void LootBoxWindow::SetOpenNextButton(bool isClicable) {
    const LootBoxManager* books = GameManager::LootBoxManager.Get();
    const bool normalHeld = books != nullptr && books->GetCount(LootBoxType::NORMAL_BOX) > 0;
    const bool specialHeld = books != nullptr && books->GetCount(LootBoxType::SPECIAL_BOX) > 0;
    SetClickable(normalBook.openNextButton, isClicable);
    SetClickable(normalBook.smallBookButton, isClicable);
    SetFace(normalBook.openNextButton, isClicable ? greanButton : grayButton);
    // The gray and green faces are for a held book. Without one the face set by RefreshOpenButtons
    // stays, so that the button still reads as a purchase.
    if (specialHeld) {
        SetClickable(specialBook.openNextButton, isClicable);
        SetClickable(specialBook.smallBookButton, isClicable);
        SetFace(specialBook.openNextButton, isClicable ? greanButton : grayButton);
    } else {
        // The shop link stays a shop link, clickable as the others.
        SetClickable(specialBook.openNextButton, isClicable);
        SetClickable(specialBook.smallBookButton, isClicable);
    }
    SetClickable(buyMoreSpecialBookButton, isClicable);
    SetFace(normalBook.openButton, normalHeld ? greanButton : grayButton);
    if (specialHeld) {
        SetFace(specialBook.openButton, greanButton);
    }
}

// Other kinds have no book on this window and are ignored. The opening of the first book itself
// takes the immediate path, because OpenLots sends its signal before OpenBooks sets the first-open
// flags.
void LootBoxWindow::OnChangeValue(LootBoxType type, int32_t value) {
    if (type != LootBoxType::NORMAL_BOX && type != LootBoxType::SPECIAL_BOX) {
        return;
    }
    RefreshCount(BookOf(type), value);
    if (!firstOpenNormal_ && !fistOpenSpecial_) {
        RefreshOpenButtons(normalBook);
        RefreshOpenButtons(specialBook);
        return;
    }
    SlideOpenNextButtons();
}

// The label, face and action change at the far point of the slide, then the button returns to
// where it started.
void LootBoxWindow::SlideOpenNextButtons() {
    // While the first book is open the buttons step aside to change.
    for (Book* b : {&normalBook, &specialBook}) {
        engine::Button* button = b->openNextButton.Get();
        auto* rt = button != nullptr ? engine::RectTransform::Of(button->transform()) : nullptr;
        if (rt == nullptr) {
            continue;
        }
        const engine::Vec2 home = rt->anchoredPosition();
        // Moves away from the centre on either side: a button at -200 goes to -260, one at 200 to
        // 260.
        const float aside = home.x < 0.0f ? home.x - kSlideAside : home.x + kSlideAside;
        engine::Tweens::Value(this, home.x, aside, 0.4, [rt](float x) {
            rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
        }).OnComplete([this, rt, home, aside] {
            RefreshOpenButtons(normalBook);
            RefreshOpenButtons(specialBook);
            SetOpenNextButton(isClaimed_);
            engine::Tweens::Value(this, aside, home.x, 0.4, [rt](float x) {
                rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
            });
        });
    }
}

void LootBoxWindow::OpenMainShopBooks() {
    MapServices::PlaySound("button_click");
    // Set before the shop opens, so that the next Show returns early and leaves the page as it
    // was.
    shopOpened_ = true;
    BookShopTab::Open();
}

// From a successful opening until Claim a second tap is refused here, which covers the whole
// animation and the time the rewards lie open. The window's state changes only once the manager
// has really drawn.
void LootBoxWindow::OpenBooks(LootBoxType type) {
    if (startAnimationOpened_) {
        return;
    }
    LootBoxManager* books = Books("OpenLots");
    if (books == nullptr) {
        return;
    }
    std::optional<std::vector<RewardLoot>> drawn = books->OpenLots(type);
    // Done even on a refusal, because OpenLots may have reset the price before it refused.
    RefreshPrice();
    if (!drawn) {
        return;
    }
    rewards_ = std::move(drawn);
    startAnimationOpened_ = true;
    SetAllButtons(false);
    SetOpenNextButton(false);
    isClaimed_ = false;
    MapServices::PlaySound("get_book");
    // The first book of a visit takes the big path and is remembered in openLastBook_ for its
    // later closing. Further books take the small path and leave openLastBook_ alone.
    if (state_ == WindowState::VIEW_ALL_BOOK) {
        openedNextType_ = type;
        openLastBook_ = type;
        if (type == LootBoxType::NORMAL_BOX) {
            firstOpenNormal_ = true;
        } else {
            fistOpenSpecial_ = true;
        }
        SetShown(buyMoreParticle, false);
        OpenBigBook(BookOf(type));
    } else {
        openedNextType_ = type;
        OpenSmallBook(type);
    }
    // Set last, since the branch above still needs the state from before this opening.
    state_ = WindowState::OPENED_BOOK;
}

// The steps follow each other by callbacks: move to the reading place while the rest fades, turn
// the cover, slide in the left page, then the right, reveal the rewards, show the buttons. A step
// that failed to call the next would leave the buttons hidden.
void LootBoxWindow::OpenBigBook(Book& book) {
    engine::RectTransform* root = book.root.Get();
    if (root == nullptr) {
        return;
    }
    Book& other = &book == &normalBook ? specialBook : normalBook;
    const engine::Vec2 from = root->anchoredPosition();
    const float fromRotation = root->localRotation();
    const float fromScale = root->localScale().x;
    const engine::Vec2 to = READING_POSITION;
    // The open book lies over the other one.
    root->SetAsLastSibling();
    // One value t from 0 to 1 drives the whole move. A book at x 100 going to x 0 is at 50 when t
    // is 0.5, and the things around it are then half faded.
    engine::Tweens::Value(this, 0.0f, 1.0f, kMoveTime, [=, this, &other](float t) {
        root->SetAnchoredPosition({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        root->SetLocalRotation(fromRotation + (0.0f - fromRotation) * t);
        const float s = fromScale + (OPENED_SCALE.x - fromScale) * t;
        root->SetLocalScale({s, s, 1.0f});
        if (engine::CanvasGroup* g = Group(allBooksView.Get())) {
            g->alpha = 1.0f - t;
        }
        if (engine::RectTransform* otherRoot = other.root.Get()) {
            if (engine::CanvasGroup* g = Group(otherRoot->gameObject())) {
                g->alpha = 1.0f - t;
            }
        }
        for (const auto& ref : fadeOutObject) {
            if (engine::CanvasGroup* g = ref.Get()) {
                g->alpha = 1.0f - t;
            }
        }
        for (const auto& ref : fadetext) {
            if (engine::Text* text = ref.Get()) {
                text->SetAlpha(1.0f - t);
            }
        }
    }).OnComplete([this, &book] {
        // Switched off only after the fade, so they vanish unseen and can't be tapped under the
        // open book.
        SetShown(allBooksView, false);
        SetShown(allBooksCounts, false);
        TurnCover(book, true, 1.0f, [this, &book] {
            SetShown(openedBookView, true);
            SetText(openedTitle, MapServices::Lockit(book.type == LootBoxType::SPECIAL_BOX
                                                         ? "special_book_title"
                                                         : "normal_book_title"));
            engine::RectTransform* left = leftPage.Get();
            engine::RectTransform* right = rightPage.Get();
            // A page that isn't set counts as already in place, so the chain goes on. With its
            // home at x 100 the right page starts at 360 and the left page, from its own home,
            // starts 260 further left.
            auto slideIn = [this](engine::RectTransform* page, engine::Vec2 home, float fromX,
                                  std::function<void()> then) {
                if (page == nullptr) {
                    then();
                    return;
                }
                engine::Tweens::Value(this, fromX, 0.0f, kPageSlide, [page, home](float dx) {
                    page->SetAnchoredPosition({home.x + dx, home.y});
                }).OnComplete(std::move(then));
            };
            slideIn(left, leftPageHome_, -kPageSlideDistance, [this, right, slideIn, &book] {
                slideIn(right, rightPageHome_, kPageSlideDistance,
                        [this, &book] { RevealBigBookRewards(book, [this] { ShowButtons(); }); });
            });
        });
    });
}

// Imitates a turn in depth by squeezing the cover's width to zero and widening it again on the
// other side. Opening ends at an x scale of -1, which mirrors what lies on the cover. The offset
// sign is 1 to shift the cover for opening, -1 to take that shift back, and 0 to leave it.
void LootBoxWindow::TurnCover(Book& book, bool open, float offsetSign, std::function<void()> then) {
    engine::RectTransform* cover = book.cover.Get();
    if (cover == nullptr) {
        if (then) {
            then();
        }
        return;
    }
    const float from = open ? 1.0f : -1.0f;
    engine::Tweens::Value(this, from, 0.0f, kTurnHalf, [cover](float x) {
        cover->SetLocalScale({x, 1.0f, 1.0f});
    }).OnComplete([this, &book, cover, open, offsetSign, then = std::move(then)]() mutable {
        // The pictures change while the cover has no width, so the swap itself can't be seen.
        if (engine::Image* interior = book.interiorImage.Get()) {
            interior->SetSprite(open ? book.openedInterior : book.closedInterior);
        }
        if (engine::Image* face = book.coverImage.Get()) {
            face->SetSprite(open ? book.openedCover : book.closedCover);
        }
        const engine::Vec2 at = cover->anchoredPosition();
        cover->SetAnchoredPosition(
            {at.x + offsetSign * PIVOT_OFFSET.x, at.y + offsetSign * PIVOT_OFFSET.y});
        engine::Tweens::Value(this, 0.0f, open ? -1.0f : 1.0f, kTurnHalf, [cover](float x) {
            cover->SetLocalScale({x, 1.0f, 1.0f});
        }).OnComplete(std::move(then));
    });
}

// Alternates the two sides: cover 1, interior 1, cover 2, interior 2. When one side has more
// slots, its extra ones follow at the end. The place in this list is also the index of the reward
// shown there, and the redraw order in Reload counts on it.
std::vector<LootBoxRewardSlot*> LootBoxWindow::SlotsInRevealOrder(Book& book) const {
    std::vector<LootBoxRewardSlot*> order;
    const size_t n = std::max(book.coverSlots.size(), book.interiorSlots.size());
    for (size_t i = 0; i < n; ++i) {
        if (i < book.coverSlots.size() && book.coverSlots[i].Get() != nullptr) {
            order.push_back(book.coverSlots[i].Get());
        }
        if (i < book.interiorSlots.size() && book.interiorSlots[i].Get() != nullptr) {
            order.push_back(book.interiorSlots[i].Get());
        }
    }
    return order;
}

// Fills as many slots as there are both slots and rewards. With none to fill it goes on at once,
// so the buttons still come.
void LootBoxWindow::RevealBigBookRewards(Book& book, std::function<void()> then) {
    const std::vector<LootBoxRewardSlot*> slots = SlotsInRevealOrder(book);
    const std::vector<RewardLoot> shown = rewards_.value_or(std::vector<RewardLoot>{});
    const size_t n = std::min(slots.size(), shown.size());
    if (n == 0) {
        then();
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        // Four slots start at 0, 0.1, 0.2 and 0.3. A single slot starts at 0, which also avoids a
        // division by zero.
        const double delay =
            n > 1 ? kRevealSpread * static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        // The last slot alone carries the follow-up; it has the longest delay and so finishes
        // after the others.
        slots[i]->SetSlot(shown[i], static_cast<float>(delay),
                          i + 1 == n ? then : std::function<void()>());
    }
}

// Ends the reveal of big and small books alike. The redraw button appears for a normal book only,
// matching the kind that Reroll accepts.
void LootBoxWindow::ShowButtons() {
    SetClaimButtons(true);
    const bool normal = openedNextType_ == LootBoxType::NORMAL_BOX;
    std::vector<engine::Button*> shown;
    if (engine::Button* claim = claimButton.Get()) {
        shown.push_back(claim);
    }
    if (engine::Button* reload = reloadButton.Get()) {
        SetShown(reloadButton, normal);
        if (normal) {
            shown.push_back(reload);
        }
    }
    RefreshPrice();
    // Alone, the claim stands in the middle under the book.
    if (auto* claim = claimButton.Get() != nullptr
                          ? engine::RectTransform::Of(claimButton->transform())
                          : nullptr) {
        claim->SetAnchoredPosition({normal ? claimButtonHome_.x : 0.0f, claimButtonHome_.y});
    }
    for (engine::Button* b : shown) {
        b->gameObject()->SetActive(true);
        // Visible but not tappable while growing; the completion below turns the taps on.
        b->SetInteractable(false);
        b->transform()->SetLocalScale({0.0f, 0.0f, 1.0f});
    }
    engine::Tweens::Value(this, 0.0f, 1.0f, kButtonsTime, [shown](float t) {
        for (engine::Button* b : shown) {
            b->transform()->SetLocalScale({t, t, 1.0f});
            if (engine::CanvasGroup* g = Group(b->gameObject())) {
                g->alpha = t;
            }
        }
    }).OnComplete([this, shown] {
        for (engine::Button* b : shown) {
            b->SetInteractable(true);
        }
        SetAllButtons(true);
        // Taps on the next books wait for the claim.
        SetOpenNextButton(isClaimed_);
    });
}

// Works on the buttons that are active at the moment, so a second call after they are gone starts
// nothing. Taps are shut off first, so none can land while they shrink.
void LootBoxWindow::HideButtons(double duration) {
    std::vector<engine::Button*> shown;
    for (const auto& ref : {claimButton, reloadButton}) {
        if (engine::Button* b = ref.Get(); b != nullptr && b->gameObject()->activeSelf()) {
            b->SetInteractable(false);
            shown.push_back(b);
        }
    }
    if (shown.empty()) {
        return;
    }
    engine::Tweens::Value(this, 1.0f, 0.0f, duration, [shown](float t) {
        for (engine::Button* b : shown) {
            b->transform()->SetLocalScale({t, t, 1.0f});
            if (engine::CanvasGroup* g = Group(b->gameObject())) {
                g->alpha = t;
            }
        }
    }).OnComplete([shown] {
        for (engine::Button* b : shown) {
            b->gameObject()->SetActive(false);
        }
    });
}

// Replaces the rewards of an open normal book. The sound comes first and so answers the tap even
// when the redraw is refused.
void LootBoxWindow::Reload() {
    MapServices::PlaySound("get_book");
    LootBoxManager* books = Books("Reroll");
    if (books == nullptr || !rewards_) {
        return;
    }
    std::optional<std::vector<RewardLoot>> drawn = books->Reroll();
    if (!drawn) {
        const int32_t held = MapServices::Have(Config::Resources::MAIN_CURRENCY);
        // Reroll can refuse for several reasons, and the shop opens just for a shortage. With 20
        // held and a price of 30 the shop is told that 10 are missing.
        if (held < books->rerollCost) {
            shopOpened_ = true;
            if (UIController* ui = MapServices::Ui("ShowMainShopWindow")) {
                ui->ShowMainShopWindow(static_cast<int32_t>(ShopItem::Category::MAIN_CURRENCY),
                                       books->rerollCost - held);
            }
        }
        return;
    }
    // Must go out before the fades end: it sets the flag in each slot that makes its follow-up run
    // without the extra wait.
    reload.Dispatch();
    HideButtons(kButtonsTime);
    rewards_ = std::move(drawn);
    RefreshPrice();
    // A small book fades and refills its own slots, so the rest of this method is for the big
    // book.
    if (SmallLootBox* small = book_.Get()) {
        small->Reroll(*rewards_);
        return;
    }
    // Reroll accepts no other kind, so the open big book is the normal one.
    Book& open = normalBook;
    const std::vector<LootBoxRewardSlot*> slots = SlotsInRevealOrder(open);
    const std::vector<RewardLoot> shown = *rewards_;
    auto showNew = [this, slots, shown] {
        // Interior 1, cover 1, interior 2, cover 2.
        static constexpr std::array<size_t, 4> kOrder = {1, 0, 3, 2};
        // The indexes 1, 0, 3, 2 swap each pair of the reveal order, so the interior goes before
        // the cover. The starts are 0.2 apart: 0, 0.2, 0.4 and 0.6.
        const size_t n = std::min(slots.size(), shown.size());
        size_t last = 0;
        // Finds the last step that will really run, as it has to bring back the buttons. With
        // three rewards, index 3 is skipped and index 2 at the fourth step is the last.
        for (size_t k = 0; k < kOrder.size(); ++k) {
            if (kOrder[k] < n) {
                last = k;
            }
        }
        for (size_t k = 0; k < kOrder.size(); ++k) {
            const size_t i = kOrder[k];
            if (i >= n) {
                continue;
            }
            slots[i]->SetSlot(shown[i], static_cast<float>(0.2 * static_cast<double>(k)),
                              k == last ? std::function<void()>([this] { ShowButtons(); })
                                        : std::function<void()>());
        }
    };
    // The new rewards wait until each slot has faded, so no slot is refilled while another still
    // shows the old draw.
    std::function<void()> step = Countdown(slots.size(), showNew);
    // With no slot to call it, the countdown would never finish, so the buttons come back
    // directly.
    if (slots.empty()) {
        ShowButtons();
        return;
    }
    for (LootBoxRewardSlot* slot : slots) {
        slot->FadeOut(step);
    }
}

// Fades the slots, turns the cover back and moves the book aside, then calls `then`, which must be
// callable.
void LootBoxWindow::CloseBigBook(Book& book, std::function<void()> then) {
    for (LootBoxRewardSlot* slot : SlotsInRevealOrder(book)) {
        slot->FadeOut();
    }
    // Read now and carried along, because the callback below clears both flags. True means the
    // cover still has its opening shift, which the turn back then removes.
    const bool first = (book.type == LootBoxType::NORMAL_BOX && firstOpenNormal_) ||
                       (book.type == LootBoxType::SPECIAL_BOX && fistOpenSpecial_);
    // The wait of 0.5 equals the slots' fade time, so the cover turns over an empty page.
    engine::Tweens::DelayedCall(this, LootBoxRewardSlot::DELAY_TIME, [this, &book, first, then] {
        TurnCover(book, false, first ? -1.0f : 0.0f, [this, &book, then] {
            // Hides the slots fully once covered, leaving them ready for the next SetSlot.
            for (LootBoxRewardSlot* slot : SlotsInRevealOrder(book)) {
                slot->Hide();
            }
            firstOpenNormal_ = false;
            fistOpenSpecial_ = false;
            engine::RectTransform* root = book.root.Get();
            if (root == nullptr) {
                then();
                return;
            }
            const engine::Vec2 from = root->anchoredPosition();
            const engine::Vec2 to = CLOSED_POSITION;
            engine::Tweens::Value(this, 0.0f, 1.0f, 0.15,
                                  [root, from, to](float t) {
                                      root->SetAnchoredPosition({from.x + (to.x - from.x) * t,
                                                                 from.y + (to.y - from.y) * t});
                                  })
                .SetDelay(0.2)
                .OnComplete(then);
        });
    });
}

// Clears the table in order before the new small book appears: first the big book, if it still
// lies open, or else straight on to an earlier small book. Each removal finishes before the next
// step, so two books never show rewards at once.
void LootBoxWindow::OpenSmallBook(LootBoxType type) {
    HideButtons(kHideButtonsTime);
    auto makeSmallBook = [this, type] {
        // Both big books make room.
        for (Book* b : {&normalBook, &specialBook}) {
            if (engine::RectTransform* root = b->root.Get()) {
                // Starts from the present scale, so a book already shrunk by an earlier opening
                // simply stays at 0.
                const float from = root->localScale().x;
                engine::Tweens::Value(this, from, 0.0f, kShrinkTime, [root](float s) {
                    root->SetLocalScale({s, s, 1.0f});
                });
            }
        }
        if (!smallBookTemplate) {
            engine::Log::Warn("books: the window has no small book to open");
            return;
        }
        SmallLootBox* small = smallBookTemplate(type, booksArea.Get());
        if (small == nullptr) {
            return;
        }
        book_ = engine::Ref<SmallLootBox>(small);
        // The small book reports when the next one may be opened, and this passes that on to the
        // buttons.
        smallBookClaim_ =
            small->OnClaim.Subscribe([this](bool claimable) { SetOpenNextButton(claimable); });
        engine::Ref<LootBoxWindow> self(this);
        if (engine::Button* claim = small->claimButton.Get()) {
            claim->SetListener([self] {
                if (LootBoxWindow* w = self.Get()) {
                    w->Claim();
                }
            });
            // Listed with the other claim buttons, so SetClaimButtons locks and frees it with
            // them.
            claimsButtons.emplace_back(claim);
        }
        small->Set(rewards_.value_or(std::vector<RewardLoot>{}), [self] {
            if (LootBoxWindow* w = self.Get()) {
                w->ShowButtons();
            }
        });
    };
    auto afterBigBook = [this, makeSmallBook] {
        // The old book plays its hiding to the end before it is destroyed and the new one takes
        // its place in book_.
        if (SmallLootBox* old = book_.Get()) {
            old->Hide([this, makeSmallBook] {
                DestroySmallBook();
                makeSmallBook();
            });
            return;
        }
        makeSmallBook();
    };
    // Claim sets closeBook_ as well, so the big book is closed at most once in a visit, whichever
    // of the two comes first.
    if (!closeBook_ && openLastBook_ != LootBoxType::NONE) {
        closeBook_ = true;
        CloseBigBook(BookOf(openLastBook_), afterBigBook);
        return;
    }
    afterBigBook();
}

// Safe to call with no small book, as on a close from the big page. The subscription goes first,
// so the leaving book can no longer change the buttons.
void LootBoxWindow::DestroySmallBook() {
    smallBookClaim_.Reset();
    if (SmallLootBox* small = book_.Get()) {
        engine::Button* claim = small->claimButton.Get();
        // Compares through the button read before the destruction, and clears out entries whose
        // button is already gone.
        claimsButtons.erase(std::remove_if(claimsButtons.begin(), claimsButtons.end(),
                                           [claim](const engine::Ref<engine::Button>& b) {
                                               return b.Get() == nullptr || b.Get() == claim;
                                           }),
                            claimsButtons.end());
        engine::Tweens::Kill(small);
        small->gameObject()->SetActive(false);
        engine::Destroy(small->gameObject());
    }
    book_ = {};
}

// Pays at once and lets the closing animation run on behind it, so leaving the window midway does
// not hold back the rewards.
void LootBoxWindow::Claim() {
    // Frees OpenBooks for the next book, even when there is nothing here to claim.
    startAnimationOpened_ = false;
    if (!rewards_) {
        return;
    }
    isClaimed_ = true;
    HideButtons(kButtonsTime);
    SetClaimButtons(false);
    if (SmallLootBox* small = book_.Get()) {
        small->Hide({});
    } else if (!closeBook_ && openLastBook_ != LootBoxType::NONE) {
        // The next books become tappable once the big book has reached its closed place; with a
        // small book, its OnClaim signal decides that.
        CloseBigBook(BookOf(openLastBook_), [this] { SetOpenNextButton(true); });
    }
    // After the branch above, which still has to know whether the big book was open.
    closeBook_ = true;
    GrantRewards();
}

void LootBoxWindow::GrantRewards() {
    MapServices::PlaySound("collect");
    if (LootBoxManager* books = Books("GrantPendingRewards")) {
        books->GrantPendingRewards();
    }
    // Marks the page as paid: a second Claim or a Reload now returns early, and Hide won't pay
    // again.
    rewards_.reset();
}

// Also stops the tweens and waiting actions the slots own, which KillAnimations leaves running.
void LootBoxWindow::HideAllSlots() {
    for (Book* b : {&normalBook, &specialBook}) {
        for (auto* list : {&b->coverSlots, &b->interiorSlots}) {
            for (const auto& ref : *list) {
                if (LootBoxRewardSlot* slot = ref.Get()) {
                    slot->Hide();
                }
            }
        }
    }
}

// The close flag splits this in two: the player's closing resets the visit, while any other hide
// keeps the flags and the open page for later.
void LootBoxWindow::Hide() {
    BaseWindow::Hide();
    SetMapCameras(true);
    topPanelClose_.Reset();
    if (UIController* ui = MapServices::Ui("ResetTopPanel")) {
        ui->ResetTopPanel();
    }
    if (isClose_) {
        // Closed by the player: the visit ends here. Any other hide (a shop on
        // top, Back) lets the animations run on so the next show resumes.
        KillAnimations();
        isClose_ = false;
        state_ = WindowState::VIEW_ALL_BOOK;
        firstOpenNormal_ = false;
        fistOpenSpecial_ = false;
        closeBook_ = false;
        isClaimed_ = false;
        startAnimationOpened_ = false;
        shopOpened_ = false;
        openLastBook_ = LootBoxType::NONE;
        openedNextType_ = LootBoxType::NONE;
        smallBookClaim_.Reset();
        DestroySmallBook();
        // Closing with rewards still unclaimed pays them, so the player can leave an open book
        // without losing what it held.
        if (rewards_) {
            GrantRewards();
        }
        HideAllSlots();
    } else {
        // Makes the next Show take its early return, as after a trip to the shop.
        shopOpened_ = true;
    }
    gameObject()->SetActive(false);
}

// Handles the window's own closing, while the resetting of the visit stays with Hide.
void LootBoxWindow::Close() {
    BaseWindow::Close();
    MapServices::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
}

}  // namespace game
