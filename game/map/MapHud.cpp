/*
 * Builds the map screen's HUD in code under one canvas and hands back pointers to the pieces that
 * change later. Small helpers create a rect, a picture or a label, and the button helpers stack
 * these into a face with its icon and text. Clicks look up the UI controller when they happen, not
 * when the HUD is built. Badges, dots and glows start hidden and are left for other code to switch
 * on through the returned parts. The bottom, left and right panels must exist before the sector
 * panel is built, because that panel receives pointers to them.
 */
#include "game/map/MapHud.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/localization/LockitBehaviour.h"
#include "game/map/MapArt.h"
#include "game/map/SectorActionsPanel.h"
#include "game/offers/GameSpecialOfferIcon.h"
#include "game/progression/challenges/ui/ChallengeIconViewer.h"
#include "game/progression/quests/ui/QuestIconViewer.h"
#include "game/promotions/GameSpecialPromotionIcon.h"
#include "game/promotions/SpecialCurrencyWheelOfFortuneIcon.h"
#include "game/rewards/events/GameEffectIcon.h"
#include "game/rewards/events/GameEventIcon.h"
#include "game/rewards/news/NewsletterWindow.h"
#include "game/safe/SafePanel.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ui/InternalShopPanel.h"
#include "game/ui/UIController.h"

#include <string>

namespace game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

// Near-white, used for text on buttons, the ribbon and the collections count.
constexpr Color kLabel{1.0f, 0.98f, 0.92f, 1.0f};
// Dark brown, used for text on the lighter surfaces: the books badge, the prestige badge and the
// plate.
constexpr Color kDarkText{0.30f, 0.18f, 0.08f, 1.0f};

// Sprite names passed to the helpers below are looked up in the HUD atlas, so a new icon has to be
// in that atlas to be found here.
engine::SpritePtr Art(const char* name) {
    return MapArt::Sprite(MapArt::HUD_ATLAS, name);
}

// Returns the image and not its rect, so callers can hang children on its transform or add a
// Button to its game object. Pass sliced for faces whose size differs from the sprite's
// proportions, such as plates, ribbons and wide buttons; leave it off for icons and round faces.
engine::Image* Picture(engine::Transform* parent, const char* name, const char* sprite, Vec2 anchor,
                       Vec2 position, Vec2 size, bool sliced = false) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->Place(anchor, position, size);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(Art(sprite));
    if (sliced) {
        image->SetType(engine::Image::Type::Sliced);
    }
    return image;
}

// Without a lockit id the label is created with no text, and whoever holds the pointer has to fill
// it in, as with the counts and the sector name. With an id, the localization component supplies
// the text.
engine::Text* Label(engine::Transform* parent, const char* name, Vec2 anchor, Vec2 position,
                    Vec2 size, int fontSize, Color color, const char* lockit = nullptr) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->Place(anchor, position, size);
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(true);
    text->SetColor(color);
    text->alignment = engine::TextAnchor::MiddleCenter;
    // Labels lie on top of buttons and badges, so they are kept from being pointer targets
    // themselves.
    text->raycastTarget = false;
    if (lockit != nullptr) {
        auto* l = rt->gameObject()->AddComponent<LockitBehaviour>();
        // The id is set after the component is added, so Refresh has to come after it to pick the
        // right text.
        l->lockitId = lockit;
        l->Refresh();
    }
    return text;
}

// A wide button with an icon on its left and a label.
engine::Button* WideButton(engine::Transform* parent, const char* name, const char* face,
                           const char* icon, const char* lockit, Vec2 size) {
    // Placed at the parent's centre with no offset. The play button stays there, while buttons put
    // in a layout row get their position from the row.
    engine::Image* image = Picture(parent, name, face, {0.5f, 0.5f}, {}, size, true);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    // The names "Icon" and "Label" are relied on: the speed-up button finds these two children by
    // name later, so renaming them here breaks that lookup.
    Picture(image->transform(), "Icon", icon, {0.0f, 0.5f}, {22.0f, 4.0f}, {72.0f, 72.0f});
    // The label is moved 36 right and made 110 narrower than the button to clear the icon. A 380
    // wide button gets a 270 wide label, a 340 wide one gets 230.
    Label(image->transform(), "Label", {0.5f, 0.5f}, {36.0f, 4.0f}, {size.x - 110.0f, size.y}, 40,
          kLabel, lockit);
    return button;
}

