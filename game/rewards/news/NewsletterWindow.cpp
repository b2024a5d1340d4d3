/*
 * Runs a window that offers a newsletter subscription next to a campaign or board-game page, each
 * with a one-time currency reward. Show activates the window and calls Create, which resets the
 * controls to "cannot subscribe" and starts StatusRoutine to find out whether subscribing may be
 * offered. Subscribe and Invest hand their waiting to routines, while the saved address and the
 * two paid flags live with the player, not in the window. Whatever pays a reward also sets its
 * flag before saving. OnDisable ends the tweens and routines, so state that a routine would have
 * restored is put right there.
 */
#include "game/rewards/news/NewsletterWindow.h"

#include "engine/anim/TweenManager.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/loader/ExternalLink.h"
#include "game/localization/LanguageManager.h"
#include "game/map/MapController.h"
#include "game/rewards/news/NewsletterService.h"
#include "game/save/PlayerGamePrefs.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

#include <fmt/format.h>

#include <regex>

namespace game {
namespace {

using R = Config::Resources;

// Looks the parameters up afresh for the current map on each call. The pointer is borrowed from
// the content data and is null without a content manager or a feature for that map; the callers
// then use a reward of 0 or an empty URL.
const GameParameters* Parameters() {
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    return feature != nullptr ? &feature->gameParameters : nullptr;
}

int32_t SubscribeReward() {
    const GameParameters* p = Parameters();
    return p != nullptr ? p->newsletterSpecialCurrencyReward : 0;
}

int32_t InvestReward() {
    const GameParameters* p = Parameters();
    return p != nullptr ? p->campaignRewardInSpecialCurrency : 0;
}

// Without a language manager the key itself becomes the visible text, so a label is never left
// blank for that reason.
std::string Lockit(std::string_view key) {
    LanguageManager* language = GameManager::LanguageManager.Get();
    if (language == nullptr) {
        GameManager::LogEmptySlot("LanguageManager", "GetLockit");
        return std::string(key);
    }
    return language->GetLockit(key);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(active);
    }
}

// Overload for components: it switches the whole game object that carries the component, so
// passing a canvas group or a button hides everything on that object.
template <typename T>
void SetActive(const engine::Ref<T>& c, bool active) {
    if (T* component = c.Get()) {
        component->gameObject()->SetActive(active);
    }
}

bool IsShown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) {
        t->SetText(value);
    }
}

PlayerManager* Player() {
    return GameManager::PlayerManager.Get();
}

bool RewardAwarded() {
    PlayerManager* player = Player();
    return player != nullptr && player->GetNewsletterInfo().rewardAwarded;
}

std::string SavedEmail() {
    PlayerManager* player = Player();
    return player != nullptr ? player->GetNewsletterInfo().email : std::string();
}

// Also false when the player or the settings are absent, so this answer alone must not lead to a
// payment. Invest tests both pointers itself before it pays.
bool CampaignRewardPaid() {
    PlayerManager* player = Player();
    PlayerGamePrefs* prefs = player != nullptr ? player->GetPlayerGamePrefs() : nullptr;
    return prefs != nullptr && prefs->Data().CampaignInvestReward;
}

// Takes one callable for both managers, which is why callers write their lambda against the common
// AnalyticsReporter type. The two slots are tested separately, so a missing one is logged and does
// not keep the other from getting the report.
template <typename Report>
void ReportBoth(const char* what, Report report) {
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        report(*analytics);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", what);
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        report(*orvo);
    } else {
        GameManager::LogEmptySlot("OrvoManager", what);
    }
}

// Visual only: the callers add the currency themselves. The number passed on is a fifth of the
// reward, rounded down, so a reward of 12 gives 2 and one of 4 gives 0.
void DropIcons(engine::Vec3 from, int32_t reward) {
    if (MapController* map = GameManager::MapController.Get()) {
        map->MakeBoughtResourceAnimation(from, R::SPECIAL_CURRENCY, reward / 5, true);
    } else {
        GameManager::LogEmptySlot("MapController", "MakeBoughtResourceAnimation");
    }
}

