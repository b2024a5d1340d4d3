/*
 * Plays a parsed script inside the running engine, from a callback at the end of a frame. Attach
 * subscribes Tick, which calls Run over and over until a step returns false because it queued
 * input, is waiting or has failed; the next tick resumes there. A step that spans frames keeps its
 * place in phase_ and counter_, which Next clears on the way to the following step. Objects are
 * found by Locate, which joins the UI matches of FindTappable with the world matches of
 * FindWorldTappable, and gestures are pushed into the Input queue as events. Fail, Finish and quit
 * set finished_ and the exit code and drop the subscription.
 */
#include "engine/script/ScriptRunner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/script/LayoutCheck.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Script seconds become a count of ticks at this fixed rate, not measured time: "wait 0.5" is 30
// ticks however long the frames really take.
constexpr double kFramesPerSecond = 60.0;
// The limit of expect-scene, in ticks. The failure text in Run spells out "30 s" by hand, so
// change both together.
constexpr int kSceneWaitFrames = 30 * 60;
// scroll-to gives up after this many drags, and lets the list settle between them.
constexpr int kScrollDrags = 16;
constexpr int kScrollSettleFrames = 60;
// Points in a script are written for a picture of this size, with y counted down from the top;
// ReferenceToScreen turns them into real screen pixels.
constexpr float kReferenceWidth = 1920.0f;
constexpr float kReferenceHeight = 1080.0f;
// The fingers of pinch start this far apart (reference pixels), around its point.
constexpr float kPinchSpan = 300.0f;

// The hook lives in a function static and is handed out by reference, so the setter assigns
// through the same call that readers use. All runners share it, and it is empty until set, so test
// it before calling it.
std::function<std::string()>& TopWindowHook() {
    static std::function<std::string()> hook;
    return hook;
}

std::function<GameObject*()>& TopBarHook() {
    static std::function<GameObject*()> hook;
    return hook;
}

// Rounds to the nearest frame: 0.01 s is 0.6 and gives 1, 0.008 s is 0.48 and gives 0. A wait of 0
// frames passes at once, while the gestures raise the result to at least one move.
int FramesFor(double seconds) {
    return static_cast<int>(std::llround(seconds * kFramesPerSecond));
}

std::string PathOf(const GameObject* go) {
    return ObjectPath(go);
}

// Works in both directions: a tap that lands on a button's label counts for the button, and a tap
// that lands on the button counts for the label inside it.
bool Related(const GameObject* a, const GameObject* b) {
    return a->transform()->IsChildOf(b->transform()) || b->transform()->IsChildOf(a->transform());
}

// Screen position of a UI object's centre, through its canvas.
bool ScreenCenter(const RectTransform* rt, Vec2& out) {
    // On false, out is left as it was, so a caller must either check the result or know already
    // that the object sits on a canvas.
    Canvas* canvas = rt->gameObject()->GetComponentInParent<Canvas>();
    if (canvas == nullptr) {
        return false;
    }
    out = canvas->rootCanvas()->CanvasToScreen().Apply(rt->WorldCenter());
    return true;
}

// The far edges are outside: on a screen 1920 wide, x = 1919.5 is on it and x = 1920 is not.
bool OnScreen(Vec2 p) {
    const Engine& engine = Engine::Get();
    return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(engine.screenWidth()) &&
           p.y < static_cast<float>(engine.screenHeight());
}

// What a tap at the object's centre would reach; null off the canvases and off
// the screen (a panel slid out of view is not there for the player).
GameObject* TopAtCenter(GameObject* go) {
    auto* rt = RectTransform::Of(go->transform());
    Vec2 centre;
    if (rt == nullptr || !ScreenCenter(rt, centre) || !OnScreen(centre)) {
        return nullptr;
    }
    return EventSystem::RaycastTop(centre);
}

// Only the centre is tried, unlike TapPointOn for world objects: a UI object whose middle is
// covered does not count as tappable even when its edges are free.
bool HitsAtCenter(GameObject* go) {
    GameObject* top = TopAtCenter(go);
    return top != nullptr && Related(top, go);
}

// Why a matching object cannot be tapped, for the failure message.
std::string DescribeBlocked(GameObject* go) {
    GameObject* top = TopAtCenter(go);
    std::string path = PathOf(go);
    return top != nullptr ? path + " under " + PathOf(top) : path;
}

// Either the raw text or the text as displayed may match, but the whole string must be equal; a
// part of it or another case does not match.
bool Shows(const Text* t, const std::string& text) {
    return t->text() == text || t->displayedText() == text;
}