// A round button with an icon.
engine::Button* RoundButton(engine::Transform* parent, const char* name, const char* face,
                            const char* icon, Vec2 anchor, Vec2 position, float size) {
    engine::Image* image = Picture(parent, name, face, anchor, position, {size, size});
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    // The icon takes 56% of the face and sits 4 above its centre: a 150 button carries an 84 icon.
    // It is not a pointer target, so the face beneath it is what gets hit.
    Picture(image->transform(), "Icon", icon, {0.5f, 0.5f}, {0.0f, 4.0f},
            {size * 0.56f, size * 0.56f})
        ->raycastTarget = false;
    return button;
}

// An empty rect with no image of its own, used to group children so that they move together.
RectTransform* Panel(engine::Transform* parent, const char* name, Vec2 anchor, Vec2 position,
                     Vec2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->Place(anchor, position, size);
    return rt;
}

// Binds a controller method that takes no arguments and returns nothing. The method pointer is
// captured by value because the listener outlives this call. The controller is fetched on each
// click, so the HUD can be built before the controller exists; a click with an empty slot is
// logged and does nothing else. Buttons bound here share one log tag, so the log does not tell
// which was pressed.
void OnUi(engine::Button* button, void (UIController::*call)()) {
    button->SetListener([call] {
        if (UIController* ui = GameManager::UIController.Get()) {
            (ui->*call)();
        } else {
            GameManager::LogEmptySlot("UIController", "HUD button");
        }
    });
}

// The newsletter window of one face.
void OnNewsletter(engine::Button* button, NewsletterWindow::ContentType type) {
    button->SetListener([type] {
        if (UIController* ui = GameManager::UIController.Get()) {
            // The controller takes the content type as a plain integer, hence the cast.
            ui->ShowNewsletterWindow(static_cast<int32_t>(type));
        } else {
            GameManager::LogEmptySlot("UIController", "ShowNewsletterWindow");
        }
    });
}

// A soft glow behind a round button; off until the game shows it.
engine::Image* Sparkle(engine::Transform* parent, const char* name, Vec2 position) {
    // Must be created before the button it belongs to, under the same parent, so that the button
    // comes later among the siblings and covers its middle. At 150 across it shows 15 beyond a 120
    // button on each side.
    engine::Image* glow =
        Picture(parent, name, "icon_prestige", {0.5f, 0.5f}, position, {150.0f, 150.0f});
    glow->SetColor({1.0f, 0.9f, 0.45f, 0.55f});
    glow->raycastTarget = false;
    glow->gameObject()->SetActive(false);
    return glow;
}

// The second left column, 185 right of the port button's.
constexpr Vec2 kNewsletterAt{185.0f, 380.0f};
// 160 below the newsletter. With 120 buttons that leaves a gap of 40, and the 150 glows still stay
// 10 apart.
constexpr Vec2 kCampaignAt{185.0f, 220.0f};

}  // namespace

