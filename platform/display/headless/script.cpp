#include "script.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "api.h"
#include "user/keyboard.h"

namespace glim::display {

namespace {

using Type = InputEvent::Type;

bool parse_number(const std::string& word, long long low, long long high, long long& value) {
    if (word.empty() || word[0] == '+' || (word[0] == '-' && low >= 0)) return false;
    errno = 0;
    char* end = nullptr;
    int base = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X') ? 16 : 10;
    long long v = std::strtoll(word.c_str(), &end, base);
    if (errno || end == word.c_str() || *end || v < low || v > high) return false;
    value = v;
    return true;
}

InputEvent key_event(Type type, int key) {
    InputEvent e{type};
    e.key = key;
    return e;
}

InputEvent mouse_event(Type type, int x, int y, MouseButton button = MouseButton::Left) {
    InputEvent e{type};
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

// "Alt+Shift+F4" → modifiers and the key; false for an unknown name.
bool parse_chord(const std::string& chord, std::vector<int>& modifiers, int& key) {
    modifiers.clear();
    std::string rest = chord;
    for (;;) {
        size_t plus = rest.find('+', 1);  // a lone "+" names the key itself
        if (plus == std::string::npos) break;
        int modifier = user::key_of_name(rest.substr(0, plus));
        if (modifier != VK_MENU && modifier != VK_SHIFT && modifier != VK_CONTROL) return false;
        modifiers.push_back(modifier);
        rest = rest.substr(plus + 1);
    }
    key = user::key_of_name(rest);
    return key != 0;
}

struct LineParser {
    uint32_t time;
    std::vector<ScriptStep>& steps;

    void add(const InputEvent& e) {
        ScriptStep step;
        step.time = time;
        step.event = e;
        steps.push_back(step);
    }
};

bool parse_line(const std::string& line, std::vector<ScriptStep>& steps, std::string& why) {
    std::istringstream in(line);
    std::string time_word, verb;
    in >> time_word >> verb;
    long long time;
    if (!parse_number(time_word, 0, 0x7FFFFFFF, time)) {
        why = "a time in milliseconds must come first, not \"" + time_word + "\"";
        return false;
    }
    if (verb.empty()) {
        why = "a verb must follow the time";
        return false;
    }
    std::vector<std::string> args;
    std::string rest;
    std::getline(in, rest);
    size_t start = rest.find_first_not_of(" \t");
    rest = start == std::string::npos ? "" : rest.substr(start);
    {
        std::istringstream words(rest);
        for (std::string w; words >> w;) args.push_back(w);
    }
    LineParser out{static_cast<uint32_t>(time), steps};
    auto need = [&](size_t low, size_t high) {
        if (args.size() >= low && args.size() <= high) return true;
        why = "\"" + verb + "\" takes " + std::to_string(low) +
              (high > low ? " to " + std::to_string(high) : "") + " argument(s)";
        return false;
    };
    auto point = [&](int& x, int& y) {
        long long px, py;
        if (!parse_number(args[0], -32768, 32767, px) || !parse_number(args[1], -32768, 32767, py)) {
            why = "\"" + verb + "\" needs a position X Y";
            return false;
        }
        x = static_cast<int>(px);
        y = static_cast<int>(py);
        return true;
    };

    if (verb == "key" || verb == "down" || verb == "up") {
        if (!need(1, 1)) return false;
        std::vector<int> modifiers;
        int key;
        if (!parse_chord(args[0], modifiers, key)) {
            why = "unknown key \"" + args[0] + "\"";
            return false;
        }
        if (verb != "up") {
            for (int m : modifiers) out.add(key_event(Type::KeyDown, m));
            out.add(key_event(Type::KeyDown, key));
        }
        if (verb != "down") {
            out.add(key_event(Type::KeyUp, key));
            for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
                out.add(key_event(Type::KeyUp, *it));
        }
        return true;
    }
    if (verb == "text") {
        if (rest.empty()) {
            why = "\"text\" needs the text to type";
            return false;
        }
        for (char c : rest) {
            int key;
            bool shift;
            if (!user::key_of_character(c, key, shift)) {
                why = "cannot type the character \"" + std::string(1, c) + "\"";
                return false;
            }
            if (shift) out.add(key_event(Type::KeyDown, VK_SHIFT));
            out.add(key_event(Type::KeyDown, key));
            out.add(key_event(Type::KeyUp, key));
            if (shift) out.add(key_event(Type::KeyUp, VK_SHIFT));
        }
        return true;
    }
    if (verb == "move" || verb == "press" || verb == "release" || verb == "dclick") {
        if (!need(2, 2)) return false;
        int x, y;
        if (!point(x, y)) return false;
        if (verb == "move") out.add(mouse_event(Type::MouseMove, x, y));
        if (verb == "press") out.add(mouse_event(Type::ButtonDown, x, y));
        if (verb == "release") out.add(mouse_event(Type::ButtonUp, x, y));
        if (verb == "dclick") {
            out.add(mouse_event(Type::ButtonDown, x, y));
            out.add(mouse_event(Type::ButtonUp, x, y));
            out.add(mouse_event(Type::DoubleClick, x, y));
            out.add(mouse_event(Type::ButtonUp, x, y));
        }
        return true;
    }
    if (verb == "click") {
        if (!need(2, 3)) return false;
        int x, y;
        if (!point(x, y)) return false;
        MouseButton button = MouseButton::Left;
        if (args.size() == 3) {
            if (args[2] == "right") button = MouseButton::Right;
            else if (args[2] == "middle") button = MouseButton::Middle;
            else if (args[2] != "left") {
                why = "the button is left, right or middle, not \"" + args[2] + "\"";
                return false;
            }
        }
        out.add(mouse_event(Type::ButtonDown, x, y, button));
        out.add(mouse_event(Type::ButtonUp, x, y, button));
        return true;
    }
    if (verb == "syscommand") {
        if (!need(1, 1)) return false;
        long long command;
        if (!parse_number(args[0], 0, 0xFFFF, command)) {
            why = "\"syscommand\" needs a number from 0 to 0xFFFF";
            return false;
        }
        InputEvent e{Type::SysCommand};
        e.command = static_cast<uint16_t>(command);
        out.add(e);
        return true;
    }
    if (verb == "capture") {
        if (!need(1, 1)) return false;
        const std::string& path = args[0];
        if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0) {
            why = "\"capture\" writes a .png file";
            return false;
        }
        ScriptStep step;
        step.time = out.time;
        step.kind = ScriptStep::Kind::Capture;
        step.path = path;
        steps.push_back(step);
        return true;
    }
    if (verb == "end") {
        if (!need(0, 0)) return false;
        out.add(InputEvent{Type::End});
        return true;
    }
    why = "unknown verb \"" + verb + "\"";
    return false;
}

}  // namespace

bool parse_script(const std::string& text, Script& script, std::string& error) {
    script.steps.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // A comment may also end a line, except inside typed text.
        std::string content = line.substr(first);
        if (content.find(" text ") == std::string::npos) {
            size_t hash = content.find('#');
            if (hash != std::string::npos) content = content.substr(0, hash);
        }
        std::string why;
        if (!parse_line(content, script.steps, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            script.steps.clear();
            return false;
        }
    }
    std::stable_sort(script.steps.begin(), script.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.time < b.time; });
    return true;
}

void pace_unended_script(Script& script) {
    for (const ScriptStep& step : script.steps) {
        if (step.kind == ScriptStep::Kind::Input && step.event.type == InputEvent::Type::End) return;
    }
    ScriptStep pace;
    pace.time = (script.steps.empty() ? 0 : script.steps.back().time) + kUnendedScriptGraceMs;
    pace.kind = ScriptStep::Kind::RealTime;
    script.steps.push_back(pace);
}

bool load_script(const std::string& path, Script& script, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!parse_script(text.str(), script, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace glim::display
