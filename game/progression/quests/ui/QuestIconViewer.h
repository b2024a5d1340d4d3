#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GameQuest;

// The map's quest button: how many quests wait to be collected, with a glow
// while any does; hidden once no quest is left to do.
class QuestIconViewer final : public engine::Component {
public:
    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::GameObject> notificationParticles;
    engine::Ref<engine::GameObject> notificationPanel;
    engine::Ref<engine::Text> notificationValueText;

    void UpdateView();
    void OnLastQuestCompleted();

    // The quests ready to collect: the daily quest and the regular ones.
    static int ReadyCount();

    // The button under `panel` at the given place, opening the quest window.
    static QuestIconViewer* Build(engine::Transform* panel, float x, float y);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine RefreshOnceInitialized();

    engine::Subscription progress_;
    engine::Subscription completed_;
    engine::Subscription added_;
    engine::Subscription last_;
};

}  // namespace game
