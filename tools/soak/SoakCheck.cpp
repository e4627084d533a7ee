// Checks that every file the game stored in a data folder is complete: each
// value of data_storage/ parses as the kind of value its key holds (or is
// empty, the store's "no value"), and
// every line of analytics.jsonl is a whole JSON object. Run after the game
// was killed, before the next launch reads the folder.
//
//   soak_check DATA_DIR [--no-temporaries]
//
// Exit 0: all complete (leftover temporaries of an interrupted write are
// listed; --no-temporaries makes them a failure, for a folder the game has
// since opened and cleaned). Exit 1: a file is torn or unreadable. 2: usage.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// False when the file cannot be opened or the stream breaks while reading. An empty file is a
// success with empty text, which callers judge for themselves.
bool ReadAll(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Keeps empty parts, so the validators can see doubled or trailing separators: "2;;3" gives "2",
// "", "3", and empty text gives one empty part. The parts are views into the caller's text and
// must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t at = text.find(separator);
        // Without a further separator `at` is npos, and substr then takes the whole rest.
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// Empty text is no number, which is how the list checks below reject an empty part.
bool Digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The length limit applies after the sign is removed, so "-2147483648" passes with its 10 digits.
// A lone "-" leaves empty text and fails.
bool Integer(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return Digits(text) && text.size() <= 10;
}

// Two to four numbers: "1.4.2" passes, while "1.4." splits into a last empty part and fails.
bool Version(std::string_view text) {
    std::vector<std::string_view> parts = Split(text, '.');
    if (parts.size() < 2 || parts.size() > 4) return false;
    for (std::string_view p : parts)
        if (!Digits(p)) return false;
    return true;
}

bool Bool(std::string_view text) { return text == "true" || text == "false" || text == "True" || text == "False"; }

/// "2;4;3": part types; empty is no parts.
bool TypeList(std::string_view text) {
    // Needed before the loop, because Split would return one empty part and Digits would refuse
    // it.
    if (text.empty()) return true;
    for (std::string_view p : Split(text, ';'))
        if (!Digits(p)) return false;
    return true;
}

// Lower-case letters, digits and '_' in each name. A trailing ';' leaves an empty name and fails,
// unlike in the vehicle text, which must end with one.
bool NameList(std::string_view text) {
    if (text.empty()) return true;
    for (std::string_view p : Split(text, ';')) {
        if (p.empty()) return false;
        for (char c : p)
            if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
                  c == '_'))
                return false;
    }
    return true;
}

/// The vehicle text: sections "name=items;" in the written order, items
/// "a_b[_c...]" joined by ','; the blocks section first and never empty,
/// and the text ends with the last section's ';'.
bool Vehicle(std::string_view text) {
    static const std::vector<std::string_view> ORDER = {"blocks", "wheels", "block_joints", "wheel_joints"};
    // A text cut inside a section lacks the closing ';' and fails here. The ';' is then dropped so
    // that Split yields no empty last section.
    if (text.empty() || text.back() != ';') return false;
    text.remove_suffix(1);
    std::size_t next = 0;
    bool first = true;
    for (std::string_view section : Split(text, ';')) {
        std::size_t eq = section.find('=');
        if (eq == std::string_view::npos) return false;
        std::string_view name = section.substr(0, eq);
        std::string_view items = section.substr(eq + 1);
        while (next < ORDER.size() && ORDER[next] != name) ++next;
        // `next` only moves forward, so a section may be left out but not repeated or moved back.
        // After "blocks" and "wheel_joints" it is 4, and a following "wheels" finds nothing and
        // fails.
        if (next == ORDER.size()) return false;
        ++next;
        if (first && (name != "blocks" || items.empty())) return false;
        first = false;
        // Sections after the first may have no items, as in "wheels=;".
        if (items.empty()) continue;
        for (std::string_view item : Split(items, ',')) {
            std::vector<std::string_view> numbers = Split(item, '_');
            // "3_-1" is an item of two integers; "3" alone is too short, and "3_" fails on its
            // empty second number.
            if (numbers.size() < 2) return false;
            for (std::string_view n : numbers)
                if (!Integer(n)) return false;
        }
    }
    return !first;
}