// A screen point where a tap reaches the collider: inside it, in the viewport of
// a camera that draws it, with no other collider above it and no UI over it.
// Points nearer the collider's centre are tried first.
bool TapPointOn(const Collider2D& collider, const GameObject* owner, Vec2& out) {
    constexpr int kSteps = 8;
    Rect box = collider.bounds();
    Vec2 centre{box.x + box.width * 0.5f, box.y + box.height * 0.5f};
    std::vector<Vec2> points;
    // The centre goes in ahead of the 9 by 9 grid, making 82 candidates. The grid is there for
    // shapes or overlaps that leave the middle unusable; it reaches the corners of the box as
    // well.
    points.push_back(centre);
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            points.push_back({box.x + box.width * static_cast<float>(i) / kSteps,
                              box.y + box.height * static_cast<float>(j) / kSteps});
        }
    }
    std::stable_sort(points.begin(), points.end(),
                     [&](Vec2 a, Vec2 b) { return (a - centre).Length() < (b - centre).Length(); });
    std::vector<Camera*> cameras = Camera::allCameras();
    // The camera drawn last is the one the player sees on top.
    std::reverse(cameras.begin(), cameras.end());
    const int layer = collider.gameObject()->layer();
    for (Vec2 p : points) {
        // The candidates fill the bounding box, which can be larger than the shape, so a point in
        // an empty corner of the box is dropped here.
        if (!collider.OverlapPoint(p)) {
            continue;
        }
        for (Camera* cam : cameras) {
            // A camera stays in the running when Culls is true for the layer; the others do not
            // show this collider, so a point seen through them would be wrong.
            if (!cam->Culls(layer)) {
                continue;
            }
            Vec2 screen = cam->WorldToScreenPoint(p);
            if (!cam->ScreenPointInViewport(screen) || EventSystem::IsPointOverUI(screen)) {
                continue;
            }
            Collider2D* top = Collider2D::OverlapPoint(*cam, screen);
            // Any collider on the owner or below it will do, not just the one being probed, since
            // a tap on it still lands within the named object.
            if (top == nullptr || !top->transform()->IsChildOf(owner->transform())) {
                continue;
            }
            out = screen;
            return true;
        }
    }
    return false;
}

// Carries the point that TapPointOn proved reachable together with its object, so that callers tap
// that point and not a centre that may be covered.
struct WorldTarget {
    GameObject* object;
    Vec2 screen;
};

// World objects (not UI) named text: the outermost active one of each branch
// that has a hittable collider on it or below it.
std::vector<WorldTarget> FindWorldTappable(const std::string& text,
                                           std::vector<std::string>* blocked) {
    std::vector<GameObject*> named;
    for (Transform* t : GameObject::FindObjectsOfType<Transform>()) {
        GameObject* go = t->gameObject();
        // Objects with a RectTransform are left to FindTappable; taking them here too would count
        // one object twice and make Locate call it ambiguous.
        if (go->name() == text && dynamic_cast<RectTransform*>(t) == nullptr) {
            named.push_back(go);
        }
    }
    std::vector<WorldTarget> out;
    for (GameObject* go : named) {
        // With a "Door" inside another "Door", only the outer one is kept. The colliders of the
        // inner one still count, because the search below goes through the children of the outer
        // one.
        bool inner = std::any_of(named.begin(), named.end(), [go](GameObject* other) {
            return other != go && go->transform()->IsChildOf(other->transform());
        });
        if (inner) {
            continue;
        }
        // Two flags tell three cases apart: no hittable collider means the object is ignored
        // without a word, a hittable one that no point reaches is reported as blocked, and a
        // reachable one becomes the object's single target.
        bool hittable = false;
        bool found = false;
        for (Collider2D* c : go->GetComponentsInChildren<Collider2D>()) {
            if (!c->IsHittable()) {
                continue;
            }
            hittable = true;
            Vec2 screen;
            if (TapPointOn(*c, go, screen)) {
                out.push_back({go, screen});
                found = true;
                break;
            }
        }
        if (hittable && !found && blocked != nullptr) {
            blocked->push_back(PathOf(go));
        }
    }
    return out;
}