void SetTopCloseButton(bool visible) {
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->SetTopPanelButtonsVisibility(false, visible);
    }
}

void SetNewsletterParticle(bool visible) {
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->SetNewsletterIconParticleVisibility(visible);
    } else {
        GameManager::LogEmptySlot("UIController", "SetNewsletterIconParticleVisibility");
    }
}

}  // namespace

bool NewsletterWindow::IsEmailValid(const std::string& email) {
    // Longer than any address a mail system takes; also keeps the matcher's
    // recursion shallow.
    if (email.empty() || email.size() > 320) {
        return false;
    }
    // Before the at sign: a quoted string, or a run of the allowed characters
    // that neither begins nor ends with a dot and holds no two dots in a row.
    // After it: a letter or digit, word characters, dots and hyphens, a letter
    // or digit, a dot, and letters and dots that end in a letter.
    static const std::regex kPattern(
        R"(^(?:"(?:[^"\r\\]|\\["\r\\])*"|(?!\.)(?:[-a-z0-9!#$%&'*+/=?^_`{|}~]|\.(?![.@]))*))"
        R"(@[a-z0-9][\w.-]*[a-z0-9]\.[a-z][a-z.]*[a-z]$)",
        std::regex::ECMAScript | std::regex::icase);
    // The whole string has to match, and letter case is ignored. Before the at sign "a.b" passes,
    // while "a..b" and "a." fail because a dot may not be followed by a dot or the at sign. The
    // part after the last required dot needs at least two letters.
    return std::regex_match(email, kPattern);
}

void NewsletterWindow::Create() {
    // 1. Both text groups opaque, the content at rest.
    if (engine::CanvasGroup* before = _contentScrollViewBeforeCanvasGroup.Get()) {
        before->alpha = 1.0f;
    }
    if (engine::CanvasGroup* after = _contentScrollViewAfterCanvasGroup.Get()) {
        after->alpha = 1.0f;
    }
    // The window may have been closed while the content was raised for typing. OnDisable kills
    // that tween wherever it stands, so the position is reset here on every opening.
    MoveContent(0.0f);
    // 2. and 3.
    SetText(_subscribeRewardValueText, fmt::format("{0}", SubscribeReward()));
    if (engine::InputField* field = _emailInputField.Get()) {
        field->SetText(SavedEmail());
    }
    // Until the switch answers, nothing can be subscribed.
    SetSubscribeStatus(false);
    HideErrorPanel();
    SetActive(_loaderPanel, false);
    // 4.
    StartRoutine(StatusRoutine());
    // 5.
    CreateCampaignContent();
}