bool Language(std::string_view text) {
    if (text.size() < 2 || text.size() > 16) return false;
    for (char c : text)
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

// Maps a key, the file name without ".data", to the check for its value. Built once, on first use.
// A key missing here is reported by main but not counted as torn.
const std::map<std::string, std::function<bool(std::string_view)>, std::less<>>& Rules() {
    static const std::map<std::string, std::function<bool(std::string_view)>, std::less<>> rules = {
        {"game_version", Version},
        {"settings_is_music_enabled", Bool},
        {"settings_is_sounds_enabled", Bool},
        {"settings_selected_language", Language},
        {"garage_current_vehicle", Vehicle},
        {"inventory_soft_currency", Integer},
        {"inventory_hard_currency", Integer},
        {"inventory_unlocked_blocks", TypeList},
        {"inventory_unlocked_wheels", TypeList},
        {"campaign_completed_levels_count", Integer},
        {"tutorial_completed_steps", NameList},
    };
    return rules;
}

// The name starts with '.' and ends in ".tmp-" plus exactly six characters: 5 + 6 = 11.
bool IsTemporary(const std::string& name) {
    std::size_t mark = name.rfind(".tmp-");
    return name.size() > 1 && name[0] == '.' && mark != std::string::npos && name.size() - mark == 11;
}

// Quotes a value for a report, cut to 80 characters, with line breaks turned into spaces so that
// each report stays on one line.
std::string Shown(const std::string& text) {
    std::string shown = text.size() > 80 ? text.substr(0, 80) + "..." : text;
    for (char& c : shown)
        if (c == '\n' || c == '\r') c = ' ';
    return "\"" + shown + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[2]) != "--no-temporaries")) {
        std::cerr << "usage: soak_check DATA_DIR [--no-temporaries]\n";
        return 2;
    }
    const fs::path root = argv[1];
    // The usage test above lets a third argument through only if it is the flag, so the count is
    // enough.
    const bool noTemporaries = argc == 3;
    // `torn` counts failures, not files: three bad lines in the analytics file add three.
    int torn = 0, checked = 0, temporaries = 0;
    auto fail = [&](const fs::path& path, const std::string& why) {
        std::cout << "soak_check: TORN " << path.string() << ": " << why << "\n";
        ++torn;
    };

    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        std::cerr << "soak_check: no folder " << root << "\n";
        return 2;
    }
    const fs::path storage = root / "data_storage";
    // With the error code, a missing data_storage folder gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(storage, ec)) {
        const std::string name = entry.path().filename().string();
        if (IsTemporary(name)) {
            std::cout << "soak_check: leftover temporary " << entry.path().string() << "\n";
            ++temporaries;
            continue;
        }
        if (!entry.is_regular_file()) continue;
        std::string text;
        if (!ReadAll(entry.path(), text)) {
            fail(entry.path(), "unreadable");
            continue;
        }
        // Counted before the name is examined, so files reported as "not checked" are also in this
        // total.
        ++checked;
        if (!name.ends_with(".data")) {
            std::cout << "soak_check: not a stored value, not checked: " << entry.path().string() << "\n";
            continue;
        }
        const std::string key = name.substr(0, name.size() - 5);
        auto rule = Rules().find(key);
        if (rule == Rules().end()) {
            std::cout << "soak_check: unknown key, not checked: " << key << "\n";
            continue;
        }
        // An empty file is how the store writes "no value".
        if (!text.empty() && !rule->second(text)) fail(entry.path(), "not a whole value: " + Shown(text));
    }

    const fs::path analytics = root / "analytics.jsonl";
    if (fs::exists(analytics, ec)) {
        std::string text;
        if (!ReadAll(analytics, text)) {
            fail(analytics, "unreadable");
        } else {
            ++checked;
            // getline also returns an unfinished last line, so a cut can be reported twice: here,
            // and below when the fragment does not parse.
            if (!text.empty() && text.back() != '\n') fail(analytics, "the last line is cut off");
            std::istringstream lines(text);
            int number = 0;
            for (std::string line; std::getline(lines, line);) {
                ++number;
                // The false argument turns off exceptions; bad JSON comes back as a discarded
                // value. A blank line is discarded too and so fails.
                nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
                if (event.is_discarded() || !event.is_object() || !event.contains("name"))
                    fail(analytics, "line " + std::to_string(number) + " is no event: " + Shown(line));
            }
        }
    }
    // The top folder is scanned for temporaries and .json documents; other names are passed over.
    // The analytics file is not read again, as its extension is .jsonl.
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        if (IsTemporary(name)) {
            std::cout << "soak_check: leftover temporary " << entry.path().string() << "\n";
            ++temporaries;
        } else if (entry.path().extension() == ".json") {
            std::string text;
            ++checked;
            // An empty .json file does not parse and fails, whereas an empty .data file is
            // accepted.
            if (!ReadAll(entry.path(), text) || nlohmann::json::parse(text, nullptr, false).is_discarded())
                fail(entry.path(), "not a whole JSON document");
        }
    }

    std::cout << "soak_check: " << checked << " files checked, " << torn << " torn, " << temporaries
              << " leftover temporaries\n";
    if (torn > 0) return 1;
    if (noTemporaries && temporaries > 0) return 1;
    return 0;
}
