/*
 * Fills a quest's slot, passes its button presses on to the quest, and plays the reward's
 * feedback. Initialize must come first: it takes shared ownership of the quest, and the private
 * update methods use that pointer without a check. From then on the quest's signals drive the
 * slot, with progress redrawing the bar and buttons and completion starting the reward's flight or
 * the book popup. The flag collected_ lets one collect or paid skip through per Initialize.
 * QuestRewardView keeps the flight's starting point, so that it can outlast the slot's place in
 * the list.
 */
#include "game/progression/quests/ui/QuestSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/map/MapController.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/progression/quests/GameQuest.h"
#include "game/shop/ShopItem.h"
#include "game/ui/UIController.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

using R = Config::Resources;
using QT = Quest::QuestType;
using Type = ResourceLoader::LoaderType;

// Gives null for an empty id or when there is no asset manager; SetSprite relies on this to leave
// the picture alone.
engine::SpritePtr Sprite(Type type, const std::string& id) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr && !id.empty() ? assets->GetSprite(type, id) : nullptr;
}

// The template's picture stays where the sprite is missing.
void SetSprite(engine::Image* image, Type type, const std::string& id) {
    if (image == nullptr) {
        return;
    }
    if (engine::SpritePtr s = Sprite(type, id)) {
        image->SetSprite(std::move(s));
        // White drops whatever tint the template's picture had, so the sprite shows in its own
        // colours.
        image->SetColor(engine::Color::White());
        image->preserveAspect = true;
    }
}

// An unknown resource gives an empty string, which Sprite turns into null, so the picture in place
// stays.
std::string ResourceImage(R resource) {
    const ContentManager* content = GameManager::ContentManager.Get();
    const Resource* r = content != nullptr ? content->GetResource(resource) : nullptr;
    return r != nullptr ? r->image : std::string();
}

// Progress over total as a fraction; an empty bar when there is no total.
float Fraction(int32_t progress, int32_t total) {
    // 3 of 4 gives 0.75. The cast comes before the division, as whole numbers would give 0 until
    // the quest is done. The result is not clamped here, so progress above the total gives more
    // than 1.
    return total > 0 ? static_cast<float>(progress) / static_cast<float>(total) : 0.0f;
}

void SetText(const engine::Ref<engine::Text>& ref, std::string text) {
    if (engine::Text* t = ref.Get()) {
        t->SetText(std::move(text));
    }
}

void SetShown(engine::Component* c, bool shown) {
    if (c != nullptr) {
        c->gameObject()->SetActive(shown);
    }
}

}  // namespace

// ---- the reward both slots show ----

void QuestRewardView::Show(const QuestReward& r) {
    // The book decides first: resources are looked at only when there is none. A single resource
    // has its own picture, while several, or an empty list, use the reward's ImageId.
    engine::Image* image = rewardImage.Get();
    if (r.Book == LootBoxType::NONE) {
        if (r.Resources.size() == 1) {
            switch (r.Resources.front()) {
                case R::ENERGY:
                    SetSprite(image, Type::QUEST, "reward_energy");
                    break;
                case R::SPECIAL_CURRENCY:
                    SetSprite(image, Type::QUEST, "reward_gems");
                    break;
                case R::MAIN_CURRENCY:
                    SetSprite(image, Type::QUEST, "reward_coins");
                    break;
                default:
                    SetSprite(image, Type::RESOURCE, ResourceImage(r.Resources.front()));
                    break;
            }
        } else {
            SetSprite(image, Type::COLLECTION, r.ImageId);
        }
    } else if (r.Book == LootBoxType::NORMAL_BOX) {
        SetSprite(image, Type::OTHER, ClaimRewardVideoBookPopup::NORMAL_BOOK);
    } else {
        // Any book other than NONE and NORMAL_BOX lands here, matching the choice of popup in
        // PlayFeedback.
        SetSprite(image, Type::QUEST, "reward_books");
    }
    const std::string amount = std::to_string(r.Amount);
    SetText(rewardValue, amount);
    SetText(rewardValueGlow, amount);
}