// Works in two steps. The first reads the on/off switch and offers subscribing if no address is
// saved. The second runs only with a saved address and asks the service whether it still knows it.
// A failed switch request does not end the routine: the second step still runs, with
// newsletterEnabled left false.
engine::Routine NewsletterWindow::StatusRoutine() {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        SetSubscribeStatus(false);
        co_return;
    }
    // Declared outside the block because the last line needs the switch's answer again, after the
    // second request.
    bool newsletterEnabled = false;
    {
        auto request = io->http().Get(Config::NEWSLETTER_DATA_URL());
        // Counts the requests being waited for. Each increment is paired with a decrement right
        // after the wait; a routine stopped in between never reaches the decrement, so OnDisable
        // sets the count to zero.
        ++pending_;
        co_await request;
        --pending_;
        if (!request->Ok()) {
            engine::Log::Debug("newsletter: the switch could not be read ({})",
                               engine::HttpErrorName(request->Error()));
            SetSubscribeStatus(false);
        } else {
            const std::string text = request->BodyText();
            // Read from its first byte: a byte-order mark makes it unreadable.
            std::optional<NewsletterData> data;
            if (text.rfind("\xEF\xBB\xBF", 0) != 0) {
                data = NewsletterData::FromJson(text);
            }
            if (!data) {
                engine::Log::Warn(
                    "newsletter: Newsletter.json is not a switch; subscribing is off");
            }
            newsletterEnabled = data && data->Enable;
            // A saved address means the player has already subscribed, so the form stays closed
            // even if the switch is on.
            SetSubscribeStatus(newsletterEnabled && SavedEmail().empty());
        }
    }
    const std::string email = SavedEmail();
    if (email.empty()) {
        co_return;
    }
    auto check = NewsletterService::CheckSubscribe(email);
    if (!check) {
        co_return;
    }
    ++pending_;
    co_await check;
    --pending_;
    if (!check->Ok()) {
        engine::Log::Debug("newsletter: status check failed ({})",
                           engine::HttpErrorName(check->Error()));
        co_return;
    }
    auto answer = NewsletterResponseData::FromJson(check->BodyText());
    // Only status "ok" with an empty message is taken as "address unknown". Any other answer, such
    // as "ok" with some message, an error status or text that does not parse, leaves the saved
    // address alone.
    if (!answer || !answer->IsOk() || !answer->message.empty()) {
        co_return;
    }
    // The service no longer holds the address: subscribing is offered again;
    // the reward stays paid.
    engine::Log::Info("newsletter: {} is no longer subscribed",
                      NewsletterService::MaskedEmail(email));
    if (PlayerManager* player = Player()) {
        player->SetNewsletterEmail("");
        player->SaveData();
    }
    if (engine::InputField* field = _emailInputField.Get()) {
        field->SetText({});
    }
    SetNewsletterParticle(false);
    // Offers the form again only if the switch was on. As the reward flag is untouched, a player
    // who was already paid gets the plain button and not the reward button.
    SetSubscribeStatus(newsletterEnabled);
}

// Sets every control that depends on whether subscribing is possible. With enable true, the first
// text group shows with exactly one of two buttons: the reward button before the reward was paid,
// the plain one afterwards. With enable false both are hidden and the second group and its button
// appear, which covers an existing subscription as well as a switch that is off or not yet read.
void NewsletterWindow::SetSubscribeStatus(bool enable) {
    if (engine::InputField* field = _emailInputField.Get()) {
        field->SetInteractable(enable);
    }
    SetActive(_contentScrollViewBeforeCanvasGroup, enable);
    SetActive(_contentScrollViewAfterCanvasGroup, !enable);
    if (RewardAwarded()) {
        SetActive(_subscribeRewardButton, false);
        SetActive(_subscribeButtonBeforeButton, enable);
    } else {
        SetActive(_subscribeButtonBeforeButton, false);
        SetActive(_subscribeRewardButton, enable);
    }
    SetActive(_subscribeButtonAfterButton, !enable);
}

// Locks the back button and the top close button together while a request runs. Each call with
// true needs a later call with false; if the window is disabled first, OnDisable releases the back
// button flag.
void NewsletterWindow::SetLoaderVisibility(bool visible) {
    GameManager::DisableBackButton = visible;
    SetTopCloseButton(!visible);
    SetActive(_loaderPanel, visible);
}

void NewsletterWindow::Subscribe() {
    WindowHelpers::PlaySound("button_click");
    const engine::InputField* field = _emailInputField.Get();
    // A missing input field gives an empty string, which fails the check below and ends at the
    // e-mail error panel.
    const std::string email = field != nullptr ? field->text() : std::string();
    if (!IsEmailValid(email)) {
        ShowEmailErrorPanel();
        return;
    }
    StartRoutine(SubscribeRoutine(email));
}

