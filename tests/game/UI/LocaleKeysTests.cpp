// Every locale key the game shows has a text in every language: the keys of
// the LocalizedText components in the templates and scenes, and the keys the
// game's code looks up by a literal (GetLocale("...")). A missing or empty
// entry would put the raw key on screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Tavelic::Haulstead {
namespace {

namespace fs = std::filesystem;

const fs::path ASSETS = HAULSTEAD_ASSETS_DIR;
const fs::path GAME_SOURCES = ASSETS.parent_path() / "game";
const char* const LANGUAGES[] = {"en", "ru", "de", "fr"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// key -> the files that use it.
using KeyUses = std::map<std::string, std::set<std::string>>;

/// The "_key" of every LocalizedText in the scene and template files.
KeyUses TemplateKeys(std::vector<std::string>& problems) {
    KeyUses keys;
    for (const char* folder : {"Templates", "Scenes"}) {
        for (const auto& entry : fs::recursive_directory_iterator(ASSETS / folder)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || !name.ends_with(".json")) continue;
            const std::string file = fs::relative(entry.path(), ASSETS).string();
            const auto doc = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
            if (doc.is_discarded() || !doc.contains("objects")) continue;
            for (const auto& object : doc["objects"]) {
                if (!object.contains("components")) continue;
                for (const auto& component : object["components"]) {
                    if (component.value("type", "") != "LocalizedText") continue;
                    const auto fields = component.value("fields", nlohmann::json::object());
                    const auto key = fields.value("_key", std::string());
                    if (key.empty())
                        problems.push_back(file + ": object \"" + object.value("name", "") + "\" has no key");
                    else
                        keys[key].insert(file);
                }
            }
        }
    }
    return keys;
}

/// The literal keys of GetLocale("...") calls in the game's sources.
KeyUses CodeKeys() {
    static const std::regex call(R"re(GetLocale\(\s*"([^"]*)"\s*\))re");
    KeyUses keys;
    for (const auto& entry : fs::recursive_directory_iterator(GAME_SOURCES)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        const std::string text = ReadFile(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
            keys[(*it)[1].str()].insert(fs::relative(entry.path(), GAME_SOURCES.parent_path()).string());
    }
    return keys;
}

std::map<std::string, nlohmann::json> Tables() {
    std::map<std::string, nlohmann::json> tables;
    for (const char* code : LANGUAGES)
        tables[code] = nlohmann::json::parse(ReadFile(ASSETS / "Locales" / (std::string(code) + ".json")));
    return tables;
}

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

TEST(LocaleKeys, EveryKeyOfTheTemplatesAndTheGameCodeHasATextInEveryLanguage) {
    std::vector<std::string> problems;
    KeyUses used = TemplateKeys(problems);
    const KeyUses fromCode = CodeKeys();
    // The scans must find what they look for, or a change of style would pass unseen.
    ASSERT_GE(used.size(), 20u);
    ASSERT_GE(fromCode.size(), 3u);
    for (const auto& [key, files] : fromCode) used[key].insert(files.begin(), files.end());

    const auto tables = Tables();
    for (const auto& [key, files] : used) {
        for (const auto& [code, table] : tables) {
            const std::string where = key + " (" + *files.begin() + ") in " + code + ".json";
            if (!table.contains(key))
                problems.push_back("missing: " + where);
            else if (!table[key].is_string() || Blank(table[key].get<std::string>()))
                problems.push_back("empty: " + where);
        }
    }
    EXPECT_TRUE(problems.empty()) << [&] {
        std::string all;
        for (const std::string& p : problems) all += p + "\n";
        return all;
    }();
}

}  // namespace
}  // namespace Tavelic::Haulstead
