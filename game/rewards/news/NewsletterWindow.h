#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class InputField;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

// One window with two faces, opened from two map icons: the newsletter face
// subscribes an e-mail address to the makers' newsletter about the board-game
// edition, the campaign face shows the fund-raising campaign and its invest
// button. Each face pays special currency once.
class NewsletterWindow final : public BaseWindow {
public:
    enum class ContentType : int32_t { BOARD_GAME = 0, CAMPAIGN = 1, NONE = 2 };

    // The board-game edition's page id on the social network.
    static constexpr std::string_view KW_BOARD_GAME_FB_PROFILE = "lanternhallboardgame";
    static constexpr double TYPING_MOVE_SECONDS = 0.25;
    static constexpr double FADE_SECONDS = 1.0;
    static constexpr double INVEST_WAIT_SECONDS = 2.5;

    engine::Ref<engine::GameObject> _boardGameContent;
    engine::Ref<engine::GameObject> _campaignContent;
    engine::Ref<engine::InputField> _emailInputField;
    engine::Ref<engine::CanvasGroup> _contentScrollViewBeforeCanvasGroup;
    engine::Ref<engine::CanvasGroup> _contentScrollViewAfterCanvasGroup;
    engine::Ref<engine::Button> _subscribeButtonBeforeButton;
    engine::Ref<engine::Button> _subscribeButtonAfterButton;
    engine::Ref<engine::Button> _subscribeRewardButton;
    engine::Ref<engine::Text> _subscribeRewardValueText;
    engine::Ref<engine::RectTransform> _contentRectTransform;
    engine::Ref<engine::GameObject> _loaderPanel;
    engine::Ref<engine::GameObject> _errorPanel;
    engine::Ref<engine::GameObject> _emailErrorPanel;
    engine::Ref<engine::GameObject> _connectionErrorPanel;
    engine::Ref<engine::GameObject> _firstPage;
    engine::Ref<engine::GameObject> _secondPage;
    engine::Ref<engine::Text> _investButtonText;
    engine::Ref<engine::Text> _investButtonRewardText;
    engine::Ref<engine::GameObject> _rewardPanel;
    engine::Ref<engine::Button> _investButton;
    engine::Ref<engine::Text> _firstDescText;
    engine::Ref<engine::Text> _secondDescText;
    engine::Ref<engine::Text> _titleText;
    ContentType _contentType = ContentType::BOARD_GAME;

    void SetContentType(ContentType type) { _contentType = type; }
    ContentType GetContentType() const { return _contentType; }

    // Buttons of the window.
    void Subscribe();
    void LikeUsOnFacebook();
    void OpenBoardGamePage();
    void Invest();
    void ChangePage();
    void HideErrorPanel();
    void OnSelectEmailInputField(const std::string& text);
    void OnDeselectEmailInputField(const std::string& text);

    // The e-mail check: the whole text, letter case ignored.
    static bool IsEmailValid(const std::string& email);
    void SetSubscribeStatus(bool enable);
    void SetLoaderVisibility(bool visible);
    void ShowEmailErrorPanel();
    void ShowConnectionErrorPanel();
    void AnimateUIAfterSubscribe();
    void CreateCampaignContent();
    void Create();

    void Show() override;
    void Hide() override;
    void Close() override;

    // Requests of this window still running (switch, status check, subscribe).
    int PendingRequests() const { return pending_; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnDisable() override;

private:
    engine::Routine StatusRoutine();
    engine::Routine SubscribeRoutine(std::string email);
    engine::Routine InvestRoutine(bool waitForReward);
    void ShowErrorPanel(bool emailError);
    void MoveContent(float y);

    int pending_ = 0;
};

}  // namespace game