// The address is taken by value because the routine outlives the caller's local string. The
// parameter is then kept in the coroutine's own frame across the wait.
engine::Routine NewsletterWindow::SubscribeRoutine(std::string email) {
    SetLoaderVisibility(true);
    auto request = NewsletterService::Subscribe(email);
    // A null request means that the service is off or there is no HTTP client. The wait is
    // skipped, the answer stays empty, and the player sees the same connection error as after a
    // failed request.
    if (request) {
        ++pending_;
        co_await request;
        --pending_;
    }
    // Must come before any error panel: this call turns the top close button back on, and
    // ShowErrorPanel turns it off again.
    SetLoaderVisibility(false);
    std::optional<NewsletterResponseData> answer;
    if (request && request->Ok()) {
        answer = NewsletterResponseData::FromJson(request->BodyText());
    }
    if (!answer || !answer->IsOk()) {
        engine::Log::Info("newsletter: subscribing {} failed",
                          NewsletterService::MaskedEmail(email));
        ShowConnectionErrorPanel();
        co_return;
    }
    PlayerManager* player = Player();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "SetNewsletterEmail");
        co_return;
    }
    player->SetNewsletterEmail(answer->email);
    // The flag keeps the payment to one per player. Someone who subscribes again after the service
    // dropped the address gets the new address saved but no second reward.
    if (!player->GetNewsletterInfo().rewardAwarded) {
        const int32_t reward = SubscribeReward();
        player->AddResource(R::SPECIAL_CURRENCY, reward, "", true, false, true);
        engine::Vec3 from{};
        if (engine::Button* button = _subscribeRewardButton.Get()) {
            from = button->transform()->position();
        }
        DropIcons(from, reward);
        player->SetNewsletterRewardAwarded(true);
    }
    // One save after the address, the currency and the flag have all changed, so the reward is not
    // written without the mark that it was paid.
    player->SaveData();
    SetNewsletterParticle(false);
    AnimateUIAfterSubscribe();
}

// Switches the buttons at once but swaps the texts one after the other: the first group fades out,
// and only its completion activates the second and fades it in. The whole change takes twice
// FADE_SECONDS.
void NewsletterWindow::AnimateUIAfterSubscribe() {
    SetActive(_subscribeButtonBeforeButton, false);
    SetActive(_subscribeRewardButton, false);
    SetActive(_subscribeButtonAfterButton, true);
    if (engine::InputField* field = _emailInputField.Get()) {
        field->SetInteractable(false);
    }
    engine::CanvasGroup* before = _contentScrollViewBeforeCanvasGroup.Get();
    if (before == nullptr) {
        return;
    }
    before->alpha = 1.0f;
    // The completion callback runs later, so it holds a Ref and tests it instead of using the raw
    // pointer. Both fades name the window as their target, which lets OnDisable kill them with one
    // call.
    engine::Ref<NewsletterWindow> self(this);
    engine::UiTweens::Alpha(before, 0.0f, FADE_SECONDS).SetTarget(this).OnComplete([self] {
        NewsletterWindow* w = self.Get();
        if (w == nullptr) {
            return;
        }
        SetActive(w->_contentScrollViewBeforeCanvasGroup, false);
        engine::CanvasGroup* after = w->_contentScrollViewAfterCanvasGroup.Get();
        if (after == nullptr) {
            return;
        }
        after->gameObject()->SetActive(true);
        after->alpha = 0.0f;
        engine::UiTweens::Alpha(after, 1.0f, FADE_SECONDS).SetTarget(w);
    });
}

// Exactly one of the two messages is shown inside the common panel. The top close button stays
// hidden until HideErrorPanel brings it back.
void NewsletterWindow::ShowErrorPanel(bool emailError) {
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->SetTopPanelButtonsVisibility(false, false);
    }
    SetActive(_errorPanel, true);
    SetActive(_emailErrorPanel, emailError);
    SetActive(_connectionErrorPanel, !emailError);
}

void NewsletterWindow::ShowEmailErrorPanel() {
    ShowErrorPanel(true);
}

void NewsletterWindow::ShowConnectionErrorPanel() {
    ShowErrorPanel(false);
}

