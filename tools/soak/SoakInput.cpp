// Writes a seeded random input script for long headless runs of the player:
// taps biased toward the buttons of every screen, drags out of the editor's
// blocks panel, held drive buttons, keys, pinches, scrolls and chains of
// taps that open windows and change scenes.
//
//   soak_input --seed N --minutes M --out FILE [--fps 60]
//
// The same seed gives the same file on every machine: the generator uses
// its own random numbers, not the standard library's distributions.
//
// The player does not say which screen is showing, so the hot spots are the
// union over every screen (pixels at 1280 x 720, y up), with jitter inside
// each button. A tap that lands on a button of another screen lands on
// whatever is there, which is part of the test.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

class Random {
public:
    explicit Random(std::uint64_t seed) : _state(seed) {}
    std::uint64_t Next() {  // splitmix64
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// A whole number in [lo, hi].
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool Chance(int percent) { return Range(0, 99) < percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Range(0, static_cast<int>(items.size()) - 1))];
    }

private:
    std::uint64_t _state;
};

struct Spot {
    int x, y;  // centre
    int w, h;  // size; taps land in the middle two thirds
};

// Screens laid out for 1920 x 1080 and scaled by 2/3.
const std::vector<Spot> LEVEL_SPOTS = {
    {1210, 655, 100, 100},  // pause
    {69, 654, 100, 100},    // cheats (with --cheats)
    {103, 103, 150, 150},   // decelerate
    {277, 103, 150, 150},   // accelerate
    {1190, 90, 126, 126},   // apply backward
    {1190, 230, 126, 126},  // apply forward
    {1050, 90, 126, 126},   // next actuator
};
const std::vector<Spot> PAUSE_SPOTS = {
    {800, 483, 130, 66},  // sounds
    {800, 393, 130, 66},  // music
    {640, 287, 450, 90},  // resume
    {640, 170, 260, 90},  // restart (alone)
    {500, 170, 260, 90},  // restart / exit side by side
    {780, 170, 260, 90},
};
const std::vector<Spot> CHEATS_SPOTS = {
    {312, 437, 300, 80}, {640, 437, 300, 80}, {966, 437, 300, 80},  // +100 +500 +1000
    {312, 323, 300, 80}, {640, 323, 300, 80}, {966, 323, 300, 80},  // unlock blocks, wheels, open editor
    {312, 209, 300, 80}, {640, 209, 300, 80}, {966, 209, 300, 80},  // complete level, reset levels, remove all
    {640, 103, 370, 80},                                            // close
    {840, 542, 130, 50},                                            // next level
};
const std::vector<Spot> EDITOR_SPOTS = {
    {97, 102, 130, 140},   // remover
    {258, 100, 130, 140},  // panel items
    {405, 100, 130, 140},  {551, 100, 130, 140},
    {698, 100, 130, 140},  {441, 153, 46, 36},     // variant menus of the items
    {589, 153, 46, 36},    {1096, 652, 100, 100},  // shop
    {1210, 652, 100, 100},                         // settings
    {983, 652, 100, 100},                          // cheats (with --cheats)
    {1073, 205, 370, 86},                          // levels
    {1073, 85, 370, 130},                          // play
    {640, 400, 300, 160},                          // the vehicle
};
const std::vector<Spot> WINDOW_SPOTS = {
    {640, 147, 400, 90},                                              // level completed: continue
    {727, 283, 370, 90},  {640, 155, 370, 80},                        // shop: watch ad, close
    {800, 417, 130, 66},  {800, 327, 130, 66},  {640, 217, 370, 86},  // settings: toggles, close
    {640, 143, 370, 86},                                              // select level: close
    {640, 367, 500, 100}, {640, 247, 500, 100}, {640, 133, 370, 86},  // more levels
};
// Every window's way out (close, resume, continue, OK): windows would
// otherwise stay open for minutes of random taps.
const std::vector<Spot> CLOSE_SPOTS = {
    {640, 103, 370, 80}, {640, 155, 370, 80}, {640, 217, 370, 86}, {640, 143, 370, 86},
    {640, 133, 370, 86}, {640, 287, 450, 90}, {640, 147, 400, 90},
};
std::vector<Spot> LevelButtons() {
    std::vector<Spot> spots;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column) spots.push_back({260 + 152 * column, 465 - 152 * row, 126, 118});
    return spots;
}

