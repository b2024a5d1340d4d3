/*
 * Replaces the local save with the one the game server holds, in one routine: it asks for the
 * save's address, downloads the text, validates it, backs up the current file, writes the new save
 * and quits. A failure at any step before that write goes through Fail, which leaves the current
 * save in place and allows another try. The restoring_ flag ties the button, the status line and
 * the routine together, and it is not touched by hiding the window.
 */
#include "game/services/RestorePlayerStateWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Http.h"
#include "engine/io/HttpRequest.h"
#include "engine/io/IoSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "game/services/GameServerRecords.h"
#include "game/services/SimpleGameServerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {

void RestorePlayerStateWindow::Show() {
    BaseWindow::Show();
    // Reopening the window clears the message of an earlier failure but keeps the progress text of
    // a restore that is still marked as going on.
    if (!restoring_) {
        SetStatus({});
    }
    WindowHelpers::CoverScene();
    gameObject()->SetActive(true);
}

void RestorePlayerStateWindow::Hide() {
    BaseWindow::Hide();
    WindowHelpers::UncoverScene();
    gameObject()->SetActive(false);
}

void RestorePlayerStateWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

void RestorePlayerStateWindow::RestorePlayerSave() {
    // A second tap while the download runs would only fetch the same save again.
    if (restoring_ && routine_.IsRunning()) {
        return;
    }
    // The flag and the status are set before the routine starts, so that a Fail inside it, even an
    // immediate one, is not overwritten.
    restoring_ = true;
    SetStatus(RESTORING);
    routine_ = StartRoutine(GetPlayerStateFromServerAndSaveOnDisk());
}

void RestorePlayerStateWindow::SetStatus(std::string_view lockit) {
    // Stored before the text object is looked up, so StatusLockit() is right even when there is no
    // text to show it in.
    statusLockit_ = std::string(lockit);
    engine::Text* text = _statusText.Get();
    if (text == nullptr) {
        return;
    }
    const LanguageManager* language = GameManager::LanguageManager.Get();
    // An empty key gives an empty text and hides the object below; without a language manager the
    // raw key is shown.
    text->SetText(lockit.empty()        ? std::string()
                  : language != nullptr ? language->GetLockit(statusLockit_)
                                        : statusLockit_);
    text->gameObject()->SetActive(!lockit.empty());
}

void RestorePlayerStateWindow::Fail(std::string_view lockit) {
    // Lets the confirm button start a new attempt, and lets the next Show clear the message set
    // here.
    restoring_ = false;
    SetStatus(lockit);
}

// A status of 404 gives FAILED_NO_SAVE, while 503, or any other value outside 400 to 499, gives
// FAILED_UNREACHABLE.
std::string_view RestorePlayerStateWindow::FailureOf(const engine::HttpRequest& request) {
    const int status = request.StatusCode();
    // The server answered and refused this player: it keeps nothing for them.
    return status >= 400 && status < 500 ? FAILED_NO_SAVE : FAILED_UNREACHABLE;
}

void RestorePlayerStateWindow::Quit() {
    if (engine::Engine* engine = engine::Engine::Current()) {
        engine->Quit();
    }
}

