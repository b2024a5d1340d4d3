/*
 * Builds the loading scene's interface in code and connects it to a GameLoader. The helpers above
 * Build each make one kind of popup, hidden at first, with buttons that look up their target when
 * clicked. Build lays out the panel, progress bar, texts and video surface, makes the consent and
 * update popups, then adds the loader and fills its references. The two save popups come last
 * because their buttons need the loader. If a loader already exists, Build returns it and creates
 * nothing.
 */
#include "game/loader/LoaderSceneUi.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VideoSurface.h"
#include "engine/video/VideoPlayer.h"
#include "game/loader/AppUpdateRequiredPopup.h"
#include "game/loader/GameLoader.h"
#include "game/loader/GameVersionSetter.h"
#include "game/loader/LoaderWidgets.h"
#include "game/loader/OrvoGDPRPopup.h"
#include "game/loader/QuenfoldGDPRPopup.h"
#include "game/localization/LockitBehaviour.h"
#include "game/ui/BuiltInSprites.h"
#include "game/ui/UiCanvas.h"

namespace game {
namespace {

// The text colour is chosen against the panel colour, dark on light, so the two should change
// together.
constexpr engine::Color kPopupColor{0.98f, 0.93f, 0.82f, 1.0f};
constexpr engine::Color kPopupTextColor{0.25f, 0.16f, 0.10f, 1.0f};
constexpr engine::Color kAcceptColor{0.30f, 0.62f, 0.25f, 1.0f};
constexpr engine::Color kLinkColor{0.72f, 0.45f, 0.22f, 1.0f};

// Makes a half-transparent black layer over the whole screen with the popup's panel inside it. The
// inner panel is returned, since callers place their content there; they reach the layer through
// the panel's parent, and that is the object to show or hide.
engine::RectTransform* PopupPanel(engine::Transform* parent, const char* name) {
    engine::RectTransform* root = LoaderWidgets::FullScreen(parent, name);
    root->gameObject()->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
    engine::RectTransform* panel = engine::RectTransform::Create("Panel", root);
    panel->SetSizeDelta({1100.0f, 640.0f});
    panel->gameObject()->AddComponent<engine::Image>()->SetColor(kPopupColor);
    return panel;
}

engine::Text* PopupText(engine::Transform* panel, const char* name, engine::Vec2 position,
                        std::string text) {
    // The label is 1000 wide in a panel of 1100, which leaves a margin of 50 on either side.
    engine::Text* label =
        LoaderWidgets::Label(panel, name, position, {1000.0f, 260.0f}, 38, std::move(text));
    label->SetColor(kPopupTextColor);
    return label;
}

// The label shows its lockit whenever it is shown; the built-in text stays when
// no language is loaded.
void Localize(engine::Component* owner, const char* lockitId) {
    // A text passed as owner is found on its own object. A button has its text on a child, so the
    // search goes on there. With no text in either place nothing is attached.
    engine::Text* label = owner->gameObject()->GetComponent<engine::Text>();
    if (label == nullptr) {
        label = owner->gameObject()->GetComponentInChildren<engine::Text>(true);
    }
    if (label != nullptr) {
        label->gameObject()->AddComponent<LockitBehaviour>()->lockitId = lockitId;
    }
}

// The consent popups differ in type and links only.
template <typename Popup>
Popup* ConsentPopup(engine::Transform* parent, const char* name) {
    engine::RectTransform* panel = PopupPanel(parent, name);
    Localize(PopupText(panel, "Message", {0.0f, 130.0f},
                       "We and our partners use data to run the game, measure it and show ads. "
                       "Please read our terms and privacy policy."),
             "gdpr_message");
    // The component goes on the full-screen root, not on the panel, so switching its object off
    // hides the dark layer together with the content.
    auto* popup = panel->parent()->gameObject()->AddComponent<Popup>();
    // Each of the three handlers keeps its own copy of this reference and checks it on every
    // click, so none of them uses a popup that has been destroyed.
    engine::Ref<Popup> target(popup);
    // The two link buttons are 440 wide and centred at -260 and 260. They cover -480 to -40 and 40
    // to 480, which leaves a gap of 80 between them and keeps both inside the panel's 550 on each
    // side.
    engine::Button* terms = LoaderWidgets::TextButton(
        panel, "TermsButton", "Terms of Service", {-260.0f, -80.0f}, {440.0f, 90.0f}, kLinkColor);
    Localize(terms, "terms_of_service");
    terms->onClick.Add([target] {
        if (Popup* p = target.Get()) {
            p->ShowTermsOfService();
        }
    });
    engine::Button* privacy = LoaderWidgets::TextButton(
        panel, "PrivacyButton", "Privacy Policy", {260.0f, -80.0f}, {440.0f, 90.0f}, kLinkColor);
    Localize(privacy, "privacy_policy");
    privacy->onClick.Add([target] {
        if (Popup* p = target.Get()) {
            p->ShowPrivacyPolicy();
        }
    });
    engine::Button* accept = LoaderWidgets::TextButton(
        panel, "AcceptButton", "Accept", {0.0f, -230.0f}, {400.0f, 110.0f}, kAcceptColor);
    Localize(accept, "accept");
    accept->onClick.Add([target] {
        if (Popup* p = target.Get()) {
            p->Accept();
        }
    });
    // Left inactive, so building the scene does not by itself ask for consent.
    popup->gameObject()->SetActive(false);
    return popup;
}

// Built without PopupPanel because the popup component needs the dark background image and the
// content body as separate references, and PopupPanel returns only the body.
AppUpdateRequiredPopup* UpdatePopup(engine::Transform* parent) {
    engine::RectTransform* root = LoaderWidgets::FullScreen(parent, "AppUpdateRequiredPopup");
    auto* background = root->gameObject()->AddComponent<engine::Image>();
    background->SetColor({0.0f, 0.0f, 0.0f, 0.7f});
    engine::RectTransform* body = engine::RectTransform::Create("Content", root);
    body->SetSizeDelta({1100.0f, 520.0f});
    body->gameObject()->AddComponent<engine::Image>()->SetColor(kPopupColor);
    engine::Text* message = PopupText(body, "Message", {0.0f, 90.0f}, "");
    // The texts are loaded after this scene is built; the label reads them when shown.
    message->gameObject()->AddComponent<LockitBehaviour>()->lockitId = "update_required";
    engine::Button* update = LoaderWidgets::TextButton(
        body, "UpdateButton", "Update", {0.0f, -150.0f}, {400.0f, 110.0f}, kAcceptColor);
    auto* popup = root->gameObject()->AddComponent<AppUpdateRequiredPopup>();
    popup->content = engine::Ref<engine::GameObject>(body->gameObject());
    popup->background = engine::Ref<engine::Image>(background);
    // Called after both references are filled. Unlike the other popups, this one is hidden through
    // its own method and not by deactivating the root here.
    popup->SetActivity(false);
    engine::Ref<AppUpdateRequiredPopup> target(popup);
    update->onClick.Add([target] {
        if (AppUpdateRequiredPopup* p = target.Get()) {
            p->UpdateApp();
        }
    });
    return popup;
}

// Shown instead of loading when the save is there but cannot be read.
engine::GameObject* SaveProblemPopup(engine::Transform* parent, GameLoader* loader) {
    engine::RectTransform* panel = PopupPanel(parent, "SaveProblemPopup");
    Localize(PopupText(panel, "Message", {0.0f, 110.0f},
                       "Your saved game could not be opened. The game closes without changing "
                       "it."),
             "save_unreadable");
    engine::Button* quit = LoaderWidgets::TextButton(panel, "QuitButton", "Quit", {0.0f, -200.0f},
                                                     {400.0f, 110.0f}, kAcceptColor);
    Localize(quit, "exit_button");
    // The handler captures this reference and not the raw pointer. The loader inside the lambda is
    // the one looked up at the click, and it hides the parameter of the same name.
    engine::Ref<GameLoader> target(loader);
    quit->onClick.Add([target] {
        if (GameLoader* loader = target.Get()) {
            loader->QuitGame();
        }
    });
    // The root is returned because it is the object that was deactivated: activating only the
    // inner panel would show nothing under an inactive parent.
    engine::GameObject* root = panel->parent()->gameObject();
    root->SetActive(false);
    return root;
}

// Shown before the start goes on when a damaged save was kept aside; the
// message, with the copy's name, is set when it is shown.
engine::GameObject* DamagedSavePopup(engine::Transform* parent, GameLoader* loader) {
    engine::RectTransform* panel = PopupPanel(parent, "DamagedSavePopup");
    // The label is stored in the loader from here, since the function returns only the popup's
    // root. It gets no LockitBehaviour, unlike the other popups' messages, because its words are
    // put together at run time.
    loader->damagedSaveText =
        engine::Ref<engine::Text>(PopupText(panel, "Message", {0.0f, 110.0f}, ""));
    engine::Button* next = LoaderWidgets::TextButton(panel, "ContinueButton", "OK",
                                                     {0.0f, -200.0f}, {400.0f, 110.0f},
                                                     kAcceptColor);
    Localize(next, "ok");
    engine::Ref<GameLoader> target(loader);
    next->onClick.Add([target] {
        if (GameLoader* loader = target.Get()) {
            loader->OnDamagedSaveRead();
        }
    });
    engine::GameObject* root = panel->parent()->gameObject();
    root->SetActive(false);
    return root;
}

}  // namespace

GameLoader* LoaderSceneUi::Build() {
    // Repeated calls share one loader; a second one would run its own loading chain beside the
    // first.
    if (auto* existing = engine::GameObject::FindObjectOfType<GameLoader>(true)) {
        return existing;
    }
    // Each scene brings its own UI input dispatcher.
    if (engine::EventSystem::current() == nullptr) {
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    auto* cameraObject = engine::GameObject::Create("LoaderCamera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->SetTag("MainCamera");

    // The shipped sprite lists outlive this scene: every later scene draws from them.
    BuiltInSprites::Create();

    // The panel, the video surface and all the popups hang under this one canvas, so they are
    // scaled together.
    engine::RectTransform* canvas = UiCanvas::Create("LoaderCanvas", 0);

    engine::RectTransform* panel = LoaderWidgets::FullScreen(canvas, "LoaderPanel");
    panel->gameObject()->AddComponent<engine::Image>()->SetColor({0.16f, 0.20f, 0.36f, 1.0f});
    LoaderWidgets::Label(panel, "Title", {0.0f, 200.0f}, {1400.0f, 200.0f}, 110, "Lanternhall");
    // The bar's parts are split up further down: the fill and the label go to the loader for
    // progress, and the group is what gets shown or hidden as a whole.
    LoaderWidgets::Bar bar = LoaderWidgets::ProgressBar(panel, 160.0f);
    bar.group->gameObject()->SetActive(false);
    engine::Text* offline =
        LoaderWidgets::Label(panel, "OfflineText", {0.0f, -300.0f}, {1600.0f, 120.0f}, 44, "");

    offline->gameObject()->SetActive(false);
    // Where the offline text would be: the two never show together.
    engine::Text* unreachable = LoaderWidgets::Label(panel, "ServerUnreachableText",
                                                     {0.0f, -300.0f}, {1600.0f, 120.0f}, 44, "");
    unreachable->gameObject()->SetActive(false);
    engine::Text* version =
        LoaderWidgets::Label(panel, "GameVersionText", {-760.0f, -500.0f}, {360.0f, 60.0f}, 28, "");
    // Wide enough for "Player Id: " and the server's 32-digit id on one line.
    engine::Text* playerId =
        LoaderWidgets::Label(panel, "PlayerIdText", {460.0f, -500.0f}, {960.0f, 60.0f}, 28, "");
    // The label is 960 wide around 460, so it runs from -20 to 940. Right alignment ends the id at
    // 940, mirroring the version label, whose left edge is at -760 - 180 = -940.
    playerId->alignment = engine::TextAnchor::MiddleRight;
    auto* versionSetter = panel->gameObject()->AddComponent<GameVersionSetter>();
    versionSetter->_gameVersionText = engine::Ref<engine::Text>(version);
    versionSetter->_playerIdText = engine::Ref<engine::Text>(playerId);

    // The post-intro clip shows over the panel while it plays.
    engine::RectTransform* videoRt = LoaderWidgets::FullScreen(canvas, "PostIntroVideo");
    auto* surface = videoRt->gameObject()->AddComponent<engine::VideoSurface>();

    // Both editions' consent popups are built, with the same texts and layout; which of them
    // appears is not decided here.
    auto* quenfold = ConsentPopup<QuenfoldGDPRPopup>(canvas, "QuenfoldGDPRPopup");
    auto* orvo = ConsentPopup<OrvoGDPRPopup>(canvas, "OrvoGDPRPopup");
    AppUpdateRequiredPopup* update = UpdatePopup(canvas);

    auto* loaderObject = engine::GameObject::Create("GameLoader");
    auto* player = loaderObject->AddComponent<engine::VideoPlayer>();
    // The player starts disabled and without a clip; the loader receives it below as
    // _introVideoPlayer.
    player->SetEnabled(false);
    // The surface lives on the canvas and the player on the loader's object, so this reference is
    // what links the picture to its source.
    surface->player = engine::Ref<engine::VideoPlayer>(player);
    auto* loader = loaderObject->AddComponent<GameLoader>();
    loader->progressImage = engine::Ref<engine::Image>(bar.fill);
    loader->loadingText = engine::Ref<engine::Text>(bar.label);
    loader->offlineText = engine::Ref<engine::Text>(offline);
    // The member named loader is the progress bar's group, not the GameLoader component.
    loader->loader = engine::Ref<engine::GameObject>(bar.group->gameObject());
    loader->loaderPanel = engine::Ref<engine::GameObject>(panel->gameObject());
    loader->quenfoldGDPRPopup = engine::Ref<QuenfoldGDPRPopup>(quenfold);
    loader->orvoGDPRPopup = engine::Ref<OrvoGDPRPopup>(orvo);
    loader->appUpdateRequiredPopup = engine::Ref<AppUpdateRequiredPopup>(update);
    loader->_introVideoPlayer = engine::Ref<engine::VideoPlayer>(player);
    loader->unreachableText = engine::Ref<engine::Text>(unreachable);
    // Made only now because both popups need the finished component: their buttons call it, and
    // DamagedSavePopup also writes its message label into it.
    loader->saveProblemPopup = engine::Ref<engine::GameObject>(SaveProblemPopup(canvas, loader));
    loader->damagedSavePopup = engine::Ref<engine::GameObject>(DamagedSavePopup(canvas, loader));
    return loader;
}

}  // namespace game
