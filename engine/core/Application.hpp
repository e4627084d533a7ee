#pragma once
// Process-wide facts about the running game: version, data folder, device
// language, screen, frame rate and the quit request. Main thread only.
//
// The player sets what it learns from the command line and the window
// (SetPersistentDataPath, SetLanguageOverride, SetScreenSize, ...) before the
// first frame; everything else reads.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Device languages. The numeric values are fixed: saved settings store them.
enum class SystemLanguage {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English = 10,
    Estonian,
    Faroese,
    Finnish,
    French = 14,
    German = 15,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian = 20,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian = 30,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

/// The enumerator's name ("English"), for logs.
std::string_view ToString(SystemLanguage language);

/// Maps a language code or locale ("de", "pt_BR.UTF-8", "zh-Hant", "sr@latin")
/// to a language; also accepts an enumerator name ("German", any case).
/// Unmapped codes give Unknown.
SystemLanguage LanguageFromCode(std::string_view code);

/// True for values that name no language: empty, "C", "POSIX", "C.UTF-8".
bool IsNeutralLocale(std::string_view value);

/// Reads one environment variable; std::nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

/// Picks the device language: the override, then LANGUAGE (its first entry),
/// LC_ALL, LC_MESSAGES, LANG, then the platform's preferred locales, then
/// English. Neutral values are skipped; the first value that names a language
/// decides, even if it maps to Unknown.
/// platformLocales is only asked when the environment names no language.
SystemLanguage ResolveSystemLanguage(std::string_view override, const EnvironmentLookup& environment,
                                     const std::function<std::vector<std::string>()>& platformLocales);

/// $XDG_DATA_HOME/haulstead when XDG_DATA_HOME is an absolute path, else
/// $HOME/.local/share/haulstead (home from the password database when HOME is unset).
std::string ResolvePersistentDataPath(const EnvironmentLookup& environment);

/// A rectangle in screen pixels, origin at the bottom left.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

class Application {
public:
    Application() = delete;

    /// The project version, e.g. "1.2.0".
    static const std::string& version();

    /// The folder for the player's data. Not created here.
    static std::string persistentDataPath();
    /// Uses this folder instead of the default; an empty path restores the default.
    static void SetPersistentDataPath(std::string path);

    /// The device language, resolved once and then remembered.
    static SystemLanguage systemLanguage();
    /// A code such as "ru" that wins over the environment; empty clears it.
    static void SetLanguageOverride(std::string code);

    static int targetFrameRate() { return _targetFrameRate; }
    /// Stored for the frame loop; values below 1 mean "as fast as the display allows".
    static void SetTargetFrameRate(int frameRate) { _targetFrameRate = frameRate; }

    static int screenWidth() { return _screenWidth; }
    static int screenHeight() { return _screenHeight; }
    /// Sizes below 1 pixel are taken as 1.
    static void SetScreenSize(int width, int height);

    /// The part of the screen free of notches and rounded corners; the whole
    /// screen unless the backend set one.
    static ScreenRect safeArea();
    static void SetSafeArea(const ScreenRect& area) { _safeArea = area; }
    static void ResetSafeArea() { _safeArea.reset(); }

    /// True while the frame loop runs.
    static bool isPlaying() { return _isPlaying; }
    static void SetPlaying(bool playing) { _isPlaying = playing; }

    /// Asks the frame loop to stop after the current frame.
    static void RequestQuit() { _quitRequested = true; }
    static bool quitRequested() { return _quitRequested; }

    /// Back to the start-up state (tests, and the player before a new run).
    static void Reset();

private:
    static inline std::optional<std::string> _persistentDataPath;
    static inline std::string _languageOverride;
    static inline std::optional<SystemLanguage> _systemLanguage;
    static inline int _targetFrameRate = 60;
    static inline int _screenWidth = 1280;
    static inline int _screenHeight = 720;
    static inline std::optional<ScreenRect> _safeArea;
    static inline bool _isPlaying = false;
    static inline bool _quitRequested = false;
};

}  // namespace engine