engine::Routine RestorePlayerStateWindow::GetPlayerStateFromServerAndSaveOnDisk() {
    SimpleGameServerManager* client = GameManager::SimpleGameServerManager.Get();
    // A missing client and a client that returns no request are treated alike: both leave the
    // pointer null and end as unreachable.
    auto dateRequest = client != nullptr ? client->RequestLastSaveDate() : nullptr;
    if (!dateRequest) {
        engine::Log::Info("restore: no game server; nothing restored");
        Fail(FAILED_UNREACHABLE);
        co_return;
    }
    co_await dateRequest;
    if (!dateRequest->Ok()) {
        engine::Log::Info("restore: the last save's address could not be fetched ({})",
                          engine::HttpErrorName(dateRequest->Error()));
        Fail(FailureOf(*dateRequest));
        co_return;
    }
    auto answer = LastSaveDateData::FromJson(dateRequest->BodyText());
    if (!answer) {
        engine::Log::Info("restore: the server's answer is not a save address");
        Fail(FAILED_BAD_SAVE);
        co_return;
    }
    // A readable answer with an empty address means that there is no save, which gets a different
    // message from an answer that could not be read.
    if (answer->url.empty()) {
        engine::Log::Info("restore: the server holds no save to restore");
        Fail(FAILED_NO_SAVE);
        co_return;
    }
    // The save comes only from the server itself, never from an address it names elsewhere.
    if (!SimpleGameServerManager::IsOnServerHost(answer->url)) {
        engine::Log::Warn("restore: refused a save address outside the game server");
        Fail(FAILED_BAD_SAVE);
        co_return;
    }
    // Asked again: the client may have gone while the first answer was on its way.
    client = GameManager::SimpleGameServerManager.Get();
    auto saveRequest = client != nullptr ? client->RequestSaveAt(answer->url) : nullptr;
    if (!saveRequest) {
        Fail(FAILED_UNREACHABLE);
        co_return;
    }
    co_await saveRequest;
    if (!saveRequest->Ok()) {
        engine::Log::Info("restore: the save download failed ({}); the current save stays",
                          engine::HttpErrorName(saveRequest->Error()));
        Fail(FailureOf(*saveRequest));
        co_return;
    }
    std::string text = saveRequest->BodyText();
    game::SaveData parsed;
    std::string error;
    // Only a complete save record replaces the save: any other JSON would be read
    // as far as its keys match and leave a blank record in its place.
    if (!SaveFile::FromRestoredJsonText(text, parsed, error)) {
        engine::Log::Warn(
            "restore: the downloaded text is not a complete save ({}); the "
            "current save stays",
            error);
        Fail(FAILED_BAD_SAVE);
        co_return;
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    // Tested before any file is touched, because both the save's path and the final write come
    // from the player manager.
    if (player == nullptr || !player->IsInited()) {
        engine::Log::Warn("restore: no player state to write the save through");
        Fail(FAILED_BAD_SAVE);
        co_return;
    }
    const std::filesystem::path& savePath = player->SaveDataFilePath();
    // With no save on the device there is nothing to back up, and the restore goes straight on to
    // the write.
    if (engine::FileUtil::Exists(savePath)) {
        auto current = engine::FileUtil::ReadBytes(savePath);
        // The name is fixed and the folder is that of the save, so a later restore writes its
        // backup to the same path.
        std::filesystem::path backup = savePath.parent_path() / std::string(BACKUP_FILE_NAME);
        engine::IoResult written =
            current ? engine::AtomicFile::Write(backup, current.bytes) : engine::IoResult{};
        // The backup must be complete before the save is replaced. A failed read is tested
        // separately, so the placeholder result made above for that case never decides the
        // outcome.
        if (!current || !written) {
            engine::Log::Error(
                "restore: the current save could not be backed up; nothing restored");
            Fail(FAILED_BAD_SAVE);
            co_return;
        }
    }
    // Unlike the earlier failures, a failed write does not return through Fail: it is logged, and
    // the game quits as it does after a success.
    if (!player->SaveDataFromServer(text)) {
        engine::Log::Error("restore: the restored save was not written");
    }
    // Saving is off for the rest of the run, so the next start loads what was written.
    Quit();
}

engine::GameObject* RestorePlayerStateWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "RestorePlayerStateWindow", "restore_player_state_title", true);
    auto* window = parts.root->AddComponent<RestorePlayerStateWindow>();
    WindowLook::Label(parts.panel, "Description", {0.0f, 80.0f}, {900.0f, 220.0f}, 40,
                      "restore_player_state_desc");
    window->_statusText = engine::Ref<engine::Text>(
        WindowLook::Label(parts.panel, "StatusText", {0.0f, -90.0f}, {900.0f, 100.0f}, 32));
    window->_statusText->SetColor({0.70f, 0.18f, 0.12f, 1.0f});
    // The status line stays hidden until SetStatus receives a key that is not empty.
    window->_statusText->gameObject()->SetActive(false);
    engine::Button* confirm = WindowLook::PrimaryButton(
        parts.panel, "ConfirmButton", "restore_player_state_button", {0.0f, -200.0f});
    // The listeners capture this reference instead of the raw pointer and test it on each tap, so
    // a tap after the window is gone does nothing.
    engine::Ref<RestorePlayerStateWindow> self(window);
    confirm->SetListener([self] {
        if (self) {
            self->RestorePlayerSave();
        }
    });
    // The frame may come without a close button, so the pointer is tested before a listener is
    // attached.
    if (parts.close != nullptr) {
        parts.close->SetListener([self] {
            if (self) {
                self->Close();
            }
        });
    }
    return parts.root;
}

}  // namespace game