void QuestRewardView::RememberOrigin() {
    engine::Image* image = rewardImage.Get();
    if (image == nullptr) {
        return;
    }
    engine::RectTransform* rt = image->rectTransform();
    const engine::Vec3 at = rt->position();
    const engine::Vec3 scale = rt->lossyScale();
    const engine::Rect r = rt->rect();
    // The rect is in local units, so lossyScale turns its size into world units first. A picture
    // of 100 by 80 at scale 1 and place (200, 300) gives (200 - 25, 300 + 20), that is (175, 320).
    origin_ = {at.x - r.width * scale.x * 0.25f, at.y + r.height * scale.y * 0.25f, at.z};
    hasOrigin_ = true;
}

void QuestRewardView::PlayFeedback(const QuestReward& r, ClaimRewardVideoBookPopup* popup) {
    if (r.Book == LootBoxType::NONE) {
        // The place is read afresh while the picture exists; otherwise the one kept by an earlier
        // RememberOrigin serves. If there was never one, no icons fly.
        if (rewardImage.Get() != nullptr) {
            RememberOrigin();
        }
        MapController* map = GameManager::MapController.Get();
        if (map == nullptr) {
            GameManager::LogEmptySlot("MapController", "MakeBoughtResourceAnimation");
            return;
        }
        if (!hasOrigin_) {
            return;
        }
        // An amount of 3 sends 3 icons and 250 sends 5. The limit holds for each resource, so a
        // reward of two resources at 250 sends 10. Only the animation is capped, not the amount
        // shown.
        const int32_t icons = std::min(r.Amount, QuestSlot::MAX_FLYING_ICONS);
        for (R resource : r.Resources) {
            map->MakeBoughtResourceAnimation(origin_, resource, icons, true);
        }
        return;
    }
    if (popup == nullptr) {
        return;
    }
    // The kind of book is set before the popup is shown, because one popup serves both kinds.
    if (r.Book == LootBoxType::NORMAL_BOX) {
        popup->SetNormalBook();
    } else {
        popup->SetSpecialBook();
    }
    popup->Show();
}

// ---- the regular slot ----

const std::map<Config::Resources, std::string> QuestSlot::resourceImages = {
    {R::MAIN_CURRENCY, "quest_coins"},
    {R::ENERGY, "quest_energy"},
    {R::STARS, "quest_stars"},
    {R::PRESTIGE, "quest_prestige"},
    {R::SPECIAL_CURRENCY, "quest_crystals"},
    {R::BRICK, "quest_bricks"},
    {R::WIRES, "quest_cables"},
    {R::SECTOR_CURRENCY, "quest_compas"},
    {R::COPPER, "quest_copper"},
    {R::GLASS, "quest_glass"},
    {R::GRANITE, "quest_granite"},
    {R::HAMMER, "quest_hammer"},
    {R::MARBLE, "quest_marble"},
    {R::NAILS, "quest_nails"},
    {R::PAINT, "quest_paint"},
    {R::WOOD, "quest_wood"},
};

// Binds the slot to a quest and draws everything once. The quest must already be owned by a
// shared_ptr, or shared_from_this fails. The pointer is set first because NameButtons,
// UpdateProgress, SetupProgressIcon and UpdateButtons all read it.
void QuestSlot::Initialize(GameQuest& gameQuest) {
    quest = gameQuest.shared_from_this();
    collected_ = false;
    progress_ =
        gameQuest.OnProgressChanged.Subscribe([this](GameQuest& q) { OnProgressChanged(q); });
    complete_ =
        gameQuest.OnComplete.Subscribe([this](GameQuest& q, bool skip) { OnComplete(q, skip); });
    NameButtons();

    if (const LanguageManager* language = GameManager::LanguageManager.Get()) {
        // The requirement's own name is looked up first and then passed, with the needed value, as
        // an argument to the quest's text.
        SetText(descriptionText,
                language->GetLockit(gameQuest.LockitId(),
                                    {language->GetLockit(gameQuest.Requirement().Id),
                                     std::to_string(gameQuest.Requirement().Value)}));
    } else {
        GameManager::LogEmptySlot("LanguageManager", "GetLockit");
    }
    if (engine::GameObject* flag = dailyFlag.Get()) {
        flag->SetActive(gameQuest.IsDaily());
    }

    const ::game::SkipPrice& price = gameQuest.SkipPrice();
    // A price in any other resource keeps the template's icon. When the resource is NONE, the
    // amount is still written, but UpdateButtons hides the skip button.
    if (price.Resource == R::MAIN_CURRENCY) {
        SetSprite(skipResourceValueImage.Get(), Type::RESOURCE, "coin");
    } else if (price.Resource == R::SPECIAL_CURRENCY) {
        SetSprite(skipResourceValueImage.Get(), Type::RESOURCE, "crystal");
    }
    SetText(skipValueText, std::to_string(price.Amount));

    reward.Show(gameQuest.Reward());
    UpdateProgress();
    SetupProgressIcon();
    UpdateButtons();
}

