#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/input/Finger.h"
#include "game/content/records/DialogRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game::Cutscene {

// The one-line hint bubble of a scripted cutscene. It closes on a finger lift
// anywhere and stays hidden while a hint comet flies.
class MiniDialog : public engine::Component {
public:
    static constexpr double ArmDelay = 0.5;

    engine::Ref<engine::Text> dialogText;
    engine::Ref<engine::Button> buttonNext;
    std::vector<Dialog> dialogs;
    int32_t currentDialog = 0;
    bool onComplete = false;
    std::function<void()> OnEnd;
    bool isHintClicet = false;

    // Toggle form: closes an open bubble (with the callback it opened with),
    // else opens it and closes it on the next lift.
    void SetDialog(const std::string& mapId, const std::string& dialogId,
                   std::function<void()> onEnd);
    // Line form: shows line numberDialog and closes on the first lift at least
    // half a second later.
    void SetDialog(const std::string& mapId, const std::string& dialogId, int numberDialog,
                   std::function<void()> onEnd);
    void ShowNext();
    void ShowDialog(int id);
    void OnDialogComplete();
    void OnHintClick(bool isHint);

    size_t armedLifts() const { return liftArms_.size(); }
    // Drops every lift arm without running OnEnd (the owner is leaving).
    void DisarmLifts() { liftArms_.clear(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Fetch(const std::string& mapId, const std::string& dialogId);
    void ArmLift();
    engine::Routine ArmAfterDelay();

    std::vector<engine::Subscription> liftArms_;
};

}  // namespace game::Cutscene
