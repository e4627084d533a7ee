#include "app/CommandLine.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

#include "engine/sdk/MediationSdk.hpp"

namespace haulstead {

namespace {

template <typename T>
bool ParseWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseSeconds(std::string_view text, float& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(value);
}

bool ParseWindowSize(std::string_view text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    return ParseWhole(text.substr(0, x), width) && ParseWhole(text.substr(x + 1), height) && width >= 1 &&
           height >= 1 && width <= 16384 && height <= 16384;
}

std::string Quoted(std::string_view text) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "\"" + string.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args, std::string defaultAssetsDir) {
    CommandLineResult result;
    PlayerOptions& o = result.options;
    o.assetsDir = std::move(defaultAssetsDir);

    // Options with a value, and what to do with it (an error message, or empty).
    using Setter = std::function<std::string(const std::string&)>;
    auto text = [](std::string& field) -> Setter {
        return [&field](const std::string& v) -> std::string {
            if (v.empty()) return "needs a non-empty value";
            field = v;
            return {};
        };
    };
    struct ValueOption {
        std::string_view name;
        Setter set;
    };
    const ValueOption valueOptions[] = {
        {"--frames",
         [&](const std::string& v) -> std::string {
             std::uint64_t n = 0;
             if (!ParseWhole(v, n) || n < 1) return "needs a whole number of frames, 1 or more, got " + Quoted(v);
             o.frames = n;
             return {};
         }},
        {"--fixed-delta",
         [&](const std::string& v) -> std::string {
             float s = 0;
             if (!ParseSeconds(v, s) || s <= 0) return "needs a number of seconds above 0, got " + Quoted(v);
             o.fixedDelta = s;
             return {};
         }},
        {"--window",
         [&](const std::string& v) -> std::string {
             if (!ParseWindowSize(v, o.windowWidth, o.windowHeight))
                 return "needs WIDTHxHEIGHT in pixels (1 to 16384 each), got " + Quoted(v);
             return {};
         }},
        {"--scene",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "needs a non-empty value";
             o.scene = v;
             o.sceneGiven = true;
             return {};
         }},
        {"--ads",
         [&](const std::string& v) -> std::string {
             if (!engine::ParseAdFill(v)) return "needs fill, nofill or fail, got " + Quoted(v);
             o.ads = v;
             return {};
         }},
        {"--screenshot",
         [&](const std::string& v) -> std::string {
             auto colon = v.find(':');
             std::uint64_t frame = 0;
             if (colon == std::string::npos || !ParseWhole(v.substr(0, colon), frame) || frame < 1 ||
                 colon + 1 >= v.size())
                 return "needs FRAME:FILE.png with a frame of 1 or more, got " + Quoted(v);
             o.screenshots.emplace_back(frame, v.substr(colon + 1));
             return {};
         }},
        {"--input", text(o.inputFile)},
        {"--data-dir", text(o.dataDir)},
        {"--assets", text(o.assetsDir)},
        {"--language", text(o.language)},
        {"--log-file", text(o.logFile)},
    };
    struct FlagOption {
        std::string_view name;
        bool* flag;
    };
    const FlagOption flagOptions[] = {{"--headless", &o.headless},
                                      {"--stats", &o.stats},
                                      {"--help", &o.help},
                                      {"--version", &o.version},
                                      {"--cheats", &o.cheats}};

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "-h") arg = "--help";
        std::string_view name = arg;
        std::optional<std::string> inlineValue;
        if (std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = std::string(arg.substr(eq + 1));
        }

        bool known = false;
        for (const FlagOption& f : flagOptions) {
            if (f.name != name) continue;
            known = true;
            if (inlineValue) {
                result.error = std::string(name) + " takes no value";
                return result;
            }
            *f.flag = true;
        }
        for (const ValueOption& v : valueOptions) {
            if (v.name != name) continue;
            known = true;
            std::string value;
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                value = args[++i];
            } else {
                result.error = std::string(name) + " needs a value";
                return result;
            }
            if (std::string problem = v.set(value); !problem.empty()) {
                result.error = std::string(name) + " " + problem;
                return result;
            }
        }
        if (!known) {
            result.error =
                arg.starts_with("-") ? "unknown option " + Quoted(arg) : "unexpected argument " + Quoted(arg);
            return result;
        }
    }
    return result;
}

std::string UsageText() {
    return "Usage: haulstead [options]\n"
           "Plays Haulstead, starting with the start-up scene.\n"
           "\n"
           "  --headless          run without a window or audio device\n"
           "  --frames N          stop after N frames\n"
           "  --fixed-delta S     every frame advances S seconds (default: 1/60 headless,\n"
           "                      real time in a window); the engine caps a frame at 1/3 s\n"
           "  --input FILE        play scripted input events from FILE\n"
           "  --data-dir DIR      keep saved data in DIR (created when missing)\n"
           "  --assets DIR        read assets from DIR\n"
           "  --language CODE     use this language instead of the system's (en, ru, de, fr)\n"
           "  --scene NAME|FILE   start with this scene: a name under <assets>/Scenes,\n"
           "                      or a path to a .scene.json file\n"
           "  --window WxH        window size in pixels (default 1280x720)\n"
           "  --screenshot F:P    save a PNG of frame F to the file P (repeatable)\n"
           "  --ads MODE          simulated advertisements: fill (default), nofill or fail\n"
           "  --log-file FILE     also write the log to FILE (replaced at start)\n"
           "  --stats             print frame-time figures at exit\n"
           "  --cheats            show the developer cheats buttons in the game\n"
           "  --help              show this text\n"
           "  --version           show the version\n"
           "\n"
           "Input script lines: FRAME EVENT ARGS..., e.g. \"10 key_down d\", \"12 mouse_move 640 360\",\n"
           "\"20 touch_begin 0 100 200\", \"60 quit\"; see engine/input/InputScript.hpp.\n"
           "Exit status: 0 on a normal end, 1 on a fatal error, 2 on a bad command line or missing file.\n";
}

}  // namespace haulstead
