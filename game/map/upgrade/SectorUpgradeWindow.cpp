/*
 * Shows the cost of the selected sector's next level and takes payment for it in one of two ways.
 * Show fills the window through Create, animates it open and hands over to the tutorial; Hide
 * plays the reverse and ends in Deativate, which switches the object off. Create builds the rows
 * in slots, which then decide which start button is visible and what a payment takes.
 * StartBuilding and InstantUpgrade check again at the press before they pay and start the upgrade.
 * While the window is enabled, OnResourceChanged keeps rows, price and buttons in step with the
 * balance.
 */
#include "game/map/upgrade/SectorUpgradeWindow.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/ShopRecords.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/map/MapServices.h"
#include "game/map/upgrade/UpgradeResourceSlot.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep20Controller.h"
#include "game/tutorial/steps/TutorialStep21Controller.h"
#include "game/tutorial/steps/TutorialStep6Controller.h"
#include "game/tutorial/steps/TutorialStep7Controller.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/upgrade/UpgradeManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace game {
namespace {

// The panel grows from this scale when opening and shrinks back to it when closing.
constexpr float kClosedScale = 0.85f;

// Switches the button's whole object on or off; whether a visible button takes presses is set
// separately at the end of Create.
void SetShown(const engine::Ref<engine::Button>& button, bool visible) {
    if (engine::Button* b = button.Get()) {
        b->gameObject()->SetActive(visible);
    }
}

// A resource without a record costs 0, so its shortfall adds nothing to the premium price.
int32_t Price(Config::Resources resource) {
    const ContentManager* content = GameManager::ContentManager.Get();
    const Resource* r = content != nullptr ? content->GetResource(resource) : nullptr;
    return r != nullptr ? r->price : 0;
}

// Without a tutorial manager the tutorial counts as done, so the window's buttons stay usable.
bool TutorialDone() {
    const NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    return tutorial == nullptr || tutorial->IsAllCompleted();
}

// True only in the gap between two steps: the first is completed and the second is not. Once the
// second is completed it can't be started again from here.
bool Due(const NewTutorialManager& tutorial, const char* done, const char* next) {
    return tutorial.IsTutorialCompleted(done) && !tutorial.IsTutorialCompleted(next);
}

// Puts the number in place of the first mark: "Level {0}" with 4 becomes "Level 4". A text without
// the mark comes back unchanged.
std::string WithNumber(std::string text, int32_t n) {
    const std::string mark = "{0}";
    const size_t at = text.find(mark);
    if (at != std::string::npos) {
        text.replace(at, mark.size(), std::to_string(n));
    }
    return text;
}

}  // namespace

// Adds the price of each missing unit to the cost of the time. If the time costs 10 and a row
// needs 50 at a price of 2 while the player has 30, the result is 10 + 2 * 20 = 50. Rows that are
// covered add nothing.
int32_t SectorUpgradeWindow::ComputePrice(int32_t time,
                                          const std::vector<SectorUpgradeResource>& rows) {
    int64_t price = Helper::GetUpgradeCost(time);
    for (const SectorUpgradeResource& row : rows) {
        // The balance is widened to 64 bits so that neither the difference nor the product below
        // can overflow 32 bits.
        const int64_t have = MapServices::Have(row.type);
        if (have < row.value) {
            price += static_cast<int64_t>(Price(row.type)) * (row.value - have);
        }
    }
    // The sum is kept between 0 and the largest 32-bit value before it is narrowed, so a huge
    // shortfall can't wrap into a negative price.
    return static_cast<int32_t>(std::clamp<int64_t>(price, 0, std::numeric_limits<int32_t>::max()));
}

void SectorUpgradeWindow::Awake() {
    TakeImageStartSize();
}

// Keeps the first size it finds and then leaves it alone. SetNextUpgradeImage resizes the same
// picture, so measuring again would take an already fitted size and lose another 25 of height at
// each fill.
void SectorUpgradeWindow::TakeImageStartSize() {
    // The template sets the picture after the window wakes; its first fill takes it then.
    if (upgradeImageStartSizeDelta.x > 0.0f && upgradeImageStartSizeDelta.y > 0.0f) {
        return;
    }
    if (engine::Image* image = nextUpgradeImage.Get()) {
        upgradeImageStartSizeDelta = image->rectTransform()->sizeDelta();
    }
}