// Creates the whole HUD in one pass. Order matters in places: glows precede their buttons, badges
// follow the buttons they hang on, and the sector panel comes last. The returned struct holds
// plain pointers to objects that live under the canvas.
MapHud::Parts MapHud::Build(engine::Transform* canvas) {
    // A local that lives until the function returns, so it spans the creation of every object
    // below, including those made by the sector panel's builder.
    engine::AwakeBatch batch;
    Parts parts;

    parts.bottomPanel = Panel(canvas, "BottomPanel", {0.5f, 0.0f}, {0.0f, 28.0f}, {420.0f, 130.0f});
    engine::Button* play = WideButton(parts.bottomPanel, "SuperPlayButton", "hud_button_green",
                                      "icon_play", "play", {380.0f, 120.0f});
    OnUi(play, &UIController::SuperPlay);

    parts.leftPanel = Panel(canvas, "LeftPanel", {0.0f, 0.0f}, {28.0f, 28.0f}, {170.0f, 170.0f});
    engine::Button* port = RoundButton(parts.leftPanel, "GoToPortButton", "hud_round_blue",
                                       "icon_anchor", {0.5f, 0.5f}, {}, 150.0f);
    OnUi(port, &UIController::ForceGotoPort);
    // Hung on the button's top right corner as its child, so it moves with the button. The other
    // red dots follow the same pattern: not a pointer target, hidden at first, and kept in the
    // parts for later.
    parts.portNotification = Picture(port->transform(), "Notification", "hud_red_dot", {1.0f, 1.0f},
                                     {-6.0f, -6.0f}, {46.0f, 46.0f});
    parts.portNotification->raycastTarget = false;
    parts.portNotification->gameObject()->SetActive(false);
    // The result is not kept in the parts, so this icon has to manage its own state; the quest and
    // challenge icons are built the same way.
    GameSpecialOfferIcon::Build(parts.leftPanel);
    // The safe above the offer icon; it shares its place with the return gift.
    parts.safePanel = SafePanel::Build(parts.leftPanel);
    // The safe's transform comes back as the base type, and placing needs a rect. If the cast
    // fails, the safe simply keeps the position its own builder gave it.
    if (auto* safeRt = dynamic_cast<RectTransform*>(parts.safePanel->transform())) {
        safeRt->Place({0.5f, 1.0f}, {0.0f, 400.0f}, {170.0f, 190.0f});
    }
    // The return gift takes the safe's place while it is due.
    engine::Button* gift = RoundButton(parts.leftPanel, "ReturnToGameGiftButton", "hud_round_green",
                                       "icon_return_gift", {0.5f, 1.0f}, {0.0f, 400.0f}, 150.0f);
    OnUi(gift, &UIController::ShowReturnToGameWindow);
    // The whole button object is kept, not just an image, because showing the gift means switching
    // the button on. Its anchor and 400 offset match the safe's, so the two should be moved
    // together and not shown at once.
    parts.returnToGameGiftPanel = gift->gameObject();
    parts.returnToGameGiftPanel->SetActive(false);
    // One place above the safe: the promotion, or the wheel while none runs.
    parts.specialPromotionIcon = GameSpecialPromotionIcon::Build(parts.leftPanel);
    parts.wheelOfFortuneIcon = SpecialCurrencyWheelOfFortuneIcon::Build(parts.leftPanel);
    // The second left column: timed icons, each with its countdown under it.
    parts.gameEffectIcon = GameEffectIcon::Build(parts.leftPanel);
    parts.gameEventIcon = GameEventIcon::Build(parts.leftPanel);
    // Further down that column: the newsletter and the campaign, each with the
    // sparkle that says it still pays.
    parts.newsletterParticle = Sparkle(parts.leftPanel, "NewsletterSparkle", kNewsletterAt);
    // Uses the same position constant as its glow, so moving the constant keeps the pair aligned.
    engine::Button* newsletter =
        RoundButton(parts.leftPanel, "NewsletterButton", "hud_round_blue", "icon_newsletter",
                    {0.5f, 0.5f}, kNewsletterAt, 120.0f);
    OnNewsletter(newsletter, NewsletterWindow::ContentType::BOARD_GAME);
    parts.campaignParticle = Sparkle(parts.leftPanel, "CampaignSparkle", kCampaignAt);
    engine::Button* campaign = RoundButton(parts.leftPanel, "CampaignButton", "hud_round_green",
                                           "icon_campaign", {0.5f, 0.5f}, kCampaignAt, 120.0f);
    OnNewsletter(campaign, NewsletterWindow::ContentType::CAMPAIGN);

    // The shop's buttons; it slides with the others.
    parts.rightPanel = Panel(canvas, "RightPanel", {1.0f, 0.0f}, {-28.0f, 28.0f}, {170.0f, 170.0f});
    // Set up by hand because Sparkle has a fixed size of 150, which the 150 shop button would
    // cover. At 190 the glow shows 20 on each side. It is created ahead of the button for the same
    // layering reason.
    parts.internalShopParticle = Picture(parts.rightPanel, "InternalShopSparkle", "icon_prestige",
                                         {0.5f, 0.5f}, {}, {190.0f, 190.0f});
    parts.internalShopParticle->SetColor({1.0f, 0.9f, 0.45f, 0.55f});
    parts.internalShopParticle->raycastTarget = false;
    parts.internalShopParticle->gameObject()->SetActive(false);
    engine::Button* shop = RoundButton(parts.rightPanel, "InternalShopButton", "hud_round_green",
                                       "icon_hammer", {0.5f, 0.5f}, {}, 150.0f);
    OnUi(shop, &UIController::ShowDefaultInternalShopWindow);
    shop->gameObject()->AddComponent<InternalShopPanel>();
    // The main shop, above the town shop: the coin packs first.
    engine::Button* mainShop = RoundButton(parts.rightPanel, "MainShopButton", "hud_round_red",
                                           "icon_gem", {0.5f, 0.5f}, {0.0f, 175.0f}, 130.0f);
    // Written out instead of using OnUi, which cannot pass arguments. The shop is told which
    // category to open on.
    mainShop->SetListener([] {
        if (UIController* ui = GameManager::UIController.Get()) {
            ui->ShowMainShopWindow(static_cast<int32_t>(ShopItem::Category::MAIN_CURRENCY), -1);
        } else {
            GameManager::LogEmptySlot("UIController", "ShowMainShopWindow");
        }
    });
    // The branded-goods shop, above the main shop; its dot marks items newly in reach.
    engine::Button* monetizrShop =
        RoundButton(parts.rightPanel, "MonetizrShopButton", "hud_round_blue", "icon_branded_goods",
                    {0.5f, 0.5f}, {0.0f, 325.0f}, 120.0f);
    // Handled like OnUi, except that an empty slot is logged under this window's own name.
    monetizrShop->SetListener([] {
        if (UIController* ui = GameManager::UIController.Get()) {
            ui->ShowMonetizrShopWindow();
        } else {
            GameManager::LogEmptySlot("UIController", "ShowMonetizrShopWindow");
        }
    });
    parts.monetizrShopNotification =
        Picture(monetizrShop->transform(), "Notification", "hud_red_dot", {1.0f, 1.0f},
                {-4.0f, -4.0f}, {42.0f, 42.0f});
    parts.monetizrShopNotification->raycastTarget = false;
    parts.monetizrShopNotification->gameObject()->SetActive(false);
    // The quests, above the branded goods; its badge counts quests to collect.
    QuestIconViewer::Build(parts.rightPanel, 0.0f, 465.0f);
    // The daily gifts, between the branded goods and the books.
    engine::Button* daily = RoundButton(parts.rightPanel, "DailyButton", "hud_round_green",
                                        "icon_daily", {0.5f, 0.5f}, {0.0f, 600.0f}, 120.0f);
    OnUi(daily, &UIController::ForceShowDailyReward);
    parts.dailyNotification = Picture(daily->transform(), "Notification", "hud_red_dot",
                                      {1.0f, 1.0f}, {-4.0f, -4.0f}, {42.0f, 42.0f});
    parts.dailyNotification->raycastTarget = false;
    parts.dailyNotification->gameObject()->SetActive(false);
    // The books window, above the daily gifts; its badge counts unopened books.
    engine::Button* books = RoundButton(parts.rightPanel, "BooksButton", "hud_round_blue",
                                        "icon_books", {0.5f, 0.5f}, {0.0f, 735.0f}, 120.0f);
    OnUi(books, &UIController::ShowLootBox);
    // Only the label inside goes into the parts. The badge is its parent and starts hidden, so
    // setting the count alone shows nothing: the badge has to be activated as well.
    engine::Image* badge = Picture(books->transform(), "BooksCountBadge", "hud_badge", {1.0f, 1.0f},
                                   {-2.0f, -8.0f}, {70.0f, 44.0f}, true);
    badge->raycastTarget = false;
    parts.booksCount = Label(badge->transform(), "BooksCount", {0.5f, 0.5f}, {0.0f, 1.0f},
                             {64.0f, 40.0f}, 28, kDarkText);
    badge->gameObject()->SetActive(false);
    // The second column left of the shops: the collections, with the count of
    // collections ready to claim.
    engine::Button* collections =
        RoundButton(parts.rightPanel, "CollectionsButton", "hud_round_green", "icon_collections",
                    {0.5f, 0.5f}, {-175.0f, 140.0f}, 120.0f);
    OnUi(collections, &UIController::ShowCollectionWindow);
    // Here both the badge and its label are kept: one is switched on or off, the other gets the
    // number.
    parts.collectionsNotification =
        Picture(collections->transform(), "CollectionsBadge", "hud_count_badge", {1.0f, 1.0f},
                {-4.0f, -4.0f}, {52.0f, 52.0f});
    parts.collectionsNotification->raycastTarget = false;
    parts.collectionsCount = Label(parts.collectionsNotification->transform(), "Count",
                                   {0.5f, 0.5f}, {0.0f, 1.0f}, {46.0f, 40.0f}, 30, kLabel);
    parts.collectionsNotification->gameObject()->SetActive(false);
    parts.internalShopNotification = Picture(shop->transform(), "Notification", "hud_red_dot",
                                             {1.0f, 1.0f}, {-6.0f, -6.0f}, {46.0f, 46.0f});
    parts.internalShopNotification->raycastTarget = false;
    parts.internalShopNotification->gameObject()->SetActive(false);

    // The story library at the foot of the second column; its dot marks parts to buy.
    engine::Button* library = RoundButton(parts.rightPanel, "LibraryButton", "hud_round_blue",
                                          "icon_library", {0.5f, 0.5f}, {-175.0f, 0.0f}, 120.0f);
    OnUi(library, &UIController::OpenLibrary);
    // Unlike the newsletter and campaign glows, this one is a child of the button, so it needs no
    // position of its own and follows the button.
    parts.libraryParticle = Picture(library->transform(), "LibrarySparkle", "icon_prestige",
                                    {0.5f, 0.5f}, {}, {150.0f, 150.0f});
    parts.libraryParticle->SetColor({1.0f, 0.9f, 0.45f, 0.55f});
    parts.libraryParticle->raycastTarget = false;
    parts.libraryParticle->gameObject()->SetActive(false);
    parts.libraryNotification = Picture(library->transform(), "Notification", "hud_red_dot",
                                        {1.0f, 1.0f}, {-4.0f, -4.0f}, {42.0f, 42.0f});
    parts.libraryNotification->raycastTarget = false;
    parts.libraryNotification->gameObject()->SetActive(false);

    // The second right column, 175 left of the shop's: the main challenge at 280.
    ChallengeIconViewer::Build(parts.rightPanel, -175.0f, 280.0f);

    // Called last because it reads the bottom, left and right panels out of the partly filled
    // parts; earlier, those pointers would not be set yet.
    parts.sectorActionsPanel = BuildSectorActionsPanel(canvas, parts);
    return parts;
}