void NewsletterWindow::HideErrorPanel() {
    SetTopCloseButton(true);
    SetActive(_errorPanel, false);
    SetActive(_emailErrorPanel, false);
    SetActive(_connectionErrorPanel, false);
}

void NewsletterWindow::MoveContent(float y) {
    if (engine::RectTransform* content = _contentRectTransform.Get()) {
        // Only the height changes; the horizontal position is read first and written back.
        engine::Vec2 p = content->anchoredPosition();
        content->SetAnchoredPosition({p.x, y});
    }
}

void NewsletterWindow::OnSelectEmailInputField(const std::string&) {
    engine::RectTransform* content = _contentRectTransform.Get();
    if (content == nullptr) {
        return;
    }
    // Clear of an on-screen keyboard: a third of the screen up, in the
    // canvas's own units.
    float height = static_cast<float>(engine::Screen::height());
    if (engine::Canvas* canvas = content->gameObject()->GetComponentInParent<engine::Canvas>()) {
        if (auto* root =
                canvas->rootCanvas()->gameObject()->GetComponent<engine::RectTransform>()) {
            height = root->size().y;
        }
    }
    const float third = height / 3.0f;
    engine::UiTweens::AnchoredY(content, third, TYPING_MOVE_SECONDS).SetTarget(this);
}

void NewsletterWindow::OnDeselectEmailInputField(const std::string&) {
    if (engine::RectTransform* content = _contentRectTransform.Get()) {
        // Zero is the same rest position that Create sets through MoveContent.
        engine::UiTweens::AnchoredY(content, 0.0f, TYPING_MOVE_SECONDS).SetTarget(this);
    }
}

// Called from Create on every opening, so the pages start again at the first one and the campaign
// report is sent each time. The content type has to be set before Show, because the title and the
// visible content are chosen from it here.
void NewsletterWindow::CreateCampaignContent() {
    SetActive(_firstPage, true);
    SetActive(_secondPage, false);
    SetText(_firstDescText, " " + Lockit("findfunds_content_1"));
    SetText(_secondDescText, " " + Lockit("findfunds_content_2"));
    if (_contentType == ContentType::CAMPAIGN) {
        SetActive(_campaignContent, true);
        SetActive(_boardGameContent, false);
        SetText(_titleText, Lockit("findfunds_title"));
        ReportBoth("ReportCampaignNewsletterOpened",
                   [](AnalyticsReporter& r) { r.ReportCampaignNewsletterOpened(); });
    } else if (_contentType == ContentType::BOARD_GAME) {
        SetActive(_boardGameContent, true);
        SetActive(_campaignContent, false);
        SetText(_titleText, Lockit("newsletter_title"));
    }
    // Rebuilds from the saved flag what Invest changes on the open window: after payment the
    // reward panel is gone and the button carries its second label.
    if (CampaignRewardPaid()) {
        SetActive(_rewardPanel, false);
        SetText(_investButtonText, Lockit("findfunds_button_2"));
    } else {
        SetText(_investButtonRewardText, fmt::format("+{0}", InvestReward()));
        SetActive(_rewardPanel, true);
        SetText(_investButtonText, Lockit("findfunds_button_1"));
    }
}

void NewsletterWindow::ChangePage() {
    WindowHelpers::PlaySound("button_click");
    // The active page decides the direction, so no page number is kept. If neither page is shown,
    // the press only plays the sound.
    if (IsShown(_firstPage)) {
        SetActive(_firstPage, false);
        SetActive(_secondPage, true);
    } else if (IsShown(_secondPage)) {
        SetActive(_secondPage, false);
        SetActive(_firstPage, true);
    }
}