void SectorUpgradeWindow::OnEnable() {
    // The subscription lasts only while the component is enabled; OnDisable drops it, so the
    // captured this is not called for a disabled window.
    if (EventManager* events = GameManager::EventManager.Get()) {
        resourceChanged_ =
            events->OnResourceChanged.Subscribe([this](Config::Resources r, const std::string& s,
                                                       bool a) { OnResourceChanged(r, s, a); });
    }
}

void SectorUpgradeWindow::OnDisable() {
    resourceChanged_.Reset();
}

void SectorUpgradeWindow::Show() {
    BaseWindow::Show();
    Create();
    if (UIController* ui = MapServices::Ui("ShowBlend")) {
        ui->ShowBlend();
    }
    // The object is switched on before the price routine starts; OnResourceChanged likewise starts
    // that routine only on an active object.
    gameObject()->SetActive(true);
    PlayOpen();
    priceRoutine_ = StartRoutine(ShowUpgradePriceText());
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "InitStep6");
        return;
    }
    // The controller is handed to the manager first, since the check below reads the manager's
    // Step6. Step 20 follows the same order.
    if (TutorialStep6Controller* c = step6.Get()) {
        tutorial->InitStep6(c);
    }
    // Only the pre-step runs here, while the panel is still moving; the step itself starts in
    // ShowTutorialStep once the panel is in place.
    if (Due(*tutorial, "step5", "step6") && tutorial->Step6) {
        tutorial->Step6->StartPreStep();
    }
    if (TutorialStep20Controller* c = step20.Get()) {
        tutorial->InitStep20(c);
    }
    if (Due(*tutorial, "step19", "step20") && tutorial->Step20) {
        tutorial->Step20->StartPreStep();
    }
    // Without an open animation the window is in place at once.
    if (animatedPanel.Get() == nullptr || animatedGroup.Get() == nullptr) {
        ShowTutorialStep();
    }
}

// Starts the close animation but leaves the object active; Deativate switches it off when the
// animation ends.
void SectorUpgradeWindow::Hide() {
    BaseWindow::Hide();
    if (UIController* ui = MapServices::Ui("ResetTopPanel")) {
        ui->ResetTopPanel();
    }
    PlayClose();
}

void SectorUpgradeWindow::Close() {
    BaseWindow::Close();
    // The facade plays the close sound as it pops the window.
    if (UIController* ui = MapServices::Ui("CloseCurrentWindow")) {
        ui->CloseCurrentWindow();
    }
}

void SectorUpgradeWindow::PlayOpen() {
    // Clearing the flag first cancels a close that is still under way: should its end still
    // arrive, Deativate sees the flag and leaves the window on.
    closing_ = false;
    // The old tweens are stopped before new ones start, or an unfinished close would go on
    // changing the same scale and alpha.
    scale_.Kill();
    fade_.Kill();
    engine::RectTransform* panel = animatedPanel.Get();
    engine::CanvasGroup* group = animatedGroup.Get();
    if (panel == nullptr || group == nullptr) {
        return;
    }
    // The start scale is set by hand, because a close cut short may have left the panel at some
    // scale in between.
    panel->SetLocalScale({kClosedScale, kClosedScale, 1.0f});
    engine::Ref<SectorUpgradeWindow> self(this);
    // The tutorial's step points at the buttons where they end up.
    scale_ = engine::Tweens::Scale(panel, {1.0f, 1.0f, 1.0f}, OpenTime)
                 .SetEase(engine::EaseType::OutBack)
                 .OnComplete([self] {
                     if (SectorUpgradeWindow* w = self.Get()) {
                         w->ShowTutorialStep();
                     }
                 })
                 .Handle();
    group->alpha = 0.0f;
    // The fade writes to the group through its own Ref, so a group destroyed halfway is skipped.
    engine::Ref<engine::CanvasGroup> g(group);
    fade_ = engine::Tweens::Value(panel, 0.0f, 1.0f, OpenTime, [g](float a) {
                if (engine::CanvasGroup* c = g.Get()) {
                    c->alpha = a;
                }
            }).Handle();
}

