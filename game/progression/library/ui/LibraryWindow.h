#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/ui/BaseWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class LibraryPersonCircle;
class LibraryScrollView;

// The story library: a circle per person and the selected person's parts,
// chapter by chapter. Selecting a person loads that person's bundle.
class LibraryWindow final : public BaseWindow {
public:
    engine::Ref<engine::GameObject> _loadingPanel;
    std::vector<engine::Ref<LibraryPersonCircle>> _personCircles;
    engine::Ref<LibraryScrollView> _libraryScrollView;

    void Show() override;
    void Hide() override;
    void Close() override;
    void Create();
    void SetPersons();
    void OnSelectPerson(const std::string& personId);
    static void UnloadAssets();
    void OnLibraryPersonLoaded();
    void OnLibraryPersonNotLoaded();

    const std::string& CurrentPerson() const { return _currentPerson; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string _currentPerson;
    std::vector<std::string> _persons;
    bool _goToLastReadStory = false;
    std::vector<engine::Subscription> _subscriptions;
    bool _listening = false;
};

// One part's story: the chapter's title and picture, the text (its start at
// once and the rest a moment later), a reading mode on its own panel and the
// one-time reward for reading.
class LibraryBookWindow final : public BaseWindow {
public:
    engine::Ref<engine::Text> _storyPartTitleText;
    engine::Ref<engine::Image> _storyPartImage;
    engine::Ref<engine::Text> _storyPartText;
    engine::Ref<engine::Button> _readingModeButton;
    engine::Ref<engine::GameObject> _readingModePanel;
    engine::Ref<engine::Text> _readingModeStoryPartText;
    engine::Ref<engine::Button> _rewardForReadingButton;
    engine::Ref<engine::Text> _rewardForReadingValueText;
    engine::Ref<engine::Image> _rewardForReadingResourceImage;
    engine::Ref<engine::Button> _readingModeRewardForReadingButton;
    engine::Ref<engine::Text> _readingModeRewardForReadingValueText;
    engine::Ref<engine::Image> _readingModeRewardForReadingResourceImage;
    int _startChars = 350;
    float _showWindowAnimationTime = 1.2f;

    void Show() override;
    void Hide() override;
    void Close() override;
    void Create();
    void ShowReadingMode();
    void HideReadingMode();
    void CollectRewardForReading();
    void UnloadAssets();

    bool IsReadingMode() const;
    const std::string& CollectId() const { return _collectId; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    void ShowWhole();
    void SetRewardButtons(bool enabled);

    std::string _storyText;
    double _startReadingTime = 0.0;
    std::string _collectId;
    bool _shown = false;
    engine::RoutineHandle _wholeText;
    engine::Button* _pressedReward = nullptr;
};

// Shown while the library's sector is locked: points the player there.
class LibraryLockedWindow final : public BaseWindow {
public:
    void Show() override;
    void Hide() override;
    void Close() override;
    void GoToLibrary();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);
};

}  // namespace game
