/*
 * Keeps the map's quest button in step with the quest manager. Awake subscribes to the manager's
 * signals, and a routine begun in Start makes the first refresh. Two methods share the work:
 * UpdateView sets the count and its markers, while OnLastQuestCompleted decides whether the button
 * shows at all. Neither keeps a count or flag, since both ask the manager anew on each call, so an
 * extra call does no harm. Build makes the objects in code and fills the references these methods
 * use.
 */
#include "game/progression/quests/ui/QuestIconViewer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/map/MapArt.h"
#include "game/map/SectorWindowParts.h"
#include "game/progression/quests/GameQuest.h"
#include "game/progression/quests/QuestManager.h"
#include "game/ui/UIController.h"

#include <string>

namespace game {

void QuestIconViewer::Awake() {
    QuestManager* quests = GameManager::QuestManager.Get();
    if (quests == nullptr) {
        GameManager::LogEmptySlot("QuestManager", "OnQuestProgressChanged");
        return;
    }
    // The handlers ignore the quest they are given, because the count is taken again over all
    // active quests. They capture this, so the subscriptions must be reset before the viewer goes.
    progress_ = quests->OnQuestProgressChanged.Subscribe([this](GameQuest&) { UpdateView(); });
    completed_ = quests->OnQuestCompleted.Subscribe([this](GameQuest&) { UpdateView(); });
    added_ = quests->OnNewQuestAdded.Subscribe([this](GameQuest&) { UpdateView(); });
    last_ = quests->OnLastQuestCompleted.Subscribe([this] { OnLastQuestCompleted(); });
}

void QuestIconViewer::Start() {
    // The map's start takes the run's quests; the HUD may start before it.
    StartRoutine(RefreshOnceInitialized());
}

// Waits one frame at most, and only if the manager exists but is not initialized; it does not
// check again afterwards. The order of the two calls matters: UpdateView may light the glow for a
// completed quest, and OnLastQuestCompleted then puts it out if the button is to be hidden.
engine::Routine QuestIconViewer::RefreshOnceInitialized() {
    const QuestManager* quests = GameManager::QuestManager.Get();
    if (quests != nullptr && !quests->IsInitialized()) {
        co_await engine::NextFrame();
    }
    UpdateView();
    OnLastQuestCompleted();
}

void QuestIconViewer::OnDestroy() {
    progress_.Reset();
    completed_.Reset();
    added_.Reset();
    last_.Reset();
}

// Adds one for a completed daily quest to the completed regular ones: a finished daily with two of
// three regular quests finished gives 3. Without a manager the count is 0, which hides the glow
// and the badge.
int QuestIconViewer::ReadyCount() {
    const QuestManager* quests = GameManager::QuestManager.Get();
    if (quests == nullptr) {
        return 0;
    }
    int count = 0;
    if (const GameQuest* daily = quests->ActiveDailyQuest();
        daily != nullptr && daily->IsComplete()) {
        count = 1;
    }
    for (const auto& q : quests->ActiveRegularQuests()) {
        count += q->IsComplete() ? 1 : 0;
    }
    return count;
}

void QuestIconViewer::UpdateView() {
    const int count = ReadyCount();
    if (engine::GameObject* particles = notificationParticles.Get()) {
        particles->SetActive(count > 0);
    }
    if (engine::GameObject* panel = notificationPanel.Get()) {
        panel->SetActive(count > 0);
    }
    if (engine::Text* text = notificationValueText.Get()) {
        text->SetText(std::to_string(count));
    }
}

// The button shows while the daily quest is unfinished or a regular quest is active. A finished
// daily quest alone does not keep it, although ReadyCount still counts it.
void QuestIconViewer::OnLastQuestCompleted() {
    const QuestManager* quests = GameManager::QuestManager.Get();
    const GameQuest* daily = quests != nullptr ? quests->ActiveDailyQuest() : nullptr;
    const bool shown = quests != nullptr && ((daily != nullptr && !daily->IsComplete()) ||
                                             quests->IsAnyRegularQuestActive());
    if (engine::GameObject* b = button.Get()) {
        b->SetActive(shown);
    }
    if (!shown) {
        // The glow is a sibling of the button, not its child, so hiding the button leaves it lit.
        // The badge sits under the button and goes with it.
        if (engine::GameObject* particles = notificationParticles.Get()) {
            particles->SetActive(false);
        }
    }
}

QuestIconViewer* QuestIconViewer::Build(engine::Transform* panel, float x, float y) {
    using P = SectorWindowParts;
    constexpr float kSize = 120.0f;
    engine::AwakeBatch batch;
    engine::RectTransform* holder = P::Rect("QuestIconViewer", panel, {x, y}, {kSize, kSize});
    // The glow behind the button while a quest waits.
    engine::Image* glow =
        P::Picture("NotificationParticles", holder, {0.0f, 0.0f}, {kSize + 40.0f, kSize + 40.0f},
                   ResourceLoader::LoaderType::NONE, "", {1.0f, 0.9f, 0.45f, 0.55f});
    glow->SetSprite(MapArt::Sprite(MapArt::HUD_ATLAS, "icon_prestige"));
    glow->preserveAspect = true;
    // Glow and badge start hidden, so nothing signals a waiting quest before the first UpdateView.
    glow->gameObject()->SetActive(false);
    engine::Image* face = P::Picture("QuestButton", holder, {0.0f, 0.0f}, {kSize, kSize},
                                     ResourceLoader::LoaderType::NONE, "");
    face->SetSprite(MapArt::Sprite(MapArt::HUD_ATLAS, "hud_round_green"));
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    engine::Image* icon =
        P::Picture("Icon", face->transform(), {0.0f, 4.0f}, {kSize * 0.56f, kSize * 0.56f},
                   ResourceLoader::LoaderType::NONE, "");
    icon->SetSprite(MapArt::Sprite(MapArt::HUD_ATLAS, "icon_quests"));
    icon->preserveAspect = true;
    // The badge's offset is 120 * 0.5 - 26 = 34 on both axes; 26 is half its own size of 52, which
    // brings its outer edges level with the button's if places are measured from the centre.
    engine::Image* badge = P::Picture("NotificationPanel", face->transform(),
                                      {kSize * 0.5f - 26.0f, kSize * 0.5f - 26.0f}, {52.0f, 52.0f},
                                      ResourceLoader::LoaderType::NONE, "");
    badge->SetSprite(MapArt::Sprite(MapArt::HUD_ATLAS, "hud_count_badge"));
    engine::Text* count = P::Label("Count", badge->transform(), {0.0f, 1.0f}, {46.0f, 40.0f}, 30,
                                   {1.0f, 0.98f, 0.92f, 1.0f});
    count->SetBold(true);
    badge->gameObject()->SetActive(false);

    auto* viewer = holder->gameObject()->AddComponent<QuestIconViewer>();
    viewer->button = engine::Ref<engine::GameObject>(face->gameObject());
    viewer->notificationParticles = engine::Ref<engine::GameObject>(glow->gameObject());
    viewer->notificationPanel = engine::Ref<engine::GameObject>(badge->gameObject());
    viewer->notificationValueText = engine::Ref<engine::Text>(count);
    // The controller is looked up at each press and nothing is captured, so the listener does not
    // depend on the viewer or on a controller being there when the button is built.
    button->SetListener([] {
        if (UIController* ui = GameManager::UIController.Get()) {
            ui->ShowQuestWindow();
        } else {
            GameManager::LogEmptySlot("UIController", "ShowQuestWindow");
        }
    });
    return viewer;
}

}  // namespace game
