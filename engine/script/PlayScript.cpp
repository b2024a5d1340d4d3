/*
 * Turns a play script, one command a line, into checked steps. Parse picks each command's argument
 * form from kShapes, and the branch for that form fills the step's names, text or numbers. The
 * first bad line ends parsing with an error naming script and line, so whoever runs a script that
 * parsed can rely on the count and range of its arguments. Load reads a file and hands it to
 * Parse.
 */
#include "engine/script/PlayScript.h"

#include "engine/input/Input.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// The carriage return is trimmed too, so a script saved with CRLF line ends reads the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

bool ParseNumber(std::string_view s, double& out) {
    if (s.empty()) {
        return false;
    }
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word has to be used up, so 12px fails, and from_chars also reads inf and nan,
    // which isfinite turns away.
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
            ++i;
        }
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') {
            ++i;
        }
        if (i > start) {
            out.push_back(s.substr(start, i - start));
        }
    }
    return out;
}

// Blank-separated names; a quoted one keeps its blanks. False for an open quote.
bool Names(std::string_view s, std::vector<std::string>& out) {
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
            ++i;
        }
        if (i >= s.size()) {
            break;
        }
        if (s[i] == '"') {
            size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos) {
                return false;
            }
            // Empty quotes yield no name rather than an empty one, so a command that counts its
            // words sees one fewer.
            if (close > i + 1) {
                out.emplace_back(s.substr(i + 1, close - i - 1));
            }
            // Reading goes on right behind the closing quote, so "a b"c gives two names, a b and
            // c.
            i = close + 1;
            continue;
        }
        // Here a quote inside a name is an ordinary character; only one at the start opens a
        // quoted name.
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') {
            ++i;
        }
        out.emplace_back(s.substr(start, i - start));
    }
    return true;
}

struct Shape {
    std::string_view verb;
    int numbers;  // -1: takes text instead; -2: takes names; -3: two names and a number;
                  // -4: a name and five numbers; -5: a name and three numbers
};

constexpr Shape kShapes[] = {
    {"wait", 1},  {"frames", 1},     {"tap", 2},           {"tap-name", -1},    {"tap-any", -2},
    {"drag", 5},  {"back", 0},       {"screenshot", -1},   {"expect-scene", 1}, {"expect-text", -1},
    {"quit", 0},  {"drag-name", -3}, {"scroll-to", -4},    {"key", -1},         {"wheel", 3},
    {"pinch", 4}, {"type", -1},      {"expect-layout", 0}, {"layout-off", 0},   {"drag-from", -5},
};

// Numbers that may be below zero: tap and drag positions, wheel steps.
bool MayBeNegative(const std::string& verb) {
    return verb == "tap" || verb == "drag" || verb == "wheel";
}

}  // namespace

