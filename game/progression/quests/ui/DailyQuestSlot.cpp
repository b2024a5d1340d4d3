/*
 * Shows the daily quest on screen: its target bars, buttons, countdown, background and reward.
 * Initialize ties the slot to one quest, subscribes to its two events and the timer tick, then
 * draws everything once; after that the events redraw only the parts they affect. Collecting goes
 * from the button to the quest, and the quest's completion event brings the reward feedback back
 * to the slot. The slot shares ownership of the quest until it is destroyed.
 */
#include "game/progression/quests/ui/DailyQuestSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/localization/LanguageManager.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/progression/quests/GameQuest.h"
#include "game/progression/quests/QuestManager.h"

#include <string>

namespace game {
namespace {

using Type = ResourceLoader::LoaderType;

void SetText(const engine::Ref<engine::Text>& ref, std::string text) {
    if (engine::Text* t = ref.Get()) {
        t->SetText(std::move(text));
    }
}

}  // namespace

// ---- one target bar ----

void DailyQuestRequirementView::Create(const SkipPrice& target, int32_t progress) {
    if (engine::Image* icon = _resourceImage.Get()) {
        const ContentManager* content = GameManager::ContentManager.Get();
        const Resource* r = content != nullptr ? content->GetResource(target.Resource) : nullptr;
        const AssetManager* assets = GameManager::AssetManager.Get();
        // If the content, the record or the sprite is missing, the icon keeps the picture it had.
        if (r != nullptr && assets != nullptr) {
            if (engine::SpritePtr s = assets->GetSprite(Type::RESOURCE, r->image)) {
                icon->SetSprite(std::move(s));
            }
        }
    }
    if (engine::Image* fill = _fillImage.Get()) {
        // The test avoids a division by zero. Progress 3 of 12 fills 0.25 of the bar, while the
        // text shows the plain numbers, 3/12.
        fill->SetFillAmount(target.Amount > 0
                                ? static_cast<float>(progress) / static_cast<float>(target.Amount)
                                : 0.0f);
    }
    SetText(_progressText, std::to_string(progress) + "/" + std::to_string(target.Amount));
}

void DailyQuestRequirementView::Show() {
    gameObject()->SetActive(true);
}

void DailyQuestRequirementView::Hide() {
    gameObject()->SetActive(false);
}

// ---- the daily slot ----

void DailyQuestSlot::Initialize(GameQuest& gameQuest) {
    // A shared pointer keeps the quest alive while the slot is still on screen, even after other
    // owners have let it go.
    _quest = gameQuest.shared_from_this();
    // Cleared so that a slot given another quest can collect again.
    collected_ = false;
    progress_ =
        gameQuest.OnProgressChanged.Subscribe([this](GameQuest& q) { OnProgressChanged(q); });
    complete_ =
        gameQuest.OnComplete.Subscribe([this](GameQuest& q, bool skip) { OnComplete(q, skip); });
    TimeManager* timers = GameManager::TimeManager.Get();
    if (timers != nullptr) {
        tick_ = timers->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
    gameObject()->SetName("DailyQuestSlot_" + gameQuest.Id());
    if (engine::Button* b = _showButton.Get()) {
        b->gameObject()->SetName("Show_" + gameQuest.Id());
    }
    if (engine::Button* b = _collectButton.Get()) {
        b->gameObject()->SetName("Collect_" + gameQuest.Id());
    }

    if (const LanguageManager* language = GameManager::LanguageManager.Get()) {
        SetText(_descriptionText, language->GetLockit(gameQuest.LockitId()));
    }
    SetBackground();
    for (const CharacterData& character : _characters) {
        if (engine::GameObject* picture = character.Image.Get()) {
            // Pictures are switched both on and off, so one left from an earlier quest disappears.
            picture->SetActive(character.Name == gameQuest.DailyRequirement().Character);
        }
    }
    _reward.Show(gameQuest.Reward());
    UpdateProgress();
    UpdateButtons();
    // The countdown is drawn right away instead of staying blank until the first tick; without a
    // time manager it shows 0.
    UpdateTimer(timers != nullptr ? timers->GetSeconds(QuestManager::DAILY_QUEST_TIME_ID) : 0);
}

void DailyQuestSlot::SetBackground() {
    engine::Image* background = _background.Get();
    const AssetManager* assets = GameManager::AssetManager.Get();
    QuestManager* quests = GameManager::QuestManager.Get();
    const std::vector<SpriteResource>* list =
        assets != nullptr ? assets->GetSprites(Type::DAILY_QUEST) : nullptr;
    // Leaving here stores no choice, so a later call can still make the draw once the pictures are
    // available.
    if (background == nullptr || quests == nullptr || list == nullptr || list->empty()) {
        return;
    }
    // The stored id decides the picture, so the same background returns when the slot is built
    // again. If the list no longer has that id, the image stays as it is and nothing new is drawn.
    if (quests->HasDailyBackground()) {
        for (const SpriteResource& s : *list) {
            if (s.id == quests->GetDailyBackground()) {
                background->SetSprite(s.sprite);
                background->SetColor(engine::Color::White());
                return;
            }
        }
        return;
    }
    // One draw, kept from then on; a single picture takes no random number.
    const int n = static_cast<int>(list->size());
    const int i = n > 1 ? engine::Random::Global().Range(0, n) : 0;
    const SpriteResource& chosen = (*list)[static_cast<size_t>(i)];
    background->SetSprite(chosen.sprite);
    background->SetColor(engine::Color::White());
    // The id is stored rather than the index, so a change in the list's order does not change the
    // picture.
    quests->SetDailyBackground(chosen.id);
}

void DailyQuestSlot::SetClaimRewardVideoBookPopup(ClaimRewardVideoBookPopup* popup) {
    _claimRewardVideoBookPopup = engine::Ref<ClaimRewardVideoBookPopup>(popup);
}

void DailyQuestSlot::UpdateProgress() {
    // All bars are hidden first because there may be fewer targets than views: with two targets
    // and three views, the third stays hidden.
    for (const engine::Ref<DailyQuestRequirementView>& ref : _requirementViews) {
        if (DailyQuestRequirementView* view = ref.Get()) {
            view->Hide();
        }
    }
    const std::vector<SkipPrice>& targets = _quest->DailyRequirement().Resources;
    const std::vector<int32_t>& progresses = _quest->Progresses();
    // The loop stops at the shorter of the two lists, and a target without a progress entry shows
    // 0.
    for (size_t i = 0; i < targets.size() && i < _requirementViews.size(); ++i) {
        if (DailyQuestRequirementView* view = _requirementViews[i].Get()) {
            view->Show();
            view->Create(targets[i], i < progresses.size() ? progresses[i] : 0);
        }
    }
}

void DailyQuestSlot::UpdateButtons() {
    // One of the two buttons shows at a time: the one leading to the task until the quest is
    // complete, then the one that collects.
    const bool complete = _quest->IsComplete();
    if (engine::Button* b = _showButton.Get()) {
        b->gameObject()->SetActive(!complete);
    }
    if (engine::Button* b = _collectButton.Get()) {
        b->gameObject()->SetActive(complete);
    }
}

void DailyQuestSlot::ShowQuest() {
    if (_quest != nullptr) {
        _quest->Show();
    }
}

void DailyQuestSlot::CollectQuest() {
    // The slot stays 1.5 s after its collection; a daily quest without targets
    // still reads complete then and would pay twice.
    if (_quest == nullptr || collected_) {
        return;
    }
    // Set before Collect, so a second press or a call made while Collect is still running stops at
    // the test above.
    collected_ = true;
    // The origin is noted ahead of Collect so that it is ready if the completion handler plays the
    // feedback during that call.
    _reward.RememberOrigin();
    _quest->Collect();
}

void DailyQuestSlot::OnProgressChanged(GameQuest& gameQuest) {
    // Compared by address: an event from a quest this slot no longer shows must not redraw it.
    if (&gameQuest != _quest.get()) {
        return;
    }
    UpdateProgress();
    UpdateButtons();
}

void DailyQuestSlot::OnComplete(GameQuest& gameQuest, bool skip) {
    // A skipped quest plays no reward feedback.
    if (&gameQuest != _quest.get() || skip) {
        return;
    }
    _reward.PlayFeedback(gameQuest.Reward(), _claimRewardVideoBookPopup.Get());
}

void DailyQuestSlot::OnTimeTick(const std::string& id, int32_t seconds) {
    // The tick signal carries the ids of other timers as well, so only the daily one may move this
    // countdown.
    if (id == QuestManager::DAILY_QUEST_TIME_ID) {
        UpdateTimer(seconds);
    }
}

void DailyQuestSlot::UpdateTimer(int32_t seconds) {
    SetText(_timerText, Helper::FormatTime(seconds));
    if (engine::Image* fill = _fillTimerImage.Get()) {
        const QuestManager* quests = GameManager::QuestManager.Get();
        // The bar shows the share left of the manager's countdown length: 10800 seconds of 43200
        // fill 0.25. Without the manager the length is 86399, the manager's own starting value.
        const int32_t day = quests != nullptr ? quests->MidnightSeconds() : 86399;
        fill->SetFillAmount(day > 0 ? static_cast<float>(seconds) / static_cast<float>(day) : 0.0f);
    }
}

void DailyQuestSlot::OnDestroy() {
    // The handlers hold a bare pointer to this slot, so they are dropped here before it goes away,
    // and the quest is released after them.
    progress_.Reset();
    complete_.Reset();
    tick_.Reset();
    _quest.reset();
}

}  // namespace game
