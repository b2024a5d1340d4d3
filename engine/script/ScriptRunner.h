#pragma once

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/script/PlayScript.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

// Plays a script against the running game, one tick per frame, by queueing
// input the way a player's fingers and Back key would. Coordinates of tap and
// drag are in the reference 1920x1080 frame with the origin at the top left,
// as in a screenshot. Time is counted in frames (60 a second) whatever the
// time scale, so a paused game cannot hang a script.
//
// A failed step ends the run with exit code 1 and a message naming the line
// and what was seen instead (scene, top window, buttons that can be tapped).
class ScriptRunner {
public:
    explicit ScriptRunner(PlayScript script);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Ticks at the end of every frame of this engine, so input queued by a
    // step is seen by the next frame.
    void Attach(Engine& engine);
    void Detach();
    // One frame's worth of the script.
    void Tick();

    bool finished() const { return finished_; }
    // 0 when every step passed (or quit ran), 1 after a failed step.
    int exitCode() const { return exitCode_; }
    const std::string& failure() const { return failure_; }
    // Line of the step running (or that failed).
    int currentLine() const;

    // The name of the top window for failure reports; the game fills it.
    static void SetTopWindowHook(std::function<std::string()> hook);
    // Writes a screenshot; by default through the running Renderer.
    void SetScreenshotHook(std::function<bool(const std::string& path, std::string* error)> hook);

    // Screen pixels (origin bottom left) of a reference point (origin top left).
    static Vec2 ReferenceToScreen(Vec2 reference);
    // Active objects named or labelled text whose centre a raycast would hit.
    // `blocked` gets the others, each with what a tap there would reach instead.
    static std::vector<GameObject*> FindTappable(const std::string& text,
                                                 std::vector<std::string>* blocked = nullptr);
    // A label shows text whole: on screen, not cut by its box or a mask, and
    // with no window or picture above it. `why` names the labels that show it
    // in part (clipped, off screen, covered).
    static bool IsTextVisible(const std::string& text, std::string* why = nullptr);
    // The layout check of expect-layout and screenshot: one line a fault.
    static std::vector<std::string> CheckLayout();
    // The top bar, for the check that world bubbles stay clear of it; the game fills it.
    static void SetTopBarHook(std::function<GameObject*()> hook);
    // Describes what is on screen: scene, top window, tappable buttons.
    static std::string DescribeScreen();

private:
    // Runs the current step; true when it finished and the next may run in this tick.
    bool Run();
    void RunSteps();
    // Whether the next tick can reach a screenshot; if so the renderer keeps
    // the frame it would read, to draw it when the screenshot comes (an
    // expectation that is not met yet leaves it undrawn).
    bool MayScreenshotNextTick() const;
    void AskForScreenshotFrame() const;
    void Next();
    void Fail(const std::string& why);
    void Finish();

    PlayScript script_;
    size_t index_ = 0;
    int phase_ = 0;    // progress inside the current step
    int counter_ = 0;  // frames left or waited
    Vec2 tapPoint_{};
    Vec2 dragTo_{};
    int scrollDrags_ = 0;  // drags scroll-to has made for its step
    bool started_ = false;
    bool layoutCheck_ = true;  // screenshot runs the layout check until layout-off
    bool finished_ = false;
    int exitCode_ = 0;
    std::string failure_;
    Subscription hook_;
    std::function<bool(const std::string&, std::string*)> screenshot_;
};

}  // namespace engine
