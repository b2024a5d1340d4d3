#pragma once

#include "engine/core/Routine.h"
#include "game/ui/BaseWindow.h"

#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Replaces the device's save by the last save the game server holds for this
// player, then quits so the next start loads it. The replaced save is kept
// beside it as a backup.
class RestorePlayerStateWindow final : public BaseWindow {
public:
    static constexpr std::string_view BACKUP_FILE_NAME = "Lanternhall4_Save_BeforeRestore.dat";

    void Show() override;
    void Hide() override;
    void Close() override;
    // The confirm button.
    void RestorePlayerSave();
    bool IsRestoring() const { return restoring_; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    engine::Routine GetPlayerStateFromServerAndSaveOnDisk();
    void Quit();

    bool restoring_ = false;
    engine::RoutineHandle routine_;
};

}  // namespace game