void SectorUpgradeWindow::PlayClose() {
    // Has to be set before Deativate can run, which returns at once without it.
    closing_ = true;
    scale_.Kill();
    fade_.Kill();
    engine::RectTransform* panel = animatedPanel.Get();
    engine::CanvasGroup* group = animatedGroup.Get();
    if (panel == nullptr || group == nullptr) {
        // With nothing to animate, the closing ends right here instead of in the tween's
        // completion.
        Deativate();
        return;
    }
    engine::Ref<SectorUpgradeWindow> self(this);
    scale_ = engine::Tweens::Scale(panel, {kClosedScale, kClosedScale, 1.0f}, CloseTime)
                 .SetEase(engine::EaseType::InBack)
                 .OnComplete([self] {
                     if (SectorUpgradeWindow* w = self.Get()) {
                         w->Deativate();
                     }
                 })
                 .Handle();
    engine::Ref<engine::CanvasGroup> g(group);
    // The fade starts from the present alpha, so a window closed halfway through opening doesn't
    // flash to full first.
    fade_ = engine::Tweens::Value(panel, group->alpha, 0.0f, CloseTime, [g](float a) {
                if (engine::CanvasGroup* c = g.Get()) {
                    c->alpha = a;
                }
            }).Handle();
}

// Finishes a close: lowers the backdrop, switches the object off and starts the tutorial step that
// follows the window.
void SectorUpgradeWindow::Deativate() {
    // Shown again before the close ended: it stays.
    if (!closing_) {
        return;
    }
    // Clearing the flag makes a second call return early, so the steps below run once for each
    // close.
    closing_ = false;
    // A window shown over this one keeps the backdrop it raised.
    const WindowManager* windows = GameManager::WindowManager.Get();
    const IWindow* top = windows != nullptr ? windows->CurrentWindow() : nullptr;
    // No current window means nothing is left that needs the backdrop; this window still being
    // current means none has been opened over it. In both cases it can go.
    if (top == nullptr || top == this) {
        if (UIController* ui = MapServices::Ui("HideBlend")) {
            ui->HideBlend();
        }
    }
    gameObject()->SetActive(false);
    ShowNextTutorialStep();
}

// Runs after the window is switched off and starts step 7 or 21, provided the step belonging to
// this window, 6 or 20, was completed.
void SectorUpgradeWindow::ShowNextTutorialStep() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        return;
    }
    if (Due(*tutorial, "step6", "step7") && tutorial->Step7) {
        tutorial->Step7->StartStep();
    }
    if (Due(*tutorial, "step20", "step21") && tutorial->Step21) {
        tutorial->Step21->StartStep();
    }
}

// Called when the open animation completes, or straight from Show if there is nothing to animate.
// It checks the progress afresh, so a step completed in the meantime isn't started.
void SectorUpgradeWindow::ShowTutorialStep() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        return;
    }
    if (Due(*tutorial, "step5", "step6") && tutorial->Step6) {
        tutorial->Step6->StartStep();
    }
    if (Due(*tutorial, "step19", "step20") && tutorial->Step20) {
        tutorial->Step20->StartStep();
    }
}

// Brings the price label back at the end of the frame. Create and OnResourceChanged hide the label
// when they set its text, so the label stays hidden until this has run.
engine::Routine SectorUpgradeWindow::ShowUpgradePriceText() {
    co_await engine::EndOfFrame();
    if (engine::Text* price = upgradePriceText.Get()) {
        price->gameObject()->SetActive(true);
    }
}

