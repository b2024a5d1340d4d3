#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BaseWindow;
class ChallengeSummaryWindow;
class FailureWindow;
class NewDialogWindow;
class PauseWindow;
class SpecialItemWindow;
class SummaryWindow;

// Builds a window's object tree under the parent and returns its root.
using HOWindowTemplate = std::function<engine::GameObject*(engine::Transform* parent)>;

// The hidden-object scene's window factory: makes each of its twelve windows
// once from its template, stretched over the factory's object, and keeps it
// hidden. An empty template leaves that window absent.
class HOWindowsCreator final : public engine::Component {
public:
    enum class Window : int32_t {
        PauseWindow = 0,
        SummaryWindow = 1,
        SpecialItemWindow = 2,
        NewDialogWindow = 3,
        EnergyWindow = 4,
        FailureWindow = 5,
        AdEnergyWindow = 6,
        NoAdWindow = 7,
        FacebookConnectHOWindow = 8,
        ExternalShopWindow = 9,
        AdEnergyForAdWindow = 10,
        ChallengeSummaryWindow = 11,
    };
    static constexpr int32_t WINDOW_COUNT = 12;

    // Exactly twelve entries, in the order of Window.
    std::vector<HOWindowTemplate> windows = std::vector<HOWindowTemplate>(WINDOW_COUNT);

    // Runs when the object wakes; a later call does nothing.
    void Create();
    bool IsCreated() const { return created_; }

    // The created window; null when its template was empty.
    BaseWindow* Get(Window window) const;
    ::game::SpecialItemWindow* SpecialItemWindow() const;
    ::game::NewDialogWindow* NewDialogWindow() const;
    ::game::PauseWindow* PauseWindow() const;
    ::game::SummaryWindow* SummaryWindow() const;
    ::game::FailureWindow* FailureWindow() const;
    ::game::ChallengeSummaryWindow* ChallengeSummaryWindow() const;

    // The templates of the windows this scene has.
    static std::vector<HOWindowTemplate> DefaultTemplates();

protected:
    void Awake() override;

private:
    std::array<engine::Ref<BaseWindow>, WINDOW_COUNT> created_windows;
    bool created_ = false;
};

}  // namespace game
