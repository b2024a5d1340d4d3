#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/WindowType.h"

#include <array>
#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BaseWindow;
class BuildingUpgradeWindow;
class UnlockBuildingUpgradeSectorWindow;
class ConfirmationWindow;
class DialogWindow;
class ExitWindow;
class GameSaveErrorPanel;
class GameGuideWindow;
class AllLevelsWindow;
class LevelUpWindow;
class MonetizrPopupWindow;
class CollectionsWindow;
class NewsletterWindow;
class NewLocationInfoWindow;
class RatingWindow;
class SectorUnlockWindow;
class SectorUpgradeWindow;
class SpeedUpUpgradeWindow;
class ToBeContinueWindow;
class TopPanelInfoWindow;

// Builds a window's object tree under the parent and returns its root.
using WindowTemplate = std::function<engine::GameObject*(engine::Transform* parent)>;

// The map scene's window factory: makes each window once from its template,
// under its own object, and keeps it hidden.
class WindowsCreator final : public engine::Component {
public:
    // One entry per WindowType; an empty entry makes no window.
    std::vector<WindowTemplate> windows;
    // The save-error panel: not a stacked window, made after the windows so it
    // lies over them; empty makes none.
    WindowTemplate gameSaveErrorPanel;

    // Runs when the object wakes; a later call does nothing. The scene builder
    // sets `windows` first (its objects wake after the build).
    void Create();
    bool IsCreated() const { return created_; }

    // The created window of that entry; null when the entry was empty.
    BaseWindow* Get(WindowType type) const;
    void Set(WindowType type, BaseWindow* window);

    ::game::ExitWindow* ExitWindow() const;
    ::game::ToBeContinueWindow* ToBeContinueWindow() const;
    ::game::TopPanelInfoWindow* TopPanelInfoWindow() const;
    ::game::GameGuideWindow* GameGuideWindow() const;
    ::game::ConfirmationWindow* ConfirmationWindow() const;
    ::game::DialogWindow* DialogWindow() const;
    ::game::SectorUnlockWindow* SectorUnlockWindow() const;
    ::game::SectorUpgradeWindow* SectorUpgradeWindow() const;
    ::game::SpeedUpUpgradeWindow* SpeedUpUpgradeWindow() const;
    ::game::LevelUpWindow* LevelUpWindow() const;
    ::game::AllLevelsWindow* AllLevelsWindow() const;
    ::game::NewLocationInfoWindow* NewLocationInfoWindow() const;
    ::game::BuildingUpgradeWindow* BuildingUnlockWindow() const;
    ::game::UnlockBuildingUpgradeSectorWindow* UnlockBuildingUpgradeSectorWindow() const;
    ::game::RatingWindow* RatingWindow() const;
    ::game::MonetizrPopupWindow* MonetizrPopupWindow() const;
    ::game::CollectionsWindow* CollectionsWindow() const;
    ::game::NewsletterWindow* NewsletterWindow() const;
    ::game::GameSaveErrorPanel* GameSaveErrorPanel() const { return saveErrorPanel_.Get(); }

    // The templates of the windows that exist, at their entries.
    static std::vector<WindowTemplate> DefaultTemplates();

protected:
    void Awake() override;

private:
    std::array<engine::Ref<BaseWindow>, WINDOW_TYPE_COUNT> created;
    bool created_ = false;
    engine::Ref<::game::GameSaveErrorPanel> saveErrorPanel_;
};

}  // namespace game