void SectorUpgradeWindow::Create() {
    // The references go first, since the rows they point to are destroyed just below.
    slots.clear();
    if (engine::RectTransform* content = resourcesPanelTransform.Get()) {
        for (engine::Transform* child : content->children()) {
            // Switched off as well as destroyed, so an old row is out of sight even if the
            // destruction takes effect later.
            child->gameObject()->SetActive(false);
            engine::Destroy(child->gameObject());
        }
    }
    if (engine::Text* name = sectorNameText.Get()) {
        name->SetText(MapServices::Lockit(GameManager::SectorId));
    }
    const UpgradeManager* upgrades = MapServices::Upgrades("GetNextUpgradeLevelData");
    const SectorUpgrade* next = upgrades != nullptr ? upgrades->GetNextUpgradeLevelData(
                                                          GameManager::MapId, GameManager::SectorId)
                                                    : nullptr;
    // Set up before the check for a next level, so the top panel is right in both cases.
    if (UIController* ui = MapServices::Ui("SetupTopPanel")) {
        ui->SetupTopPanel({Config::Resources::MAIN_CURRENCY, Config::Resources::SPECIAL_CURRENCY,
                           Config::Resources::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, false);
    }
    if (next == nullptr) {
        // Nothing to build: no start and no price.
        engine::Log::Error("content: sector \"{}\" has no next level to upgrade to",
                           GameManager::SectorId);
        SetShown(startBuildingButton, false);
        SetShown(inactiveStartBuildingButton, false);
        SetShown(upgradeNowButton, false);
        return;
    }
    const int32_t level = upgrades->GetNextUpgradeLevel(GameManager::MapId, GameManager::SectorId);
    const std::vector<SectorUpgradeResource> rows =
        upgrades->GetNextUpgradeLevelResources(GameManager::MapId, GameManager::SectorId);
    if (upgradeResourceSlotTemplate && resourcesPanelTransform) {
        // Centres the column around 0. Three rows start at 104 * 0.5 * 2 = 104 and land at 104, 0
        // and -104. The empty case is kept apart because size() - 1 is unsigned and would wrap to
        // a huge number.
        float y = rows.empty() ? 0.0f : SlotSpacing * 0.5f * static_cast<float>(rows.size() - 1);
        for (const SectorUpgradeResource& row : rows) {
            engine::GameObject* go = upgradeResourceSlotTemplate(resourcesPanelTransform.Get());
            if (go == nullptr) {
                continue;
            }
            go->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
            if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
                rt->SetAnchoredPosition({0.0f, y});
            }
            // Moves down only after a row has been built, so a failed one leaves no gap between
            // its neighbours.
            y -= SlotSpacing;
            if (UpgradeResourceSlot* slot = go->GetComponent<UpgradeResourceSlot>()) {
                slot->Create(row);
                slots.emplace_back(slot);
            }
        }
    }
    const std::string time = Helper::FormatTime(next->time);
    // Both start buttons carry the time, and either can be the visible one, so both labels are
    // filled.
    for (const auto* label : {&upgradeTimeText, &inactiveUpgradeTimeText}) {
        if (engine::Text* t = label->Get()) {
            t->SetText(time);
        }
    }
    upgradePriceInSpecialCurrency = ComputePrice(next->time, rows);
    if (engine::Text* price = upgradePriceText.Get()) {
        // Hidden until ShowUpgradePriceText runs. Show starts that routine after Create; other
        // callers have to start it too, or the price stays out of sight.
        price->gameObject()->SetActive(false);
        price->SetText(fmt::format("{}", upgradePriceInSpecialCurrency));
    }
    if (engine::Text* caption = nextLevelUpgradeText.Get()) {
        caption->SetText(WithNumber(MapServices::Lockit("level_value"), level));
        caption->SetUpperCase(true);
    }
    if (engine::Text* reward = upgradeRewardText.Get()) {
        // The label names the first reward, as in "+5" and the resource's name; with no reward it
        // is cleared.
        const std::vector<SectorUpgradeReward> rewards = next->GetRewards();
        std::string text;
        if (!rewards.empty()) {
            const ContentManager* content = GameManager::ContentManager.Get();
            const Resource* r =
                content != nullptr ? content->GetResource(rewards.front().type) : nullptr;
            text = fmt::format("+{} {}", rewards.front().value,
                               r != nullptr ? MapServices::Lockit(r->id) : std::string());
        }
        reward->SetText(text);
    }
    // The level picks the atlas, so level 3 looks in "map_3" for the record's picture.
    SetNextUpgradeImage(*next, level);
    SetStartBuildingButtonActivity();
    SetShown(upgradeNowButton, true);
    // Taken once per fill: until the whole tutorial is completed the buttons are visible but don't
    // take presses of their own.
    const bool taps = TutorialDone();
    for (const auto* b : {&startBuildingButton, &inactiveStartBuildingButton, &upgradeNowButton}) {
        if (engine::Button* button = b->Get()) {
            button->SetInteractable(taps);
        }
    }
}

