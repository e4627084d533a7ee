/*
 * Keeps the process-wide state behind Application and works out the values that come from the
 * system. The Resolve functions take the environment as a callable, and Application passes in the
 * real process environment and SDL's locale list, so the rules can run on made-up input. A
 * language travels from an override, variable or locale through the neutral check into
 * LanguageFromCode, which uses the two tables. The resolved language is cached until the override
 * changes or Reset runs, while the default data path is worked out anew on each call.
 */
#include "engine/core/Application.hpp"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "engine/core/Path.hpp"

namespace engine {

namespace {

#ifndef HAULSTEAD_VERSION
// Used only when the build defines no version of its own.
#define HAULSTEAD_VERSION "0.0.0"
#endif

constexpr std::string_view DATA_FOLDER_NAME = "haulstead";

// Serves both directions: ToString goes from value to name, and LanguageFromCode matches names
// without regard to case.
struct LanguageName {
    SystemLanguage language;
    std::string_view name;
};

// The size must equal the number of entries. A larger one would add zero-filled entries with an
// empty name and the value 0, which is Afrikaans, and LanguageFromCode would then match empty text
// to it.
constexpr std::array<LanguageName, 43> LANGUAGE_NAMES{{
    {SystemLanguage::Afrikaans, "Afrikaans"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Basque, "Basque"},
    {SystemLanguage::Belarusian, "Belarusian"},
    {SystemLanguage::Bulgarian, "Bulgarian"},
    {SystemLanguage::Catalan, "Catalan"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Estonian, "Estonian"},
    {SystemLanguage::Faroese, "Faroese"},
    {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},
    {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Icelandic, "Icelandic"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Latvian, "Latvian"},
    {SystemLanguage::Lithuanian, "Lithuanian"},
    {SystemLanguage::Norwegian, "Norwegian"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::SerboCroatian, "SerboCroatian"},
    {SystemLanguage::Slovak, "Slovak"},
    {SystemLanguage::Slovenian, "Slovenian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Unknown, "Unknown"},
}};

// Codes must be lower case, because they are compared with lowered text. Several codes may share
// one language, and "zh" has no entry since ChineseVariant handles it.
struct LanguageCode {
    std::string_view code;
    SystemLanguage language;
};

// ISO 639-1 codes, plus the old ones some systems still report (iw, in) and
// the Norwegian and Serbo-Croatian variants.
constexpr std::array<LanguageCode, 46> LANGUAGE_CODES{{
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
}};

// Changes ASCII letters only and ignores the C locale, so codes compare the same under every
// system setting.
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), ToLower);
    return result;
}

// Searches for the marks anywhere in rest, so a script, a region and a trailing encoding can stand
// together: "_tw.utf-8" gives ChineseTraditional. Without a mark, as for plain "zh", the result is
// the general Chinese.
SystemLanguage ChineseVariant(std::string_view rest) {
    // rest is what follows "zh" in lower case, e.g. "_tw", "-hant-hk", "_cn".
    for (std::string_view mark : {"hant", "tw", "hk", "mo"}) {
        if (rest.find(mark) != std::string_view::npos) return SystemLanguage::ChineseTraditional;
    }
    for (std::string_view mark : {"hans", "cn", "sg"}) {
        if (rest.find(mark) != std::string_view::npos) return SystemLanguage::ChineseSimplified;
    }
    return SystemLanguage::Chinese;
}

// Treats an empty variable like an unset one, so a returned value has at least one character;
// ResolvePersistentDataPath relies on that when it calls front(). An empty callable counts as an
// environment with nothing set.
std::optional<std::string> Lookup(const EnvironmentLookup& environment, const std::string& name) {
    if (!environment) return std::nullopt;
    std::optional<std::string> value = environment(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

std::optional<std::string> ProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    // Copied at once, because a later change to the environment may invalidate the pointer from
    // getenv.
    return std::string(value);
}

std::vector<std::string> SdlPreferredLocales() {
    // Needs no SDL_Init: it only reads the system's settings.
    std::vector<std::string> locales;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (list == nullptr) return locales;
    // The list ends with an entry whose language is null. The country may be null too; when
    // present it is joined with "_", a separator LanguageFromCode splits on, so "pt" and "BR" give
    // "pt_BR".
    for (SDL_Locale* entry = list; entry->language != nullptr; ++entry) {
        std::string locale = entry->language;
        if (entry->country != nullptr) locale += std::string("_") + entry->country;
        locales.push_back(std::move(locale));
    }
    // One call frees the whole list, strings included, so the locales have to be copied out before
    // it.
    SDL_free(list);
    return locales;
}

}  // namespace

std::string_view ToString(SystemLanguage language) {
    for (const LanguageName& entry : LANGUAGE_NAMES) {
        if (entry.language == language) return entry.name;
    }
    // Reached for a number outside the enumerators, such as one cast from a stored setting.
    return "Unknown";
}

// Case matters here: "C" is neutral, but "c" goes on to LanguageFromCode and gives Unknown.
bool IsNeutralLocale(std::string_view value) {
    return value.empty() || value == "C" || value == "POSIX" || value.starts_with("C.") || value.starts_with("C@");
}

