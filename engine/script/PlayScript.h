#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One command of a play script.
struct ScriptStep {
    int line = 0;
    std::string verb;
    std::vector<double> numbers;     // numeric arguments
    std::string text;                // the text argument of tap-name, expect-text, screenshot
    std::vector<std::string> names;  // tap-any's, in order; drag-name's FROM and TO; drag-from's
                                     // and scroll-to's NAME
    std::string source;              // the line as written
};

// A play script: one command a line, '#' starts a comment. Commands:
// wait S, frames N, tap X Y, tap-name TEXT, tap-any NAME..., drag X1 Y1 X2 Y2
// S, drag-name FROM TO S, drag-from NAME X Y S, scroll-to NAME X1 Y1 X2 Y2 S,
// back, screenshot FILE,
// expect-scene N, expect-text TEXT, expect-layout, layout-off, key NAME,
// wheel X Y STEPS, pinch X Y SCALE S, type TEXT, quit. TEXT may be quoted to
// keep blanks at its ends; a NAME with blanks is quoted. drag-name puts a
// finger down on FROM, moves it to TO and lifts it there after S seconds,
// finding both as tap-name does. drag-from does the same from NAME to the
// point X Y (a place, not an object: a jigsaw piece's spot in its picture).
// scroll-to repeats the drag, a second apart,
// until tap-name could tap NAME, so a list can grow without its scripts
// counting swipes.
//
// What a player sees: expect-text and tap-name by label match text drawn
// whole (not cut by its box or a mask), on screen and under no window.
// expect-layout fails naming what is wrong on the screen (text that does not
// fit its box or runs past its button, buttons overlapping each other or a
// label not their own, the interface partly off screen, a world bubble under
// the top bar); every screenshot runs the same check after writing its
// picture, unless the script said layout-off before it.
//
// Desktop input: key NAME presses and releases a key (escape, f11, plus,
// minus, return, a-z, 0-9 ...; a printable key types its text too), wheel
// turns the mouse wheel STEPS notches at a point (positive zooms in), pinch
// spreads two fingers around a point to SCALE times their span over S
// seconds, type sends TEXT to the text field that has focus (tap it first).
class PlayScript {
public:
    std::string name;
    std::vector<ScriptStep> steps;

    // False with "name:line: reason" in error for the first bad line.
    static bool Parse(std::string_view text, std::string name, PlayScript& out, std::string& error);
    static bool Load(const std::string& path, PlayScript& out, std::string& error);
};

}  // namespace engine