// Fits the picture to the height of the template's slot less 25, keeps its proportions and then
// scales it down if it is too wide. With a slot 325 high and a sprite of 500 by 200, the height is
// 300 and the width 750; that is over 600, so the scale becomes 0.8 and the picture shows at 600
// by 240.
void SectorUpgradeWindow::SetNextUpgradeImage(const SectorUpgrade& next, int32_t level) {
    engine::Image* image = nextUpgradeImage.Get();
    if (image == nullptr) {
        return;
    }
    TakeImageStartSize();
    const AssetManager* assets = GameManager::AssetManager.Get();
    engine::SpritePtr sprite =
        assets != nullptr ? assets->GetSpriteFromAtlas("map_" + std::to_string(level), next.imageId)
                          : nullptr;
    image->SetSprite(sprite);
    engine::RectTransform* rt = image->rectTransform();
    // Scale and size are reset before the early return, so nothing of the previous picture's fit
    // is left when there is no sprite.
    rt->SetLocalScale({1.0f, 1.0f, 1.0f});
    rt->SetSizeDelta(upgradeImageStartSizeDelta);
    if (!sprite) {
        return;
    }
    const engine::Vec2 bounds = sprite->bounds();
    const float height = upgradeImageStartSizeDelta.y - ImageHeightInset;
    // A sprite without height would divide by zero; it is given a square instead.
    const float width = bounds.y > 0.0f ? height * bounds.x / bounds.y : height;
    rt->SetSizeDelta({width, height});
    if (width > MaxImageWidth) {
        // Scaling both axes alike narrows the picture without distorting it.
        const float s = MaxImageWidth / width;
        rt->SetLocalScale({s, s, 1.0f});
    }
}

void SectorUpgradeWindow::RefreshSlots() {
    for (const auto& ref : slots) {
        if (UpgradeResourceSlot* slot = ref.Get()) {
            slot->UpdateSlot();
        }
    }
}

// Rows that no longer exist are skipped, and no rows at all counts as full, so a level without
// material costs can be started.
bool SectorUpgradeWindow::EverySlotFull() const {
    for (const auto& ref : slots) {
        const UpgradeResourceSlot* slot = ref.Get();
        if (slot != nullptr && !slot->IsFull()) {
            return false;
        }
    }
    return true;
}

// Shows exactly one of the two start buttons, depending on whether the rows are covered.
void SectorUpgradeWindow::SetStartBuildingButtonActivity() {
    const bool full = EverySlotFull();
    SetShown(startBuildingButton, full);
    SetShown(inactiveStartBuildingButton, !full);
}

// Both payments ask this before taking anything; without an upgrade manager the answer is no.
bool SectorUpgradeWindow::CanPay() const {
    const UpgradeManager* upgrades = MapServices::Upgrades("HasNextUpgradeLevel");
    return upgrades != nullptr &&
           upgrades->HasNextUpgradeLevel(GameManager::MapId, GameManager::SectorId) &&
           !upgrades->IsUpgradeInProgress(GameManager::MapId, GameManager::SectorId);
}

void SectorUpgradeWindow::StartBuilding() {
    // A second press, or one after another way started the upgrade, pays nothing.
    if (!CanPay()) {
        return;
    }
    // The balance may have changed since the rows were drawn, so they are brought up to date
    // before they decide.
    RefreshSlots();
    if (!EverySlotFull()) {
        // The press came too late for the balance, so the button is exchanged for the inactive one
        // and nothing is paid.
        SetStartBuildingButtonActivity();
        return;
    }
    PlayerManager* player = MapServices::Player("AddResource");
    UpgradeManager* upgrades = MapServices::Upgrades("StartUpgrade");
    // Both managers must be there before the first resource is taken, or the player could pay
    // without an upgrade starting.
    if (player == nullptr || upgrades == nullptr) {
        return;
    }
    MapServices::PlaySound("timer");
    for (const auto& ref : slots) {
        if (const UpgradeResourceSlot* slot = ref.Get()) {
            // Every row has just been found full, so the whole need is taken, as a negative
            // amount.
            player->AddResource(slot->Data().type, -slot->Data().value, std::string(), true, false,
                                false);
        }
    }
    upgrades->StartUpgrade(GameManager::MapId, GameManager::SectorId);
    if (UIController* ui = MapServices::Ui("CloseCurrentWindow")) {
        ui->CloseCurrentWindow();
    }
    // Saved after both the payment and the start, so the save holds the two together.
    player->SaveData();
}