// The screen point tap-name would tap for text: the one visible UI object or
// world object named (or labelled) so. False with the reason otherwise.
bool Locate(const std::string& text, Vec2& out, std::string& why) {
    std::vector<std::string> blocked;
    std::vector<GameObject*> found = ScriptRunner::FindTappable(text, &blocked);
    std::vector<WorldTarget> world = FindWorldTappable(text, &blocked);
    // UI and world matches are added up, so one of each makes two and is refused as ambiguous,
    // just like two buttons. Zero matches is refused too, with the blocked candidates as the
    // explanation.
    if (found.size() + world.size() != 1) {
        // Only the failure message needs this merge: it lists UI and world objects together by
        // path.
        for (const WorldTarget& w : world) {
            found.push_back(w.object);
        }
        if (found.empty()) {
            why = "no visible object named or labelled \"" + text + "\"";
            if (!blocked.empty()) {
                why += " (covered or off screen: ";
                for (size_t i = 0; i < blocked.size(); ++i) {
                    why += (i ? ", " : "") + blocked[i];
                }
                why += ")";
            }
        } else {
            why = "several objects named or labelled \"" + text + "\": ";
            for (size_t i = 0; i < found.size(); ++i) {
                why += (i ? ", " : "") + PathOf(found[i]);
            }
        }
        return false;
    }
    if (!world.empty()) {
        out = world.front().screen;
    } else {
        // The result needs no check: FindTappable only returns objects whose centre was already
        // resolved through a canvas in TopAtCenter.
        ScreenCenter(RectTransform::Of(found[0]->transform()), out);
    }
    return true;
}

// Uses finger 0, the same id as the first finger of pinch, so a single-finger gesture has to be
// lifted before another one starts. Steps keep to this by pushing their own PointerUp before they
// end.
void PushPointer(InputEvent::Type type, Vec2 pos) {
    InputEvent e;
    e.type = type;
    e.fingerId = 0;
    e.position = pos;
    Input::Push(e);
}

void PushKey(InputEvent::Type type, Key key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    Input::Push(e);
}

void PushFinger(InputEvent::Type type, int finger, Vec2 pos) {
    InputEvent e;
    e.type = type;
    e.fingerId = finger;
    e.position = pos;
    Input::Push(e);
}

void PushText(char32_t c) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = c;
    Input::Push(e);
}

// The text field that has focus, if any.
InputField* FocusedField() {
    for (InputField* field : GameObject::FindObjectsOfType<InputField>()) {
        if (field->isActiveAndEnabled() && field->isFocused()) {
            return field;
        }
    }
    return nullptr;
}

}  // namespace

// The default way to take a picture. The renderer is looked up when a screenshot is taken, not
// here, so a runner can be built before a renderer is running.
ScriptRunner::ScriptRunner(PlayScript script) : script_(std::move(script)) {
    screenshot_ = [](const std::string& path, std::string* error) {
        Renderer* r = Renderer::Current();
        if (r == nullptr) {
            if (error != nullptr) {
                *error = "no renderer is running";
            }
            return false;
        }
        return r->SaveScreenshot(path, error);
    };
}

ScriptRunner::~ScriptRunner() = default;

// Applies to all runners, since the hook is static. With an empty function the screen description
// goes back to "top window: none".
void ScriptRunner::SetTopWindowHook(std::function<std::string()> hook) {
    TopWindowHook() = std::move(hook);
}

// Belongs to this runner alone and replaces the renderer's own capture. An empty function makes a
// screenshot step fail with "no screenshot support".
void ScriptRunner::SetScreenshotHook(std::function<bool(const std::string&, std::string*)> hook) {
    screenshot_ = std::move(hook);
}

// The callback holds this pointer, so the runner must stay where it is in memory while it is
// subscribed.
void ScriptRunner::Attach(Engine& engine) {
    hook_ = engine.Hook(FramePhase::FrameEnd).Subscribe([this]() { Tick(); });
    AskForScreenshotFrame();
}

// Stops the ticks but leaves finished_, the exit code and the place in the script untouched, so a
// later Attach carries on in the middle of the same step.
void ScriptRunner::Detach() {
    hook_.Reset();
}

// A failed step is not passed by, so after Fail this still gives its line. It is 0 once the last
// step has been left behind.
int ScriptRunner::currentLine() const {
    if (index_ < script_.steps.size()) {
        return script_.steps[index_].line;
    }
    return 0;
}

// Flips y, because screen y grows upwards. On a 1280 by 720 screen the point (960, 270) becomes x
// = 960 * 1280 / 1920 = 640 and y = 720 - 270 * 720 / 1080 = 540. The axes scale separately, so
// points keep their relative place when the screen has another aspect ratio.
Vec2 ScriptRunner::ReferenceToScreen(Vec2 reference) {
    auto w = static_cast<float>(Engine::Get().screenWidth());
    auto h = static_cast<float>(Engine::Get().screenHeight());
    return {reference.x * w / kReferenceWidth, h - reference.y * h / kReferenceHeight};
}