SystemLanguage LanguageFromCode(std::string_view code) {
    std::string lowered = Lowered(code);
    // Full names are tried before the text is split, and the whole text must match: "German" is
    // found here, while "german_DE" is not and goes on to the code lookup.
    for (const LanguageName& entry : LANGUAGE_NAMES) {
        if (entry.language != SystemLanguage::Unknown && Lowered(entry.name) == lowered) return entry.language;
    }
    // "pt_BR.UTF-8@euro": the language is everything before the first separator.
    std::size_t end = lowered.find_first_of("_-.@");
    // With no separator end is npos, and substr then takes the whole text. For "pt_br.utf-8" end
    // is 2, which gives "pt" and the rest "_br.utf-8". Both views point into lowered, so it must
    // outlive them.
    std::string_view language = std::string_view(lowered).substr(0, end);
    std::string_view rest = end == std::string::npos ? std::string_view() : std::string_view(lowered).substr(end);
    if (language == "zh") return ChineseVariant(rest);
    for (const LanguageCode& entry : LANGUAGE_CODES) {
        if (entry.code == language) return entry.language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage ResolveSystemLanguage(std::string_view override, const EnvironmentLookup& environment,
                                     const std::function<std::vector<std::string>()>& platformLocales) {
    // An override that is not neutral settles the matter even when it maps to Unknown; the
    // environment is then not read.
    if (!IsNeutralLocale(override)) return LanguageFromCode(override);

    if (std::optional<std::string> list = Lookup(environment, "LANGUAGE")) {
        // A priority list such as "de_DE:de:en"; its first entry is the choice.
        std::string_view entries = *list;
        // Skips leading colons. For ":de:en" start is 1 and the next colon is at 3, so the length
        // is 2 and first is "de". Without a further colon the length is huge and substr cuts it at
        // the end.
        std::size_t start = entries.find_first_not_of(':');
        if (start != std::string_view::npos) {
            std::string_view first = entries.substr(start, entries.find(':', start) - start);
            // If the first entry is neutral, the later entries are not tried; the search moves on
            // to LC_ALL.
            if (!IsNeutralLocale(first)) return LanguageFromCode(first);
        }
    }
    // The order is the precedence: LC_ALL overrides LC_MESSAGES, and LANG is the general default.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::optional<std::string> value = Lookup(environment, name);
        if (value && !IsNeutralLocale(*value)) return LanguageFromCode(*value);
    }
    if (platformLocales) {
        // Unlike LANGUAGE, this list is searched past neutral entries until one names a language.
        for (const std::string& locale : platformLocales()) {
            if (!IsNeutralLocale(locale)) return LanguageFromCode(locale);
        }
    }
    return SystemLanguage::English;
}

std::string ResolvePersistentDataPath(const EnvironmentLookup& environment) {
    std::optional<std::string> dataHome = Lookup(environment, "XDG_DATA_HOME");
    // Relative values are invalid by the XDG rules and are ignored.
    if (dataHome && dataHome->front() == '/') return Path::Combine(*dataHome, DATA_FOLDER_NAME);

    std::optional<std::string> home = Lookup(environment, "HOME");
    if (!home) {
        // The password entry is in storage owned by the C library that later calls may overwrite,
        // so the folder is copied into home. An account without an entry or folder ends up under
        // /tmp.
        if (const passwd* entry = ::getpwuid(::getuid());
            entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] != '\0') {
            home = std::string(entry->pw_dir);
        }
    }
    return Path::Combine(home.value_or("/tmp"), ".local/share", DATA_FOLDER_NAME);
}

const std::string& Application::version() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::string VERSION = HAULSTEAD_VERSION;
    return VERSION;
}

std::string Application::persistentDataPath() {
    if (_persistentDataPath) return *_persistentDataPath;
    return ResolvePersistentDataPath(ProcessEnvironment);
}

void Application::SetPersistentDataPath(std::string path) {
    if (path.empty()) {
        _persistentDataPath.reset();
    } else {
        _persistentDataPath = std::move(path);
    }
}

// The optional marks whether resolving has happened, so even an Unknown result is remembered.
// Later changes to the environment go unnoticed until SetLanguageOverride or Reset clears the
// cache.
SystemLanguage Application::systemLanguage() {
    if (!_systemLanguage)
        _systemLanguage = ResolveSystemLanguage(_languageOverride, ProcessEnvironment, SdlPreferredLocales);
    return *_systemLanguage;
}

void Application::SetLanguageOverride(std::string code) {
    _languageOverride = std::move(code);
    // Without this, a language resolved earlier would hide the new override.
    _systemLanguage.reset();
}

void Application::SetScreenSize(int width, int height) {
    // The minimum of 1 keeps a zero size, as from a minimised window, from reaching code that
    // divides by it.
    _screenWidth = std::max(width, 1);
    _screenHeight = std::max(height, 1);
}

ScreenRect Application::safeArea() {
    if (_safeArea) return *_safeArea;
    // Built from the current size on each call, so it follows SetScreenSize; an area set by
    // SetSafeArea stays as given when the size changes.
    return ScreenRect{0.0f, 0.0f, static_cast<float>(_screenWidth), static_cast<float>(_screenHeight)};
}

// The numbers repeat the initial values in the class, so change both together. A new static field
// needs a line here, or its value carries over into the next run.
void Application::Reset() {
    _persistentDataPath.reset();
    _languageOverride.clear();
    _systemLanguage.reset();
    _targetFrameRate = 60;
    _screenWidth = 1280;
    _screenHeight = 720;
    _safeArea.reset();
    _isPlaying = false;
    _quitRequested = false;
}

}  // namespace engine
