// Fuzz target: locale tables (framework/Localization), read through the
// game's registry provider (LazyLocalizationProvider) and the resources
// provider, as the localisation module loads them.
//
// For every input, written as Locales/en.json in an asset folder of its own:
// - the module always starts, with the table or an empty one;
// - a table that the JSON library reads as an object of texts without a
//   repeated key loads whole: every key gives its text;
// - anything else logs exactly one error naming the file (and, for a bad
//   value, its JSON pointer) and gives the empty table.
// A broken rule aborts the process with a message on stderr.
//
// Built for libFuzzer with clang and HAULSTEAD_FUZZ=ON, otherwise as the
// plain corpus runner (FuzzSupport.hpp); corpus: tests/fuzz/corpus/locale.

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"
#include "framework/JSON/Converters/FullJSONConverter.hpp"
#include "framework/Localization/LocalizationModule.hpp"
#include "framework/Localization/Providers/LazyLocalizationProvider.hpp"
#include "framework/Localization/Providers/ResourcesLocalizationProvider.hpp"

const char* const fuzz::TARGET = "locale_fuzz";

namespace {

using Tavelic::Localization::Language;
using Tavelic::Localization::LocalizationModule;

const fuzz::ScratchFolder& Folder() {
    static const fuzz::ScratchFolder folder;
    return folder;
}

/// What the JSON library makes of the text: an object of texts with no key
/// twice, or nothing.
bool Expected(std::string_view file, nlohmann::json& table) {
    const std::string_view input = fuzz::WithoutBom(file);
    bool repeated = false;
    std::vector<std::set<std::string>> keys;
    nlohmann::json::parser_callback_t watch = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (event == E::object_start) keys.emplace_back();
        if (event == E::object_end) keys.pop_back();
        if (event == E::key && !keys.back().insert(parsed.get<std::string>()).second) repeated = true;
        return true;
    };
    try {
        table = nlohmann::json::parse(input.begin(), input.end(), watch);
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    if (repeated || !table.is_object()) return false;
    for (const auto& item : table.items())
        if (!item.value().is_string()) return false;
    return true;
}

void Check(LocalizationModule& module, const char* provider, bool good, const nlohmann::json& table,
           std::string_view input) {
    engine::LogCapture log;
    module.Initialize();
    if (!module.isInitialized()) fuzz::Broken(std::string(provider) + ": the module did not start", input);
    const std::size_t errors = log.Count(engine::LogLevel::Error);
    if (good) {
        if (errors != 0) fuzz::Broken(std::string(provider) + ": a good table logged an error", input);
        for (const auto& item : table.items())
            if (module.GetLocale(item.key()) != item.value().get<std::string>())
                fuzz::Broken(std::string(provider) + ": a text does not read back", input);
    } else {
        if (errors != 1 || log.Count(engine::LogLevel::Error, "Locales/en.json") != 1)
            fuzz::Broken(std::string(provider) + ": a bad table did not log one error naming the file", input);
        if (module.GetLocale("any") != "any_key")
            fuzz::Broken(std::string(provider) + ": a bad table left texts", input);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    static const bool ready = [] {
        engine::Assets::SetRoot(Folder().path());
        return true;
    }();
    (void)ready;
    Folder().Write("Locales/en.json", input);
    engine::Assets::Clear();

    nlohmann::json table;
    const bool good = Expected(input, table);

    auto registry = std::make_shared<Tavelic::Localization::Providers::LazyLocalizationProvider>(
        std::vector<Tavelic::Localization::Providers::LocalizationReference>{
            {"en", engine::LazyRef<engine::TextAsset>("Locales/en")}});
    LocalizationModule fromRegistry(registry, Language::German, Language::English);
    Check(fromRegistry, "LazyLocalizationProvider", good, table, input);

    // The resources provider keeps its converter; only its error message is ours.
    auto resources = std::make_shared<Tavelic::Localization::Providers::ResourcesLocalizationProvider>(
        "Locales", std::make_shared<Tavelic::JSON::Converters::FullJSONConverter>());
    LocalizationModule fromResources(resources, Language::English);
    engine::LogCapture log;
    fromResources.Initialize();
    if (!fromResources.isInitialized()) fuzz::Broken("ResourcesLocalizationProvider: the module did not start", input);
    if (log.Count(engine::LogLevel::Error) > 1)
        fuzz::Broken("ResourcesLocalizationProvider: more than one error", input);
    if (log.Count(engine::LogLevel::Error) == 1 && log.Count(engine::LogLevel::Error, "Locales/en.json") != 1)
        fuzz::Broken("ResourcesLocalizationProvider: the error does not name the file", input);
    return 0;
}

HAULSTEAD_FUZZ_MAIN