std::vector<GameObject*> ScriptRunner::FindTappable(const std::string& text,
                                                    std::vector<std::string>* blocked) {
    const ScreenView view;
    std::vector<GameObject*> matches;
    for (RectTransform* rt : GameObject::FindObjectsOfType<RectTransform>()) {
        GameObject* go = rt->gameObject();
        // A match by object name skips the clipping check below; only an object found by its label
        // alone must have that text drawn whole.
        bool named = go->name() == text;
        const Text* label = go->GetComponent<Text>();
        bool labelled = label != nullptr && label->isActiveAndEnabled() && Shows(label, text);
        if (labelled && !named) {
            // A label is tapped by what it shows: only when its text is drawn whole.
            const int index = view.IndexOf(label);
            const TextLook look =
                index >= 0 ? LookAtText(view, static_cast<size_t>(index)) : TextLook{};
            // Labels that are off screen or covered pass this point on purpose: the hit test at
            // the centre judges them and adds them to blocked with its own reason.
            if (look.shown == TextShown::Cut || look.shown == TextShown::Masked) {
                if (blocked != nullptr) {
                    blocked->push_back(PathOf(go) + " clipped: " + look.detail);
                }
                continue;
            }
        }
        if (named || labelled) {
            matches.push_back(go);
        }
    }
    std::vector<GameObject*> hit;
    // Reachability is settled before nesting. In the other order, a covered outer object would
    // knock out a reachable inner one of the same name and nothing would be left to tap.
    for (GameObject* go : matches) {
        if (HitsAtCenter(go)) {
            hit.push_back(go);
        } else if (blocked != nullptr) {
            blocked->push_back(DescribeBlocked(go));
        }
    }
    // A button named like its own label is one target: keep the outermost.
    std::vector<GameObject*> out;
    for (GameObject* go : hit) {
        bool inner = std::any_of(hit.begin(), hit.end(), [go](GameObject* other) {
            return other != go && go->transform()->IsChildOf(other->transform());
        });
        if (!inner) {
            out.push_back(go);
        }
    }
    return out;
}

// One label drawn whole is enough, whatever happens to others with the same text. Otherwise why
// collects each near miss with its cause; it is written only when the result is false.
bool ScriptRunner::IsTextVisible(const std::string& text, std::string* why) {
    const ScreenView view;
    std::string seen;
    for (size_t i = 0; i < view.items().size(); ++i) {
        const auto* label = dynamic_cast<const Text*>(view.items()[i].graphic);
        if (label == nullptr || !Shows(label, text)) {
            continue;
        }
        const TextLook look = LookAtText(view, i);
        if (look.shown == TextShown::Whole) {
            return true;
        }
        if (look.shown == TextShown::Unseen) {
            continue;
        }
        const char* kind = look.shown == TextShown::Cut || look.shown == TextShown::Masked
                               ? "clipped"
                           : look.shown == TextShown::OffScreen ? "off screen"
                                                                : "covered";
        seen += (seen.empty() ? "" : ", ") + PathOf(label->gameObject()) + " " + kind + ": " +
                look.detail;
    }
    if (why != nullptr) {
        *why = seen;
    }
    return false;
}

std::vector<std::string> ScriptRunner::CheckLayout() {
    const ScreenView view;
    GameObject* bar = TopBarHook() ? TopBarHook()() : nullptr;
    // The namespace is needed: inside the class the plain name means this member function, which
    // hides the free function.
    return engine::CheckLayout(view, bar);
}

void ScriptRunner::SetTopBarHook(std::function<GameObject*()> hook) {
    TopBarHook() = std::move(hook);
}

// Gives one line such as: scene: 2 (Menu); top window: none; visible buttons: [Play "Start"]. Fail
// adds it to its message, so a log alone shows what could have been tapped.
std::string ScriptRunner::DescribeScreen() {
    Engine& engine = Engine::Get();
    std::string out = "scene: ";
    Scene* scene = engine.scenes().GetActiveScene();
    out += scene ? std::to_string(scene->index()) + " (" + scene->name() + ")" : "none";
    std::string top = TopWindowHook() ? TopWindowHook()() : std::string();
    out += "; top window: " + (top.empty() ? std::string("none") : top);
    out += "; visible buttons: [";
    bool first = true;
    for (Button* b : GameObject::FindObjectsOfType<Button>()) {
        // Buttons that are disabled, not interactable or covered at their centre are left out, so
        // the list holds what tap-name could press rather than all buttons that exist.
        if (!b->isActiveAndEnabled() || !b->IsInteractable() || !HitsAtCenter(b->gameObject())) {
            continue;
        }
        out += first ? "" : ", ";
        first = false;
        out += b->gameObject()->name();
        if (const Text* label = b->gameObject()->GetComponentInChildren<Text>()) {
            out += " \"" + label->displayedText() + "\"";
        }
    }
    out += "]";
    return out;
}