// Editor panel items, where a drag starts, and where the vehicle stands.
const std::vector<Spot> PANEL_ITEMS = {
    {97, 102, 130, 140}, {258, 100, 130, 140}, {405, 100, 130, 140}, {551, 100, 130, 140}, {698, 100, 130, 140}};
const Spot VEHICLE_AREA = {640, 400, 420, 260};

const std::vector<std::string> KEYS = {"w", "a", "s",      "d",     "up",     "down", "left", "right", "e",        "q",
                                       "r", "t", "escape", "space", "return", "tab",  "1",    "2",     "backspace"};

class Script {
public:
    void Add(int frame, const std::string& event) { _lines.emplace(frame, event); }
    void Move(int frame, int pointer, int x, int y) {  // pointer -1: the mouse
        x = std::clamp(x, 0, WIDTH - 1);
        y = std::clamp(y, 0, HEIGHT - 1);
        if (pointer < 0)
            Add(frame, "mouse_move " + std::to_string(x) + " " + std::to_string(y));
        else
            Add(frame, "touch_move " + std::to_string(pointer) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void Down(int frame, int pointer, int x, int y, int button = 0) {
        x = std::clamp(x, 0, WIDTH - 1);
        y = std::clamp(y, 0, HEIGHT - 1);
        if (pointer < 0) {
            Add(frame, "mouse_move " + std::to_string(x) + " " + std::to_string(y));
            Add(frame, "mouse_down " + std::to_string(button));
        } else {
            Add(frame, "touch_begin " + std::to_string(pointer) + " " + std::to_string(x) + " " + std::to_string(y));
        }
    }
    void Up(int frame, int pointer, int button = 0, bool cancel = false) {
        if (pointer < 0)
            Add(frame, "mouse_up " + std::to_string(button));
        else
            Add(frame, std::string(cancel ? "touch_cancel " : "touch_end ") + std::to_string(pointer));
    }
    void Write(std::ostream& out) const {
        for (const auto& [frame, event] : _lines) out << frame << ' ' << event << '\n';
    }
    std::size_t size() const { return _lines.size(); }

private:
    std::multimap<int, std::string> _lines;  // equal frames keep their insertion order
};

class Generator {
public:
    Generator(std::uint64_t seed, int frames) : _random(seed), _frames(frames) {}

    void Run(Script& script) {
        _script = &script;
        int frame = 60;  // the start-up scene's first frames
        if (_frames > TOUR_FRAMES) frame = Tour(200);
        while (frame < _frames - 10) frame = Step(frame) + _random.Range(3, 45);
    }

    /// Frames the opening tour takes (within the first three minutes).
    static constexpr int TOUR_FRAMES = 9600;

    std::map<std::string, int> counts;

private:
    std::pair<int, int> In(const Spot& s) {
        return {s.x + _random.Range(-s.w / 3, s.w / 3), s.y + _random.Range(-s.h / 3, s.h / 3)};
    }
    int Pointer() { return _random.Chance(50) ? -1 : _random.Range(0, 2); }

    int Tap(int frame, const Spot& spot) {
        auto [x, y] = In(spot);
        int pointer = Pointer();
        int hold = _random.Range(1, _random.Chance(10) ? 40 : 6);
        _script->Down(frame, pointer, x, y);
        _script->Up(frame + hold, pointer, 0, pointer >= 0 && _random.Chance(3));
        return frame + hold;
    }

    int TapChain(int frame, const std::vector<Spot>& spots) {
        for (const Spot& s : spots) frame = Tap(frame, s) + _random.Range(25, 70);
        return frame;
    }

    int Step(int frame) {
        const int roll = _random.Range(0, 99);
        if (roll < 30) {
            ++counts["tap"];
            static const std::vector<const std::vector<Spot>*> groups = {
                &LEVEL_SPOTS, &PAUSE_SPOTS, &CHEATS_SPOTS, &EDITOR_SPOTS, &WINDOW_SPOTS, &_levels, &CLOSE_SPOTS};
            return Tap(frame, _random.Pick(*_random.Pick(groups)));
        }
        if (roll < 36) {
            ++counts["tap_anywhere"];
            int pointer = Pointer();
            int button = pointer < 0 && _random.Chance(15) ? _random.Range(1, 2) : 0;
            _script->Down(frame, pointer, _random.Range(0, WIDTH - 1), _random.Range(0, HEIGHT - 1), button);
            int hold = _random.Range(1, 30);
            _script->Up(frame + hold, pointer, button);
            return frame + hold;
        }
        if (roll < 44) return Drive(frame);
        if (roll < 58) return Key(frame);
        if (roll < 70) return PanelDrag(frame);
        if (roll < 74) return Swipe(frame);
        if (roll < 78) return Pinch(frame);
        if (roll < 81) {
            ++counts["scroll"];
            _script->Move(frame, -1, _random.Range(0, WIDTH - 1), _random.Range(0, HEIGHT - 1));
            _script->Add(frame + 1, "scroll " + std::to_string(_random.Range(-3, 3)));
            return frame + 1;
        }
        if (roll < 94) return Chain(frame);
        ++counts["idle"];
        return frame + _random.Range(30, 600);
    }

    /// Holds a drive or actuator button for up to 45 s: long enough to
    /// deliver the first level's cargo and see the level-completed window.
    int Drive(int frame) {
        ++counts["drive"];
        const Spot& button = _random.Chance(70) ? LEVEL_SPOTS[3] : _random.Pick(LEVEL_SPOTS);
        auto [x, y] = In(button);
        int pointer = Pointer();
        int hold = _random.Chance(30) ? _random.Range(600, 2700) : _random.Range(10, 300);
        _script->Down(frame, pointer, x, y);
        // Now and then a second finger on an actuator button meanwhile.
        if (pointer >= 0 && _random.Chance(30)) {
            int second = (pointer + 1) % 3;
            int start = frame + _random.Range(5, std::max(6, hold / 2));
            auto [ax, ay] = In(_random.Pick(LEVEL_SPOTS));
            _script->Down(start, second, ax, ay);
            _script->Up(std::min(start + _random.Range(5, 200), frame + hold - 1), second);
        }
        _script->Up(frame + hold, pointer);
        return frame + hold;
    }

    int Key(int frame) {
        ++counts["key"];
        const std::string& key = _random.Pick(KEYS);
        auto held = _keysHeldUntil.find(key);
        if (held != _keysHeldUntil.end() && held->second >= frame) return frame;
        int hold = _random.Chance(20) ? _random.Range(120, 900) : _random.Range(1, 60);
        _script->Add(frame, "key_down " + key);
        _script->Add(frame + hold, "key_up " + key);
        _keysHeldUntil[key] = frame + hold;
        // The key overlaps whatever comes next (a drive, a drag with R or T).
        return frame + _random.Range(0, 10);
    }

    /// Press on a panel item, go up out of the panel, move over the vehicle,
    /// rest (the part snaps) and let go; sometimes R or T while dragging.
    int PanelDrag(int frame) {
        ++counts["panel_drag"];
        auto [x, y] = In(_random.Pick(PANEL_ITEMS));
        auto [tx, ty] = In(VEHICLE_AREA);
        ty -= 200;  // the part floats above the pointer
        int pointer = Pointer();
        _script->Down(frame, pointer, x, y);
        int f = frame;
        for (int i = 1; i <= 3; ++i) _script->Move(++f, pointer, x, y + 20 * i);
        if (_random.Chance(15)) {  // a sideways first move scrolls the panel instead
            for (int i = 1; i <= 6; ++i) _script->Move(++f, pointer, x + 40 * i, y + 60);
        }
        int steps = _random.Range(3, 20);
        for (int i = 1; i <= steps; ++i)
            _script->Move(++f, pointer, x + (tx - x) * i / steps, (y + 60) + (ty - y - 60) * i / steps);
        if (_random.Chance(25)) {
            const std::string key = _random.Chance(50) ? "r" : "t";
            auto held = _keysHeldUntil.find(key);
            if (held == _keysHeldUntil.end() || held->second < f + 2) {
                _script->Add(f + 2, "key_down " + key);
                _script->Add(f + 4, "key_up " + key);
                _keysHeldUntil[key] = f + 4;
            }
        }
        int rest = _random.Range(2, 40);
        for (int i = 0; i < rest; i += 5)
            _script->Move(f + i, pointer, tx + _random.Range(-6, 6), ty + _random.Range(-6, 6));
        f += rest;
        _script->Up(f, pointer, 0, pointer >= 0 && _random.Chance(5));
        return f;
    }

    int Swipe(int frame) {
        ++counts["swipe"];
        int pointer = Pointer();
        int x = _random.Range(0, WIDTH - 1), y = _random.Range(0, HEIGHT - 1);
        int dx = _random.Range(-600, 600), dy = _random.Range(-400, 400);
        int steps = _random.Range(2, 40);
        _script->Down(frame, pointer, x, y);
        for (int i = 1; i <= steps; ++i) _script->Move(frame + i, pointer, x + dx * i / steps, y + dy * i / steps);
        _script->Up(frame + steps + 1, pointer);
        return frame + steps + 1;
    }

    int Pinch(int frame) {
        ++counts["pinch"];
        int cx = _random.Range(300, 980), cy = _random.Range(200, 520);
        int from = _random.Range(30, 300), to = _random.Range(30, 300);
        int steps = _random.Range(5, 40);
        _script->Down(frame, 0, cx - from, cy);
        _script->Down(frame + _random.Range(0, 3), 1, cx + from, cy);
        int f = frame + 4;
        for (int i = 1; i <= steps; ++i) {
            int d = from + (to - from) * i / steps;
            _script->Move(f + i, 0, cx - d, cy + i % 3);
            _script->Move(f + i, 1, cx + d, cy - i % 3);
        }
        f += steps + 1;
        const int first = _random.Range(0, 1);
        _script->Up(f, first);
        _script->Up(f + _random.Range(1, 5), 1 - first);
        return f + 6;
    }

    /// The opening tour: through the cheats every level is completed, then
    /// each level is played for a while and left for the editor, so that
    /// everything the run can draw has been drawn early and memory measured
    /// later compares like with like.
    int Tour(int frame) {
        auto tap = [&](const Spot& s, int gap) {
            _script->Down(frame, -1, s.x, s.y);
            _script->Up(frame + 3, -1, 0, false);
            frame += 3 + gap;
        };
        const auto& c = CHEATS_SPOTS;
        const auto& e = EDITOR_SPOTS;
        tap(LEVEL_SPOTS[1], 60);                     // cheats
        tap(c[5], 240);                              // open the editor
        tap(e[9], 60);                               // the editor's cheats
        for (int i = 0; i < 12; ++i) tap(c[6], 20);  // complete every level
        tap(c[9], 60);
        for (const Spot& level : _levels) {
            tap(e[10], 60);            // levels
            tap(level, 60);            // this level
            tap(e[11], 420);           // play, and stay a while
            tap(LEVEL_SPOTS[0], 60);   // pause
            tap(PAUSE_SPOTS[5], 160);  // exit to the editor
        }
        ++counts["tour"];
        return frame;
    }

    /// Taps in the order a player would make them to reach a window or a
    /// scene; the gaps let window animations finish.
    int Chain(int frame) {
        const auto& c = CHEATS_SPOTS;
        const auto& e = EDITOR_SPOTS;
        const auto& p = PAUSE_SPOTS;
        const auto& w = WINDOW_SPOTS;
        const std::vector<std::vector<Spot>> chains = {
            {LEVEL_SPOTS[0], p[2]},                          // pause, resume
            {LEVEL_SPOTS[0], p[0], p[1], p[2]},              // pause, toggles, resume
            {LEVEL_SPOTS[0], p[3]},                          // pause, restart
            {LEVEL_SPOTS[0], p[4]},                          // pause, restart or exit
            {LEVEL_SPOTS[0], p[5]},                          // pause, exit
            {LEVEL_SPOTS[1], c[5]},                          // cheats, open editor
            {LEVEL_SPOTS[1], c[6], c[6], c[9]},              // cheats, complete level twice, close
            {LEVEL_SPOTS[1], c[2], c[0], c[3], c[4], c[9]},  // cheats: money and parts
            {LEVEL_SPOTS[1], c[7], c[9]},                    // cheats, reset levels
            {e[9], c[2], c[6], c[6], c[6], c[9]},            // editor cheats
            {e[9], c[5]},                                    // editor cheats, open editor
            {e[10], _random.Pick(_levels)},                  // levels, a level
            {e[10], _random.Pick(_levels), e[11]},           // levels, a level, play
            {e[10], w[6]},                                   // levels, close
            {e[11]},                                         // play
            {e[7], w[1]},                                    // shop, watch ad
            {e[7], w[2]},                                    // shop, close
            {e[8], w[3], w[4], w[5]},                        // settings, toggles, close
            {w[7], _random.Pick(_levels)},                   // more levels: play last, select
            {w[8], _random.Pick(_levels)},
            {w[9]},
            {w[0]},  // level completed: continue
            // The whole campaign completed, then play: the more-levels window.
            {e[9], c[6], c[6], c[6], c[6], c[6], c[6], c[6], c[6], c[6], c[6], c[6], c[6], c[9], e[11]},
        };
        std::size_t index = static_cast<std::size_t>(_random.Range(0, static_cast<int>(chains.size()) - 1));
        ++counts["chain_" + std::to_string(index)];
        // Removing all progress now and then sends the game back to level 1.
        if (_random.Chance(3)) return TapChain(frame, {LEVEL_SPOTS[1], c[8]});
        return TapChain(frame, chains[index]);
    }

    Random _random;
    int _frames;
    Script* _script = nullptr;
    std::map<std::string, int> _keysHeldUntil;
    std::vector<Spot> _levels = LevelButtons();
};

int Usage(const std::string& problem) {
    std::cerr << "soak_input: " << problem << "\n"
              << "usage: soak_input --seed N --minutes M --out FILE [--fps 60]\n";
    return 2;
}

bool ParseNumber(const std::string& text, long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0' && errno == 0;
}

}  // namespace

int main(int argc, char** argv) {
    long long seed = -1, minutes = -1, fps = 60;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return Usage(arg + " needs a value");
        std::string value = argv[++i];
        if (arg == "--seed") {
            if (!ParseNumber(value, seed) || seed < 0) return Usage("--seed needs a whole number, 0 or more");
        } else if (arg == "--minutes") {
            if (!ParseNumber(value, minutes) || minutes < 1 || minutes > 24 * 60)
                return Usage("--minutes needs a whole number from 1 to 1440");
        } else if (arg == "--fps") {
            if (!ParseNumber(value, fps) || fps < 1 || fps > 1000) return Usage("--fps needs 1 to 1000");
        } else if (arg == "--out") {
            out = value;
        } else {
            return Usage("unknown option " + arg);
        }
    }
    if (seed < 0 || minutes < 0 || out.empty()) return Usage("--seed, --minutes and --out are required");

    const int frames = static_cast<int>(minutes * 60 * fps);
    Script script;
    Generator generator(static_cast<std::uint64_t>(seed), frames);
    generator.Run(script);

    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << "# soak_input --seed " << seed << " --minutes " << minutes << " --fps " << fps << "\n";
    script.Write(file);
    file.close();
    if (!file) {
        std::cerr << "soak_input: cannot write " << out << "\n";
        return 1;
    }
    std::cout << "soak_input: " << frames << " frames, " << script.size() << " events;";
    for (const auto& [name, count] : generator.counts)
        if (name.rfind("chain_", 0) != 0) std::cout << ' ' << name << ' ' << count;
    int chains = 0;
    for (const auto& [name, count] : generator.counts)
        if (name.rfind("chain_", 0) == 0) chains += count;
    std::cout << " chains " << chains << "\n";
    return 0;
}