// Every press sends the report and starts the routine that opens the campaign page, but only the
// first one pays. A press without a player or settings pays nothing and still goes on to the page.
void NewsletterWindow::Invest() {
    WindowHelpers::PlaySound("button_click");
    ReportBoth("ReportCampaignNewsletterInvest",
               [](AnalyticsReporter& r) { r.ReportCampaignNewsletterInvest(); });
    bool paid = false;
    PlayerManager* player = Player();
    PlayerGamePrefs* prefs = player != nullptr ? player->GetPlayerGamePrefs() : nullptr;
    if (player != nullptr && prefs != nullptr && !prefs->Data().CampaignInvestReward) {
        const int32_t reward = InvestReward();
        player->AddResource(R::SPECIAL_CURRENCY, reward, "", true, false, true);
        DropIcons({}, reward);
        SetActive(_rewardPanel, false);
        SetText(_investButtonText, Lockit("findfunds_button_2"));
        if (UIController* ui = WindowHelpers::Ui()) {
            ui->SetCampaignIconParticleVisibility(false);
        }
        prefs->Data().CampaignInvestReward = true;
        // The currency and the flag in one step: the player's save writes the
        // settings file too, so a kill during the wait loses neither.
        player->SaveData();
        paid = true;
    } else if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
    }
    // Tells the routine whether this press paid, since only then is there a reward animation to
    // wait for.
    StartRoutine(InvestRoutine(paid));
}

engine::Routine NewsletterWindow::InvestRoutine(bool waitForReward) {
    if (waitForReward) {
        co_await engine::Wait(INVEST_WAIT_SECONDS);
    }
    co_await engine::EndOfFrame();
    // Looked up after the waits, so no borrowed pointer is held while the routine is suspended.
    // The URL is copied for the same reason.
    const GameParameters* p = Parameters();
    const std::string url = p != nullptr ? p->campaignUrl : std::string();
    if (url.empty()) {
        engine::Log::Debug("newsletter: the map names no campaign page");
        co_return;
    }
    ExternalLink::Open(url);
}

void NewsletterWindow::LikeUsOnFacebook() {
    WindowHelpers::PlaySound("button_click");
    ReportBoth("ReportNewsletterFacebookProfile",
               [](AnalyticsReporter& r) { r.ReportNewsletterFacebookProfile(); });
    const std::string page(KW_BOARD_GAME_FB_PROFILE);
    // The social network's app first; a desktop has none, so then the browser.
    if (!ExternalLink::Open("fb://page/" + page)) {
        ExternalLink::Open("https://www.facebook.com/" + page);
    }
}

void NewsletterWindow::OpenBoardGamePage() {
    WindowHelpers::PlaySound("button_click");
    ReportBoth("ReportNewsletterBoardGamePage",
               [](AnalyticsReporter& r) { r.ReportNewsletterBoardGamePage(); });
    const std::string& page = Config::BOARD_GAME_PAGE();
    if (page.empty()) {
        engine::Log::Debug("newsletter: no board-game page is set");
        return;
    }
    ExternalLink::Open(page);
}

// The object is activated before Create, because Create starts a routine and this window's
// routines are stopped when it is disabled. The top panel is set up first, and Create then shows
// its close button again through HideErrorPanel.
void NewsletterWindow::Show() {
    BaseWindow::Show();
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowBlend();
        ui->SetupTopPanel({R::SPECIAL_CURRENCY});
        ui->SetTopPanelButtonsVisibility(false, true);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowBlend");
    }
    gameObject()->SetActive(true);
    Create();
}

void NewsletterWindow::Hide() {
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    WindowHelpers::UncoverScene();
}

void NewsletterWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

void NewsletterWindow::OnDisable() {
    // Stops every tween that named this window as its target: the text fades and the typing moves.
    engine::TweenManager::Get().Kill(this);
    // A request that ends after the window went away changes nothing on it.
    StopAllRoutines();
    pending_ = 0;
    // The flag is shared by the whole game, and a stopped SubscribeRoutine no longer clears it, so
    // the back button would stay dead after this window is gone. The loader test limits the
    // release to a lock this window set itself.
    if (GameManager::DisableBackButton && IsShown(_loaderPanel)) {
        GameManager::DisableBackButton = false;
    }
}

}  // namespace game
