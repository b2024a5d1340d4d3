#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/BaseWindow.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class HttpRequest;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Replaces the device's save by the last save the game server holds for this
// player, then quits so the next start loads it. The replaced save is kept
// beside it as a backup. A restore that fails says why under its text and
// keeps the save on the device.
class RestorePlayerStateWindow final : public BaseWindow {
public:
    static constexpr std::string_view BACKUP_FILE_NAME = "Lanternhall4_Save_BeforeRestore.dat";
    // What the status line says, as lockit keys.
    static constexpr std::string_view RESTORING = "restore_in_progress";
    static constexpr std::string_view FAILED_UNREACHABLE = "restore_failed_unreachable";
    static constexpr std::string_view FAILED_NO_SAVE = "restore_failed_no_save";
    static constexpr std::string_view FAILED_BAD_SAVE = "restore_failed_bad_save";

    engine::Ref<engine::Text> _statusText;

    void Show() override;
    void Hide() override;
    void Close() override;
    // The confirm button.
    void RestorePlayerSave();
    bool IsRestoring() const { return restoring_; }
    // The status line's lockit key; empty while it shows nothing.
    const std::string& StatusLockit() const { return statusLockit_; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    engine::Routine GetPlayerStateFromServerAndSaveOnDisk();
    void Quit();
    void SetStatus(std::string_view lockit);
    // The restore ends here, saying why.
    void Fail(std::string_view lockit);
    // A request that did not answer: the server cannot be reached, or it has
    // nothing for this player.
    static std::string_view FailureOf(const engine::HttpRequest& request);

    bool restoring_ = false;
    std::string statusLockit_;
    engine::RoutineHandle routine_;
};

}  // namespace game