// The request for a kept frame comes after the steps, because the place they stopped at decides
// whether the coming tick may need a picture, and that frame is drawn before the tick runs.
void ScriptRunner::Tick() {
    if (finished_) {
        return;
    }
    RunSteps();
    if (!finished_) {
        AskForScreenshotFrame();
    }
}

void ScriptRunner::RunSteps() {
    // Steps that queue input end the tick so the next frame sees it.
    while (!finished_ && index_ < script_.steps.size()) {
        // True means the step is over and needs no frame, so a row of expectations is checked
        // within one tick against the same screen.
        if (!Run()) {
            return;
        }
    }
    // Reached when the steps run out, at once for an empty script. A script that ends with a tap
    // gets here a tick later, after a frame has had the chance to handle the release.
    if (!finished_) {
        Finish();
    }
}

void ScriptRunner::AskForScreenshotFrame() const {
    Renderer* r = Renderer::Current();
    if (r != nullptr && MayScreenshotNextTick()) {
        r->KeepNextFrame();
    }
}

bool ScriptRunner::MayScreenshotNextTick() const {
    // Walks the steps the next tick can reach, taking every expectation as met.
    int phase = phase_;
    // The current step is judged by its live phase and counter; steps after it start from zero, as
    // Next would leave them.
    int counter = counter_;
    for (size_t i = index_; i < script_.steps.size(); ++i) {
        const ScriptStep& step = script_.steps[i];
        const std::string& v = step.verb;
        if (v == "wait" || v == "frames") {
            int left = counter;
            // In phase 0 the wait has not loaded its counter yet, so the length is worked out as
            // Run will do it. For "frames 3" the counter stands at 2, 1 and 0 after three ticks;
            // at 0 the next tick passes the wait, so the walk goes on to the step behind it.
            if (phase == 0) {
                left = v == "wait" ? FramesFor(step.numbers[0]) : static_cast<int>(step.numbers[0]);
            }
            if (left > 0) {
                return false;
            }
        } else if (v == "screenshot") {
            return true;
        } else if (v != "expect-scene" && v != "expect-text" && v != "expect-layout" &&
                   v != "layout-off") {
            return false;  // input steps and quit end the tick
        }
        phase = 0;
        counter = 0;
    }
    return false;
}

// Leaves tapPoint_, dragTo_, scrollDrags_ and layoutCheck_ alone. A step that relies on one of
// these must set or reset it itself.
void ScriptRunner::Next() {
    ++index_;
    phase_ = 0;
    counter_ = 0;
    started_ = false;
}

// Needs index_ to be on a real step, and does not advance it. The message reads like "menu:12:
// tap-name Play: reason; scene: ...", with the screen described as it is at this moment.
void ScriptRunner::Fail(const std::string& why) {
    const ScriptStep& step = script_.steps[index_];
    failure_ = script_.name + ":" + std::to_string(step.line) + ": " + step.source + ": " + why +
               "; " + DescribeScreen();
    Log::Error("script: {}", failure_);
    exitCode_ = 1;
    finished_ = true;
    hook_.Reset();
}

// Ends the script but not the program; of the steps, only quit asks the engine to stop.
void ScriptRunner::Finish() {
    Log::Info("script: {} done", script_.name);
    finished_ = true;
    exitCode_ = 0;
    hook_.Reset();
}

