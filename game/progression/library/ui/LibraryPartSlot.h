/*
 * Holds the two views of the library window, the part row and the person circle. Their public Refs
 * are the widgets they draw into, and the code tests each before use, so an unset one is skipped.
 * Both need Create before they react: a row without a model refuses Buy and Read, and a circle
 * starts inactive and ignores clicks.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/progression/library/ui/LibraryModel.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// One row of the library: a part shown locked (the stars still missing),
// buyable (its price) or bought (the read button), each state with the
// chapter's picture, ribbon and title.
class LibraryPartSlot final : public engine::Component {
public:
    static constexpr float RowWidth = 1180.0f;
    // LibraryScrollView hands this height to its list, so the row's layout has to keep to it.
    static constexpr float RowHeight = 250.0f;
    static constexpr const char* BUY_PREFIX = "Buy_";
    static constexpr const char* READ_PREFIX = "Read_";

    // The views that all three states have in common, grouped so that Create can fill them in one
    // loop.
    struct StateViews {
        engine::Ref<engine::GameObject> panel;
        engine::Ref<engine::Image> storyImage;
        engine::Ref<engine::Image> ribbonImage;
        engine::Ref<engine::Text> chapterTitleText;
    };
    StateViews _readState;
    engine::Ref<engine::Button> _readStateReadButton;
    StateViews _buyWithResourceState;
    engine::Ref<engine::Button> _buyWithResourceStateBuyButton;
    engine::Ref<engine::Text> _buyWithResourceStateValueText;
    engine::Ref<engine::Image> _buyWithResourceStateResourceImage;
    StateViews _lockState;
    // Shows the held amount of the unlock resource as a share of the part's UnlockValue.
    engine::Ref<engine::Image> _lockStateFillImage;
    engine::Ref<engine::Text> _lockStateStarsCounterText;
    engine::Ref<engine::Text> _partTitleText;

    void Create(const LibraryModel& model);
    void Buy();
    void Read();
    void OnRefreshSaveData(const std::string& personId, const std::string& chapterId,
                           const std::string& partId);

    const LibraryModel& Model() const { return _model; }

    static engine::RectTransform* BuildTemplate(engine::RectTransform* content);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The row's own copy, which refreshes, Buy and Read work from after Create returns. It means
    // nothing until _hasModel is true.
    LibraryModel _model;
    bool _hasModel = false;
    // Keeps the refresh callback registered from Awake until OnDestroy.
    engine::Subscription _refresh;
};

// One person's circle over the library's list; its dot and sparkle mark parts
// to buy.
class LibraryPersonCircle final : public engine::Component {
public:
    engine::Ref<engine::Image> _personImage;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::Image> _hoverFrameImage;
    engine::Ref<engine::GameObject> _particle;
    engine::Ref<engine::GameObject> _redDot;
    engine::Ref<engine::Button> _button;
    // Carries the PersonId given to Create.
    engine::Signal<const std::string&> OnSelectPerson;

    void Create(const std::string& personId, bool isActive, bool showNotification);
    void SetNotification(bool enable);
    void Show();
    void Hide();
    void OnPersonClick();
    const std::string& PersonId() const { return _personId; }
    bool IsActive() const { return _isActive; }

private:
    std::string _personId;
    bool _isActive = false;
};

}  // namespace game