// The quest's id in the names tells the slots apart, since all of them come from the same
// template.
void QuestSlot::NameButtons() {
    const std::string& id = quest->Id();
    if (engine::Button* b = showButton.Get()) {
        b->gameObject()->SetName("Show_" + id);
    }
    if (engine::Button* b = collectButton.Get()) {
        b->gameObject()->SetName("Collect_" + id);
    }
    if (engine::Button* b = skipButton.Get()) {
        b->gameObject()->SetName("Skip_" + id);
    }
    gameObject()->SetName("QuestSlot_" + id);
}

void QuestSlot::SetClaimRewardVideoBookPopup(ClaimRewardVideoBookPopup* popup) {
    claimRewardVideoBookPopup = engine::Ref<ClaimRewardVideoBookPopup>(popup);
}

void QuestSlot::UpdateProgress() {
    const int32_t progress = quest->Progress();
    const int32_t total = quest->Total();
    // Progress 3 of 10 reads "3/10" and fills the bar to 0.3.
    SetText(progressValueText, std::to_string(progress) + "/" + std::to_string(total));
    if (engine::Image* fill = progressFillImage.Get()) {
        fill->SetFillAmount(Fraction(progress, total));
    }
}

// Has three outcomes that SetupProgressIcon tells apart: a sprite id, an empty string, and no
// value. Singular and plural types share an icon, except for books, where OPEN_BOOK depends on
// which book is required and OPEN_BOOKS does not.
std::optional<std::string> QuestSlot::ProgressIconId(const GameQuest& q) {
    auto resourceIcon = [](R resource) -> std::optional<std::string> {
        auto it = resourceImages.find(resource);
        // A resource missing from the table gives no value rather than an empty string, so the
        // icon stays instead of being hidden.
        if (it == resourceImages.end()) {
            return std::nullopt;
        }
        return it->second;
    };
    switch (q.Type()) {
        case QT::UPGRADE_SECTOR:
        case QT::UPGRADE_SECTORS:
            return "quest_upgrade";
        case QT::UNLOCK_SECTOR:
        case QT::UNLOCK_SECTORS:
            return "quest_unlock";
        case QT::REACH_GENERAL_RESOURCES:
        case QT::GET_RESOURCES:
            return resourceIcon(q.Requirement().Resource);
        case QT::REACH_GENERAL_STARS:
        case QT::GET_STARS:
        case QT::GET_HO_SCENE_STARS:
            return resourceIcon(R::STARS);
        case QT::PLAY_LOCATION:
        case QT::PLAY_LOCATIONS:
            return "quest_ho";
        case QT::COLLECT_COLLECTION:
        case QT::COLLECT_COLLECTIONS:
            return "quest_collection";
        case QT::BUY_FLYING_OBJECT:
        case QT::BUY_FLYING_OBJECTS:
        case QT::ACQUIRE_FLYING_OBJECTS:
            return "quest_flying_object";
        case QT::BUY_MAP_DECORATION:
        case QT::BUY_MAP_DECORATIONS:
        case QT::ACQUIRE_MAP_DECORATIONS:
            return "quest_map_decoration";
        case QT::OPEN_BOOK:
            if (q.Requirement().Book == LootBoxType::NORMAL_BOX) {
                return "quest_green_book";
            }
            if (q.Requirement().Book == LootBoxType::SPECIAL_BOX) {
                return "quest_purple_book";
            }
            // A single book of neither listed kind has no fitting picture, so the empty string
            // hides the icon.
            return std::string();
        case QT::OPEN_BOOKS:
            return "quest_books";
        case QT::WATCH_VIDEO:
            return "quest_watch_video";
        case QT::NONE:
            break;
    }
    return std::nullopt;
}