// Runs one tick's worth of the current step. True lets the next step run in the same tick; false
// ends the tick, be it for queued input, a wait, a failure or the end. Phase 0 is the first visit
// to a step, and started_ makes its log line appear once however many ticks it takes.
bool ScriptRunner::Run() {
    const ScriptStep& step = script_.steps[index_];
    if (!started_) {
        started_ = true;
        Log::Info("script: {}:{}: {}", script_.name, step.line, step.source);
    }
    const std::string& v = step.verb;
    if (v == "wait" || v == "frames") {
        if (phase_ == 0) {
            counter_ = v == "wait" ? FramesFor(step.numbers[0]) : static_cast<int>(step.numbers[0]);
            phase_ = 1;
        }
        if (counter_ <= 0) {
            Next();
            return true;
        }
        --counter_;
        return false;
    }
    if (v == "tap") {
        Vec2 p = ReferenceToScreen(
            {static_cast<float>(step.numbers[0]), static_cast<float>(step.numbers[1])});
        // The press and the release go out in different ticks, so that a frame sees the finger
        // down before it is lifted. Nothing checks that there is anything at the point.
        if (phase_ == 0) {
            PushPointer(InputEvent::Type::PointerDown, p);
            phase_ = 1;
            return false;
        }
        PushPointer(InputEvent::Type::PointerUp, p);
        Next();
        return false;
    }
    if (v == "tap-name") {
        if (phase_ == 0) {
            Vec2 centre;
            std::string why;
            if (!Locate(step.text, centre, why)) {
                Fail(why);
                return false;
            }
            // The point is kept for the release. Looking the name up again could fail or give
            // another place, since the press itself may move or hide the object.
            tapPoint_ = centre;
            PushPointer(InputEvent::Type::PointerDown, centre);
            phase_ = 1;
            return false;
        }
        PushPointer(InputEvent::Type::PointerUp, tapPoint_);
        Next();
        return false;
    }
    if (v == "drag-name" || v == "drag-from") {
        // Both ends are found before the finger goes down: the dragged object
        // may cover the other end later.
        const bool toPoint = v == "drag-from";
        // The seconds follow the names in drag-name (numbers[0]) but come after X and Y in
        // drag-from (numbers[2]).
        int moves = std::max(1, FramesFor(step.numbers[toPoint ? 2 : 0]));
        if (phase_ == 0) {
            std::string why;
            if (toPoint) {
                dragTo_ = ReferenceToScreen(
                    {static_cast<float>(step.numbers[0]), static_cast<float>(step.numbers[1])});
            }
            // The toPoint test must come first: drag-from has a single name, so names[1] may not
            // be read for it, and its end point has been set just above.
            if (!Locate(step.names[0], tapPoint_, why) ||
                (!toPoint && !Locate(step.names[1], dragTo_, why))) {
                Fail(why);
                return false;
            }
            PushPointer(InputEvent::Type::PointerDown, tapPoint_);
            phase_ = 1;
            return false;
        }
        // Phases 1 to moves are the steps of the path. For 0.05 s moves is 3: the finger goes
        // down, moves to 1/3, 2/3 and the full way in three ticks, and lifts in the fifth.
        if (phase_ <= moves) {
            PushPointer(InputEvent::Type::PointerMove,
                        Vec2::Lerp(tapPoint_, dragTo_, static_cast<float>(phase_) / moves));
            ++phase_;
            return false;
        }
        PushPointer(InputEvent::Type::PointerUp, dragTo_);
        Next();
        return false;
    }
    if (v == "tap-any") {
        if (phase_ == 0) {
            // The first name that tap-name could tap now; none: on to the next step.
            for (const std::string& name : step.names) {
                std::vector<GameObject*> found = FindTappable(name);
                std::vector<WorldTarget> world = FindWorldTappable(name, nullptr);
                // A name with several matches is passed over just like one with none, so the order
                // of the names decides and ambiguity is no failure here.
                if (found.size() + world.size() != 1) {
                    continue;
                }
                Vec2 centre;
                if (!world.empty()) {
                    centre = world.front().screen;
                } else {
                    ScreenCenter(dynamic_cast<RectTransform*>(found[0]->transform()), centre);
                }
                Log::Info("script: {}:{}: taps {}", script_.name, step.line, name);
                tapPoint_ = centre;
                PushPointer(InputEvent::Type::PointerDown, centre);
                phase_ = 1;
                return false;
            }
            // Finding nothing is a normal outcome, which suits a popup that may or may not be
            // there; no input was queued, so the script goes straight on.
            Next();
            return true;
        }
        PushPointer(InputEvent::Type::PointerUp, tapPoint_);
        Next();
        return false;
    }
    if (v == "drag") {
        Vec2 a = ReferenceToScreen(
            {static_cast<float>(step.numbers[0]), static_cast<float>(step.numbers[1])});
        Vec2 b = ReferenceToScreen(
            {static_cast<float>(step.numbers[2]), static_cast<float>(step.numbers[3])});
        int moves = std::max(1, FramesFor(step.numbers[4]));
        if (phase_ == 0) {
            PushPointer(InputEvent::Type::PointerDown, a);
            phase_ = 1;
            return false;
        }
        if (phase_ <= moves) {
            PushPointer(InputEvent::Type::PointerMove,
                        Vec2::Lerp(a, b, static_cast<float>(phase_) / moves));
            ++phase_;
            return false;
        }
        PushPointer(InputEvent::Type::PointerUp, b);
        Next();
        return false;
    }
    if (v == "scroll-to") {
        // phase 0: look for the name; 1..moves: the finger moving; then the
        // lift and the settle, counted down in counter_.
        const int moves = std::max(1, FramesFor(step.numbers[4]));
        Vec2 a = ReferenceToScreen(
            {static_cast<float>(step.numbers[0]), static_cast<float>(step.numbers[1])});
        Vec2 b = ReferenceToScreen(
            {static_cast<float>(step.numbers[2]), static_cast<float>(step.numbers[3])});
        if (phase_ == 0) {
            // Only a drag leaves the counter above zero. On the first visit it is 0, so a name
            // that can already be tapped ends the step without any swipe.
            if (counter_ > 0) {
                --counter_;
                return false;
            }
            Vec2 centre;
            std::string why;
            if (Locate(step.names[0], centre, why)) {
                scrollDrags_ = 0;
                Next();
                return true;
            }
            // The name is looked for once more after the last drag, and only then does the step
            // fail, with the latest reason from Locate. Next does not touch scrollDrags_, so both
            // ways out clear it for the next scroll-to.
            if (scrollDrags_ >= kScrollDrags) {
                scrollDrags_ = 0;
                Fail("still not there after " + std::to_string(kScrollDrags) + " drags: " + why);
                return false;
            }
            ++scrollDrags_;
            PushPointer(InputEvent::Type::PointerDown, a);
            phase_ = 1;
            return false;
        }
        if (phase_ <= moves) {
            PushPointer(InputEvent::Type::PointerMove,
                        Vec2::Lerp(a, b, static_cast<float>(phase_) / moves));
            ++phase_;
            return false;
        }
        PushPointer(InputEvent::Type::PointerUp, b);
        // Goes back to the search instead of on to the next step; the counter first holds it there
        // for 60 ticks while the list comes to rest.
        phase_ = 0;
        counter_ = kScrollSettleFrames;
        return false;
    }
    if (v == "back") {
        if (phase_ == 0) {
            PushKey(InputEvent::Type::KeyDown, Key::Escape);
            phase_ = 1;
            return false;
        }
        PushKey(InputEvent::Type::KeyUp, Key::Escape);
        Next();
        return false;
    }
    if (v == "layout-off") {
        // Stays off for the rest of the script. It silences only the check tied to screenshots; an
        // explicit expect-layout still runs.
        layoutCheck_ = false;
        Next();
        return true;
    }
    if (v == "screenshot") {
        // The picture first, so a failed check leaves it to look at.
        std::string error;
        if (!screenshot_ || !screenshot_(step.text, &error)) {
            Fail("cannot write the screenshot: " +
                 (error.empty() ? std::string("no screenshot support") : error));
            return false;
        }
    }
    // A screenshot that was written falls through to here on purpose, to share the check and the
    // advance below with expect-layout.
    if (v == "expect-layout" || (v == "screenshot" && layoutCheck_)) {
        std::vector<std::string> findings = CheckLayout();
        if (!findings.empty()) {
            std::string why =
                "the layout check found " + std::to_string(findings.size()) + " fault(s):";
            for (const std::string& f : findings) {
                why += "\n  " + f;
            }
            // The trailing line break puts the screen description that Fail appends on a line of
            // its own, below the list of findings.
            Fail(why + "\n ");
            return false;
        }
    }
    if (v == "expect-layout" || v == "screenshot") {
        Next();
        return true;
    }
    if (v == "expect-scene") {
        int want = static_cast<int>(step.numbers[0]);
        if (Engine::Get().scenes().activeSceneIndex() == want) {
            Next();
            return true;
        }
        // Unlike the other expectations this one polls, once a tick, as a scene change takes time.
        // The counter starts at 0, so the failure comes on tick 1801.
        if (++counter_ > kSceneWaitFrames) {
            Fail("scene " + std::to_string(want) + " did not start within 30 s");
        }
        return false;
    }
    if (v == "expect-text") {
        std::string why;
        // Judged at once, without waiting: a label that appears after an animation or a load needs
        // a wait or expect-scene before this step.
        if (!IsTextVisible(step.text, &why)) {
            Fail("no visible label shows \"" + step.text + "\"" +
                 (why.empty() ? std::string() : " (" + why + ")"));
            return false;
        }
        Next();
        return true;
    }
    if (v == "key") {
        // Down, then up a frame later; a printable key types its text too, as
        // the window's keyboard does.
        Key key = Key::Escape;
        KeyFromName(step.text, key);
        if (phase_ == 0) {
            PushKey(InputEvent::Type::KeyDown, key);
            // A zero from KeyText means the key types nothing, so only the key event is sent.
            if (char32_t c = KeyText(key)) {
                PushText(c);
            }
            phase_ = 1;
            return false;
        }
        PushKey(InputEvent::Type::KeyUp, key);
        Next();
        return false;
    }
    if (v == "wheel") {
        // One notch a frame, the pointer resting on the point.
        const int steps = static_cast<int>(step.numbers[2]);
        Vec2 p = ReferenceToScreen(
            {static_cast<float>(step.numbers[0]), static_cast<float>(step.numbers[1])});
        if (phase_ == 0) {
            // Queued ahead of the first notch in the same tick, so the pointer is already on the
            // point when the scroll is handled.
            PushPointer(InputEvent::Type::PointerMove, p);
        }
        InputEvent e;
        e.type = InputEvent::Type::Scroll;
        e.position = p;
        // The sign gives the direction and the size gives the number of ticks: -3 sends -1 in each
        // of three ticks.
        e.scroll = steps > 0 ? 1.0f : -1.0f;
        Input::Push(e);
        if (++phase_ >= std::abs(steps)) {
            Next();
        }
        return false;
    }
    if (v == "pinch") {
        // Two fingers either side of the point, their span growing (or
        // shrinking) to SCALE times its start over S seconds.
        const int moves = std::max(1, FramesFor(step.numbers[3]));
        Vec2 centre = ReferenceToScreen(
            {static_cast<float>(step.numbers[0]), static_cast<float>(step.numbers[1])});
        // Half the starting span in real pixels, scaled by the screen width: 150 reference pixels
        // are 100 on a screen 1280 wide. SCALE 2 then ends with the fingers 200 either side of the
        // point.
        const float half =
            kPinchSpan * 0.5f * static_cast<float>(Engine::Get().screenWidth()) / kReferenceWidth;
        // Both fingers are sent in the same tick and mirrored about the point, so the pair's
        // middle stays put and the gesture does not drag the view along.
        auto fingersAt = [&](float scale, InputEvent::Type type) {
            PushFinger(type, 0, centre - Vec2{half * scale, 0.0f});
            PushFinger(type, 1, centre + Vec2{half * scale, 0.0f});
        };
        const auto scale = static_cast<float>(step.numbers[2]);
        if (phase_ == 0) {
            fingersAt(1.0f, InputEvent::Type::PointerDown);
            phase_ = 1;
            return false;
        }
        if (phase_ <= moves) {
            // The scale moves in a straight line from 1 to SCALE: with SCALE 2 over 1 s there are
            // 60 moves, and move 30 stands at 1.5.
            const float t = static_cast<float>(phase_) / static_cast<float>(moves);
            fingersAt(1.0f + (scale - 1.0f) * t, InputEvent::Type::PointerMove);
            ++phase_;
            return false;
        }
        fingersAt(scale, InputEvent::Type::PointerUp);
        Next();
        return false;
    }
    if (v == "type") {
        // Checked before anything is queued, so that the script fails here with a clear reason
        // rather than at a later step that misses the text.
        if (FocusedField() == nullptr) {
            Fail("no text field has focus (tap one first)");
            return false;
        }
        // Decoding first makes an accented letter one event rather than one for each of its bytes.
        // All characters go out in a single tick, as text without key presses.
        for (char32_t c : Utf8::Decode(step.text)) {
            PushText(c);
        }
        Next();
        return false;
    }
    if (v == "quit") {
        Log::Info("script: {} quits", script_.name);
        Engine::Get().Quit();
        // Finish is not run on this path, so the end state is set here. Steps written after quit
        // are not played, because finished_ stops the loop.
        Next();
        finished_ = true;
        exitCode_ = 0;
        hook_.Reset();
        return false;
    }
    // Each branch above returns, so this is reached only by a verb that none of them handles. A
    // new verb needs its own branch that returns on all paths.
    Fail("unknown command");
    return false;
}

}  // namespace engine
