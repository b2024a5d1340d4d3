#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/ui/BaseWindow.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The window that introduces a challenge the first time its icon is tapped:
// its character, title, description and time left, and the way into it.
class ChallengeEntranceWindow final : public BaseWindow {
public:
    struct CharacterData {
        std::string Name;
        engine::Ref<engine::GameObject> Image;
    };

    std::vector<CharacterData> _characters;
    engine::Ref<engine::GameObject> _subCanvas;
    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Text> _descriptionText;
    engine::Ref<engine::Text> _timeText;

    void Show() override;
    void Hide() override;
    void Close() override;
    // Run right after the window is pushed.
    void Create(ChallengeManager::ChallengeType type);
    void GoToChallenge();

    ChallengeManager::ChallengeType Type() const { return _type; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    engine::Routine ShowSubCanvasNextFrame();
    void RefreshTime();

    ChallengeManager::ChallengeType _type = ChallengeManager::ChallengeType::NONE;
    std::string _challengeId;
    engine::Subscription tick_;
    engine::Subscription end_;
};

}  // namespace game