// Builds the panel for a selected sector: a plate with name ribbon, button row, close button,
// prestige badge and a fallback text. The objects are created first and the controlling component
// is wired up at the end. Pieces anchored to the plate's top (ribbon, close button, prestige)
// follow its upper edge if its height changes, while the button row and the fallback text keep
// their distance from the bottom.
SectorActionsPanel* MapHud::BuildSectorActionsPanel(engine::Transform* canvas, const Parts& hud) {
    // The root's height comes from UpgradeHeight, whereas the plate inside starts at MainHeight.
    // In width the root leaves 20 on each side of the 820 plate.
    RectTransform* root = Panel(canvas, "SectorActionsPanel", {0.5f, 0.0f}, {0.0f, 16.0f},
                                {860.0f, SectorActionsPanel::UpgradeHeight + 40.0f});
    engine::Image* content = Picture(root, "Content", "hud_plate", {0.5f, 0.0f}, {},
                                     {820.0f, SectorActionsPanel::MainHeight}, true);
    // The plate itself takes pointer hits, including in the gaps between its buttons, unlike the
    // decorative images laid over it.
    content->raycastTarget = true;
    RectTransform* contentRt = content->rectTransform();

    engine::Image* ribbon = Picture(contentRt, "NameRibbon", "hud_ribbon", {0.5f, 1.0f},
                                    {0.0f, 26.0f}, {560.0f, 86.0f}, true);
    ribbon->raycastTarget = false;
    engine::Text* name = Label(ribbon->transform(), "SectorName", {0.5f, 0.5f}, {0.0f, 6.0f},
                               {520.0f, 70.0f}, 42, kLabel);

    RectTransform* buttons =
        Panel(contentRt, "ButtonsPanel", {0.5f, 0.0f}, {0.0f, 28.0f}, {760.0f, 104.0f});
    // The row positions the buttons, so they are given only a size. Play and upgrade need 340 + 36
    // + 340 = 716, which fits the 760 wide row; a single button sits in the middle.
    auto* row = buttons->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 36.0f;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    // Wide enough for "Upgrade" and "Ausbauen" on one line at the label's size.
    const Vec2 buttonSize{340.0f, 100.0f};
    engine::Button* playButton =
        WideButton(buttons, "PlayButton", "hud_button_green", "icon_play", "play", buttonSize);
    engine::Button* upgradeButton = WideButton(buttons, "UpgradeButton", "hud_button_blue",
                                               "icon_hammer", "upgrade", buttonSize);
    const Vec2 speedUpSize{390.0f, 100.0f};
    engine::Button* speedUp = WideButton(buttons, "SpeedUpButton", "hud_button_orange",
                                         "icon_clock", "speed_up", speedUpSize);
    // The speed-up button's two looks and the currency it is paid in, at its right end.
    engine::Transform* speedT = speedUp->transform();
    engine::Text* title = speedT->Find("Label")->gameObject()->GetComponent<engine::Text>();
    // Replaces the placing done by WideButton to free the right end for the currency icon. The
    // text now spans 94 to 304 of the 390 wide button, at 34 instead of 40 so that it fits.
    title->rectTransform()->Place({0.5f, 0.5f}, {4.0f, 4.0f}, {210.0f, 90.0f});
    title->SetFontSize(34);
    engine::Image* icon = speedT->Find("Icon")->gameObject()->GetComponent<engine::Image>();
    // The premium label and icon copy the placing of the normal pair, so one look can replace the
    // other without anything shifting. Only one pair should be active at a time; the normal one is
    // on at first.
    engine::Text* premiumTitle = Label(speedT, "PremiumLabel", {0.5f, 0.5f}, {4.0f, 4.0f},
                                       {210.0f, 90.0f}, 34, kLabel, "speed_up");
    engine::Image* premiumIcon =
        Picture(speedT, "PremiumIcon", "icon_clock", {0.0f, 0.5f}, {22.0f, 4.0f}, {72.0f, 72.0f});
    engine::Image* currency =
        Picture(speedT, "Currency", "icon_gem", {1.0f, 0.5f}, {-14.0f, 4.0f}, {54.0f, 54.0f});
    premiumTitle->gameObject()->SetActive(false);
    premiumIcon->gameObject()->SetActive(false);

    // On the plate's corner, its box wholly above the buttons row (132 up), which
    // reaches under the corner when two buttons show.
    engine::Button* close = RoundButton(contentRt, "CloseButton", "hud_round_red", "icon_close",
                                        {1.0f, 1.0f}, {30.0f, 34.0f}, 86.0f);

    engine::Image* prestige = Picture(contentRt, "PrestigePanel", "hud_badge", {0.0f, 1.0f},
                                      {40.0f, -20.0f}, {210.0f, 76.0f}, true);
    Picture(prestige->transform(), "Icon", "icon_prestige", {0.0f, 0.5f}, {10.0f, 0.0f},
            {60.0f, 60.0f});
    engine::Text* prestigeValue = Label(prestige->transform(), "Value", {0.5f, 0.5f}, {30.0f, 0.0f},
                                        {130.0f, 64.0f}, 38, kDarkText);
    prestige->gameObject()->SetActive(false);

    // The offset is counted from the bottom of the button row, which is the 28 here; change both
    // together.
    engine::Text* noGraphics = Label(contentRt, "NoSectorGraphicText", {0.5f, 0.0f},
                                     {0.0f, 28.0f + SectorActionsPanel::OffsetNoGraphicText},
                                     {740.0f, 100.0f}, 34, kDarkText);
    noGraphics->gameObject()->SetActive(false);

    // The component finds nothing by itself here: each reference is handed over below, so a new
    // field on the panel needs a line in this list.
    auto* panel = root->gameObject()->AddComponent<SectorActionsPanel>();
    panel->sectorNameText = name;
    panel->playButton = playButton;
    panel->upgradeButton = upgradeButton;
    panel->speedUpButton = speedUp;
    panel->closeButton = close;
    panel->speedUpCurrencyImage = currency;
    panel->titleText = title;
    panel->iconImage = icon;
    panel->premiumTitleText = premiumTitle;
    panel->premiumIconImage = premiumIcon;
    panel->noSectorGraphicText = noGraphics;
    panel->contentImageRectTransform = contentRt;
    panel->buttonsPanel = buttons;
    panel->prestigePanel = prestige->gameObject();
    panel->prestigeValue = prestigeValue;
    // The three HUD panels belong to the map HUD, not to this panel; it only gets pointers to
    // their rects.
    panel->bottomPanelRectTransform = hud.bottomPanel;
    panel->leftPanelRectTransform = hud.leftPanel;
    panel->rightPanelRectTransform = hud.rightPanel;
    return panel;
}

}  // namespace game
