#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "game/content/records/LootBoxRecords.h"
#include "game/save/records/RewardRecords.h"
#include "game/ui/BaseWindow.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class LootBoxRewardSlot;
class SmallLootBox;

// The map's books window (window 7): the normal and the special book side by
// side with their counts; opening one turns it into an open book whose pages
// show its rewards, a normal book's rewards can be drawn again for coins, and
// claim pays them. After a claim the next book of either kind opens as a small
// book without leaving the window. All book state lives in LootBoxManager.
class LootBoxWindow final : public BaseWindow {
public:
    enum class WindowState { VIEW_ALL_BOOK = 0, OPENED_BOOK = 1 };

    static constexpr engine::Vec3 OPENED_SCALE{1.25f, 1.25f, 1.25f};
    static constexpr engine::Vec2 PIVOT_OFFSET{-12.66f, 3.75f};
    // One page (the closed book) in reference pixels.
    static constexpr engine::Vec2 PAGE_SIZE{440.0f, 540.0f};
    // The open book's place (its spine at the middle), and the closed book's
    // after a claim.
    static constexpr engine::Vec2 READING_POSITION{PAGE_SIZE.x * 0.5f * OPENED_SCALE.x, 20.0f};
    static constexpr engine::Vec2 CLOSED_POSITION{0.0f, 20.0f};
    static constexpr float CLOSED_SCALE = 0.95f;

    // Raised just before a redraw; every reward slot hears it.
    static inline engine::Signal<> reload;

    // One kind's big book and its controls.
    struct Book {
        LootBoxType type = LootBoxType::NONE;
        engine::Ref<engine::RectTransform> root;
        // Turns about the spine (its left edge) to open.
        engine::Ref<engine::RectTransform> cover;
        engine::Ref<engine::Image> coverImage;
        engine::Ref<engine::Image> interiorImage;
        engine::Ref<engine::Text> countText;
        engine::Ref<engine::Text> openedCountText;
        engine::Ref<engine::Text> title;
        engine::Ref<engine::Button> openButton;
        engine::Ref<engine::Text> openButtonText;
        engine::Ref<engine::Button> openNextButton;
        engine::Ref<engine::Text> openNextButtonText;
        engine::Ref<engine::Image> counterBackground;
        engine::Ref<engine::Image> openedCounterBackground;
        // The small book beside its open-next button: tapped, it opens one too,
        // and a new small book grows from its place.
        engine::Ref<engine::Button> smallBookButton;
        std::vector<engine::Ref<LootBoxRewardSlot>> coverSlots;
        std::vector<engine::Ref<LootBoxRewardSlot>> interiorSlots;
        engine::SpritePtr closedCover;
        engine::SpritePtr openedCover;
        engine::SpritePtr closedInterior;
        engine::SpritePtr openedInterior;
        engine::Vec2 startPosition{};
        float startRotation = 0.0f;
    };

    Book normalBook;
    Book specialBook;
    engine::Ref<engine::GameObject> allBooksView;
    // The closed books' counts, drawn over the books.
    engine::Ref<engine::GameObject> allBooksCounts;
    engine::Ref<engine::GameObject> openedBookView;
    engine::Ref<engine::RectTransform> leftPage;
    engine::Ref<engine::RectTransform> rightPage;
    engine::Ref<engine::Text> openedTitle;
    engine::Ref<engine::Button> reloadButton;
    engine::Ref<engine::Text> reloadButtonText;
    engine::Ref<engine::Text> reloadPriceText;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Text> claimButtonText;
    std::vector<engine::Ref<engine::Button>> claimsButtons;
    std::vector<engine::Ref<engine::Button>> allButtons;
    engine::Ref<engine::GameObject> buyMoreParticle;
    engine::Ref<engine::Button> buyMoreSpecialBookButton;
    // Faded out while a book opens from the all-books view.
    std::vector<engine::Ref<engine::CanvasGroup>> fadeOutObject;
    std::vector<engine::Ref<engine::Text>> fadetext;
    // Where the small books are made.
    engine::Ref<engine::RectTransform> booksArea;
    engine::SpritePtr booksEmptyCount;
    engine::SpritePtr booksHaveCount;
    engine::SpritePtr grayButton;
    engine::SpritePtr greanButton;
    // Builds a small book of the kind at its template's place.
    std::function<SmallLootBox*(LootBoxType type, engine::Transform* parent)> smallBookTemplate;

    void Show() override;
    void Hide() override;
    void Close() override;

    // The buttons.
    void OpenBook0() { OpenBooks(LootBoxType::NORMAL_BOX); }
    void OpenBook1() { OpenBooks(LootBoxType::SPECIAL_BOX); }
    void OpenNormalBookWithCover() {}
    void OpenSpecialBookWithCover() {}
    void OpenMainShopBooks();
    void Reload();
    void Claim();
    // The top bar's close button.
    void OnTopPanelClose();

    void OpenBooks(LootBoxType type);
    void OnChangeValue(LootBoxType type, int32_t value);
    void SetOpenNextButton(bool isClicable);
    // Logs until the books tour exists.
    void ShowTutorialStep();

    WindowState state() const { return state_; }
    const std::optional<std::vector<RewardLoot>>& rewards() const { return rewards_; }
    SmallLootBox* book() const { return book_.Get(); }
    bool shopOpened() const { return shopOpened_; }
    bool isClaimed() const { return isClaimed_; }
    bool startAnimationOpened() const { return startAnimationOpened_; }
    Book& BookOf(LootBoxType type) {
        return type == LootBoxType::SPECIAL_BOX ? specialBook : normalBook;
    }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetUp();
    void SetUpBook(Book& book, bool isSpecial);
    void RefreshOpenButtons(Book& book);
    void RefreshCount(Book& book, int32_t value);
    void RefreshPrice();
    void SetBookButtons(Book& book, bool held);
    // Big book steps.
    void OpenBigBook(Book& book);
    void TurnCover(Book& book, bool open, float offsetSign, std::function<void()> then);
    void RevealBigBookRewards(Book& book, std::function<void()> then);
    void CloseBigBook(Book& book, std::function<void()> then);
    void OpenSmallBook(LootBoxType type);
    void ShowButtons();
    void HideButtons(double duration);
    void SetAllButtons(bool enabled);
    void SetClaimButtons(bool enabled);
    void GrantRewards();
    void HideAllSlots();
    std::vector<LootBoxRewardSlot*> SlotsInRevealOrder(Book& book) const;
    void KillAnimations();
    void DestroySmallBook();
    void SlideOpenNextButtons();

    engine::Vec2 leftPageHome_{};
    engine::Vec2 claimButtonHome_{};
    engine::Vec2 rightPageHome_{};
    WindowState state_ = WindowState::VIEW_ALL_BOOK;
    std::optional<std::vector<RewardLoot>> rewards_;
    LootBoxType openedNextType_ = LootBoxType::NONE;
    LootBoxType openLastBook_ = LootBoxType::NONE;
    engine::Ref<SmallLootBox> book_;
    bool firstOpenNormal_ = false;
    bool fistOpenSpecial_ = false;
    bool closeBook_ = false;
    bool shopOpened_ = false;
    bool isClose_ = false;
    bool isClaimed_ = false;
    bool startAnimationOpened_ = false;
    engine::Subscription countChange_;
    engine::Subscription topPanelClose_;
    engine::Subscription smallBookClaim_;
};

}  // namespace game