void SectorUpgradeWindow::InstantUpgrade() {
    // The click sounds at every press, even one that is refused below.
    MapServices::PlaySound("button_click");
    if (!CanPay()) {
        return;
    }
    PlayerManager* player = MapServices::Player("AddResource");
    UpgradeManager* upgrades = MapServices::Upgrades("StartInstantUpgrade");
    const SectorUpgrade* next = upgrades != nullptr ? upgrades->GetNextUpgradeLevelData(
                                                          GameManager::MapId, GameManager::SectorId)
                                                    : nullptr;
    // A missing upgrade manager also leaves next null, so this check covers the uses of upgrades
    // further down.
    if (player == nullptr || next == nullptr) {
        return;
    }
    // The price as it is at the press.
    RefreshSlots();
    // Worked out anew, and the label is changed with it, so the number on the button matches what
    // is charged.
    upgradePriceInSpecialCurrency = ComputePrice(
        next->time,
        upgrades->GetNextUpgradeLevelResources(GameManager::MapId, GameManager::SectorId));
    if (engine::Text* price = upgradePriceText.Get()) {
        price->SetText(fmt::format("{}", upgradePriceInSpecialCurrency));
    }
    const int32_t have = player->GetResource(Config::Resources::SPECIAL_CURRENCY);
    // Too little currency opens the shop with the missing amount and takes nothing: a price of 50
    // against a balance of 30 passes 20.
    if (have < upgradePriceInSpecialCurrency) {
        if (UIController* ui = MapServices::Ui("ShowMainShopWindow")) {
            ui->ShowMainShopWindow(static_cast<int32_t>(ShopItemEnums::Category::SPECIAL_CURRENCY),
                                   upgradePriceInSpecialCurrency - have);
        }
        return;
    }
    // The counts before the price goes out: a row of premium currency pays what was there.
    std::vector<std::pair<Config::Resources, int32_t>> counts;
    for (const auto& ref : slots) {
        if (const UpgradeResourceSlot* slot = ref.Get()) {
            counts.emplace_back(slot->Data().type, slot->CurrentCount());
        }
    }
    player->AddResource(Config::Resources::SPECIAL_CURRENCY, -upgradePriceInSpecialCurrency,
                        std::string(), true, false, false);
    // The materials the player does have are spent as well, since the price covered only the part
    // that was missing.
    for (const auto& [type, count] : counts) {
        player->AddResource(type, -count, std::string(), true, false, false);
    }
    upgrades->StartInstantUpgrade(GameManager::MapId, GameManager::SectorId);
    // Saved once the price, the materials and the start have all gone through; the report and the
    // closing come after.
    player->SaveData();
    MapServices::ReportToBoth("ReportSpendSpecialCurrency", [](AnalyticsReporter& r) {
        r.ReportSpendSpecialCurrency("upgrade_sector_window");
    });
    if (UIController* ui = MapServices::Ui("CloseCurrentWindow")) {
        ui->CloseCurrentWindow();
    }
}

void SectorUpgradeWindow::OnResourceChanged(Config::Resources resource, const std::string&, bool) {
    for (const auto& ref : slots) {
        UpgradeResourceSlot* slot = ref.Get();
        // Only rows of the changed resource are redrawn, though the price below is worked out
        // again from all of them.
        if (slot != nullptr && slot->Data().type == resource) {
            slot->UpdateSlot();
        }
    }
    const UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
    const SectorUpgrade* next = upgrades != nullptr ? upgrades->GetNextUpgradeLevelData(
                                                          GameManager::MapId, GameManager::SectorId)
                                                    : nullptr;
    if (next != nullptr) {
        upgradePriceInSpecialCurrency = ComputePrice(
            next->time,
            upgrades->GetNextUpgradeLevelResources(GameManager::MapId, GameManager::SectorId));
        if (engine::Text* price = upgradePriceText.Get()) {
            price->gameObject()->SetActive(false);
            price->SetText(fmt::format("{}", upgradePriceInSpecialCurrency));
        }
        // In an inactive window the label stays hidden; the next Show starts the routine and
        // brings it back.
        if (gameObject()->activeInHierarchy()) {
            priceRoutine_ = StartRoutine(ShowUpgradePriceText());
        }
    }
    // Comes after the rows are updated, so the choice of button follows the new balance.
    SetStartBuildingButtonActivity();
}

}  // namespace game
