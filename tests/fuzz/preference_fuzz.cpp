// Fuzz target: the preference file (engine/io/PreferenceStore).
//
// For every input, written as the store's file:
// - reading never throws; a file that does not parse logs one error naming it;
// - every key read answers without throwing, and after a Save the file is a
//   JSON object that a fresh store reads back to the same values;
// - a file that did not parse (and was not empty) is kept aside whole
//   (prefs.json.broken, -2, ...) by the save that replaces it, and no earlier
//   kept file is overwritten.
// A broken rule aborts the process with a message on stderr.
//
// Built for libFuzzer with clang and HAULSTEAD_FUZZ=ON, otherwise as the
// plain corpus runner (FuzzSupport.hpp); corpus: tests/fuzz/corpus/preference.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <system_error>

#include "FuzzSupport.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/PreferenceStore.hpp"

const char* const fuzz::TARGET = "preference_fuzz";

namespace {

const fuzz::ScratchFolder& Folder() {
    static const fuzz::ScratchFolder folder;
    return folder;
}

void Reset() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Folder().path(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

std::string ReadOrEmpty(const std::string& path) { return engine::File::ReadAllBytes(path).content; }

/// Every key's value as each getter sees it, as one text to compare.
std::string Snapshot(engine::PreferenceStore& store, const nlohmann::json& keys) {
    std::string out;
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const std::string& key = it.key();
        out += key;
        out += '\x1f';
        out += store.HasKey(key) ? '1' : '0';
        out += store.TryGetString(key).value_or("<none>");
        out += '\x1f' + std::to_string(store.GetInt(key, -7));
        const float f = store.GetFloat(key, -7.0f);
        out += '\x1f' + (f == f ? std::to_string(f) : std::string("nan"));
        out += '\x1e';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    Reset();
    const std::string path = Folder().Write("prefs.json", input);
    const std::string kept = path + ".broken";
    // An earlier kept file must survive a second broken file.
    const std::string earlier = "earlier broken file";
    engine::File::WriteAllText(kept, earlier);

    engine::LogCapture log;
    const std::string_view content = fuzz::WithoutBom(input);
    nlohmann::json parsed = nlohmann::json::parse(content.begin(), content.end(), nullptr, false);
    const bool readable = !parsed.is_discarded() && parsed.is_object();
    nlohmann::json keys = readable ? parsed : nlohmann::json::object();
    keys.erase("fuzz_key");

    engine::PreferenceStore store(path);
    if (store.HasKey("fuzz_key") && !readable)
        fuzz::Broken("an unreadable file gave a value", input);  // reads the file
    const std::string before = Snapshot(store, keys);
    const std::size_t errors = log.Count(engine::LogLevel::Error);
    if (readable && errors != 0) fuzz::Broken("a readable file logged an error", input);
    if (!readable && (errors != 1 || log.Count(engine::LogLevel::Error, path) != 1))
        fuzz::Broken("an unreadable file did not log one error naming it", input);

    store.SetString("fuzz_key", "fuzz value");
    if (!store.Save()) fuzz::Broken("the save failed", input);
    if (Snapshot(store, keys) != before) fuzz::Broken("setting one key changed others", input);
    if (store.GetString("fuzz_key") != "fuzz value") fuzz::Broken("the value set does not read back", input);

    if (!readable && !content.empty()) {
        if (ReadOrEmpty(kept) != earlier) fuzz::Broken("an earlier kept file was overwritten", input);
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(Folder().path())) {
            const std::string name = entry.path().filename().string();
            if (name != "prefs.json" && name != "prefs.json.broken" && name.starts_with("prefs.json.broken"))
                found = found || ReadOrEmpty(entry.path().string()) == input;
        }
        if (!found) fuzz::Broken("the unreadable file was not kept aside whole", input);
    }

    const std::string text = ReadOrEmpty(path);
    nlohmann::json saved = nlohmann::json::parse(text, nullptr, false);
    if (saved.is_discarded() || !saved.is_object()) fuzz::Broken("the saved file is not a JSON object", input);
    engine::PreferenceStore again(path);
    if (Snapshot(again, keys) != before || again.GetString("fuzz_key") != "fuzz value")
        fuzz::Broken("the saved values do not read back the same", input);
    return 0;
}

HAULSTEAD_FUZZ_MAIN