bool PlayScript::Parse(std::string_view text, std::string name, PlayScript& out,
                       std::string& error) {
    // Starts from nothing, so steps of an earlier parse do not linger; after a failure out holds
    // the steps before the bad line.
    out = PlayScript{};
    out.name = std::move(name);
    int lineNo = 0;
    size_t pos = 0;
    // A UTF-8 byte-order mark from an editor is not part of the first command.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        pos = 3;
    }
    // A pos equal to the size still counts as a line, an empty one that is skipped; the last line
    // sets pos one past the size, which ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view raw =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // Counted before blank lines and comments are skipped, so the number matches the line in
        // an editor.
        ++lineNo;
        std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        size_t space = line.find_first_of(" \t");
        std::string_view verb = line.substr(0, space);
        std::string_view rest =
            space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
        const Shape* shape = nullptr;
        for (const Shape& s : kShapes) {
            if (s.verb == verb) {
                shape = &s;
            }
        }
        auto fail = [&](const std::string& why) {
            error = out.name + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (shape == nullptr) {
            return fail("unknown command '" + std::string(verb) + "'");
        }
        ScriptStep step;
        step.line = lineNo;
        step.verb = std::string(verb);
        step.source = std::string(line);
        // The special forms are tested before the general branch for numbers below 0, which would
        // otherwise take -2 to -5 as plain text.
        if (shape->numbers == -4 || shape->numbers == -5) {
            // A name, then points and a duration last.
            const bool scroll = shape->numbers == -4;
            std::vector<std::string> words;
            if (!Names(rest, words)) {
                return fail(step.verb + " has a name with no closing quote");
            }
            // scroll-to counts 6: the name, X1 Y1 X2 Y2 and the duration, which leaves numbers
            // with five entries; drag-from counts 4 and leaves three.
            if (words.size() != (scroll ? 6u : 4u)) {
                return fail(step.verb + (scroll ? " takes a name, X1 Y1 X2 Y2 and a duration"
                                                : " takes a name, X Y and a duration"));
            }
            for (size_t i = 1; i < words.size(); ++i) {
                double v = 0;
                if (!ParseNumber(words[i], v)) {
                    return fail("'" + words[i] + "' is not a number");
                }
                step.numbers.push_back(v);
            }
            // Only the duration, last in the list, is held to 0 or more; the points may be
            // negative.
            if (step.numbers.back() < 0) {
                return fail(step.verb + " needs a duration of 0 or more");
            }
            step.names = {words[0]};
        } else if (shape->numbers == -3) {
            std::vector<std::string> words;
            if (!Names(rest, words)) {
                return fail(step.verb + " has a name with no closing quote");
            }
            double seconds = 0;
            if (words.size() != 3) {
                return fail(step.verb + " takes two names and a duration");
            }
            if (!ParseNumber(words[2], seconds) || seconds < 0) {
                return fail(step.verb + " needs a duration of 0 or more");
            }
            step.names = {words[0], words[1]};
            step.numbers.push_back(seconds);
        } else if (shape->numbers == -2) {
            if (!Names(rest, step.names)) {
                return fail(step.verb + " has a name with no closing quote");
            }
            if (step.names.empty()) {
                return fail(step.verb + " needs at least one name");
            }
        } else if (shape->numbers < 0) {
            // One pair of outer quotes is taken off, which lets a text keep blanks at its ends.
            // The size test keeps a lone quote from counting as both ends of a pair.
            if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
                rest = rest.substr(1, rest.size() - 2);
            }
            if (rest.empty()) {
                return fail(step.verb + " needs a text");
            }
            step.text = std::string(rest);
            Key key;
            // The name is only checked here; the step keeps it as text.
            if (step.verb == "key" && !KeyFromName(step.text, key)) {
                return fail("unknown key '" + step.text +
                            "' (escape, f11, plus, minus, return, a-z, 0-9 ...)");
            }
        } else {
            auto words = Words(rest);
            if (static_cast<int>(words.size()) != shape->numbers) {
                return fail(step.verb + " takes " + std::to_string(shape->numbers) + " number(s)");
            }
            for (std::string_view w : words) {
                double v = 0;
                if (!ParseNumber(w, v)) {
                    std::string message = "'";
                    message.append(w).append("' is not a number");
                    return fail(message);
                }
                if (v < 0 && !MayBeNegative(step.verb)) {
                    return fail(step.verb + " needs a value of 0 or more");
                }
                step.numbers.push_back(v);
            }
            // MayBeNegative let the whole drag through for the sake of its positions, so its fifth
            // number, the duration, is checked on its own.
            if (step.verb == "drag" && step.numbers[4] < 0) {
                return fail("drag needs a duration of 0 or more");
            }
            // wheel 10 20 -3 passes; 0 steps or 1.5 steps do not.
            if (step.verb == "wheel" &&
                (step.numbers[2] == 0 || step.numbers[2] != std::floor(step.numbers[2]))) {
                return fail("wheel needs a whole number of steps other than 0");
            }
            // 0 passes the test for negatives in the loop, yet a scale must be above it.
            if (step.verb == "pinch" && step.numbers[2] <= 0) {
                return fail("pinch needs a scale above 0");
            }
        }
        out.steps.push_back(std::move(step));
    }
    return true;
}

bool PlayScript::Load(const std::string& path, PlayScript& out, std::string& error) {
    // Binary keeps the bytes as they are; Parse deals with the byte-order mark and carriage
    // returns itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path, out, error);
}

}  // namespace engine