void QuestSlot::SetupProgressIcon() {
    engine::Image* icon = progressIconImage.Get();
    const std::optional<std::string> id = ProgressIconId(*quest);
    // The value must be tested before it is read below; no value means the icon is left exactly as
    // it is.
    if (icon == nullptr || !id.has_value()) {
        return;
    }
    if (id->empty()) {
        icon->gameObject()->SetActive(false);
        return;
    }
    // Turned on again in case an earlier Initialize hid it for another quest.
    icon->gameObject()->SetActive(true);
    SetSprite(icon, Type::QUEST, *id);
}

// Go-to and collect exclude each other. Skip goes along with go-to, but only when the quest has a
// price: an unfinished quest whose price resource is NONE shows go-to alone.
void QuestSlot::UpdateButtons() {
    const bool complete = quest->IsComplete();
    SetShown(showButton.Get(), !complete);
    SetShown(collectButton.Get(), complete);
    SetShown(skipButton.Get(), !complete && quest->SkipPrice().Resource != R::NONE);
}

void QuestSlot::ShowQuest() {
    if (quest != nullptr) {
        quest->Show();
    }
}

void QuestSlot::CollectQuest() {
    // The slot stays until the manager has replaced the quest; a second press
    // in that time must not pay again.
    if (quest == nullptr || collected_) {
        return;
    }
    collected_ = true;
    // The picture's place is taken before Collect, while the slot still stands in the list, so the
    // flight has a start even if the slot leaves before the feedback plays.
    reward.RememberOrigin();
    quest->Collect();
}

// Shares collected_ with CollectQuest, so a skipped quest cannot be collected as well, nor a
// collected one skipped.
void QuestSlot::SkipQuest() {
    if (quest == nullptr || collected_) {
        return;
    }
    const auto [enough, missing] = quest->CanSkip();
    if (enough) {
        // Set only once the price can be paid. If it were set earlier, a player sent to the shop
        // could come back and find the slot dead to presses.
        collected_ = true;
        quest->Skip();
        return;
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        // The shop opens at the special currency and is given the missing amount that CanSkip
        // reported.
        ui->ShowMainShopWindow(static_cast<int32_t>(ShopItemEnums::Category::SPECIAL_CURRENCY),
                               missing);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowMainShopWindow");
    }
}

void QuestSlot::OnProgressChanged(GameQuest& gameQuest) {
    // Quests are compared by address, so a signal from any quest other than the slot's own changes
    // nothing here.
    if (&gameQuest != quest.get()) {
        return;
    }
    UpdateProgress();
    UpdateButtons();
}

void QuestSlot::OnComplete(GameQuest& gameQuest, bool skip) {
    // A skipped quest ends without the reward's flight or the book popup; only a collected one
    // plays them.
    if (&gameQuest != quest.get() || skip) {
        return;
    }
    reward.PlayFeedback(gameQuest.Reward(), claimRewardVideoBookPopup.Get());
}

void QuestSlot::Detach() {
    // Must come before the slot is taken off its parent, because SetParent with false does not
    // keep the world position the flight starts from.
    reward.RememberOrigin();
    // Hidden and unparented before Destroy, so the list closes up at once, whenever the object
    // itself is freed.
    gameObject()->SetActive(false);
    transform()->SetParent(nullptr, false);
    engine::Destroy(gameObject());
}

void QuestSlot::OnDestroy() {
    // The handlers capture this, so they are dropped before the quest is released. ShowQuest,
    // CollectQuest and SkipQuest test for the null pointer left behind.
    progress_.Reset();
    complete_.Reset();
    quest.reset();
}

}  // namespace game
